// Ids the app holds are never dealt twice; one manager's recruits and cards are out of another's
// reach; prices hold to the last credit and Buck.
#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/server/ServerFixture.h"

namespace {

// Ids arrive as JSON numbers but requests carry them as text. A null or missing id makes get
// throw, which fails the test instead of sending a made-up id.
std::string str(const json& v) { return std::to_string(v.get<long long>()); }

class ServerBounds : public ServerTest {
  protected:
    // Returns the parsed reply alone, without its status, so a caller has to look at the content
    // to tell a refusal from a pack.
    json managerPack(const std::string& key, const std::string& grade) {
        return post("/ManagerPackController/OpenManagerPack", {{"ManagerID", key}, {"PackType", grade}}).j;
    }
    json recruits(const std::string& key) {
        return get("/ManagerController/GetRecruits", {{"ManagerID", key}}).j;
    }
};

// A roster spot card is dealt an id but never held, so its id is the one most easily dealt again.
// The test therefore needs such a card and at least one more pack after it.
TEST_F(ServerBounds, ManagerPacksInARowNeverRepeatACardId) {
    start(22);
    create("dev", "Pack Opener");
    // Far more than the loop can spend: 60 bronze packs at 100 credits come to 6000.
    sql("UPDATE managers SET credits = 1000000 WHERE mkey = 'dev'");
    std::set<long long> dealt;
    int rosterCards = 0;
    bool packAfterRosterCard = false;
    for (int i = 0; i < 60 && !(rosterCards > 0 && packAfterRosterCard); ++i) {
        json pack = managerPack("dev", "BRONZE");
        ASSERT_EQ(pack["ManagerCards"].size(), 4u);
        // Set before this pack's cards are counted, so it tells of earlier packs only. With the
        // first roster card in pack 3, the flag is still false there, turns true in pack 4, and
        // the loop ends after pack 4.
        packAfterRosterCard = rosterCards > 0;
        for (const json& c : pack["ManagerCards"]) {
            // insert reports false in second when the set already holds the id, so one set catches
            // repeats within a pack as well as between packs.
            EXPECT_TRUE(dealt.insert(c["ManagerCardID"].get<long long>()).second)
                << "card id " << c["ManagerCardID"] << " dealt twice, pack " << i;
            rosterCards += c["CardType"] == 8;
        }
    }
    ASSERT_GT(rosterCards, 0) << "no roster spot came up";
    // Fails if the roster card came only in the sixtieth pack, since no later pack would then have
    // put its id to the test.
    ASSERT_TRUE(packAfterRosterCard);
    // The roster card only told of the spot: it is not in hand.
    for (const json& c : json(load("dev")["AllManagerCards"])) EXPECT_NE(c["CardType"], 8);
}

// Removes the highest id first from the cards and then from the recruits, and checks that what is
// dealt next lies above it. A lower id going would prove nothing, as SQLite by default picks one
// more than the highest id still in the table.
TEST_F(ServerBounds, ASpentCardOrAFiredRecruitLeavesItsIdUnused) {
    start();
    create("dev", "Id Keeper");
    sql("UPDATE managers SET credits = 1000000 WHERE mkey = 'dev'");
    // A pack whose last card is a match bonus: spent in a match, the highest id's row is gone.
    long long newest = 0, bonus = 0;
    // Only the fourth card counts, because it has the highest id of its pack. The loop stops at
    // the first pack that ends in a bonus, so newest and bonus are then the same id.
    for (int i = 0; i < 20 && bonus == 0; ++i) {
        json cards = managerPack("dev", "GOLD")["ManagerCards"];
        ASSERT_EQ(cards.size(), 4u);
        newest = cards[3]["ManagerCardID"];
        if (cards[3]["CardType"] == 3) bonus = newest;
    }
    ASSERT_GT(bonus, 0);
    json w = load("dev")["Wrestlers"][0];
    Resp m = match("dev", w["WrestlerID"], 0, 0, bonus);
    ASSERT_EQ(m.status, 200) << m.body;
    // The list is copied into a json of its own because load returns a temporary: a reference into
    // it would dangle once the loop began, while the copy lives until the loop ends.
    for (const json& c : json(load("dev")["AllManagerCards"]))
        ASSERT_NE(c["ManagerCardID"], bonus) << "spent";
    // Greater than newest, not merely different: if the spent card had id 8 and the next card took
    // 8 again, this would catch it.
    for (const json& c : json(managerPack("dev", "GOLD")["ManagerCards"]))
        EXPECT_GT(c["ManagerCardID"].get<long long>(), newest);

    // The same for recruits: the newest fired, the next pack's are all new.
    post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "BRONZE"}});
    // One pass collects both the highest recruit id and the list that fires them all. Each id is
    // followed by a tilde, the last one too, as in 11~12~.
    long long newestRecruit = 0;
    std::string all;
    for (const json& r : recruits("dev")) {
        newestRecruit = std::max(newestRecruit, r["RecruitedWrestlerID"].get<long long>());
        all += str(r["RecruitedWrestlerID"]) + "~";
    }
    // The reply is the number of recruits fired, so 5 shows that the whole pack went, the highest
    // id with it.
    EXPECT_EQ(post("/ManagerController/FireRecruits", {{"ManagerID", "dev"}, {"RecruitList", all}}).body,
              "5");
    json fresh =
        post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "BRONZE"}}).j;
    ASSERT_EQ(fresh["RecruitedWrestlers"].size(), 5u);
    for (const json& r : fresh["RecruitedWrestlers"])
        EXPECT_GT(r["RecruitedWrestlerID"].get<long long>(), newestRecruit);
}

