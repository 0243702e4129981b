// The three screens that spend Bucks: affordability at the price, the confirmation, the wait
// before the spend goes out, what each answer does to the counters, the Diamond Staff Pack's
// reload, and the back key at every stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kUseBucks = "/ManagerController/UseBucks";
const char* kLoad = "/api/manager?";

struct Offer {
    const char* scene;
    const char* tileText;  // a text inside the offer's box
    const char* product;
    long long price;
    long long credits;  // added on success
    int energies;       // added on success
    const char* confirmation;
};

// The Diamond row adds no credits or energies because its gains arrive with the reloaded manager
// instead of being added to the counters on the spot.
const Offer kOffers[] = {
    {"scenes.StoreAppStoreCredits", "1000 x", "Credits_1000", 3, 1000, 0,
     "3          to purchase 1000 Credits?"},
    {"scenes.StoreAppStoreCredits", "10000 x", "Credits_10000", 30, 10000, 0,
     "30          to purchase 10000 Credits?"},
    {"scenes.StoreAppStoreCredits", "50000 x", "Credits_50000", 150, 50000, 0,
     "150          to purchase 50000"},
    {"scenes.StoreAppStoreCredits", "250000 x", "Credits_250000", 750, 250000, 0,
     "750          to purchase 250000"},
    {"scenes.StoreAppStoreRecovery", "50", "QuorvaneEnergy", 50, 0, 1, "50          to purchase 1"},
    {"scenes.StoreAppStoreManager", "50", "DiamondStaff", 50, 0, 0, "50          to purchase a Diamond"},
};
// These refer to rows by position, and one test also uses kOffers[3], so a row inserted in the
// middle silently turns them into other offers. Append new rows at the end.
const Offer& kThousand = kOffers[0];
const Offer& kEnergy = kOffers[4];
const Offer& kDiamond = kOffers[5];

// The helpers build on each other: Open sets the counters and shows the screen, OpenPopup taps the
// tile, Spend runs both and goes on to the sent request. They return void because gtest's ASSERT
// macros need it; a failed one leaves the helper, not the calling test.
class BucksOffersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The load done here is itself counted under kLoad, which is why the staff pack test
        // expects one such request before its reload and two after.
        t.loadToHub(game::testing::SampleManagerReply());
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        // The real connection-error screen empties the record as it opens; this one leaves it
        // as the offer screen left it.
        t.app().scenes().registerScene("scenes.ServerError", [] { return std::make_unique<eng::Scene>(); });
    }

    void Open(const Offer& o, long long bucks) {
        // From the hub, so the screen is built afresh.
        if (t.scene() != "scenes.GameMainMenu") {
            game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
            t.pump(1);
        }
        // Fixed starting values, written before the scene opens, let the tests name absolute
        // results, such as 6000 credits after buying 1000, whatever an earlier pass left behind.
        CurrentManager.Bucks = bucks;
        CurrentManager.Credits = 5000;
        CurrentManager.QuorvaneEnergy = 0;
        game::OpenScene(o.scene, eng::SceneEffect::None, 0);
        t.pump(1);
        ASSERT_EQ(t.scene(), o.scene);
    }

    // Opens the offer's popup.
    void OpenPopup(const Offer& o) {
        t.pump(500);  // well apart from an earlier tap, or the two make a double tap
        ASSERT_TRUE(t.tapText(o.tileText)) << o.product;
        t.pump(50);
    }

    // Through the confirmation's OK and the 2 s wait: the spend is out.
    void Spend(const Offer& o, long long bucks) {
        Open(o, bucks);
        OpenPopup(o);
        ASSERT_TRUE(t.findText(o.confirmation)) << o.product;
        ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
        t.pump(2050);
        // Exactly one since the last clear, so a test that calls Spend in a loop has to call
        // http().clear() between passes.
        ASSERT_EQ(t.requestCount(kUseBucks), 1u) << o.product;
    }

    GameTester t;
};

// The 3 Bucks offer, for example, runs once with 3 and once with 2: the first must ask for
// confirmation, the second must show only the refusal. Neither path may send a request.
TEST_F(BucksOffersTest, ThePriceExactlyBuysAndOneBuckShortOnlyTellsSo) {
    for (const Offer& o : kOffers) {
        Open(o, o.price);
        OpenPopup(o);
        EXPECT_TRUE(t.findText("Are you sure you want to spend")) << o.product;
        EXPECT_TRUE(t.findText(o.confirmation)) << o.product;
        // BACK closes it on the first touch.
        auto back = t.findImage("images/ButtonCircleBack.png");
        // The bounds are taken while the button exists; it is gone by the time the finger lifts,
        // yet the release must land on the same point.
        const eng::Bounds b = back->contentBounds();
        t.app().input().touchBegan(b.centerX(), b.centerY());
        t.pump(1);
        EXPECT_FALSE(t.findText(o.confirmation)) << o.product;
        t.app().input().touchEnded(b.centerX(), b.centerY());
        t.pump(50);
        EXPECT_EQ(t.scene(), o.scene) << "the tap of the popup's BACK reaches nothing under it";

        Open(o, o.price - 1);
        OpenPopup(o);
        EXPECT_TRUE(t.findText("You do not have enough          to")) << o.product;
        EXPECT_TRUE(t.findText("complete this transaction.")) << o.product;
        EXPECT_FALSE(t.findText("Are you sure you want to spend")) << o.product;
        ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
        // Longer than the 2 s a confirmed spend waits, so one scheduled by mistake would have gone
        // out and been counted.
        t.pump(3000);
        EXPECT_FALSE(t.findText("complete this transaction.")) << o.product;
        EXPECT_FALSE(t.findText("Processing Bucks...")) << o.product;
        EXPECT_EQ(t.requestCount(kUseBucks), 0u) << o.product;
        EXPECT_EQ(t.scene(), o.scene);
    }
}

