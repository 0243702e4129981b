// The tournament screen: its states, countdown, payouts and entry statuses, and the opponent
// lookup with its timers, its order, its failures and answers that come too late.
#include "game/scenes/Tournament.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/CompeteTestSupport.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;
using game::testing::SampleOptions;

namespace {

const char* kOpponent = "/ManagerController/GetTourneyOpponent";

// stillActive is pasted in as raw JSON, so a test can pass null as well as true or false. The last
// round is set one hour after the start, which lets the countdown show which of the two times it
// was reckoned from.
std::string Tournament(int round, const std::string& stillActive, int winsForFirst = 13, int entries = 7,
                       int fee = 200) {
    return R"({"TournamentID": 77, "Entries": )" + std::to_string(entries) + R"(, "EntryFee": )" +
           std::to_string(fee) + R"(, "CurrentRound": )" + std::to_string(round) + R"(, "WinsForFirst": )" +
           std::to_string(winsForFirst) + R"(, "StillActive": )" + stillActive +
           R"(, "StartDate": "2026-12-27T10:00:00", "EntryCutoffDate": "2026-12-27T09:00:00",)"
           R"( "LastRoundTime": "2026-12-27T11:00:00"})";
}

// The bracket number matters most here: it goes out with the lookup and later ties an opponent's
// answer to this entry.
std::string Entry(long long wrestlerID, int wins, bool active, long long bracket, long long credits = 0) {
    return R"({"TournamentResultID": 1, "TournamentID": 77, "WrestlerID": )" + std::to_string(wrestlerID) +
           R"(, "ManagerID": "x", "Wins": )" + std::to_string(wins) +
           R"(, "WinsForFirst": 13, "CreditsWon": )" + std::to_string(credits) + R"(, "StillActive": )" +
           (active ? "true" : "false") + R"(, "BracketNumber": )" + std::to_string(bracket) + "}";
}

// An empty name leaves the WrestlerName field out, which the screen shows as a bye. The bracket
// number doubles as the opponent's WrestlerID. The rating of 7.25 is shown as a fame of 72, ten
// times the value cut to a whole number.
std::string Opponent(long long bracket, const std::string& name) {
    std::string n = name.empty() ? "" : R"("WrestlerName": ")" + name + R"(", )";
    return R"({"WrestlerID": )" + std::to_string(bracket) + ", " + n +
           R"("ManagerName": "Rival Gym", "Age": 33, "Wins": 9, "Losses": 4, "RatingPoints": 7.25, "Picture": "3,1,1,{ 0~0~0~1},{ 1~1~1~1},1,1,1,1,1"})";
}

class TournamentTest : public ::testing::Test {
  protected:
    // The tournament and the entries travel in the manager's reply, so they must be in the options
    // before the load. The final pump of 0 stops while the loading overlay is still up, and each
    // test decides how far to go on.
    void open(const std::string& tournament, const std::string& entries) {
        SampleOptions o;
        o.activeTournament = tournament;
        o.tournamentResults = entries;
        t.loadToHub(game::testing::SampleManagerReply(o));
        game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
        t.pump(0);
    }
    // Shown, or in a row scrolled out of the list's window.
    bool shows(const std::string& text) { return game::testing::CountTexts(t.tester().stage(), text) > 0; }
    GameTester t;
};

TEST(TournamentRules, EntryStatusFollowsTheFirstRuleThatHolds) {
    struct Case {
        int wins;
        bool active;
        int round;
        int entryWinsForFirst;
        const char* status;
    };
    // An active entry is named after the round it plays next, wins plus one: 4 wins read as Round
    // 5. One knocked out is named after the round it lost, whatever round is running now: 2 wins
    // read as lost in Round 3 although round 12 is on. The first case has 0 wins and a target of
    // 0, so a plain comparison of the two would already call it champion; the waiting rule has to
    // win.
    const Case cases[] = {
        {0, true, 0, 0, "Waiting for Bracket Draw"},  // just entered from the hub
        {13, true, 13, 13, "CHAMPION!!!"},           {12, true, 13, 13, "Championship Matchup"},
        {11, true, 12, 13, "Semifinal Matchup"},     {10, true, 11, 13, "Quarterfinal Matchup"},
        {4, true, 5, 13, "Round 5 Matchup"},         {0, true, 1, 13, "Waiting to Start"},
        {13, false, 13, 13, "CHAMPION!!!"},          {12, false, 13, 13, "Lost Championship"},
        {11, false, 12, 13, "Lost Semifinal"},       {10, false, 12, 13, "Lost Quarterfinal"},
        {2, false, 12, 13, "Lost in Round 3"},
    };
    for (const Case& c : cases) {
        game::ActiveTournament tour;
        tour.CurrentRound = c.round;
        tour.WinsForFirst = 13;
        game::TournamentResult e;
        e.Wins = c.wins;
        e.StillActive = c.active;
        // The entry carries its own wins target beside the tournament's, and the first case lets
        // the two differ, 0 against 13.
        e.WinsForFirst = c.entryWinsForFirst;
        EXPECT_EQ(game::EntryStatusText(e, tour), c.status) << c.wins << " wins, round " << c.round;
    }
}

// Besides the limits, this fixes the arithmetic: reference plus six hours, less the server's time,
// less the device time since the load. In the last check the server stands 18 hours before the
// reference, so 18 + 6 = 24 hours or 1440 minutes remain.
TEST(TournamentRules, CountdownIsNotClampedAndSwitchesToHoursAt1000Minutes) {
    // Six hours after the reference; server time and device time both count.
    const std::string ref = "2026-12-27T00:00:00";
    auto at = [&](long long secondsLeft) {
        // Server time = reference + (21600 - secondsLeft), no device time since the load.
        long long elapsed = 21600 - secondsLeft;
        // The elapsed seconds are written as a time of day on the reference's date. With 3:59:59
        // left, 21600 - 14399 = 7201 seconds gives 02:00:01. The argument must not exceed 21600,
        // or the fields would turn negative.
        char buf[32];
        std::snprintf(buf, sizeof buf, "2026-12-27T%02lld:%02lld:%02lld", elapsed / 3600, elapsed / 60 % 60,
                      elapsed % 60);
        return game::TournamentMinutesLeft(buf, ref, "2026-12-27T12:00:00Z", "2026-12-27T12:00:00Z");
    };
    // 14399 seconds are 239.98 minutes, and the part of a minute is dropped.
    EXPECT_EQ(at(3 * 3600 + 59 * 60 + 59), 239);
    EXPECT_EQ(game::TournamentCountdownText(239), "239 Minutes");
    EXPECT_EQ(game::TournamentCountdownText(999), "999 Minutes");
    // 1000 minutes are 16.67 hours, also cut to the whole number. 999 is the last value shown in
    // minutes.
    EXPECT_EQ(game::TournamentCountdownText(1000), "16 Hours");
    // Device time since the load is taken off too; an overdue round reads negative.
    EXPECT_EQ(game::TournamentMinutesLeft("2026-12-27T06:00:00", ref, "2026-12-27T12:00:00Z",
                                          "2026-12-27T12:10:00Z"),
              -10);
    // Unreadable load times count as no device time passed.
    EXPECT_EQ(game::TournamentMinutesLeft("2026-12-26T06:00:00", ref, "x", "y"), 1440);
}

// Before the first round the countdown runs from the start: 10:00 plus six hours is 16:00, 240
// minutes from 12:00, and the seconds since the load make it 239. The payouts come from the pool
// of 7 * 200 = 1400 credits: a tenth is 140, and the smallest shown, 17.5, is cut to 17.
TEST_F(TournamentTest, NotStartedShowsTheNoticeWithTheFeeAndTheRunningPayouts) {
    open(Tournament(0, "false"), "[]");
    EXPECT_TRUE(shows("Time Until First Round Matches"));
    // At 12:00 by the load, from the start at 10:00, less the seconds the device ran since.
    EXPECT_TRUE(shows("239 Minutes"));
    EXPECT_TRUE(shows("Tourney Payouts (* as of now)"));
    EXPECT_TRUE(shows("Not Available until Final 64"));
    EXPECT_TRUE(shows("Entered Tournament"));
    // Seven entries at 200 credits.
    for (const char* p : {"140", "70", "35", "17"}) EXPECT_TRUE(shows(p)) << p;
    EXPECT_FALSE(shows("You have not entered anyone into Quorvania"));  // under the overlay still
    // The overlay lasts 500 ms, and only then does the notice about having no entries appear.
    t.pump(500);
    EXPECT_TRUE(shows("You have not entered anyone into Quorvania"));
    EXPECT_TRUE(shows("to enter your wrestlers for 200 credits"));
    // With no entries there is nobody to look up, so no request goes out even after the overlay is
    // gone.
    EXPECT_EQ(t.requestCount(kOpponent), 0u);
}

TEST_F(TournamentTest, HeadSectionByState) {
    struct Case {
        int round;
        const char* active;
        const char* heading;
        const char* remaining;
        const char* entries;
        // At 12:00 by the load (less the seconds since), a running round counts from the last
        // round at 11:00.
        const char* countdown;
    };
    // The cases cover both sides of round 8, where the remaining brackets become viewable. Once
    // rounds run, the countdown starts from the last one: 11:00 plus six hours is 17:00, 300
    // minutes from 12:00, less the seconds since. Only an explicit false after the start ends the
    // tournament; null keeps it running.
    const Case cases[] = {
        {7, "true", "Time Until Next Round", "Not Available until Final 64", "Your Tournament Results",
         "299 Minutes"},
        {8, "true", "Time Until Next Round", "VIEW", "Your Tournament Results", "299 Minutes"},
        {8, "null", "Time Until Next Round", "VIEW", "Your Tournament Results",
         "299 Minutes"},  // not said to be over
        {13, "false", "Next Quorvania Coming Soon", "Not Available", "Your Tournament Results", nullptr},
    };
    for (const Case& c : cases) {
        // A new tester for each case keeps the state and the texts of the one before out of the
        // checks.
        GameTester fresh;
        SampleOptions o;
        o.activeTournament = Tournament(c.round, c.active);
        fresh.loadToHub(game::testing::SampleManagerReply(o));
        game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
        fresh.pump(0);
        EXPECT_TRUE(fresh.findText(c.heading)) << c.round << c.active;
        EXPECT_TRUE(fresh.findText(c.remaining)) << c.round << c.active;
        EXPECT_TRUE(fresh.findText(c.entries)) << c.round << c.active;
        // A case without a countdown text skips this check: the finished tournament has no next
        // round to wait for.
        if (c.countdown) {
            EXPECT_TRUE(fresh.findText(c.countdown)) << c.round << c.active;
        }
        // The running payouts belong to the time before the first round, so none of these cases
        // may show their heading.
        EXPECT_EQ(fresh.findText("Tourney Payouts (* as of now)") != nullptr, false);
    }
}

TEST_F(TournamentTest, ViewAndFinalResultsBannerChooseTheListAfterTheOverlayGoes) {
    open(Tournament(8, "true"), "[]");
    // The tap succeeds because the text is there, but the overlay above it takes the touch, so the
    // scene must stay the same.
    EXPECT_TRUE(t.tapText("VIEW"));  // under the overlay: nothing
    t.pump(100);
    EXPECT_EQ(t.scene(), game::scene::Tournament);
    t.pump(500);
    EXPECT_TRUE(t.tapText("VIEW"));
    t.pump(400);
    // The value left in the manager tells the next scene which list to ask for: 2 for the
    // remaining brackets here, 1 for the final results below.
    EXPECT_EQ(CurrentManager.TournamentWinnerView, 2);
    EXPECT_EQ(t.scene(), game::scene::TournamentWinners);

    GameTester f;
    SampleOptions o;
    o.activeTournament = Tournament(13, "false");
    f.loadToHub(game::testing::SampleManagerReply(o));
    game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
    f.pump(600);
    EXPECT_TRUE(f.tapText("Tap For Final Results"));
    f.pump(400);
    EXPECT_EQ(CurrentManager.TournamentWinnerView, 1);
    EXPECT_EQ(f.scene(), game::scene::TournamentWinners);
}

TEST_F(TournamentTest, LookupAsksForActiveRosterEntriesInOrderAndPairsByBracket) {
    // 101 active, 999 not in the roster, 102 knocked out, 100 active.
    open(Tournament(11, "true"), "[" + Entry(101, 10, true, 40) + "," + Entry(999, 3, true, 41) + "," +
                                     Entry(102, 12, false, 42, 350) + "," + Entry(100, 10, true, 43) + "]");
    // The lookup has two steps. At 500 ms the entries to ask about are counted, and 200 ms later
    // the requests go out, so nothing has been sent at 699 ms and both are out at 700.
    t.pump(499);
    EXPECT_EQ(t.requestCount(kOpponent), 0u);
    t.pump(1);
    // Of four entries two count: 999 is not in the roster and 102 is knocked out. This number must
    // match the requests sent, since the loading text waits for it to run down.
    EXPECT_EQ(CurrentManager.OpponentsToGet, 2);
    t.pump(199);
    EXPECT_EQ(t.requestCount(kOpponent), 0u);
    t.pump(1);
    const auto& rs = t.http().requests();
    std::vector<std::string> asked;
    for (const auto& r : rs)
        if (r.url.find(kOpponent) != std::string::npos) asked.push_back(r.url);
    // The requests follow the order of the entries, 101 before 100, not the order of the
    // wrestlers' numbers.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("?BracketNumber=40&WrestlerID=101&TournamentID=77&CurrentRound=11"),
              std::string::npos);
    EXPECT_NE(asked[1].find("?BracketNumber=43&WrestlerID=100&TournamentID=77&CurrentRound=11"),
              std::string::npos);

