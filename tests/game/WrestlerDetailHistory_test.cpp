// The career history of the details popup: one row per kind of entry, the career and year
// figures of the hired and birthday rows, and the request behind HISTORY.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/libs/GameState.h"
#include "game/libs/Numbers.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::WrestlerHistoryEvent;
using game::detail_popup::BuildHistoryRows;
using game::detail_popup::HistoryRow;
using game::testing::GameTester;

namespace {

// The rows show this as "Mar 05 14:22", without year and seconds.
const char* kDate = "2015-03-05T14:22:09";

// A wrestler whose twelve skills before ageing sum to 600 (an average of 50).
game::Wrestler FiftyEverywhere() {
    game::Wrestler w;
    // Skill codes run from 1, not 0, and each slot is written through the pointer returned for its
    // code.
    for (int code = 1; code <= 12; ++code) *w.SkillOriginalSlot(code) = 50;
    return w;
}

// For entries that make exactly one row. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value; on an empty result a blank row is returned instead of reading
// past the end.
HistoryRow OneRow(int kind, const std::string& details) {
    auto rows = BuildHistoryRows({{kind, kDate, details}}, FiftyEverywhere());
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? HistoryRow{} : rows[0];
}

// Puts a row's lines into one string, so a two-line row reads "first / second" and a row without
// lines gives an empty string.
std::string Text(const HistoryRow& r) {
    std::string s;
    for (const auto& l : r.lines) s += (s.empty() ? "" : " / ") + l;
    return s;
}

TEST(HistoryRows, EachKindReadsItsDetails) {
    struct Case {
        int kind;
        // The layout depends on the kind. Kinds 6 and 7 hold a skill code and optionally an
        // amount, which defaults to 10: "9" reads +10 Power, "13,3" reads +3 Hit Points. Kinds 8
        // and 9 hold round, number of rounds and credits.
        const char* details;
        const char* text;
        bool black;
        eng::Color fill;
    } cases[] = {
        {2, "", "Retired", false, {0, 0, 0, 0.7f}},
        {3, "7", "7x Winning Streak", false, {51 / 255.f, 102 / 255.f, 51 / 255.f, 1}},
        {3, "-4", "-4x Losing Streak", false, {102 / 255.f, 51 / 255.f, 51 / 255.f, 1}},
        {5, "", "Anti Aging", true, {122 / 255.f, 230 / 255.f, 253 / 255.f, 1}},
        {6, "9", "+10 Power", false, {100 / 255.f, 160 / 255.f, 220 / 255.f, 1}},
        {6, "13,3", "+3 Hit Points", false, {100 / 255.f, 160 / 255.f, 220 / 255.f, 1}},
        {7, "2", "-10 Agility", false, {1, 0, 0, 1}},
        {7, "11,-2", "-2 Will Power", false, {1, 0, 0, 1}},
        {8, "6,10,120", "Lost Quorvania in Round 6 of 10", true, {225 / 255.f, 177 / 255.f, 76 / 255.f, 1}},
        {8, "10,10,900", "Lost Quorvania Finals", true, {225 / 255.f, 177 / 255.f, 76 / 255.f, 1}},
        {8, "9,10,500", "Lost Quorvania Semi Finals", true, {225 / 255.f, 177 / 255.f, 76 / 255.f, 1}},
        {8, "8,10,300", "Lost Quorvania Quarter Finals", true, {225 / 255.f, 177 / 255.f, 76 / 255.f, 1}},
        {9, "10,10,5000", "IS THE QUORVANIA CHAMPION!!!", true, {225 / 255.f, 177 / 255.f, 76 / 255.f, 1}},
        {10, "5", "Aging Penalty of -5% to all skills", false, {153 / 255.f, 51 / 255.f, 51 / 255.f, 1}},
        {11,
         "5,1,0,2,0,0,1,0,0,0,1,0,0,3",
         "QUORVANE TRAINING / 5 sessions and 8 improvements",
         true,
         {122 / 255.f, 230 / 255.f, 253 / 255.f, 1}},
        {12, "", "Brought out of retirement!", true, {1, 1, 0, 1}},
        {13, "", "Purchased Age Reduction", true, {122 / 255.f, 230 / 255.f, 253 / 255.f, 1}},
    };
    // In kind 11 the first number is the sessions and the other thirteen are added up: 1 + 2 + 1 +
    // 1 + 3 = 8 improvements. In kind 8 the round is named by its distance from the last: 10 of 10
    // is the final, 9 the semi-final, 8 the quarter-final, and 6 is given by number.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.details);
        HistoryRow r = OneRow(c.kind, c.details);
        EXPECT_EQ(Text(r), c.text);
        EXPECT_EQ(r.blackText, c.black);
        // The tolerance is smaller than one colour step, 1/255 or about 0.004, so a channel that
        // is off by one fails.
        EXPECT_NEAR(r.fill.r, c.fill.r, 1e-3);
        EXPECT_NEAR(r.fill.g, c.fill.g, 1e-3);
        EXPECT_NEAR(r.fill.b, c.fill.b, 1e-3);
        EXPECT_NEAR(r.fill.a, c.fill.a, 1e-3);
        EXPECT_EQ(r.date, "Mar 05 14:22");
        EXPECT_EQ(r.advance, 54);
    }
    // The credits are the third number and are kept as text, apart from the row's lines.
    EXPECT_EQ(OneRow(8, "6,10,120").credits, "120");
    EXPECT_EQ(OneRow(9, "1,2,5000").credits, "5000");
}

