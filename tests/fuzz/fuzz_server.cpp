// The game server's handling of request sequences, in process: two new managers sign up, then
// every line of the input is one request. Opening a world takes long, so one world serves many
// inputs (each with managers of its own) and is opened afresh every few hundred; a finding may
// then need the inputs before it, which the work corpus keeps. No reply may be a 500, every JSON reply must
// be valid JSON, and no reply may carry a manager's account keys to a request that did not name them. An
// input line is "G path?query" (GET) or "P path?query" (POST), the path after "/api";
// "@A" and "@B" stand for the two managers' ManagerIDs, "@RA" and "@RB" for their RecoveryIDs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/Game.h"

using grapple_server::Game;
using grapple_server::GameOptions;
using grapple_server::Params;
using grapple_server::Reply;

namespace {

constexpr int kInputsPerWorld = 300;

[[noreturn]] void fail(const std::string& what, const std::string& request, const Reply& r) {
    std::fprintf(stderr, "%s\nrequest: %s\nstatus %d: %.400s\n", what.c_str(), request.c_str(), r.status,
                 r.body.c_str());
    __builtin_trap();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// "k=v&k2=v2": the parameters as the transport hands them over (already decoded).
Params parseQuery(const std::string& query) {
    Params p;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            p.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return p;
}

// Any "RecoveryID" string in a reply.
void findRecovery(const nlohmann::json& j, std::string& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "RecoveryID" && it->is_string() && !it->get<std::string>().empty())
                out = it->get<std::string>();
            findRecovery(*it, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) findRecovery(e, out);
    }
}

// 32 hex digits, different for every manager of a world.
std::string keyOf(char side, long n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%c%031lx", side, n);
    return buf;
}

struct World {
    int64_t now = 1774951200;  // a Tuesday morning
    Game game{GameOptions{.dbPath = ":memory:", .seed = 7}, [this] { return now; }};
    bool open = false;
    World() {
        std::string error;
        open = game.open(error);
    }
};

struct Session {
    World& world;
    std::string keyA, keyB, recoveryA, recoveryB;

    Reply send(const std::string& method, const std::string& path, const Params& params) {
        world.now += 7;
        return world.game.handle(method, "/api" + path, params);
    }

    void signUp(long n) {
        keyA = keyOf('a', n);
        keyB = keyOf('b', n);
        for (int side = 0; side < 2; ++side) {
            const std::string& key = side == 0 ? keyA : keyB;
            const std::string name = std::string(side == 0 ? "Alpha " : "Bravo ") + std::to_string(n);
            send("POST", "/ManagerController/CreateManager2", {{"ManagerID", key}, {"ManagerName", name}});
            Reply load = send("GET", "/manager", {{"ManagerID", key}, {"AppVersion", "1.4.7"}});
            auto j = nlohmann::json::parse(load.body, nullptr, false);
            findRecovery(j, side == 0 ? recoveryA : recoveryB);
        }
    }

    void check(const std::string& line, const std::string& method, const std::string& path,
               const std::string& query) {
        const Params params = parseQuery(query);
        const Reply r = send(method, path, params);
        if (r.status >= 500) fail("a 500", line, r);
        if (r.contentType.find("json") != std::string::npos && !nlohmann::json::accept(r.body))
            fail("not JSON", line, r);
        // A request that names one of a manager's keys may see that manager's keys.
        struct Account {
            const std::string& key;
            const std::string& recovery;
            const char* whose;
        };
        for (const Account& a : {Account{keyA, recoveryA, "A"}, Account{keyB, recoveryB, "B"}}) {
            const bool named = query.find(a.key) != std::string::npos ||
                               (!a.recovery.empty() && query.find(a.recovery) != std::string::npos);
            if (named) continue;
            if (r.body.find(a.key) != std::string::npos)
                fail(std::string("leaks the key of ") + a.whose, line, r);
            if (!a.recovery.empty() && r.body.find(a.recovery) != std::string::npos)
                fail(std::string("leaks the recovery key of ") + a.whose, line, r);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return -1;
    static std::unique_ptr<World> world;
    static long inputs = 0;
    if (!world || inputs % kInputsPerWorld == 0) {
        world.reset();
        world = std::make_unique<World>();
    }
    ++inputs;
    if (!world->open) return 0;
    Session s{*world};
    s.signUp(inputs);
    std::string text(reinterpret_cast<const char*>(data), size);
    text = replaceAll(replaceAll(text, "@RA", s.recoveryA), "@RB", s.recoveryB);
    text = replaceAll(replaceAll(text, "@A", s.keyA), "@B", s.keyB);
    size_t start = 0;
    int requests = 0;
    while (start < text.size() && requests < 24) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() < 3 || (line[0] != 'G' && line[0] != 'P') || line[1] != ' ') continue;
        const std::string target = line.substr(2);
        const size_t q = target.find('?');
        s.check(line, line[0] == 'G' ? "GET" : "POST", target.substr(0, q),
                q == std::string::npos ? "" : target.substr(q + 1));
        ++requests;
    }
    return 0;
}
