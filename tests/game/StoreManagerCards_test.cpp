// The manager-pack store: prices against the credits at opening, one purchase a visit, the rookie
// guard, the request's delay, the reveal's timings and places, the follow-up table, the staff
// hire of the card that chose it, the first-time flag and leaving at any moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"
#include "tests/game/support/PackStoreVisit.h"

using game::CurrentManager;
using game::testing::GameTester;
using game::testing::SampleOptions;

namespace {

const char* kOpen = "/ManagerPackController/OpenManagerPack";
const char* kStaff = "/ManagerPackController/UseStaffCard";

struct C {
    int id, type, quality;
    double params;
};

// Builds the store's answer from the listed cards, with commas only between them. An empty list
// gives a valid reply with no cards, which differs from a reply whose list is missing or of
// another type. Params are cut to whole numbers.
std::string PackReply(const std::vector<C>& cards) {
    std::string out = R"({"ManagerCards":[)";
    for (size_t i = 0; i < cards.size(); ++i) {
        const C& c = cards[i];
        // The explicit std::string is needed here, as two plain character pointers can't be joined
        // with a plus.
        out += (i ? "," : "") + std::string(R"({"ManagerCardID":)") + std::to_string(c.id) +
               R"(,"CardType":)" + std::to_string(c.type) + R"(,"CardQuality":)" + std::to_string(c.quality) +
               R"(,"Params":)" + std::to_string(int(c.params)) + "}";
    }
    return out + "]}";
}

// A player on the hub with all three staff posts filled and the first-time talk seen.
struct Store : game::testing::PackStoreVisit {
    Store() : PackStoreVisit("scenes.StoreManagerCards", kOpen, 1200, "FirstTimeMessage_StoreManagerCards") {
        // With the posts filled, a Trainer, Recruiter or Scout card brings no offer. Tests that
        // want one set that post to 0, and must do so after this constructor has run.
        CurrentManager.TrainerLevel = CurrentManager.RecruiterLevel = CurrentManager.ScoutLevel = 2;
    }
};

// Joins the test fixture with a store visit, so tests use t, Open and Touch directly and each gets
// a new visit. The plain TESTs below make their own Store instead, one per case.
class ManagerStoreTest : public ::testing::Test, public Store {};

// Has neither a staff card (type 6) nor a roster spot (type 8), so no follow-up but BACK is due.
// The params all differ, which lets the reveal test find each card by its percentage.
const std::vector<C> kPlainPack = {{901, 2, 1, 11}, {902, 3, 2, 12}, {903, 3, 3, 13}, {904, 3, 4, 14}};

}  // namespace

// Exactly enough credits is enough: with 500 the 500 pack is affordable and the 2500 one is not.
// The credits are set before Open because the prices are judged then.
TEST_F(ManagerStoreTest, PacksAreAffordableAtTheirPriceFromTheCreditsAtOpening) {
    CurrentManager.Credits = 500;
    Open();
    for (const char* price : {"100", "250", "500"}) {
        auto text = t.findText(price);
        ASSERT_TRUE(text) << price;
        // The green part of the text colour tells the two states apart: 1 for a price within
        // reach, 0 for one that is too dear.
        EXPECT_FLOAT_EQ(text->fill.g, 1) << price;
    }
    auto dear = t.findText("2500");
    ASSERT_TRUE(dear);
    EXPECT_FLOAT_EQ(dear->fill.g, 0);
    // The touch finds the pack, but neither credits nor purchase change. A refused pack doesn't
    // use up the visit's single purchase, so GOLD still goes through afterwards.
    ASSERT_TRUE(Touch("DIAMOND"));
    EXPECT_EQ(CurrentManager.Credits, 500);
    EXPECT_EQ(CurrentManager.PackTypePurchased, "");
    ASSERT_TRUE(Touch("GOLD"));
    EXPECT_EQ(CurrentManager.Credits, 0);
    EXPECT_EQ(CurrentManager.PackTypePurchased, "GOLD");
}