// Makes a table as the first stores had it: ids SQLite may hand out again once the highest goes.
void MakeOldStyle(const std::string& path, const std::string& table) {
    sqlite3* db = nullptr;
    // ASSERT leaves only this function, not the test that called it, so after a failure here the
    // caller carries on with the table unchanged.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Runs a query with the table's name bound as its one parameter and gathers the first column
    // of every row.
    auto texts = [&](const std::string& query) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // A statement left open would hold the table and keep the connection from closing, so it
        // is finalized before the rows are returned.
        sqlite3_finalize(st);
        return out;
    };
    // at(0) throws if there is no such table, so a misspelt name cannot pass unnoticed.
    std::string create = texts("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1").at(0);
    // Indexes that SQLite makes by itself for a UNIQUE or PRIMARY KEY rule have no SQL text. They
    // cannot be dropped by name and come back with the table, so both queries leave them out.
    std::vector<std::string> indexes =
        texts("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
    std::vector<std::string> indexSql =
        texts("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
    // The count 14 is the leading space and the 13 letters. If the word is not there, find gives
    // npos and erase throws, so a table already without it stops the test.
    create.erase(create.find(" AUTOINCREMENT"), 14);
    // The old table steps aside as was, a new one is made from the edited text, and the rows move
    // over with their ids. SELECT * works because both have the same columns in the same order.
    std::string script = "BEGIN; ALTER TABLE " + table + " RENAME TO was;";
    // Indexes stay with the renamed table and their names are unique in the whole database, so
    // they must go before the same names can be made again.
    for (const std::string& i : indexes) script += "DROP INDEX " + i + ";";
    script += create + "; INSERT INTO " + table + " SELECT * FROM was; DROP TABLE was;";
    for (const std::string& i : indexSql) script += i + ";";
    script += "COMMIT;";
    char* err = nullptr;
    // EXPECT, not ASSERT, so that the message is freed and the database closed even when the
    // script fails. Freeing a null message does nothing.
    EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Takes a store back to its earlier form while the server is down, starts again, and checks two
// things: the rows come through unchanged, and ids stay unused after the highest one is removed.
TEST_F(ServerBounds, AStoreMadeBeforeIdsWereKeptOpensWithItsRowsAndDealsNewIds) {
    start();
    create("dev", "Old Timer");
    managerPack("dev", "BRONZE");
    post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "BRONZE"}});
    json before = load("dev");
    json oldRecruits = recruits("dev");
    // The tables are rebuilt over a separate connection, so the server has to let go of the store
    // first.
    server->stop();
    for (const char* table : {"wrestlers", "wrestler_cards", "manager_cards"}) MakeOldStyle(lastDb, table);
    // Nor did the entries keep who they were.
    sql("ALTER TABLE tournament_results DROP COLUMN wrestler_name;"
        "ALTER TABLE tournament_results DROP COLUMN wrestler_picture;"
        "ALTER TABLE tournament_results DROP COLUMN manager_name;");
    start(11, 10080);
    json after = load("dev");
    // Whole lists are compared, so a changed id, a lost field or a different order would show as
    // well as a missing row.
    EXPECT_EQ(after["Wrestlers"], before["Wrestlers"]);
    EXPECT_EQ(after["AllManagerCards"], before["AllManagerCards"]);
    EXPECT_EQ(recruits("dev"), oldRecruits);
    // The highest card and recruit go; the next ones dealt are new all the same.
    long long highestCard = 0, highestRecruit = 0;
    for (const json& c : after["AllManagerCards"])
        highestCard = std::max(highestCard, c["ManagerCardID"].get<long long>());
    for (const json& r : oldRecruits)
        highestRecruit = std::max(highestRecruit, r["RecruitedWrestlerID"].get<long long>());
    // The card's row is deleted directly in the store, while the recruit goes through the server.
    // Both ways have to leave the id unused.
    sql("DELETE FROM manager_cards WHERE id = " + std::to_string(highestCard));
    EXPECT_EQ(post("/ManagerController/FireRecruits",
                   {{"ManagerID", "dev"}, {"RecruitList", std::to_string(highestRecruit)}})
                  .body,
              "1");
    for (const json& c : json(managerPack("dev", "BRONZE")["ManagerCards"]))
        EXPECT_GT(c["ManagerCardID"].get<long long>(), highestCard);
    json fresh =
        post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "BRONZE"}}).j;
    for (const json& r : fresh["RecruitedWrestlers"])
        EXPECT_GT(r["RecruitedWrestlerID"].get<long long>(), highestRecruit);
    EXPECT_EQ(post("/wrestler/EnterQuorvania",
                   {{"ManagerID", "dev"}, {"WrestlerID", str(after["Wrestlers"][0]["WrestlerID"])}})
                  .body,
              "0")
        << "entries are written with their new columns";
}

