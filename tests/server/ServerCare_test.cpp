// The owner's actions on one wrestler, the stores, the staff, Bucks, friends and the account.
#include "tests/server/ServerFixture.h"

namespace {
// Gives the id as text, fit both for request parameters and for the SQL strings the tests build.
// It works on any entry with a WrestlerID, those of the hall of fame included.
std::string id(const json& w) { return std::to_string(w["WrestlerID"].get<long long>()); }
}  // namespace

// Goes through the grounds for refusal one at a time, then renames and tests the waiting time to
// the second.
TEST_F(ServerTest, RenameFollowsFameTimeAndUniqueness) {
    start();
    json m = create("dev", "Name Giver");
    json w = m["Wrestlers"][0];
    json other = m["Wrestlers"][1];
    // The parameter is spelt Wrestlerid here, unlike the WrestlerID of the other wrestler
    // requests.
    auto rename = [&](const std::string& name) {
        return post("/wrestler/renameWrestler",
                    {{"ManagerID", "dev"}, {"Wrestlerid", id(w)}, {"NewName", name}});
    };
    // A refusal is the JSON string Notable, so the raw body holds the quotation marks too.
    EXPECT_EQ(rename("The Hammer").body, "\"Notable\"") << "fame below 100 cannot rename";
    // Lifts the wrestler over the fame limit, so that the refusals that follow come from the name
    // itself.
    sql("UPDATE wrestlers SET rating = 10 WHERE id = " + id(w));
    EXPECT_EQ(rename(other["WrestlerName"]).body, "\"Notable\"") << "a name in use";
    EXPECT_EQ(rename("Bad,Name").body, "\"Notable\"");
    EXPECT_EQ(rename("abc").body, "\"Notable\"");
    Resp ok = rename("The Hammer");
    EXPECT_NE(ok.body, "\"Notable\"");
    EXPECT_EQ(ok.status, 200);
    json after = load("dev");
    EXPECT_TRUE(wrestlerByName(after, "The Hammer").is_object());
    EXPECT_EQ(wrestlerByName(after, "The Hammer")["LastNameChange"], grapple_server::FormatDate(now));
    // A week is 604800 seconds. One second short of it the rename is still refused, and the one
    // second added below opens it.
    now += 604799;
    EXPECT_EQ(rename("The Anvil").body, "\"Notable\"") << "one rename a week";
    now += 1;
    EXPECT_NE(rename("The Anvil").body, "\"Notable\"");
}

// Firing is a single request with two outcomes: the wrestler with no great record is deleted, the
// one with 150 wins goes to the hall of fame and can be brought back.
TEST_F(ServerTest, FiringDeletesAndRetiringKeepsInTheHallOfFame) {
    start();
    json m = create("dev", "Hard Boss");
    json fired = m["Wrestlers"][0], retired = m["Wrestlers"][1];
    // Gives only this wrestler a long record, 200 matches with 150 won, so the same request
    // retires him and deletes the other.
    sql("UPDATE wrestlers SET wins = 150, losses = 50 WHERE id = " + id(retired));
    // The wrestler exists but does not belong to the key given. The answer is 404, and the roster
    // below still counts three.
    EXPECT_EQ(post("/wrestler/fireWrestler", {{"ManagerID", "other"}, {"WrestlerID", id(fired)}}).status,
              404);
    EXPECT_EQ(load("dev")["Wrestlers"].size(), 3u);
    post("/wrestler/fireWrestler", {{"ManagerID", "dev"}, {"WrestlerID", id(fired)}});
    post("/wrestler/fireWrestler", {{"ManagerID", "dev"}, {"WrestlerID", id(retired)}});
    json after = load("dev");
    // Both have left the roster of three, yet the hall holds one, so the other was deleted for
    // good.
    ASSERT_EQ(after["Wrestlers"].size(), 1u);
    json hall = get("/ManagerController/GetHistory", {{"ManagerID", "dev"}}).j;
    ASSERT_EQ(hall["HallOfFameWrestlers"].size(), 1u);
    EXPECT_EQ(hall["HallOfFameWrestlers"][0]["WrestlerName"], retired["WrestlerName"]);
    EXPECT_EQ(hall["HallOfFameWrestlers"][0]["IsRetired"], true);

    // Back from retirement for 25000 credits into an open spot.
    std::vector<std::pair<std::string, std::string>> q = {{"ManagerID", "dev"}, {"WrestlerID", id(retired)}};
    // The account still has its starting credits, well under the 25000 asked.
    EXPECT_EQ(post("/wrestler/UnRetireWrestler", q).body, "false") << "not enough credits";
    sql("UPDATE managers SET credits = 30000 WHERE mkey = 'dev'");
    EXPECT_EQ(post("/wrestler/UnRetireWrestler", q).body, "true");
    json back = load("dev");
    // 30000 less the 25000 for the comeback.
    EXPECT_EQ(back["Manager"]["Credits"], 5000);
    ASSERT_TRUE(wrestlerByName(back, retired["WrestlerName"]).is_object());
    EXPECT_EQ(wrestlerByName(back, retired["WrestlerName"])["ComebackCount"], 1);
    json hist = get("/wrestler/getHistoryByName",
                    {{"WrestlerName", retired["WrestlerName"]}, {"ManagerName", "Hard Boss"}})
                    .j;
    // The comeback was the last thing done to him and the retirement the one before, so they head
    // the list, and his oldest entry closes it.
    ASSERT_GE(hist.size(), 3u);
    EXPECT_EQ(hist[0]["EventID"], 12) << "newest first";
    EXPECT_EQ(hist[1]["EventID"], 2);
    EXPECT_EQ(hist.back()["EventID"], 0);
    std::string snapshot = hist.back()["Details"];
    // Sixteen commas part seventeen fields: one for age, two for the record, one for fame, twelve
    // skills and one for ageing.
    EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), ','), 16)
        << "age, record, fame, twelve skills, ageing";
}

