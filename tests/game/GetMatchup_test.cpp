// The matchup: the match request and its polls as the player sees them, the ring notice, the
// failures, and the head-to-head once the match is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/display/Resources.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kRequest = "/wrestler/lookingForMatch2";
const char* kPoll = "/wrestler/lookingForCompletedMatch";

std::string WrestlerLine(const std::string& name, const std::string& manager, double skill,
                         const std::string& extra) {
    std::string line =
        name + ",31,12,-11,29,7,118,mgr," + "3-2-1-{ 0~0~0~1}-{ 1~1~1~1}-50-22-2-61-10" + ",4.5";
    for (int i = 0; i < 12; ++i) line += "," + std::to_string(int(skill));
    return line + ",17,WWLWLLWWLWWL," + manager + extra;
}

// A finished match: the opponent Tor Blade (skills 50, a 20% sponsorship, affinity 4, traits 5
// and 7: 74.0 in all) against our wrestler, who carried trait 9.
std::string MatchText(bool withTraitLines = true) {
    std::string t;
    t += WrestlerLine("Rex Thunder", "Test Manager", 51, ",10") + "\r\n";
    t += WrestlerLine("Tor Blade", "Rival Boss", 50, ",0,0") + "\r\n";
    t += "W,2,2,10~W,1,3,5~\r\n";
    t += "W,3,2,20~S,1,2,99~\r\n";
    t += "0\r\n0\r\n";
    t += "0,x,10,x,12\r\n1,x,31,x,8\r\nEND\r\n";
    t += "0,0.5,-0.25\r\n";
    t += "x,2,3,10~\r\n";
    t += "3~\r\n";
    if (withTraitLines) t += "Traits1:9~\r\nTraits2:5~7~\r\nAffinity1:2\r\nAffinity2:4\r\n";
    return t;
}

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

std::string PollResult(const std::string& matchText) {
    return R"({"MatchResult": {"MatchDetails": ")" + JsonEscape(matchText) +
           R"(", "WrestlerID": 100, "WrestlerRanking": 50}})";
}

class GetMatchupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.loadToHub(game::testing::SampleManagerReply());
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        wrestler = CurrentManager.Wrestlers.at(0);
        CurrentManager.CurrentWrestler = wrestler;
        // The worked figure: twelve skills of 51 (612), 10% ageing, cards of 10 and 5, and an
        // affinity count of 6 (red 4 and wild 2).
        for (int code = 1; code <= 12; ++code) *wrestler->SkillSlot(code) = 51;
        wrestler->AgingPenalty = 10;
        wrestler->CurrentSponsorshipID = 501;
        wrestler->WrestlerCard = 502;
        wrestler->ManagerCard = 0;
        wrestler->WrestlerAffinity = 1;
        CurrentManager.AffinityRed = 4;
        CurrentManager.AffinityWild = 2;
    }

    void Open() {
        game::OpenScene("scenes.GetMatchup", eng::SceneEffect::None, 0);
        t.pump(1);
        ASSERT_EQ(t.scene(), "scenes.GetMatchup");
    }

    // Opens the screen and answers the request with a request id.
    void OpenAndAnswer(const std::string& answer) {
        Open();
        t.pump(250);
        ASSERT_TRUE(t.reply(kRequest, answer));
        t.pump(1);
    }

    // Through the first poll to the result.
    void OpenToResult(const std::string& matchText) {
        OpenAndAnswer("77");
        t.pump(8100);
        ASSERT_TRUE(t.reply(kPoll, PollResult(matchText)));
        t.pump(50);
    }

    // The x centre of the topmost text with that content (-1 when there is none).
    float CentreX(const std::string& text) const {
        auto o = t.findText(text);
        return o ? o->contentBounds().centerX() : -1;
    }

    GameTester t;
    game::WrestlerPtr wrestler;
};

