// The match playback on the virtual clock: the match clock, the bonus totals, the damage
// tallies, the knock-downs and the speeds, played on the real match screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/time/Runtime.h"
#include "game/classes/MatchHitPointBar.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchParser.h"
#include "game/libs/Platform.h"
#include "game/libs/SceneNames.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/WrestlingMatch.h"
#include "tests/game/support/GameTester.h"

namespace game {
namespace {

using testing::GameTester;

std::string WrestlerLine(const std::string& name, double hitPoints) {
    // name, wins, losses, streak, age, finisher, hit points, manager id, portrait (commas as
    // "-"), rating points, twelve skills, ranking, results, manager name
    return name + ",3,1,2,24,7," + std::to_string(int(hitPoints)) +
           ",m1,3-2-1-{0.5~0~0~1}-{ "
           "1~1~1~1}-50-22-2-61-10,12.5,40,41,42,43,44,45,46,47,48,49,50,51,57,WWLW,Boss";
}

struct MatchText {
    explicit MatchText(std::vector<std::string> p) : plays(std::move(p)) {}
    std::vector<std::string> plays;
    double hp1 = 100, hp2 = 100;
    std::string bonus1, bonus2;
    std::string consistency1 = "0", consistency2 = "0";

    std::string text() const {
        std::string t = WrestlerLine("Rex Thunder", hp1) + "\r\n" + WrestlerLine("Sky Ortega", hp2) + "\r\n" +
                        bonus1 + "\r\n" + bonus2 + "\r\n" + consistency1 + "\r\n" + consistency2;
        for (const auto& p : plays) t += "\r\n" + p;
        return t + "\r\n0,1.2,-0.8\r\n\r\n";
    }
    Match match() const {
        Match m;
        EXPECT_TRUE(ParseMatchText(text(), m)) << text();
        return m;
    }
};

// The match screen in replay mode (nothing to reload), on a bare app with only that screen.
// One at a time: each owns the app.
struct Screen {
    explicit Screen(const Match& m, double speed = 0.4) {
        SoundEnabled = "1";
        MusicEnabled = "1";
        RegisterScene(t.app().scenes(), scene::WrestlingMatch);
        CurrentManager.Match = m;
        CurrentManager.ReplayingMatch = true;
        OpenScene("scenes.WrestlingMatch", eng::SceneEffect::None, 0);
        t0 = eng::runtime().clock.now();
        playback = CurrentMatchPlayback();
        if (playback) playback->PlaybackSpeed = speed;
    }
    // Moves the clock to ms after the screen was opened.
    // In 1 ms frames, so every timer fires on the millisecond it is due.
    void at(double ms) {
        const double target = t0 + ms;
        ASSERT_GE(target, eng::runtime().clock.now()) << "time runs one way";
        while (eng::runtime().clock.now() < target)
            t.pump(std::min(1.0, target - eng::runtime().clock.now()));
    }
    MatchPlayback& p() { return *playback; }
    std::string clock() const { return playback->stage().clock->text(); }
    float rotation(int side) const { return playback->stage().wrestlers[side]->rotation; }
    float xOf(int side) const { return playback->stage().wrestlers[side]->x; }
    float yOf(int side) const { return playback->stage().wrestlers[side]->y; }