// Plays two matches with one wrestler, then finds them in his list and fetches the older one as a
// replay.
TEST_F(ServerTest, MatchListAndReplay) {
    start();
    json m = create("dev", "Replay Fan");
    json w = m["Wrestlers"][0];
    // The body of a match reply is the new match's history id as plain text, which is why it can
    // go straight into the replay request and be compared as a number.
    std::string first = match("dev", w["WrestlerID"]).body;
    std::string second = match("dev", w["WrestlerID"]).body;
    json list = get("/wrestler/getMatches", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}}).j;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["MatchHistoryID"], std::stoll(second)) << "newest first";
    EXPECT_GT(list[0]["LookingForMatchID"].get<long long>(), 0);
    EXPECT_GE(list[0]["MatchLength"].get<int>(), 2);
    // The result is 1 or 2 with either sign, never 0. The match is random, so the test accepts all
    // four.
    EXPECT_TRUE(list[0]["Result"] == 1 || list[0]["Result"] == -1 || list[0]["Result"] == 2 ||
                list[0]["Result"] == -2);
    std::string mini = list[0]["MiniDetails"];
    // Three commas, so four fields.
    EXPECT_EQ(std::count(mini.begin(), mini.end(), ','), 3);
    json replay =
        get("/wrestler/getMatch", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}, {"MatchHistoryID", first}}).j;
    expectParses(replay["MatchResult"]["MatchDetails"]);
    // Both ids are valid here and only the manager's key is wrong, so the 404 comes from the check
    // of the owner.
    EXPECT_EQ(get("/wrestler/getMatch",
                  {{"ManagerID", "intruder"}, {"WrestlerID", id(w)}, {"MatchHistoryID", first}})
                  .status,
              404);
}

