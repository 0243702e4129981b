// A whole season on a compressed week: matches, the tournament from entry to champion, the
// weekly results, ageing, the record book; and the same seed giving the same game.
#include <map>

#include "tests/server/ServerFixture.h"

namespace {
constexpr double kWeekMinutes = 14;  // a week of 840 s: days of 120 s, tournament rounds of 30 s

// The IDs arrive as JSON numbers, but request parameters are sent as strings, so they are read as
// 64-bit integers and converted here.
std::string id(const json& w) { return std::to_string(w["WrestlerID"].get<long long>()); }
}  // namespace

// The steps depend on each other's order: each one moves the shared clock `now` forward from where
// the last one left it. Every loaded reply is a snapshot, so the test loads again after moving the
// clock or changing something on the server.
TEST_F(ServerTest, ASeasonRunsFromEntryToChampionAndWeeklyResults) {
    start(5, kWeekMinutes);
    json a = create("dev-a", "Alpha Stable");
    create("dev-b", "Beta Stable");
    json t = a["ActiveTournament"];
    int64_t cutoff = grapple_server::ParseDate(t["EntryCutoffDate"]);
    int64_t startDate = grapple_server::ParseDate(t["StartDate"]);
    if (now >= cutoff) {  // registration is over for this week: wait for the next one
        // This works out as startDate + 601: two days of 120 s back from the start, a week of 840
        // s forward, and one second over. That is 239 s before the same moment of the following
        // week, early enough to enter the next tournament. Both dates must then be read again, as
        // they belong to the new one.
        now = startDate - 2 * 120 + 840 + 1;
        a = load("dev-a");
        t = a["ActiveTournament"];
        cutoff = grapple_server::ParseDate(t["EntryCutoffDate"]);
        startDate = grapple_server::ParseDate(t["StartDate"]);
    }
    // Everything below needs open registration, so the test stops here if the bracket is already
    // drawn or the cutoff has passed.
    ASSERT_EQ(t["CurrentRound"], 0);
    ASSERT_LT(now.load(), cutoff);
    // The count is taken before entering, because the check further down is on the increase and
    // not on an absolute number.
    int entriesBefore = t["Entries"];
    int64_t creditsBefore = a["Manager"]["Credits"];

    for (const char* key : {"dev-a", "dev-b"}) {
        // The json(...) copy lives as long as the loop. Iterating directly over an element of the
        // loaded reply could leave a dangling reference once that temporary is gone.
        for (const json& w : json(load(key)["Wrestlers"])) {
            // The body "0" means the entry was accepted; the identical request sent again must
            // answer "-1".
            EXPECT_EQ(post("/wrestler/EnterQuorvania", {{"ManagerID", key}, {"WrestlerID", id(w)}}).body,
                      "0");
            EXPECT_EQ(post("/wrestler/EnterQuorvania", {{"ManagerID", key}, {"WrestlerID", id(w)}}).body,
                      "-1")
                << "once per week";
        }
    }
    a = load("dev-a");
    EXPECT_EQ(a["Manager"]["Credits"], creditsBefore - 3 * 200) << "three entry fees";
    EXPECT_EQ(a["TournamentResults"].size(), 3u);
    // Two managers with three wrestlers each make the 6.
    EXPECT_EQ(a["ActiveTournament"]["Entries"], entriesBefore + 6);
    for (const json& e : a["TournamentResults"]) EXPECT_EQ(e["ManagerID"], "dev-a");

    // Everyone wrestles a bit while the bracket waits.
    for (const char* key : {"dev-a", "dev-b"})
        for (const json& w : json(load(key)["Wrestlers"])) match(key, w["WrestlerID"]);

    now = cutoff + 1;
    EXPECT_EQ(
        post("/wrestler/EnterQuorvania", {{"ManagerID", "dev-a"}, {"WrestlerID", id(a["Wrestlers"][0])}})
            .body,
        "-1");

    // The bracket is drawn at the start; the first round comes one round-time later.
    now = startDate;
    a = load("dev-a");
    ASSERT_EQ(a["ActiveTournament"]["CurrentRound"], 1);
    // The wins needed for first place equal the number of rounds, so the bracket has 2^rounds
    // slots: 5 rounds give 32.
    int rounds = a["ActiveTournament"]["WinsForFirst"];
    EXPECT_GE(rounds, 5);
    // A set drops duplicates, so its size of 3 at the end shows that the manager's three entries
    // have three different bracket numbers.
    std::set<int> brackets;
    for (const json& e : a["TournamentResults"]) {
        EXPECT_GT(e["BracketNumber"].get<int>(), 0);
        EXPECT_EQ(e["WinsForFirst"], rounds);
        brackets.insert(e["BracketNumber"].get<int>());
        json opp = get("/ManagerController/GetTourneyOpponent",
                       {{"BracketNumber", std::to_string(e["BracketNumber"].get<int>())},
                        {"WrestlerID", std::to_string(e["WrestlerID"].get<long long>())},
                        {"TournamentID", std::to_string(e["TournamentID"].get<long long>())},
                        {"CurrentRound", "1"}})
                       .j;
        ASSERT_TRUE(opp.is_object());
        // In this reply the WrestlerID field holds the bracket number and not the opponent's own
        // id.
        EXPECT_EQ(opp["WrestlerID"], e["BracketNumber"]) << "the opponent carries the asking entry's bracket";
        EXPECT_FALSE(opp.contains("ManagerID"));
    }
    EXPECT_EQ(brackets.size(), 3u);
    // The first round's pairings fill every slot of the bracket, a bye's other side empty.
    json firstPairs = get("/ManagerController/GetTourneyWrestlersRemaining").j;
    ASSERT_EQ(firstPairs.size(), size_t{1} << rounds);
    int byes = 0;
    // In this JSON library empty() is true for null, {} and [], but not for an empty string. With
    // 5 rounds and 20 entries, 12 of the 32 sides would have to be empty.
    for (const json& side : firstPairs) byes += side.empty();
    EXPECT_EQ(byes, (1 << rounds) - a["ActiveTournament"]["Entries"].get<int>());
    EXPECT_TRUE(
        get("/ManagerController/GetTourneyOpponent",
            {{"BracketNumber", "1"}, {"WrestlerID", "999999"}, {"TournamentID", "1"}, {"CurrentRound", "1"}})
            .j.is_null());

    // Round by round to the final.
    int seenRound = 1;
    // The limit of 60 steps only keeps a tournament that never ends from hanging the test; the
    // StillActive check after the loop would then fail. Normally the break ends it.
    for (int step = 0; step < 60; ++step) {
        now += 30;
        json tt = load("dev-a")["ActiveTournament"];
        if (tt["StillActive"] == false) break;
        EXPECT_GE(tt["CurrentRound"].get<int>(), seenRound);
        seenRound = tt["CurrentRound"];
        // The remaining wrestlers are checked only from five rounds before the final onwards: with
        // 8 rounds, from round 3.
        if (rounds - seenRound <= 5) {
            json remaining = get("/ManagerController/GetTourneyWrestlersRemaining").j;
            ASSERT_TRUE(remaining.is_array());
            EXPECT_EQ(remaining.size() % 2, 0u) << "sides of pairings";
            // The limit halves each round. With 5 rounds it is 2 << 4 = 32 sides in round 1 and 2
            // << 0 = 2 in the final.
            EXPECT_LE(remaining.size(), static_cast<size_t>(2) << (rounds - seenRound));
        }
    }
    json finished = load("dev-a")["ActiveTournament"];
    EXPECT_EQ(finished["StillActive"], false);
    EXPECT_EQ(finished["CurrentRound"], rounds);
    json top = get("/ManagerController/GetTourneyResults").j;
    ASSERT_EQ(top.size(), 8u);
    json champions = get("/ManagerController/GetRecord_QuorvaniaChampions").j;
    ASSERT_GE(champions.size(), 2u) << "the date line, then the champions, newest first";
    // The row is searched for the name because it holds other fields too. Index 1 is the newest
    // champion, who must be the first of the eight results.
    EXPECT_NE(champions[1].get<std::string>().find(top[0]["WrestlerName"].get<std::string>()),
              std::string::npos);

    // Every human entry was told how it went, and the news cards can read the fields they need.
    std::map<int, int> kinds;
    for (const char* key : {"dev-a", "dev-b"}) {
        for (const json& e : json(load(key)["ManagerEvents"])) {
            int k = e["EventID"];
            ++kinds[k];
            std::string d = e["Details"];
            // Fields are counted as commas plus one, so a comma inside a value would count as a
            // separator too.
            int fields = static_cast<int>(std::count(d.begin(), d.end(), ',')) + 1;
            if (k == 12) {
                EXPECT_EQ(fields, 15) << d;
            } else if (k >= 13 && k <= 16) {
                EXPECT_EQ(fields, 16) << d;
            }
        }
    }
    // Indexing the map with an id that never occurred yields 0, so one event of any of the three
    // kinds is enough.
    EXPECT_GT(kinds[13] + kinds[14] + kinds[15], 0);

    // Birthdays came on the way (a year every three days of 120 s).
    json hist = get("/wrestler/getHistoryByName",
                    {{"WrestlerName", a["Wrestlers"][0]["WrestlerName"]}, {"ManagerName", "Alpha Stable"}})
                    .j;
    bool birthday = false;
    for (const json& h : hist) birthday |= h["EventID"] == 1;
    EXPECT_TRUE(birthday);

    // The week turns: weekly results, a best week, a fresh tournament.
    int64_t oldId = finished["TournamentID"];
    // A full week is added, so the week turns wherever in it the final left the clock. The old
    // tournament's id was saved above because ActiveTournament now describes another one.
    now += 840;
    json next = load("dev-a");
    EXPECT_NE(next["ActiveTournament"]["TournamentID"], oldId);
    EXPECT_GT(next["Manager"]["BestWeek"].get<int>(), 0);
    EXPECT_LT(next["Manager"]["WeeklyCredits"].get<int>(), next["Manager"]["BestWeek"].get<int>())
        << "a new week starts at 0";
    bool weekly = false;
    for (const json& e : next["ManagerEvents"]) weekly |= e["EventID"] == 8;
    EXPECT_TRUE(weekly);
    json best = post("/ManagerController/AllTimeWeeklyCreditRecord").j;
    ASSERT_FALSE(best.empty());
    EXPECT_NE(best[0].get<std::string>().find("~,~"), std::string::npos);
    json trophies = get("/ManagerController/GetHistory", {{"ManagerID", "dev-a"}}).j;
    ASSERT_FALSE(trophies["ManagerEvents"].empty());
    EXPECT_EQ(trophies["ManagerEvents"][0]["EventID"], 8);

    // The record book: a date line, then rows of the fields each list lays out.
    struct RecordList {
        const char* path;
        // This is a lower bound and not an exact count, since a comma inside a value raises the
        // number found.
        int minFields;
    };
    for (RecordList r : {RecordList{"/ManagerController/GetRecord_AllTimeWins", 6},
                         RecordList{"/ManagerController/GetRecord_AllTimeQuorvaniaWins", 6},
                         RecordList{"/ManagerController/GetRecord_NumberOneRanked", 5},
                         RecordList{"/ManagerController/GetRecord_QuorvaniaChampions", 4},
                         RecordList{"/ManagerController/GetRecord_TwentyKCreditWeeks", 5},
                         RecordList{"/ManagerController/GetRecord_HundredKCreditWeeks", 5},
                         RecordList{"/ManagerController/GetRecord_500WinWrestlers", 5}}) {
        json list = get(r.path).j;
        ASSERT_TRUE(list.is_array() && !list.empty()) << r.path;
        // The length is that of a timestamp such as 2026-03-03T10:00:00.
        EXPECT_EQ(list[0].get<std::string>().size(), 19u) << "the date line";
        // Starting at 1 skips the date line. A list without rows passes here, as some records may
        // not have been reached in one season; only the all-time wins are required to have a row,
        // after the loop.
        for (size_t i = 1; i < list.size(); ++i) {
            std::string row = list[i];
            EXPECT_GE(std::count(row.begin(), row.end(), ',') + 1, r.minFields) << r.path << ": " << row;
        }
    }
    EXPECT_GT(get("/ManagerController/GetRecord_AllTimeWins").j.size(), 1u);

    // Every match of the season reads back.
    for (const char* key : {"dev-a", "dev-b"}) {
        for (const json& w : json(load(key)["Wrestlers"])) {
            for (const json& row :
                 get("/wrestler/getMatches", {{"ManagerID", key}, {"WrestlerID", id(w)}}).j) {
                // The id from each row of the match list is used to fetch that match, so the list
                // and the single lookup must agree.
                json mr = get("/wrestler/getMatch",
                              {{"ManagerID", key},
                               {"WrestlerID", id(w)},
                               {"MatchHistoryID", std::to_string(row["MatchHistoryID"].get<long long>())}})
                              .j;
                expectParses(mr["MatchResult"]["MatchDetails"]);
            }
        }
    }
}

