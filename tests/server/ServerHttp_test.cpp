// Every operation of the game server through real HTTP on loopback.
#include <set>

#include "tests/server/ServerFixture.h"

namespace {

// The id changes from run to run of the set-up, so tests take it from a load. The stable must not
// be empty.
long long firstWrestlerId(const json& loaded) {
    return loaded["Wrestlers"][0]["WrestlerID"].get<long long>();
}

}  // namespace

TEST_F(ServerTest, OnboardingCreatesAManagerWithAStarterStable) {
    start();
    // Loading an unknown key gives a placeholder manager named CREATE_NEW, and the same key can
    // still sign up afterwards. Later tests use that name as proof that a refused sign-up left
    // nothing behind.
    json fresh = load("device-1");
    EXPECT_EQ(fresh["Manager"]["ManagerName"], "CREATE_NEW");
    EXPECT_EQ(fresh["MinimumClientVersion"], 1.47);

    json m = create("device-1", "Big Boss");
    const json& mgr = m["Manager"];
    EXPECT_EQ(mgr["ManagerName"], "Big Boss");
    EXPECT_EQ(mgr["ManagerID"], "device-1");
    EXPECT_EQ(mgr["Credits"], 1000);
    EXPECT_GT(mgr["Bucks"].get<int>(), 0);
    std::string recovery = mgr["RecoveryID"];
    EXPECT_EQ(recovery.size(), 10u);
    EXPECT_EQ(recovery.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    ASSERT_EQ(m["Wrestlers"].size(), 3u);
    // The best average of the twelve skills over the stable. Dividing by 12.0 keeps the fraction:
    // a sum of 720 gives exactly 60 and passes, 719 gives about 59.9 and does not.
    double best = 0;
    for (const json& w : m["Wrestlers"]) {
        int sum = 0;
        for (const char* k : {"SkillAerial", "SkillAgility", "SkillCharisma", "SkillConsistency",
                              "SkillDefense", "SkillEndurance", "SkillFinishing", "SkillIllegal",
                              "SkillPower", "SkillRecovery", "SkillWillPower", "SkillWrestling"})
            sum += w[k].get<int>();
        best = std::max(best, sum / 12.0);
        EXPECT_EQ(w["TimeEnergy"], 5);
        EXPECT_EQ(w["IsRetired"], false);
        EXPECT_EQ(w["ManagerName"], "Big Boss");
        std::string picture = w["Picture"];
        // Nine commas separate ten fields.
        EXPECT_EQ(std::count(picture.begin(), picture.end(), ','), 9);
    }
    EXPECT_GE(best, 60.0) << "the onboarding promises a Diamond quality wrestler";
    EXPECT_FALSE(m["AllManagerCards"].empty());
    EXPECT_EQ(m["AllManagerFriends"].size(), 1u);
    EXPECT_EQ(m["ServerDateTime"], grapple_server::FormatDate(now));
    EXPECT_FALSE(m["ActiveTournament"].is_null());
    // Asserted, not expected, because the next lines index the first event.
    ASSERT_EQ(m["ManagerEvents"].size(), 1u) << "a welcome message";
    EXPECT_EQ(m["ManagerEvents"][0]["EventID"], 10);
    std::string welcome = m["ManagerEvents"][0]["Details"];
    EXPECT_EQ(std::count(welcome.begin(), welcome.end(), ','), 3) << "a title and three lines";

    // Names are unique without regard to case; an account is created once.
    EXPECT_EQ(
        post("/ManagerController/CreateManager2", {{"ManagerName", "big boss"}, {"ManagerID", "device-2"}})
            .body,
        "false");
    EXPECT_EQ(
        post("/ManagerController/CreateManager2", {{"ManagerName", "Other Boss"}, {"ManagerID", "device-1"}})
            .body,
        "false");
    // The refusal for the name taken in another letter case must not leave an account under the
    // second key.
    EXPECT_EQ(load("device-2")["Manager"]["ManagerName"], "CREATE_NEW");
}

TEST_F(ServerTest, BadNamesAreRefusedAndCreateNothing) {
    start();
    // Covers a name that is too short, one that is too long at 21 characters, separators, reserved
    // words, a leading blank, bytes that are no UTF-8 and a line break. CREATE_NEW must be refused
    // because a manager of that name would look like a key without an account. One key serves all
    // the names, so a single load at the end shows that none got through.
    for (std::string bad : {std::string("abc"), std::string("Comma,Man"), std::string("Tilde~Man"),
                            std::string("CREATE_NEW"), std::string("disabled"), std::string(" Padded"),
                            std::string("\xff\xfeXY"), std::string(21, 'x'), std::string("Line\nBreak")}) {
        EXPECT_EQ(
            post("/ManagerController/CreateManager2", {{"ManagerName", bad}, {"ManagerID", "dev-bad"}}).body,
            "false")
            << bad;
    }
    EXPECT_EQ(load("dev-bad")["Manager"]["ManagerName"], "CREATE_NEW");
    // A non-ASCII name of more than three bytes is fine.
    EXPECT_EQ(post("/ManagerController/CreateManager2",
                   {{"ManagerName", "Jos\xc3\xa9 & Co"}, {"ManagerID", "dev-ok"}})
                  .body,
              "true");
    // The "&" survives only because enc() escapes it; sent raw it would end the parameter after
    // "José ".
    EXPECT_EQ(load("dev-ok")["Manager"]["ManagerName"], "Jos\xc3\xa9 & Co");
    EXPECT_EQ(get("/manager", {{"ManagerID", ""}}).status, 400);
}

TEST_F(ServerTest, MatchRequestPollAndEnergy) {
    start();
    json m = create("dev", "Ring Master");
    long long wid = firstWrestlerId(m);
    std::string wname = m["Wrestlers"][0]["WrestlerName"];
    // The clock moves only when the test moves it, so the match must carry exactly this time.
    int64_t before = now;

    Resp r = match("dev", wid);
    ASSERT_EQ(r.status, 200);
    long long requestId = std::stoll(r.body);
    EXPECT_GT(requestId, 0);
    EXPECT_EQ(r.body.find('\n'), std::string::npos) << "the answer is read as a bare number";

    // A poll has to name both the request and the wrestler who fought it; a right request id alone
    // gives null.
    EXPECT_TRUE(poll(wid + 1000, r.body).is_null()) << "another wrestler's poll finds nothing";
    json result = poll(wid, r.body);
    ASSERT_TRUE(result.is_object());
    const json& mr = result["MatchResult"];
    EXPECT_EQ(mr["WrestlerID"], wid);
    game::Match parsed;
    ASSERT_TRUE(game::ParseMatchText(mr["MatchDetails"].get<std::string>(), parsed));
    EXPECT_EQ(parsed.Wrestler1.WrestlerName, wname);

    json after = load("dev");
    json w = wrestlerByName(after, wname);
    // A new wrestler has 5 points and one match costs one.
    EXPECT_EQ(w["TimeEnergy"], 4);
    EXPECT_EQ(w["LastMatchDateTime"], grapple_server::FormatDate(before));
    EXPECT_EQ(w["Wins"].get<int>() + w["Losses"].get<int>(), 1);
    // The fight may go either way, so both sides are compared as truth values: one win in the
    // record exactly when the match text names side 1 as winner.
    EXPECT_EQ(w["Wins"].get<int>() == 1, parsed.Winner == 1);
    // A win earns credits at once; the summary reads them from the reload.
    int64_t credits = after["Manager"]["Credits"];
    // From the starting 1000, a win or a perfect match must reach at least 1005, and any other
    // result must stay below that.
    EXPECT_EQ(credits >= 1005, parsed.Winner == 1 || parsed.PerfectMatch);

    // Energy, then recovery cards won on the way, then the manager's instant recovery; then no more.
    int played = 1;
    Resp refused;
    // `played` starts at 1 for the match above and grows with each accepted one; a refusal leaves
    // the loop before the count goes up. The bound of 30 ends the loop if no refusal comes. Five
    // energy points and at least one recovery make the minimum of 6.
    for (; played < 30; ++played) {
        refused = match("dev", wid);
        if (std::stoll(refused.body) <= 0) break;
    }
    EXPECT_GE(played, 6);
    EXPECT_EQ(refused.body, "-2");
    json tired = load("dev");
    EXPECT_EQ(tired["Manager"]["InstantRecoveries"], 0);
    EXPECT_EQ(wrestlerByName(tired, wname)["TimeEnergy"], 0);
    for (const json& c : tired["AllWrestlerCards"])
        EXPECT_NE(c["CardType"], 1) << "no recovery card left unused";
    // Asking again while tired gives the same refusal, and the credits read before and after it
    // must be equal.
    EXPECT_EQ(match("dev", wid).body, "-2");
    EXPECT_EQ(load("dev")["Manager"]["Credits"], tired["Manager"]["Credits"])
        << "a refused request changes nothing";

    // One point comes back an hour after the last match, not a second earlier.
    now += 3599;
    // The clock stood still through all the matches, so the hour runs from one instant: 0 points
    // at 3599 seconds, 1 at 3600, and that point pays for one more match.
    EXPECT_EQ(wrestlerByName(load("dev"), wname)["TimeEnergy"], 0);
    now += 1;
    EXPECT_EQ(wrestlerByName(load("dev"), wname)["TimeEnergy"], 1);
    EXPECT_GT(std::stoll(match("dev", wid).body), 0);
}

TEST_F(ServerTest, MatchRequestsThatAreWrongChangeNothing) {
    start();
    json a = create("dev-a", "Alpha Stable");
    json b = create("dev-b", "Beta Stable");
    long long own = firstWrestlerId(a), foreign = firstWrestlerId(b);
    long long foreignCard = b["AllManagerCards"][0]["ManagerCardID"];
    struct Case {
        const char* what;
        std::string key;
        long long wrestler, sponsorship, wcard, mcard;
        const char* answer;
    };
    // Most of the ids here exist but belong to someone or something else, so finding a row is not
    // enough for the server to accept it. The answer is -1 when the manager or wrestler does not
    // fit and -2 when a card cannot be used.
    for (const Case& c : {Case{"unknown manager", "nobody", own, 0, 0, 0, "-1"},
                          Case{"another stable's wrestler", "dev-a", foreign, 0, 0, 0, "-1"},
                          Case{"another manager's card", "dev-a", own, 0, 0, foreignCard, "-2"},
                          Case{"a sponsorship that is no card", "dev-a", own, 99999, 0, 0, "-2"},
                          Case{"a manager sponsorship card as a wrestler card", "dev-a", own, 0,
                               a["AllManagerCards"][0]["ManagerCardID"].get<long long>(), 0, "-2"}}) {
        Resp r = match(c.key, c.wrestler, c.sponsorship, c.wcard, c.mcard);
        EXPECT_EQ(r.body, c.answer) << c.what;
        // A refusal shows in the HTTP status as well as in the number in the body.
        EXPECT_GE(r.status, 400) << c.what;
    }
    // Full energy here and an empty record for the other stable's wrestler show that no refused
    // request was fought.
    EXPECT_EQ(load("dev-a")["Wrestlers"][0]["TimeEnergy"], 5);
    EXPECT_EQ(
        load("dev-b")["Wrestlers"][0]["Wins"].get<int>() + load("dev-b")["Wrestlers"][0]["Losses"].get<int>(),
        0);
    // The query is written into the path and no parameters are passed, so call() adds no second
    // "?". A wrestler id that is no number is answered like an unknown one.
    EXPECT_EQ(post("/wrestler/lookingForMatch2?ManagerID=dev-a&WrestlerID=abc").body, "-1");
}

TEST_F(ServerTest, CardsAreSpentAndASponsorshipStaysWhileHeWins) {
    start();
    json m = create("dev", "Card Shark");
    long long wid = firstWrestlerId(m);
    // Zero means not found yet, so the first card of each kind is kept and the assertion below
    // fails if either is missing.
    long long sponsor = 0, bonus = 0;
    for (const json& c : m["AllManagerCards"]) {
        if (c["CardType"] == 2 && !sponsor) sponsor = c["ManagerCardID"];
        if (c["CardType"] == 3 && !bonus) bonus = c["ManagerCardID"];
    }
    ASSERT_TRUE(sponsor && bonus);
    // A manager's sponsorship card is named by its negated id. With card 7 the request sends -7,
    // and CurrentSponsorshipID reads -7 after a win and 0 after a loss.
    Resp r = match("dev", wid, -sponsor, 0, bonus);
    ASSERT_GT(std::stoll(r.body), 0);
    json text = poll(wid, r.body);
    game::Match parsed;
    ASSERT_TRUE(game::ParseMatchText(text["MatchResult"]["MatchDetails"].get<std::string>(), parsed));
    EXPECT_EQ(parsed.Wrestler1SponsorshipCard.CardType, 2);
    EXPECT_EQ(parsed.Wrestler1ManagerCard.CardType, 3);
    json after = load("dev");
    std::set<long long> ids;
    for (const json& c : after["AllManagerCards"]) ids.insert(c["ManagerCardID"].get<long long>());
    EXPECT_FALSE(ids.count(bonus)) << "a match bonus serves one match";
    // Holds for either result: the card is still there exactly when he won.
    EXPECT_EQ(ids.count(sponsor) == 1, parsed.Winner == 1) << "a sponsorship stays only while he wins";
    EXPECT_EQ(after["Wrestlers"][0]["CurrentSponsorshipID"].get<long long>(),
              parsed.Winner == 1 ? -sponsor : 0);
}

TEST_F(ServerTest, WrestleAllFightsEveryWrestlerWithEnergy) {
    start();
    json m = create("dev", "Bulk Buyer");
    // Leaves one of the three wrestlers without energy. The reference time is set on the test's
    // clock along with it, so no time has passed that could give a point back.
    sql("UPDATE wrestlers SET energy = 0, energy_ref = " + std::to_string(now.load()) +
        " WHERE id = " + std::to_string(firstWrestlerId(m)));
    Resp bulk = post("/Wrestler/lookingForBulkMatch", {{"ManagerID", "dev"}});
    ASSERT_TRUE(bulk.j.is_string());
    std::string ids = bulk.j;
    ASSERT_FALSE(ids.empty());
    // Each id is followed by a comma, as in "12,13,". Once the last one is removed, one comma is
    // left between two ids.
    EXPECT_EQ(ids.back(), ',');
    ids.pop_back();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 1) << "two of the three have energy";
    Resp done = post("/Wrestler/lookingForCompletedBulkMatch", {{"IDList", ids}});
    ASSERT_TRUE(done.j.is_array());
    ASSERT_EQ(done.j.size(), 2u);
    for (const json& r : done.j) {
        expectParses(r["MatchDetails"]);
        // The tired wrestler must not appear among the two results.
        EXPECT_NE(r["WrestlerID"], firstWrestlerId(m));
    }
    // An empty list, or one whose parts are not plain numbers, finds no matches.
    EXPECT_TRUE(post("/Wrestler/lookingForCompletedBulkMatch", {{"IDList", ""}}).j.empty());
    EXPECT_TRUE(post("/Wrestler/lookingForCompletedBulkMatch", {{"IDList", "x,'1'"}}).j.empty());
}