TEST_F(ServerBounds, OneManagerCannotFireHireOrPlayAnothersRecruitsAndCards) {
    start();
    create("a", "Manager Able");
    create("b", "Manager Baker");
    post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "b"}, {"PackType", "BRONZE"}});
    // Packs deal at random, so the staff card is written straight into the store. Type 6 with
    // params 1 is a trainer and quality 4 his level, so a wrongful use would lift a TrainerLevel
    // from 0 to 4.
    sql("INSERT INTO manager_cards(manager_id, type, quality, params, used) SELECT id, 6, 4, 1, 0 FROM "
        "managers WHERE mkey = 'b'");
    json theirs = recruits("b");
    ASSERT_EQ(theirs.size(), 5u);
    long long staffCard = 0;
    for (const json& c : json(load("b")["AllManagerCards"]))
        if (c["CardType"] == 6) staffCard = c["ManagerCardID"];
    ASSERT_GT(staffCard, 0);
    // Taken before the attempts, to be compared with manager a's wrestlers after them.
    json own = load("a");

    // Another's recruit, or one's own wrestler, is no recruit to fire.
    EXPECT_EQ(post("/ManagerController/FireRecruits",
                   {{"ManagerID", "a"}, {"RecruitList", str(theirs[0]["RecruitedWrestlerID"])}})
                  .body,
              "0");
    EXPECT_EQ(post("/ManagerController/FireRecruits",
                   {{"ManagerID", "a"}, {"RecruitList", str(own["Wrestlers"][0]["WrestlerID"])}})
                  .body,
              "0");
    // Another's recruit cannot be hired, with room on the roster.
    EXPECT_EQ(post("/RecruitController/HireRecruit",
                   {{"ManagerID", "a"}, {"RecruitName", theirs[1]["WrestlerName"]}})
                  .body,
              "false");
    // Another's staff card is nobody's to this manager.
    Resp staff = post("/ManagerPackController/UseStaffCard",
                      {{"ManagerID", "a"}, {"ManagerCardID", std::to_string(staffCard)}});
    EXPECT_TRUE(staff.j.is_null()) << staff.body;

    // Refusing is not enough: b's recruits must be the same five as before, and further down
    // neither manager may have gained a trainer.
    EXPECT_EQ(recruits("b"), theirs);
    json a = load("a");
    EXPECT_EQ(a["Wrestlers"], own["Wrestlers"]);
    EXPECT_EQ(a["Manager"]["TrainerLevel"], 0);
    json b = load("b");
    EXPECT_EQ(b["Manager"]["TrainerLevel"], 0);
    bool stillHeld = false;
    for (const json& c : b["AllManagerCards"]) stillHeld |= c["ManagerCardID"] == staffCard;
    EXPECT_TRUE(stillHeld);
}