    // Answers in the other order; the entries appear only after the last.
    t.reply("BracketNumber=43", Opponent(43, ""));
    t.pump(0);
    // One answer of two is in, and the screen still waits. The entries are drawn once, when the
    // last answer has come.
    EXPECT_FALSE(t.findText("Loading Tournament Info...") == nullptr);
    t.reply("BracketNumber=40", Opponent(40, "Tor Blade"));
    t.pump(0);
    EXPECT_EQ(t.findText("Loading Tournament Info..."), nullptr);
    // The answers came in reverse, so pairing by arrival would give Iron Mike Vale the bye. He is
    // entry 101 in bracket 40, and the answer to bracket 40 named Tor Blade.
    EXPECT_TRUE(shows("Iron Mike Vale vs Tor Blade"));
    EXPECT_TRUE(shows("Rival Gym"));
    EXPECT_TRUE(shows("72"));  // the opponent's fame
    EXPECT_TRUE(shows("Rex Thunder received a Bye"));
    EXPECT_TRUE(shows("Diesel Dunn"));  // knocked out: his name alone
    EXPECT_TRUE(shows("Lost Championship"));
    EXPECT_TRUE(shows("350"));
    // The opponents bring a ManagerName of their own, and drawing the pair must not let it spill
    // over to the manager's own wrestler.
    EXPECT_EQ(CurrentManager.Wrestlers[1]->ManagerName, CurrentManager.ManagerName);
}