TEST(HistoryRows, UnreadableEntriesKeepAFrameAndTheirDateOnly) {
    struct Case {
        int kind;
        const char* details;
    } cases[] = {
        {14, "1"},
        {-1, ""},
        {3, "many"},
        {6, "0"},
        {6, "14,2"},
        {7, "x,2"},
        {8, "6,10"},
        {9, "a,b,c"},
        {11, "5,1,2"},
        {0, "21,1,2"},
        {1, "21,1,2,x,50,50,50,50,50,50,50,50,50,50,50,50"},
        {1, ""},
    };
    // The cases cover unknown kinds, text in place of numbers, skill codes outside 1 to 13 and
    // lists that are too short. The long snapshot has all its fields, but its fame is "x", so a
    // single bad field makes the whole entry unreadable.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.details);
        HistoryRow r = OneRow(c.kind, c.details);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_FALSE(r.snapshot);
        EXPECT_FALSE(r.credits);
        EXPECT_EQ(r.date, "Mar 05 14:22");
        EXPECT_EQ(r.advance, 54);  // a row of its own: the next one is not drawn over it
    }
}

TEST(HistoryRows, KindFourTakesNoRoom) {
    // Kind 4 is left out completely, unlike the unreadable entries above, which keep an empty
    // frame. The rows around it close up in their order.
    auto rows = BuildHistoryRows({{2, kDate, ""}, {4, kDate, "x"}, {5, kDate, ""}}, FiftyEverywhere());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, 2);
    EXPECT_EQ(rows[1].kind, 5);
}

TEST(HistoryRows, DatesThatDoNotReadShowNone) {
    // Month 13 and a date without a time are refused like plain text; the row itself is still
    // built.
    for (const char* d : {"", "2015-13-05T14:22:09", "garbage", "2015-03-05"})
        EXPECT_FALSE(BuildHistoryRows({{2, d, ""}}, FiftyEverywhere())[0].date) << d;
}

// "age,wins,losses,fame" and twelve skills of `skill`, optionally an aging penalty.
std::string Snapshot(int age, int wins, int losses, double fame, double skill,
                     const char* penalty = nullptr) {
    // Gives 16 fields, or 17 with the penalty, which must come last because fields are read by
    // position.
    std::string s = std::to_string(age) + "," + std::to_string(wins) + "," + std::to_string(losses) + "," +
                    game::NumberText(fame);
    for (int i = 0; i < 12; ++i) s += "," + game::NumberText(skill);
    if (penalty) s += std::string(",") + penalty;
    return s;
}