// Runs every offer twice, first with the balance one below its price and then with exactly the
// price. An off-by-one in either direction fails one of the two.
TEST_F(ServerBounds, APackOrABucksOfferOneShortIsRefusedAndTheExactPriceBuysIt) {
    start();
    create("dev", "Exact Change");
    long long wid = load("dev")["Wrestlers"][0]["WrestlerID"];
    // One row of the table: buy sends the request and bought judges the reply, since packs answer
    // with cards and Bucks offers with a bare 0.
    struct Buy {
        const char* what;
        const char* column;  // what it is paid in
        int price;
        std::function<Resp()> buy;
        std::function<bool(const Resp&)> bought;
    };
    // The lambda keeps the bare pointers, so the strings mp and wp must outlive the table that
    // uses them.
    auto pack = [this](const char* path, const char* grade) {
        return [this, path, grade] { return post(path, {{"ManagerID", "dev"}, {"PackType", grade}}); };
    };
    // Takes the product by value, because the training cap's name is put together on the spot and
    // would be gone before the purchase runs.
    auto bucks = [this](std::string product) {
        return [this, product] {
            return post("/ManagerController/UseBucks",
                        {{"ManagerID", "dev"}, {"ProductIdentifier", product}});
        };
    };
    // is_object comes first because a refusal may carry no JSON object, and indexing a const json
    // of another kind by key throws.
    auto managerCards = [](const Resp& r) { return r.j.is_object() && r.j["ManagerCards"].size() == 4u; };
    auto recruitsDealt = [](const Resp& r) {
        return r.j.is_object() && r.j["RecruitedWrestlers"].size() == 5u;
    };
    auto zero = [](const Resp& r) { return r.body == "0"; };
    const std::string mp = "/ManagerPackController/OpenManagerPack",
                      wp = "/WrestlerPackController/OpenWrestlerPack";
    const Buy buys[] = {
        {"bronze manager pack", "credits", 100, pack(mp.c_str(), "BRONZE"), managerCards},
        {"silver manager pack", "credits", 250, pack(mp.c_str(), "SILVER"), managerCards},
        {"diamond manager pack", "credits", 2500, pack(mp.c_str(), "DIAMOND"), managerCards},
        {"gold wrestler pack", "credits", 500, pack(wp.c_str(), "GOLD"), recruitsDealt},
        {"1000 credits", "bucks", 3, bucks("Credits_1000"), zero},
        {"Diamond staff", "bucks", 50, bucks("DiamondStaff"), zero},
        {"training cap", "bucks", 5, bucks("TrainingCap" + std::to_string(wid)), zero},
    };
    for (const Buy& b : buys) {
        // The balance is set anew for every offer, so no row depends on what earlier ones spent.
        // For the bronze manager pack it is 99 here and 100 below.
        sql(std::string("UPDATE managers SET ") + b.column + " = " + std::to_string(b.price - 1) +
            " WHERE mkey = 'dev'");
        json before = load("dev");
        Resp refused = b.buy();
        EXPECT_GE(refused.status, 400) << b.what << ": " << refused.body;
        EXPECT_FALSE(b.bought(refused)) << b.what;
        // A refusal may neither take money nor leave goods behind, so the cards and the recruit
        // count are compared along with both balances.
        json after = load("dev");
        EXPECT_EQ(after["Manager"]["Credits"], before["Manager"]["Credits"]) << b.what;
        EXPECT_EQ(after["Manager"]["Bucks"], before["Manager"]["Bucks"]) << b.what;
        EXPECT_EQ(after["AllManagerCards"], before["AllManagerCards"]) << b.what;
        EXPECT_EQ(after["RecruitedWrestlerCount"], before["RecruitedWrestlerCount"]) << b.what;

        sql(std::string("UPDATE managers SET ") + b.column + " = " + std::to_string(b.price) +
            " WHERE mkey = 'dev'");
        Resp bought = b.buy();
        EXPECT_TRUE(b.bought(bought)) << b.what << ": " << bought.body;
        // Only the currency paid in is checked: buying 1000 credits empties the Bucks but raises
        // the credits.
        EXPECT_EQ(load("dev")["Manager"][b.column == std::string("credits") ? "Credits" : "Bucks"], 0)
            << b.what << ": the whole price taken";
    }
}

}  // namespace
