// The rankings menu with the rookie of the week, the wrestler and manager leaderboards and the
// record book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/display/DisplayObject.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/CompeteScene.h"
#include "game/scenes/WorldRankingWrestlerRecords.h"
#include "game/scenes/WorldRankingsManagers.h"
#include "tests/game/CompeteTestSupport.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kRookie = "/ManagerController/GetEpicRookie";
// Ranking, points, wins, losses and aging penalty are deliberately not zero, so that the test of
// the placeholders can see them being wiped. An OverallSkill of 786 over twelve skills gives the
// 65.5 shown on the card.
const char* kRookieReply =
    R"({"WrestlerName": "Nova Kid", "Age": 18, "OverallSkill": 786, "HitPoints": 120, "ManagerName": "Someone", "RatingPoints": 9, "Ranking": 4, "Wins": 3, "Losses": 1, "AgingPenalty": 5, "Picture": "3,1,1,{ 0~0~0~1},{ 1~1~1~1},1,1,1,1,1"})";

// The first panel image found under the object, or "".
std::string PanelImageUnder(const eng::DisplayObject& o) {
    // An image has no children to search, so it settles its own branch: either its path starts
    // with images/Panel, or it yields "" and the search goes on beside it.
    if (o.kind() == eng::ObjectKind::Image) {
        const std::string& path = static_cast<const eng::Image&>(o).path();
        return path.rfind("images/Panel", 0) == 0 ? path : "";
    }
    if (o.kind() != eng::ObjectKind::Group) return "";
    // Children are searched in order, depth first, and the first panel found ends the search.
    for (const auto& child : static_cast<const eng::Group&>(o).children())
        if (std::string found = PanelImageUnder(*child); !found.empty()) return found;
    return "";
}

// "Grey" or "Blue": the panel of the row that holds the text.
std::string PanelColourBehind(const std::shared_ptr<eng::Text>& text) {
    // Climbs from the text outwards and stops at the nearest group with a panel somewhere in it,
    // which is the row's own as long as each row is its own group. A null text skips the loop and
    // gives "".
    for (const eng::Group* g = text ? text->parent() : nullptr; g; g = g->parent()) {
        const std::string path = PanelImageUnder(*g);
        // Any panel that is not grey is called "Blue" here, so a third panel colour would go
        // unnoticed.
        if (!path.empty()) return path.rfind("images/PanelGrey", 0) == 0 ? "Grey" : "Blue";
    }
    return "";
}

// Gives each test a game at the hub with three friends, one of them the player himself.
// EpicRookie, WorldOption and OpenWrestlerDetails are globals that outlast a test: a rookie left
// over would keep the menu from asking for one, so they are cleared around each test.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::EpicRookie.reset();
        game::WorldOption.reset();
        game::testing::SampleOptions o;
        // The logins are given in minutes: 2000 is one day (1440), nine hours (540) and 20
        // minutes. The rankings 12, 40 and 41 differ from the row numbers 1 to 3, so a test can
        // tell which of the two a row shows.
        o.friends =
            R"([{"ManagerName": "Pal", "WeeklyCredits": 900, "Ranking": 12, "MinutesSinceLastLogin": 2000},)"
            R"( {"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0},)"
            R"( {"ManagerName": "Buddy", "WeeklyCredits": 100, "Ranking": 41, "MinutesSinceLastLogin": 90}])";
        t.loadToHub(game::testing::SampleManagerReply(o));
    }
    void TearDown() override {
        game::EpicRookie.reset();
        game::WorldOption.reset();
        // A test's handler may hold references to its local variables, which are gone by now.
        // Clearing the hook keeps it from being called after that.
        game::OpenWrestlerDetails.reset();
    }
    void open(const char* scene, const char* option = nullptr) {
        // The option is set before the scene opens, because the lists choose what to ask for by
        // it. Without an option the old value stays.
        if (option) game::WorldOption = option;
        game::OpenScene(scene, eng::SceneEffect::None, 0);
        // Runs a frame without letting time pass, so the 200 ms wait before a request is still
        // whole when a test starts to count.
        t.pump(0);
    }
    bool has(const std::string& text) { return game::testing::CountTexts(t.tester().stage(), text) > 0; }
    GameTester t;
};

