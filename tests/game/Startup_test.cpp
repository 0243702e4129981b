/*
 * Checks what starting the game sets up: the stored sound and music switches, the looping music,
 * the screen bounds and the handling of the back key. A tester made with false has not started
 * yet, so a test can store preferences first and then call startUp. The results are read from the
 * game's globals and from the tester's audio, preferences and log. Only the last test goes on to
 * load a record and reach the hub.
 */
#include "game/app/Startup.h"

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "game/libs/GameState.h"
#include "game/libs/sounds.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;

namespace {

TEST(Startup, FirstLaunchStoresSwitchesAndFadesMusicIn) {
    GameTester t(false);
    t.startUp();
    EXPECT_EQ(t.prefs().get("SoundEnabled").value_or(""), "1");
    EXPECT_EQ(t.prefs().get("MusicEnabled").value_or(""), "1");
    EXPECT_EQ(game::SoundEnabled, "1");
    EXPECT_EQ(game::MusicEnabled, "1");
    EXPECT_EQ(game::Version, "1.4.7");

    auto plays = t.audio().playsOf("sounds/LoopingMusic.mp3");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].channel, 1);
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_EQ(plays[0].fadeInMs, 5000);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.2f);
    EXPECT_FALSE(t.audio().paused());
    EXPECT_GE(t.audio().reserved(), 1);
}

// With music off the track is still started once, and the audio is paused instead.
TEST(Startup, MusicSwitchedOffStartsHeld) {
    GameTester t(false);
    t.prefs().set("MusicEnabled", "0");
    t.startUp();
    EXPECT_EQ(game::MusicEnabled, "0");
    EXPECT_EQ(t.audio().playsOf("sounds/LoopingMusic.mp3").size(), 1u);
    EXPECT_TRUE(t.audio().paused());
}

TEST(Startup, FireAdviceFlagIsReadButNeverWritten) {
    {
        GameTester t(false);
        t.startUp();
        EXPECT_FALSE(game::FireWrestlerMessageShown);
        EXPECT_FALSE(t.prefs().get("FirstTimeMessage_FireWrestler").has_value());
    }
    {
        GameTester t(false);
        t.prefs().set("FirstTimeMessage_FireWrestler", "1");
        t.startUp();
        EXPECT_TRUE(game::FireWrestlerMessageShown);
    }
}

struct BoundsCase {
    int w, h;
    double xMin, yMin;
};

// The 640x960 design area is fitted whole and centred, and the spare screen lies outside it as
// negative minimums. At 768x1024 the scale is 1024/960, so the width is 720 units; the 80 spare
// units split into 40 a side, giving xMin -40 and xMax 680.
TEST(Startup, ScreenBoundsFollowTheLetterbox) {
    const BoundsCase cases[] = {
        {640, 960, 0, 0},
        {640, 1136, 0, -88},  // taller than 2:3: margins above and below
        {768, 1024, -40, 0},  // wider: margins left and right
    };
    for (const auto& c : cases) {
        GameTester t(false, c.w, c.h);
        t.startUp();
        EXPECT_NEAR(game::xMin, c.xMin, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(game::yMin, c.yMin, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(game::xMax, 640 - c.xMin, 0.5);
        EXPECT_NEAR(game::yMax, 960 - c.yMin, 0.5);
    }
}

// The key acts on its release: "down" is passed on, while "up" is consumed and logged even when
// there is no loaded record and nothing happens.
TEST(Startup, BackKeyDoesNothingWithoutAWholeRecord) {
    GameTester t(false);
    t.startUp();
    game::CurrentManager = game::Manager{};
    const std::string before = t.scene();
    EXPECT_TRUE(game::HandleKey({"down", "back"}) == false);
    EXPECT_TRUE(game::HandleKey({"up", "back"}));
    t.pump(400);
    EXPECT_EQ(t.scene(), before);
    EXPECT_FALSE(t.app().quitRequested());
    EXPECT_TRUE(t.logContains("KEY: up back"));
    // Other keys are not handled.
    EXPECT_FALSE(game::HandleKey({"up", "a"}));
}

TEST(Startup, BackKeyOnTheHubClosesTheApp) {
    GameTester t;
    // Skipped, not failed, where the hub scene isn't registered.
    if (!t.app().scenes().hasScene("scenes.GameMainMenu")) GTEST_SKIP() << "hub not in this build";
    t.loadToHub(game::testing::SampleManagerReply());
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_TRUE(game::HandleKey({"up", "back"}));
    EXPECT_TRUE(t.app().quitRequested());
}

}  // namespace