// The price is taken at the touch, while the request waits. The pumps add up to 1150 ms with no
// request sent, and to 1250 ms when it must be out.
TEST_F(ManagerStoreTest, OnePurchaseAVisitAndTheRequestLeaves1200msAfterTheTouch) {
    Open();
    ASSERT_TRUE(Touch("SILVER"));
    EXPECT_EQ(CurrentManager.Credits, 5000 - 250);
    EXPECT_TRUE(t.findText("5000")) << "the figure at the top stays as drawn";
    // Locked: another pack and BACK do nothing (the busy cover is up, so touch the pack's place).
    t.pump(500);
    // This is a tap at a screen position, so whatever lies on top there receives it.
    t.tester().tap(400, 320);
    t.tapImage("images/ButtonCircleBack.png");
    t.pump(600);
    EXPECT_EQ(CurrentManager.Credits, 5000 - 250);
    EXPECT_EQ(t.scene(), "scenes.StoreManagerCards");
    EXPECT_TRUE(t.findText("Processing Purchase..."));
    t.pump(50);
    EXPECT_EQ(t.requestCount(kOpen), 0u);
    t.pump(100);
    ASSERT_EQ(t.requestCount(kOpen), 1u);
    EXPECT_NE(t.lastUrl(kOpen).find("PackType=SILVER"), std::string::npos);
}

// The lock set by a purchase outlasts the busy cover, so the cover alone isn't what holds BACK.
TEST_F(ManagerStoreTest, TheStoresBackStaysLockedWhenTheCoverIsGone) {
    BuyAndAnswer(PackReply(kPlainPack));
    ASSERT_FALSE(t.findText("Processing Purchase..."));
    // The store's own BACK, in reach again now that the busy cover is down.
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.StoreManagerCards");
}

// The cards start at 0, 400, 800 and 1200 ms, and 320 ms later each has reached its place. So the
// second is checked at 720 ms and the last at 1520 ms. All four are in the record as soon as the
// answer arrives, before any is shown.
TEST_F(ManagerStoreTest, RevealDealsEachCard400msApartToItsPlaceAndKeepsThem) {
    const size_t before = CurrentManager.ManagerCards.size();
    BuyAndAnswer(PackReply(kPlainPack));
    EXPECT_FALSE(t.findText("Processing Purchase..."));
    EXPECT_EQ(CurrentManager.ManagerCards.size(), before + 4);
    t.pump(320);
    EXPECT_EQ(At("+11%"), std::make_pair(320.f, 300.f));
    EXPECT_FALSE(t.findText("+12%")) << "the second card is still hidden";
    t.pump(400);
    EXPECT_EQ(At("+12%"), std::make_pair(140.f, 480.f));
    t.pump(800);
    EXPECT_EQ(At("+13%"), std::make_pair(500.f, 480.f));
    EXPECT_EQ(At("+14%"), std::make_pair(320.f, 660.f));
}