// 783 / 12 is exactly 65.25, a true tie, and goes to the even digit, 65.2. 700 / 12 is 58.33 and
// is simply rounded. FameText multiplies by ten and drops the rest: 45.67 gives 456, where
// rounding would give 457.
TEST(WorldRules, AveragesHaveOneDecimalWithTiesToEven) {
    EXPECT_EQ(game::OneDecimal(786.0 / 12), "65.5");
    EXPECT_EQ(game::OneDecimal(700.0 / 12), "58.3");
    EXPECT_EQ(game::OneDecimal(783.0 / 12), "65.2");
    EXPECT_EQ(game::OneDecimal(720.0 / 12), "60.0");
    EXPECT_EQ(game::FameText(45.67), "456");
}

TEST(WorldRules, RankChanges) {
    // A previous rank of 0 counts as 1000, so a move to 37 is up 963. A present rank of 1000 shows
    // an upward mark with amount 0, even coming from 15. Equal ranks show nothing.
    struct Case {
        int previous, ranking;
        bool shown, up;
        int amount;
    };
    const Case cases[] = {{10, 7, true, true, 3},    {7, 10, true, false, 3},  {0, 37, true, true, 963},
                          {15, 1000, true, true, 0}, {0, 1000, true, true, 0}, {1000, 40, true, true, 960},
                          {12, 12, false, true, 0}};
    for (const Case& c : cases) {
        auto m = game::RankChange(c.previous, c.ranking);
        EXPECT_EQ(m.shown, c.shown) << c.previous << "->" << c.ranking;
        // With nothing shown, direction and amount have no meaning, so they are left unchecked.
        if (!c.shown) continue;
        EXPECT_EQ(m.up, c.up) << c.previous << "->" << c.ranking;
        EXPECT_EQ(m.amount, c.amount) << c.previous << "->" << c.ranking;
    }
}

TEST(WorldRules, RecordBookRowsPerList) {
    struct Case {
        const char* list;
        const char* row;
        game::RecordRow want;
    };
    // The list's name decides how a row's fields are read. In "Career Wins" the row
    // "1,Brute,0,Ace,812,230" is place, wrestler, flag, manager, wins and losses, and just a "0"
    // in the flag gives the grey panel: "1", an empty field and a missing one all give blue. The
    // credit-week lists and the 500-win list put a manager in the title, use the smaller note size
    // 18 and have blue panels. Fields beyond those used are ignored, as in "Quorvania Champions".
    const Case cases[] = {
        {"Career Wins",
         "1,Brute,0,Ace,812,230",
         {false, "#1) Brute", "Managed by Ace", "812 Wins", "812 wins - 230 losses", 20}},
        {"Career Wins",
         "1,Brute,1,Ace,812,230",
         {true, "#1) Brute", "Managed by Ace", "812 Wins", "812 wins - 230 losses", 20}},
        {"Career Wins",
         "1,Brute,,Ace,812,230",
         {true, "#1) Brute", "Managed by Ace", "812 Wins", "812 wins - 230 losses", 20}},
        {"Career Quorvania Wins",
         "2,Kid,0,Bo,40,7",
         {false, "#2) Kid", "Managed by Bo", "40 Matches Won", "7 Tournaments", 20}},
        {"Top Ranked Quorvane Wrestler",
         "Kid,Bo,#1,1,12",
         {true, "Kid", "Managed by Bo", "#1", "12 Days", 20}},
        {"Quorvania Champions", "Week 3,Kid,Bo,0,9,9,9", {false, "Week 3) Kid", "Managed by Bo", "", "", 20}},
        {"20,000 Credit Weeks",
         "1,Bo,14,3,25000",
         {true, "1) Bo", "Quorvania Wins: 3", "14", "Best Week: 25000", 18}},
        {"10,000 Credit Weeks",
         "1,Bo,14,3,25000",
         {true, "1) Bo", "Quorvania Wins: 3", "14", "Best Week: 25000", 18}},
        {"100,000 Credit Weeks",
         "2,Cy,0,0,100000",
         {true, "2) Cy", "Quorvania Wins: 0", "0", "Best Week: 100000", 18}},
        {"500 Win Wrestlers",
         "1,Bo,2,Kid,650",
         {true, "1) Bo", "Best Wrestler: Kid", "2", "Career Wins: 650", 18}},
        // Missing fields read as empty texts.
        {"Career Wins", "3,Short", {true, "#3) Short", "Managed by ", " Wins", " wins -  losses", 20}},
    };
    // Compared field by field, so that a failure names the part of the row that is wrong along
    // with its list and text.
    for (const Case& c : cases) {
        const game::RecordRow r = game::RecordRowOf(c.list, c.row);
        EXPECT_EQ(r.bluePanel, c.want.bluePanel) << c.list << ": " << c.row;
        EXPECT_EQ(r.title, c.want.title) << c.list << ": " << c.row;
        EXPECT_EQ(r.subtitle, c.want.subtitle) << c.list << ": " << c.row;
        EXPECT_EQ(r.figure, c.want.figure) << c.list << ": " << c.row;
        EXPECT_EQ(r.note, c.want.note) << c.list << ": " << c.row;
        EXPECT_EQ(r.noteSize, c.want.noteSize) << c.list << ": " << c.row;
    }
}

