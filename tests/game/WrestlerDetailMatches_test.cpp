// The recent matches of the details popup and the replay they hand to the match screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;
namespace dp = game::detail_popup;

namespace {

// The question mark matters in kOne: "/wrestler/getMatch" alone is also the start of the list's
// path, so it could not tell the two requests apart.
const char* kList = "/wrestler/getMatches";
const char* kOne = "/wrestler/getMatch?";

// Builds one JSON object; callers add the list's brackets and commas. The picture is inserted as
// it stands, so it brings its own quotation marks, and "null" becomes a JSON null.
std::string Entry(long long id, const std::string& start, int result, long long lfm, int length, int ranking,
                  const std::string& mini = "0,4,2",
                  const char* picture = "\"3,2,1,{ 0~0~0~1},{ 1~1~1~1},50,22,2,61,10\"") {
    return "{\"MatchHistoryID\": " + std::to_string(id) + ", \"MatchStart\": \"" + start +
           "\", \"OpponentName\": \"Opp" + std::to_string(id) + "\", \"OpponentPicture\": " + picture +
           ", \"OpponentRating\": 12.34, \"MiniDetails\": \"" + mini +
           "\", \"Result\": " + std::to_string(result) + ", \"LookingForMatchID\": " + std::to_string(lfm) +
           ", \"MatchLength\": " + std::to_string(length) +
           ", \"WrestlerRanking\": " + std::to_string(ranking) + "}";
}

// A short finished match between our Rex Thunder (id 100) and Tor Blade.
std::string MatchReply() {
    // Commas separate the fields of this line, so the picture, which Entry writes with commas, has
    // dashes here to stay a single field.
    auto side = [](const char* name, const char* manager) {
        std::string line =
            std::string(name) + ",31,12,-11,29,7,118,mgr,3-2-1-{ 0~0~0~1}-{ 1~1~1~1}-50-22-2-61-10,4.5";
        for (int i = 0; i < 12; ++i) line += ",50";
        return line + ",17,WWLWLLWWLWWL," + manager + ",0,0";
    };
    // The doubled backslashes leave \r\n as JSON escapes, which the JSON parser turns into line
    // breaks; raw breaks inside a JSON string would be invalid.
    std::string t =
        side("Rex Thunder", "Test Manager") + "\\r\\n" + side("Tor Blade", "Rival Boss") + "\\r\\n";
    t += "W,2,2,10~\\r\\nW,3,2,20~\\r\\n0\\r\\n0\\r\\n0,x,10,x,12\\r\\nEND\\r\\n0,0.5,-0.25\\r\\nx,2,3,10~"
         "\\r\\n3~\\r\\n";
    // The ranking 61 differs from the 40 and 52 the replay tests expect, so they would notice if
    // the ranking handed over came from this reply.
    return R"({"MatchResult": {"MatchDetails": ")" + t + R"(", "WrestlerID": 100, "WrestlerRanking": 61}})";
}

// Starts each test with the owner's popup open over the hub. Requests stay unanswered until a test
// calls reply or failRequest, and time moves on through pump, so tests can stop between a press,
// its request and the answer.
class MatchesViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        t.loadToHub(game::testing::SampleManagerReply());
        own = CurrentManager.Wrestlers.at(0);
        own->Ranking = 40;
        popup = game::WrestlerDetailPopup::Open(own, true, {}, t.app().scenes().currentScene()->view());
        t.pump(250);
        // Opening the owner's popup makes its wrestler current. Clearing that here lets the tests
        // see that the matches view sets it again.
        CurrentManager.CurrentWrestler.reset();
    }

    // The 60 ms outlast the 50 ms between press and request, so the list request is waiting for an
    // answer on return.
    void PressMatches() {
        t.tester().tap(dp::kButtonX[2], dp::kButtonY);
        t.pump(60);
    }

    // A failed ASSERT_TRUE leaves this helper but not the calling test, which then runs on without
    // a list.
    void OpenList(const std::string& reply) {
        PressMatches();
        ASSERT_TRUE(t.reply(kList, reply));
        t.pump(50);
    }

    // The replay mark of row i (from 0) of the list.
    void TapReplay(int i) {
        // Works out to 480 - 455 + 125 = 150, the top of the first row. Rows are 94 apart, so the
        // tap for row 2 lands at y = 150 + 188 + 42 = 380.
        const double top = 480 - (960 - 50) / 2.0 + 125;
        t.tester().tap(300 + 20 + 262, float(top + 94 * i + 42));
        t.pump(50);
    }

    // Declared first and so destroyed last, after the wrestler and popup pointers below have been
    // released.
    GameTester t;
    game::WrestlerPtr own;
    std::shared_ptr<game::WrestlerDetailPopup> popup;
};

