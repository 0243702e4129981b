// The hall-of-fame card: its face from the record, the traits column, the buttons and the hooks
// they call, and the trait legend beside the scaled card.
#include "game/classes/HallOfFameWrestler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/classes/TraitPopup.h"
#include "game/libs/Hooks.h"
#include "tests/game/support/WidgetFixture.h"

using game::testing::FaceOf;
using game::testing::FindIn;
using game::testing::Has;

namespace {

// Holds one wrestler record and the card made from it. SetUp fills the record, a test may change
// single fields, and draw() then builds a card from the same record. A field changed after draw()
// needs another draw() before the new face can be checked.
class Card : public game::testing::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        wrestler->WrestlerName = "Old Timer";
        wrestler->Age = 31;
        wrestler->Wins = 120;
        wrestler->Losses = 80;
        wrestler->RatingPoints = 4.56;
        wrestler->WrestlerAffinity = 3;
        wrestler->Traits = "2,5";
        wrestler->Results = "WWLWL";
    }
    // Both hooks are globals, and the tests fill them with lambdas that capture local variables by
    // reference. Left in place, they would point at dead locals once the test body returns.
    void TearDown() override {
        game::LoadWrestlerDetails.reset();
        game::UnRetire.reset();
        WidgetFixture::TearDown();
    }

    // Draws a fresh card into a fresh scaled slot inside the screen, as the carousel gives it.
    std::vector<std::string> draw(bool showUnRetire = true) {
        // A test may draw several times. The earlier slot leaves the screen first, so that
        // findText and findImage don't meet an outdated card.
        if (slot) slot->removeSelf();
        slot = eng::Group::create();
        slot->x = 320;
        slot->y = 480;
        slot->xScale = slot->yScale = 0.75f;
        view->insert(slot);
        card = std::make_shared<game::HallOfFameWrestler>(wrestler, showUnRetire);
        card->create(slot);
        return FaceOf(*slot);
    }

    // Shared with the card rather than copied by the fixture, so the hook tests can compare
    // pointers to see that the same record comes back.
    game::WrestlerPtr wrestler = std::make_shared<game::Wrestler>();
    std::shared_ptr<eng::Group> slot;
    std::shared_ptr<game::HallOfFameWrestler> card;
};

}  // namespace

TEST_F(Card, FaceShowsAgesFameStatusRecordAndResults) {
    // RatingPoints is 4.56 and the face must read 45: ten times the value with the fraction cut
    // off, where rounding 45.6 would give 46.
    auto face = draw();
    for (const char* item :
         {"images/LargeBorderedPanelBlue2.png", "'Old Timer'", "'Age 31'", "'45'", "images/LittleStar.png",
          "'Retired'", "'120 Wins  80 Losses'", "images/Affinity3.png", "'DETAILS'", "'UN-RETIRE'"})
        EXPECT_TRUE(Has(face, item)) << item;
    EXPECT_FALSE(findText("(31)"));  // no years taken off: no felt age
    EXPECT_EQ(card->DisplayGroup.lock(), slot);
    EXPECT_EQ(card->WrestlerName.face, nullptr);

    // Two cryo years put the shown age at 31 + 2 = 33, while the original 31 appears in brackets
    // as the felt age. The colour limits below ask for much green and little blue, and leave red
    // unchecked.
    wrestler->CryoCount = 2;
    face = draw();
    EXPECT_TRUE(Has(face, "'Age 33'"));
    auto felt = findText("(31)");
    ASSERT_TRUE(felt);
    EXPECT_GT(felt->fill.g, 0.8f);
    EXPECT_LT(felt->fill.b, 0.2f);
}

TEST_F(Card, StreakMarkOnlyAboveNineAndNoStripWithoutResults) {
    // The mark shows the size of the streak without its sign, so -12 gives x12. Nine in either
    // direction is still too short, and a streak of 15 gets no mark when there are no results to
    // show.
    struct Case {
        int streak;
        std::string results;
        const char* mark;  // nullptr: none
    } cases[] = {{-12, "LLLLLLLLLLLL", "'x12'"},
                 {9, "WWWWWWWWW", nullptr},
                 {-9, "LLLLLLLLL", nullptr},
                 {15, "", nullptr}};
    for (const Case& c : cases) {
        wrestler->Streak = c.streak;
        wrestler->Results = c.results;
        auto face = draw();
        // Each case looks for all three marks, so a wrong mark fails as well as a missing one.
        for (const char* mark : {"'x9'", "'x12'", "'x15'"})
            EXPECT_EQ(Has(face, mark), c.mark && std::string(c.mark) == mark) << c.streak << " " << mark;
        EXPECT_EQ(Has(face, "images/LossCircle.png") || Has(face, "images/WinCircle.png"), !c.results.empty())
            << c.streak;
    }
}

