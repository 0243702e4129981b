// The splash: account key, the delayed load, and where each kind of answer leads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/scenes/InitializeManagerFromServer.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;
using game::testing::SampleManagerReply;
using game::testing::SampleOptions;

namespace {

// Stands in for the hub so these tests see only where the splash sends the player.
class StubScene : public eng::Scene {};

// Registers the stub under the hub's own scene name. Call it before the reply is delivered,
// because that is what triggers the change of scene.
void StubHub(GameTester& t) {
    t.app().scenes().registerScene("scenes.GameMainMenu", [] { return std::make_unique<StubScene>(); });
}

// Takes the events as JSON array text and leaves the rest of the sample reply at its defaults.
std::string ReplyWithEvents(const std::string& events) {
    SampleOptions o;
    o.managerEvents = events;
    return SampleManagerReply(o);
}

std::string ReplyWithoutVersion() {
    std::string r = SampleManagerReply();
    const std::string field = "\"MinimumClientVersion\": 1.47,";
    // The field must match the sample's spelling and spacing exactly. If it were not found, erase
    // would throw std::out_of_range, so a changed sample fails loudly here.
    r.erase(r.find(field), field.size());
    return r;
}

// A reply for an account that does not exist yet. to_string writes six decimals, 1.5 as 1.500000,
// which is still a valid JSON number.
std::string NewAccountReply(double minimumVersion) {
    return R"({"Manager": {"ManagerName": "CREATE_NEW"}, "MinimumClientVersion": )" +
           std::to_string(minimumVersion) + "}";
}

// The piece of the URL that picks out the load request when requests are counted, answered or
// failed.
const char* kLoadPart = "/api/manager?";

}  // namespace

TEST(Splash, VersionText) {
    // Only the first dot stays a decimal point and later ones are dropped: "1.4.7" becomes 1.47
    // and "2.0.1" becomes 2.01.
    EXPECT_DOUBLE_EQ(game::ClientVersionNumber("1.4.7"), 1.47);
    EXPECT_DOUBLE_EQ(game::ClientVersionNumber("2.0.1"), 2.01);
    EXPECT_DOUBLE_EQ(game::ClientVersionNumber("1.5"), 1.5);
}

TEST(Splash, FirstLaunchStoresTheDeviceIdAndLoadsAfterHalfASecond) {
    GameTester t;
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    EXPECT_EQ(t.prefs().get("ManagerID"), GameTester::kDeviceId);
    EXPECT_TRUE(t.findText("Contacting Server..."));
    EXPECT_TRUE(t.findText("Version 1.4.7"));
    EXPECT_TRUE(t.logContains("System Memory:"));
    EXPECT_TRUE(t.logContains("Texture Memory:"));

    // Nothing may be sent at 490 ms and exactly one request by 510 ms, which brackets the half
    // second. Other tests pump 510 for the same reason: before that there is no request to answer.
    t.pump(490);
    EXPECT_EQ(t.requestCount(kLoadPart), 0u);
    t.pump(20);
    ASSERT_EQ(t.requestCount(kLoadPart), 1u);
    EXPECT_EQ(t.lastUrl(kLoadPart), std::string("http://game.test/api/manager?ManagerID=") +
                                        GameTester::kDeviceId + "&AppVersion=1.4.7");
}

TEST(Splash, StoredAccountKeyIsUsedAndKept) {
    // Passing false holds back the start, so the preference is in place before the splash first
    // looks for a key.
    GameTester t(false);
    t.prefs().set("ManagerID", "restored key");
    t.startUp();
    t.pump(510);
    EXPECT_EQ(t.prefs().get("ManagerID"), "restored key");
    // The stored key goes out instead of the device id, with its space encoded as %20.
    EXPECT_NE(t.lastUrl(kLoadPart).find("ManagerID=restored%20key&"), std::string::npos);
}