// Covers three ways to change a wrestler: paid training under a career cap, the switch for illegal
// moves, and anti-ageing at a rising price.
TEST_F(ServerTest, TrainingIllegalSwitchAndAntiAgeing) {
    start();
    json m = create("dev", "Gym Owner");
    json w = m["Wrestlers"][0];
    // Leaves room for exactly two sessions: five would reach 43, over the cap of 40, while the two
    // taken later end right on it.
    sql("UPDATE wrestlers SET qt_max = 40, qt_current = 38 WHERE id = " + id(w));
    auto train = [&](int n) {
        return post("/wrestler/TrainWrestler",
                    {{"ManagerID", "dev"}, {"WrestlerID", id(w)}, {"TrainCount", std::to_string(n)}})
            .j;
    };
    // A refusal is an array too, with -1 as its first entry. That cannot be mistaken for a gain,
    // as gains start at 0.
    EXPECT_EQ(train(5)[0], -1) << "over the career cap";
    EXPECT_EQ(train(3)[0], -1) << "only 1, 2, 5 or 10 sessions";
    EXPECT_EQ(load("dev")["Manager"]["Credits"], 1000) << "a refusal costs nothing";
    sql("UPDATE managers SET credits = 10000 WHERE mkey = 'dev'");
    json gains = train(2);
    // Twelve skills and the hit points, in a fixed order: entry 0 is the aerial skill and entry 12
    // the hit points.
    ASSERT_EQ(gains.size(), 13u);
    EXPECT_GE(gains[0].get<int>(), 0);
    json after = load("dev");
    // Two sessions took 5000 of the 10000 credits, so one costs 2500.
    EXPECT_EQ(after["Manager"]["Credits"], 5000);
    json trained = after["Wrestlers"][0];
    EXPECT_EQ(trained["CurrentQuorvaneTraining"], 40);
    EXPECT_EQ(trained["QuorvaneTrainingThisYear"], 2);
    // The gains are random, so the stored skill is checked against the gain the reply reported and
    // not against a fixed number.
    EXPECT_EQ(trained["SkillAerial"].get<int>(), w["SkillAerial"].get<int>() + gains[0].get<int>());
    EXPECT_EQ(trained["HitPoints"].get<int>(), w["HitPoints"].get<int>() + gains[12].get<int>());

    post("/wrestler/updateIllegal", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}, {"NewValue", "0"}});
    EXPECT_EQ(load("dev")["Wrestlers"][0]["IllegalEnabled"], false);
    // A value that is no switch setting is refused with 400 and leaves the switch as it was, off
    // from the request before.
    EXPECT_EQ(
        post("/wrestler/updateIllegal", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}, {"NewValue", "yes"}})
            .status,
        400);
    EXPECT_EQ(load("dev")["Wrestlers"][0]["IllegalEnabled"], false);

    // The 5000 credits left after training do not reach the first price of 25000.
    EXPECT_EQ(post("/wrestler/AntiAgeWrestler", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}}).body, "false");
    // Someone else's or no wrestler, or no account: refused alike.
    EXPECT_EQ(post("/wrestler/AntiAgeWrestler", {{"ManagerID", "dev"}, {"WrestlerID", "999999"}}).body,
              "false");
    EXPECT_EQ(post("/wrestler/AntiAgeWrestler", {{"ManagerID", "dev"}}).body, "false");
    EXPECT_EQ(post("/wrestler/AntiAgeWrestler", {{"ManagerID", "nobody"}, {"WrestlerID", id(w)}}).body,
              "false");
    // Exactly enough for both treatments, since the second costs 50000. A price that did not rise
    // would leave 25000 over.
    sql("UPDATE managers SET credits = 75000 WHERE mkey = 'dev'");
    post("/wrestler/AntiAgeWrestler", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}});
    post("/wrestler/AntiAgeWrestler", {{"ManagerID", "dev"}, {"WrestlerID", id(w)}});
    json young = load("dev");
    EXPECT_EQ(young["Manager"]["Credits"], 0) << "25000, then 50000";
    // Each treatment takes a year off Age and adds one to CryoCount, so the sum of the two stays
    // his real age. Later tests rely on that sum.
    EXPECT_EQ(young["Wrestlers"][0]["Age"].get<int>(), w["Age"].get<int>() - 2);
    EXPECT_EQ(young["Wrestlers"][0]["CryoCount"], 2);
}

// Follows recruits from the pack to the roster, to being fired and to leaving by themselves,
// counting them at each stage.
TEST_F(ServerTest, PacksRecruitsAndHiring) {
    start();
    json m = create("dev", "Scout Master");
    Resp tooDear =
        post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "DIAMOND"}});
    EXPECT_GE(tooDear.status, 400);
    EXPECT_FALSE(tooDear.j.contains("RecruitedWrestlers"));
    EXPECT_EQ(
        post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "PLATINUM"}})
            .status,
        400);
    // Neither the pack that was too dear nor the unknown grade has cost anything.
    EXPECT_EQ(load("dev")["Manager"]["Credits"], 1000);

    json pack =
        post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "GOLD"}}).j;
    ASSERT_EQ(pack["RecruitedWrestlers"].size(), 5u);
    EXPECT_EQ(pack["AllRecruitedWrestlers"].size(), 5u);
    json loaded = load("dev");
    EXPECT_EQ(loaded["Manager"]["Credits"], 500);
    EXPECT_EQ(loaded["RecruitedWrestlerCount"], 5);
    EXPECT_EQ(loaded["Manager"]["Rookie"], false);
    json recruits = get("/ManagerController/GetRecruits", {{"ManagerID", "dev"}}).j;
    ASSERT_EQ(recruits.size(), 5u);
    for (size_t i = 1; i < recruits.size(); ++i) {
        // Adds up the twelve skills, the measure by which the list is ordered. Hit points are not
        // part of it.
        auto sum = [](const json& r) {
            int s = 0;
            for (const char* k : {"SkillAerial", "SkillAgility", "SkillCharisma", "SkillConsistency",
                                  "SkillDefense", "SkillEndurance", "SkillFinishing", "SkillIllegal",
                                  "SkillPower", "SkillRecovery", "SkillWillPower", "SkillWrestling"})
                s += r[k].get<int>();
            return s;
        };
        // Equal sums may stand in either order, so the test asks only that the sum never rises
        // down the list.
        EXPECT_GE(sum(recruits[i - 1]), sum(recruits[i])) << "best recruits first";
    }

    // Hire two into the two open spots; a third finds the roster full.
    EXPECT_EQ(post("/RecruitController/HireRecruit",
                   {{"ManagerID", "dev"}, {"RecruitName", recruits[0]["WrestlerName"]}})
                  .body,
              "true");
    EXPECT_EQ(post("/RecruitController/HireRecruit",
                   {{"ManagerID", "dev"}, {"RecruitName", recruits[1]["WrestlerName"]}})
                  .body,
              "true");
    EXPECT_EQ(post("/RecruitController/HireRecruit",
                   {{"ManagerID", "dev"}, {"RecruitName", recruits[2]["WrestlerName"]}})
                  .body,
              "false");
    EXPECT_EQ(
        post("/RecruitController/HireRecruit", {{"ManagerID", "dev"}, {"RecruitName", "Nobody At All"}}).body,
        "false");
    json five = load("dev");
    EXPECT_EQ(five["Wrestlers"].size(), 5u);
    EXPECT_TRUE(wrestlerByName(five, recruits[0]["WrestlerName"]).is_object());

    // The two hired have already left the list of five. Firing these two leaves one, who is then
    // there to leave when the week is over.
    std::string list = std::to_string(recruits[2]["RecruitedWrestlerID"].get<long long>()) + "~" +
                       std::to_string(recruits[3]["RecruitedWrestlerID"].get<long long>()) + "~";
    post("/ManagerController/FireRecruits", {{"ManagerID", "dev"}, {"RecruitList", list}});
    EXPECT_EQ(get("/ManagerController/GetRecruits", {{"ManagerID", "dev"}}).j.size(), 1u);
    // A week later the recruits not hired have left.
    now += 8 * 86400;
    EXPECT_TRUE(get("/ManagerController/GetRecruits", {{"ManagerID", "dev"}}).j.empty());
}