TEST_F(GetMatchupTest, RequestGoesOut200msAfterOpeningWithTheThreeCards) {
    wrestler->ManagerCard = 901;
    Open();
    t.pump(150);
    EXPECT_EQ(t.requestCount(kRequest), 0u);
    EXPECT_TRUE(t.findText("Finding Worthy Opponent..."));
    t.pump(60);
    ASSERT_EQ(t.requestCount(kRequest), 1u);
    const std::string url = t.lastUrl(kRequest);
    for (const char* part :
         {"WrestlerID=100", "SponsorshipID=501", "WrestlerCardID=502", "ManagerCardID=901"})
        EXPECT_NE(url.find(part), std::string::npos) << part << " in " << url;
}

TEST_F(GetMatchupTest, LeavingWithin200msSendsNothing) {
    // Leaving at once, or with a slide still running when the 200 ms are up.
    for (eng::SceneEffect effect : {eng::SceneEffect::None, eng::SceneEffect::SlideLeft}) {
        Open();
        t.pump(100);
        game::OpenScene("scenes.GameMainMenu", effect, 300);
        t.pump(500);
        EXPECT_EQ(t.scene(), "scenes.GameMainMenu") << int(effect);
        EXPECT_EQ(t.requestCount(kRequest), 0u) << int(effect);
    }
}

// The match screen's ring is decoded on threads while the matchup waits for the match; a way
// out to elsewhere hands what was decoded for it to the picture cache.
TEST_F(GetMatchupTest, TheRingIsDecodedAheadWhileTheMatchupWaits) {
    const char* ring[] = {"images/Ring2.jpg", "images/Ring3.png"};
    eng::trimImageCache(0);
    Open();
    for (const char* path : ring) EXPECT_TRUE(eng::imagePreloading(path)) << path;
    t.pump(100);
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(100);
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
    for (int i = 0; i < 2000 && (eng::imagePreloading(ring[0]) || eng::imagePreloading(ring[1])); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.pump(33);
    }
    for (const char* path : ring) EXPECT_FALSE(eng::imagePreloading(path)) << path;
}

TEST_F(GetMatchupTest, TheBackKeyWhileTheScreenSlidesInSendsNothing) {
    // From the match setup, the matchup slides in over 300 ms; the key comes 100 ms in.
    game::OpenScene("scenes.SetupMatch", eng::SceneEffect::None, 0);
    t.pump(1);
    game::OpenScene("scenes.GetMatchup", eng::SceneEffect::SlideLeft, 300);
    t.pump(100);
    ASSERT_EQ(t.scene(), "scenes.GetMatchup");
    ASSERT_TRUE(t.tester().key("back"));
    t.pump(1000);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(t.requestCount(kRequest), 0u);
}