TEST(WorldRules, BestWeekFieldsSplitOnlyAtTheThreeCharacterSeparator) {
    EXPECT_EQ(game::BestWeekFields("Smith, Jr.~,~2026-01-04~,~52000"),
              (std::vector<std::string>{"Smith, Jr.", "2026-01-04", "52000"}));
    // The result has exactly three fields. Two separators in a row leave an empty one between
    // them, a fourth field is dropped, and missing ones are filled with empty texts. A comma alone
    // does not cut, so "Smith, Jr." stays whole.
    EXPECT_EQ(game::BestWeekFields("Solo~,~~,~1~,~extra"), (std::vector<std::string>{"Solo", "", "1"}));
    EXPECT_EQ(game::BestWeekFields("Lonely"), (std::vector<std::string>{"Lonely", "", ""}));
}

TEST_F(WorldTest, EveryMenuButtonNamesItsListAndOpensItsScreen) {
    struct Case {
        const char* caption;
        const char* option;
        const char* scene;
    };
    // "Top" and "Friends" occur for wrestlers and for managers, so the option alone does not say
    // which list is meant; it has to be checked together with the scene.
    const Case cases[] = {
        {"World Manager Rankings", "Top", game::scene::WorldRankingsManagers},
        {"Friend Manager Rankings", "Friends", game::scene::WorldRankingsManagers},
        {"Top 50 Wrestlers in World", "Top", game::scene::WorldRankingsWrestlers},
        {"Top 20 Wrestlers (Friend List)", "Friends", game::scene::WorldRankingsWrestlers},
        {"Top 20 Under 22", "Under22", game::scene::WorldRankingsWrestlers},
        {"Top Skill Average", "Skills", game::scene::WorldRankingsWrestlers},
        {"Manager Best Week Record", "Best Week", game::scene::WorldRankingsManagers},
        {"Manager 20K Credit Weeks", "20,000 Credit Weeks", game::scene::WorldRankingWrestlerRecords},
        {"Manager 100K Credit Weeks", "100,000 Credit Weeks", game::scene::WorldRankingWrestlerRecords},
        {"Manager 500 Win Wrestlers", "500 Win Wrestlers", game::scene::WorldRankingWrestlerRecords},
        {"Active Winning Streaks", "Streaks", game::scene::WorldRankingsWrestlers},
        {"Career Wins", "Career Wins", game::scene::WorldRankingWrestlerRecords},
        {"Career Quorvania Wins", "Career Quorvania Wins", game::scene::WorldRankingWrestlerRecords},
        {"Quorvania Champions", "Quorvania Champions", game::scene::WorldRankingWrestlerRecords},
        {"#1 Ranked in World", "Top Ranked Quorvane Wrestler", game::scene::WorldRankingWrestlerRecords},
    };
    // With a rookie already known the menu asks for nothing, so no waiting overlay covers the
    // buttons.
    game::EpicRookie = game::DecodeWrestler(kRookieReply);
    for (const Case& c : cases) {
        open(game::scene::WorldRankingsMenu);
        // Cleared after the menu opens, so the option found below was written by this tap and is
        // not left from the round before.
        game::WorldOption.reset();
        ASSERT_TRUE(t.tapText(c.caption)) << c.caption;
        t.pump(400);
        EXPECT_EQ(game::WorldOption.value_or(""), c.option) << c.caption;
        EXPECT_EQ(t.scene(), c.scene) << c.caption;
    }
}