// When several cards could lead to a follow-up, the last of them decides, and only its outcome
// takes effect. A roster card followed by a Scout for the empty post therefore gives the offer and
// no extra spot. The other way round gives the spot.
TEST_F(ManagerStoreTest, FollowUpTable) {
    struct Case {
        const char* what;
        std::vector<C> cards;
        int trainer, recruiter, scout;
        // A null here means that the follow-up is just a BACK button in the middle of the screen.
        const char* shows;  // a text of the follow-up
        int rosterGain;
    };
    const Case cases[] = {
        {"plain pack", kPlainPack, 2, 2, 2, nullptr, 0},
        {"empty pack, as dealt", {}, 2, 2, 2, nullptr, 0},
        {"roster spot",
         {{1, 2, 1, 5}, {2, 3, 1, 5}, {3, 3, 1, 5}, {4, 8, 1, 0}},
         2,
         2,
         2,
         "wrestler roster spot!",
         1},
        {"staff for a filled post",
         {{1, 2, 1, 5}, {2, 3, 1, 5}, {3, 3, 1, 5}, {4, 6, 2, 1}},
         2,
         2,
         2,
         nullptr,
         0},
        {"staff for the empty post",
         {{1, 2, 1, 5}, {2, 3, 1, 5}, {3, 3, 1, 5}, {4, 6, 2, 1}},
         0,
         2,
         2,
         "You have a new Trainer",
         0},
        {"staff decides after a roster spot",
         {{1, 8, 1, 0}, {2, 6, 2, 3}, {3, 3, 1, 5}, {4, 3, 1, 5}},
         2,
         2,
         0,
         "You have a new Scout",
         0},
        {"roster spot decides after staff",
         {{1, 6, 2, 3}, {2, 8, 1, 0}, {3, 3, 1, 5}},
         2,
         2,
         0,
         "wrestler roster spot!",
         1},
        {"a fifth card counts",
         {{1, 2, 1, 5}, {2, 3, 1, 5}, {3, 3, 1, 5}, {4, 3, 1, 5}, {5, 8, 1, 0}},
         2,
         2,
         2,
         "wrestler roster spot!",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One visit object serves all the cases, so the levels are set again for each. The roster
        // and card counts are read afresh too, since they grow from case to case.
        CurrentManager.TrainerLevel = c.trainer;
        CurrentManager.RecruiterLevel = c.recruiter;
        CurrentManager.ScoutLevel = c.scout;
        const int roster = CurrentManager.MaxWrestlers;
        const size_t cards = CurrentManager.ManagerCards.size();
        BuyAndAnswer(PackReply(c.cards));
        EXPECT_EQ(CurrentManager.ManagerCards.size(), cards + c.cards.size());
        EXPECT_EQ(CurrentManager.MaxWrestlers, roster + c.rosterGain) << "as the cards are dealt";
        t.pump(1950);
        // The follow-up comes between 1950 and 2050 ms. Another BACK may be on screen before that,
        // so only one centred at 320 counts as the follow-up's. The first half of the condition
        // guards against a null result.
        EXPECT_FALSE(t.findText("BACK") && t.findText("BACK")->contentBounds().centerX() == 320);
        t.pump(100);
        EXPECT_EQ(CurrentManager.MaxWrestlers, roster + c.rosterGain) << "once, not again at the notice";
        if (c.shows) {
            EXPECT_TRUE(t.findText(c.shows));
        } else {
            auto back = t.findText("BACK");
            ASSERT_TRUE(back);
            EXPECT_FLOAT_EQ(back->contentBounds().centerX(), 320);
        }
        // Every follow-up but the staff offer leads home on BACK.
        if (!c.shows || std::string(c.shows).find("new ") == std::string::npos || c.rosterGain) {
            ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
            t.pump(400);
            EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
        } else {
            game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
            t.pump(1);
        }
    }
}

// The spot is granted when the cards are dealt, not when its notice appears. The player leaves at
// 500 ms, well before the notice is due, and the 2500 ms wait shows that nothing left over changes
// the scene later.
TEST_F(ManagerStoreTest, LeavingDuringTheRevealKeepsTheNewRosterSpot) {
    const int roster = CurrentManager.MaxWrestlers;
    BuyAndAnswer(PackReply({{1, 2, 1, 5}, {2, 8, 1, 0}}));
    t.pump(500);
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(2500);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(CurrentManager.MaxWrestlers, roster + 1);
}

// Card 72, a Gold Scout, is second of four and sets off the offer. Its ID must be the one sent,
// not that of the last card dealt.
TEST_F(ManagerStoreTest, TheStaffOfferHiresTheCardThatChoseItNotTheFourth) {
    CurrentManager.ScoutLevel = 0;
    BuyAndAnswer(PackReply({{71, 2, 1, 5}, {72, 6, 3, 3}, {73, 3, 1, 5}, {74, 3, 1, 5}}));
    t.pump(2050);
    ASSERT_TRUE(t.findText("You have a new Scout"));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(1);
    EXPECT_TRUE(t.findText("Hiring..."));
    ASSERT_EQ(t.requestCount(kStaff), 1u);
    EXPECT_NE(t.lastUrl(kStaff).find("ManagerCardID=72"), std::string::npos) << t.lastUrl(kStaff);
    t.tapImage("images/ButtonCircleOk.png");  // under the cover now
    // Still one request: a second OK while the hire is out must not send the card again.
    EXPECT_EQ(t.requestCount(kStaff), 1u);
    ASSERT_TRUE(t.reply(
        kStaff,
        R"({"TrainerLevel":2,"RecruiterLevel":2,"ScoutLevel":3,"ScoutExpiry":"2027-01-03T12:00:00"})"));
    t.pump(400);
    EXPECT_EQ(CurrentManager.ScoutLevel, 3);
    EXPECT_TRUE(t.scene() == "scenes.Staff" || t.logContains("scenes.Staff")) << t.scene();
}

// Covers the two ways out without a hire. The first visit ends on the error screen, so declining
// is tested on another one.
TEST_F(ManagerStoreTest, AFailedHireOpensTheConnectionErrorAndNoGoesHomeAtTheTouch) {
    CurrentManager.TrainerLevel = 0;
    const std::string pack = PackReply({{1, 2, 1, 5}, {2, 3, 1, 5}, {3, 3, 1, 5}, {4, 6, 1, 1}});
    BuyAndAnswer(pack);
    t.pump(2050);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    ASSERT_TRUE(t.reply(kStaff, "null"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");

    Store other;
    // Needed again, because making the second Store has just set all posts back to 2.
    CurrentManager.TrainerLevel = 0;
    other.BuyAndAnswer(pack);
    other.t.pump(2050);
    auto no = other.t.findImage("images/ButtonCircleNo.png");
    ASSERT_TRUE(no);
    // Only the first phase is sent, so the button must act without waiting for the release.
    other.t.tester().touch(no, eng::TouchPhase::Began);
    other.t.pump(400);
    EXPECT_EQ(other.t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(other.t.requestCount(kStaff), 0u);
}

// A body without a proper card list counts as a failure, even when it is valid JSON. An empty list
// is different: the follow-up table treats it as a pack dealt with no cards.
TEST(ManagerStore, AFailedOrListlessReplyOpensTheConnectionError) {
    for (const char* reply : {"", R"({})", R"({"ManagerCards":null})", R"({"ManagerCards":{}})", "false"}) {
        SCOPED_TRACE(reply);
        Store s;
        if (*reply) {
            s.BuyAndAnswer(reply);
        } else {
            s.Open();
            ASSERT_TRUE(s.Touch("GOLD"));
            // The request leaves 1200 ms after the touch, so before this wait there would be
            // nothing to fail.
            s.t.pump(1250);
            ASSERT_TRUE(s.t.failRequest(kOpen));
            s.t.pump(1);
        }
        s.t.pump(400);
        EXPECT_EQ(s.t.scene(), "scenes.ServerError");
    }
}

// Warns a player with no wrestlers and no recruits waiting when the purchase would leave fewer
// than 100 credits. GOLD costs 500, so 599 leaves 99 and is stopped, while 600 leaves 100 and goes
// through. A single wrestler or recruit lifts the guard.
TEST(ManagerStore, RookieGuard) {
    struct Case {
        const char* what;
        int wrestlers, recruits;
        long long credits;
        bool warned;
    };
    const Case cases[] = {{"99 left", 0, 0, 599, true},
                          {"100 left", 0, 0, 600, false},
                          {"one wrestler", 1, 0, 599, false},
                          {"one recruit waiting", 0, 1, 599, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store s;
        GameTester& t = s.t;
        CurrentManager.Wrestlers.resize(size_t(c.wrestlers));
        CurrentManager.RecruitedWrestlerCount = c.recruits;
        CurrentManager.Credits = c.credits;
        s.Open();
        ASSERT_TRUE(s.Touch("GOLD"));
        if (!c.warned) {
            EXPECT_EQ(CurrentManager.Credits, c.credits - 500);
            t.pump(1250);
            EXPECT_EQ(t.requestCount(kOpen), 1u);
            continue;
        }
        EXPECT_EQ(CurrentManager.Credits, c.credits) << "the price is given back";
        t.pump(900);
        t.tester().tap(320, 700);  // to the second bubble
        t.pump(750);
        EXPECT_EQ(t.scene(), "scenes.StoreManagerCards");
        // With the 750 ms before, this puts the scene change between 750 and 950 ms after the tap.
        t.pump(200);
        EXPECT_EQ(t.scene(), "scenes.StoreChoice") << "once the second bubble is in, without a tap";
        // Goes past the 1200 ms delay, so a purchase that had only been postponed would show up as
        // a request here.
        t.pump(1500);
        EXPECT_EQ(t.requestCount(kOpen), 0u);
        EXPECT_EQ(CurrentManager.Credits, c.credits);
    }
}

TEST_F(ManagerStoreTest, FirstTimeFlagIsStoredOnceTheThirdBubbleIsIn) {
    // The fixture starts with this talk seen; removing the flag before Open brings it back.
    t.prefs().remove("FirstTimeMessage_StoreManagerCards");
    Open();
    ASSERT_TRUE(Touch("GOLD"));
    EXPECT_EQ(CurrentManager.PackTypePurchased, "") << "the conversation covers the packs";
    t.pump(900);
    t.tester().tap(320, 700);
    t.pump(900);
    t.tester().tap(320, 700);
    // The flag is due between 700 and 900 ms after this second tap, so it is looked for on both
    // sides of that moment.
    t.pump(700);
    EXPECT_FALSE(t.prefs().get("FirstTimeMessage_StoreManagerCards"));
    t.pump(200);
    EXPECT_EQ(t.prefs().get("FirstTimeMessage_StoreManagerCards"), "1");
}

// The back key still works at 600 ms, although the on-screen BACK is locked by then. Leaving
// cancels the waiting request, and the 2000 ms pump passes the time at which it would have gone
// out.
TEST_F(ManagerStoreTest, LeavingBeforeTheRequestSendsNothingAndGivesThePriceBack) {
    Open();
    ASSERT_TRUE(Touch("BRONZE"));
    t.pump(600);
    t.tester().key("back");
    t.pump(2000);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(t.requestCount(kOpen), 0u);
    EXPECT_EQ(CurrentManager.Credits, 5000);
}

// Once the request is out the key no longer leaves, unlike in the 600 ms case above. The answer is
// then dealt as usual.
TEST_F(ManagerStoreTest, TheBackKeyWaitsForThePurchasesAnswer) {
    Open();
    ASSERT_TRUE(Touch("BRONZE"));
    t.pump(1250);
    t.tester().key("back");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.StoreManagerCards");
    ASSERT_TRUE(t.reply(kOpen, PackReply({{1, 8, 1, 0}})));
    t.pump(100);
    EXPECT_FALSE(t.findText("Processing Purchase..."));  // the cards are dealt
    EXPECT_EQ(t.scene(), "scenes.StoreManagerCards");
}

// The same spot is tapped twice. At 300 ms the busy cover blocks it; 600 ms after the answer the
// reveal is running and the button beneath responds.
TEST_F(ManagerStoreTest, PurchaseStaffAnswersThroughTheBackdropButNotUnderACover) {
    Open();
    ASSERT_TRUE(Touch("BRONZE"));
    t.pump(300);
    t.tester().tap(320, 610);  // under the busy cover
    EXPECT_FALSE(t.logContains("scenes.StoreAppStoreManager"));
    t.pump(1000);
    ASSERT_TRUE(t.reply(kOpen, PackReply(kPlainPack)));
    t.pump(600);
    t.tester().tap(320, 610);
    t.pump(400);
    EXPECT_TRUE(t.scene() == "scenes.StoreAppStoreManager" || t.logContains("scenes.StoreAppStoreManager"));
}
