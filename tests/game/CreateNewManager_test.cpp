// Onboarding: the tutorial flags it clears, the name rules, and each server answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/TextField.h"
#include "game/libs/GameState.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;
using game::testing::SampleManagerReply;

namespace {

// Takes the hub's place under its scene name, so a test can see that the hub was reached without
// building the real screen and its contents.
class StubScene : public eng::Scene {};

// Pieces of the request addresses by which the tests count, answer and fail requests: the first
// belongs to loading a manager, the second to creating one.
const char* kLoadPart = "/api/manager?";
const char* kCreatePart = "/ManagerController/CreateManager2";
// The manager name CREATE_NEW in the load reply is what leads the launch to onboarding instead of
// the hub.
const char* kNewAccount = R"({"Manager": {"ManagerName": "CREATE_NEW"}, "MinimumClientVersion": 1.47})";

// Launch on a device the server does not know, through to the name step.
void OpenOnboarding(GameTester& t) {
    // The ASSERT macros return only from the function they stand in, so after a failure in one of
    // these helpers the calling test still runs on.
    t.startUp();
    t.app().scenes().registerScene("scenes.GameMainMenu", [] { return std::make_unique<StubScene>(); });
    // By 510 ms the splash has sent its load request, which the next line answers.
    t.pump(510);
    ASSERT_TRUE(t.reply(kLoadPart, kNewAccount));
    t.pump(400);
    ASSERT_EQ(t.scene(), "scenes.CreateNewManager");
}

void ToNameStep(GameTester& t) {
    t.pump(900);  // the welcome panel is in
    ASSERT_TRUE(t.findText("Welcome to Quorvane Wrestling where"));
    ASSERT_TRUE(t.tapImage("images/Button.png"));
    t.pump(1300);  // the name panel is in
    ASSERT_TRUE(t.findText("Enter your Manager Name"));
}

// Looks the field up through the keyboard focus, so the result is null both when no field exists
// and when none is focused. Tests use that to see that the name panel is gone.
std::shared_ptr<eng::TextField> Field(GameTester& t) {
    return std::dynamic_pointer_cast<eng::TextField>(t.app().input().focusedTextTarget());
}

void TypeName(GameTester& t, const std::string& name) {
    auto field = Field(t);
    ASSERT_TRUE(field);
    // Typed text goes to the focused field, so what an earlier call left there is emptied first
    // and the field then holds exactly the given name.
    field->setText("");
    t.tester().typeText(name);
}

float NextAlpha(GameTester& t) {
    auto next = t.findImage("images/ButtonCircleNext.png");
    // A missing button yields 0, which matches neither the dimmed 0.4 nor the lit 1, so a lost
    // button fails a test instead of passing as dimmed.
    return next ? next->effectiveAlpha() : 0;
}

// Name typed and sent; the create request goes out 2 s after NEXT.
void SendName(GameTester& t, const std::string& name) {
    TypeName(t, name);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(2010);
    // The count runs over the whole test and includes answered requests. A test that sends a
    // second name therefore checks the last address as well.
    ASSERT_GT(t.requestCount(kCreatePart), 0u);
}

}  // namespace

TEST(CreateNewManager, ClearsTheTutorialFlagsButKeepsTheDevicesOwn) {
    GameTester t(false);
    // The last two keys must survive. FirstTimeMessage_FireWrestler shares its prefix with the
    // four that go, so clearing by prefix would break this test.
    for (const char* key :
         {"FirstTimeMessage_MainMenu", "FirstTimeMessage_ServerError", "FirstTimeMessage_StoreChoice",
          "FirstTimeMessage_MatchBonus", "FirstTimeMessage_FireWrestler", "ShownRatingDialog"})
        t.prefs().set(key, "1");
    // A device setting with a value other than the flags' "1", to show that it keeps its value and
    // not just its presence.
    t.prefs().set("MusicEnabled", "0");
    OpenOnboarding(t);
    for (const char* gone : {"FirstTimeMessage_MainMenu", "FirstTimeMessage_ServerError",
                             "FirstTimeMessage_StoreChoice", "FirstTimeMessage_MatchBonus"})
        EXPECT_FALSE(t.prefs().get(gone)) << gone;
    for (const char* kept : {"FirstTimeMessage_FireWrestler", "ShownRatingDialog"})
        EXPECT_EQ(t.prefs().get(kept), "1") << kept;
    EXPECT_EQ(t.prefs().get("MusicEnabled"), "0");
    EXPECT_EQ(t.prefs().get("ManagerID"), GameTester::kDeviceId);
}

TEST(CreateNewManager, NextLightsOnlyForATrimmedNameOfMoreThanThreeBytes) {
    GameTester t(false);
    OpenOnboarding(t);
    ToNameStep(t);
    EXPECT_FLOAT_EQ(NextAlpha(t), 0.4f);
    // The length is taken in bytes after trimming: "  abc  " is seven bytes typed but three
    // trimmed, and "a b " trims to three because the inner blank stays.
    struct Case {
        const char* typed;
        bool lit;
    } cases[] = {
        {"ab", false},   {"abc", false},
        {"abcd", true},  {"  abc  ", false},
        {"a b ", false}, {"\xC3\xA9\xC3\xA9", true},  // two accented letters are four bytes
    };
    // All cases share one panel, so the button must also go dark again, as when "  abc  " follows
    // "abcd".
    for (const auto& c : cases) {
        TypeName(t, c.typed);
        EXPECT_FLOAT_EQ(NextAlpha(t), c.lit ? 1.0f : 0.4f) << '"' << c.typed << '"';
    }
}

