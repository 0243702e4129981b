// The energy-attach screen: tiles in attach mode in the carousel, only the centred ATTACH
// reachable, the confirmation, the attach and its mirror, refusals, and leaving mid-request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;
using game::testing::SampleOptions;

namespace {

const char* kAttach = "/ManagerController/AssignQuorvaneEnergy";
// The sample wrestlers in carousel order. The third, kNames[2], is the one the requests below name
// as WrestlerID 102.
const char* kNames[] = {"Rex Thunder", "Iron Mike Vale", "Diesel Dunn", "Sky Ortega"};
// A point of the centred tile's ATTACH (scale 0.8, 200 below the row at 450).
constexpr float kCentredAttachY = 450 + 200 * 0.8f + 10;

// Brings a fresh game to the attach screen for one test. CurrentManager is global and not part of
// this struct, so open() loads it anew, and the tests read and compare it directly.
struct Screen {
    void open(int wrestlers = 3) {
        SampleOptions o;
        o.wrestlers = wrestlers;
        t.prefs().set(game::pref::FirstTimeMessage_MainMenu, "1");
        t.loadToHub(game::testing::SampleManagerReply(o));
        // Set after the load, so that the reply cannot overwrite it. The tests count from this 2:
        // a successful attach leaves 1, and answering No leaves 2.
        CurrentManager.QuorvaneEnergy = 2;
        game::OpenScene(game::scene::AttachQuorvaneEnergy, eng::SceneEffect::None, 0);
        t.pump(100);
        // A failed ASSERT leaves only open(), not the test that called it, and it needs a function
        // returning void.
        ASSERT_EQ(t.scene(), game::scene::AttachQuorvaneEnergy);
    }

    std::shared_ptr<eng::Group> view() {
        eng::Scene* s = t.app().scenes().findScene(game::scene::AttachQuorvaneEnergy);
        return s ? s->view() : nullptr;
    }

    // Centre x of the named wrestler's name label.
    float nameX(const std::string& name) {
        auto text = t.findText(name);
        // A name that is not on screen gives a place far off to the left, so a position check
        // fails with a readable number instead of following a null pointer.
        return text ? text->contentBounds().centerX() : -1000;
    }

    void tapCentredAttach() {
        // Taps a fixed point, 450 + 160 + 10 = 620 down, without looking for the button first.
        // That lets a test also tap where no button should be.
        t.tester().tap(320, kCentredAttachY);
        t.pump(50);
    }

    bool dialogShown() { return bool(t.findText("Are you sure that you want to attach")); }

    GameTester t;
};

}  // namespace

TEST(AttachScreen, DrawsTitleFooterAndTilesInAttachModeCentredOnTheFirst) {
    Screen s;
    s.open(3);
    EXPECT_TRUE(s.t.findText("Select Wrestler to Attach               to"));
    EXPECT_TRUE(s.t.findImage("images/QuorvaneRecovery.png"));
    EXPECT_TRUE(s.t.findText("Remember, after you attach Quorvane Energy to a"));
    EXPECT_TRUE(s.t.findText("wrestler he will age 1 year every 75 matches"));
    EXPECT_TRUE(s.t.findText("BACK"));
    EXPECT_TRUE(s.t.findText("ATTACH"));
    EXPECT_FALSE(s.t.findText("WRESTLE"));
    EXPECT_FALSE(s.t.findText("DETAILS"));
    EXPECT_NEAR(s.nameX(kNames[0]), 320, 3);
    // Neighbouring tiles stand 210 apart: 320 + 210 = 530 on the right and, once the row has moved
    // on, 320 - 210 = 110 on the left.
    EXPECT_NEAR(s.nameX(kNames[1]), 530, 3);
    EXPECT_FALSE(s.t.findText(kNames[2]));  // parked off screen

    // The energy picture stands within the title's run of blanks.
    auto title = s.t.findText("Select Wrestler to Attach               to")->contentBounds();
    auto energy = s.t.findImage("images/QuorvaneRecovery.png")->contentBounds();
    EXPECT_GT(energy.xMin, title.xMin + 250);
    EXPECT_LT(energy.xMax, title.xMax - 20);
}

TEST(AttachScreen, NoWrestlerShowsTheFixedPartsOnly) {
    Screen s;
    s.open(0);
    EXPECT_TRUE(s.t.findText("Remember, after you attach Quorvane Energy to a"));
    EXPECT_TRUE(s.t.findText("BACK"));
    EXPECT_FALSE(s.t.findText("ATTACH"));
    // A missing caption alone would not prove that nothing reacts there, so the place where the
    // button would be is tapped as well.
    s.tapCentredAttach();
    EXPECT_FALSE(s.dialogShown());
}