TEST(HistoryRows, BirthdaysCompareWithTheSnapshotBeforeThem) {
    // Newest first: a birthday at 22, one at 21, the hiring; a skill loss between them.
    auto rows = BuildHistoryRows(
        {
            {1, kDate, Snapshot(22, 30, 14, 12.5, 52.5)},
            {7, kDate, "9,-1"},
            {1, kDate, Snapshot(21, 12, 8, 14, 52)},
            {0, kDate, Snapshot(20, 0, 0, 0, 50)},
        },
        FiftyEverywhere());
    ASSERT_EQ(rows.size(), 4u);
    // The hiring is the start of the chain: it has career figures but no year figures, since no
    // snapshot lies before it.
    const HistoryRow& hired = rows[3];
    EXPECT_EQ(Text(hired), "Wrestler Hired");
    EXPECT_TRUE(hired.snapshot);
    EXPECT_EQ(hired.titleSize, 22);
    EXPECT_EQ(hired.advance, 164);
    EXPECT_EQ(hired.career.record, "0 - 0");
    EXPECT_EQ(hired.career.skillAverage, "50.0");
    EXPECT_FALSE(hired.year);

    // Compared with the hiring at 0 - 0: the year equals the career so far, fame rises from 0 to
    // 14 and the average from 50 to 52.
    const HistoryRow& at21 = rows[2];
    EXPECT_EQ(Text(at21), "21st Birthday");
    ASSERT_TRUE(at21.year);
    EXPECT_EQ(at21.career.record, "12 - 8");
    EXPECT_EQ(at21.year->record, "12 - 8");
    EXPECT_EQ(at21.year->fame, "+14");
    EXPECT_EQ(at21.year->skillAverage, "+2.0");

    // Compared with the 21st birthday, past the skill loss between them: wins 30 - 12 = 18, losses
    // 14 - 8 = 6, fame 12.5 - 14 = -1.5, skills 52.5 - 52 = +0.5.
    const HistoryRow& at22 = rows[0];
    EXPECT_EQ(Text(at22), "22nd Birthday");
    ASSERT_TRUE(at22.year);
    EXPECT_EQ(at22.career.fame, "12.5");
    EXPECT_EQ(at22.year->record, "18 - 6");
    EXPECT_EQ(at22.year->fame, "-1.5");
    EXPECT_EQ(at22.year->skillAverage, "+0.5");
}

TEST(HistoryRows, TheOldestBirthdayComparesWithThePresentSkillsAtNoRecord) {
    // With no older snapshot the base is a record of 0 - 0, no fame and the average of the
    // wrestler passed in, here 50. The rise of 0.04 is rounded to one decimal.
    auto rows = BuildHistoryRows({{1, kDate, Snapshot(23, 40, 10, 20, 50.04)}}, FiftyEverywhere());
    ASSERT_TRUE(rows[0].year);
    EXPECT_EQ(Text(rows[0]), "23rd Birthday");
    EXPECT_EQ(rows[0].year->record, "40 - 10");
    EXPECT_EQ(rows[0].year->fame, "+20");
    EXPECT_EQ(rows[0].year->skillAverage, "+0.0");  // a rise too small to show keeps its sign
}

TEST(HistoryRows, AnAgingPenaltyInTheSnapshotLowersItsAverage) {
    // The optional last field is a percentage: 60 less 10% is 54. Without it the plain average
    // stands.
    EXPECT_EQ(OneRow(0, Snapshot(30, 0, 0, 0, 60, "10")).career.skillAverage, "54.0");
    EXPECT_EQ(OneRow(0, Snapshot(30, 0, 0, 0, 60)).career.skillAverage, "60.0");
}

TEST(HistoryRows, OrdinalsByTheLastDigitAndNoFameChangeReadsZero) {
    for (auto [age, text] : {std::pair{24, "24th Birthday"}, std::pair{31, "31st Birthday"},
                             std::pair{33, "33rd Birthday"}, std::pair{11, "11st Birthday"}})
        EXPECT_EQ(Text(OneRow(1, Snapshot(age, 0, 0, 0, 50))), text);
    // With no older snapshot fame is compared with 0, and a difference of zero is written without
    // a sign.
    EXPECT_EQ(OneRow(1, Snapshot(25, 0, 0, 0, 50)).year->fame, "0");
}

TEST(HistoryRows, AnUnreadableSnapshotStaysOutOfTheChain) {
    auto rows = BuildHistoryRows(
        {
            {1, kDate, Snapshot(22, 20, 10, 10, 50)},
            {1, kDate, "21,broken"},
            {1, kDate, Snapshot(21, 5, 5, 4, 50)},
        },
        FiftyEverywhere());
    // The broken entry keeps its row, so the count stays at three, but it does not serve as a base
    // for the year figures.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[1].snapshot);
    ASSERT_TRUE(rows[0].year);
    // 20 - 5 = 15 wins and 10 - 5 = 5 losses.
    EXPECT_EQ(rows[0].year->record, "15 - 5");  // against the 21st birthday that did read
}

// Opens the popup on a wrestler of another manager, passing false where the owner's tests pass
// true. Both names contain a space, so the request has to encode them.
class HistoryViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        t.loadToHub(game::testing::SampleManagerReply());
        // A copy, so changing the names leaves the manager's own record alone.
        rival = std::make_shared<game::Wrestler>(*CurrentManager.Wrestlers.at(0));
        rival->WrestlerName = "Tor Blade";
        rival->ManagerName = "Rival Boss";
        popup = game::WrestlerDetailPopup::Open(rival, false, {}, t.app().scenes().currentScene()->view());
        t.pump(250);
    }

    void PressHistory() {
        // The popup's HISTORY button (the hub has one of its own under the popup).
        t.tester().tap(game::detail_popup::kButtonX[3], game::detail_popup::kButtonY);
        t.pump(50);
    }

    GameTester t;
    game::WrestlerPtr rival;
    std::shared_ptr<game::WrestlerDetailPopup> popup;
};