TEST_F(ServerTest, EpicRookieSignsWithOneOfTheWeeksBestManagers) {
    start(8, kWeekMinutes);
    json m = create("dev", "Top Dog");
    json rookie = get("/ManagerController/GetEpicRookie").j;
    ASSERT_TRUE(rookie.contains("WrestlerName"));
    EXPECT_GE(rookie["OverallSkill"].get<int>(), 60 * 12);
    // These bouts are there to earn credits for the week, which decide whom the rookie joins. If
    // they bring none, the reward request below is the fallback.
    for (const json& w : m["Wrestlers"]) match("dev", w["WrestlerID"]);
    if (load("dev")["Manager"]["WeeklyCredits"] == 0)
        post("/ManagerController/RewardForRate", {{"ManagerID", "dev"}});
    now += 840;
    json after = load("dev");
    bool signed_ = false;
    // rfind with position 0 tests whether the event's details begin with the rookie's name. The
    // rookie was fetched before the week turned, because the same request returns a different one
    // afterwards.
    for (const json& e : after["ManagerEvents"])
        if (e["EventID"] == 9)
            signed_ =
                e["Details"].get<std::string>().rfind(rookie["WrestlerName"].get<std::string>(), 0) == 0;
    EXPECT_TRUE(signed_) << "the only manager with credits is the one he joins";
    json recruits = get("/ManagerController/GetRecruits", {{"ManagerID", "dev"}}).j;
    ASSERT_FALSE(recruits.empty());
    EXPECT_EQ(recruits[0]["WrestlerName"], rookie["WrestlerName"]);
    EXPECT_NE(get("/ManagerController/GetEpicRookie").j["WrestlerName"], rookie["WrestlerName"])
        << "a new rookie for the new week";
}

