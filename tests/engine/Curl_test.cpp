/*
 * Runs the HTTP client over real loopback sockets against small servers that live for one test. A
 * request is handed over with a callback, and repeated poll() calls, mostly through pumpUntil(),
 * move the transfer on and deliver the reply on the test's own thread. Plain locals can therefore
 * collect replies, while counters that server threads touch are atomic. Locals captured by
 * reference have to outlive the client's use of the callback, which is why they are declared
 * outside any pumping.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/CurlHttpClient.h"
#include "engine/platform/Libraries.h"

using eng::CurlHttpClient;
using eng::HttpResponse;

namespace {

// A small web server on a free loopback port, run on its own thread for one test.
class MiniServer {
  public:
    MiniServer() {
        server.Get("/api/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_param_value("name"), "text/plain");
        });
        // Reports the parameter and the body's size together, so one reply shows both that v
        // arrived and whether anything was sent as a body.
        server.Post("/api/post", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("posted " + req.get_param_value("v") + " body=" + std::to_string(req.body.size()),
                            "text/plain");
        });
        server.Get("/api/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server.Get("/api/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("false", "text/plain");
        });
        // Binding happens on the constructing thread, so port is set before url() can be called.
        // Only the accept loop moves to the other thread, and the wait below holds the constructor
        // until that loop runs, so the destructor's stop() has a loop to end.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~MiniServer() {
        // stop() makes the listening call return; without it join() would wait forever, and
        // destroying a thread that is still joinable would end the program.
        server.stop();
        thread.join();
    }
    // The path is appended as it stands, so it needs its leading slash and any escapes such as %20
    // already in place.
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// Polls like the frame loop until the condition holds or time runs out.
bool pumpUntil(CurlHttpClient& client, const std::function<bool()>& done, int maxMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < end) {
        client.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, for a condition that came true during the final sleep or a limit that ran out
    // before the first pass.
    return done();
}

// A loopback port that nothing listens on.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which makes the kernel pick a free one; getsockname()
    // then reads back which it was.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket was bound but never listened, so after this a connection to the port is refused
    // rather than left waiting.
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

TEST(CurlHttpClient, RepliesArriveOnPollNotInsideRequest) {
    MiniServer srv;
    CurlHttpClient client;
    std::optional<HttpResponse> got;
    client.request("GET", srv.url("/api/hello?name=Ann%20Lee"), [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got) << "request() must return before any reply";
    EXPECT_EQ(client.inFlight(), 1u);
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->transferOk);
    EXPECT_EQ(got->status, 200);
    // The server decodes %20, so the space shows that the escaped query went out intact.
    EXPECT_EQ(got->body, "hello Ann Lee");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(CurlHttpClient, PostSendsQueryWithEmptyBody) {
    MiniServer srv;
    CurlHttpClient client;
    std::optional<HttpResponse> got;
    client.request("POST", srv.url("/api/post?v=42"), [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->transferOk);
    EXPECT_EQ(got->body, "posted 42 body=0");
}

TEST(CurlHttpClient, HttpErrorStatusIsAReplyWithItsBody) {
    MiniServer srv;
    CurlHttpClient client;
    // Both requests are under way together and may finish in either order, so each callback writes
    // a slot of its own and n tells when both are in.
    std::vector<HttpResponse> got(2);
    int n = 0;
    client.request("GET", srv.url("/api/missing"), [&](const HttpResponse& r) {
        got[0] = r;
        ++n;
    });
    client.request("GET", srv.url("/api/broken"), [&](const HttpResponse& r) {
        got[1] = r;
        ++n;
    });
    ASSERT_TRUE(pumpUntil(client, [&] { return n == 2; }));
    // transferOk says that an exchange was completed, not that the server was pleased: a 404 or
    // 500 still counts as true, and status carries the verdict.
    EXPECT_TRUE(got[0].transferOk);
    EXPECT_EQ(got[0].status, 404);
    EXPECT_EQ(got[0].body, "no such thing");
    EXPECT_TRUE(got[1].transferOk);
    EXPECT_EQ(got[1].status, 500);
    EXPECT_EQ(got[1].body, "false");
}

TEST(CurlHttpClient, RefusedConnectionIsAFailedTransfer) {
    CurlHttpClient client;
    std::optional<HttpResponse> got;
    client.request("GET", "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/x",
                   [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->transferOk);
    // With no reply there is no status or body to report: status stays 0 and the reason is in
    // error.
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->body.empty());
    EXPECT_FALSE(got->error.empty());
}

TEST(CurlHttpClient, SilentServerFailsAtTheTotalLimit) {
    // Accepts connections (the kernel backlog does) but never answers.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);

    // The kernel completes the handshake for a listening socket, so the 200 ms connect limit is
    // met and it is the 300 ms total limit that has to end the wait.
    CurlHttpClient client({.connectTimeoutMs = 200, .totalTimeoutMs = 300});
    std::optional<HttpResponse> got;
    auto start = std::chrono::steady_clock::now();
    client.request("GET", "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/api/x",
                   [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpUntil(
        client, [&] { return got.has_value(); }, 5000));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_FALSE(got->transferOk);
    EXPECT_EQ(got->status, 0);
    // Wide enough for a slow machine, yet below the 5000 ms that pumpUntil() would wait.
    EXPECT_LT(ms.count(), 3000);
    close(fd);
}

TEST(CurlHttpClient, CallbackMayIssueTheNextRequest) {
    MiniServer srv;
    CurlHttpClient client;
    std::vector<std::string> bodies;
    client.request("GET", srv.url("/api/hello?name=one"), [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        // This runs from within poll(), so the client has to accept a new request while it is
        // still delivering a reply. The second starts only after the first has finished, which
        // fixes the order of bodies.
        client.request("GET", srv.url("/api/hello?name=two"),
                       [&](const HttpResponse& r2) { bodies.push_back(r2.body); });
    });
    ASSERT_TRUE(pumpUntil(client, [&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[0], "hello one");
    EXPECT_EQ(bodies[1], "hello two");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(CurlHttpClient, UnsupportedMethodFailsOnNextPoll) {
    CurlHttpClient client;
    std::optional<HttpResponse> got;
    client.request("DELETE", "http://127.0.0.1:1/api/x", [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got);
    // The rejected request counts as in flight until its callback has run, just like one that was
    // sent.
    EXPECT_EQ(client.inFlight(), 1u);
    // A single poll() is enough, as the failure does not depend on any answer from the network.
    client.poll();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->transferOk);
}

TEST(CurlHttpClient, DestroyingWithTransfersInFlightRunsNoCallback) {
    MiniServer srv;
    bool called = false;
    {
        // The inner block destroys the client while srv and called still exist, so a callback run
        // by its destructor would show up in called.
        CurlHttpClient client;
        for (int i = 0; i < 5; ++i)
            client.request("GET", srv.url("/api/hello?name=x"), [&](const HttpResponse&) { called = true; });
        client.poll();
    }
    EXPECT_FALSE(called);
}

namespace {

// A raw loopback server that answers every GET on a kept-alive connection and, after reading a
// POST, closes the connection without a reply: a reply lost on the way back.
class ReplyDroppingServer {
  public:
    ReplyDroppingServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Listening starts before the accept thread does, so a client that connects early waits in
        // the backlog instead of being refused.
        listen(listener_, 8);
        socklen_t len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~ReplyDroppingServer() {
        // The order matters. The shutdown wakes the blocked accept(), and joining that thread
        // first means no connection or worker is added during the loops below. Shutting the
        // connections down then wakes workers blocked in recv(), and the descriptors are closed
        // only after the joins, so no worker can be left using a number that has been given to
        // something else.
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (int c : connections_) shutdown(c, SHUT_RDWR);
        for (auto& t : workers_) t.join();
        for (int c : connections_) close(c);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = 0;
    std::atomic<int> posts{0};
    std::atomic<int> gets{0};

  private:
    void run() {
        while (!stop_) {
            int c = accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            // Guards both lists against the destructor. serve() never takes this lock, so the
            // destructor can hold it while joining the workers.
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.push_back(c);
            workers_.emplace_back([this, c] { serve(c); });
        }
    }
    // One connection, request after request, until a POST or the client closes it.
    void serve(int c) {
        // Outlives the single request: bytes read past the end of one head are kept for the next.
        std::string in;
        char buf[4096];
        for (;;) {
            size_t end;
            // A head may arrive in several pieces, so reading goes on until its blank line is
            // there. A return of 0 or less means the connection is closed or failed.
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) return;
                in.append(buf, size_t(n));
            }
            const bool post = in.rfind("POST", 0) == 0;
            // Removes the head and its four-byte blank line only. That is enough because the
            // requests sent here have no body; a body would be taken for the start of the next
            // request.
            in.erase(0, end + 4);
            if (post) {
                // Counted before the connection goes down, so a client that has noticed the loss
                // finds the count already raised.
                ++posts;
                // Shut down but not closed: the descriptor is still in connections_, and the
                // destructor closes it once.
                shutdown(c, SHUT_RDWR);
                return;
            }
            ++gets;
            // Content-Length tells the client where the reply ends without the connection closing,
            // which leaves the connection open for reuse.
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok";
            // The size less one drops the string's final zero byte, and MSG_NOSIGNAL keeps a
            // departed client from raising SIGPIPE.
            send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
        }
    }

    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
};

}  // namespace

TEST(CurlHttpClient, LostPostReplyIsAFailedTransferNeverASecondSend) {
    // A GET first leaves a kept-alive connection behind; a POST whose reply is lost on a reused
    // connection is what a web library would quietly send again.
    ReplyDroppingServer srv;
    CurlHttpClient client;
    std::optional<HttpResponse> got;
    client.request("GET", srv.url("/api/load"), [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    ASSERT_TRUE(got->transferOk);

    // Round 1 can go out on the connection the GET left behind; the server then shuts that one, so
    // round 2 cannot reuse it. posts adds up over the rounds, so a repeated send would already
    // make it 2 in round 1.
    for (int round = 1; round <= 2; ++round) {
        got.reset();
        client.request("POST", srv.url("/api/fight?n=1"), [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
        EXPECT_FALSE(got->transferOk) << "round " << round;
        EXPECT_EQ(srv.posts.load(), round) << "the POST went out more than once";
    }
    // GETs still work afterwards.
    got.reset();
    client.request("GET", srv.url("/api/load"), [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->transferOk);
    EXPECT_EQ(got->body, "ok");
}

namespace {
// Kept at namespace scope so that the loader's ready function can read it without capturing
// anything.
std::atomic<bool> gWebReady{false};
}

TEST(CurlHttpClient, RequestsAskedBeforeTheWebLibraryIsInWaitForItThenAllGo) {
    MiniServer server;
    std::atomic<int> hits{0};
    server.server.set_logger([&](const httplib::Request&, const httplib::Response&) { ++hits; });
    gWebReady = false;
    // Holds back the web library alone; every other library is reported as ready.
    eng::setLibraryLoader(
        {.ready = [](eng::Library l) { return l != eng::Library::Web || gWebReady.load(); }});
    {
        CurlHttpClient client;
        std::vector<std::string> answers;
        client.request("GET", server.url("/api/hello?name=first"),
                       [&](const HttpResponse& r) { answers.push_back(r.body); });
        client.request("POST", server.url("/api/post?v=2"),
                       [&](const HttpResponse& r) { answers.push_back(r.body); });
        for (int i = 0; i < 50; ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(hits.load(), 0) << "nothing goes out before the library is in";
        EXPECT_EQ(client.inFlight(), 2u) << "a held request still counts as waiting for its answer";
        EXPECT_TRUE(answers.empty());

        // From here ready answers true, so the two held requests and the one added below should
        // all go out on the coming polls.
        gWebReady = true;
        client.request("GET", server.url("/api/hello?name=third"),
                       [&](const HttpResponse& r) { answers.push_back(r.body); });
        ASSERT_TRUE(pumpUntil(client, [&] { return answers.size() == 3; }));
        // Started in the answers asked; the answers come as they come.
        std::sort(answers.begin(), answers.end());
        EXPECT_EQ(answers, (std::vector<std::string>{"hello first", "hello third", "posted 2 body=0"}));
        EXPECT_EQ(client.inFlight(), 0u);

        // Held requests of a client torn down before the library came are dropped without a call.
        gWebReady = false;
        bool called = false;
        {
            CurlHttpClient early;
            early.request("GET", server.url("/api/hello?name=never"),
                          [&](const HttpResponse&) { called = true; });
        }
        EXPECT_FALSE(called);
    }
    // The loader is shared by the whole process and gWebReady is false again, so leaving it in
    // place would hold up requests in later tests.
    eng::setLibraryLoader({});
}
