// The computer stables as rivals (logins, credits, best weeks, the manager lists, friends), the
// history a fresh store can start with, the 10,000-credit list and who has a next opponent.
#include <map>
#include <utility>

#include "tests/server/ServerFixture.h"

namespace {
constexpr double kWeekMinutes = 14;  // a week of 840 s: game hours of 5 s, rounds of 30 s

bool hasManager(const json& list, const std::string& name) {
    for (const json& m : list)
        if (m.value("ManagerName", "") == name) return true;
    return false;
}
}  // namespace

TEST_F(ServerTest, RivalsLogInEarnCreditsAndCanBeFollowed) {
    start(21, kWeekMinutes);
    create("dev-a", "Alpha Stable");
    json before = get("/ManagerController/GetWorldLeaders_TopManagers", {{"ManagerID", "dev-a"}}).j;
    ASSERT_TRUE(hasManager(before, "Iron Federation")) << before.dump();
    ASSERT_TRUE(hasManager(before, "Alpha Stable"));

    // A few game hours: every rival logs in and wrestles whoever is rested.
    for (int i = 0; i < 6; ++i) {
        now += 5;
        load("dev-a");
    }
    json after = get("/ManagerController/GetWorldLeaders_TopManagers", {{"ManagerID", "dev-a"}}).j;
    long long rivalCredits = 0;
    for (const json& m : after) {
        if (m["ManagerName"] == "Alpha Stable") continue;
        rivalCredits += m["WeeklyCredits"].get<long long>();
        EXPECT_GE(grapple_server::ParseDate(m["LastUsed"]), now.load() - 10) << m.dump();
    }
    EXPECT_GT(rivalCredits, 0);
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_GE(after[i - 1]["WeeklyCredits"], after[i]["WeeklyCredits"])
            << "ordered by the week's credits";

    // A rival is added by name and shows among the friends, his wrestlers open.
    json friends =
        post("/ManagerController/AddFriendByName", {{"ManagerID", "dev-a"}, {"FriendName", "old guard gym"}})
            .j;
    ASSERT_TRUE(hasManager(friends, "Old Guard Gym")) << friends.dump();
    for (const json& f : friends) EXPECT_FALSE(f.contains("ManagerID"));
    EXPECT_TRUE(hasManager(load("dev-a")["AllManagerFriends"], "Old Guard Gym"));
    json theirs = get("/ManagerController/GetWrestlersFromManager", {{"ManagerName", "Old Guard Gym"}}).j;
    ASSERT_TRUE(theirs.is_array());
    EXPECT_FALSE(theirs.empty());

    // At the week's end the rivals keep their best weeks too.
    now += 840;
    load("dev-a");
    json best = post("/ManagerController/AllTimeWeeklyCreditRecord").j;
    bool rivalWeek = false;
    for (const json& row : best) {
        std::string r = row;
        for (const char* name :
             {"Iron Federation", "Northside Grapplers", "Midnight Circuit", "Old Guard Gym"})
            rivalWeek |= r.rfind(std::string(name) + "~,~", 0) == 0;
    }
    EXPECT_TRUE(rivalWeek) << best.dump();
}

TEST_F(ServerTest, TenThousandCreditWeeksAnswerLikeTheTwentyThousandList) {
    start(22, kWeekMinutes);
    create("dev-a", "Alpha Stable");
    for (const char* path : {"/ManagerController/GetRecord_TenKCreditWeeks",
                             "/ManagerController/GetRecord_TwentyKCreditWeeks"}) {
        Resp r = get(path);
        EXPECT_EQ(r.status, 200) << path;
        ASSERT_TRUE(r.j.is_array() && !r.j.empty()) << path;
        EXPECT_EQ(r.j[0].get<std::string>().size(), 19u) << "the date line";
    }
}

TEST_F(ServerTest, AFreshStoreCanStartWithWeeksOfHistory) {
    base.game.historyWeeks = 6;
    start(23, kWeekMinutes);
    create("dev-a", "Alpha Stable");
    auto rows = [&](const char* path) { return get(path).j.size() - 1; };
    EXPECT_GE(rows("/ManagerController/GetRecord_QuorvaniaChampions"), 6u) << "one champion a week";
    EXPECT_GE(rows("/ManagerController/GetRecord_NumberOneRanked"), 1u);
    EXPECT_GE(rows("/ManagerController/GetRecord_TenKCreditWeeks"), 1u);
    EXPECT_GE(rows("/ManagerController/GetRecord_AllTimeWins"), 10u);
    EXPECT_GE(post("/ManagerController/AllTimeWeeklyCreditRecord").j.size(), 6u);
    json wins = get("/ManagerController/GetRecord_AllTimeWins").j;
    ASSERT_GT(wins.size(), 1u);
    std::string first = wins[1];
    std::string winsField = first.substr(0, first.rfind(','));
    winsField = winsField.substr(winsField.rfind(',') + 1);
    EXPECT_GE(std::stoi(winsField), 300) << first;
    // The week under way is a fresh one with its own tournament.
    json a = load("dev-a");
    EXPECT_FALSE(a["ActiveTournament"].is_null());
}

