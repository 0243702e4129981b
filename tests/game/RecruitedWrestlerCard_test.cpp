// The recruit card: tier badge and average from the unrounded mean, the pictures drawn from
// server ids, the NEW mark by name, the legend from any trait, the FIRED mark.
#include "game/classes/RecruitedWrestlerCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Tester.h"
#include "game/libs/GameState.h"
#include "game/libs/RecruitFunctions.h"
#include "tests/game/support/WidgetFixture.h"

using game::CurrentManager;
using game::RecruitedWrestler;

namespace {

// Twelve skills adding up to sum (all equal but the first, which takes the rest).
RecruitedWrestler Recruit(double sum, const std::string& name = "Ace Rowan", const std::string& traits = "") {
    RecruitedWrestler r;
    r.WrestlerName = name;
    r.Age = 19;
    r.Training = 52;
    r.MaxQuorvaneTraining = 12;
    r.HitPoints = 88;
    r.WrestlerAffinity = 2;
    r.Traits = traits;
    r.Picture = "3,1,1,{ 0~0~0~1},{ 1~1~1~1},50,22,2,61,10";
    // Cut to a whole number so that the skills stay whole: for 690, 690 / 12 = 57.5 gives 57 for
    // eleven skills, and SkillAerial takes 690 - 627 = 63. The mean is still exactly 57.5.
    const double each = double(long(sum / 12));
    // Starts at 2 because SkillAerial, the skill left over, is set on its own below.
    for (int code = 2; code <= 12; ++code) *r.SkillSlot(code) = each;
    r.SkillAerial = sum - 11 * each;
    return r;
}

class RecruitCardTest : public game::testing::WidgetFixture {
  protected:
    // Puts a card on the screen and returns its group. The card object itself ends with this call,
    // while taps on traits and setFired come later, so the group must not depend on it.
    std::shared_ptr<game::RecruitCardGroup> Draw(const RecruitedWrestler& r) {
        auto g = game::RecruitCardGroup::create();
        g->x = 320;
        g->y = 300;
        game::RecruitedWrestlerCard card(r);
        card.create(g);
        screen->insert(g);
        tester.pump(1);
        return g;
    }

    // Removes the first child until none is left, because each removal shifts the others down and
    // a counting loop would skip some.
    void Clear() {
        while (screen->numChildren() > 0) screen->child(0)->removeSelf();
    }

    // Walks the whole tree with its own stack and does not ask whether an object is visible. A
    // count of 0 therefore means that the image was not built at all.
    size_t Count(const std::string& image) const {
        size_t n = 0;
        std::vector<const eng::DisplayObject*> stack{screen.get()};
        while (!stack.empty()) {
            const auto* o = stack.back();
            stack.pop_back();
            if (o->kind() == eng::ObjectKind::Group)
                for (const auto& c : static_cast<const eng::Group*>(o)->children()) stack.push_back(c.get());
            else if (o->kind() == eng::ObjectKind::Image &&
                     static_cast<const eng::Image*>(o)->path() == image)
                ++n;
        }
        return n;
    }

    // This and screen are references to the fixture's own members, not copies, so either name
    // reaches the same object.
    eng::Tester& tester = t;
    std::shared_ptr<eng::Group>& screen = view;
};

}  // namespace

