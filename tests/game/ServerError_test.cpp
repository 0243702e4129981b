// The connection-error screen: built once per run, its first-time talk, and NEXT back to the splash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;

namespace {

const char* kLoadPart = "/api/manager?";
const char* kFlag = "FirstTimeMessage_ServerError";

// From launch to the connection-error screen through a failed load.
void FailTheLoad(GameTester& t) {
    t.pump(510);
    ASSERT_TRUE(t.failRequest(kLoadPart));
    t.pump(400);
    ASSERT_EQ(t.scene(), "scenes.ServerError");
}

}  // namespace

TEST(ServerError, BuiltOncePerRunWithItsTalkOnceAndItsFlagStoredWhenTheSecondBubbleIsIn) {
    GameTester t;
    FailTheLoad(t);
    eng::Scene* first = t.app().scenes().findScene("scenes.ServerError");
    EXPECT_TRUE(t.findText("A connection error occurred"));
    EXPECT_TRUE(t.findText("Please try again later"));
    EXPECT_EQ(game::ConversationStage, 1);

    // While the talk runs NEXT cannot be pressed: the tap only moves the talk on.
    t.pump(600);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(700);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
    EXPECT_EQ(game::ConversationStage, 1);
    EXPECT_FALSE(t.prefs().get(kFlag));
    t.pump(200);  // the second bubble is in: the flag goes down without a tap
    EXPECT_EQ(game::ConversationStage, 2);
    EXPECT_EQ(t.prefs().get(kFlag), "1");

    t.tester().tap(320, 300);  // the second bubble tapped away
    t.pump(100);
    EXPECT_EQ(game::ConversationStage, 3);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    t.pump(400);

    // A second failure in the run shows the same screen, without the talk; NEXT still works.
    FailTheLoad(t);
    EXPECT_EQ(t.app().scenes().findScene("scenes.ServerError"), first);
    EXPECT_TRUE(t.findText("A connection error occurred"));
    t.pump(1000);
    EXPECT_EQ(game::ConversationStage, 3);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
}

TEST(ServerError, NoTalkOnceItsFlagIsStored) {
    GameTester t(false);
    t.prefs().set(kFlag, "1");
    t.startUp();
    game::ConversationStage = 0;
    FailTheLoad(t);
    EXPECT_EQ(game::ConversationStage, 0);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
}

TEST(ServerError, EmptiesTheRecordSoTheBackKeyCannotReachTheHub) {
    GameTester t;
    t.pump(1);
    game::CurrentManager.ManagerID = "M1";
    game::CurrentManager.ManagerName = "Half Loaded";
    game::CurrentManager.Credits = 70;
    game::OpenScene("scenes.ServerError", eng::SceneEffect::SlideLeft, 300);
    t.pump(400);
    EXPECT_EQ(game::CurrentManager.ManagerName, "");
    EXPECT_FALSE(game::CurrentManager.ManagerID);
    EXPECT_EQ(game::CurrentManager.Credits, 0);
    t.tester().key("back");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

// Pictures for a person to look at: GRAPPLE_SHOTS=DIR writes them there.
TEST(ServerError, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    GameTester t;
    FailTheLoad(t);
    t.pump(1000);
    EXPECT_TRUE(t.tester().screenshot(d + "/error-talk1.png"));
    t.tester().tap(320, 300);
    t.pump(1000);
    EXPECT_TRUE(t.tester().screenshot(d + "/error-talk2.png"));
    t.tester().tap(320, 300);
    t.pump(3000);
    EXPECT_TRUE(t.tester().screenshot(d + "/error.png"));
}