// Opens packs until a staff card turns up, then uses it, uses it again, tries cards that are no
// staff, and lets the week run out.
TEST_F(ServerTest, ManagerPacksAndStaff) {
    start();
    create("dev", "Card Collector");
    sql("UPDATE managers SET credits = 100000 WHERE mkey = 'dev'");
    bool sawStaff = false;
    // Thirty diamond packs at 2500 come to 75000, so the 100000 credits last for the whole loop.
    for (int i = 0; i < 30 && !sawStaff; ++i) {
        json pack =
            post("/ManagerPackController/OpenManagerPack", {{"ManagerID", "dev"}, {"PackType", "DIAMOND"}}).j;
        ASSERT_EQ(pack["ManagerCards"].size(), 4u);
        EXPECT_EQ(pack["ManagerCards"][0]["CardType"], 2) << "every pack holds a sponsorship";
        for (const json& c : pack["ManagerCards"]) {
            if (c["CardType"] != 6) continue;
            sawStaff = true;
            json staff = post("/ManagerPackController/UseStaffCard",
                              {{"ManagerID", "dev"},
                               {"ManagerCardID", std::to_string(c["ManagerCardID"].get<long long>())}})
                             .j;
            // Params names the post, 1 for trainer, 2 for recruiter and otherwise scout, and the
            // card's quality becomes the level of that post.
            const char* level = c["Params"] == 1   ? "TrainerLevel"
                                : c["Params"] == 2 ? "RecruiterLevel"
                                                   : "ScoutLevel";
            EXPECT_EQ(staff[level], c["CardQuality"]);
            for (const char* k : {"TrainerExpiry", "RecruiterExpiry", "ScoutExpiry"})
                EXPECT_TRUE(staff.contains(k));
            json loaded = load("dev");
            EXPECT_EQ(loaded["Manager"][level], c["CardQuality"]);
            for (const json& held : loaded["AllManagerCards"])
                EXPECT_NE(held["ManagerCardID"], c["ManagerCardID"]) << "a used card is left out of the load";
            // A second tap: the levels in force, and the post is not hired again.
            const std::string expiry =
                staff[std::string(level).replace(std::string(level).find("Level"), 5, "Expiry")];
            // Moves the clock on so that a second hiring would show: it would set an expiry 60
            // seconds later than the one kept from the first use.
            now += 60;
            Resp again = post("/ManagerPackController/UseStaffCard",
                              {{"ManagerID", "dev"},
                               {"ManagerCardID", std::to_string(c["ManagerCardID"].get<long long>())}});
            EXPECT_EQ(again.status, 200);
            EXPECT_EQ(again.j[level], c["CardQuality"]);
            // Turns the level's name into that of its expiry by replacing the five letters of
            // Level, so TrainerLevel becomes TrainerExpiry.
            EXPECT_EQ(again.j[std::string(level).replace(std::string(level).find("Level"), 5, "Expiry")],
                      expiry)
                << "a staff card is used once";
            // A card that fills no post answers the levels too; a card of nobody's is refused.
            Resp bonus = post("/ManagerPackController/UseStaffCard",
                              {{"ManagerID", "dev"},
                               {"ManagerCardID",
                                std::to_string(pack["ManagerCards"][1]["ManagerCardID"].get<long long>())}});
            EXPECT_EQ(bonus.j[level], c["CardQuality"]);
            EXPECT_TRUE(bonus.j.contains("TrainerExpiry"));
            // An unknown id, one that is no number and an empty one all get a null reply, not the
            // levels.
            for (const char* none : {"999999", "x", ""})
                EXPECT_TRUE(post("/ManagerPackController/UseStaffCard",
                                 {{"ManagerID", "dev"}, {"ManagerCardID", none}})
                                .j.is_null())
                    << none;
            EXPECT_EQ(load("dev")["AllManagerCards"].size(), loaded["AllManagerCards"].size())
                << "the bonus card is still in hand";
            // One staff card is enough. This leaves the pack, and sawStaff then ends the outer
            // loop.
            break;
        }
    }
    EXPECT_TRUE(sawStaff);
    // The staff leave after a week and the manager hears of it.
    now += 7 * 86400 + 1;
    json later = load("dev");
    // The sum of the three levels is 0 only when every post is empty, so the test need not
    // remember which one was filled.
    EXPECT_EQ(later["Manager"]["TrainerLevel"].get<int>() + later["Manager"]["RecruiterLevel"].get<int>() +
                  later["Manager"]["ScoutLevel"].get<int>(),
              0);
    bool expired = false;
    for (const json& e : later["ManagerEvents"]) expired |= e["EventID"] == 3;
    EXPECT_TRUE(expired);
}