TEST_F(WorldTest, TheRookieIsAskedOncePerRunAndShownWithPlaceholders) {
    open(game::scene::WorldRankingsMenu);
    // The tap itself succeeds because the text is there, but the overlay takes it. That the scene
    // is still the menu is checked after the pump.
    EXPECT_TRUE(t.tapText("World Manager Rankings"));  // under the overlay: nothing
    // One millisecond before the wait ends, and the next pump completes it: the request must go
    // out at 200 ms and not earlier.
    t.pump(199);
    EXPECT_EQ(t.requestCount(kRookie), 0u);
    EXPECT_EQ(t.scene(), game::scene::WorldRankingsMenu);
    t.pump(1);
    EXPECT_EQ(t.requestCount(kRookie), 1u);
    t.reply(kRookie, kRookieReply);
    t.pump(0);
    EXPECT_TRUE(t.findText("Nova Kid"));
    EXPECT_TRUE(t.findText("65.5"));
    EXPECT_TRUE(t.findText("120"));
    EXPECT_EQ(t.findText("Contacting Server..."), nullptr);
    ASSERT_TRUE(game::EpicRookie);
    // The reply named a manager and had real figures. They are replaced in the stored record
    // itself, so each place that reads this rookie sees the placeholders.
    EXPECT_EQ(game::EpicRookie->ManagerName, "Undecided...");
    EXPECT_EQ(game::EpicRookie->RatingPoints, 0);
    EXPECT_EQ(game::EpicRookie->Ranking, 0);
    EXPECT_EQ(game::EpicRookie->Wins + game::EpicRookie->Losses, 0);
    EXPECT_EQ(game::EpicRookie->AgingPenalty, 0);

    // Another visit shows him at once and asks nothing, even after a reload.
    open(game::scene::GameMainMenu);
    t.pump(400);
    open(game::scene::WorldRankingsMenu);
    // Well past the 200 ms wait, so a second request would have been sent by now if the stored
    // rookie were not used.
    t.pump(1000);
    EXPECT_EQ(t.requestCount(kRookie), 1u);
    EXPECT_TRUE(t.findText("Nova Kid"));
}

TEST_F(WorldTest, AnEarlierVisitsFailedRookieAnswerIsNotThisVisits) {
    open(game::scene::WorldRankingsMenu);
    t.pump(200);  // asked, then left before the answer
    open(game::scene::GameMainMenu);
    t.pump(400);
    open(game::scene::WorldRankingsMenu);
    t.pump(200);
    // The first visit's request is still open. The second visit does not wait for it but sends its
    // own.
    ASSERT_EQ(t.requestCount(kRookie), 2u);
    // The oldest waiting request fails first. Its visit is over, so it must not open the error
    // screen over the present one.
    ASSERT_TRUE(t.failRequest(kRookie));  // the first visit's
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::WorldRankingsMenu);
    // Now the second visit's own request is answered, which shows that the earlier failure did not
    // end its wait.
    ASSERT_TRUE(t.reply(kRookie, kRookieReply));
    t.pump(0);
    EXPECT_TRUE(t.findText("Nova Kid"));
}

TEST_F(WorldTest, ANullRookieDrawsNoCardAndIsAskedForAgain) {
    open(game::scene::WorldRankingsMenu);
    t.pump(200);
    t.reply(kRookie, "null");
    t.pump(0);
    // Nothing is stored for a null answer, and this is why the next visit asks again. The waiting
    // overlay must go all the same, or the menu would stay blocked.
    EXPECT_FALSE(game::EpicRookie);
    EXPECT_EQ(t.findText("Average Skill: "), nullptr);
    EXPECT_EQ(t.findText("Contacting Server..."), nullptr);
    open(game::scene::GameMainMenu);
    t.pump(400);
    open(game::scene::WorldRankingsMenu);
    t.pump(200);
    EXPECT_EQ(t.requestCount(kRookie), 2u);
    t.failRequest(kRookie);
    t.pump(400);
    // Unlike a failure from an earlier visit, one that belongs to the present visit does open the
    // error screen.
    EXPECT_EQ(t.scene(), game::scene::ServerError);
}