// The two pumps bracket the delay: nothing sent at 1950 ms, one request by 2050 ms.
TEST_F(BucksOffersTest, TheSpendLeavesTwoSecondsAfterOkUnderTheOverlay) {
    Open(kThousand, 10);
    OpenPopup(kThousand);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(1950);
    EXPECT_TRUE(t.findText("Processing Bucks..."));
    EXPECT_EQ(t.requestCount(kUseBucks), 0u);
    // Taps on the tiles meanwhile open nothing.
    EXPECT_TRUE(t.tapText("10000 x"));
    t.pump(100);
    EXPECT_FALSE(t.findText("Are you sure you want to spend"));
    ASSERT_EQ(t.requestCount(kUseBucks), 1u);
    EXPECT_NE(t.lastUrl(kUseBucks).find("ProductIdentifier=Credits_1000"), std::string::npos);
}

TEST_F(BucksOffersTest, ADoubleTapOpensOnePopupAndTheTitleBarNone) {
    Open(kThousand, 10);
    ASSERT_TRUE(t.tapText("1000 Credits"));
    t.pump(50);
    EXPECT_FALSE(t.findText("Are you sure you want to spend"));
    auto box = t.findText("1000 x");
    t.tester().tap(box);
    t.tester().tap(box);
    t.pump(50);
    // Counted instead of merely found, since a second popup lying over the first would satisfy
    // findText as well.
    EXPECT_EQ(t.tester().findTexts("Are you sure you want to spend").size(), 1u);
}

// Each purchase starts 7 Bucks above its price, so 7 must remain: 757 - 750 for the largest pack,
// whose credits go from 5000 to 255000. The Diamond offer is left out because its success leads to
// a reload, not straight to the hub.
TEST_F(BucksOffersTest, AnAcceptedSpendMirrorsItsOfferAndOpensTheHub) {
    for (const Offer* o : {&kOffers[0], &kOffers[3], &kEnergy}) {
        const long long bucks = o->price + 7;
        Spend(*o, bucks);
        ASSERT_TRUE(t.reply(kUseBucks, "0"));
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.GameMainMenu") << o->product;
        EXPECT_EQ(CurrentManager.Bucks, 7) << o->product;
        EXPECT_EQ(CurrentManager.Credits, 5000 + o->credits) << o->product;
        EXPECT_EQ(CurrentManager.QuorvaneEnergy, o->energies) << o->product;
        t.http().clear();
    }
}

TEST_F(BucksOffersTest, EveryOtherAnswerOpensTheErrorScreenAndChangesNothing) {
    // Only the bare number 0 counts as success, so a quoted "0" is refused like any garbage. The
    // entry <failed> is not sent as a body: it selects a failed request below. With 100 Bucks all
    // three offers are affordable.
    for (const char* answer : {"-1", "1", "\"0\"", "\"Done\"", "null", "{}", "not json", "", "<failed>"}) {
        for (const Offer* o : {&kThousand, &kEnergy, &kDiamond}) {
            Spend(*o, 100);
            // A baseline rather than a fixed number, since the loads on record depend on the
            // clear() at the end of the previous pass.
            const size_t loads = t.requestCount(kLoad);
            if (std::string(answer) == "<failed>")
                ASSERT_TRUE(t.failRequest(kUseBucks));
            else
                ASSERT_TRUE(t.reply(kUseBucks, answer));
            t.pump(400);
            EXPECT_EQ(t.scene(), "scenes.ServerError") << answer << " " << o->product;
            EXPECT_EQ(CurrentManager.Bucks, 100) << answer;
            EXPECT_EQ(CurrentManager.Credits, 5000) << answer;
            EXPECT_EQ(CurrentManager.QuorvaneEnergy, 0) << answer;
            EXPECT_EQ(t.requestCount(kLoad), loads) << "no reload after a refused spend";
            t.http().clear();
            game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
            t.pump(1);
        }
    }
}