// Spends the 100 Bucks of a new account step by step, then shows what the bought energy does for
// the wrestler it is attached to.
TEST_F(ServerTest, BucksOffersAndQuorvaneEnergy) {
    start();
    json m = create("dev", "Big Spender");
    std::string wid = id(m["Wrestlers"][0]);
    auto spend = [&](const std::string& product) {
        return post("/ManagerController/UseBucks", {{"ManagerID", "dev"}, {"ProductIdentifier", product}})
            .body;
    };
    // Asked before any energy is bought, so there is none to attach.
    EXPECT_EQ(
        post("/ManagerController/AssignQuorvaneEnergy", {{"ManagerID", "dev"}, {"WrestlerID", wid}}).body,
        "false");
    EXPECT_EQ(spend("Credits_1000"), "0");
    EXPECT_EQ(spend("QuorvaneEnergy"), "0");
    EXPECT_EQ(spend("TrainingCap" + wid), "0");
    // An unknown product and a training cap for a wrestler who does not exist are both refused,
    // and the balance below shows that neither was charged.
    EXPECT_NE(spend("FreeMoney"), "0");
    EXPECT_NE(spend("TrainingCap999999"), "0");
    json after = load("dev");
    EXPECT_EQ(after["Manager"]["Bucks"], 100 - 3 - 50 - 5);
    EXPECT_EQ(after["Manager"]["Credits"], 2000);
    EXPECT_EQ(after["Manager"]["QuorvaneEnergy"], 1);
    // One training cap raises the limit by 10 sessions, and only for the wrestler whose id ends
    // the product name.
    EXPECT_EQ(after["Wrestlers"][0]["MaxQuorvaneTraining"],
              m["Wrestlers"][0]["MaxQuorvaneTraining"].get<int>() + 10);
    EXPECT_NE(spend("DiamondStaff"), "0") << "42 Bucks do not buy a 50-Bucks pack";
    EXPECT_EQ(load("dev")["Manager"]["Bucks"], 42);

    EXPECT_EQ(
        post("/ManagerController/AssignQuorvaneEnergy", {{"ManagerID", "dev"}, {"WrestlerID", wid}}).body,
        "true");
    json charged = load("dev");
    EXPECT_EQ(charged["Manager"]["QuorvaneEnergy"], 0);
    EXPECT_EQ(charged["Wrestlers"][0]["IgnoreEnergy"], true);
    // With the energy attached he wrestles without waiting, and ages a year every 75 matches.
    int age = charged["Wrestlers"][0]["Age"].get<int>() + charged["Wrestlers"][0]["CryoCount"].get<int>();
    // The loop stops at the first match that gives no positive id and prints its number, since the
    // ageing check needs all 75 to have been wrestled.
    for (int i = 0; i < 75; ++i) ASSERT_GT(std::stoll(match("dev", std::stoll(wid)).body), 0) << i;
    json aged = load("dev");
    EXPECT_EQ(aged["Wrestlers"][0]["Age"].get<int>() + aged["Wrestlers"][0]["CryoCount"].get<int>(), age + 1)
        << "real age, whatever anti-ageing bonuses he won on the way";
    EXPECT_EQ(aged["Wrestlers"][0]["EnergyMatches"], 0);
    EXPECT_EQ(aged["Wrestlers"][0]["TimeEnergy"], 5);
}