TEST_F(TournamentTest, EveryRequestFailingShowsTheNamesAloneAndNoErrorScreen) {
    open(Tournament(3, "true"), "[" + Entry(100, 2, true, 5) + "," + Entry(101, 2, true, 6) + "]");
    // 800 ms is past the 700 at which the requests leave, so both are waiting to be failed.
    t.pump(800);
    // A failed request counts as an answer. If it did not, the count would never reach zero and
    // the loading text would stay. Each call fails one of the two, and the entries are then drawn
    // without opponents.
    EXPECT_TRUE(t.failRequest(kOpponent));
    EXPECT_TRUE(t.failRequest(kOpponent));
    t.pump(0);
    EXPECT_EQ(t.scene(), game::scene::Tournament);
    EXPECT_TRUE(shows("Rex Thunder"));
    EXPECT_TRUE(shows("Iron Mike Vale"));
    EXPECT_EQ(t.findText("Loading Tournament Info..."), nullptr);
}

TEST_F(TournamentTest, AnswersOfAnEarlierVisitNeitherCountDownNorFillTheNextLookup) {
    open(Tournament(3, "true"), "[" + Entry(100, 2, true, 5) + "," + Entry(101, 2, true, 6) + "]");
    t.pump(800);
    ASSERT_EQ(t.requestCount(kOpponent), 2u);
    // Leave with both answers outstanding and come back.
    game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
    t.pump(100);
    game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
    t.pump(800);
    // Requests add up over both visits: two left unanswered from the first and two from the
    // second.
    ASSERT_EQ(t.requestCount(kOpponent), 4u);
    // The first visit's answers arrive now: the new lookup still waits for its own two.
    t.reply(kOpponent, Opponent(5, "Stale One"));
    t.reply(kOpponent, Opponent(6, "Stale Two"));
    t.pump(0);
    // Late answers must neither lower the count nor store an opponent. Otherwise the two stale
    // ones would end the new wait and put the wrong names beside the entries.
    EXPECT_EQ(CurrentManager.OpponentsToGet, 2);
    EXPECT_TRUE(CurrentManager.TourneyOpponents.empty());
    EXPECT_TRUE(shows("Loading Tournament Info..."));
    // The visit's own answers are still accepted after the stale ones were dropped: bracket 5 gets
    // its opponent and bracket 6, with no name, its bye.
    t.reply(kOpponent, Opponent(5, "Fresh One"));
    t.reply(kOpponent, Opponent(6, ""));
    t.pump(0);
    EXPECT_TRUE(shows("Rex Thunder vs Fresh One"));
    EXPECT_TRUE(shows("Iron Mike Vale received a Bye"));
}