// Builds one leaderboard row. The twelve skills share one value, so the average is that value: 65
// gives "Avg: 65.0". RatingPoints is fixed at 45.67, which shows as the fame "456". The name is
// not escaped for JSON.
std::string WrestlerRow(const std::string& name, int ranking, int previous, int streak, int skill = 60,
                        int cryo = 0) {
    std::string row = R"({"WrestlerName": ")" + name +
                      R"(", "ManagerName": "Gym", "Age": 30, "CryoCount": )" + std::to_string(cryo) +
                      R"(, "Wins": 20, "Losses": 5, "Results": "WWWWWWWWWWWW", "Streak": )" +
                      std::to_string(streak) + R"(, "Ranking": )" + std::to_string(ranking) +
                      R"(, "PreviousRanking": )" + std::to_string(previous) + R"(, "RatingPoints": 45.67)";
    for (const char* s : {"Aerial", "Agility", "Charisma", "Consistency", "Defense", "Endurance", "Finishing",
                          "Illegal", "Power", "Recovery", "WillPower", "Wrestling"})
        row += std::string(R"(, "Skill)") + s + "\": " + std::to_string(skill);
    return row + "}";
}

TEST_F(WorldTest, WrestlerListsShowRankMovesExceptForSkills) {
    // Three kinds of move in one reply: Ace went from 10 to 7, Bo stayed at 12 and Cy fell from 7
    // to 10. Their streaks of 9, 10 and -10 lie on both sides of the point from which a streak is
    // shown.
    const std::string reply = "[" + WrestlerRow("Ace", 7, 10, 9, 65) + "," + WrestlerRow("Bo", 12, 12, 10) +
                              "," + WrestlerRow("Cy", 10, 7, -10, 60, 2) + "]";
    open(game::scene::WorldRankingsWrestlers, "Top");
    EXPECT_TRUE(t.findText("Loading from Server..."));
    t.pump(200);
    ASSERT_EQ(t.requestCount("/ManagerController/GetWorldLeaders_TopWrestlers"), 1u);
    t.reply("GetWorldLeaders_TopWrestlers", reply);
    t.pump(0);
    EXPECT_EQ(t.findText("Loading from Server..."), nullptr);
    EXPECT_TRUE(has("#7) Ace"));
    EXPECT_EQ(game::testing::CountTexts(t.tester().stage(), "3"), 2);  // up 3 and down 3
    EXPECT_TRUE(t.findImage("images/UpArrow.png"));
    EXPECT_TRUE(t.findImage("images/DownArrow.png"));
    EXPECT_TRUE(has("x10"));
    EXPECT_TRUE(has("x-10"));
    EXPECT_FALSE(has("x9"));
    // Cy has Age 30 and CryoCount 2: his age is shown as the sum, with the 30 he feels behind it.
    // The two others, without cryo, show a plain "30".
    EXPECT_TRUE(has("32      (feels 30)"));
    EXPECT_TRUE(has("30"));
    EXPECT_TRUE(has("456"));
    EXPECT_FALSE(has("Avg: 65.0"));

    open(game::scene::WorldRankingsMenu);
    t.pump(400);
    open(game::scene::WorldRankingsWrestlers, "Skills");
    t.pump(200);
    // The same rows as before, so the averages and the missing arrows can come only from the
    // different option.
    t.reply("GetWorldLeaders_TopSkillWrestlers", reply);
    t.pump(0);
    EXPECT_TRUE(has("Avg: 65.0"));
    EXPECT_TRUE(has("Avg: 60.0"));
    EXPECT_EQ(t.findImage("images/UpArrow.png"), nullptr);
    EXPECT_EQ(t.findImage("images/DownArrow.png"), nullptr);
}