TEST(Splash, VersionGateComesBeforeTheAccountState) {
    struct Case {
        const char* what;
        std::string reply;
        bool notice;
        const char* scene;
    };
    SampleOptions newer;
    newer.minimumClientVersion = 1.48;
    // The client counts as 1.47. An equal or absent minimum passes and a higher one stops it. The
    // new-account rows show the order: with 1.5 the notice wins over the create screen, with 1.47
    // the create screen appears.
    const Case cases[] = {
        {"1.47 passes", SampleManagerReply(), false, "scenes.GameMainMenu"},
        {"no minimum passes", ReplyWithoutVersion(), false, "scenes.GameMainMenu"},
        {"1.48 stops a normal account", SampleManagerReply(newer), true,
         "scenes.InitializeManagerFromServer"},
        {"1.5 stops a new account", NewAccountReply(1.5), true, "scenes.InitializeManagerFromServer"},
        {"1.47 lets a new account through", NewAccountReply(1.47), false, "scenes.CreateNewManager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each case, since a scene change or a notice would carry over into the
        // next.
        GameTester t;
        StubHub(t);
        t.pump(510);
        ASSERT_TRUE(t.reply(kLoadPart, c.reply));
        t.pump(400);
        EXPECT_EQ(t.scene(), c.scene);
        EXPECT_EQ(bool(t.findText("Please download the new version")), c.notice);
        if (c.notice) {
            EXPECT_TRUE(t.findText("from the App Store"));
            // No way out: neither a tap nor the back key leaves the notice.
            t.tester().tap(320, 480);
            t.tester().key("back");
            t.pump(400);
            EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
            EXPECT_TRUE(t.findText("Please download the new version"));
        }
    }
}

TEST(Splash, FailuresLeadToTheConnectionErrorScreen) {
    // The second case is a transfer that succeeds with valid JSON but holds no manager. It must
    // end on the same screen as a failed transfer.
    for (bool transferFails : {true, false}) {
        SCOPED_TRACE(transferFails ? "failed transfer" : "reply without a manager");
        GameTester t;
        t.pump(510);
        if (transferFails)
            ASSERT_TRUE(t.failRequest(kLoadPart));
        else
            ASSERT_TRUE(t.reply(kLoadPart, "false"));
        t.pump(1);
        EXPECT_EQ(t.scene(), "scenes.ServerError");
        t.pump(400);
        EXPECT_TRUE(t.findText("A connection error occurred"));
        // The splash must be torn down after the change, not merely hidden, so that a later visit
        // builds it anew.
        EXPECT_FALSE(t.app().scenes().isBuilt("scenes.InitializeManagerFromServer"));
    }
}

TEST(Splash, NormalAccountWithoutNewsGoesStraightToTheHub) {
    GameTester t;
    StubHub(t);
    t.pump(510);
    ASSERT_TRUE(t.reply(kLoadPart, SampleManagerReply()));
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    t.pump(400);
    EXPECT_FALSE(t.app().scenes().isBuilt("scenes.InitializeManagerFromServer"));
    // With no news there is nothing to mark as read, so no clear request may go out.
    EXPECT_EQ(t.requestCount("ClearManagerEvents"), 0u);
}

TEST(Splash, DisabledAccountCreationShowsACardWithNoWayOut) {
    GameTester t;
    StubHub(t);
    t.pump(510);
    // The minimum equals the client's version, so the version gate lets this reply through and the
    // card comes from the account state alone.
    ASSERT_TRUE(
        t.reply(kLoadPart, R"({"Manager": {"ManagerName": "DISABLED"}, "MinimumClientVersion": 1.47})"));
    t.pump(400);
    EXPECT_TRUE(t.findText("We are upgrading our servers to meet demand!"));
    EXPECT_TRUE(t.findText("Please try to create your account later"));
    // Without this button the card cannot be dismissed, and the back key is tried next.
    EXPECT_FALSE(t.findImage("images/ButtonCircleNext.png"));
    t.tester().key("back");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
}

TEST(Splash, NewsCardsInListOrderThenTheHubAndTheClearRequest) {
    GameTester t;
    StubHub(t);
    t.pump(510);
    // The highest id is not the last one listed.
    ASSERT_TRUE(t.reply(kLoadPart, ReplyWithEvents(R"([
        {"ManagerEventID": 7, "EventID": 7, "Details": "", "EventDate": "2026-12-27T08:00:00"},
        {"ManagerEventID": 12, "EventID": 2, "Details": "", "EventDate": "2026-12-27T09:00:00"},
        {"ManagerEventID": 9, "EventID": 10, "Details": "News,One,Two,Three", "EventDate": "2026-12-27T10:00:00"}])")));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    // All cards exist at once, each with its own counter, even though they are closed one by one.
    for (const char* counter : {"1/3", "2/3", "3/3"}) EXPECT_TRUE(t.findText(counter)) << counter;

    // Some other run of cards closing is not this feed's end.
    game::broadcaster.dispatchEvent("AllManagerEvents_Completed");
    t.pump(100);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    EXPECT_EQ(game::MaxManagerEventID, 0);

    // Cards leave in list order; only the last one's closing counts.
    for (const char* counter : {"1/3", "2/3"}) {
        SCOPED_TRACE(counter);
        ASSERT_TRUE(t.findText(counter));
        ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
        t.pump(400);
        EXPECT_FALSE(t.findText(counter));
        EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
        EXPECT_EQ(game::MaxManagerEventID, 0);
    }
    ASSERT_TRUE(t.findText("3/3"));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    // The scene changes when the last card has flown out, between 340 and 360 ms after the tap.
    t.pump(340);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    t.pump(20);  // the fly-out has ended: the run is over
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(game::MaxManagerEventID, 12);
    // The clear request comes a little after the hub has opened: still none 390 ms after the tap,
    // one by 420 ms.
    t.pump(30);
    EXPECT_EQ(t.requestCount("ClearManagerEvents"), 0u);
    t.pump(30);
    ASSERT_EQ(t.requestCount("ClearManagerEvents"), 1u);
    EXPECT_NE(t.lastUrl("ClearManagerEvents").find("ManagerID=mgr-secret-0001&LastMessageRead=12"),
              std::string::npos);
    t.pump(400);
    // A longer wait shows that the request is not repeated.
    EXPECT_EQ(t.requestCount("ClearManagerEvents"), 1u);
}

TEST(Splash, EachVisitStartsAfresh) {
    GameTester t(false);
    t.prefs().set("FirstTimeMessage_ServerError", "1");  // no first-time talk in the way
    t.startUp();
    StubHub(t);
    t.pump(510);
    ASSERT_TRUE(t.failRequest(kLoadPart));
    t.pump(400);
    // A leftover value is planted so that the 0 checked below can only come from the splash
    // resetting it.
    game::MaxManagerEventID = 30;
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    EXPECT_EQ(game::MaxManagerEventID, 0);
    // With the 1 ms above and the 200 below this makes 511 ms since the return, so the half-second
    // delay has run again. The count of 2 includes the first, failed load.
    t.pump(310);
    EXPECT_TRUE(t.findText("Contacting Server..."));
    t.pump(200);
    EXPECT_EQ(t.requestCount(kLoadPart), 2u);
    ASSERT_TRUE(t.reply(kLoadPart, SampleManagerReply()));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
}

// Pictures for a person to look at: GRAPPLE_SHOTS=DIR writes them there.
TEST(Splash, Screenshots) {
    // Skipped in normal runs; the variable names the folder and turns the test on.
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    {
        GameTester t;
        // The load request is sent during this wait and left unanswered, so the first picture
        // shows the waiting state and the reply below can still be given.
        t.pump(2000);
        EXPECT_TRUE(t.tester().screenshot(d + "/splash.png"));
        SampleOptions newer;
        newer.minimumClientVersion = 1.5;
        ASSERT_TRUE(t.reply(kLoadPart, SampleManagerReply(newer)));
        t.pump(100);
        EXPECT_TRUE(t.tester().screenshot(d + "/splash-update.png"));
    }
    {
        GameTester t(true, 640, 1136);  // a taller phone: margins above and below
        t.pump(600);
        // This reply has no minimum version, which passes the gate, so the picture shows the
        // disabled card and not the update notice.
        ASSERT_TRUE(t.reply(kLoadPart, R"({"Manager": {"ManagerName": "DISABLED"}})"));
        t.pump(500);
        EXPECT_TRUE(t.tester().screenshot(d + "/splash-disabled-tall.png"));
    }
    {
        GameTester t;
        StubHub(t);
        t.pump(510);
        ASSERT_TRUE(t.reply(kLoadPart, ReplyWithEvents(R"([
            {"ManagerEventID": 7, "EventID": 7, "Details": "", "EventDate": "2026-12-27T08:00:00"},
            {"ManagerEventID": 9, "EventID": 10, "Details": "News,One,Two,Three", "EventDate": "2026-12-27T10:00:00"}])")));
        t.pump(500);
        EXPECT_TRUE(t.tester().screenshot(d + "/splash-news.png"));
    }
}
