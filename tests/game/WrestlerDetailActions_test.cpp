// The owner's actions of the details popup: rename, fire or retire, Quorvane Training, Boost Max
// and Lower Age, with their gates, delays, refusals and what they mirror into the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::WrestlerDetailPopup;
using game::testing::GameTester;
namespace dp = game::detail_popup;

namespace {

const char* kRename = "/wrestler/renameWrestler";
const char* kFire = "/wrestler/fireWrestler";
const char* kBucks = "/ManagerController/UseBucks";
const char* kAge = "/wrestler/AntiAgeWrestler";

// Sets up a wrestler for whom each action is open: fame 12 against the 10 needed, the last rename
// 26 days back, age 30, a training cap below 120, and credits and bucks enough for one purchase. A
// test then closes one gate by changing one value.
class ActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        game::testing::SampleOptions o;
        o.credits = 30000;
        o.bucks = 5;
        t.loadToHub(game::testing::SampleManagerReply(o));
        // `own` shares the record held by the manager, so changes made here are seen by the popup
        // and the game's changes are seen by the tests. It can be taken only after the load has
        // filled the list.
        own = CurrentManager.Wrestlers.at(0);
        own->RatingPoints = 12;
        own->LastNameChange = "2026-12-01T12:00:00";  // server time 2026-12-27T12:00:00
        own->Age = 30;
        own->CryoCount = 0;
        own->MaxQuorvaneTraining = 60;
        own->CurrentQuorvaneTraining = 7;
    }

    // Puts a new popup on the current scene's view and waits until it can be touched. It doesn't
    // remove an earlier popup, so tests that open several call removeSelf() on the old one first
    // unless the two may lie on top of each other.
    void Open() {
        popup = WrestlerDetailPopup::Open(own, true, {}, t.app().scenes().currentScene()->view());
        t.pump(250);
    }
    // A round button of the popup's bottom row, on release.
    void Press(int slot) {
        // The slot is an index into kButtonX: 0 is FIRE or RETIRE, 1 is RENAME.
        t.tester().tap(float(dp::kButtonX[slot]), float(dp::kButtonY));
        t.pump(50);
    }
    // Types a new name into RENAME's panel, touches OK and answers the request.
    void Rename(const std::string& name, const std::string& reply) {
        // The order matters: the panel must be open before text is typed, and the name must be
        // longer than three bytes, or OK stays dimmed, no request goes out and the reply fails.
        // `reply` is the raw JSON body, so a string needs its own quotes.
        Press(1);
        t.tester().typeText(name);
        PanelRight(380, 250);
        t.pump(50);
        ASSERT_TRUE(t.reply(kRename, reply));
        t.pump(50);
    }
    // RENAME of the topmost popup is dimmed and opens no panel.
    void ExpectRenameDimmed() {
        auto caption = t.findText("RENAME");
        ASSERT_TRUE(caption);
        // Half alpha marks the dimmed caption. The press that follows checks that the button is
        // really dead and does not just look it.
        EXPECT_FLOAT_EQ(caption->alpha, 0.5f);
        Press(1);
        EXPECT_FALSE(t.findText("and touch OK when done"));
    }
    // The panels' buttons: BACK or CANCEL left, OK or FIRE right.
    void PanelLeft(double panelHeight, double y) { t.tester().tap(210, float(480 - panelHeight / 2 + y)); }
    // Panels are centred on y 480, and `y` counts down from the panel's top edge. A panel 380 high
    // starts at 290, so 250 lands at 540. The height must be that of the panel actually open, or
    // the tap misses its button.
    void PanelRight(double panelHeight, double y) { t.tester().tap(430, float(480 - panelHeight / 2 + y)); }
    // Opens the popup, the offer behind `button` and its OK, and waits out the delay before the
    // request.
    void OfferAccepted(const char* button) {
        // On return the request is out and unanswered, since 2050 ms passes the two-second delay.
        // The caller has to answer it or fail it.
        Open();
        ASSERT_TRUE(t.tapText(button));
        t.pump(50);
        PanelRight(330, 215);
        t.pump(2050);
    }

    // Members are destroyed in reverse order, so the popup and the wrestler are let go before the
    // game that `t` runs. Keep `t` first.
    GameTester t;
    game::WrestlerPtr own;
    std::shared_ptr<WrestlerDetailPopup> popup;
};

