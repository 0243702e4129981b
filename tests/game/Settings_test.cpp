// The settings screen: sound and music switches, the reset offer and flow, and restoring an
// account by its Recovery ID.
#include "game/scenes/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Switch.h"
#include "engine/widgets/TextField.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "game/libs/SceneNames.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;
using game::testing::SampleManagerReply;
using game::testing::SampleOptions;

namespace {

// Both paths are the part of a request's URL that the tester matches on when a test counts,
// answers or fails that kind of request.
const char* kReset = "/ManagerController/ResetManager";
const char* kRecover = "/ManagerController/RecoverManager";

// Loads a sample manager to the hub and opens the settings from there, the way a player does. The
// first-time flag has to be in the prefs before the hub opens, so it is stored ahead of the load.
// The options change the sample reply, for tests that need a different account.
void ToSettings(GameTester& t, const SampleOptions& o = {}) {
    t.prefs().set("FirstTimeMessage_MainMenu", "1");
    t.loadToHub(SampleManagerReply(o));
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
    ASSERT_TRUE(t.tapImage("images/ButtonCircleSettings.png"));
    t.pump(400);
    ASSERT_EQ(t.scene(), "scenes.Settings");
}

// The screen must be built already: the scene that is found is used without a null check, so call
// this only after ToSettings.
std::shared_ptr<eng::Group> View(GameTester& t) {
    return t.app().scenes().findScene("scenes.Settings")->view();
}

// Walks the tree depth first and appends each hit before its children, so the results come in tree
// order. A group that matches is still searched, and objects of a class derived from T match as
// well. The vector is added to, not cleared.
template <class T>
void Collect(const std::shared_ptr<eng::DisplayObject>& obj, std::vector<std::shared_ptr<T>>& out) {
    if (auto hit = std::dynamic_pointer_cast<T>(obj)) out.push_back(hit);
    if (auto g = std::dynamic_pointer_cast<eng::Group>(obj))
        for (const auto& c : g->children()) Collect(c, out);
}

// Hidden objects are included, so a caller that cares about what the player sees has to check
// visibility itself.
template <class T>
std::vector<std::shared_ptr<T>> All(GameTester& t) {
    std::vector<std::shared_ptr<T>> out;
    Collect<T>(View(t), out);
    return out;
}

// The sound switch stands left of the music switch.
std::shared_ptr<eng::Switch> SwitchAt(GameTester& t, bool music) {
    // The switches carry no name to find them by, so position decides. With anything but two
    // switches the answer is null, which the callers assert on before they use it.
    auto all = All<eng::Switch>(t);
    if (all.size() != 2) return nullptr;
    const bool firstIsLeft = all[0]->x < all[1]->x;
    // If the first one found is the left one, music picks all[1] and sound all[0]. If the first is
    // the right one, the comparison turns round: sound gives false == false and picks all[1],
    // again the left one.
    return (music == firstIsLeft) ? all[1] : all[0];
}

// A visible text starting with the prefix (long notices wrap).
bool ShowsTextStarting(GameTester& t, const std::string& prefix) {
    // rfind with start position 0 can match only at the very beginning, which makes it a
    // starts-with test. The visibility check matters because the search also returns hidden texts.
    for (const auto& text : All<eng::Text>(t))
        if (text->text().rfind(prefix, 0) == 0 && text->effectivelyVisible()) return true;
    return false;
}

// The OK button's group: the one faded while the typed id is short.
float OkAlpha(GameTester& t) {
    // The effective alpha is read because the fade sits on the group and not on the picture
    // itself. A missing button gives -1, which can equal neither the 0.4 nor the 1.0 the tests
    // expect.
    auto ok = t.findImage("images/ButtonCircleOk.png");
    return ok ? ok->effectiveAlpha() : -1;
}

// Leaves the popup open with its text field focused, so a caller can type straight away.
void OpenRestore(GameTester& t) {
    ASSERT_TRUE(t.tapText("RESTORE"));
    t.pump(50);
    ASSERT_TRUE(t.findText("Enter the Recovery ID of the account"));
}

// Types into the focused field, then OK, then the 2000 ms wait before the request.
void RestoreWith(GameTester& t, const std::string& typed) {
    // The typed text must hold at least ten letters, or OK does nothing and the wait never starts.
    // On return one request is pending, and the test decides whether it is answered or fails.
    OpenRestore(t);
    t.tester().typeText(typed);
    t.pump(20);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(50);
    ASSERT_TRUE(t.findText("Connecting to Account..."));
    // Together with the 50 ms above this stands at 1950 ms after OK, just short of the wait. The
    // next 150 ms bring it to 2100, past the 2000 ms mark, so the request must have gone out
    // exactly once.
    t.pump(1900);
    EXPECT_EQ(t.requestCount(kRecover), 0u);
    t.pump(150);
    ASSERT_EQ(t.requestCount(kRecover), 1u);
}

}  // namespace