TEST_F(WorldTest, WrestlerListsByOptionAndTheirFailures) {
    const std::pair<const char*, const char*> routes[] = {
        {"Friends", "GetWorldLeaders_TopFriendWrestlers"},
        {"Under22", "GetWorldLeaders_TopUnder22Wrestlers"},
        {"Streaks", "GetWorldLeaders_TopStreakWrestlers"},
    };
    // Each round leaves the error screen showing, and the next one opens its list from there.
    for (const auto& [option, route] : routes) {
        open(game::scene::WorldRankingsWrestlers, option);
        t.pump(200);
        ASSERT_EQ(t.requestCount(route), 1u) << option;
        // A reply that is no list counts as a failure.
        t.reply(route, "\"nothing\"");
        t.pump(400);
        EXPECT_EQ(t.scene(), game::scene::ServerError) << option;
    }
    open(game::scene::WorldRankingsWrestlers, "Top");
    t.pump(200);
    // An empty list is a proper answer: the headings are drawn and no error screen opens.
    t.reply("GetWorldLeaders_TopWrestlers", "[]");
    t.pump(0);
    EXPECT_TRUE(t.findText("Wrestler"));
    EXPECT_TRUE(t.findText("Fame"));
}

TEST_F(WorldTest, AnEarlierListsAnswerDoesNotEndALaterWait) {
    open(game::scene::WorldRankingsWrestlers, "Top");
    t.pump(200);  // asked, then left before the answer
    open(game::scene::WorldRankingsMenu);
    t.pump(400);
    open(game::scene::WorldRankingsWrestlers, "Skills");
    t.pump(200);
    // This answers the list that was left. It must draw no row here and must not take away the
    // overlay, because the skills request is still waiting.
    t.reply("GetWorldLeaders_TopWrestlers", "[" + WrestlerRow("Stale", 1, 1, 0) + "]");
    t.pump(0);
    EXPECT_FALSE(has("#1) Stale"));
    EXPECT_TRUE(t.findText("Loading from Server..."));
    t.reply("GetWorldLeaders_TopSkillWrestlers", "[" + WrestlerRow("Fresh", 2, 2, 0) + "]");
    t.pump(0);
    EXPECT_TRUE(has("#2) Fresh"));
}

TEST_F(WorldTest, FriendsManagerListSendsNothingAndShowsWorldRanks) {
    open(game::scene::WorldRankingsManagers, "Friends");
    // Five times the usual 200 ms. The friends came with the manager reply, so there is nothing to
    // ask the server for.
    t.pump(1000);
    EXPECT_EQ(t.requestCount("/ManagerController/"), 0u);
    for (const char* text : {"#12", "#40", "#41", "Last Login: 1 days 9 hours 20 minutes ago",
                             "Last Login: 1 hours 30 minutes ago", "Last Login: 0 minutes ago", "900"})
        EXPECT_TRUE(has(text)) << text;
    // The own row opens his own wrestlers at once.
    ASSERT_TRUE(t.tapText("Test Manager"));
    t.pump(0);
    EXPECT_TRUE(t.findText("Test Manager Wrestlers"));
    EXPECT_EQ(t.requestCount("GetWrestlersFromManager"), 0u);
    // The player's own wrestlers are given his name when their list opens, as the server's lists
    // are given theirs.
    EXPECT_EQ(CurrentManager.Wrestlers[0]->ManagerName, "Test Manager");
}