TEST(RenameRules, FameAndAWeekByTheServersClock) {
    struct Case {
        double rating;
        std::string last;
        bool allowed;
    } cases[] = {
        {9.99, "2026-01-01T00:00:00", false}, {10, "2026-12-20T12:00:00", true},
        {10, "2026-12-20T12:00:01", false},   {12, "", true},
        {12, "0001-01-01T00:00:00", true},    {12, "not a date", true},
    };
    // Fame must be at least 10, and at least seven full days must have passed. From December 20 at
    // 12:00:00 to December 27 at 12:00:00 is exactly a week and passes; one second less does not.
    // An empty, unreadable or year-one date counts as no recent rename.
    for (const Case& c : cases) {
        game::Wrestler w;
        w.RatingPoints = c.rating;
        w.LastNameChange = c.last;
        EXPECT_EQ(WrestlerDetailPopup::RenameAllowed(w, "2026-12-27T12:00:00"), c.allowed)
            << c.rating << " " << c.last;
    }
}

TEST(RenameRules, NamesAreCutAtThirtyBytesWithoutSplittingACharacter) {
    // The limit counts bytes, not characters: 31 letters lose one, and a shorter name comes back
    // unchanged.
    EXPECT_EQ(WrestlerDetailPopup::CutToBytes(std::string(31, 'a'), 30), std::string(30, 'a'));
    EXPECT_EQ(WrestlerDetailPopup::CutToBytes("abc", 30), "abc");
    // "é" is two bytes: the one that would straddle the cut goes whole.
    EXPECT_EQ(WrestlerDetailPopup::CutToBytes(std::string(29, 'a') + "\xC3\xA9", 30), std::string(29, 'a'));
    // 28 letters and the two bytes of "é" make exactly 30, so the character stays whole and only
    // the "z" goes.
    EXPECT_EQ(WrestlerDetailPopup::CutToBytes(std::string(28, 'a') + "\xC3\xA9z", 30),
              std::string(28, 'a') + "\xC3\xA9");
}

TEST_F(ActionsTest, ADimmedRenameDoesNothing) {
    // Just under the 10 needed, while the date from SetUp would allow a rename, so fame alone
    // closes the gate.
    own->RatingPoints = 9.99;
    Open();
    ExpectRenameDimmed();
}

TEST_F(ActionsTest, RenameLightsOkPastThreeBytesAndCutsAtThirty) {
    Open();
    Press(1);
    ASSERT_TRUE(t.findText("Enter a new name for Rex Thunder"));
    // The label is looked up once and kept. Its alpha is read again after each typing, so the
    // checks follow the same object on the screen.
    auto ok = t.findText("OK");
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(ok->alpha, 0.4f);
    // Three bytes are still too few; the fourth, typed below, lights the button.
    t.tester().typeText("Abe");
    t.pump(30);
    EXPECT_FLOAT_EQ(ok->alpha, 0.4f);
    PanelRight(380, 250);  // OK while dimmed: nothing
    t.pump(50);
    EXPECT_EQ(t.requestCount(kRename), 0u);
    t.tester().typeText("l");
    t.pump(30);
    EXPECT_FLOAT_EQ(ok->alpha, 1.0f);
    // "Abel" and 30 more letters make 34 bytes, of which 30 are sent: the four and 26 times "x".
    t.tester().typeText(std::string(30, 'x'));
    t.pump(30);
    PanelRight(380, 250);
    t.pump(50);
    ASSERT_EQ(t.requestCount(kRename), 1u);
    const std::string url = t.lastUrl(kRename);
    const std::string sent = "NewName=Abel" + std::string(26, 'x');
    // Comparing the end of the URL instead of searching in it proves that nothing follows the
    // name; a 31st byte would make the check fail.
    EXPECT_EQ(url.substr(url.size() - sent.size()), sent) << url;
    EXPECT_NE(url.find("Wrestlerid=100"), std::string::npos) << url;
}

TEST_F(ActionsTest, CancelSendsNothing) {
    Open();
    Press(1);
    t.tester().typeText("Abel Crane");
    PanelLeft(380, 250);
    t.pump(50);
    EXPECT_FALSE(t.findText("and touch OK when done"));
    EXPECT_EQ(t.requestCount(kRename), 0u);
    // Cancelling does not use up the action: the button is still offered, unlike after an answered
    // rename.
    EXPECT_TRUE(t.findText("RENAME"));
}