// A manager's key and recovery id give access to the account, so no reply to another manager may
// hold them. The test gathers many kinds of reply about B and searches their text.
TEST_F(ServerTest, FriendsAndOtherManagersKeepTheirSecrets) {
    start();
    json a = create("dev-a", "Alpha Stable");
    json b = create("dev-b", "Beta Stable");
    std::string secretKey = b["Manager"]["ManagerID"], secretRecovery = b["Manager"]["RecoveryID"];
    for (const char* nobody : {"Nobody", "alpha stable"})  // no such manager, and himself
        EXPECT_TRUE(
            post("/ManagerController/AddFriendByName", {{"ManagerID", "dev-a"}, {"FriendName", nobody}})
                .j.empty())
            << nobody;
    // The friend is named in small letters and still found, so names are matched without regard to
    // case. One friend makes a list of two.
    json friends =
        post("/ManagerController/AddFriendByName", {{"ManagerID", "dev-a"}, {"FriendName", "beta stable"}}).j;
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(load("dev-a")["AllManagerFriends"].size(), 2u);
    // B's wrestlers fight A's, so every list below has something of B in it.
    for (const json& w : b["Wrestlers"]) match("dev-b", w["WrestlerID"]);
    for (const json& w : a["Wrestlers"]) match("dev-a", w["WrestlerID"]);

    // Collected first and searched in one loop afterwards, so another request is covered by adding
    // it here.
    std::vector<Resp> replies = {
        load("dev-a") == nullptr ? Resp{} : get("/manager", {{"ManagerID", "dev-a"}}),
        get("/ManagerController/GetWrestlersFromManager", {{"ManagerName", "Beta Stable"}}),
        get("/ManagerController/GetWorldLeaders_TopManagers", {{"ManagerID", "dev-a"}}),
        get("/ManagerController/GetWorldLeaders_TopWrestlers", {{"ManagerID", "dev-a"}}),
        get("/ManagerController/GetWorldLeaders_TopFriendWrestlers", {{"ManagerID", "dev-a"}}),
        get("/ManagerController/GetWorldLeaders_TopSkillWrestlers", {{"ManagerID", "dev-a"}}),
        get("/ManagerController/GetWorldLeaders_TopUnder22Wrestlers", {{"ManagerID", "dev-a"}}),
        get("/ManagerController/GetWorldLeaders_TopStreakWrestlers", {{"ManagerID", "dev-a"}}),
        post("/ManagerController/AllTimeWeeklyCreditRecord"),
        get("/wrestler/getHistoryByName",
            {{"WrestlerName", b["Wrestlers"][0]["WrestlerName"]}, {"ManagerName", "Beta Stable"}}),
        get("/ManagerController/GetEpicRookie"),
    };
    // Adds the replay of every match of A's wrestlers, as a replay may tell of the opponent's
    // manager as well.
    for (const json& w : a["Wrestlers"]) {
        json list = get("/wrestler/getMatches", {{"ManagerID", "dev-a"}, {"WrestlerID", id(w)}}).j;
        for (const json& row : list)
            replies.push_back(
                get("/wrestler/getMatch",
                    {{"ManagerID", "dev-a"},
                     {"WrestlerID", id(w)},
                     {"MatchHistoryID", std::to_string(row["MatchHistoryID"].get<long long>())}}));
    }
    // Guards the search itself: empty replies would hold no secret either, so at least one must
    // mention B's stable.
    bool sawB = false;
    for (const Resp& r : replies) {
        // Searches the raw body, so a secret is found under any field name and at any depth. The
        // message is cut to 300 characters because the replies can be long.
        EXPECT_EQ(r.body.find(secretKey), std::string::npos) << r.body.substr(0, 300);
        EXPECT_EQ(r.body.find(secretRecovery), std::string::npos) << r.body.substr(0, 300);
        sawB |= r.body.find("Beta Stable") != std::string::npos;
    }
    EXPECT_TRUE(sawB);
    json list = get("/ManagerController/GetWrestlersFromManager", {{"ManagerName", "Beta Stable"}}).j;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(get("/ManagerController/GetWrestlersFromManager", {{"ManagerName", "No Such"}}).j.empty());
}