TEST_F(HistoryViewTest, AsksByNameAndManagerAndListsTheReply) {
    PressHistory();
    EXPECT_TRUE(t.findText("Contacting Server..."));
    ASSERT_EQ(t.requestCount("/wrestler/getHistoryByName"), 1u);
    const std::string url = t.lastUrl("/wrestler/getHistoryByName");
    // The wrestler is asked for by the two names, with the spaces sent as %20.
    EXPECT_NE(url.find("WrestlerName=Tor%20Blade"), std::string::npos) << url;
    EXPECT_NE(url.find("ManagerName=Rival%20Boss"), std::string::npos) << url;
    ASSERT_TRUE(t.reply("/wrestler/getHistoryByName",
                        R"([{"EventID": 3, "EventDate": "2015-03-05T14:22:09", "Details": "7"},)"
                        R"( {"EventID": 8, "EventDate": "2015-02-01T10:00:00", "Details": "6,10,120"}])"));
    t.pump(50);
    EXPECT_FALSE(t.findText("Contacting Server..."));
    // One text from each part of the view: its heading, the manager, and for both entries the
    // line, the date and, for the tournament, the credits.
    for (const char* text : {"Wrestler History", "Manager: Rival Boss", "7x Winning Streak", "Mar 05 14:22",
                             "Lost Quorvania in Round 6 of 10", "120", "Feb 01 10:00"})
        EXPECT_TRUE(t.findText(text)) << text;

    // The back arrow uncovers the main view; the popup is still open.
    ASSERT_TRUE(t.tapImage("images/Back.png"));
    t.pump(50);
    EXPECT_FALSE(t.findText("Wrestler History"));
    // Going back closes the history view only.
    EXPECT_TRUE(popup->Shown());
}

TEST_F(HistoryViewTest, AnEmptyOrUnreadableReplyShowsTheViewWithoutRows) {
    // "false" and an object are valid JSON but no list, and are treated like an empty one. Each
    // pass goes back to the main view, so that the next press reaches the HISTORY button again.
    for (const char* reply : {"[]", "false", "{\"x\": 1}"}) {
        PressHistory();
        ASSERT_TRUE(t.reply("/wrestler/getHistoryByName", reply));
        t.pump(50);
        EXPECT_TRUE(t.findText("Wrestler History")) << reply;
        EXPECT_FALSE(t.findText("Retired")) << reply;
        ASSERT_TRUE(t.tapImage("images/Back.png"));
        t.pump(50);
    }
}

TEST_F(HistoryViewTest, AFailedRequestOpensTheErrorScreen) {
    PressHistory();
    ASSERT_TRUE(t.failRequest("/wrestler/getHistoryByName"));
    // Time for the change to the error scene to finish.
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(HistoryViewTest, TheXOfTheViewClosesTheWholePopup) {
    PressHistory();
    ASSERT_TRUE(t.reply("/wrestler/getHistoryByName", "[]"));
    t.pump(50);
    ASSERT_TRUE(t.findText("Wrestler History"));
    // The view's X lies over the main view's.
    t.tester().tap(game::detail_popup::kPanelRight - 22, 480 - (960 - 50) / 2.0 + 22);
    // The tap lands 22 inside the panel's right and top edges: the top is at 480 - 455 = 25, so y
    // is 47. The wait lets the popup finish closing before its group is checked.
    t.pump(1100);
    EXPECT_TRUE(popup->DetailGroup->isRemoved());
}

TEST_F(HistoryViewTest, AReplyAfterLeavingBuildsNothing) {
    PressHistory();
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    // The reply arrives during the 300 ms slide, when the request is still open but the popup's
    // scene is being left.
    t.pump(100);
    // The list holds an entry that could be shown, so an absent view is due to leaving and not to
    // an empty answer.
    ASSERT_TRUE(t.reply("/wrestler/getHistoryByName", R"([{"EventID": 2, "EventDate": "", "Details": ""}])"));
    t.pump(500);
    EXPECT_EQ(t.scene(), "scenes.Settings");
    EXPECT_FALSE(t.findText("Wrestler History"));
}

}  // namespace