TEST_F(ServerTest, APollAnswersOnlyTheRowOfAMatchAskedFor) {
    start();
    json m = create("dev", "Ring Master");
    long long wid = firstWrestlerId(m);
    Resp r = match("dev", wid);
    ASSERT_GT(std::stoll(r.body), 0);
    // Shows that the poll finds the row as it stands, so the nulls below can only come from the
    // changed request_id.
    ASSERT_TRUE(poll(wid, r.body).is_object());
    // The same row kept as a tournament bout, then as the other side of a bout.
    for (const char* kind : {"-1", "-100"}) {
        // The number the match request answered is also the id of its row in `matches`, which is
        // why it can be used here.
        sql(std::string("UPDATE matches SET request_id = ") + kind + " WHERE id = " + r.body);
        EXPECT_TRUE(poll(wid, r.body).is_null()) << kind;
        // The bulk poll looks up rows by id without naming a wrestler, so it has to pass over such
        // rows by itself.
        EXPECT_TRUE(post("/Wrestler/lookingForCompletedBulkMatch", {{"IDList", r.body}}).j.empty()) << kind;
    }
}

TEST_F(ServerTest, PathsTakeAnyLetterCaseAndMethodsAreChecked) {
    start();
    create("dev", "Case Study");
    EXPECT_EQ(get("/MANAGER", {{"ManagerID", "dev"}}).j["Manager"]["ManagerName"], "Case Study");
    EXPECT_EQ(post("/wrestler/LOOKINGFORBULKMATCH", {{"ManagerID", "dev"}}).status, 200);
    Resp wrongMethod = post("/manager", {{"ManagerID", "dev"}});
    // A known path with the wrong method gives 405 and a JSON error, while an unknown path gives
    // 404.
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_TRUE(wrongMethod.j.contains("Error"));
    EXPECT_EQ(get("/no/such/path").status, 404);
    // Uses the client directly because call() puts /api before each path.
    EXPECT_EQ(http->Get("/manager?ManagerID=dev")->status, 404) << "everything lives under /api";
}