TEST(AttachScreen, OnlyTheCentredTilesAttachCanBeTouched) {
    Screen s;
    s.open(3);
    // The right neighbour's ATTACH (scale 0.5: at 550) lies under the swipe band.
    s.t.tester().tap(530, 450 + 200 * 0.5f);
    s.t.pump(50);
    EXPECT_FALSE(s.dialogShown());
    // Every part of the centred one's acts, its upper edge too.
    auto button = s.t.findImage("images/Button.png");
    ASSERT_TRUE(button);
    const auto b = button->contentBounds();
    const auto caption = s.t.findText("ATTACH")->contentBounds();
    // Neighbouring tiles have an ATTACH of their own, so this makes sure that the picture and the
    // caption found belong to the same button before tap points are taken from it.
    ASSERT_NEAR(b.centerX(), caption.centerX(), 1);
    ASSERT_NEAR(b.centerY(), caption.centerY(), 1);
    // The points lie one or two pixels inside the edges, so each is still on the button: the
    // middle and both ends of the upper edge, the centre, and the left end and middle of the lower
    // edge.
    const std::pair<float, float> points[] = {{b.centerX(), b.yMin + 1}, {b.xMin + 2, b.yMin + 1},
                                              {b.xMax - 2, b.yMin + 1},  {b.centerX(), b.centerY()},
                                              {b.xMin + 2, b.yMax - 1},  {b.centerX(), b.yMax - 1}};
    for (auto [x, y] : points) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        s.t.tester().tap(x, y);
        s.t.pump(50);
        ASSERT_TRUE(s.dialogShown());
        EXPECT_TRUE(s.t.findText("Quorvane Energy to this wrestler?"));
        // Each round must close the dialog again. Left open, it would make the next point look as
        // if it worked even when its tap did nothing.
        ASSERT_TRUE(s.t.tapImage("images/ButtonCircleNo.png"));
        s.t.pump(100);
        ASSERT_FALSE(s.dialogShown());
    }
}

TEST(AttachScreen, SwipesOfTwentyDoNothingAndTwentyOneMoveWithoutWrapping) {
    Screen s;
    s.open(3);
    // Exactly 20 in each direction, the longest swipe that must still be ignored; the swipes below
    // go one further.
    s.t.swipe(300, 320);
    s.t.swipe(320, 300);
    EXPECT_NEAR(s.nameX(kNames[0]), 320, 3);
    s.t.swipe(300, 321);  // right on the first: no wrap
    EXPECT_NEAR(s.nameX(kNames[0]), 320, 3);
    // Two swipes of 21 to the left go from the first wrestler to the third, one tile each.
    s.t.swipe(321, 300);
    s.t.swipe(321, 300);
    // Centre on the third: -100, 110 and 320 at 0.25, 0.5 and 0.8.
    EXPECT_NEAR(s.nameX(kNames[2]), 320, 3);
    EXPECT_NEAR(s.nameX(kNames[1]), 110, 3);
    s.t.swipe(321, 300);  // left on the last
    EXPECT_NEAR(s.nameX(kNames[2]), 320, 3);
    // ATTACH acts on the centred wrestler.
    s.tapCentredAttach();
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleOk.png"));
    s.t.pump(50);
    EXPECT_NE(s.t.lastUrl(kAttach).find("WrestlerID=102"), std::string::npos);
}

TEST(AttachScreen, NoClosesTheDialogAndKeepsEverything) {
    Screen s;
    s.open(3);
    // Ten times the ignored distance, yet it moves a single tile: the second name is checked at
    // the centre below.
    s.t.swipe(400, 200);
    s.tapCentredAttach();
    ASSERT_TRUE(s.dialogShown());
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleNo.png"));
    s.t.pump(100);
    EXPECT_FALSE(s.dialogShown());
    // The request may only go out after Yes, so none has been sent at this point.
    EXPECT_EQ(s.t.requestCount(kAttach), 0u);
    EXPECT_EQ(CurrentManager.QuorvaneEnergy, 2);
    EXPECT_NEAR(s.nameX(kNames[1]), 320, 3);
    // And the prompt can be asked again.
    s.tapCentredAttach();
    EXPECT_TRUE(s.dialogShown());
}

