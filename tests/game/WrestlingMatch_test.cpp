// The match screen around the playback: sound, the background reload and NEXT, replays, the
// back key, the bonus table and the end of the match.
#include "game/scenes/WrestlingMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/time/Runtime.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchParser.h"
#include "game/libs/Platform.h"
#include "game/libs/SceneNames.h"
#include "game/scenes/Scenes.h"
#include "tests/game/support/GameTester.h"

namespace game {
namespace {

using testing::GameTester;
using testing::SampleManagerReply;

struct Side {
    std::string name = "Rex Thunder";
    std::string wins = "3", losses = "1", streak = "2", results = "WWLW", rating = "12.5";
    double hitPoints = 100;
    std::string line() const {
        // name, wins, losses, streak, age, finisher, hit points, manager id, portrait (commas
        // as "-"), rating points, twelve skills, ranking, results, manager name
        return name + "," + wins + "," + losses + "," + streak + ",24,7," + std::to_string(int(hitPoints)) +
               ",m1,3-2-1-{0.5~0~0~1}-{ 1~1~1~1}-50-22-2-61-10," + rating +
               ",40,41,42,43,44,45,46,47,48,49,50,51,57," + results + ",Boss";
    }
};

Side Opponent() {
    Side s;
    s.name = "Sky Ortega";
    s.results = "LLWL";
    return s;
}

struct MatchText {
    MatchText() = default;
    explicit MatchText(std::vector<std::string> p) : plays(std::move(p)) {}
    std::vector<std::string> plays = {"0,x,10,y,5", "END"};
    Side own, opponent = Opponent();
    std::string bonus1, bonus2;
    std::string consistency1 = "0", consistency2 = "0";
    std::string result = "0,1.2,-0.8";
    std::string bonusCards = "x,2,3,10~";
    std::string training = "4~4~";

    Match match() const {
        std::string t = own.line() + "\r\n" + opponent.line() + "\r\n" + bonus1 + "\r\n" + bonus2 + "\r\n" +
                        consistency1 + "\r\n" + consistency2;
        for (const auto& p : plays) t += "\r\n" + p;
        t += "\r\n" + result + "\r\n" + bonusCards + "\r\n" + training;
        Match m;
        EXPECT_TRUE(ParseMatchText(t, m)) << t;
        m.WrestlerID = 100;
        return m;
    }
};

// The whole game, on the hub with the sample record, then the match screen opened as the
// matchup opens it, sliding in over 300 ms: a fresh match, whose reload goes out 100 ms after
// the screen is on show.
struct FreshMatch {
    explicit FreshMatch(const Match& m, bool replay = false) {
        t.loadToHub(SampleManagerReply());
        EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
        CurrentManager.CurrentWrestler = CurrentManager.Wrestlers.at(0);
        CurrentManager.Match = m;
        CurrentManager.LastMatchHistory = MatchResult{"...", 100, 57};
        CurrentManager.ReplayingMatch = replay;
        CurrentManager.PostMatchRanking = 40;
        loadsBefore = t.requestCount("/api/manager?");
        t.audio().clearCalls();
        OpenScene("scenes.WrestlingMatch", eng::SceneEffect::SlideLeft, 300);
        t0 = eng::runtime().clock.now();
        playback = CurrentMatchPlayback();
    }
    void at(double ms) {
        const double target = t0 + ms;
        while (eng::runtime().clock.now() < target)
            t.pump(std::min(33.0, target - eng::runtime().clock.now()));
    }
    size_t reloads() const { return t.requestCount("/api/manager?") - loadsBefore; }
    bool nextShown() const {
        auto text = t.findText("NEXT");
        return text && text->effectivelyVisible();
    }
    bool waiting() const {
        auto text = t.findText("Contacting Server...");
        return text && text->effectivelyVisible();
    }