// Follows one account through recovery, the reward for rating, the next day's news and a reset.
TEST_F(ServerTest, RecoveryResetRateAndNews) {
    start();
    json m = create("dev", "Lost Phone");
    std::string recovery = m["Manager"]["RecoveryID"];
    std::string typed;
    // The recovery id is typed in small letters to show that case does not matter. The cast is
    // needed because tolower is undefined for negative char values.
    for (char c : recovery) typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The reply is the manager's key, with which the app can load the account again.
    EXPECT_EQ(post("/ManagerController/RecoverManager", {{"RecoveryID", typed}}).j, "dev");
    EXPECT_TRUE(post("/ManagerController/RecoverManager", {{"RecoveryID", "ZZZZZZZZZZ"}}).j.is_null());
    // The quote and the SQL words are taken as part of an ordinary id, which matches nobody.
    EXPECT_TRUE(post("/ManagerController/RecoverManager", {{"RecoveryID", "' OR 1=1 --"}}).j.is_null());

    EXPECT_EQ(post("/ManagerController/RewardForRate", {{"ManagerID", "dev"}}).body, "true");
    EXPECT_EQ(post("/ManagerController/RewardForRate", {{"ManagerID", "dev"}}).body, "false")
        << "the reward is paid once";
    json rated = load("dev");
    // The starting 1000 and one reward of 500. The refused second request has added nothing.
    EXPECT_EQ(rated["Manager"]["Credits"], 1500);
    EXPECT_EQ(rated["Manager"]["RatedApp"], true);

    // The next day brings the login bonus as news; clearing marks it read.
    now += 86400;
    json next = load("dev");
    ASSERT_EQ(next["ManagerEvents"].size(), 2u) << "the welcome, still unread, and the bonus";
    EXPECT_EQ(next["ManagerEvents"][1]["EventID"], 7);
    EXPECT_LT(next["ManagerEvents"][0]["ManagerEventID"], next["ManagerEvents"][1]["ManagerEventID"]);
    // The login bonus adds 50 to the 1500.
    EXPECT_EQ(next["Manager"]["Credits"], 1550);
    // Names the older of the two events, so it alone is marked read. This needs event ids that
    // rise with time, as checked above.
    post("/ManagerController/ClearManagerEvents",
         {{"ManagerID", "dev"},
          {"LastMessageRead", std::to_string(next["ManagerEvents"][0]["ManagerEventID"].get<long long>())}});
    ASSERT_EQ(load("dev")["ManagerEvents"].size(), 1u) << "only the events up to the one named are read";
    post("/ManagerController/ClearManagerEvents",
         {{"ManagerID", "dev"},
          {"LastMessageRead", std::to_string(next["ManagerEvents"][1]["ManagerEventID"].get<long long>())}});
    EXPECT_TRUE(load("dev")["ManagerEvents"].empty());

    // The right key with a wrong recovery id changes nothing, and the three wrestlers are still
    // there.
    EXPECT_EQ(
        post("/ManagerController/ResetManager", {{"ManagerID", "dev"}, {"RecoveryID", "WRONGWRONG"}}).body,
        "false");
    EXPECT_EQ(load("dev")["Wrestlers"].size(), 3u);
    EXPECT_EQ(post("/ManagerController/ResetManager", {{"ManagerID", "dev"}, {"RecoveryID", recovery}}).body,
              "true");
    json reset = load("dev");
    EXPECT_EQ(reset["Manager"]["ManagerName"], "Lost Phone");
    // A reset account has 2000 credits but no wrestlers or cards, where a new one began with 1000
    // and three wrestlers. The key and the manager's name stay.
    EXPECT_EQ(reset["Manager"]["Credits"], 2000);
    EXPECT_TRUE(reset["Wrestlers"].empty());
    EXPECT_TRUE(reset["AllManagerCards"].empty());
}

// Checks each list against its own rule, on a world in which all six wrestlers of two befriended
// managers have had a match.
TEST_F(ServerTest, WorldListsHoldWhatTheirTitlesSay) {
    start();
    json a = create("dev-a", "Alpha Stable");
    create("dev-b", "Beta Stable");
    post("/ManagerController/AddFriendByName", {{"ManagerID", "dev-a"}, {"FriendName", "Beta Stable"}});
    for (const char* key : {"dev-a", "dev-b"})
        for (const json& w : json(load(key)["Wrestlers"])) match(key, w["WrestlerID"]);
    // Asks for a list by the end of its path. The name is printed on failure, as the lists share
    // this one check.
    auto list = [&](const std::string& name) {
        json l = get("/ManagerController/GetWorldLeaders_" + name, {{"ManagerID", "dev-a"}}).j;
        EXPECT_TRUE(l.is_array()) << name;
        return l;
    };
    json top = list("TopWrestlers");
    ASSERT_FALSE(top.empty());
    for (size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]["Ranking"], static_cast<int>(i) + 1);
    json friends = list("TopFriendWrestlers");
    // Three wrestlers from each of the two stables.
    EXPECT_EQ(friends.size(), 6u) << "his wrestlers and his friend's";
    for (const json& w : friends)
        EXPECT_TRUE(w["ManagerName"] == "Alpha Stable" || w["ManagerName"] == "Beta Stable");
    // Real age counts, so a wrestler of 24 with three treatments, shown as 21, must not be in the
    // list.
    for (const json& w : list("TopUnder22Wrestlers"))
        EXPECT_LE(w["Age"].get<int>() + w["CryoCount"].get<int>(), 22);
    for (const json& w : list("TopStreakWrestlers")) EXPECT_GT(w["Streak"].get<int>(), 0);
    json skills = list("TopSkillWrestlers");
    for (size_t i = 1; i < skills.size(); ++i)
        EXPECT_GE(skills[i - 1]["OverallSkill"], skills[i]["OverallSkill"]);
    json managers = list("TopManagers");
    ASSERT_EQ(managers.size(), 6u) << "the two players and the four rival stables";
    for (const json& m : managers) {
        EXPECT_TRUE(m.contains("WeeklyCredits") && m.contains("LastUsed"));
        // ManagerID is the key to an account, so a public list goes without it.
        EXPECT_FALSE(m.contains("ManagerID"));
    }
    EXPECT_GE(managers[0]["WeeklyCredits"], managers[1]["WeeklyCredits"]);
}