    GameTester t{false};
    double t0 = 0;
    std::shared_ptr<MatchPlayback> playback;
};

const std::string kHit = "0,x,10,y,5";     // own ordinary move, 5 damage
const std::string kOppHit = "1,x,10,y,5";  // the opponent's

// At double speed a move takes 240 ms and the pause after it 120 ms; a keyword line 200 ms.
TEST(MatchPlayback, ClockCountsTenSecondsPerLineButNotFatigue) {
    struct Case {
        const char* name;
        std::vector<std::string> plays;
        std::vector<std::pair<double, std::string>> clockAt;  // (ms after opening, clock text)
    };
    const Case cases[] = {
        {"move first",
         {kHit, kOppHit, "END"},
         {{999, "0:00"}, {1001, "0:00"}, {1359, "0:00"}, {1361, "0:20"}, {1721, "0:30"}}},
        {"fatigue first", {"T0,10", kHit, "END"}, {{1001, "0:10"}, {1361, "0:20"}}},
        {"keyword lines",
         {"WARNING", "DQ", kHit, "END"},
         {{1199, "0:00"}, {1200, "0:20"}, {1399, "0:20"}, {1400, "0:30"}, {1760, "0:40"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(MatchText{c.plays}.match());
        ASSERT_TRUE(s.playback);
        for (const auto& [ms, text] : c.clockAt) {
            s.at(ms);
            EXPECT_EQ(s.clock(), text) << "at " << ms;
        }
        s.at(10000);
        EXPECT_TRUE(s.p().Ended());
    }
}

TEST(MatchPlayback, FatigueRunPassesInOneTurnAndMovesEnduranceAndTotal) {
    MatchText text{{kHit, "T0,10", "T1,1", "T0,20", kOppHit, "END"}};
    text.bonus1 = "W,1,2,6~M,2,3,4.5~";  // sponsorship 6 + manager card 4.5: 10.5 rounds to 11
    text.consistency1 = "2.5";           // rounds to 3
    Screen s(text.match());
    s.at(1001);
    EXPECT_EQ(s.p().stage().totals[0]->text(), "8%");
    EXPECT_EQ(s.p().stage().totals[1]->text(), "0%");

    s.at(1360);  // the next step: three fatigue lines and the opponent's move, all at once
    EXPECT_EQ(s.p().Cursor(), 5);
    EXPECT_EQ(s.p().FatigueLineCount(), 3);
    EXPECT_EQ(s.clock(), "0:20");
    EXPECT_EQ(s.p().stage().endurance[0]->text(), "-8%");  // round(0.4 x 20)
    EXPECT_EQ(s.p().stage().endurance[1]->text(), "0%");   // round(0.4 x 1) is 0: left alone
    EXPECT_EQ(s.p().stage().totals[0]->text(), "0%");      // 11 - 3 - 8
    EXPECT_EQ(s.p().stage().totals[1]->text(), "0%");
}

TEST(MatchPlayback, EachPlayTypeChangesTheTalliesAndTheBar) {
    struct Case {
        std::string line;
        double dealt0, dealt1;
    };
    const Case cases[] = {
        {"0,x,10,y,7", 7, 0}, {"1,x,21,y,3", 0, 3},   {"0,x,30,y,2", 2, 0},
        {"1,x,31,y,4", 0, 4}, {"0,x,32,y,1", 1, 0},   {"0,x,4,y,9", 9, 0},
        {"0,x,4,y,0", 0, 0},  {"0,x,3,y,6", 6, 0},    {"0,x,3,y,-4", 0, 4},  // a crash hurts the actor
        {"1,x,2,y,6", 0, 6},  {"1,x,2,y,NOPE", 0, 0}, {"1,x,1,y,5", -5, 0},  // heals off the other's tally
        {"0,x,5,y,2", 0, 0},  {"1,x,99,y,50", 0, 0},  // an unknown play type is only a pause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Screen s(MatchText{{c.line, "END"}}.match(), 0);
        ASSERT_TRUE(s.playback);
        s.at(1200);
        ASSERT_TRUE(s.p().Ended());
        EXPECT_EQ(s.p().DamageDealt[0], c.dealt0);
        EXPECT_EQ(s.p().DamageDealt[1], c.dealt1);
        const auto& bar = *s.p().stage().hitPointBar;
        EXPECT_EQ(bar.Wrestler1HitPoints, 100 - c.dealt1);
        EXPECT_EQ(bar.Wrestler2HitPoints, 100 - c.dealt0);
    }
}

TEST(MatchPlayback, RecoveryBeyondTheTallyLiftsHitPointsAboveTheStart) {
    Screen s(MatchText{{"0,x,10,y,4", "1,x,1,y,10", "END"}}.match(), 0);
    s.at(1200);
    ASSERT_TRUE(s.p().Ended());
    EXPECT_EQ(s.p().DamageDealt[0], -6);
    EXPECT_EQ(s.p().ShownHitPoints(1), 106);
    EXPECT_EQ(s.p().stage().hitPointBar->TextValueWrestler2->text(), "106");
}

TEST(MatchPlayback, OnlyTheOwnWrestlerFallsWhenBothAreOutAndADownedWrestlerFallsAgain) {
    MatchText text{{"0,x,10,y,10", "1,x,10,y,10", "0,x,10,y,3", "END"}};
    text.hp1 = 10;
    text.hp2 = 10;
    Screen s(text.match());
    // Line 1 ends at 1240: the opponent is out and falls over 160 ms; the pause is 280 ms.
    s.at(1239);
    EXPECT_EQ(s.rotation(1), 0);
    s.at(1400);
    EXPECT_FLOAT_EQ(s.rotation(1), 90);
    EXPECT_FLOAT_EQ(s.xOf(1), 480);
    EXPECT_FLOAT_EQ(s.yOf(1), float(yMin + 346));
    s.at(1519);
    EXPECT_EQ(s.clock(), "0:00");
    s.at(1520);
    EXPECT_EQ(s.clock(), "0:20");  // after the longer pause

    // Line 2 (1520..1760) leaves both at 0: only the own wrestler goes down; the opponent,
    // who just moved, stands on his spot.
    s.at(1960);
    EXPECT_FLOAT_EQ(s.rotation(0), -90);
    EXPECT_FLOAT_EQ(s.xOf(0), 160);
    EXPECT_FLOAT_EQ(s.rotation(1), 0);
    EXPECT_FLOAT_EQ(s.xOf(1), 480);

    // Line 3 is his own move: he gets up for it and goes down again, out of hit points.
    s.at(2040 + 120);
    EXPECT_FLOAT_EQ(s.rotation(0), 0);
    s.at(2040 + 240 + 160);
    EXPECT_FLOAT_EQ(s.rotation(0), -90);
    s.at(5000);
    EXPECT_TRUE(s.p().Ended());
}

TEST(MatchPlayback, ThePinnedWrestlerIsLaidDownBeforeThePinWhenItIsForeseen) {
    struct Case {
        const char* name;
        std::vector<std::string> ahead;
        int falls;  // -1 nobody
    };
    const Case cases[] = {
        {"pin next", {"1,x,5,y,PIN"}, 0},
        {"after T0", {"T0,5", "0,x,5,y,2"}, 1},
        {"after WARNING then T1", {"WARNING", "T1,5", "1,x,5,y,PIN"}, 0},
        {"after T0 then T1", {"T0,5", "T1,5", "0,x,5,y,2"}, 1},
        {"after T1", {"T1,5", "0,x,5,y,PIN"}, 1},
        {"after T1 then T0: not foreseen", {"T1,5", "T0,5", "1,x,5,y,PIN"}, -1},
        {"two keyword lines between: not foreseen", {"WARNING", "DQ", "1,x,5,y,PIN"}, -1},
        {"bare PIN: not looked for", {"PIN"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> plays = {"0,x,10,y,1"};
        plays.insert(plays.end(), c.ahead.begin(), c.ahead.end());
        plays.push_back("END");
        Screen s(MatchText{plays}.match());
        s.at(1410);  // line 1 over, any fall done, the pin itself not yet moving
        EXPECT_FLOAT_EQ(s.rotation(0), c.falls == 0 ? -90.0f : 0.0f);
        EXPECT_FLOAT_EQ(s.rotation(1), c.falls == 1 ? 90.0f : 0.0f);
    }
}

TEST(MatchPlayback, MaximumSpeedGivesEveryLineItsOwnTimerTurn) {
    Screen s(MatchText{{"WARNING", "WARNING", kHit, "0,x,4,y,8", "END"}}.match(), 0);
    s.at(1000);
    EXPECT_EQ(s.p().Cursor(), 2);  // the first keyword line only
    int frames = 0;
    while (!s.p().Ended() && frames < 100) {
        s.t.pump(1);
        ++frames;
    }
    ASSERT_TRUE(s.p().Ended());
    // The second keyword line one turn; each move two (the move, then its end); END one.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(s.clock(), "0:50");
    EXPECT_EQ(s.p().DamageDealt[0], 13);
    // No icon for the finishing move, no sound at all.
    EXPECT_FALSE(s.t.findImage("images/SkillIconFinishing.png"));
    for (const char* punch :
         {"sounds/Punch1.mp3", "sounds/Punch2.mp3", "sounds/Punch3.mp3", "sounds/Punch4.mp3"})
        EXPECT_TRUE(s.t.audio().playsOf(punch).empty()) << punch;
}

TEST(MatchPlayback, ASpeedChangeMidLineKeepsTheLineAndTimesThePauseAnew) {
    Screen s(MatchText{{kHit, kOppHit, "END"}}.match());
    s.at(1100);
    s.p().PlaybackSpeed = 0.8;
    s.at(1239);
    EXPECT_EQ(s.p().Cursor(), 1);
    s.at(1240);  // the line's end, still at double speed
    EXPECT_EQ(s.p().Cursor(), 2);
    s.at(1479);
    EXPECT_EQ(s.clock(), "0:00");
    s.at(1480);  // 240 ms of pause: the regular speed's
    EXPECT_EQ(s.clock(), "0:20");
    EXPECT_FLOAT_EQ(s.xOf(1), 480);
    s.at(1480 + 240);  // the opponent's move now at the regular speed: 240 ms to its turning point
    EXPECT_FLOAT_EQ(s.xOf(1), 320);
}

// Texts the parser would refuse can still reach the screen through a caller that ignored it;
// the playback must end the match rather than read past its lines or stall.
TEST(MatchPlayback, AMatchItCannotReadEndsInsteadOfHanging) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> plays;
        int endedAtCursor;
    };
    const Case cases[] = {
        {"no END", {{"0", "x", "10", "y", "5"}, {"WARNING"}}, 3},
        {"no lines at all", {}, 1},
        {"actor 2", {{"0", "x", "10", "y", "5"}, {"2", "x", "10", "y", "5"}, {"END"}}, 2},
        {"amount missing", {{"0", "x", "10", "y"}, {"END"}}, 1},
        {"amount not a number", {{"1", "x", "3", "y", "lots"}, {"END"}}, 1},
        {"fatigue not a number", {{"T0", "tired"}, {"END"}}, 1},
        {"five-field pin naming nobody", {{"0", "x", "10", "y", "5"}, {"PIN", "", "", "", ""}, {"END"}}, 2},
        {"pin attempt by no side", {{"", "x", "5", "y", "PIN"}, {"END"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match m = MatchText{{"END"}}.match();
        m.PlayByPlay = c.plays;
        Screen s(m);
        s.at(5000);
        EXPECT_TRUE(s.p().Ended());
        EXPECT_EQ(s.p().Cursor(), c.endedAtCursor);
        // The screen carries on to its end: NEXT is there.
        EXPECT_TRUE(s.t.findText("NEXT"));
    }
}

TEST(MatchPlayback, TotalsOfTheLargestFiguresAMatchTextMayCarryFit) {
    Match m;
    m.Wrestler1WrestlerCard.Params = m.Wrestler1ManagerCard.Params = m.Wrestler1SponsorshipCard.Params = 1e9;
    m.Wrestler1ConsistencyPenalty = -1e9;
    EXPECT_EQ(MatchPlayback::CardBonusPercent(m, 0), 3000000000LL);
    EXPECT_EQ(MatchPlayback::TotalPercent(m, 0, 1e9), 3600000000LL);
    EXPECT_EQ(MatchPlayback::RoundHalfUp(-2.5), -2);
    EXPECT_EQ(MatchPlayback::RoundHalfUp(2.5), 3);
}

// ---- The animations, at double speed (every time x 0.4); the first line starts at 1000. ----

bool Visible(const std::shared_ptr<eng::DisplayObject>& o) { return o && o->effectiveAlpha() > 0.5f; }

int Plays(GameTester& t, const std::string& path) { return int(t.audio().playsOf(path).size()); }
int PunchPlays(GameTester& t) {
    return Plays(t, "sounds/Punch1.mp3") + Plays(t, "sounds/Punch2.mp3") + Plays(t, "sounds/Punch3.mp3") +
           Plays(t, "sounds/Punch4.mp3");
}

TEST(MatchAnimations, StrikesGoOutToTheirTurningPointAndBackMirroredForTheOpponent) {
    struct Case {
        std::string line;
        std::string icon;  // "" none
        double turnX;
        const char* sound;  // "" none, "punch" any of Punch1-3
    };
    const Case cases[] = {
        {"0,x,10,y,5", "", 320, "punch"},
        {"1,x,22,y,5", "", 320, "punch"},
        {"0,x,10,y,0", "", 210, ""},
        {"1,x,12,y,-1", "", 430, ""},
        {"0,x,31,y,5", "images/SkillIconPower.png", 360, "sounds/Punch4.mp3"},
        {"1,x,30,y,5", "images/SkillIconAgility.png", 280, "sounds/Punch4.mp3"},
        {"0,x,32,y,5", "images/SkillIconWrestling.png", 360, "sounds/Punch4.mp3"},
        {"0,x,31,y,0", "", 210, ""},  // a missed power move shows no icon
        {"0,x,4,y,7", "images/SkillIconFinishing.png", 320, "sounds/Punch4.mp3"},
        {"1,x,4,y,0", "images/SkillIconFinishing.png", 430, ""},  // a finishing move shows it on a miss too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Screen s(MatchText{{c.line, "END"}}.match());
        const int actor = c.line[0] == '0' ? 0 : 1;
        // Icon: grows 400, stays 1000 (fixed), fades 400; the move begins after it.
        const double move = 1000 + (c.icon.empty() ? 0 : 1800);
        s.at(1001);
        if (!c.icon.empty()) {
            auto icon = s.t.findImage(c.icon);
            ASSERT_TRUE(icon);
            EXPECT_FLOAT_EQ(icon->x, actor == 0 ? 160 : 480);
            EXPECT_FLOAT_EQ(icon->y, float(yMin + 170));
            s.at(1400);
            EXPECT_FLOAT_EQ(icon->xScale, 1);
            s.at(2400);
            EXPECT_FLOAT_EQ(icon->alpha, 1);
        }
        // The actor passes over his opponent and under the ropes.
        const auto& ring = s.p().stage().ring;
        EXPECT_GT(ring->indexOf(s.p().stage().wrestlers[actor].get()),
                  ring->indexOf(s.p().stage().wrestlers[1 - actor].get()));
        EXPECT_EQ(ring->indexOf(s.p().stage().ropes.get()),
                  ring->numChildren() - 1 - (c.icon.empty() ? 0 : 1));
        s.at(move + 119);
        EXPECT_EQ(PunchPlays(s.t), 0);
        s.at(move + 120);
        EXPECT_FLOAT_EQ(s.xOf(actor), c.turnX);
        const std::string sound = c.sound;
        if (sound.empty())
            EXPECT_EQ(PunchPlays(s.t), 0);
        else if (sound == "punch")
            EXPECT_EQ(PunchPlays(s.t) - Plays(s.t, "sounds/Punch4.mp3"), 1);
        else
            EXPECT_EQ(Plays(s.t, sound), 1);
        s.at(move + 239);
        EXPECT_EQ(s.p().Cursor(), 1);
        s.at(move + 240);
        EXPECT_EQ(s.p().Cursor(), 2);
        EXPECT_FLOAT_EQ(s.xOf(actor), actor == 0 ? 160 : 480);
    }
}

TEST(MatchAnimations, AerialMoveClimbsTheCornerThenDivesOrCrashes) {
    {
        Screen s(MatchText{{"0,x,3,y,8", "END"}}.match());
        s.at(1000 + 240);  // two legs: on his way up the post
        EXPECT_FLOAT_EQ(s.xOf(0), 70);
        EXPECT_FLOAT_EQ(s.yOf(0), float(yMin + 261));
        s.at(1000 + 599);
        EXPECT_EQ(Plays(s.t, "sounds/Punch4.mp3"), 0);
        s.at(1000 + 600);  // the dive lands
        EXPECT_FLOAT_EQ(s.xOf(0), 380);
        EXPECT_FLOAT_EQ(s.rotation(0), -70);
        EXPECT_EQ(Plays(s.t, "sounds/Punch4.mp3"), 1);
        s.at(1000 + 720);
        EXPECT_EQ(s.p().Cursor(), 2);
        EXPECT_FLOAT_EQ(s.xOf(0), 160);
        EXPECT_FLOAT_EQ(s.rotation(0), 0);
    }
    {
        Screen s(MatchText{{"1,x,3,y,-3", "END"}}.match());
        s.at(1000 + 600);  // the opponent lands on his head, on his own side of the ring
        EXPECT_FLOAT_EQ(s.xOf(1), 420);
        EXPECT_FLOAT_EQ(s.yOf(1), float(yMin + 286));
        EXPECT_FLOAT_EQ(s.rotation(1), -180);
        EXPECT_EQ(Plays(s.t, "sounds/Punch4.mp3"), 0);
    }
}

TEST(MatchAnimations, TheChairAndTheRefereesCards) {
    struct Case {
        std::vector<std::string> plays;
        double chairAt1200;  // x of the chair at 1200 ms into the line (0.4 x 1200 = 480)
        const char* sound;
        const char* card;  // "" none
        double cardX;
    };
    const Case cases[] = {
        {{"0,x,2,y,6", "WARNING", "END"}, 140, "sounds/IllegalMove.mp3", "images/YellowCard.png", 40},
        {{"1,x,2,y,6", "DQ", "END"}, 500, "sounds/IllegalMove.mp3", "images/RedCard.png", 570},
        {{"0,x,2,y,0", "DQ", "END"}, 140, "sounds/Miss.mp3", "images/RedCard.png", 70},
        {{"1,x,2,y,NOPE", "WARNING", "END"},
         500,
         "",
         "images/YellowCard.png",
         600},                                             // no chair, still a card
        {{"0,x,10,y,5", "WARNING", "END"}, 0, "", "", 0},  // no card after other moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays[0]);
        Screen s(MatchText{c.plays}.match());
        const bool illegal = c.plays[0].find(",2,") != std::string::npos;
        s.at(1000 + 480);
        auto chair = s.t.findImage("images/FoldedChair.png");
        if (!illegal) {
            EXPECT_FALSE(chair);
        } else {
            ASSERT_TRUE(chair);
            EXPECT_FLOAT_EQ(chair->x, c.chairAt1200);
            EXPECT_EQ(Plays(s.t, "sounds/IllegalMove.mp3") + Plays(s.t, "sounds/Miss.mp3"),
                      1 - (*c.sound ? 0 : 1));
            if (*c.sound) {
                EXPECT_EQ(Plays(s.t, c.sound), 1);
            }
            s.at(1000 + 720);  // the line's end: the chair goes, the card comes
            EXPECT_TRUE(chair->isRemoved());
        }
        s.at(1000 + 800);
        for (const char* card : {"images/YellowCard.png", "images/RedCard.png"}) {
            auto shown = s.t.findImage(card);
            if (std::string(card) == c.card) {
                ASSERT_TRUE(shown);
                EXPECT_FLOAT_EQ(shown->x, c.cardX);
                EXPECT_FLOAT_EQ(shown->y, float(yMin + 120));
            } else {
                EXPECT_FALSE(shown) << card;
            }
        }
    }
}

TEST(MatchAnimations, RecoveryShowsItsIconThenRemovesItAndADownedWrestlerStaysDown) {
    MatchText text{{"1,x,10,y,10", "0,x,1,y,4", "END"}};
    text.hp1 = 10;
    Screen s(text.match());
    s.at(1000 + 240 + 160);
    ASSERT_FLOAT_EQ(s.rotation(0), -90);  // knocked out by the first line
    const double start = 1000 + 240 + 280;
    s.at(start + 1);
    auto icon = s.t.findImage("images/SkillIconRecovery.png");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->x, 160);
    // Grows 200, stays 500 (fixed), fades 200: the line ends with the fade.
    s.at(start + 899);
    EXPECT_EQ(s.p().Cursor(), 2);
    EXPECT_FALSE(icon->isRemoved());
    s.at(start + 900);
    EXPECT_EQ(s.p().Cursor(), 3);
    EXPECT_TRUE(icon->isRemoved());
    EXPECT_FLOAT_EQ(s.rotation(0), -90);  // healed to 4, but nothing lifted him
    EXPECT_EQ(s.p().ShownHitPoints(0), 4);
}

TEST(MatchAnimations, PinCountsToThreeWithTheBellOrToTwoForAKickOut) {
    struct Case {
        std::vector<std::string> plays;
        double hp1;
        int pinner;
        bool threeCount;
    };
    const Case cases[] = {
        {{"0,x,5,y,PIN", "END"}, 100, 0, true},
        {{"1,x,5,y,2", "END"}, 100, 1, false},
        {{"PIN", "END"}, 100, 0, true},                // a bare three-count: the own wrestler still stands
        {{"1,x,10,y,20", "PIN", "END"}, 20, 1, true},  // ...unless he has nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays[0]);
        MatchText text{c.plays};
        text.hp1 = c.hp1;
        Screen s(text.match());
        const bool first = c.plays.size() == 2;
        const double start = first ? 1000 : 1000 + 240 + 280;
        const int pinner = c.pinner;
        const int pinned = 1 - pinner;
        auto count = [&](const char* digit) {
            for (auto& text : s.t.tester().findTexts(digit))
                if (text->y == float(yMin + 240)) return std::static_pointer_cast<eng::DisplayObject>(text);
            return std::shared_ptr<eng::DisplayObject>();
        };
        s.at(start + 280);  // 0.4 x (300 + 400): across the pinned wrestler
        EXPECT_FLOAT_EQ(s.xOf(pinner), pinner == 0 ? 400 : 240);
        EXPECT_FLOAT_EQ(s.rotation(pinner), pinner == 0 ? 45 : -45);
        s.at(start + 400);  // "1" up (from 320, over 80)
        EXPECT_TRUE(Visible(count("1")));
        s.at(start + 850);  // "2" up (from 760)
        EXPECT_TRUE(Visible(count("2")));
        EXPECT_FALSE(Visible(count("1")));
        s.at(start + 1300);  // "3" would be up (from 1200)
        EXPECT_EQ(Visible(count("3")), c.threeCount);
        s.at(start + 1400);
        EXPECT_EQ(Plays(s.t, "sounds/Bell.mp3"), c.threeCount ? 1 : 0);
        if (c.threeCount) {
            const int pinLine = first ? 1 : 2;
            s.at(start + 1999);
            EXPECT_EQ(s.p().Cursor(), pinLine);
            s.at(start + 2000);  // the line ends at 5000 x 0.4
            EXPECT_EQ(s.p().Cursor(), pinLine + 1);
            s.at(start + 2400);  // in the middle of the ring, grown 1.4 times, the pinned one down
            EXPECT_FLOAT_EQ(s.xOf(pinner), 320);
            EXPECT_FLOAT_EQ(s.p().stage().wrestlers[pinner]->xScale, 1.4f);
        } else {
            s.at(start + 1400);  // the kick-out: both back on their spots, upright
            EXPECT_FLOAT_EQ(s.xOf(pinner), pinner == 0 ? 160 : 480);
            EXPECT_FLOAT_EQ(s.xOf(pinned), pinned == 0 ? 160 : 480);
            EXPECT_FLOAT_EQ(s.rotation(pinned), 0);
            s.at(start + 1799);
            EXPECT_EQ(s.p().Cursor(), 1);
            s.at(start + 1800);
            EXPECT_EQ(s.p().Cursor(), 2);
        }
    }
}

TEST(MatchAnimations, WithTheSoundSwitchedOffNothingIsHeard) {
    SoundEnabled = "0";
    {
        GameTester t{false};
        RegisterScene(t.app().scenes(), scene::WrestlingMatch);
        CurrentManager.Match = MatchText{{"0,x,4,y,9", "0,x,2,y,3", "0,x,5,y,PIN", "END"}}.match();
        CurrentManager.ReplayingMatch = true;
        OpenScene("scenes.WrestlingMatch", eng::SceneEffect::None, 0);
        t.pump(20000);
        ASSERT_TRUE(CurrentMatchPlayback()->Ended());
        EXPECT_TRUE(t.audio().callsOf("play").empty());
    }
    SoundEnabled = "1";
}

}  // namespace
}  // namespace game
