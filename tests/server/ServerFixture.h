/*
 * Gives each test its own temporary directory and a server on a port the system picks, and talks
 * to it over HTTP with the parameters in the query string. A test calls start() first: it builds
 * the server from `base` and its arguments and points `http` at the bound port. The request
 * helpers from call() up to create(), match() and poll() go through that client. The server is
 * handed a clock that reads `now`, so a test moves time by adding to it. sql() goes around HTTP
 * and writes to the database file start() chose last, kept in `lastDb`.
 */
#pragma once
// An in-process game server on a loopback port with a hand-driven clock, and a small client.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/libs/MatchParser.h"
#include "server/Server.h"

using json = nlohmann::json;
using KV = std::vector<std::pair<std::string, std::string>>;

struct Resp {
    int status = 0;
    std::string body;
    json j;  // the body decoded, null when it is no JSON
};

class ServerTest : public ::testing::Test {
  protected:
    // A Tuesday morning: the week's tournament still takes entries.
    std::atomic<int64_t> now{grapple_server::ParseDate("2026-03-03T10:00:00")};
    std::string dir;
    std::unique_ptr<grapple_server::GameServer> server;
    std::unique_ptr<httplib::Client> http;
    std::string lastDb;
    grapple_server::ServerOptions base;  // what start() does not set: timeouts, workers, limits

    void SetUp() override {
        // The process id and the test name keep tests run at the same time out of each other's
        // files.
        dir = (std::filesystem::temp_directory_path() /
               ("grapple-server-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The client goes first, which closes its kept-alive connection before the server stops.
        // The directory goes last, once the server using the database in it is destroyed.
        http.reset();
        if (server) server->stop();
        server.reset();
        std::filesystem::remove_all(dir);
    }

    // May be called again within a test: the same name opens the database file the last server
    // left, another name begins a new one. The default of 10080 minutes is a real week, 7 * 24 *
    // 60.
    void start(uint64_t seed = 11, double weekMinutes = 10080, const std::string& name = "game.sqlite") {
        http.reset();
        if (server) server->stop();
        grapple_server::ServerOptions o = base;
        o.game.dbPath = lastDb = dir + "/" + name;
        o.game.seed = seed;
        o.game.weekMinutes = weekMinutes;
        o.port = 0;
        // The new server is constructed before the assignment destroys the old one, so the old one
        // must already be stopped here. The clock is atomic because the server may read it from
        // its own threads.
        server = std::make_unique<grapple_server::GameServer>(o, [this] { return now.load(); });
        std::string error;
        ASSERT_GT(server->bind(error), 0) << error;
        server->start();
        http = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        http->set_keep_alive(true);
        http->set_tcp_nodelay(true);
    }

    static std::string enc(const std::string& s) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        // Unsigned, because a negative char is undefined for isalnum and would give a negative
        // index into `hex`.
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                // High four bits first: '&' is 0x26 and becomes %26, and a two-byte "é" becomes
                // %C3%A9.
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    }

    Resp call(const std::string& method, const std::string& path, const KV& params = {}) {
        std::string url = "/api" + path;
        for (size_t i = 0; i < params.size(); ++i)
            url += (i ? "&" : "?") + params[i].first + "=" + enc(params[i].second);
        httplib::Result r =
            method == "GET" ? http->Get(url.c_str()) : http->Post(url.c_str(), "", "text/plain");
        Resp out;
        // No reply at all fails the test but lets it run on, with status 0 and null JSON.
        if (!r) {
            ADD_FAILURE() << "no reply for " << method << " " << url;
            return out;
        }
        out.status = r->status;
        out.body = r->body;
        // Parsing without exceptions: a body such as "true" or a bare number is valid JSON too,
        // and plain text ends up as null.
        out.j = json::parse(out.body, nullptr, false);
        if (out.j.is_discarded()) out.j = nullptr;
        return out;
    }
    Resp get(const std::string& path, const KV& params = {}) { return call("GET", path, params); }
    Resp post(const std::string& path, const KV& params = {}) { return call("POST", path, params); }

    json load(const std::string& key) {
        return get("/manager", {{"ManagerID", key}, {"AppVersion", "1.4.7"}}).j;
    }

    json create(const std::string& key, const std::string& name) {
        Resp r = post("/ManagerController/CreateManager2", {{"ManagerName", name}, {"ManagerID", key}});
        EXPECT_EQ(r.body, "true") << name;
        return load(key);
    }

    // Test set-up straight in the store, for states that would take weeks of play to reach.
    void sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(lastDb.c_str(), &db), SQLITE_OK);
        // The server has the same file open, so wait up to five seconds for its lock instead of
        // failing at once.
        sqlite3_busy_timeout(db, 5000);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    Resp match(const std::string& key, long long wrestler, long long sponsorship = 0, long long wcard = 0,
               long long mcard = 0) {
        return post("/wrestler/lookingForMatch2", {{"ManagerID", key},
                                                   {"WrestlerID", std::to_string(wrestler)},
                                                   {"SponsorshipID", std::to_string(sponsorship)},
                                                   {"WrestlerCardID", std::to_string(wcard)},
                                                   {"ManagerCardID", std::to_string(mcard)}});
    }

    json poll(long long wrestler, const std::string& requestId) {
        return post("/wrestler/lookingForCompletedMatch",
                    {{"WrestlerID", std::to_string(wrestler)}, {"LookingForMatchID", requestId}})
            .j;
    }

    static json wrestlerByName(const json& loaded, const std::string& name) {
        for (const json& w : loaded["Wrestlers"])
            if (w["WrestlerName"] == name) return w;
        return nullptr;
    }

    static void expectParses(const std::string& text) {
        game::Match m;
        EXPECT_TRUE(game::ParseMatchText(text, m)) << text;
        EXPECT_TRUE(m.Winner == 1 || m.Winner == 2);
    }
};
