// The tournament's final results and remaining brackets: which list is asked for, how rows are
// labelled and laid out, byes, and failures that never show an older list.
#include "game/scenes/TournamentWinners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/widgets/ScrollView.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/CompeteTestSupport.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kResults = "/ManagerController/GetTourneyResults";
const char* kRemaining = "/ManagerController/GetTourneyWrestlersRemaining";

// An empty name makes a bye: the row has no WrestlerName at all and an empty ManagerName. The
// rating of 45.67 appears on screen as 456, ten times the value with the rest cut off; rounding
// would give 457.
std::string Row(const std::string& name) {
    if (name.empty()) return R"({"ManagerName": ""})";
    return R"({"WrestlerName": ")" + name +
           R"(", "ManagerName": "Gym", "Age": 25, "Wins": 12, "Losses": 3, "RatingPoints": 45.67, "Picture": "3,1,1,{ 0~0~0~1},{ 1~1~1~1},1,1,1,1,1"})";
}

std::string Rows(std::initializer_list<const char*> names) {
    // The text starts as a lone bracket of length 1, so the length tells whether a row is already
    // there and a comma is needed.
    std::string out = "[";
    for (const char* n : names) out += (out.size() > 1 ? "," : "") + Row(n);
    return out + "]";
}

class TournamentWinnersTest : public ::testing::Test {
  protected:
    void SetUp() override { t.loadToHub(game::testing::SampleManagerReply()); }
    // The view has to be set before the scene opens, as it decides which list is asked for: 1 asks
    // for the final results, 0 and 2 for the remaining brackets.
    void open(int view) {
        CurrentManager.TournamentWinnerView = view;
        game::OpenScene(game::scene::TournamentWinners, eng::SceneEffect::None, 0);
        t.pump(0);
    }
    std::shared_ptr<eng::ScrollView> list() { return game::testing::FindList(t.tester().stage()); }
    GameTester t;
};

TEST(TournamentWinnersRules, PlaceLabelsByPosition) {
    const char* labels[] = {"CHAMPION!!!",        "Lost Finals",        "Lost Semifinals",
                            "Lost Semifinals",    "Lost Quarterfinals", "Lost Quarterfinals",
                            "Lost Quarterfinals", "Lost Quarterfinals", "Lost Quarterfinals"};
    // Places 3 and 4 share a label, and so do those from 5 on. The ninth place goes one past the
    // top eight and still reads as a lost quarterfinal.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(game::FinalPlaceLabel(i + 1), labels[i]) << i + 1;
}

TEST_F(TournamentWinnersTest, FinalResultsAreAskedAfter500msAndKeepTheirFixedHeight) {
    open(1);
    // The request leaves at exactly 500 ms: none at 499, one at 500.
    t.pump(499);
    EXPECT_EQ(t.requestCount(kResults), 0u);
    t.pump(1);
    EXPECT_EQ(t.requestCount(kResults), 1u);
    EXPECT_EQ(t.requestCount(kRemaining), 0u);
    t.reply(kResults, Rows({"Ace", "Bo", "Cy"}));
    t.pump(0);
    EXPECT_TRUE(t.findText("Top 8 Finishers in Quorvania"));
    EXPECT_TRUE(t.findText("CHAMPION!!!"));
    EXPECT_TRUE(t.findText("Lost Finals"));
    EXPECT_TRUE(t.findText("Lost Semifinals"));
    EXPECT_TRUE(t.findText("Record: 12W - 3L"));
    EXPECT_TRUE(t.findText("Manager: Gym"));
    EXPECT_TRUE(t.findText("456"));
    ASSERT_TRUE(list());
    // The height is that of eight rows, 220 + 8 * 260 = 2300, even though only three came.
    EXPECT_FLOAT_EQ(list()->contentHeight(), 2300);
}