TEST(Settings, ResetOfferIsHalfTheBestWeekButAtLeast2000) {
    // Halves round up: 4001 gives 2000.5 and becomes 2001, and 4003 becomes 2002. From 4000 down
    // the minimum of 2000 holds, also for zero and for a negative best week.
    struct Case {
        long long bestWeek, credits;
    } cases[] = {{0, 2000},    {3999, 2000},  {4000, 2000}, {4001, 2001},
                 {4003, 2002}, {10000, 5000}, {-50, 2000}};
    for (const auto& c : cases) EXPECT_EQ(game::ResetStartingCredits(c.bestWeek), c.credits) << c.bestWeek;

    GameTester t;
    ToSettings(t);  // the sample's best week is 12000
    EXPECT_TRUE(t.findText("Tap reset to start over with 6000 credits"));
    EXPECT_TRUE(t.findText("RECOVER-ME-1234"));
    EXPECT_TRUE(t.findText("Settings"));
}

// Each switch has to agree in three places: the game's flag, the stored pref and the switch as
// drawn. The music switch also pauses and resumes the audio, which the sound switch must leave
// alone.
TEST(Settings, SwitchesFlipTheFlagsStoreThemAndHoldTheMusic) {
    GameTester t;
    ToSettings(t);
    auto sound = SwitchAt(t, false), music = SwitchAt(t, true);
    ASSERT_TRUE(sound && music);
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(music->isOn());
    EXPECT_FALSE(t.audio().paused());

    ASSERT_TRUE(t.tester().tap(music));
    EXPECT_EQ(game::MusicEnabled, "0");
    EXPECT_EQ(t.prefs().get("MusicEnabled"), "0");
    EXPECT_TRUE(t.audio().paused());
    EXPECT_FALSE(music->isOn());
    ASSERT_TRUE(t.tester().tap(music));
    EXPECT_EQ(game::MusicEnabled, "1");
    EXPECT_EQ(t.prefs().get("MusicEnabled"), "1");
    EXPECT_FALSE(t.audio().paused());
    // The count covers the whole run, so it also shows that neither the launch nor opening the
    // screen resumed the audio on its own.
    EXPECT_EQ(t.audio().callsOf("resumeAll").size(), 1u);

    ASSERT_TRUE(t.tester().tap(sound));
    EXPECT_EQ(game::SoundEnabled, "0");
    EXPECT_EQ(t.prefs().get("SoundEnabled"), "0");
    EXPECT_FALSE(t.audio().paused());  // sound effects alone do not touch the music
    EXPECT_EQ(game::MusicEnabled, "1");
}

// Passing false holds back the start-up, so that the flags are already stored when the game reads
// them during the load.
TEST(Settings, SwitchesStartFromTheStoredFlags) {
    GameTester t(false);
    t.prefs().set("MusicEnabled", "0");
    t.prefs().set("SoundEnabled", "0");
    ToSettings(t);
    // The music is held before any switch is touched, so the stored flag alone is enough to pause
    // it.
    EXPECT_TRUE(t.audio().paused());
    auto music = SwitchAt(t, true);
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(SwitchAt(t, false)->isOn());
    ASSERT_TRUE(t.tester().tap(music));  // switched on: the paused music plays on
    EXPECT_FALSE(t.audio().paused());
    EXPECT_EQ(t.prefs().get("MusicEnabled"), "1");
}

