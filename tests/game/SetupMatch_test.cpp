// The match setup: what the slots show, which react, the card pickers and the way on.
#include "game/scenes/SetupMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Platform.h"
#include "game/scenes/GameMainMenu.h"
#include "tests/game/support/GameTester.h"

using game::Card;
using game::CurrentManager;
using game::testing::GameTester;

namespace {

// Centres of the three slots and of the picker's carousel, in canvas units.
constexpr float kSlotY = 728;
// The outer slots stand 138 units either side of the middle one at 320, so all three must move
// together if the layout changes.
constexpr float kSponsorX = 182, kWrestlerX = 320, kManagerX = 458;
constexpr float kCarouselY = 470;

// Sets only the wrestler's card id and leaves the manager's unset, which is how a card shows whose
// it is. Among the types used here, 2 is a sponsorship, 3 a match bonus and 5 a No-DQ card.
Card WrestlerCard(long long id, int type, int quality, double params) {
    Card c;
    c.WrestlerCardID = id;
    c.WrestlerID = 100;
    c.CardType = type;
    c.CardQuality = quality;
    c.Params = params;
    return c;
}

// The counterpart for the manager's own cards, with only ManagerCardID filled in.
Card ManagerCard(long long id, int type, int quality, double params) {
    Card c;
    c.ManagerCardID = id;
    c.CardType = type;
    c.CardQuality = quality;
    c.Params = params;
    return c;
}

// Each test gets a fresh game with the sample account loaded but the setup screen still closed, so
// it can change cards and choices before calling Open. The wrestler is shared with the loaded
// record, so what the screen writes can be read back through it.
class SetupMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.loadToHub(game::testing::SampleManagerReply());
        ASSERT_FALSE(CurrentManager.Wrestlers.empty());
        wrestler = CurrentManager.Wrestlers[0];
    }

    // Opens the screen from the hub's hook, as a tile's WRESTLE does.
    void Open() {
        game::SetupMatch(wrestler);
        t.pump(400);
        ASSERT_EQ(t.scene(), "scenes.SetupMatch");
    }

    // Touches a bare point and does not ask whether anything was hit, since several tests touch
    // slots that must not react.
    void Touch(float x, float y) {
        t.app().input().touchBegan(x, y);
        t.app().input().touchEnded(x, y);
        t.pump(50);
    }

    // Starts at the middle of the carousel and passes through the halfway point, as a finger
    // would. A negative dx drags left and brings in the next card. The 400 ms let the cards come
    // to rest before their positions are read.
    void Swipe(float dx) {
        auto& in = t.app().input();
        in.touchBegan(320, kCarouselY);
        in.touchMoved(320 + dx / 2, kCarouselY);
        in.touchEnded(320 + dx, kCarouselY);
        t.pump(400);
    }

    // The picker's button text stands for the whole popup, so this also tells when a touch was
    // settled without opening it.
    bool PickerOpen() const { return bool(t.findText("SELECT")); }

    GameTester t;
    game::WrestlerPtr wrestler;
};

// The stale choices are set before the screen opens, as if left from an earlier match. Both
// single-match cards must go back to 0 while the sponsorship stays. A CryoCount of 3 is what makes
// the age of 24 feel like 21.
TEST_F(SetupMatchTest, EntryClearsSingleMatchBonusesKeepsTheSponsorshipAndShowsTheWrestler) {
    wrestler->WrestlerCard = 502;
    wrestler->ManagerCard = 901;
    wrestler->CurrentSponsorshipID = 501;
    wrestler->CryoCount = 3;
    Open();
    EXPECT_EQ(wrestler->WrestlerCard, 0);
    EXPECT_EQ(wrestler->ManagerCard, 0);
    EXPECT_EQ(wrestler->CurrentSponsorshipID, 501);

    EXPECT_TRUE(t.findText("REX THUNDER"));
    EXPECT_TRUE(t.findText("24  (feels 21)"));  // real age, then the felt one
    EXPECT_TRUE(t.findText("125"));             // fame: 12.5 rating points
    EXPECT_TRUE(t.findText("#50"));
    EXPECT_TRUE(t.findText("10 - 5"));
    for (const char* label : {"Age", "Fame", "World Rank", "Division", "Record", "Match Bonuses",
                              "Sponsorship", "Wrestler", "Manager", "Hit Points", "Will Power"})
        EXPECT_TRUE(t.findText(label)) << label;
    // The sponsorship in force is drawn; the two emptied slots invite a touch.
    EXPECT_TRUE(t.findText("+10%"));
    EXPECT_EQ(t.tester().findTexts("Touch to").size(), 2u);
}