// The store is given two energies directly. The third wrestler shows that attaching one marks the
// chosen wrestler and not the whole roster.
TEST_F(ServerTest, AttachingEnergyLeavesTheOtherWrestlersTheirs) {
    start();
    json m = create("dev", "Energy Collector");
    sql("UPDATE managers SET q_energy = 2 WHERE mkey = 'dev'");
    std::string a = id(m["Wrestlers"][0]), b = id(m["Wrestlers"][1]);
    auto attach = [&](const std::string& wid) {
        return post("/ManagerController/AssignQuorvaneEnergy", {{"ManagerID", "dev"}, {"WrestlerID", wid}})
            .body;
    };
    ASSERT_EQ(attach(a), "true");
    ASSERT_EQ(attach(b), "true");
    EXPECT_EQ(attach(a), "false") << "no energy left";
    json after = load("dev");
    EXPECT_EQ(after["Manager"]["QuorvaneEnergy"], 0);
    EXPECT_EQ(after["Wrestlers"][0]["IgnoreEnergy"], true);
    EXPECT_EQ(after["Wrestlers"][1]["IgnoreEnergy"], true);
    EXPECT_EQ(after["Wrestlers"][2]["IgnoreEnergy"], false);
}

// First checks that an ordinary account gets none of the extras, then starts again with the
// showcase setting on and uses what the new account was given.
TEST_F(ServerTest, ShowcaseStartGivesEveryCareScreenSomethingAndIsOffByDefault) {
    start();
    json plain = create("plain", "Plain Start");
    EXPECT_EQ(plain["Manager"]["QuorvaneEnergy"], 0);
    EXPECT_TRUE(
        get("/ManagerController/GetHistory", {{"ManagerID", "plain"}}).j["HallOfFameWrestlers"].empty());

    // The setting belongs to the configuration the fixture starts from, so it has to be set before
    // the next start.
    base.game.showcaseStart = true;
    start();
    json m = create("dev", "Showcase Fan");
    EXPECT_EQ(m["Manager"]["QuorvaneEnergy"], 1);
    // Enough for one training session at 2500, one comeback at 25000 and one first anti-ageing
    // treatment at 25000.
    EXPECT_GE(m["Manager"]["Credits"].get<long long>(), 2500 + 25000 + 25000);
    ASSERT_EQ(m["Wrestlers"].size(), 3u) << "the retired one is not on the roster";
    json first = m["Wrestlers"][0];
    EXPECT_GE(first["RatingPoints"].get<double>(), 10) << "famous enough to rename";
    EXPECT_GT(first["MaxQuorvaneTraining"].get<int>(), first["CurrentQuorvaneTraining"].get<int>());
    // Wins and losses add up to the three matches listed below, so his record and his match list
    // agree.
    EXPECT_EQ(first["Wins"].get<int>() + first["Losses"].get<int>(), 3);
    json list = get("/wrestler/getMatches", {{"ManagerID", "dev"}, {"WrestlerID", id(first)}}).j;
    ASSERT_EQ(list.size(), 3u);
    json replay = get("/wrestler/getMatch",
                      {{"ManagerID", "dev"},
                       {"WrestlerID", id(first)},
                       {"MatchHistoryID", std::to_string(list[0]["MatchHistoryID"].get<long long>())}})
                      .j;
    // The matches that came with the account must replay like any other, so their details go
    // through the same parser.
    expectParses(replay["MatchResult"]["MatchDetails"]);

    json hall = get("/ManagerController/GetHistory", {{"ManagerID", "dev"}}).j["HallOfFameWrestlers"];
    ASSERT_EQ(hall.size(), 1u);
    EXPECT_EQ(hall[0]["IsRetired"], true);
    EXPECT_EQ(hall[0]["ComebackCount"], 0);
    // Every action the screens offer is taken.
    EXPECT_EQ(post("/wrestler/UnRetireWrestler", {{"ManagerID", "dev"}, {"WrestlerID", id(hall[0])}}).status,
              200);
    // The status alone would not prove the comeback. Three wrestlers and the one returned make
    // four.
    EXPECT_EQ(load("dev")["Wrestlers"].size(), 4u);
    EXPECT_EQ(
        post("/ManagerController/AssignQuorvaneEnergy", {{"ManagerID", "dev"}, {"WrestlerID", id(first)}})
            .body,
        "true");
}