TEST_F(WorldTest, TopManagersLastLoginFollowsTheDeviceClock) {
    // The clock is fixed at noon because the age of a login is the device's time less LastUsed.
    // From the 25th at 11:00 that is 49 hours, so 2 days 1 hours 0 minutes, and 30 seconds are 0
    // minutes.
    eng::setWallClockSource([] { return double(*game::makeTimeStamp("2026-12-27T12:00:00")); });
    open(game::scene::WorldRankingsManagers, "Top");
    t.pump(200);
    t.reply("GetWorldLeaders_TopManagers",
            R"([{"ManagerName": "Big Boss", "WeeklyCredits": 52000, "LastUsed": "2026-12-25T11:00:00"},)"
            R"( {"ManagerName": "Test Manager", "WeeklyCredits": 800, "LastUsed": "2026-12-27T11:59:30"},)"
            R"( {"ManagerName": "Ghost", "WeeklyCredits": 1}])");
    t.pump(0);
    // The clock source is global, so it is put back as soon as the rows are drawn, before any
    // check could leave the test early.
    eng::setWallClockSource(nullptr);
    // This reply has no rankings, so the numbers are the rows' places. "#3" shows that Ghost keeps
    // his row although he has no LastUsed.
    EXPECT_TRUE(has("#1"));
    EXPECT_TRUE(has("#3"));
    EXPECT_TRUE(has("52000"));
    EXPECT_TRUE(has("Last Login: 2 days 1 hours 0 minutes ago"));
    EXPECT_TRUE(has("Last Login: 0 minutes ago"));

    // Another manager's wrestlers come from the server under a busy overlay.
    ASSERT_TRUE(t.tapText("Big Boss"));
    t.pump(0);
    EXPECT_TRUE(t.findText("Getting Wrestler List..."));
    // The blank in the name must be encoded, or the address would be broken at that point.
    EXPECT_NE(t.lastUrl("GetWrestlersFromManager").find("ManagerName=Big%20Boss"), std::string::npos);
    t.reply("GetWrestlersFromManager", "[" + WrestlerRow("Their Guy", 3, 3, 0) + "]");
    t.pump(0);
    EXPECT_TRUE(t.findText("Big Boss Wrestlers"));
    EXPECT_EQ(t.findText("Getting Wrestler List..."), nullptr);
    ASSERT_TRUE(CurrentManager.WrestlersFromManager);
    // The rows of this reply say "Gym" as manager. The name that was asked for replaces it, so the
    // popup and the details agree on whose wrestler he is.
    EXPECT_EQ(CurrentManager.WrestlersFromManager->at(0)->ManagerName, "Big Boss");
}

TEST_F(WorldTest, BestWeekRowsAndAFailedWrestlerFetch) {
    open(game::scene::WorldRankingsManagers, "Best Week");
    t.pump(200);
    // Looks at the newest request, so nothing else may be sent between the pump and this check.
    EXPECT_EQ(t.http().requests().back().method, "POST");
    t.reply("AllTimeWeeklyCreditRecord", R"(["Smith, Jr.~,~2026-01-04~,~52000", "Bo~,~2025-11-30~,~41000"])");
    t.pump(0);
    EXPECT_TRUE(has("Smith, Jr."));
    EXPECT_TRUE(has("Date: 2026-01-04"));
    EXPECT_TRUE(has("52000"));
    EXPECT_TRUE(has("#2"));
    ASSERT_TRUE(t.tapText("Bo"));
    t.pump(0);
    t.reply("GetWrestlersFromManager", "[]");  // a manager without wrestlers counts as a failure
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::ServerError);
}

TEST_F(WorldTest, RecordBookShowsTheAsOfLineAndOneRowPerText) {
    open(game::scene::WorldRankingWrestlerRecords, "Career Wins");
    t.pump(200);
    ASSERT_EQ(t.requestCount("/ManagerController/GetRecord_AllTimeWins"), 1u);
    t.reply("GetRecord_AllTimeWins",
            R"(["2026-12-27 10:00", "1,Brute,0,Ace,812,230", "2,Kid,1,Bo,700,100"])");
    t.pump(0);
    EXPECT_TRUE(has("As of 2026-12-27 10:00"));
    EXPECT_TRUE(has("Career Wins"));
    EXPECT_TRUE(has("#1) Brute"));
    EXPECT_TRUE(has("812 wins - 230 losses"));
    EXPECT_TRUE(has("700 Wins"));
    // Brute has the flag "0" and Kid the flag "1", so this checks that the flag read by
    // RecordRowOf really reaches the drawn panel.
    EXPECT_EQ(PanelColourBehind(t.findText("#1) Brute")), "Grey");
    EXPECT_EQ(PanelColourBehind(t.findText("#2) Kid")), "Blue");

    open(game::scene::WorldRankingsMenu);
    t.pump(400);
    open(game::scene::WorldRankingWrestlerRecords, "Quorvania Champions");
    t.pump(200);
    // A list with just its date is valid: the book opens with headings and no rows. An object in
    // place of a list, as further down, counts as a failure.
    t.reply("GetRecord_QuorvaniaChampions", R"(["now"])");
    t.pump(0);
    EXPECT_TRUE(has("As of now"));
    EXPECT_TRUE(has("Quorvania Champions"));

    open(game::scene::WorldRankingsMenu);
    t.pump(400);
    open(game::scene::WorldRankingWrestlerRecords, "500 Win Wrestlers");
    t.pump(200);
    t.reply("GetRecord_500WinWrestlers", "{}");
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::ServerError);
}