TEST_F(SetupMatchTest, SlotsThatShowACardOrHaveNothingToOfferIgnoreTouches) {
    wrestler->CurrentSponsorshipID = 501;  // in force, with another sponsorship on offer
    CurrentManager.ManagerCards.push_back(ManagerCard(903, 2, 4, 25));
    // Only a sponsorship is left among the wrestler's cards, so his bonus slot has nothing to
    // offer and must stay at 0 when touched.
    wrestler->WrestlerCards = std::vector<Card>{WrestlerCard(501, 2, 2, 10)};  // no wrestler bonus
    Open();
    EXPECT_TRUE(t.findText("None"));
    EXPECT_TRUE(t.findText("Available"));

    // A manager's sponsorship is on offer, yet the one in force wins: the slot neither opens the
    // picker nor changes its id.
    Touch(kSponsorX, kSlotY);
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(wrestler->CurrentSponsorshipID, 501);
    Touch(kWrestlerX, kSlotY);
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(wrestler->WrestlerCard, 0);
}

TEST_F(SetupMatchTest, ASponsorshipThatNoLongerExistsLeavesTheSlotOpen) {
    // No card has this id, so the slot must count as empty and not as taken, or the player could
    // never fill it again.
    wrestler->CurrentSponsorshipID = 777;
    Open();
    Touch(kSponsorX, kSlotY);  // the one candidate is the wrestler's own: chosen at once
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(wrestler->CurrentSponsorshipID, 501);
    EXPECT_TRUE(t.findText("+10%"));
}

// With a single card of the wrestler's there is nothing to choose, so the touch sets it without a
// picker. The manager slot does the same with its lone card.
TEST_F(SetupMatchTest, OneOwnCardIsChosenAtOnceAndTheSlotStaysLive) {
    Open();
    Touch(kWrestlerX, kSlotY);
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(wrestler->WrestlerCard, 502);
    EXPECT_TRUE(t.findText("+5%"));
    Touch(kManagerX, kSlotY);
    EXPECT_EQ(wrestler->ManagerCard, 901);
    EXPECT_TRUE(t.findText("+15%"));
    EXPECT_EQ(t.tester().findTexts("Touch to").size(), 1u);  // the sponsorship slot is still open
}

TEST_F(SetupMatchTest, ALoneManagerSponsorshipOpensThePickerAndIsStoredNegated) {
    // Replacing the list removes the wrestler's own sponsorship, which leaves the manager's card
    // 903 as the only candidate. Unlike a lone card of the wrestler's, it has to be confirmed in
    // the picker.
    wrestler->WrestlerCards = std::vector<Card>{WrestlerCard(502, 3, 1, 5)};
    CurrentManager.ManagerCards.push_back(ManagerCard(903, 2, 4, 25));
    Open();
    Touch(kSponsorX, kSlotY);
    ASSERT_TRUE(PickerOpen());
    EXPECT_TRUE(t.findText("Select a Sponsorship"));
    EXPECT_TRUE(t.findText("Manager"));  // the picker marks the manager's own card
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(50);
    EXPECT_FALSE(PickerOpen());
    // The sign keeps the two kinds of id apart in one field: positive for a wrestler's card,
    // negative for a manager's. The 25% shown next proves that the slot finds the card again from
    // the negated id.
    EXPECT_EQ(wrestler->CurrentSponsorshipID, -903);
    EXPECT_TRUE(t.findText("+25%"));
}

// The list is checked directly, without a screen. Cards 2 and 4 are No-DQ and come in reverse list
// order, then the match bonuses 1 and 3 in list order. Card 5 is of a type this slot does not
// take.
TEST(SetupMatchCandidates, ManagerSlotListsNoDqCardsNewestFirstThenMatchBonuses) {
    GameTester t(false);
    CurrentManager.ManagerCards = {ManagerCard(1, 3, 1, 5), ManagerCard(2, 5, 1, 0), ManagerCard(3, 3, 2, 10),
                                   ManagerCard(4, 5, 2, 0), ManagerCard(5, 1, 1, 0)};
    game::Wrestler w;
    std::vector<long long> ids;
    for (const Card& c : game::BonusSlotCandidates(game::BonusSlot::Manager, w))
        ids.push_back(*c.ManagerCardID);
    EXPECT_EQ(ids, (std::vector<long long>{4, 2, 1, 3}));

    // Sponsorships: the wrestler's first, then the manager's, each in list order.
    CurrentManager.ManagerCards = {ManagerCard(7, 2, 1, 5)};
    w.WrestlerCards =
        std::vector<Card>{WrestlerCard(11, 3, 1, 5), WrestlerCard(12, 2, 1, 5), WrestlerCard(13, 2, 1, 5)};
    // Card 11 is a match bonus and falls out. The order matters because the picker opens on the
    // first candidate, so the wrestler's own sponsorships are offered before the manager's.
    auto sponsors = game::BonusSlotCandidates(game::BonusSlot::Sponsorship, w);
    ASSERT_EQ(sponsors.size(), 3u);
    EXPECT_EQ(sponsors[0].WrestlerCardID, 12);
    EXPECT_EQ(sponsors[1].WrestlerCardID, 13);
    EXPECT_EQ(sponsors[2].ManagerCardID, 7);
}