TEST_F(MatchesViewTest, AsksFiftyMillisecondsAfterThePressForThePopupsWrestler) {
    t.tester().tap(dp::kButtonX[2], dp::kButtonY);
    t.pump(30);
    EXPECT_TRUE(t.findText("Contacting Server..."));
    EXPECT_EQ(CurrentManager.CurrentWrestler, own);
    EXPECT_EQ(t.requestCount(kList), 0u);
    t.pump(30);
    ASSERT_EQ(t.requestCount(kList), 1u);
    EXPECT_NE(t.lastUrl(kList).find("WrestlerID=100"), std::string::npos);
}

TEST_F(MatchesViewTest, RowsShowDateOpponentFameRecordMarkAndLength) {
    // Rating 12.34 shows as fame 123, length 61 as 610 seconds or 10:10, and "0,4,2" as 4 wins and
    // 2 losses.
    OpenList("[" + Entry(7, "2015-03-07T14:05:00", 1, 0, 61, 50) + "," +
             Entry(6, "2015-03-06T09:00:00", -2, -100, 5, 52, "0,1", "null") + "]");
    for (const char* text : {"Recent Matches", "Mar 07 14:05", "vs Opp7", "123", "4W - 2L", "W", "10:10",
                             "Mar 06 09:00", "vs Opp6", "DQL", "0:50"})
        EXPECT_TRUE(t.findText(text)) << text;
    // MiniDetails of two fields: no record line for that row, and no portrait without a picture.
    EXPECT_EQ(t.tester().findTexts("4W - 2L").size(), 1u);
    ASSERT_TRUE(t.tapImage("images/Back.png"));
    t.pump(50);
    EXPECT_FALSE(t.findText("Recent Matches"));
    EXPECT_TRUE(popup->Shown());
}