TEST_F(ServerTest, TheNextOpponentIsTheRoundsRealOneAndTheFinalResultsKeepTheirPlaces) {
    start(24, kWeekMinutes);
    json a = create("dev-a", "Alpha Stable");
    json t = a["ActiveTournament"];
    int64_t cutoff = grapple_server::ParseDate(t["EntryCutoffDate"]);
    int64_t startDate = grapple_server::ParseDate(t["StartDate"]);
    if (now >= cutoff) {
        now = startDate - 2 * 120 + 840 + 1;
        a = load("dev-a");
        startDate = grapple_server::ParseDate(a["ActiveTournament"]["StartDate"]);
    }
    // Strong enough to win rounds, so rounds already fought are asked about by entries still in.
    sql("UPDATE wrestlers SET skills = '95,95,95,95,95,95,95,95,95,95,95,95', hp = 250 WHERE manager_id = "
        "(SELECT id FROM managers WHERE mkey = 'dev-a')");
    std::map<long long, std::string> names;  // wrestler id -> name
    for (const json& w : json(a["Wrestlers"])) {
        names[w["WrestlerID"]] = w["WrestlerName"];
        post("/wrestler/EnterQuorvania",
             {{"ManagerID", "dev-a"}, {"WrestlerID", std::to_string(w["WrestlerID"].get<long long>())}});
    }
    now = startDate;
    auto ask = [&](const json& e, int round) {
        return get("/ManagerController/GetTourneyOpponent",
                   {{"BracketNumber", std::to_string(e["BracketNumber"].get<int>())},
                    {"WrestlerID", std::to_string(e["WrestlerID"].get<long long>())},
                    {"TournamentID", std::to_string(e["TournamentID"].get<long long>())},
                    {"CurrentRound", std::to_string(round)}})
            .j;
    };
    // What each entry was answered for each round, a bye as "": it must not change once fought.
    std::map<std::pair<int, int>, std::string> answered;
    bool sawOut = false;
    int foughtAsked = 0, named = 0;
    for (int step = 0; step < 60; ++step) {
        json loaded = load("dev-a");
        json tt = loaded["ActiveTournament"];
        int r = tt["CurrentRound"];
        if (tt["StillActive"] == false) {
            for (const json& e : loaded["TournamentResults"])
                EXPECT_TRUE(ask(e, r).is_null()) << "the tournament is over";
            ASSERT_TRUE(sawOut);
            EXPECT_GT(foughtAsked, 0);
            EXPECT_GT(named, 0);
            // The final results keep their places when one of the eight is gone (fired).
            json top = get("/ManagerController/GetTourneyResults").j;
            ASSERT_EQ(top.size(), 8u);
            std::string firedName;
            for (const json& row : top)
                for (const auto& [id, name] : names)
                    if (row["WrestlerName"] == name && firedName.empty()) {
                        firedName = name;
                        EXPECT_EQ(post("/wrestler/FireWrestler",
                                       {{"ManagerID", "dev-a"}, {"WrestlerID", std::to_string(id)}})
                                      .body,
                                  "true");
                    }
            ASSERT_FALSE(firedName.empty()) << "none of ours in the top eight";
            ASSERT_TRUE(wrestlerByName(load("dev-a"), firedName).is_null()) << "fired and gone";
            json after = get("/ManagerController/GetTourneyResults").j;
            ASSERT_EQ(after.size(), 8u);
            for (size_t i = 0; i < 8; ++i) {
                EXPECT_EQ(after[i]["WrestlerName"], top[i]["WrestlerName"]) << "place " << i + 1;
                EXPECT_EQ(after[i]["ManagerName"], top[i]["ManagerName"]) << "place " << i + 1;
                EXPECT_EQ(after[i]["Picture"], top[i]["Picture"]) << "place " << i + 1;
            }
            return;
        }
        // The pairings of the round next: each of ours meets the other side of his pair.
        json remaining = get("/ManagerController/GetTourneyWrestlersRemaining").j;
        for (const json& e : loaded["TournamentResults"]) {
            int bracket = e["BracketNumber"];
            if (e["StillActive"] == false) {
                sawOut = true;
                for (int round = 1; round <= r; ++round)
                    EXPECT_TRUE(ask(e, round).is_null()) << "an entry that is out has no opponent";
                continue;
            }
            json o = ask(e, r);
            ASSERT_TRUE(o.is_object());
            EXPECT_EQ(o["WrestlerID"], bracket);
            const std::string& self = names[e["WrestlerID"]];
            std::string expected = "?";
            for (size_t i = 0; i < remaining.size(); ++i)
                if (remaining[i].value("WrestlerName", "") == self)
                    expected = remaining[i ^ 1].value("WrestlerName", "");
            ASSERT_NE(expected, "?") << self << " is not among the remaining";
            EXPECT_EQ(o.value("WrestlerName", ""), expected) << self << ", round " << r;
            named += !expected.empty();
            answered[{bracket, r}] = expected;
            // Rounds already fought still answer the opponent they had, never a bye instead.
            for (int round = 1; round < r; ++round) {
                ++foughtAsked;
                EXPECT_EQ(ask(e, round).value("WrestlerName", ""), (answered[{bracket, round}]))
                    << self << " asked about round " << round << " in round " << r;
            }
        }
        now += 30;
    }
    FAIL() << "the tournament did not end";
}