TEST_F(BucksOffersTest, TwoVisitsBuyTwoEnergies) {
    Spend(kEnergy, 120);
    ASSERT_TRUE(t.reply(kUseBucks, "0"));
    t.pump(400);
    // Restates the balance 120 - 50 = 70. The scene is then opened directly because Open would set
    // the energies back to 0, and Spend would insist on a single request where this is the second.
    // From 70 the second purchase leaves 20.
    CurrentManager.Bucks = 70;
    game::OpenScene(kEnergy.scene, eng::SceneEffect::None, 0);
    t.pump(1);
    OpenPopup(kEnergy);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(2050);
    ASSERT_TRUE(t.reply(kUseBucks, "0"));
    t.pump(400);
    EXPECT_EQ(CurrentManager.QuorvaneEnergy, 2);
    EXPECT_EQ(CurrentManager.Bucks, 20);
}

// Halfway through the 2 s wait the key still leaves the screen; another 3 s then take the clock
// well past the moment the spend was due, showing that leaving cancelled it.
TEST_F(BucksOffersTest, BackKeyBeforeTheSpendLeavesSendsNothing) {
    Open(kThousand, 10);
    OpenPopup(kThousand);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(1000);
    EXPECT_TRUE(t.tester().key("back"));
    t.pump(3000);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(t.requestCount(kUseBucks), 0u);
}

// Once the request is out, the key is reported as handled but the scene stays, and the answer is
// still applied when it comes: 100 - 3 = 97 Bucks and 5000 + 1000 credits.
TEST_F(BucksOffersTest, TheBackKeyWaitsForTheSpendsAnswer) {
    Spend(kThousand, 100);
    EXPECT_TRUE(t.tester().key("back"));
    t.pump(400);
    EXPECT_EQ(t.scene(), kThousand.scene);
    ASSERT_TRUE(t.reply(kUseBucks, "0"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(CurrentManager.Credits, 6000);
    EXPECT_EQ(CurrentManager.Bucks, 97);
}

TEST_F(BucksOffersTest, DiamondStaffPackReloadsThenShowsTheNewStaff) {
    // Set only so that the checks at the end can show that the reload dropped the selection.
    CurrentManager.CurrentWrestler = CurrentManager.Wrestlers.at(1);
    Spend(kDiamond, 50);
    EXPECT_EQ(t.requestCount(kLoad), 1u);
    ASSERT_TRUE(t.reply(kUseBucks, "0"));
    t.pump(1);
    // The reload: the overlay stays, and the back key has no record to build the hub from.
    ASSERT_EQ(t.requestCount(kLoad), 2u);
    EXPECT_TRUE(t.findText("Processing Bucks..."));
    EXPECT_TRUE(t.tester().key("back"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.StoreAppStoreManager");

    game::testing::SampleOptions reloaded;
    reloaded.bucks = 0;
    reloaded.extraManagerFields =
        R"(, "TrainerLevel": 4, "RecruiterLevel": 4, "ScoutLevel": 4,)"
        R"( "TrainerExpiry": "2027-01-03T12:00:00", "RecruiterExpiry": "2027-01-03T12:00:00",)"
        R"( "ScoutExpiry": "2027-01-03T12:00:00")";
    ASSERT_TRUE(t.reply(kLoad, game::testing::SampleManagerReply(reloaded)));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.Staff");
    EXPECT_EQ(CurrentManager.ScoutLevel, 4);
    EXPECT_EQ(CurrentManager.Bucks, 0);
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
    EXPECT_EQ(t.tester().findTexts("Available for 7 days 0 hours 0 minutes").size(), 3u);
}

// Here the spend is accepted and the load after it fails, a path the refused answers above can't
// reach, as they send no load.
TEST_F(BucksOffersTest, DiamondStaffPackWhoseReloadFailsOpensTheErrorScreen) {
    Spend(kDiamond, 60);
    ASSERT_TRUE(t.reply(kUseBucks, "0"));
    t.pump(1);
    ASSERT_TRUE(t.failRequest(kLoad));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(BucksOffersTest, BackLeadsToTheStoreHubOrForTheStaffPackSlidesBackToTheManagerPacks) {
    const struct {
        const Offer* offer;
        const char* to;
        bool fromTheRight;
    } cases[] = {{&kThousand, "scenes.StoreChoice", true},
                 {&kEnergy, "scenes.StoreChoice", true},
                 {&kDiamond, "scenes.StoreManagerCards", false}};
    for (const auto& c : cases) {
        Open(*c.offer, 100);
        t.pump(500);
        ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
        t.pump(100);
        auto* next = t.app().scenes().findScene(c.to);
        ASSERT_TRUE(next) << c.to;
        // Sampled 100 ms into the slide: a scene coming from the right still has a positive x,
        // while the manager packs must not. Once the slide has ended, the position would say
        // nothing about the direction.
        EXPECT_EQ(next->view()->x > 0, c.fromTheRight) << c.offer->product;
        t.pump(400);
        EXPECT_EQ(t.scene(), c.to);
        EXPECT_EQ(t.requestCount(kUseBucks), 0u);
    }
}

}  // namespace