TEST_F(ActionsTest, ARefusedNameShowsItsMessageForThreeSecondsThenRenameIsGone) {
    Open();
    // The server refuses with a JSON string other than "OK".
    Rename("Abel Crane", "\"Notable\"");
    EXPECT_TRUE(t.findText("This name is not available"));
    // Rename() already spent 50 ms after the reply, so the message is checked at 2950 ms and at
    // 3150 ms, on both sides of three seconds.
    t.pump(2900);
    EXPECT_TRUE(t.findText("This name is not available"));
    t.pump(200);
    EXPECT_FALSE(t.findText("This name is not available"));
    EXPECT_FALSE(t.findText("RENAME"));
    EXPECT_EQ(own->WrestlerName, "Rex Thunder");
    EXPECT_TRUE(t.findText("REX THUNDER"));
    // The date of the last rename stays, so a refused name does not start a new week of waiting.
    EXPECT_EQ(own->LastNameChange, "2026-12-01T12:00:00");
}

TEST_F(ActionsTest, AfterARenameTheNextOpeningOffersNoRenameByTheServersClock) {
    Open();
    Rename("Abel Crane", "\"OK\"");
    // The record takes the server's time and not the device's, because RenameAllowed compares
    // against the same clock.
    EXPECT_EQ(own->LastNameChange, CurrentManager.ServerDateTime);
    // The second popup reads the updated record: no time has passed since the rename, so its
    // button is dimmed, though fame is still high enough.
    Open();
    ExpectRenameDimmed();
}

TEST_F(ActionsTest, ANewNameGoesIntoTheRecordTheHeaderAndTheOpeningTile) {
    // Opened from the hub's tile, whose name label follows.
    ASSERT_TRUE(t.tapText("DETAILS"));
    t.pump(300);
    Press(1);
    t.tester().typeText("Abel Crane");
    PanelRight(380, 250);
    t.pump(50);
    // The busy text stays up until the request is answered.
    EXPECT_TRUE(t.findText("Contacting Server..."));
    ASSERT_TRUE(t.reply(kRename, "\"OK\""));
    t.pump(50);
    EXPECT_EQ(own->WrestlerName, "Abel Crane");
    // The header shows the name in capitals and the tile as typed, so the two lookups find two
    // different labels.
    EXPECT_TRUE(t.findText("ABEL CRANE"));
    EXPECT_TRUE(t.findText("Abel Crane"));  // the tile under the popup
    EXPECT_FALSE(t.findText("RENAME"));
    EXPECT_FALSE(t.findText("and touch OK when done"));
}

TEST_F(ActionsTest, FireOrRetireByTheNumberOfMatches) {
    size_t sent = 0;
    // Wins and losses are added: 150 + 49 = 199 still fires, 150 + 50 = 200 retires. Each case
    // brings its own caption, question and busy text.
    for (auto [wins, losses, caption, line, busy] :
         {std::tuple{150, 49, "FIRE", "permanently delete this wrestler?", "Firing Wrestler..."},
          std::tuple{150, 50, "RETIRE", "force this wrestler to retire?", "Retiring Wrestler..."}}) {
        SCOPED_TRACE(caption);
        own->Wins = wins;
        own->Losses = losses;
        Open();
        EXPECT_TRUE(t.findText(caption));
        Press(0);
        EXPECT_TRUE(t.findText(line));
        // BACK must close the question without sending anything, and the button must work again
        // afterwards.
        PanelLeft(340, 210);  // BACK
        t.pump(50);
        EXPECT_FALSE(t.findText(line));
        Press(0);
        // Cleared so that the check below proves that confirming sets the current wrestler, and
        // not that it was set before.
        CurrentManager.CurrentWrestler.reset();
        PanelRight(340, 210);
        t.pump(50);
        EXPECT_TRUE(t.findText(busy));
        // The count runs on over both passes, so one request is expected after the first and two
        // after the second.
        EXPECT_EQ(t.requestCount(kFire), ++sent);
        EXPECT_EQ(CurrentManager.CurrentWrestler, own);
        // The popup is removed before its request fails. With the popup open a failure leads to
        // the error screen, as AFailedFiringOpensTheErrorScreen shows, and the next pass needs the
        // hub's scene.
        popup->removeSelf();
        ASSERT_TRUE(t.failRequest(kFire));
        t.pump(50);
    }
}