TEST(RecruitTier, ThresholdsOnTheUnroundedMean) {
    struct Case {
        double average;
        const char* tier;
        const char* text;
    };
    // The text and the tier may seem to disagree: 59.99 is shown as 60.0 but stays Gold, and 57.46
    // is shown as 57.5 but stays Silver. The limits 60, 57.5 and 54 belong to the higher tier.
    const Case cases[] = {{60, "Diamond", "60.0"},   {59.99, "Gold", "60.0"}, {57.5, "Gold", "57.5"},
                          {57.46, "Silver", "57.5"}, {54, "Silver", "54.0"},  {53.9, "Bronze", "53.9"},
                          {0, "Bronze", "0.0"},      {99, "Diamond", "99.0"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(game::RecruitTierName(game::RecruitTierOf(c.average)), c.tier) << c.average;
        EXPECT_EQ(game::SkillAverageText(c.average), c.text) << c.average;
    }
}

TEST(RecruitTier, TraitIdsWithAPictureOnly) {
    using V = std::vector<int>;
    EXPECT_EQ(game::DrawableTraitIds(""), V{});
    EXPECT_EQ(game::DrawableTraitIds("   "), V{});
    EXPECT_EQ(game::DrawableTraitIds("3,,7"), (V{3, 7}));
    // Spaces around an id are ignored, and the order of the text is kept, not sorted.
    EXPECT_EQ(game::DrawableTraitIds(" 10 , 1 "), (V{10, 1}));
    // Out of range, fractions, signs, words and paths never name an image.
    EXPECT_EQ(game::DrawableTraitIds("0,11,3.5,-1,+2,abc,../x,1e1,007,4"), V{4});
    EXPECT_TRUE(game::DrawableAffinity(1));
    EXPECT_TRUE(game::DrawableAffinity(5));
    EXPECT_FALSE(game::DrawableAffinity(0));
    EXPECT_FALSE(game::DrawableAffinity(6));
}

TEST_F(RecruitCardTest, BadgeAndAverageFollowTheSkillSum) {
    struct Case {
        double sum;
        const char* badge;
        const char* text;
    };
    // One point less in the sum is enough to change the tier: 690 / 12 is 57.5 and Gold, 689 / 12
    // is about 57.42 and Silver.
    const Case cases[] = {{690, "images/SponsorGold.png", "57.5"},
                          {689, "images/SponsorSilver.png", "57.4"},
                          {720, "images/SponsorDiamond.png", "60.0"},
                          {648, "images/SponsorSilver.png", "54.0"},
                          {647, "images/SponsorBronze.png", "53.9"}};
    for (const Case& c : cases) {
        // Count looks at the whole screen and Silver comes up in two rows, so a card left from an
        // earlier row would spoil the count.
        Clear();
        const RecruitedWrestler r = Recruit(c.sum);
        EXPECT_DOUBLE_EQ(game::RecruitedWrestlerCard(r).AverageSkillValue, c.sum / 12) << c.sum;
        Draw(r);
        EXPECT_EQ(Count(c.badge), 1u) << c.sum;
        EXPECT_TRUE(tester.findText(c.text)) << c.sum;
    }
}

TEST_F(RecruitCardTest, ShowsTheRecordAsGiven) {
    RecruitedWrestler r = Recruit(660);
    r.Training = 47.5;
    Draw(r);
    for (const char* text : {"Ace Rowan", "Age", "19", "Training Skill", "47.5", "Max Quorvane Train", "12",
                             "Skill Avg", "Affinity", "Traits", "Aerial", "Wrestling", "Hit Points", "88"})
        EXPECT_TRUE(tester.findText(text)) << text;
    // One widget for each of the twelve skills and one for Hit Points.
    EXPECT_EQ(Count("images/SkillWidget.png"), 13u);
    EXPECT_EQ(Count("images/Affinity2.png"), 1u);
    EXPECT_EQ(Count("images/LargeBorderedPanelBlue2.png"), 1u);
}

TEST_F(RecruitCardTest, TraitBoxesFollowEachOtherWithoutGaps) {
    Draw(Recruit(660, "Ace Rowan", "3,,7"));
    auto three = tester.findImage("images/Trait3.png");
    auto seven = tester.findImage("images/Trait7.png");
    ASSERT_TRUE(three && seven);
    // 75 is the distance between neighbouring boxes. If the empty entry between 3 and 7 took up a
    // place, it would be 150.
    EXPECT_FLOAT_EQ(seven->contentBounds().centerY() - three->contentBounds().centerY(), 75);
    EXPECT_FLOAT_EQ(seven->contentBounds().centerX(), three->contentBounds().centerX());
}

TEST_F(RecruitCardTest, IdsWithoutAPictureDrawNothing) {
    // 12 and 0 lie outside the drawable ids 1 to 10, and the other two entries are no numbers. The
    // affinity of 9 below is past its limit of 5.
    RecruitedWrestler r = Recruit(660, "Ace Rowan", "12, ,x,0");
    r.WrestlerAffinity = 9;
    Draw(r);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(Count("images/Trait" + std::to_string(i) + ".png"), 0u) << i;
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(Count("images/Affinity" + std::to_string(i) + ".png"), 0u) << i;
    EXPECT_TRUE(tester.findText("Traits"));
}

TEST_F(RecruitCardTest, AnyTraitOpensTheWholeLegendOverTheScreen) {
    Draw(Recruit(660, "Ace Rowan", "7,3"));
    ASSERT_TRUE(tester.tap(tester.findImage("images/Trait3.png")));
    tester.pump(50);
    EXPECT_TRUE(tester.findText("TRAIT DESCRIPTIONS"));
    // The legend lies in the screen, not in the (movable, scalable) card.
    EXPECT_EQ(Count("images/Trait10.png"), 1u);
    ASSERT_FALSE(screen->children().empty());
    // The last child is the topmost one. That it is no card shows the legend was added to the
    // screen itself. Trait10, found above, is not one of this recruit's traits, so it can come
    // only from the legend.
    EXPECT_FALSE(dynamic_cast<game::RecruitCardGroup*>(screen->children().back().get()));
}

TEST_F(RecruitCardTest, NewMarkByNameFromTheLatestPackOnly) {
    Draw(Recruit(660, "Ace Rowan"));
    EXPECT_FALSE(tester.findText("NEW")) << "no pack since the last load";

    Clear();
    CurrentManager.NewRecruits = game::WrestlerPackContents{};
    // The pack's recruit has a skill sum of 600 and the card's has 660, yet the card gets the
    // mark, because the name alone decides.
    CurrentManager.NewRecruits->RecruitedWrestlers = {{Recruit(600, "Ace Rowan")}};  // another recruit
    Draw(Recruit(660, "Ace Rowan"));
    EXPECT_TRUE(tester.findText("NEW"));

    Clear();
    Draw(Recruit(660, "Bo Kane"));
    EXPECT_FALSE(tester.findText("NEW"));
}

TEST_F(RecruitCardTest, FiredMarkGoesOnAndOff) {
    auto g = Draw(Recruit(660));
    g->setFired(true);
    // Repeating the call must not stack a second mark; that would give four FIRED texts below
    // instead of two.
    g->setFired(true);
    tester.pump(1);
    EXPECT_TRUE(g->Fired);
    EXPECT_EQ(tester.findTexts("FIRED").size(), 2u);  // face and shadow, once
    g->setFired(false);
    tester.pump(1);
    EXPECT_FALSE(g->Fired);
    EXPECT_FALSE(tester.findText("FIRED"));
}