TEST_F(TournamentTest, LeavingBeforeTheLookupSendsNothing) {
    open(Tournament(3, "true"), "[" + Entry(100, 2, true, 5) + "]");
    // 600 ms lies between the count at 500 and the sending at 700, so the requests are pending
    // when the scene is left. They must be given up, not sent from the next scene.
    t.pump(600);  // the sends are scheduled
    game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
    t.pump(1000);
    EXPECT_EQ(t.requestCount(kOpponent), 0u);
}

TEST_F(TournamentTest, PortraitsOpenTheDetailsOfOwnWrestlerAndOpponent) {
    std::vector<std::string> opened;
    // The hook stands in for the details of the own wrestler and only notes the name. It captures
    // a local list by reference, so it is taken out again at the end of the test.
    game::OpenWrestlerDetails = [&](const game::WrestlerPtr& w, const std::shared_ptr<eng::Group>&) {
        opened.push_back(w->WrestlerName);
    };
    open(Tournament(3, "true"), "[" + Entry(100, 2, true, 5) + "]");
    t.pump(800);
    t.reply(kOpponent, Opponent(5, "Tor Blade"));
    t.pump(0);
    // Portraits stand left and right of the block under the head section.
    auto name = t.findText("Rex Thunder vs Tor Blade");
    ASSERT_TRUE(name);
    const auto b = name->contentBounds();
    // The two taps mirror each other, at x 110 and x 530, both 173 below the top of the name line.
    t.tester().tap(20 + 90, b.yMin + 173);
    t.tester().tap(20 + 600 - 90, b.yMin + 173);
    t.pump(0);
    // The own wrestler's with the owner's actions asked for; the opponent's without them.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "Rex Thunder");
    EXPECT_TRUE(t.findText("HISTORY"));
    EXPECT_EQ(t.findText("MATCHES"), nullptr);
    game::OpenWrestlerDetails.reset();
}

TEST(TournamentRules, PayoutBandsShareThePoolExactlyAndRoundDown) {
    double total = 0;
    // Each band pays its share to every one of its places, so places times share summed over the
    // bands must come to the whole pool. The comparison allows for the tiny error of adding binary
    // fractions.
    for (const auto& b : game::kPayoutBands) total += b.places * b.share;
    EXPECT_DOUBLE_EQ(total, 1.0);
    EXPECT_EQ(game::BandPayout(200, 0.1), 20);
    EXPECT_EQ(game::BandPayout(200, 0.0125), 2);
    EXPECT_EQ(game::BandPayout(200, 0.000390625), 0);
}

}  // namespace