TEST_F(ServerTest, TheSameSeedPlaysTheSameGame) {
    std::vector<std::string> texts[2];
    for (int run = 0; run < 2; ++run) {
        // The clock is set back before each start, and each run gets its own database file, so the
        // second run sees neither the later time nor the first run's data.
        now = grapple_server::ParseDate("2026-03-03T10:00:00");
        start(42, 10080, "run" + std::to_string(run) + ".sqlite");
        json m = create("dev", "Same Again");
        for (const json& w : m["Wrestlers"]) {
            std::string r = match("dev", w["WrestlerID"]).body;
            texts[run].push_back(poll(w["WrestlerID"], r)["MatchResult"]["MatchDetails"]);
        }
        // Opening a pack is compared as well, so the seed has to settle its contents as it does
        // the bouts.
        texts[run].push_back(
            post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "dev"}, {"PackType", "BRONZE"}})
                .body);
    }
    EXPECT_EQ(texts[0], texts[1]);
    std::vector<std::string> other;
    now = grapple_server::ParseDate("2026-03-03T10:00:00");
    // Only the seed differs from the runs above: the time, week length and manager name are the
    // same, and the database is again a separate file. The first bout alone must already read
    // differently.
    start(43, 10080, "run-other.sqlite");
    json m = create("dev", "Same Again");
    std::string r = match("dev", m["Wrestlers"][0]["WrestlerID"]).body;
    EXPECT_NE(poll(m["Wrestlers"][0]["WrestlerID"], r)["MatchResult"]["MatchDetails"], texts[0][0]);
}
