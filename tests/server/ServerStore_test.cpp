// A write the store cannot make fails the request as a whole: 500 with an error object, and
// nothing of it is kept.
#include <sqlite3.h>

#include "tests/server/ServerFixture.h"

namespace {

// A second connection to the store, as another process would hold it.
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close(db); }
    void exec(const char* sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    long long count(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }
};

void expectFailedWhole(const Resp& r) {
    EXPECT_EQ(r.status, 500) << r.body;
    ASSERT_TRUE(r.j.is_object()) << r.body;
    EXPECT_TRUE(r.j.contains("Error")) << r.body;
}

}  // namespace

TEST_F(ServerTest, ALockedStoreFailsTheRequestAndTheSameRequestSucceedsOnceItIsFree) {
    base.game.busyTimeoutMs = 100;
    start();
    json before = create("k1", "Lock Tester");
    long long wid = before["Wrestlers"][0]["WrestlerID"];
    {
        OtherConnection other(lastDb);
        other.exec("BEGIN IMMEDIATE");
        expectFailedWhole(match("k1", wid));
        expectFailedWhole(
            post("/ManagerController/CreateManager2", {{"ManagerName", "Late Comer"}, {"ManagerID", "k2"}}));
        other.exec("ROLLBACK");
    }
    // Nothing of the failed requests is there: no bout, no energy spent, no account.
    OtherConnection look(lastDb);
    EXPECT_EQ(look.count("SELECT COUNT(*) FROM matches WHERE wrestler_id = " + std::to_string(wid)), 0);
    EXPECT_EQ(look.count("SELECT COUNT(*) FROM managers WHERE mkey = 'k2'"), 0);
    json after = load("k1");
    EXPECT_EQ(after["Wrestlers"][0]["TimeEnergy"], 5);
    EXPECT_EQ(after["Manager"]["Credits"], before["Manager"]["Credits"]);

    // The same requests once the lock is gone.
    Resp fought = match("k1", wid);
    EXPECT_EQ(fought.status, 200);
    EXPECT_GT(std::atoll(fought.body.c_str()), 0) << fought.body;
    EXPECT_EQ(look.count("SELECT COUNT(*) FROM matches WHERE wrestler_id = " + std::to_string(wid)), 1);
    create("k2", "Late Comer");
    EXPECT_EQ(load("k2")["Wrestlers"].size(), 3u);
}

TEST_F(ServerTest, AWriteThatFailsMidRequestKeepsNothingOfIt) {
    start();
    // The sign-up writes the manager and his wrestlers before his cards; the cards then fail.
    sql("CREATE TRIGGER no_cards BEFORE INSERT ON manager_cards BEGIN SELECT RAISE(ABORT, 'full'); END");
    expectFailedWhole(
        post("/ManagerController/CreateManager2", {{"ManagerName", "Half Done"}, {"ManagerID", "k1"}}));
    EXPECT_EQ(load("k1")["Manager"]["ManagerName"], "CREATE_NEW");
    OtherConnection look(lastDb);
    EXPECT_EQ(look.count("SELECT COUNT(*) FROM managers WHERE name_lc = 'half done'"), 0);
    EXPECT_EQ(
        look.count("SELECT COUNT(*) FROM wrestlers w WHERE NOT EXISTS (SELECT 1 FROM managers m WHERE m.id = "
                   "w.manager_id) AND w.status != 3"),
        0);

    // A failed match writes no bout and spends nothing.
    sql("DROP TRIGGER no_cards");
    json m = create("k1", "Half Done");
    EXPECT_EQ(m["AllManagerCards"].size(), 3u);
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    sql("CREATE TRIGGER no_bouts BEFORE INSERT ON matches BEGIN SELECT RAISE(ABORT, 'full'); END");
    expectFailedWhole(match("k1", wid));
    json after = load("k1");
    EXPECT_EQ(after["Wrestlers"][0]["TimeEnergy"], 5);
    EXPECT_EQ(after["Wrestlers"][0]["Wins"].get<int>() + after["Wrestlers"][0]["Losses"].get<int>(), 0);
    // The server goes on serving.
    sql("DROP TRIGGER no_bouts");
    EXPECT_EQ(match("k1", wid).status, 200);
}