// Each list runs from under its heading bar to above BACK and scrolls until its last row shows
// whole.
TEST_F(WorldTest, LongListsScrollToTheirWholeLastRowAboveBack) {
    struct Case {
        const char* scene;
        const char* option;
        const char* route;
        std::string reply;
        std::string lastRowText;
    };
    // Twelve rows for each of the three lists, enough to reach past the window. The manager rows
    // use the ~,~ separator and the record rows commas; the record list starts with its "As of"
    // text, so its brackets and commas differ a little.
    std::string wrestlers = "[", managers = "[", records = R"(["now")";
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        wrestlers += (i > 1 ? "," : "") + WrestlerRow("W" + n, i, i, 0);
        managers += (i > 1 ? ", \"M" : "\"M") + n + "~,~2026-01-04~,~" + n + "\"";
        records += ", \"" + n + ",R" + n + ",0,Gym," + n + ",0\"";
    }
    const Case cases[] = {
        {game::scene::WorldRankingsWrestlers, "Top", "GetWorldLeaders_TopWrestlers", wrestlers + "]",
         "#12) W12"},
        {game::scene::WorldRankingsManagers, "Best Week", "AllTimeWeeklyCreditRecord", managers + "]", "M12"},
        {game::scene::WorldRankingWrestlerRecords, "Career Wins", "GetRecord_AllTimeWins", records + "]",
         "#12) R12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Goes back to the menu first, so that each list opens as a new scene and no list of the
        // round before is left to be found.
        open(game::scene::WorldRankingsMenu);
        t.pump(400);
        open(c.scene, c.option);
        t.pump(200);
        ASSERT_TRUE(t.reply(c.route, c.reply));
        t.pump(0);
        auto list = game::testing::FindList(t.tester().stage());
        std::shared_ptr<eng::Text> text;  // scrolled out of sight at first
        // Walks the list's whole tree, because the text sought lies outside the visible window and
        // a search for visible texts could miss it.
        game::testing::WalkTree(list, [&](const std::shared_ptr<eng::DisplayObject>& o) {
            if (auto found = std::dynamic_pointer_cast<eng::Text>(o); found && found->text() == c.lastRowText)
                text = found;
        });
        auto back = t.findImage("images/ButtonCircleBack.png");
        // Each of these pointers is used below, so the test stops here if one is missing.
        ASSERT_TRUE(list && text && text->parent() && back);
        // The list's corner is turned into stage coordinates, the same ones contentBounds uses, so
        // that rows, window and button can be compared.
        const eng::Point corner = list->localToContent(0, 0);
        const float top = corner.y, bottom = corner.y + list->viewHeight();
        EXPECT_LE(bottom, back->contentBounds().yMin);
        auto inWindow = [&] {
            const eng::Bounds row = text->parent()->contentBounds();
            return row.yMin >= top && row.yMax <= bottom;
        };
        // The last row has to start outside the window; if it fitted from the start, the check
        // after scrolling would prove nothing.
        EXPECT_FALSE(inWindow());
        // Far more than the length of any of these lists, so the list has to stop at its own end.
        // Without that limit the last row would be pushed out at the top.
        list->scrollTo(0, 1e6f);
        EXPECT_TRUE(inWindow());
    }
}

TEST_F(WorldTest, PortraitsOfListsOpenTheDetails) {
    std::vector<std::string> opened;
    // Replaces the game's own handler with one that notes who was opened. It writes to a local
    // vector by reference, so it must not be called after this test; TearDown clears it.
    game::OpenWrestlerDetails = [&](const game::WrestlerPtr& w, const std::shared_ptr<eng::Group>&) {
        opened.push_back(w->WrestlerName);
    };
    game::EpicRookie = game::DecodeWrestler(kRookieReply);
    open(game::scene::WorldRankingsMenu);
    auto name = t.findText("Nova Kid");
    ASSERT_TRUE(name);
    const auto b = name->contentBounds();
    // The portrait has no text to tap by, so the point is worked out from the name: x 110 and 60
    // below the top of the name's bounds. Moving the name on the card moves this point too.
    t.tester().tap(110, b.yMin + 60);
    t.pump(0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "Nova Kid");
}

}  // namespace