TEST(CreateNewManager, NextDoesNothingWhileDimmedOrWhenTheFingerSlidesOff) {
    GameTester t(false);
    OpenOnboarding(t);
    ToNameStep(t);
    TypeName(t, "ab");
    // The dimmed button is still found and touched, so this assertion passes; that nothing happens
    // shows in the request count after the 2 s delay has run out.
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(2100);
    EXPECT_EQ(t.requestCount(kCreatePart), 0u);

    TypeName(t, "Good Name");
    auto next = t.findImage("images/ButtonCircleNext.png");
    ASSERT_TRUE(next);
    auto& input = t.app().input();
    const auto b = next->contentBounds();
    input.touchBegan(b.centerX(), b.centerY());
    // The finger goes down on a lit button but is lifted elsewhere. A press alone must neither
    // send the name nor close the panel.
    input.touchMoved(200, 300);
    input.touchEnded(200, 300);
    t.pump(2100);
    EXPECT_EQ(t.requestCount(kCreatePart), 0u);
    EXPECT_TRUE(t.findText("Enter your Manager Name"));
}

TEST(CreateNewManager, TheNameIsSentTrimmedTwoSecondsAfterNext) {
    GameTester t(false);
    OpenOnboarding(t);
    ToNameStep(t);
    TypeName(t, "  Big Boss  ");
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    // A single millisecond is enough: the panel and the keyboard focus go at the touch, not when
    // the request is sent.
    t.pump(1);
    EXPECT_FALSE(t.findText("Enter your Manager Name"));
    EXPECT_FALSE(Field(t));
    EXPECT_TRUE(t.findText("Creating Manager..."));
    // 1 + 1990 = 1991 ms is still short of the 2000 ms delay, and the next 20 ms bring it to 2011,
    // so the two checks enclose the moment of sending.
    t.pump(1990);
    EXPECT_EQ(t.requestCount(kCreatePart), 0u);
    t.pump(20);
    ASSERT_EQ(t.requestCount(kCreatePart), 1u);
    // The outer blanks are gone and the inner one travels as %20.
    EXPECT_EQ(t.lastUrl(kCreatePart), std::string("http://game.test/api/ManagerController/CreateManager2"
                                                  "?ManagerName=Big%20Boss&ManagerID=") +
                                          GameTester::kDeviceId);
}

TEST(CreateNewManager, AnyAnswerButTrueMeansTheNameIsInUse) {
    // Only the bare JSON value true accepts a name. The quoted "true", the number 1, text that is
    // not JSON and an empty body all lead to the same notice.
    for (const char* answer : {"false", "\"true\"", "1", "not json", ""}) {
        SCOPED_TRACE(answer);
        // Each answer gets its own game, so no panel or request count carries over from the one
        // before.
        GameTester t(false);
        OpenOnboarding(t);
        ToNameStep(t);
        SendName(t, "Taken Name");
        ASSERT_TRUE(t.reply(kCreatePart, answer));
        t.pump(200);
        EXPECT_TRUE(t.findText("Sorry but this name is in use."));
        EXPECT_TRUE(t.findText("Please try again"));
        EXPECT_EQ(t.requestCount(kLoadPart), 1u);  // only the splash's
        EXPECT_EQ(t.scene(), "scenes.CreateNewManager");
    }
}

TEST(CreateNewManager, NameInUseThenAcceptedLoadsOnceAndEndsAtTheHub) {
    GameTester t(false);
    OpenOnboarding(t);
    ToNameStep(t);
    SendName(t, "Taken Name");
    ASSERT_TRUE(t.reply(kCreatePart, "false"));
    t.pump(200);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));  // the notice's NEXT
    t.pump(1);
    EXPECT_FALSE(t.findText("Sorry but this name is in use."));
    EXPECT_FALSE(t.findText("Creating Manager..."));
    t.pump(1300);
    // Exactly one match shows that the panel was built anew and that no copy of the first one
    // stayed behind it.
    EXPECT_EQ(t.app().findTexts("Enter your Manager Name").size(), 1u);
    ASSERT_TRUE(Field(t));
    // The refused name is not offered again: the field starts empty and NEXT is dimmed until a new
    // name is typed.
    EXPECT_EQ(Field(t)->text(), "");
    EXPECT_FLOAT_EQ(NextAlpha(t), 0.4f);

    SendName(t, "Fresh Name");
    EXPECT_NE(t.lastUrl(kCreatePart).find("ManagerName=Fresh%20Name&"), std::string::npos);
    ASSERT_TRUE(t.reply(kCreatePart, "true"));
    // The load follows the accepted name after a short pause: not yet sent at 90 ms, sent by 110
    // ms.
    t.pump(90);
    EXPECT_EQ(t.requestCount(kLoadPart), 1u);
    t.pump(20);
    // Two loads in all: the splash's and the one after the create.
    ASSERT_EQ(t.requestCount(kLoadPart), 2u);
    game::testing::SampleOptions o;
    o.managerName = "Fresh Name";
    ASSERT_TRUE(t.reply(kLoadPart, SampleManagerReply(o)));
    t.pump(900);
    EXPECT_FALSE(t.findText("Creating Manager..."));
    EXPECT_EQ(t.app().findTexts("You are all setup and ready to begin.").size(), 1u);
    EXPECT_TRUE(t.findText("and 1000 credits to get started"));
    // Still two after another 900 ms, so the finished load did not start a further one.
    EXPECT_EQ(t.requestCount(kLoadPart), 2u);
    EXPECT_EQ(game::CurrentManager.ManagerName, "Fresh Name");

    ASSERT_TRUE(t.tapImage("images/Button.png"));
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    // The old scene is dismantled only after the change to the hub has run, so time is given
    // before checking that it is gone.
    t.pump(400);
    EXPECT_FALSE(t.app().scenes().isBuilt("scenes.CreateNewManager"));
}

