// The purchases ledger: every accepted spend of Bucks is entered with what it granted, a refused
// one changes and enters nothing, and a grant of Bucks from the command line is entered alike.
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "server/Game.h"
#include "tests/server/ServerFixture.h"

namespace {

using Row = std::tuple<std::string, long long, std::string, long long>;  // product, bucks, granted, date

// Reads one manager's ledger straight from the database file, in the order the rows were entered,
// so tests compare what was stored and not what the server reports. A name that matches no manager
// also gives an empty result, so an empty ledger proves something only if the name is right.
std::vector<Row> Purchases(const std::string& path, const std::string& managerName) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The server has the same file open; wait up to five seconds for a lock instead of failing at
    // once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT p.product, p.bucks, p.granted, p.date FROM purchases p JOIN managers m ON m.id = "
        "p.manager_id "
        "WHERE m.name = ? ORDER BY p.id";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, managerName.c_str(), -1, SQLITE_TRANSIENT);
    // product and granted must not be NULL here, since a std::string cannot be built from a null
    // pointer.
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(
            reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int64(st, 1),
            reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_int64(st, 3));
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Requests identify the manager by key, while Purchases looks him up by name, so each test creates
// him with both.
const char* kKey = "device-ledger-0001";
const char* kName = "Ledger Lou";

class ServerPurchases : public ServerTest {
  protected:
    Resp spend(const std::string& product, const std::string& key = kKey) {
        return post("/ManagerController/UseBucks", {{"ManagerID", key}, {"ProductIdentifier", product}});
    }
    long long bucks() { return load(kKey)["Manager"]["Bucks"].get<long long>(); }
};

TEST_F(ServerPurchases, EveryAcceptedSpendIsEnteredWithWhatItGranted) {
    start();
    json m = create(kKey, kName);
    ASSERT_EQ(m["Manager"]["Bucks"], 100);
    const long long wrestler = m["Wrestlers"][0]["WrestlerID"].get<long long>();
    // Read before the purchase, because the ledger text names the cap after the raise: this value
    // plus 10.
    const int cap = m["Wrestlers"][0]["MaxQuorvaneTraining"].get<int>();

    EXPECT_EQ(spend("Credits_1000").body, "0");
    EXPECT_EQ(spend("QuorvaneEnergy").body, "0");
    EXPECT_EQ(spend("TrainingCap" + std::to_string(wrestler)).body, "0");
    // Moves the clock so that the last row must carry its own date and not that of the first
    // three.
    now += 60;
    EXPECT_EQ(spend("Credits_10000").body, "0");
    // 100 - 3 - 50 - 5 - 30 leaves 12, so each spend was affordable when it was made.
    EXPECT_EQ(bucks(), 100 - 3 - 50 - 5 - 30);

    const long long t0 = now.load() - 60;
    const std::vector<Row> expected = {
        {"Credits_1000", 3, "1000 credits", t0},
        {"QuorvaneEnergy", 50, "1 Quorvane energy", t0},
        {"TrainingCap" + std::to_string(wrestler), 5,
         "training cap of wrestler " + std::to_string(wrestler) + " raised to " + std::to_string(cap + 10),
         t0},
        {"Credits_10000", 30, "10000 credits", t0 + 60},
    };
    EXPECT_EQ(Purchases(lastDb, kName), expected);
}

TEST_F(ServerPurchases, ARefusedSpendChangesAndEntersNothing) {
    start();
    json m = create(kKey, kName);
    // A second manager supplies a wrestler id that exists but is not the buyer's.
    json other = create("device-ledger-0002", "Other Olga");
    const long long theirs = other["Wrestlers"][0]["WrestlerID"].get<long long>();
    const long long credits = m["Manager"]["Credits"].get<long long>();

    // Body and status are checked together: "1" with 409 when the Bucks do not suffice, "2" with
    // 400 when the product cannot be sold to this manager.
    const struct {
        std::string product;
        std::string answer;
        int status;
    } refusals[] = {
        {"Credits_250000", "1", 409},  // 750 Bucks, 100 held
        {"Credits_Infinite", "2", 400}, {"", "2", 400}, {"TrainingCap" + std::to_string(theirs), "2", 400},
        {"TrainingCapX", "2", 400},
    };
    for (const auto& r : refusals) {
        Resp got = spend(r.product);
        EXPECT_EQ(got.body, r.answer) << r.product;
        EXPECT_EQ(got.status, r.status) << r.product;
    }
    EXPECT_EQ(spend("Credits_1000", "nobody-at-all").status, 404);
    json after = load(kKey);
    EXPECT_EQ(after["Manager"]["Bucks"], 100);
    EXPECT_EQ(after["Manager"]["Credits"], credits);
    EXPECT_TRUE(Purchases(lastDb, kName).empty());
    // The other manager's ledger is checked too, since one refused product named his wrestler.
    EXPECT_TRUE(Purchases(lastDb, "Other Olga").empty());

    // Spent down to 47, the Diamond Staff Pack at 50 is refused the same way.
    EXPECT_EQ(spend("QuorvaneEnergy").body, "0");
    EXPECT_EQ(spend("Credits_1000").body, "0");
    EXPECT_EQ(spend("DiamondStaff").body, "1");
    json staff = load(kKey)["Manager"];
    EXPECT_EQ(staff["Bucks"], 47);
    EXPECT_EQ(staff["TrainerLevel"], 0);
    // Only the two accepted spends are entered; the refused pack adds no third row.
    EXPECT_EQ(Purchases(lastDb, kName).size(), 2u);
}