// An answer of "false" arrives as a successful request but must end on the error screen just like
// a failed one. Only "true" leads back to the splash, which loads the account anew.
TEST(Settings, ResetAsksFirstThenReloadsOrReportsTheError) {
    struct Case {
        bool fail;
        std::string answer;
        const char* scene;
    } cases[] = {{false, "true", "scenes.InitializeManagerFromServer"},
                 {false, "false", "scenes.ServerError"},
                 {true, "", "scenes.ServerError"}};
    for (const auto& c : cases) {
        GameTester t;
        ToSettings(t);
        ASSERT_TRUE(t.tapText("RESET"));
        t.pump(50);
        ASSERT_TRUE(t.findText("Are you sure that you want to reset"));
        ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));  // the popup's CANCEL, over the screen's BACK
        t.pump(50);
        EXPECT_FALSE(t.findText("Are you sure that you want to reset"));
        // Cancelling must leave no trace on the server, and the second RESET below shows that the
        // offer can be opened again afterwards.
        EXPECT_EQ(t.requestCount(kReset), 0u);

        ASSERT_TRUE(t.tapText("RESET"));
        t.pump(50);
        ASSERT_TRUE(t.tapImage("images/ButtonCircleFire.png"));
        t.pump(20);
        EXPECT_TRUE(t.findText("Resetting Account..."));
        // The request leaves within 20 ms of the confirmation, with no wait before it like the one
        // a restore has.
        ASSERT_EQ(t.requestCount(kReset), 1u);
        const std::string url = t.lastUrl(kReset);
        // The reset names the account by both ids, so both must be in the URL.
        EXPECT_NE(url.find("ManagerID=mgr-secret-0001"), std::string::npos);
        EXPECT_NE(url.find("RecoveryID=RECOVER-ME-1234"), std::string::npos);
        if (c.fail)
            ASSERT_TRUE(t.failRequest(kReset));
        else
            ASSERT_TRUE(t.reply(kReset, c.answer));
        t.pump(400);
        EXPECT_EQ(t.scene(), c.scene) << c.answer;
    }
}

// Only the letters A to Z survive, and the limit of ten counts the letters kept, not the
// characters typed. "ABC def 123 GHI" is fifteen characters long, yet its last three letters stay
// because only nine are kept in all. The accented letter is dropped whole, not turned into a plain
// E.
TEST(Settings, TypedRecoveryIDKeepsTenLettersInUpperCase) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {{"ab1c d-e!", "ABCDE"},
                 {"abcdefghijkl", "ABCDEFGHIJ"},
                 {"ABC def 123 GHI", "ABCDEFGHI"},
                 {"", ""},
                 {"é1Zz", "ZZ"},
                 {"A\tB\nC", "ABC"}};
    for (const auto& c : cases) EXPECT_EQ(game::RecoveryIDFromTyped(c.typed), c.kept) << c.typed;
}

TEST(Settings, OkLightsAtExactlyTenLettersAndActsOnlyThen) {
    GameTester t;
    ToSettings(t);
    OpenRestore(t);
    auto fields = All<eng::TextField>(t);
    ASSERT_EQ(fields.size(), 1u);
    auto field = fields[0];
    EXPECT_TRUE(field->focused());
    EXPECT_FLOAT_EQ(OkAlpha(t), 0.4f);

    // Twelve characters, of which the dash, the space and the digit drop out, leaving nine
    // letters. The field itself shows the filtered text, one short of what OK needs.
    t.tester().typeText("ab-cd efg1hi");
    EXPECT_EQ(field->text(), "ABCDEFGHI");
    EXPECT_FLOAT_EQ(OkAlpha(t), 0.4f);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));  // nine letters: nothing
    // Longer than the 2000 ms wait, so a tap that had been accepted by mistake would have sent its
    // request by now.
    t.pump(2500);
    EXPECT_FALSE(t.findText("Connecting to Account..."));
    EXPECT_EQ(t.requestCount(kRecover), 0u);

    t.tester().typeText("j");
    EXPECT_EQ(field->text(), "ABCDEFGHIJ");
    EXPECT_FLOAT_EQ(OkAlpha(t), 1.0f);
    t.tester().typeText("k");  // an eleventh is dropped
    EXPECT_EQ(field->text(), "ABCDEFGHIJ");
    // A key press needs both its down and its up event. Taking one letter away must fade OK again,
    // so the button follows the text in both directions.
    t.app().input().key("backspace", true);
    t.app().input().key("backspace", false);
    EXPECT_EQ(field->text(), "ABCDEFGHI");
    EXPECT_FLOAT_EQ(OkAlpha(t), 0.4f);

    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));  // the popup's CANCEL, over the screen's BACK
    t.pump(50);
    EXPECT_FALSE(t.findText("Enter the Recovery ID of the account"));
    // The shared pointer held here keeps the field alive after the popup has closed, so its focus
    // can still be read. Focus must be given up, or later keys would go on to a field nobody sees.
    EXPECT_FALSE(field->focused());
}

