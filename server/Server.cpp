#include "server/Server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace grapple_server {

namespace {

// Workers started as connections arrive, up to a bound, and kept for the next ones: an idle
// server holds few threads, a busy one one per open connection.
class GrowingPool : public httplib::TaskQueue {
  public:
    explicit GrowingPool(size_t most) : most_(most) {}
    ~GrowingPool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(fn));
        if (idle_ < jobs_.size() && threads_.size() < most_) threads_.emplace_back([this] { work(); });
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

  private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) return;  // stopping, and nothing left to serve
            std::function<void()> fn = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    const size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

// The transport listens with a queue of 5 connections not yet accepted: under a burst of new
// connections the rest of their openings are dropped and retried by the client a second later.
// A deeper queue on the listening socket of `port` (found among this process's sockets).
void DeepenListenQueue(int port) {
    for (int fd = 0; fd < 4096; ++fd) {
        int listening = 0;
        socklen_t len = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) continue;
        sockaddr_storage addr{};
        socklen_t alen = sizeof addr;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &alen) != 0) continue;
        int p = addr.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port)
                : addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                             : -1;
        if (p == port) ::listen(fd, 1024);
    }
}

}  // namespace

struct GameServer::Impl {
    ServerOptions options;
    Game game;
    httplib::Server http;
    Impl(ServerOptions o, std::function<int64_t()> clock) : options(o), game(o.game, std::move(clock)) {}
};

GameServer::GameServer(ServerOptions options, std::function<int64_t()> clock)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(clock))) {}

GameServer::~GameServer() { stop(); }

int GameServer::bind(std::string& error) {
    if (!impl_->game.open(error)) return -1;
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        // Replies are whole: a Range header is ignored, so no request can have a reply
        // multiplied into many parts. (The request object is the transport's own, not const.)
        const_cast<httplib::Request&>(req).ranges.clear();
        Params params(req.params.begin(), req.params.end());
        Reply r = impl_->game.handle(req.method, req.path, params);
        res.status = r.status;
        res.set_content(r.body, r.contentType.c_str());
    };
    const ServerOptions& o = impl_->options;
    impl_->http.Get(".*", serve);
    impl_->http.Post(".*", serve);
    // Each connection has a worker of its own, so a busy one need not be closed to let others in.
    impl_->http.set_keep_alive_max_count(1000000);
    impl_->http.set_keep_alive_timeout(o.idleTimeoutSec);
    impl_->http.set_read_timeout(o.readTimeoutSec, 0);
    impl_->http.set_write_timeout(o.readTimeoutSec, 0);
    impl_->http.set_payload_max_length(o.maxBodyBytes);
    impl_->http.set_tcp_nodelay(true);  // small replies must not wait for the peer's delayed ACK
    size_t workers = static_cast<size_t>(std::max(1, o.maxWorkers));
    impl_->http.new_task_queue = [workers] { return new GrowingPool(workers); };
    if (impl_->options.port == 0) {
        port_ = impl_->http.bind_to_any_port(impl_->options.host.c_str());
    } else {
        port_ = impl_->http.bind_to_port(impl_->options.host.c_str(), impl_->options.port)
                    ? impl_->options.port
                    : -1;
    }
    if (port_ < 0)
        error = "cannot listen on " + impl_->options.host + " port " + std::to_string(impl_->options.port);
    else
        DeepenListenQueue(port_);
    return port_;
}

void GameServer::run() { impl_->http.listen_after_bind(); }

void GameServer::start() {
    thread_ = std::thread([this] { run(); });
    while (!impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GameServer::stop() {
    impl_->http.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace grapple_server