TEST_F(ActionsTest, FiringReloadsThroughStartUp) {
    Open();
    Press(0);
    PanelRight(340, 210);
    t.pump(50);
    // An empty body is enough here: any answer that arrives lets the reload begin, unlike the
    // other actions, which read their reply.
    ASSERT_TRUE(t.reply(kFire, ""));
    t.pump(50);
    // The popup is gone before the scene changes.
    EXPECT_TRUE(popup->DetailGroup->isRemoved());
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
}

TEST_F(ActionsTest, AFailedFiringOpensTheErrorScreen) {
    Open();
    Press(0);
    PanelRight(340, 210);
    t.pump(50);
    ASSERT_TRUE(t.failRequest(kFire));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(ActionsTest, QuorvaneTrainingGreysItsCaptionWithoutCreditsAndStillOpens) {
    CurrentManager.Credits = 2499;
    Open();
    auto caption = t.findText("Quorvane Training");
    ASSERT_TRUE(caption);
    // White text has a red value of 1, so anything below it is the greyed caption. Too few credits
    // change the look only; the tap below still opens the training scene.
    EXPECT_LT(caption->fill.r, 1.0f);
    EXPECT_TRUE(t.findText("7 of 60 used"));
    ASSERT_TRUE(t.tester().tap(caption));
    t.pump(400);
    // The log is accepted too, so the test holds if the scene was opened and has already moved on
    // or could not stay.
    EXPECT_TRUE(t.scene() == "scenes.QuorvaneTraining" || t.logContains("scenes.QuorvaneTraining"));
}

TEST_F(ActionsTest, BoostMaxShowsBelowTheTopCapAndGatesOnBucks) {
    // At 120 the offer is hidden, and at 110, one step of ten lower, it is shown.
    own->MaxQuorvaneTraining = 120;
    Open();
    EXPECT_FALSE(t.findText("Boost Max"));
    popup->removeSelf();

    own->MaxQuorvaneTraining = 110;
    // One short of the five bucks, so the panel explains what is missing instead of offering the
    // purchase.
    CurrentManager.Bucks = 4;
    Open();
    ASSERT_TRUE(t.tapText("Boost Max"));
    t.pump(50);
    EXPECT_TRUE(t.findText("increase the Quorvane Training cap."));
    PanelRight(330, 215);  // its OK only closes
    // Longer than the two-second delay, so a request started by this OK would be in the count.
    t.pump(2500);
    EXPECT_FALSE(t.findText("increase the Quorvane Training cap."));
    EXPECT_EQ(t.requestCount(kBucks), 0u);
}

TEST_F(ActionsTest, BoostMaxSpendsFiveBucksAfterTwoSecondsAndMirrorsTheCap) {
    Open();
    ASSERT_TRUE(t.tapText("Boost Max"));
    t.pump(50);
    EXPECT_TRUE(t.findText("cap by 10 for this wrestler?"));
    PanelRight(330, 215);
    t.pump(50);
    // The second tap hits the same spot before any more time passes. A single request in the end
    // shows that it did not start another purchase.
    PanelRight(330, 215);  // a second tap lands on the busy cover
    EXPECT_TRUE(t.findText("Increasing Quorvane Training Cap..."));
    // With the 50 ms above this makes 1950 ms, still before the request; the next 100 ms reach
    // 2050 ms and pass the two seconds.
    t.pump(1900);
    EXPECT_EQ(t.requestCount(kBucks), 0u);
    t.pump(100);
    ASSERT_EQ(t.requestCount(kBucks), 1u);
    EXPECT_NE(t.lastUrl(kBucks).find("TrainingCap100"), std::string::npos) << t.lastUrl(kBucks);
    // The reply "0" is the accepted purchase; "2" in the next test is a refusal.
    ASSERT_TRUE(t.reply(kBucks, "0"));
    t.pump(50);
    // The record changes without a reload: the cap goes from 60 to 70 and the bucks from 5 to 0.
    // The popup's own line is redrawn from it.
    EXPECT_EQ(own->MaxQuorvaneTraining, 70);
    EXPECT_EQ(CurrentManager.Bucks, 0);
    EXPECT_TRUE(t.findText("7 of 70 used"));
    EXPECT_FALSE(t.findText("cap by 10 for this wrestler?"));
}

TEST_F(ActionsTest, ARefusedBoostChangesNothing) {
    OfferAccepted("Boost Max");
    // A refusal closes the offer and leaves both cap and bucks as they were, so nothing is taken
    // off before the answer comes.
    ASSERT_TRUE(t.reply(kBucks, "2"));
    t.pump(50);
    EXPECT_EQ(own->MaxQuorvaneTraining, 60);
    EXPECT_EQ(CurrentManager.Bucks, 5);
    EXPECT_FALSE(t.findText("cap by 10 for this wrestler?"));
}

TEST_F(ActionsTest, LowerAgeShowsAboveEighteenAndPricesByYearsTakenOff) {
    // 18 is the lowest age, so there is nothing to offer; at 19 the offer appears and leads to 18.
    own->Age = 18;
    Open();
    EXPECT_FALSE(t.findText("Lower Age"));
    popup->removeSelf();
    // The price grows by 25000 with each earlier reduction: 25000 × (0 + 1), 25000 × (1 + 1) and
    // 25000 × (3 + 1).
    for (auto [cryo, price] : {std::pair{0, "for 25000 credits"}, std::pair{1, "for 50000 credits"},
                               std::pair{3, "for 100000 credits"}}) {
        own->Age = 19;
        own->CryoCount = cryo;
        Open();
        EXPECT_TRUE(t.findText("Decrease age to 18"));
        EXPECT_TRUE(t.findText(price)) << price;
        popup->removeSelf();
    }
}

TEST_F(ActionsTest, LowerAgeGatesOnCreditsExactPriceIncluded) {
    // One credit short of the first price, so the panel only explains; the exact price is enough
    // further down.
    CurrentManager.Credits = 24999;
    Open();
    ASSERT_TRUE(t.tapText("Lower Age"));
    t.pump(50);
    EXPECT_TRUE(t.findText("lower the wrestler's age."));
    EXPECT_FALSE(t.findText("to decrease this wrestler's age?"));
    PanelLeft(330, 215);
    t.pump(50);
    // The popup stays open while the credits change, so the check must read them when the button
    // is touched, not when the popup was built.
    CurrentManager.Credits = 25000;
    ASSERT_TRUE(t.tapText("Lower Age"));
    t.pump(50);
    EXPECT_TRUE(t.findText("to decrease this wrestler's age?"));
    EXPECT_TRUE(t.findText("25000 credits"));
}

TEST_F(ActionsTest, LoweringTheAgeMirrorsFeltAgeYearsAndCreditsAndTheHubTileFollows) {
    ASSERT_TRUE(t.tapText("DETAILS"));
    t.pump(300);
    ASSERT_TRUE(t.tapText("Lower Age"));
    t.pump(50);
    PanelRight(330, 215);
    t.pump(50);
    EXPECT_TRUE(t.findText("Fountain of Youth initializing..."));
    // Checked at 1950 ms and 2050 ms, on both sides of the two-second delay.
    t.pump(1900);
    EXPECT_EQ(t.requestCount(kAge), 0u);
    t.pump(100);
    ASSERT_EQ(t.requestCount(kAge), 1u);
    EXPECT_NE(t.lastUrl(kAge).find("WrestlerID=100"), std::string::npos);
    ASSERT_TRUE(t.reply(kAge, "true"));
    t.pump(50);
    // Age falls from 30 to 29, CryoCount rises from 0 to 1 and 30000 credits less 25000 leave
    // 5000.
    EXPECT_EQ(own->Age, 29);
    EXPECT_EQ(own->CryoCount, 1);
    EXPECT_EQ(CurrentManager.Credits, 5000);
    // The years taken off are added back for the first figure, 29 + 1 = 30, and the felt age
    // stands in brackets. The offer below moves on to 28 at the second price.
    EXPECT_TRUE(t.findText("30   (29)"));
    EXPECT_TRUE(t.findText("Decrease age to 28"));
    EXPECT_TRUE(t.findText("for 50000 credits"));
    // The hub's tile shows the felt age half a second later.
    t.pump(600);
    EXPECT_TRUE(t.findText("(29)"));
}

TEST_F(ActionsTest, ABareFalseIsARefusedAgeReduction) {
    OfferAccepted("Lower Age");
    // The body parses as JSON, so it counts as an answer from the server and not as a lost reply;
    // the popup's scene stays.
    ASSERT_TRUE(t.reply(kAge, "false"));
    t.pump(50);
    EXPECT_EQ(own->Age, 30);
    EXPECT_EQ(own->CryoCount, 0);
    EXPECT_EQ(CurrentManager.Credits, 30000);
    EXPECT_FALSE(t.findText("to decrease this wrestler's age?"));
    EXPECT_TRUE(t.scene() == "scenes.GameMainMenu");
}

// A refusal changes nothing and stays in the popup; a reply that never came may hide an action
// the server took, so the error screen leads on to a reload of what the server holds.
struct LostOrRefused {
    const char* what;  // the popup's button
    const char* request;
    // The body sent when the server refuses; it is not used when `lost` is set.
    const char* refusal;
    bool lost;
};
// ActionsTest already brings the gtest base class, so only the parameter interface is added.
class ActionAnswerTest : public ActionsTest, public ::testing::WithParamInterface<LostOrRefused> {};

TEST_P(ActionAnswerTest, ALostReplyOpensTheErrorScreenARefusalStaysInThePopup) {
    const LostOrRefused c = GetParam();
    // RENAME goes its own way because it needs a typed name and sends without the two-second
    // delay. The conversion to std::string makes this a comparison of text and not of pointers.
    if (std::string(c.what) == "RENAME") {
        Open();
        Press(1);
        t.tester().typeText("Abel Crane");
        PanelRight(380, 250);
        t.pump(50);
    } else {
        OfferAccepted(c.what);
    }
    if (c.lost)
        ASSERT_TRUE(t.failRequest(c.request));
    else
        ASSERT_TRUE(t.reply(c.request, c.refusal));
    t.pump(400);
    EXPECT_EQ(t.scene(), c.lost ? "scenes.ServerError" : "scenes.GameMainMenu");
    // All three values are checked for each action, so a change made before the answer, or to the
    // wrong field, is caught as well.
    EXPECT_EQ(own->Age, 30);
    EXPECT_EQ(own->WrestlerName, "Rex Thunder");
    EXPECT_EQ(own->MaxQuorvaneTraining, 60);
}

// Each action runs twice, once refused and once lost, with the same request.
INSTANTIATE_TEST_SUITE_P(Actions, ActionAnswerTest,
                         ::testing::Values(LostOrRefused{"Boost Max", kBucks, "2", false},
                                           LostOrRefused{"Boost Max", kBucks, "2", true},
                                           LostOrRefused{"Lower Age", kAge, "false", false},
                                           LostOrRefused{"Lower Age", kAge, "false", true},
                                           LostOrRefused{"RENAME", kRename, "\"Notable\"", false},
                                           LostOrRefused{"RENAME", kRename, "\"Notable\"", true}));

TEST_F(ActionsTest, LeavingDuringTheDelaySendsNothing) {
    Open();
    ASSERT_TRUE(t.tapText("Lower Age"));
    t.pump(50);
    PanelRight(330, 215);
    // About half a second into the two-second delay, so the request is still waiting when the
    // scene changes.
    t.pump(500);
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    // Well past the moment the request was due; the pending timer must have ended with the popup's
    // scene.
    t.pump(3000);
    EXPECT_EQ(t.requestCount(kAge), 0u);
}

TEST_F(ActionsTest, ABoostAnsweredAfterLeavingChangesNothing) {
    OfferAccepted("Boost Max");
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    // The reply comes 100 ms into the 300 ms slide, while the old scene is on its way out. It is
    // an accepted purchase, and still the local record stays as it was.
    t.pump(100);
    ASSERT_TRUE(t.reply(kBucks, "0"));
    t.pump(400);
    EXPECT_EQ(own->MaxQuorvaneTraining, 60);
    EXPECT_EQ(CurrentManager.Bucks, 5);
}

TEST_F(ActionsTest, ARetiredWrestlerKeepsTheTrainingBlockOnly) {
    own->IsRetired = true;
    Open();
    EXPECT_TRUE(t.findText("Quorvane Training"));
    EXPECT_TRUE(t.findText("Boost Max"));
    EXPECT_TRUE(t.findText("Lower Age"));
    // The four round-button captions tied to an active career must be missing, while the training
    // and age offers above stay.
    for (const char* b : {"FIRE", "RETIRE", "RENAME", "MATCHES"}) EXPECT_FALSE(t.findText(b)) << b;
}

}  // namespace