TEST_F(Card, TraitSquaresFollowTheListWithoutGaps) {
    // A missing list, an empty one and one of blanks all give no squares. Empty entries are
    // skipped and outer blanks ignored: "2,,8" gives 2 and 8.
    struct Case {
        std::optional<std::string> traits;
        std::vector<int> shown;
    } cases[] = {{std::nullopt, {}}, {"", {}}, {"   ", {}}, {"2,,8", {2, 8}}, {"  4,10 ", {4, 10}}};
    for (const Case& c : cases) {
        wrestler->Traits = c.traits;
        auto face = draw();
        int count = 0;
        // rfind with position 0 tests for a prefix, and the resulting bool adds 0 or 1.
        for (const auto& item : face) count += item.rfind("images/Trait", 0) == 0;
        EXPECT_EQ(count, int(c.shown.size())) << c.traits.value_or("(none)");
        // The very low value means that no square has been seen yet. From the second square on,
        // the step must be 75, so in "2,,8" the square for 8 sits directly after the one for 2,
        // with no place kept for the empty entry.
        float lastY = -1e9f;
        for (int trait : c.shown) {
            const auto* icon = FindIn(*slot, game::TraitImage(trait));
            ASSERT_TRUE(icon) << trait;
            if (lastY > -1e9f) {
                EXPECT_NEAR(icon->y - lastY, 75, 0.01) << "consecutive squares";
            }
            lastY = icon->y;
        }
    }
}

TEST_F(Card, ButtonsCallTheHooksOnceEvenOnADoubleTap) {
    std::vector<std::shared_ptr<game::OpeningCard>> details;
    std::vector<game::WrestlerPtr> comebacks;
    game::LoadWrestlerDetails = [&](const game::WrestlerPtr& w,
                                    const std::shared_ptr<game::OpeningCard>& parent) {
        EXPECT_EQ(w, wrestler);
        details.push_back(parent);
    };
    game::UnRetire = [&](const game::WrestlerPtr& w) { comebacks.push_back(w); };
    draw();
    ASSERT_TRUE(t.tap(findText("DETAILS")));
    // No pump comes between the two taps, so both fall before the test moves the clock on.
    ASSERT_TRUE(t.tap(findText("DETAILS")));  // the second of a quick pair
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0], std::static_pointer_cast<game::OpeningCard>(card));
    // A second passes before the other button is tried, which keeps its pair of taps apart from
    // the first pair.
    pump(1000);
    ASSERT_TRUE(t.tap(findText("UN-RETIRE")));
    ASSERT_TRUE(t.tap(findText("UN-RETIRE")));
    ASSERT_EQ(comebacks.size(), 1u);
    EXPECT_EQ(comebacks[0], wrestler);
}

TEST_F(Card, WithoutUnRetireDetailsStillWorks) {
    int details = 0;
    game::LoadWrestlerDetails = [&](const game::WrestlerPtr&, const std::shared_ptr<game::OpeningCard>&) {
        ++details;
    };
    auto face = draw(false);
    EXPECT_FALSE(Has(face, "'UN-RETIRE'"));
    ASSERT_TRUE(t.tap(findText("DETAILS")));
    EXPECT_EQ(details, 1);
}

TEST_F(Card, ATraitTapOpensTheLegendBesideTheScaledCard) {
    wrestler->Traits = "3";
    draw();
    // Counts only the direct children of the screen, where the whole slot is one child. A legend
    // put inside the slot would leave this number unchanged and would also be scaled to 0.75 with
    // it.
    const int before = view->numChildren();
    auto icon = findImage(game::TraitImage(3));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(t.tap(icon));
    pump(50);
    EXPECT_EQ(view->numChildren(), before + 1);  // into the screen, not into the card's slot
}