TEST_F(SetupMatchTest, PickerSwipesStopAtTheEndsAndSelectTakesTheCentredCard) {
    CurrentManager.ManagerCards = {ManagerCard(11, 3, 1, 5), ManagerCard(12, 5, 2, 0),
                                   ManagerCard(13, 3, 3, 20)};
    Open();  // candidates: 12 (No-DQ), 11, 13
    Touch(kManagerX, kSlotY);
    ASSERT_TRUE(PickerOpen());
    EXPECT_TRUE(t.findText("Select a Manager Card"));

    // Each card is known by its centre: the No-DQ picture, or its bonus figure.
    auto centreX = [&](long long id) -> float {
        // A card that cannot be found reports -1000, far from the expected centre, so the check
        // fails instead of passing by chance.
        std::shared_ptr<eng::DisplayObject> o;
        if (id == 12) o = t.findImage("images/NoDQ.png");
        if (id == 11) o = t.findText("+5%");
        if (id == 13) o = t.findText("+20%");
        return o ? o->contentBounds().centerX() : -1000;
    };
    // The steps build on each other, as the picker stays open throughout. A swipe must be longer
    // than 20 to count: -20 leaves card 12 in place and -21 moves to 11. However long it is, it
    // moves one card at most, and at either end the list does not wrap round.
    struct Step {
        float dx;
        long long centred;
    } steps[] = {
        {30, 12},                         // right on the first card: nothing
        {-20, 12},                        // exactly 20 is no swipe
        {-21, 11}, {-40, 13}, {-40, 13},  // left on the last card: nothing
        {25, 11},
    };
    for (const Step& s : steps) {
        Swipe(s.dx);
        // The centred card is the one whose middle lies at x = 320, with 2 units of tolerance for
        // rounding.
        EXPECT_NEAR(centreX(s.centred), 320, 2) << "after a swipe of " << s.dx;
    }
    ASSERT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(50);
    // The last swipe went back from 13 to 11, so OK must take the card now in the middle, not the
    // first one or the last one reached.
    EXPECT_EQ(wrestler->ManagerCard, 11);
    EXPECT_TRUE(t.findText("+5%"));

    // Each picker opens on its first card; CANCEL keeps the earlier choice.
    Touch(kManagerX, kSlotY);
    ASSERT_TRUE(PickerOpen());
    Swipe(-50);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(50);
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(wrestler->ManagerCard, 11);
}

TEST_F(SetupMatchTest, NextNeedsNoChoiceAndBackThenANewVisitStartsClean) {
    Open();
    Touch(kWrestlerX, kSlotY);
    ASSERT_EQ(wrestler->WrestlerCard, 502);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");

    Open();
    // The choice made on the first visit is gone, and all three slots invite a touch again. NEXT
    // then leads on with every slot empty, so no bonus is required.
    EXPECT_EQ(wrestler->WrestlerCard, 0);
    EXPECT_EQ(t.tester().findTexts("Touch to").size(), 3u);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GetMatchup");
}

TEST_F(SetupMatchTest, Screenshots) {
    CurrentManager.ManagerCards.push_back(ManagerCard(903, 2, 4, 25));
    CurrentManager.ManagerCards.push_back(ManagerCard(904, 5, 3, 0));
    Open();
    t.pump(600);
    // Creating a folder that already exists is no error, so the test can be run again. The
    // pictures of the last run are written over.
    std::filesystem::create_directories("/tmp/matchA");
    EXPECT_TRUE(t.tester().screenshot("/tmp/matchA/setup.png"));
    Touch(kManagerX, kSlotY);
    // Moves on from the No-DQ card, which the picker opens on, so the picture shows a carousel
    // with a neighbour on the left.
    Swipe(-40);
    EXPECT_TRUE(t.tester().screenshot("/tmp/matchA/setup-picker.png"));
}

}  // namespace
