// GETs that change nothing are served on read connections beside the writer: they see every
// committed change at once, write nothing themselves, and the write-ahead log stays bounded.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/server/ServerFixture.h"

namespace {
long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}
}  // namespace

TEST_F(ServerTest, ReadsSeeEveryChangeAtOnceAndWriteNothing) {
    start();
    create("k1", "Reader Boss");
    json first = load("k1");
    // The same second, the same state: the same reply, and the store is not touched.
    auto draws = [&] {
        sqlite3* db = nullptr;
        sqlite3_open(lastDb.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'draws'", -1, &st, nullptr);
        std::string v =
            sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    std::string before = draws();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(load("k1"), first);
    EXPECT_EQ(get("/ManagerController/GetWorldLeaders_TopWrestlers").status, 200);
    EXPECT_EQ(draws(), before) << "a GET that changes nothing opens no write";

    // A change by anyone, even another process, shows in the next GET of the same second.
    sql("UPDATE managers SET credits = 4321 WHERE mkey = 'k1'");
    EXPECT_EQ(load("k1")["Manager"]["Credits"], 4321);
    ASSERT_EQ(post("/ManagerController/RewardForRate", {{"ManagerID", "k1"}}).body, "true");
    EXPECT_EQ(load("k1")["Manager"]["Credits"], 4821);

    // A new second: the clock's work and the login time are written once, then reads again.
    now += 90;
    json later = load("k1");
    EXPECT_EQ(later["Manager"]["Credits"], 4821);
    EXPECT_EQ(later["ServerDateTime"], grapple_server::FormatDate(now));
    std::string afterTick = draws();
    EXPECT_NE(afterTick, before);
    EXPECT_EQ(load("k1"), later);
    EXPECT_EQ(draws(), afterTick);
}

TEST_F(ServerTest, ReadsRunBesideWritesAndEveryReplyIsWhole) {
    start();
    json m = create("k1", "Busy Boss");
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    post("/ManagerController/UseBucks", {{"ManagerID", "k1"}, {"ProductIdentifier", "QuorvaneEnergy"}});
    post("/ManagerController/AssignQuorvaneEnergy",
         {{"ManagerID", "k1"}, {"WrestlerID", std::to_string(wid)}});
    std::atomic<int> bad{0}, served{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&] {
            httplib::Client c("127.0.0.1", server->port());
            c.set_keep_alive(true);
            for (int i = 0; i < 60; ++i) {
                auto r = c.Get("/api/manager?ManagerID=k1&AppVersion=1.4.7");
                json j = r ? json::parse(r->body, nullptr, false) : json();
                if (!r || r->status != 200 || !j.is_object() || j["Wrestlers"].size() != 3) ++bad;
                ++served;
            }
        });
    int wins = 0, losses = 0;
    for (int i = 0; i < 60; ++i) {
        Resp r = match("k1", wid);
        ASSERT_EQ(r.status, 200) << r.body;
        ++now;  // seconds pass, so the readers meet the clock's work too
    }
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(served, 360);
    json after = load("k1");
    wins = after["Wrestlers"][0]["Wins"];
    losses = after["Wrestlers"][0]["Losses"];
    EXPECT_EQ(wins + losses, 60) << "every bout counted once";
}

TEST_F(ServerTest, TheWriteAheadLogIsCutBackUnderSteadyWrites) {
    start();
    json m = create("k1", "Log Boss");
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    post("/ManagerController/UseBucks", {{"ManagerID", "k1"}, {"ProductIdentifier", "QuorvaneEnergy"}});
    post("/ManagerController/AssignQuorvaneEnergy",
         {{"ManagerID", "k1"}, {"WrestlerID", std::to_string(wid)}});
    long long most = 0;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(match("k1", wid).status, 200);
        if (i % 50 == 0) most = std::max(most, fileSize(lastDb + "-wal"));
    }
    // Left alone, these bouts write a log of some 150 MB; it is cut back past 32 MB.
    EXPECT_LT(most, 96ll << 20) << "largest log seen: " << most;
    EXPECT_GT(fileSize(lastDb), 1ll << 20) << "the bouts reached the store itself";
}

// While the server has the store open, another process (a grant from the command line) must
// never find the log index unclaimed: it would reset it under the server, whose next read of
// it crashes, and the two could write at once. Every process with the store open holds the
// index's byte 128 locked shared; a process that gets it exclusively takes itself for the only one.
TEST_F(ServerTest, AnotherProcessNeverFindsTheLogIndexUnclaimed) {
    start();
    create("k1", "Lock Boss");
    load("k1");
    EXPECT_EQ(get("/ManagerController/GetWorldLeaders_TopWrestlers").status, 200);
    const std::string index = lastDb + "-shm";
    const char* path = index.c_str();  // nothing is allocated in the child
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(path, O_RDWR);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 128;
        l.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &l) == 0 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another process could claim the log index";
}