TEST(MatchRows, MarksTintsAndOutlines) {
    // The mark and tint follow Result alone, the outline LookingForMatchID alone: -100 gives one
    // colour, other negative values a second, and zero or above no outline. Results outside the
    // four known ones get no mark and no red.
    struct Case {
        int result;
        long long lookingForMatchID;
        const char* mark;
        float tintRed;
        double outline;
        float outlineGreen;
    } cases[] = {
        {-2, 0, "DQL", 0.4f, 0, 0},        {-1, 57, "L", 0.4f, 0, 0},
        {1, -100, "W", 0.2f, 4, 0.8f},     {2, -1, "DQW", 0.2f, 4, 215 / 255.f},
        {0, -7, "", 0.0f, 4, 215 / 255.f}, {5, 0, "", 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        game::MatchHistoryEntry m;
        m.Result = c.result;
        m.LookingForMatchID = c.lookingForMatchID;
        const dp::MatchRowLook look = dp::RowLook(m);
        EXPECT_EQ(look.mark, c.mark) << c.result;
        EXPECT_FLOAT_EQ(look.tint.r, c.tintRed) << c.result;
        EXPECT_EQ(look.outline, c.outline) << c.lookingForMatchID;
        if (c.outline > 0) {
            EXPECT_FLOAT_EQ(look.outlineColour.g, c.outlineGreen) << c.lookingForMatchID;
        }
    }
}

TEST_F(MatchesViewTest, LengthsInTenSecondUnits) {
    OpenList("[" + Entry(1, "2015-03-07T14:05:00", 1, 0, 0, 1) + "," +
             Entry(2, "2015-03-07T14:05:00", 1, 0, 6, 1) + "]");
    EXPECT_TRUE(t.findText("0:00"));
    EXPECT_TRUE(t.findText("1:00"));
}

TEST_F(MatchesViewTest, ReplayingTheNewestHandsOverTheRankingNow) {
    // The three rankings differ from each other and from the wrestler's present 40. The newest row
    // has no later match to take a ranking from, so 40 is expected and not the row's own 50.
    OpenList("[" + Entry(7, "2015-03-07T14:05:00", 1, 0, 61, 50) + "," +
             Entry(6, "2015-03-06T09:00:00", -1, 0, 5, 52) + "," +
             Entry(5, "2015-03-05T09:00:00", -1, 0, 5, 55) + "]");
    TapReplay(0);
    EXPECT_TRUE(t.findText("Loading Match Details..."));
    ASSERT_EQ(t.requestCount(kOne), 1u);
    EXPECT_NE(t.lastUrl(kOne).find("MatchHistoryID=7"), std::string::npos);
    ASSERT_TRUE(t.reply(kOne, MatchReply()));
    t.pump(50);
    EXPECT_EQ(CurrentManager.PostMatchRanking, 40);
    ASSERT_TRUE(CurrentManager.Match);
    EXPECT_EQ(CurrentManager.Match->WrestlerID, 100);
    EXPECT_EQ(CurrentManager.CurrentWrestler, own);
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.WrestlingMatch");
    // A replay sends no manager reload.
    t.pump(2000);
    EXPECT_EQ(t.requestCount("/api/manager?"), 1u);
}

TEST_F(MatchesViewTest, ReplayingAnOlderRowHandsOverTheNextNewerRowsRankingBefore) {
    OpenList("[" + Entry(7, "2015-03-07T14:05:00", 1, 0, 61, 50) + "," +
             Entry(6, "2015-03-06T09:00:00", -1, 0, 5, 52) + "," +
             Entry(5, "2015-03-05T09:00:00", -1, 0, 5, 55) + "]");
    TapReplay(2);
    EXPECT_NE(t.lastUrl(kOne).find("MatchHistoryID=5"), std::string::npos);
    ASSERT_TRUE(t.reply(kOne, MatchReply()));
    t.pump(50);
    // A row holds the ranking before its match, so the ranking after match 5 is the one before
    // match 6: 52, not the row's own 55.
    EXPECT_EQ(CurrentManager.PostMatchRanking, 52);
}

TEST_F(MatchesViewTest, AMatchTextThatDoesNotReadOpensTheErrorScreen) {
    OpenList("[" + Entry(7, "2015-03-07T14:05:00", 1, 0, 61, 50) + "]");
    TapReplay(0);
    // The reply is valid JSON and its text even has the END line, so the failure comes from
    // reading the match text itself.
    ASSERT_TRUE(t.reply(kOne, R"({"MatchResult": {"MatchDetails": "garbage\r\nEND", "WrestlerID": 100}})"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(MatchesViewTest, FailuresOpenTheErrorScreen) {
    PressMatches();
    ASSERT_TRUE(t.failRequest(kList));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(MatchesViewTest, AReplyWithoutItsMatchOpensTheErrorScreen) {
    OpenList("[" + Entry(7, "2015-03-07T14:05:00", 1, 0, 61, 50) + "]");
    TapReplay(0);
    ASSERT_TRUE(t.reply(kOne, "{}"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(MatchesViewTest, AnEmptyOrUnreadableListShowsTheViewWithoutRows) {
    // Both replies go through the same popup, so the second round also checks that the list can be
    // opened again after Back.
    for (const char* reply : {"[]", "null"}) {
        OpenList(reply);
        EXPECT_TRUE(t.findText("Recent Matches")) << reply;
        EXPECT_FALSE(t.findText("Loading Match Details..."));
        ASSERT_TRUE(t.tapImage("images/Back.png"));
        t.pump(50);
    }
}

TEST_F(MatchesViewTest, LeavingBeforeTheAskSendsNothing) {
    t.tester().tap(dp::kButtonX[2], dp::kButtonY);
    // PressMatches would wait past the 50 ms and send the request; 20 ms leaves it pending when
    // the scene changes.
    t.pump(20);
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    t.pump(500);
    EXPECT_EQ(t.requestCount(kList), 0u);
}

TEST_F(MatchesViewTest, AReplayAnswerAfterLeavingChangesNothing) {
    OpenList("[" + Entry(7, "2015-03-07T14:05:00", 1, 0, 61, 50) + "]");
    TapReplay(0);
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    t.pump(100);
    // The answer is a good one and arrives during the 300 ms slide, so an unchanged state can only
    // be due to having left.
    ASSERT_TRUE(t.reply(kOne, MatchReply()));
    t.pump(600);
    EXPECT_EQ(t.scene(), "scenes.Settings");
    EXPECT_FALSE(CurrentManager.ReplayingMatch);
}

}  // namespace