TEST_F(ServerTest, WrestleAllSpendsEachWrestlersBestMatchBonus) {
    start();
    json m = create("dev", "Best Card Boss");
    const std::string wid = std::to_string(m["Wrestlers"][1]["WrestlerID"].get<long long>());
    // The highest value comes twice, second and fourth, so the test settles both which bonus is
    // chosen and which of two equal ones goes first.
    for (int value : {4, 11, 7, 11})
        sql("INSERT INTO wrestler_cards(wrestler_id, type, quality, params) VALUES(" + wid + ", 3, 2, " +
            std::to_string(value) + ")");
    std::vector<long long> ids;  // in the order inserted
    // The json(...) copy is needed: operator[] returns a reference into the temporary that load()
    // gave, which would be gone before the loop body ran. The loop keeps the copy alive.
    for (const json& c : json(load("dev")["AllWrestlerCards"]))
        if (std::to_string(c["WrestlerID"].get<long long>()) == wid && c["CardType"] == 3)
            ids.push_back(c["WrestlerCardID"]);
    // Exactly the four inserted cards, so the indexes below match the order of the values 4, 11,
    // 7, 11.
    ASSERT_EQ(ids.size(), 4u);
    ASSERT_TRUE(post("/Wrestler/lookingForBulkMatch", {{"ManagerID", "dev"}}).j.is_string());
    // Holds the cards of the whole stable, and matches may have added new ones, so the checks look
    // for single ids and not for a total.
    std::set<long long> left;
    for (const json& c : json(load("dev")["AllWrestlerCards"]))
        left.insert(c["WrestlerCardID"].get<long long>());
    EXPECT_EQ(left.count(ids[1]), 0u) << "the highest bonus, the older of two alike, is spent";
    // Index 3, the other 11, must stay as well: one match spends one bonus.
    for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(left.count(ids[i]), 1u) << "card " << i << " stays";
}
