// The local server against clients that do not play fair: slow and idle connections, oversized
// bodies, ranges, names that are no valid text, repeats of a sign-up whose answer was lost.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/Model.h"
#include "tests/server/ServerFixture.h"

namespace {

// A raw TCP connection to the server, for what a well-behaved client never sends.
struct RawClient {
    int fd = -1;
    explicit RawClient(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~RawClient() {
        if (fd >= 0) ::close(fd);
    }
    bool send(const std::string& s) {
        return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size());
    }
    // True when the server has closed the connection (waits up to `seconds`).
    bool closedWithin(double seconds) {
        timeval tv{static_cast<time_t>(seconds), static_cast<suseconds_t>((seconds - int(seconds)) * 1e6)};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;
        }
    }
};

// The opponent side's record and results as a match text carries them.
void expectRecordAgrees(const game::MatchWrestler& side, const std::string& where) {
    int wins = std::stoi(side.Wins), losses = std::stoi(side.Losses);
    int wonLetters = 0, lostLetters = 0;
    for (char c : side.Results) {
        if (c == 'W' || c == 'D') ++wonLetters;
        if (c == 'L' || c == 'Q') ++lostLetters;
    }
    EXPECT_LE(wonLetters, wins) << where << " " << side.WrestlerName << " " << side.Results;
    EXPECT_LE(lostLetters, losses) << where << " " << side.WrestlerName << " " << side.Results;
    EXPECT_EQ(side.Results.size(), static_cast<size_t>(std::min(10, wins + losses)))
        << where << " " << side.WrestlerName << " " << side.Results;
}

}  // namespace

TEST_F(ServerTest, SlowAndIdleConnectionsLoseTheirWorkerAndOthersAreServed) {
    base.maxWorkers = 4;
    base.readTimeoutSec = 1;
    base.idleTimeoutSec = 1;
    start();
    create("k1", "Patient Boss");
    // Three times as many bad connections as workers: half never send, half send a header line
    // every 1.5 s, slower than the read bound.
    std::vector<std::unique_ptr<RawClient>> idle, slow;
    for (int i = 0; i < 6; ++i) idle.push_back(std::make_unique<RawClient>(server->port()));
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->port()));
        slow.back()->send("GET /api/manager?ManagerID=k1 HTTP/1.1\r\n");
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (int tick = 1; !stop; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (tick % 15 == 0)
                for (auto& c : slow) c->send("X-Slow: " + std::to_string(tick) + "\r\n");
        }
    });
    auto t0 = std::chrono::steady_clock::now();
    httplib::Client other("127.0.0.1", server->port());
    other.set_read_timeout(20, 0);
    auto r = other.Get("/api/manager?ManagerID=k1&AppVersion=1.4.7");
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_LT(waited, 6.0) << "a request waits no longer than the bad connections may hold the workers";
    for (auto& c : slow) EXPECT_TRUE(c->closedWithin(3)) << "a trickling request is cut off";
    for (auto& c : idle) EXPECT_TRUE(c->closedWithin(3)) << "an idle connection is closed";
    stop = true;
    trickle.join();
}

TEST_F(ServerTest, BodiesAreCappedAndRangesIgnored) {
    start();
    create("k1", "Range Boss");
    // A body far past the cap is refused before it is read whole; the server serves on.
    std::string big(4 * 1024 * 1024, 'x');
    auto r = http->Post("/api/ManagerController/RewardForRate?ManagerID=k1", big, "application/octet-stream");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_EQ(load("k1")["Manager"]["RatedApp"], false) << "the refused request did nothing";

    // Many ranges of one reply get the reply once, whole.
    std::string plain = get("/manager", {{"ManagerID", "k1"}, {"AppVersion", "1.4.7"}}).body;
    std::string ranges = "bytes=0-4000";
    for (int i = 0; i < 200; ++i) ranges += ",0-4000";
    auto ranged = http->Get("/api/manager?ManagerID=k1&AppVersion=1.4.7", {{"Range", ranges}});
    ASSERT_TRUE(ranged);
    EXPECT_EQ(ranged->status, 200);
    EXPECT_EQ(ranged->body, plain);
}

TEST_F(ServerTest, NamesThatAreNoValidTextAreRefusedLikeControlCharacters) {
    start();
    const std::string refused[] = {
        "Bad\xC0\xAFName",          // overlong "/"
        "Bad\xE0\x80\xAFName",      // overlong in three bytes
        "Bad\xF0\x80\x80\xAFName",  // overlong in four bytes
        "Bad\xED\xA0\x80Name",      // a surrogate
        "Bad\xF4\x90\x80\x80Name",  // past U+10FFFF
        "Bad\xF5\x80\x80\x80Name",  // a lead byte past U+10FFFF
        "Bad\xC2\x85Name",          // U+0085, the next-line control
        "Bad\xC2\x9FName",          // another C1 control
        "Bad\x7FName",              // DEL
        "Bad\x80Name",              // a lone continuation byte
        "Bad\xE2\x82Name",          // cut short
    };
    for (const std::string& name : refused) {
        EXPECT_EQ(
            post("/ManagerController/CreateManager2", {{"ManagerName", name}, {"ManagerID", "k1"}}).body,
            "false")
            << name;
    }
    EXPECT_EQ(load("k1")["Manager"]["ManagerName"], "CREATE_NEW");
    // Any valid character outside the controls is fine, four-byte ones included.
    int n = 0;
    for (const char* good :
         {"Ace \xF0\x9F\x98\x80", "Caf\xC3\xA9 Crew", "\xE2\x82\xAC Boss", "Max \xF4\x8F\xBF\xBF"}) {
        std::string key = "ok-" + std::to_string(++n);
        create(key, good);
        EXPECT_EQ(load(key)["Manager"]["ManagerName"], good);
    }
    // A wrestler's new name is held to the same text rules.
    json m = create("k2", "Renaming Boss");
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    sql("UPDATE wrestlers SET rating = 200 WHERE id = " + std::to_string(wid));
    EXPECT_EQ(
        post("/wrestler/RenameWrestler",
             {{"ManagerID", "k2"}, {"Wrestlerid", std::to_string(wid)}, {"NewName", "Next\xC2\x85Line"}})
            .body,
        "\"Notable\"");
}