TEST(Settings, RestoreWithNoAccountKeepsTheSignedInManager) {
    // JSON null, a text that is not JSON, and ids the game must not adopt as its account key.
    const std::vector<std::string> answers = {"null", "<html>", R"("")", R"("bad\u0001id")",
                                              "\"" + std::string(300, 'x') + "\""};
    // Each answer gets a game of its own, because the loop ends by resetting the account. In the
    // raw string the escape reaches the JSON parser as written and becomes a control character
    // only there.
    for (const std::string& answer : answers) {
        GameTester t;
        ToSettings(t);
        RestoreWith(t, "abcdefghij");
        EXPECT_NE(t.lastUrl(kRecover).find("RecoveryID=ABCDEFGHIJ"), std::string::npos);
        // The request itself succeeds in all of these cases. It is the content that is refused, so
        // the player gets a notice on this screen and not the error screen.
        ASSERT_TRUE(t.reply(kRecover, answer));
        t.pump(50);
        EXPECT_FALSE(t.findText("Connecting to Account...")) << answer;
        EXPECT_EQ(t.scene(), "scenes.Settings") << answer;
        EXPECT_TRUE(ShowsTextStarting(t, "Sorry, no account could")) << answer;
        // Two ids must survive: the one in the loaded record, which later requests send, and the
        // one in the prefs, which the next launch would start from.
        EXPECT_EQ(game::CurrentManager.ManagerID, "mgr-secret-0001") << answer;
        EXPECT_EQ(t.prefs().get("ManagerID"), GameTester::kDeviceId) << answer;

        // NEXT acts at the first touch and the screen is usable again.
        ASSERT_TRUE(t.tester().touch(t.findImage("images/ButtonCircleNext.png"), eng::TouchPhase::Began));
        t.pump(50);
        EXPECT_FALSE(ShowsTextStarting(t, "Sorry, no account could"));
        ASSERT_TRUE(t.tapText("RESET"));
        t.pump(50);
        ASSERT_TRUE(t.tapImage("images/ButtonCircleFire.png"));
        t.pump(20);
        // The reset serves as proof from outside: its URL still carries the old manager, so the
        // refused answer has not leaked into later requests.
        EXPECT_NE(t.lastUrl(kReset).find("ManagerID=mgr-secret-0001"), std::string::npos) << answer;
    }
}

TEST(Settings, RestoreThatFindsAnAccountAdoptsItBeforeTheSplashLoadsIt) {
    GameTester t;
    ToSettings(t);
    RestoreWith(t, "QWERTYUIOP");
    ASSERT_TRUE(t.reply(kRecover, R"("other-manager-77")"));
    t.pump(50);
    // The new id must be in memory and in the prefs before the splash sends its load, since that
    // request is built from it. The URL checked at the end shows that the order held.
    EXPECT_EQ(game::ManagerID, "other-manager-77");
    EXPECT_EQ(t.prefs().get("ManagerID"), "other-manager-77");
    t.pump(1000);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    EXPECT_NE(t.lastUrl("/api/manager?").find("other-manager-77"), std::string::npos);
}

TEST(Settings, RestoreFailureOpensTheErrorScreen) {
    GameTester t;
    ToSettings(t);
    RestoreWith(t, "QWERTYUIOP");
    ASSERT_TRUE(t.failRequest(kRecover));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
    // A failed restore must not touch the stored key, so the player keeps the account they had.
    EXPECT_EQ(t.prefs().get("ManagerID"), GameTester::kDeviceId);
}