TEST_F(ServerPurchases, AGrantWhileTheServerRunsIsSeenAndEnteredAlike) {
    start();
    create(kKey, kName);
    // As the command line does it: the store opened by a second process while the server runs.
    grapple_server::GameOptions o;
    o.dbPath = lastDb;
    o.seed = 11;
    // Shares the test's clock, so the grant's date can be compared exactly with now.
    grapple_server::Game cli(o, [this] { return now.load(); });
    std::string error;
    ASSERT_TRUE(cli.open(error)) << error;
    // The name is given in different case from "Ledger Lou" and must still find him.
    ASSERT_TRUE(cli.grantBucks("ledger LOU", 400, error)) << error;
    EXPECT_EQ(bucks(), 500);

    EXPECT_EQ(spend("DiamondStaff").body, "0");
    json staff = load(kKey)["Manager"];
    EXPECT_EQ(staff["Bucks"], 450);
    EXPECT_EQ(staff["TrainerLevel"], 4);
    EXPECT_EQ(staff["RecruiterLevel"], 4);
    EXPECT_EQ(staff["ScoutLevel"], 4);

    // The bucks column counts Bucks spent, so a grant is entered as a negative amount: 100 + 400 -
    // 50 gives the 450 seen above.
    const std::vector<Row> expected = {
        {"BucksGrant", -400, "400 Bucks granted", now.load()},
        {"DiamondStaff", 50, "Diamond Trainer, Recruiter and Scout for a week", now.load()},
    };
    EXPECT_EQ(Purchases(lastDb, kName), expected);

    // No such manager, or an amount out of range: nothing changes.
    for (const auto& [name, amount] : std::vector<std::pair<std::string, long long>>{
             {"Nobody Here", 10}, {kName, 0}, {kName, -5}, {kName, 1000001}}) {
        // Cleared each round so that every refusal has to set its own message, not pass on an
        // earlier one.
        error.clear();
        EXPECT_FALSE(cli.grantBucks(name, amount, error)) << name << " " << amount;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(bucks(), 450);
    EXPECT_EQ(Purchases(lastDb, kName).size(), 2u);
}

// The command line's own grant: a bad amount is refused like an unknown name (exit 1, nothing
// changed), a good one is granted (exit 0).
TEST_F(ServerPurchases, TheCommandLineRefusesABadAmountWithExitOne) {
    const std::string bin = "bin/grapple-server";  // tests run in the build folder
    ASSERT_TRUE(std::filesystem::exists(bin)) << "no " << bin << " in " << std::filesystem::current_path();
    start();
    create(kKey, kName);
    // Runs the real program and returns its exit code, or -1 if the shell did not exit normally,
    // which matches neither expected code. The single quotes keep an empty amount or one with
    // blanks as a single argument; a path or name containing a single quote would break the
    // command.
    auto grant = [&](const std::string& amount) {
        std::string cmd =
            bin + " --db '" + lastDb + "' --grant-bucks '" + kName + "' '" + amount + "' >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Covers trailing text, blanks, a plus sign, an empty string, hex, amounts out of range and a
    // number too large for 64 bits.
    for (const char* bad :
         {"12abc", " 12", "12 ", "+12", "", "0", "-5", "1000001", "0x10", "99999999999999999999"})
        EXPECT_EQ(grant(bad), 1) << "\"" << bad << "\"";
    EXPECT_EQ(bucks(), 100);
    EXPECT_TRUE(Purchases(lastDb, kName).empty());
    EXPECT_EQ(grant("12"), 0);
    // 100 + 12: the running server sees the grant made by the other process.
    EXPECT_EQ(bucks(), 112);
}

}  // namespace