TEST_F(GetMatchupTest, TheBackKeyWaitsForTheMatchsAnswer) {
    OpenAndAnswer("77");
    ASSERT_TRUE(t.tester().key("back"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GetMatchup");  // the match is on: the player sees it
}

TEST_F(GetMatchupTest, PollsFirstAfterFourToEightSecondsThenEveryTwoAndGivesUpAfterEight) {
    OpenAndAnswer("77");
    t.pump(3950);
    EXPECT_EQ(t.requestCount(kPoll), 0u);
    t.pump(4100);
    ASSERT_EQ(t.requestCount(kPoll), 1u);
    EXPECT_NE(t.lastUrl(kPoll).find("LookingForMatchID=77"), std::string::npos);
    for (size_t n = 2; n <= 8; ++n) {
        ASSERT_TRUE(t.reply(kPoll, "null"));
        t.pump(1900);
        EXPECT_EQ(t.requestCount(kPoll), n - 1);
        t.pump(200);
        ASSERT_EQ(t.requestCount(kPoll), n);
        EXPECT_EQ(t.scene(), "scenes.GetMatchup");
    }
    ASSERT_TRUE(t.reply(kPoll, "null"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
    t.pump(5000);
    EXPECT_EQ(t.requestCount(kPoll), 8u);
}

TEST_F(GetMatchupTest, RingNoticeOnMinusThreeWithBackToTheHub) {
    OpenAndAnswer("-3");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GetMatchup");
    EXPECT_TRUE(t.findText("Your wrestler is waiting for a match but"));
    EXPECT_TRUE(t.findText("there may be some issues with the ring."));
    EXPECT_TRUE(t.findText("Please check back later."));
    EXPECT_FALSE(CurrentManager.Match);
    EXPECT_EQ(t.requestCount(kPoll), 0u);
    // The notice covers the screen: the help icon under it does not react.
    ASSERT_TRUE(t.tapImage("images/Help.png"));
    t.pump(100);
    EXPECT_FALSE(t.findText("Get Matchup Help"));

    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
}

TEST_F(GetMatchupTest, EveryOtherFailureOpensTheConnectionErrorScreen) {
    struct Case {
        const char* what;
        const char* answer;     // nullptr: the transfer fails
        const char* pollReply;  // for a positive answer: what the first poll brings
    } cases[] = {
        {"answer 0", "0", nullptr},
        {"answer -1", "-1", nullptr},
        {"answer -7", "-7", nullptr},
        {"no number", "busy", nullptr},
        {"failed request", nullptr, nullptr},
        {"result without match text", "77", R"({"MatchResult": {"MatchDetails": "", "WrestlerID": 100}})"},
        {"malformed match text", "77",
         R"({"MatchResult": {"MatchDetails": "garbage\r\nEND", "WrestlerID": 100}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentManager.CurrentWrestler = wrestler;
        CurrentManager.Match.reset();
        Open();
        t.pump(250);
        if (c.answer)
            ASSERT_TRUE(t.reply(kRequest, c.answer));
        else
            ASSERT_TRUE(t.failRequest(kRequest));
        if (c.pollReply) {
            t.pump(8100);
            ASSERT_TRUE(t.reply(kPoll, c.pollReply));
        }
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.ServerError");
        EXPECT_FALSE(t.findText("WRESTLE"));
        // Back to a fresh record for the next case (the error screen empties it).
        game::OpenScene("scenes.InitializeManagerFromServer", eng::SceneEffect::None, 0);
        t.pump(600);
        ASSERT_TRUE(t.reply("/api/manager?", game::testing::SampleManagerReply()));
        t.pump(1000);
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        wrestler = CurrentManager.Wrestlers.at(0);
    }
}

TEST_F(GetMatchupTest, WhileWaitingTheOwnSideShowsItsFirstRowsOnly) {
    Open();
    EXPECT_TRUE(t.findText("REX THUNDER"));
    EXPECT_TRUE(t.findText("Test Manager"));
    EXPECT_TRUE(t.findText("45.9"));
    EXPECT_TRUE(t.findText("+6.9"));
    EXPECT_TRUE(t.findText("+2.0"));
    EXPECT_FALSE(t.findText("-5.0"));
    EXPECT_FALSE(t.findText("49.8"));
    EXPECT_DOUBLE_EQ(wrestler->CardBonuses, 15);
    for (const char* label : {"Age", "Fame", "World Rank", "Record", "Last 10", "Base Skill Average",
                              "Bonuses", "Affinity", "Traits", "Adjusted Skill Average"})
        EXPECT_TRUE(t.findText(label)) << label;

    // The own portrait reacts while waiting, as the details of the manager's own wrestler.
    wrestler->ManagerName = "";
    t.tester().tap(170, 248);
    t.pump(250);
    EXPECT_EQ(wrestler->ManagerName, "Test Manager");
    EXPECT_EQ(t.scene(), "scenes.GetMatchup");
    // His details without the owner's actions: the training line and HISTORY only.
    EXPECT_TRUE(t.findText("Training: 3"));
    EXPECT_TRUE(t.findText("HISTORY"));
    EXPECT_FALSE(t.findText("RENAME"));
}

TEST_F(GetMatchupTest, TheOpponentsPortraitShowsHisDetailsFromTheMatchText) {
    OpenToResult(MatchText());
    ASSERT_EQ(t.scene(), "scenes.GetMatchup");
    t.tester().tap(470, 248);
    t.pump(250);
    for (const char* text : {"TOR BLADE", "Manager: Rival Boss", "29", "#17", "31 - 12", "HISTORY"})
        EXPECT_TRUE(t.findText(text)) << text;
    // A match text carries no training figure: that line is left out.
    EXPECT_FALSE(t.findText("Training: 0"));
    EXPECT_FALSE(t.findText("RENAME"));
    EXPECT_TRUE(t.findImage("images/Trait5.png"));
    EXPECT_TRUE(t.findImage("images/Trait7.png"));
}

TEST_F(GetMatchupTest, AResultShowsBothFiguresAndWrestleOpensTheMatch) {
    OpenToResult(MatchText());
    ASSERT_EQ(t.scene(), "scenes.GetMatchup");
    EXPECT_FALSE(t.findText("Finding Worthy Opponent..."));
    ASSERT_TRUE(CurrentManager.Match);
    EXPECT_EQ(CurrentManager.Match->WrestlerID, 100);
    EXPECT_DOUBLE_EQ(CurrentManager.Match->Wrestler2.CardBonuses, 20);

    // Own side, left: the trait text of the match completes the figure.
    struct Row {
        const char* text;
        bool left;
    } rows[] = {
        {"45.9", true},  {"+6.9", true},       {"+2.0", true},        {"-5.0", true},
        {"49.8", true},  {"TOR BLADE", false}, {"Rival Boss", false}, {"29", false},
        {"45", false},   {"#17", false},       {"31 - 12", false},    {"x-11", false},
        {"50.0", false}, {"+10.0", false},     {"+4.0", false},       {"74.0", false},
    };
    for (const Row& r : rows) {
        const float x = CentreX(r.text);
        ASSERT_GE(x, 0) << r.text;
        if (r.left)
            EXPECT_LT(x, 320) << r.text;
        else
            EXPECT_GT(x, 320) << r.text;
    }
    // Traits 5 and 7 give the opponent +10.0 under Traits as well as his sponsorship's +10.0.
    EXPECT_EQ(t.tester().findTexts("+10.0").size(), 2u);
    // The opponent's two trait icons and a legend on tap.
    EXPECT_TRUE(t.findImage("images/Trait5.png"));
    EXPECT_TRUE(t.findImage("images/Trait7.png"));

    // The match screen finds the match, the wrestler and the ranking before the match.
    t.app().scenes().registerScene("scenes.WrestlingMatch", [] { return std::make_unique<eng::Scene>(); });
    ASSERT_TRUE(t.tapImage("images/ButtonCircleMatches.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.WrestlingMatch");
    EXPECT_EQ(CurrentManager.CurrentWrestler, wrestler);
    ASSERT_TRUE(CurrentManager.LastMatchHistory);
    EXPECT_EQ(CurrentManager.LastMatchHistory->WrestlerRanking, 50);
}

// Long names run out to the screen's edges, where the trait icons stand.
TEST_F(GetMatchupTest, TraitIconsLeaveTheNamesClear) {
    wrestler->WrestlerName = "Bartholomew Thunderstrike-Montgomery";
    wrestler->Traits = std::string("1,2,3");
    CurrentManager.ManagerName = "Maximilian Bartholomew of the Iron Federation";
    OpenToResult(MatchText());
    std::vector<eng::Bounds> lines;
    for (const char* text : {"BARTHOLOMEW THUNDERSTRIKE-MONTGOMERY",
                             "Maximilian Bartholomew of the Iron Federation", "TOR BLADE", "Rival Boss"}) {
        auto line = t.findText(text);
        ASSERT_TRUE(line) << text;
        lines.push_back(line->contentBounds());
    }
    int icons = 0;
    for (const char* trait : {"images/Trait1.png", "images/Trait2.png", "images/Trait3.png",
                              "images/Trait5.png", "images/Trait7.png"}) {
        auto icon = t.findImage(trait);
        ASSERT_TRUE(icon) << trait;
        ++icons;
        // The white square around the picture is a little larger than it.
        const eng::Bounds b = icon->contentBounds();
        for (const eng::Bounds& l : lines) {
            const bool apart =
                b.xMax + 4 <= l.xMin || l.xMax <= b.xMin - 4 || b.yMax + 4 <= l.yMin || l.yMax <= b.yMin - 4;
            EXPECT_TRUE(apart) << trait;
        }
    }
    EXPECT_EQ(icons, 5);
}

TEST_F(GetMatchupTest, OnlyTraitNumbersOneToTenDraw) {
    wrestler->Traits = std::string("1,../../x,11,0");
    std::string text = MatchText();
    text.replace(text.find("Traits2:5~7~"), 12, "Traits2:5~../y~12~7~");
    OpenToResult(text);
    std::vector<std::string> traits;
    for (const std::string& line : t.tester().dumpLines())
        if (auto at = line.find("images/Trait"); at != std::string::npos)
            traits.push_back(line.substr(at, line.find('"', at) - at));
    std::sort(traits.begin(), traits.end());
    EXPECT_EQ(traits,
              (std::vector<std::string>{"images/Trait1.png", "images/Trait5.png", "images/Trait7.png"}));
}

TEST_F(GetMatchupTest, AMatchWithoutTraitOrAffinityLinesCountsThemZero) {
    OpenToResult(MatchText(false));
    ASSERT_TRUE(t.findText("WRESTLE"));
    // Own: 45.9 + 6.9 + 2.0 (from the manager's counts) and no traits: 54.8.
    EXPECT_LT(CentreX("54.8"), 320);
    // Opponent: 50.0 + 10.0, affinity +0.0 and traits +0.0.
    EXPECT_GT(CentreX("60.0"), 320);
    EXPECT_EQ(t.tester().findTexts("+0.0").size(), 3u);
}

TEST_F(GetMatchupTest, AStalePollOfAnEarlierVisitIsNotTakenForThisOne) {
    // First visit: asked and answered; its poll is out when the player leaves.
    OpenAndAnswer("55");
    t.pump(8100);
    ASSERT_EQ(t.requestCount(kPoll), 1u);
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(100);

    // Second visit: the old poll brings its match before this screen has asked.
    CurrentManager.CurrentWrestler = wrestler;
    Open();
    ASSERT_TRUE(t.reply(kPoll, PollResult(MatchText())));
    t.pump(50);
    EXPECT_EQ(t.scene(), "scenes.GetMatchup");
    EXPECT_FALSE(t.findText("TOR BLADE"));
    EXPECT_TRUE(t.findText("Finding Worthy Opponent..."));

    // Its own request goes out and its own answer counts.
    t.pump(200);
    ASSERT_EQ(t.requestCount(kRequest), 2u);
    ASSERT_TRUE(t.reply(kRequest, "-3"));
    t.pump(50);
    EXPECT_TRUE(t.findText("Please check back later."));

    // One answer only: a later completion changes nothing.
    CurrentManager.ServerError = true;
    game::broadcaster.dispatchEvent("WrestlerCompletedMatchNetworkListener_Completed");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GetMatchup");
}

TEST_F(GetMatchupTest, Screenshots) {
    std::filesystem::create_directories("/tmp/matchA");
    wrestler->Streak = 12;
    Open();
    t.pump(700);
    EXPECT_TRUE(t.tester().screenshot("/tmp/matchA/matchup-waiting.png"));
    t.pump(100);
    ASSERT_TRUE(t.reply(kRequest, "77"));
    t.pump(8100);
    ASSERT_TRUE(t.reply(kPoll, PollResult(MatchText())));
    t.pump(300);
    EXPECT_TRUE(t.tester().screenshot("/tmp/matchA/matchup-result.png"));

    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(100);
    CurrentManager.CurrentWrestler = wrestler;
    OpenAndAnswer("-3");
    t.pump(100);
    EXPECT_TRUE(t.tester().screenshot("/tmp/matchA/matchup-ring.png"));
}

}  // namespace