TEST_F(TournamentWinnersTest, RemainingBracketsShowByesAndGrowWithTheRows) {
    for (int view : {0, 2}) {
        open(view);
        t.pump(500);
        ASSERT_EQ(t.requestCount(kRemaining), 1u) << view;
        t.reply(kRemaining, Rows({"Ace", "", "Cy"}));
        t.pump(0);
        EXPECT_TRUE(t.findText("Remaining Brackets"));
        EXPECT_TRUE(t.findText("BYE"));
        EXPECT_TRUE(t.findText("Advance to next round"));
        EXPECT_EQ(t.findText("CHAMPION!!!"), nullptr);
        ASSERT_TRUE(list());
        // Here the height follows the answer: a head of 220 and 260 for each row, 1000 for these
        // three. The bye takes a full row like the others.
        EXPECT_FLOAT_EQ(list()->contentHeight(), 220 + 3 * 260);
        game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
        t.pump(500);
        // The recorded requests are dropped so that the second view can again expect a count of
        // exactly one.
        t.http().clear();
    }
}

TEST_F(TournamentWinnersTest, AnEmptyListShowsTheHeadingAlone) {
    open(2);
    t.pump(500);
    t.reply(kRemaining, "[]");
    t.pump(0);
    EXPECT_TRUE(t.findText("Remaining Brackets"));
    // An empty list is a valid answer: the head's 220 remains and no error screen opens.
    EXPECT_FLOAT_EQ(list()->contentHeight(), 220);
}

TEST_F(TournamentWinnersTest, AFailureOrANonListNeverShowsTheOlderList) {
    open(2);
    t.pump(500);
    // A first visit succeeds, so that there is an older list which a failed visit could wrongly
    // show.
    t.reply(kRemaining, Rows({"Old Timer"}));
    t.pump(0);
    ASSERT_TRUE(t.findText("Old Timer"));
    game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
    t.pump(600);

    // The first round fails the request, the second answers with an object where a list is
    // expected. Both must end on the error screen.
    for (int attempt = 0; attempt < 2; ++attempt) {
        open(1);
        t.pump(500);
        if (attempt == 0)
            t.failRequest(kResults);
        else
            t.reply(kResults, "{\"not\": \"a list\"}");
        t.pump(0);
        // Checked before the error screen has had its 400 ms, while the winners' scene could still
        // draw the old rows.
        EXPECT_EQ(t.findText("Old Timer"), nullptr);
        t.pump(400);
        EXPECT_EQ(t.scene(), game::scene::ServerError) << attempt;
    }
}

TEST_F(TournamentWinnersTest, AnAnswerMeantForAnEarlierVisitIsNotTaken) {
    open(2);
    t.pump(500);  // asked, never answered
    game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
    t.pump(600);
    open(1);
    t.pump(500);
    ASSERT_EQ(t.requestCount(kResults), 1u);
    // The first visit's answer arrives while the second waits for the other list. It must be
    // dropped: no row appears, the loading text stays, and the visit's own answer is still taken
    // afterwards.
    t.reply(kRemaining, Rows({"Stale Bracket"}));
    t.pump(0);
    EXPECT_EQ(t.findText("Stale Bracket"), nullptr);
    EXPECT_TRUE(t.findText("Loading Tournament Results..."));
    t.reply(kResults, Rows({"Champ"}));
    t.pump(0);
    EXPECT_TRUE(t.findText("Champ"));
}

}  // namespace

namespace {

// The row describes a wrestler from the manager's own roster, and the details still open with the
// history but without MATCHES and RENAME. What counts is the screen they were opened from, not
// whose wrestler it is.
TEST_F(TournamentWinnersTest, APortraitOpensTheDetailsWithoutTheOwnersActionsEvenForOwnWrestlers) {
    open(1);
    t.pump(500);
    t.reply(
        kResults,
        R"([{"WrestlerID": 100, "WrestlerName": "Rex Thunder", "ManagerName": "Test Manager", "Age": 25, "Wins": 12, "Losses": 3, "RatingPoints": 4, "Picture": "3,1,1,{ 0~0~0~1},{ 1~1~1~1},1,1,1,1,1"}])");
    t.pump(0);
    auto name = t.findText("Rex Thunder");
    ASSERT_TRUE(name);
    const auto b = name->contentBounds();
    // The tap is placed relative to the name, at x 130 and 75 below the name's top edge, so it
    // follows the row if the head changes height.
    t.tester().tap(20 + 110, b.yMin + 75);
    t.pump(1000);
    EXPECT_TRUE(t.findText("HISTORY"));
    EXPECT_EQ(t.findText("MATCHES"), nullptr);
    EXPECT_EQ(t.findText("RENAME"), nullptr);
}

}  // namespace
