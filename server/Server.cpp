#include "server/Server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace grapple_server {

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
        Params params(req.params.begin(), req.params.end());
        Reply r = impl_->game.handle(req.method, req.path, params);
        res.status = r.status;
        res.set_content(r.body, r.contentType.c_str());
    };
    impl_->http.Get(".*", serve);
    impl_->http.Post(".*", serve);
    impl_->http.set_keep_alive_max_count(1000);
    impl_->http.set_tcp_nodelay(true);
    // A kept-alive connection holds a worker; enough workers that a few idle clients never
    // starve the others (requests themselves run one at a time in Game).
    impl_->http.new_task_queue = [] {
        return new httplib::ThreadPool(64);
    };  // small replies must not wait for the peer's delayed ACK
    if (impl_->options.port == 0) {
        port_ = impl_->http.bind_to_any_port(impl_->options.host.c_str());
    } else {
        port_ = impl_->http.bind_to_port(impl_->options.host.c_str(), impl_->options.port)
                    ? impl_->options.port
                    : -1;
    }
    if (port_ < 0)
        error = "cannot listen on " + impl_->options.host + " port " + std::to_string(impl_->options.port);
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