TEST(AttachScreen, YesAttachesToTheCentredWrestlerAndTheHubCentresOnHim) {
    Screen s;
    s.open(4);
    s.t.swipe(400, 200);
    s.t.swipe(400, 200);  // the third wrestler
    s.tapCentredAttach();
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleOk.png"));
    // The result of this tap is not checked, since either outcome is fine. What counts is the
    // single request below: a second one would spend energy twice.
    s.t.tapImage("images/ButtonCircleOk.png");  // a second tap: the busy overlay is over it
    s.t.pump(50);
    EXPECT_TRUE(s.t.findText("Attaching Quorvane Energy..."));
    ASSERT_EQ(s.t.requestCount(kAttach), 1u);
    EXPECT_NE(s.t.lastUrl(kAttach).find("WrestlerID=102"), std::string::npos) << s.t.lastUrl(kAttach);
    // Taken before the answer arrives, so the later checks look at the very record that was
    // centred when Yes was tapped.
    auto chosen = CurrentManager.Wrestlers[2];
    EXPECT_EQ(CurrentManager.CurrentWrestler, chosen);
    // While the request is under way the wrestler is already the current one, but his flag must
    // wait for the server's answer.
    EXPECT_FALSE(chosen->IgnoreEnergy);

    ASSERT_TRUE(s.t.reply(kAttach, "true"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
    EXPECT_EQ(CurrentManager.QuorvaneEnergy, 1);
    EXPECT_TRUE(chosen->IgnoreEnergy);
    // The other three of the four wrestlers, to show that the flag went to the chosen one alone.
    for (int i : {0, 1, 3}) EXPECT_FALSE(CurrentManager.Wrestlers[size_t(i)]->IgnoreEnergy) << i;
    EXPECT_NEAR(s.nameX(kNames[2]), 320, 3);
}

TEST(AttachScreen, ARefusalOrAFailedTransferOpensTheErrorScreenAndChangesNothing) {
    // Two ways to fail, each with a game of its own: the server answers "false", or the transfer
    // breaks and no answer comes. Both must end on the same screen.
    for (bool refuse : {true, false}) {
        Screen s;
        s.open(2);
        auto wrestler = CurrentManager.Wrestlers[0];
        s.tapCentredAttach();
        ASSERT_TRUE(s.t.tapImage("images/ButtonCircleOk.png"));
        s.t.pump(50);
        if (refuse)
            ASSERT_TRUE(s.t.reply(kAttach, "false"));
        else
            ASSERT_TRUE(s.t.failRequest(kAttach));
        s.t.pump(400);
        EXPECT_EQ(s.t.scene(), game::scene::ServerError) << refuse;
        // The error screen empties the record; the wrestler's own record was left alone.
        EXPECT_FALSE(wrestler->IgnoreEnergy) << refuse;
    }
}

TEST(AttachScreen, TheBackKeyWaitsForTheAttachsAnswer) {
    Screen s;
    s.open(2);
    s.tapCentredAttach();
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleOk.png"));
    s.t.pump(50);
    ASSERT_TRUE(s.t.tester().key("back"));
    s.t.pump(400);
    // The same wait is enough to reach the hub once the answer is in, so still being here means
    // that the key was held back and not merely slow.
    ASSERT_EQ(s.t.scene(), game::scene::AttachQuorvaneEnergy);
    ASSERT_TRUE(s.t.reply(kAttach, "true"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
    // The answer was still applied after the key press: the count fell from 2 to 1 and the
    // wrestler is marked.
    EXPECT_EQ(CurrentManager.QuorvaneEnergy, 1);
    EXPECT_TRUE(CurrentManager.Wrestlers[0]->IgnoreEnergy);
}

TEST(AttachScreen, BackReturnsToTheHubAndEveryVisitStartsOnTheFirstWrestler) {
    Screen s;
    s.open(3);
    // Moves off the first wrestler, since otherwise finding him centred on the second visit would
    // prove nothing.
    s.t.swipe(400, 200);
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleBack.png"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
    game::OpenScene(game::scene::AttachQuorvaneEnergy, eng::SceneEffect::None, 0);
    s.t.pump(100);
    EXPECT_NEAR(s.nameX(kNames[0]), 320, 3);
}

TEST(AttachScreen, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    // GTEST_SKIP leaves the test here, so without the variable no game is started and nothing is
    // written.
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    Screen s;
    s.open(3);
    s.t.pump(500);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/attach.png"));
    s.t.swipe(400, 200);
    s.tapCentredAttach();
    s.t.pump(300);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/attach_confirm.png"));
    // Sends the attach and never answers it, so the busy message is still up when the last picture
    // is taken.
    s.t.tapImage("images/ButtonCircleOk.png");
    s.t.pump(300);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/attach_busy.png"));
}