TEST_F(ServerTest, NamesThatLookBlankOrLikeAnotherAreRefused) {
    start();
    create("k0", "Alpha Stable");
    const std::string nbsp = "\xC2\xA0", zwsp = "\xE2\x80\x8B";
    const std::string refused[] = {
        zwsp + zwsp,                // looks empty
        nbsp + "Alpha Stable",      // a copy of another's name behind a no-break space
        "Alpha Stable" + nbsp,      // ... or after it
        "Alpha" + nbsp + "Stable",  // ... or for its blank
        "\xE3\x80\x80Tokyo Gym",    // an ideographic space first
        "Tokyo Gym\xE2\x80\xAF",    // a narrow no-break space last
        "\xE2\x80\xAE"
        "elbatS ahplA",             // a right-to-left override
        "Alpha" + zwsp + "Stable",  // a zero-width space inside
        "Alp\xC2\xADha Stable",     // a soft hyphen
        "\xEF\xBB\xBF"
        "Alpha Stable",              // a byte order mark
        "Alpha Stable\xE2\x81\xA0",  // a word joiner
        "Alpha Stab\xE1\x85\x9F"
        "le",                            // a Hangul filler
        "A\xEF\xB8\x8Flpha Stable",      // a variation selector
        "Alpha \xF3\xA0\x80\x81Stable",  // a tag character
    };
    for (const std::string& name : refused)
        EXPECT_EQ(
            post("/ManagerController/CreateManager2", {{"ManagerName", name}, {"ManagerID", "k1"}}).body,
            "false")
            << name;
    EXPECT_EQ(load("k1")["Manager"]["ManagerName"], "CREATE_NEW");
    // Letters of any script with plain blanks between them stay fine.
    create("k3", "\xE6\x9D\xB1\xE4\xBA\xAC Gym");
    create("k4", "Zo\xC3\xAB \xD0\x91\xD0\xBE\xD1\x81\xD1\x81");
    // A wrestler's new name is held to the same rules.
    json m = create("k2", "Renaming Boss");
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    sql("UPDATE wrestlers SET rating = 200 WHERE id = " + std::to_string(wid));
    for (const std::string& name : {zwsp + zwsp + zwsp, nbsp + "Iron Mike",
                                    std::string("Iron\xE2\x80\x8E"
                                                "Mike")})
        EXPECT_EQ(post("/wrestler/RenameWrestler",
                       {{"ManagerID", "k2"}, {"Wrestlerid", std::to_string(wid)}, {"NewName", name}})
                      .body,
                  "\"Notable\"")
            << name;
}

TEST_F(ServerTest, ARepeatedSignUpOfTheSameKeyAndNameAnswersTrueAndCreatesNothingMore) {
    start();
    json first = create("k1", "Twice Boss");
    // The sign-up again, as a client sends it when the first answer was lost.
    Resp again =
        post("/ManagerController/CreateManager2", {{"ManagerName", "Twice Boss"}, {"ManagerID", "k1"}});
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, "true");
    json after = load("k1");
    EXPECT_EQ(after["Wrestlers"].size(), 3u);
    EXPECT_EQ(after["AllManagerCards"].size(), first["AllManagerCards"].size());
    EXPECT_EQ(after["Manager"]["Credits"], first["Manager"]["Credits"]);
    EXPECT_EQ(after["Manager"]["RecoveryID"], first["Manager"]["RecoveryID"]);
    EXPECT_EQ(after["ManagerEvents"].size(), 1u) << "one welcome";
    // Another name for the same key, or the name for another key, is still refused.
    EXPECT_EQ(
        post("/ManagerController/CreateManager2", {{"ManagerName", "Other Boss"}, {"ManagerID", "k1"}}).body,
        "false");
    EXPECT_EQ(
        post("/ManagerController/CreateManager2", {{"ManagerName", "Twice Boss"}, {"ManagerID", "k2"}}).body,
        "false");
    EXPECT_EQ(load("k2")["Manager"]["ManagerName"], "CREATE_NEW");
}

TEST_F(ServerTest, EveryOpponentsRecordAgreesWithHisResults) {
    start();
    json m = create("k1", "Record Keeper");
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    post("/ManagerController/UseBucks", {{"ManagerID", "k1"}, {"ProductIdentifier", "QuorvaneEnergy"}});
    post("/ManagerController/AssignQuorvaneEnergy",
         {{"ManagerID", "k1"}, {"WrestlerID", std::to_string(wid)}});
    int texts = 0;
    for (int i = 0; i < 40; ++i) {
        Resp bulk = post("/wrestler/lookingForBulkMatch", {{"ManagerID", "k1"}});
        ASSERT_TRUE(bulk.j.is_string()) << bulk.body;
        json list = post("/wrestler/lookingForCompletedBulkMatch", {{"IDList", bulk.j.get<std::string>()}}).j;
        for (const json& result : list) {
            game::Match match;
            ASSERT_TRUE(game::ParseMatchText(result["MatchDetails"].get<std::string>(), match));
            expectRecordAgrees(match.Wrestler1, "own side");
            expectRecordAgrees(match.Wrestler2, "opponent");
            ++texts;
        }
    }
    EXPECT_GE(texts, 40);
}