TEST(Settings, LeavingDuringTheRestoreWaitSendsNothing) {
    // Early in the wait, and so late that the 2000 ms are up while the screen slides out.
    for (double leaveAt : {500.0, 1800.0}) {
        GameTester t;
        ToSettings(t);
        OpenRestore(t);
        t.tester().typeText("QWERTYUIOP");
        ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
        // Leaving at 500 ms ends the slide at about 900, well inside the wait. Leaving at 1800
        // puts the 2000 ms mark in the middle of the slide, when the old screen is on its way out
        // but may still exist.
        t.pump(leaveAt);
        ASSERT_TRUE(t.tester().key("back"));
        t.pump(400);
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        t.pump(2000);
        EXPECT_EQ(t.requestCount(kRecover), 0u) << leaveAt;
        // A listener left behind would react to a later restore on behalf of a screen that is
        // gone. Each match adds one, as true counts as 1.
        size_t waiting = 0;
        for (const auto& e : game::broadcaster.listeners())
            waiting += e.evt == "ServerRecoverManagerListener_Completed";
        EXPECT_EQ(waiting, 0u);
    }
}

TEST(Settings, FriendsAndBackLeadOn) {
    GameTester t;
    ToSettings(t);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleFriend.png"));
    t.pump(400);
    // The settings must be noted as the last scene before the friends screen opens, for its BACK
    // to lead here and not to the hub.
    EXPECT_EQ(game::LastScene, game::scene::Settings);
    EXPECT_EQ(t.scene(), "scenes.Friends");
    // The friends screen's BACK returns here.
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    ASSERT_EQ(t.scene(), "scenes.Settings");
    ASSERT_TRUE(t.tapText("social.grapple.example/grapplemanager"));
    EXPECT_TRUE(t.logContains("open url: https://social."));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    // Leaving by BACK takes the screen down, so the next visit builds it afresh from the current
    // flags and record.
    EXPECT_FALSE(t.app().scenes().isBuilt("scenes.Settings"));
}

// On a tall phone the popups sit over the social link. The finger that closes a popup must not
// open the link under it as well.
TEST(Settings, ClosingAPopupDoesNotTapTheSocialLinkBeneath) {
    // Taps a point on both objects: the button and the link hint under it.
    auto tapOnBoth = [](GameTester& t, const std::string& button) {
        // Returning false when either object is missing or the two do not overlap makes the test
        // fail loudly. Otherwise a changed layout could let it pass without ever touching the
        // link's area.
        auto a = t.findImage(button);
        auto b = t.findText("Tap to open in browser");
        if (!a || !b) return false;
        const auto A = a->contentBounds(), B = b->contentBounds();
        // The overlap runs from the larger minimum to the smaller maximum. With 100 to 200 and 150
        // to 300 it is 150 to 200, and the tap lands in its middle, at 175.
        const float x0 = std::max(A.xMin, B.xMin), x1 = std::min(A.xMax, B.xMax);
        const float y0 = std::max(A.yMin, B.yMin), y1 = std::min(A.yMax, B.yMax);
        if (x0 >= x1 || y0 >= y1) return false;
        t.tester().tap((x0 + x1) / 2, (y0 + y1) / 2);
        return true;
    };
    enum Popup { ResetConfirmation, RestorePopup, NoAccountNotice };
    for (const Popup popup : {ResetConfirmation, RestorePopup, NoAccountNotice}) {
        // The height matters: the overlap asserted below depends on this tall shape.
        GameTester t(true, 720, 1560);
        ToSettings(t);
        std::string button = "images/ButtonCircleBack.png", text = "Are you sure that you want to reset";
        if (popup == ResetConfirmation) {
            ASSERT_TRUE(t.tapText("RESET"));
        } else if (popup == RestorePopup) {
            OpenRestore(t);
            text = "Enter the Recovery ID of the account";
        } else {
            RestoreWith(t, "abcdefghij");
            ASSERT_TRUE(t.reply(kRecover, "null"));
            button = "images/ButtonCircleNext.png";
            text = "this Recovery ID";
        }
        t.pump(50);
        ASSERT_TRUE(t.findText(text)) << popup;
        ASSERT_TRUE(tapOnBoth(t, button)) << popup;
        t.pump(50);
        // The log is searched from the start of the run, so this must come before the deliberate
        // tap on the link. It also gives the last check its meaning: the entry found there can
        // only come from that tap.
        EXPECT_FALSE(t.logContains("open url")) << popup;
        EXPECT_FALSE(t.findText(text)) << popup;
        // The screen answers again: the link opens on the next tap.
        t.pump(500);
        ASSERT_TRUE(t.tapText("Tap to open in browser"));
        EXPECT_TRUE(t.logContains("open url")) << popup;
    }
}