TEST(CreateNewManager, FailuresOpenTheConnectionErrorScreen) {
    struct Case {
        const char* what;
        bool createFails;
        // Length of the slide to the error screen, which differs with the request that failed: 700
        // ms for the create, 300 ms for the load.
        double slideMs;
    } cases[] = {{"create fails", true, 700}, {"load fails after the create", false, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameTester t(false);
        OpenOnboarding(t);
        ToNameStep(t);
        SendName(t, "Some Name");
        if (c.createFails) {
            ASSERT_TRUE(t.failRequest(kCreatePart));
        } else {
            ASSERT_TRUE(t.reply(kCreatePart, "true"));
            t.pump(110);
            ASSERT_TRUE(t.failRequest(kLoadPart));
        }
        t.pump(1);
        EXPECT_EQ(t.scene(), "scenes.ServerError");
        // The checks sit on both sides of the end of the slide. For 700 ms they fall at 1 + 650 =
        // 651 and 751 ms, for 300 ms at 251 and 351 ms.
        t.pump(c.slideMs - 50);
        EXPECT_TRUE(t.app().scenes().transitioning());
        t.pump(100);
        EXPECT_FALSE(t.app().scenes().transitioning());
        EXPECT_FALSE(t.app().scenes().isBuilt("scenes.CreateNewManager"));
    }
}

TEST(CreateNewManager, ASecondTapOnTheWelcomeNextOpensOneNamePanel) {
    GameTester t(false);
    OpenOnboarding(t);
    t.pump(900);
    ASSERT_TRUE(t.tapImage("images/Button.png"));
    t.pump(400);  // the welcome panel is still sliding out
    // The result is not checked, because it does not matter whether the button can still be found
    // while its panel leaves. What counts is that one name panel opens.
    t.tapImage("images/Button.png");
    t.pump(1300);
    EXPECT_EQ(t.app().findTexts("Enter your Manager Name").size(), 1u);
}

TEST(CreateNewManager, BackKeyDoesNothingBeforeTheManagerIsLoaded) {
    GameTester t(false);
    OpenOnboarding(t);
    ToNameStep(t);
    t.tester().key("back");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.CreateNewManager");
    SendName(t, "Some Name");
    // The second press comes while the create request is unanswered, when there is still no
    // manager to go back to.
    t.tester().key("back");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.CreateNewManager");
}

// Pictures for a person to look at: GRAPPLE_SHOTS=DIR writes them there.
TEST(CreateNewManager, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    // Without the variable the test counts as skipped, so ordinary runs neither write files nor
    // fail.
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    GameTester t(false, 768, 1024);  // a wide tablet: margins left and right
    OpenOnboarding(t);
    // 550 ms catches the welcome panel halfway; ToNameStep then pumps another 900 ms, which brings
    // it fully in.
    t.pump(550);
    EXPECT_TRUE(t.tester().screenshot(d + "/onboarding-welcome-sliding.png"));
    ToNameStep(t);
    EXPECT_TRUE(t.tester().screenshot(d + "/onboarding-welcome.png"));
    TypeName(t, "Big Boss");
    EXPECT_TRUE(t.tester().screenshot(d + "/onboarding-name.png"));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(1000);
    EXPECT_TRUE(t.tester().screenshot(d + "/onboarding-creating.png"));
    // Together with the 1000 ms before the picture this makes 2010 ms, just past the 2 s after
    // which the create request goes out.
    t.pump(1010);
    ASSERT_TRUE(t.reply(kCreatePart, "false"));
    t.pump(100);
    EXPECT_TRUE(t.tester().screenshot(d + "/onboarding-in-use.png"));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(1300);
    SendName(t, "Big Boss 2");
    ASSERT_TRUE(t.reply(kCreatePart, "true"));
    t.pump(110);
    ASSERT_TRUE(t.reply(kLoadPart, SampleManagerReply()));
    t.pump(900);
    EXPECT_TRUE(t.tester().screenshot(d + "/onboarding-done.png"));
}