    GameTester t;
    double t0 = 0;
    size_t loadsBefore = 0;
    std::shared_ptr<MatchPlayback> playback;
};

// [one move, END] at double speed: "END" is reached 1360 ms after the screen was built.
constexpr double kEnd = 1360;

TEST(WrestlingMatch, MusicPausesAndTheCrowdPlaysOnChannelTwoUntilTheScreenIsLeft) {
    FreshMatch f(MatchText{}.match());
    auto& audio = f.t.audio();
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(audio.reserved(), 2);
    EXPECT_FLOAT_EQ(audio.volume(2), 0.4f);
    auto crowd = audio.playsOf("sounds/Crowd.mp3");
    ASSERT_EQ(crowd.size(), 1u);
    EXPECT_EQ(crowd[0].channel, 2);
    EXPECT_EQ(crowd[0].loops, -1);
    EXPECT_EQ(crowd[0].fadeInMs, 500);
    // The match sounds are loaded with the screen.
    for (const char* s : {"sounds/Punch1.mp3", "sounds/Punch4.mp3", "sounds/IllegalMove.mp3",
                          "sounds/Miss.mp3", "sounds/Bell.mp3"}) {
        auto loads = audio.callsOf("loadSound");
        EXPECT_TRUE(std::any_of(loads.begin(), loads.end(), [&](const auto& c) { return c.path == s; })) << s;
    }

    f.at(450);
    ASSERT_TRUE(f.t.reply("/api/manager?", SampleManagerReply()));
    f.at(kEnd + 120);
    EXPECT_EQ(audio.playingOn(2), "sounds/Cheering.mp3");
    EXPECT_EQ(audio.playsOf("sounds/Cheering.mp3").at(0).loops, -1);

    audio.clearCalls();
    ASSERT_TRUE(f.t.tester().key("back"));
    f.t.pump(400);
    EXPECT_EQ(f.t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(audio.playingOn(2), "");
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(audio.callsOf("resumeAll").size(), 1u);
}

TEST(WrestlingMatch, SwitchedOffMusicIsNotResumedAndSwitchedOffSoundBringsNoCrowd) {
    struct Case {
        const char *sound, *music;
    };
    for (const Case c : {Case{"1", "0"}, Case{"0", "1"}, Case{"0", "0"}}) {
        SCOPED_TRACE(std::string("sound ") + c.sound + " music " + c.music);
        FreshMatch f(MatchText{}.match(), true);
        f.at(350);
        f.t.tester().key("back");  // leave, then open again with the switches set
        f.t.pump(400);
        ASSERT_EQ(f.t.scene(), "scenes.GameMainMenu");
        SoundEnabled = c.sound;
        MusicEnabled = c.music;
        f.t.audio().clearCalls();
        CurrentManager.Match = MatchText{}.match();
        CurrentManager.ReplayingMatch = true;
        OpenScene("scenes.WrestlingMatch", eng::SceneEffect::SlideLeft, 300);
        f.t.pump(3000);

        f.t.tester().key("back");
        f.t.pump(400);
        auto& audio = f.t.audio();
        EXPECT_EQ(audio.callsOf("pauseAll").size(), std::string(c.music) == "1" ? 1u : 0u);
        EXPECT_EQ(audio.callsOf("resumeAll").size(), std::string(c.music) == "1" ? 1u : 0u);
        if (std::string(c.sound) == "0") {
            EXPECT_TRUE(audio.callsOf("play").empty());
        }
        SoundEnabled = "1";
        MusicEnabled = "1";
    }
}

TEST(WrestlingMatch, NextComesOnceTheEndAndTheReloadAreBothThere) {
    struct Case {
        const char* name;
        double replyAt;
        double nextAt;  // when NEXT appears
        bool overlay;   // the waiting overlay shows from END + 2000 until the reply
    };
    const Case cases[] = {
        {"reload before the end", 600, kEnd, false},
        {"reload within 2000 ms of the end", kEnd + 1500, kEnd + 2000, false},
        {"reload later", kEnd + 4000, kEnd + 4000, true},
    };
    // In 33 ms frames the timers fire up to a frame late, and late again after each other.
    constexpr double kSlack = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMatch f(MatchText{}.match());
        f.at(450);
        EXPECT_EQ(f.reloads(), 1u);  // sent 100 ms after the screen slid in
        bool replied = false;
        for (double ms = 450; ms <= kEnd + 6000; ms += 33) {
            f.at(ms);
            if (!replied && ms >= c.replyAt) {
                ASSERT_TRUE(f.t.reply("/api/manager?", SampleManagerReply()));
                replied = true;
                f.t.pump(0);
            }
            if (ms < c.nextAt - kSlack) {
                EXPECT_FALSE(f.nextShown()) << "at " << ms;
            }
            if (ms > c.nextAt + kSlack) {
                EXPECT_TRUE(f.nextShown()) << "at " << ms;
            }
            const bool waitingTime = c.overlay && ms > kEnd + 2000 + kSlack && ms < c.replyAt - kSlack;
            const bool clearTime = !c.overlay || ms < kEnd + 2000 - kSlack || ms > c.replyAt + kSlack;
            if (waitingTime) {
                EXPECT_TRUE(f.waiting()) << "at " << ms;
            }
            if (clearTime) {
                EXPECT_FALSE(f.waiting()) << "at " << ms;
            }
        }
        ASSERT_TRUE(f.nextShown());
        EXPECT_EQ(f.t.tester().findTexts("NEXT").size(), 1u);  // shown once
        EXPECT_EQ(f.reloads(), 1u);

        // NEXT hides itself and the summary opens over the screen.
        ASSERT_TRUE(f.t.tapImage("images/ButtonCircleNext.png"));
        f.t.pump(100);
        EXPECT_FALSE(f.nextShown());
        EXPECT_TRUE(f.t.findText("Match Summary"));
        EXPECT_TRUE(f.t.findText("Manager Ranking"));  // a fresh match's summary
    }
}

TEST(WrestlingMatch, AFailedReloadOpensTheConnectionErrorScreenEvenMidMatch) {
    FreshMatch f(MatchText{{"0,x,10,y,5", "1,x,4,y,9", "0,x,3,y,8", "END"}}.match());
    f.at(1200);  // the first move is under way
    ASSERT_FALSE(f.playback->Ended());
    ASSERT_TRUE(f.t.failRequest("/api/manager?"));
    f.t.pump(400);
    EXPECT_EQ(f.t.scene(), "scenes.ServerError");
    const int cursor = f.playback->Cursor();
    f.t.pump(10000);  // nothing of the playback runs on
    EXPECT_EQ(f.playback->Cursor(), cursor);
    EXPECT_FALSE(f.playback->Ended());
    EXPECT_EQ(f.t.scene(), "scenes.ServerError");
    EXPECT_FALSE(f.t.app().scenes().isBuilt("scenes.WrestlingMatch"));
}

TEST(WrestlingMatch, AReplayLoadsNothingAndShowsNextAtTheEnd) {
    FreshMatch f(MatchText{}.match(), true);
    EXPECT_FALSE(CurrentManager.ReplayingMatch);  // the next match is a fresh one
    f.at(kEnd - 40);
    EXPECT_FALSE(f.nextShown());
    f.at(kEnd + 120);
    EXPECT_TRUE(f.nextShown());
    EXPECT_FALSE(f.waiting());
    f.at(kEnd + 5000);
    EXPECT_EQ(f.reloads(), 0u);
    ASSERT_TRUE(f.t.tapImage("images/ButtonCircleNext.png"));
    f.t.pump(100);
    EXPECT_TRUE(f.t.findText("Match Summary"));
    EXPECT_FALSE(f.t.findText("Manager Ranking"));  // a replay's summary has none
}

TEST(WrestlingMatch, TheBackKeyWaitsForTheReloadThenLeavesForTheHub) {
    FreshMatch f(MatchText{}.match());
    f.at(450);
    ASSERT_EQ(f.reloads(), 1u);
    f.t.tester().key("back");  // the record is being reloaded: nothing to build the hub from
    f.t.pump(400);
    EXPECT_EQ(f.t.scene(), "scenes.WrestlingMatch");
    ASSERT_TRUE(f.t.reply("/api/manager?", SampleManagerReply()));
    f.t.pump(50);
    f.t.tester().key("back");
    f.t.pump(400);
    EXPECT_EQ(f.t.scene(), "scenes.GameMainMenu");
    EXPECT_TRUE(f.t.findText("Rex Thunder"));  // built from the reloaded record
}

// The reload goes out 100 ms after the screen is made, whatever the slide; until it has answered
// the back key does nothing, so the hub reached from a match always shows the state after it.
TEST(WrestlingMatch, TheBackKeyBeforeTheReloadHasAnsweredDoesNothing) {
    FreshMatch f(MatchText{}.match());
    f.at(50);
    EXPECT_EQ(f.reloads(), 0u);
    f.t.tester().key("back");
    f.t.pump(100);
    EXPECT_EQ(f.reloads(), 1u);
    f.t.pump(1000);
    EXPECT_EQ(f.t.scene(), "scenes.WrestlingMatch");
    ASSERT_TRUE(f.t.reply("/api/manager?", SampleManagerReply()));
    f.t.pump(50);
    f.t.tester().key("back");
    f.t.pump(400);
    EXPECT_EQ(f.t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(f.reloads(), 1u);
    EXPECT_TRUE(f.t.findText("Rex Thunder"));  // built from the reloaded record
}

struct ReplayScreen {
    explicit ReplayScreen(const Match& m) {
        RegisterScene(t.app().scenes(), scene::WrestlingMatch);
        CurrentManager.Match = m;
        CurrentManager.ReplayingMatch = true;
        OpenScene("scenes.WrestlingMatch", eng::SceneEffect::None, 0);
        playback = CurrentMatchPlayback();
    }
    int count(const std::string& text) { return int(t.tester().findTexts(text).size()); }
    GameTester t{false};
    std::shared_ptr<MatchPlayback> playback;
};

TEST(WrestlingMatch, TheBonusTableStartsFromTheCardsAndPenalties) {
    MatchText text;
    text.bonus1 = "W,1,2,5~W,1,3,2.5~";  // sponsorship 5 + wrestler card 2.5: shown +8%
    text.consistency1 = "2.6";           // -3%
    text.bonus2 = "S,1,2,9~";            // scouting only: no card
    text.consistency2 = "0.4";           // rounds to 0: no penalty shown
    ReplayScreen s(text.match());
    EXPECT_EQ(s.count("+8%"), 1);
    EXPECT_EQ(s.count("-3%"), 1);
    EXPECT_EQ(s.count("5%"), 1);  // TOTAL: 8 - 3
    EXPECT_EQ(s.count("0%"), 5);  // own Endurance, and every value of the opponent
    EXPECT_EQ(s.count("TOTAL"), 1);
    EXPECT_EQ(s.count("Rex Thunder"), 1);
    EXPECT_EQ(s.count("3W - 1L       #57"), 2);
    EXPECT_EQ(s.count("125"), 2);  // fame: rating 12.5 x 10
    EXPECT_EQ(s.count("0:00"), 1);
}

TEST(WrestlingMatch, ALongStreakIsWrittenBesideTheResults) {
    struct Case {
        const char *own, *opponent;
        std::vector<std::string> shown, hidden;
    };
    const Case cases[] = {
        {"10", "-10", {"x10", "x-10"}, {}},
        {"9", "-9", {}, {"x9", "x-9"}},
        {"-12", "11", {"x-12", "x11"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        MatchText text;
        text.own.streak = c.own;
        text.opponent.streak = c.opponent;
        text.own.results = "WWWWWWWWWWWW";
        ReplayScreen s(text.match());
        for (const auto& t : c.shown) {
            EXPECT_EQ(s.count(t), 1) << t;
        }
        for (const auto& t : c.hidden) {
            EXPECT_EQ(s.count(t), 0) << t;
        }
        if (!c.shown.empty()) {
            // On the outer side of each strip: left of the own, right of the opponent's.
            auto own = s.t.findText(c.shown[0]);
            auto opp = s.t.findText(c.shown[1]);
            EXPECT_LT(own->contentBounds().xMax, 160 - 100);
            EXPECT_GT(opp->contentBounds().xMin, 480 + 40);
        }
    }
}

TEST(WrestlingMatch, ThePerfectBubbleNeedsNoNetDamageAndFiveMatchesWhateverTheResult) {
    struct Case {
        const char* name;
        std::vector<std::string> plays;
        std::string wins, losses, result;
        bool bubble;
    };
    const Case cases[] = {
        {"a loss, untouched, 5 matches", {"0,x,10,y,5", "END"}, "3", "2", "1,1,-1", true},
        {"a flawless win, 4 matches", {"0,x,10,y,5", "END"}, "3", "1", "0,1,-1", false},
        {"the opponent landed one", {"1,x,10,y,1", "0,x,10,y,5", "END"}, "9", "9", "0,1,-1", false},
        {"a recovery left his tally below 0", {"0,x,1,y,3", "END"}, "9", "9", "0,1,-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchText text;
        text.plays = c.plays;
        text.own.wins = c.wins;
        text.own.losses = c.losses;
        text.result = c.result;
        ReplayScreen s(text.match());
        s.playback->PlaybackSpeed = 0;
        s.t.pump(1500);
        ASSERT_TRUE(s.playback->Ended());
        auto bubble = s.t.findImage("images/PerfectBubble.png");
        EXPECT_EQ(bool(bubble), c.bubble);
        if (bubble) {
            s.t.pump(600);  // a fixed 600 ms, from a tenth to 1.3 times its size
            EXPECT_FLOAT_EQ(bubble->xScale, 1.3f);
        }
    }
}

// Screenshots for review: GRAPPLE_SHOTS=/some/dir writes the match mid-play and at the end.
TEST(WrestlingMatch, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write them";
    MatchText text;
    text.own.hitPoints = 96;
    text.opponent.hitPoints = 88;
    text.own.streak = "11";
    text.own.results = "WWWLWWWWWWWW";
    text.bonus1 = "W,2,2,10~M,3,3,15~";
    text.consistency1 = "3";
    text.bonus2 = "W,1,3,5~";
    text.plays = {"0,x,10,y,6", "1,x,31,y,9", "T0,12",     "0,x,2,y,7",   "WARNING",     "1,x,3,y,14",
                  "T1,20",      "0,x,4,y,22", "1,x,1,y,6", "0,x,32,y,12", "0,x,5,y,PIN", "END"};
    FreshMatch f(text.match());
    f.at(450);
    f.t.reply("/api/manager?", SampleManagerReply());
    // Line 4 begins at 3520 (after a move and a power move with its icon): the chair swings.
    const double chairAt = 1000 + 360 + 2160 + 540;
    f.at(chairAt);
    f.t.tester().screenshot(std::string(dir) + "/match-chair.png");
    f.at(chairAt + 1500);
    f.t.tester().screenshot(std::string(dir) + "/match-mid.png");
    while (!f.playback->Ended() && eng::runtime().clock.now() < f.t0 + 60000) f.t.pump(33);
    f.t.pump(1000);
    f.t.tester().screenshot(std::string(dir) + "/match-end.png");

    // The summary over the screen.
    ASSERT_TRUE(f.t.tapImage("images/ButtonCircleNext.png"));
    f.t.pump(100);
    f.t.tester().screenshot(std::string(dir) + "/match-summary.png");
}

TEST(WrestlingMatch, ScreenshotsOfTheWaitAndTheHelp) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write them";
    {
        FreshMatch f(MatchText{}.match());
        f.at(kEnd + 2300);
        f.t.tester().screenshot(std::string(dir) + "/match-waiting.png");
    }
    FreshMatch g(MatchText{}.match(), true);
    g.at(500);
    ASSERT_TRUE(g.t.tapImage("images/Help.png"));
    g.t.pump(100);
    g.t.tester().screenshot(std::string(dir) + "/match-help.png");
}

}  // namespace
}  // namespace game
