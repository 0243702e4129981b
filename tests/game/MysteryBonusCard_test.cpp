// The face-down reward card: the back, the turn-over at the first touch, and every face.
#include "game/classes/MysteryBonusCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Tester.h"
#include "tests/game/support/WidgetFixture.h"

using game::MysteryBonusCard;

namespace {

class MysteryBonusCardTest : public game::testing::WidgetFixture {
  protected:
    eng::Tester& tester = t;
};

// Images and texts of the card, in drawing order.
std::vector<std::string> faceOf(const eng::Group& g) { return game::testing::FaceOf(g); }

}  // namespace

TEST_F(MysteryBonusCardTest, LiesFaceDownAndTurnsOverAsTheFingerComesDownEvenWhenItsMakerIsGone) {
    std::shared_ptr<eng::Group> group;
    {
        MysteryBonusCard card(320, 480, 148, 166, 3, 2, "10");
        card.create(view);
        group = card.DisplayGroup;
        EXPECT_EQ(faceOf(*group), (std::vector<std::string>{"images/SponsorUnknown.png", "'?'"}));
        EXPECT_FALSE(card.Revealed());
        EXPECT_EQ(group->x, 320);
        EXPECT_EQ(group->y, 480);
    }  // the summary keeps no card objects: the card must live on in the display tree

    ASSERT_TRUE(tester.touch(group->child(0), eng::TouchPhase::Began));
    EXPECT_EQ(faceOf(*group), (std::vector<std::string>{"images/SponsorSilver.png", "'+10%'"}));
}

TEST_F(MysteryBonusCardTest, EveryRewardCodeShowsItsFace) {
    struct Case {
        MysteryBonusCard::Field type, quality, params, stack;
        std::vector<std::string> face;
    };
    const std::vector<Case> cases = {
        // Training: the skill index counts from 0; the icon takes the name with its blank.
        {0, 1, "10", 1, {"images/SponsorUnknown.png", "'+ Will Power'", "images/SkillIconWill Power.png"}},
        {0, 1, "0", 3, {"images/SponsorUnknown.png", "'+ Aerial'", "images/SkillIconAerial.png", "'x3'"}},
        // No skill of that index: no name and no icon.
        {0, 1, "12", 1, {"images/SponsorUnknown.png", "'+ Training'"}},
        {-1, 0, 0, 1, {"images/SponsorUnknown.png", "'No Bonus'"}},
        {-2, 0, 0, 1, {"images/SponsorUnknown.png", "'No Training'", "'Improvement'"}},
        {1, 1, 0, 1, {"images/SponsorBronze.png", "images/Recovery.png"}},
        {4, 4, 0, 1, {"images/SponsorDiamond.png", "'Anti Aging!'", "'2 Years'", "'Younger'"}},
        {5, 3, "250", 1, {"images/SponsorGold.png", "'250'", "images/SimpleCoin.png"}},
        {2, 2, "10", 1, {"images/SponsorSilver.png", "images/SponsorOverlay.png", "'SPONSOR'", "'+10%'"}},
        {3, 4, "15", 1, {"images/SponsorDiamond.png", "'+15%'"}},
        // Texts of digits, as the match text hands them over.
        {"3", "1", "5", "1", {"images/SponsorBronze.png", "'+5%'"}},
        {"2", "3", "20", "1", {"images/SponsorGold.png", "images/SponsorOverlay.png", "'SPONSOR'", "'+20%'"}},
        // Any other code takes the match-bonus face.
        {6, 2, "7", 1, {"images/SponsorSilver.png", "'+7%'"}},
        {-3, 3, "7", 1, {"images/SponsorGold.png", "'+7%'"}},
        {"x", 1, "7", 1, {"images/SponsorBronze.png", "'+7%'"}},
        // A quality without a colour still turns over, onto the neutral face.
        {3, 9, "8", 1, {"images/SponsorNone.png", "'+8%'"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type.text + "/" + c.quality.text + "/" + c.params.text + "/" + c.stack.text);
        // Laid out in a grid so that the sheet of faces can be looked at.
        MysteryBonusCard card(80 + double(i % 4) * 160, 100 + double(i / 4) * 180, 148, 166, c.type,
                              c.quality, c.params, c.stack);
        card.create(view);
        ASSERT_TRUE(tester.touch(card.CardBackgroundImage(), eng::TouchPhase::Began));
        EXPECT_TRUE(card.Revealed());
        EXPECT_EQ(faceOf(*card.DisplayGroup), c.face);
    }
    tester.screenshot("/tmp/matchC/reward-card-faces.png");
}

TEST_F(MysteryBonusCardTest, ATrainingCardGivenNoStackAmountShowsNoCount) {
    MysteryBonusCard card(320, 660, 148, 166, 0, 1, "3");
    card.create(view);
    EXPECT_EQ(card.StackAmount, 1);
    tester.touch(card.CardBackgroundImage(), eng::TouchPhase::Began);
    EXPECT_EQ(faceOf(*card.DisplayGroup),
              (std::vector<std::string>{"images/SponsorUnknown.png", "'+ Consistency'",
                                        "images/SkillIconConsistency.png"}));
    ASSERT_TRUE(card.TrainingImage());
    // The icon takes half the card each way.
    EXPECT_FLOAT_EQ(card.TrainingImage()->width, 74);
    EXPECT_FLOAT_EQ(card.TrainingImage()->height, 83);
}

TEST_F(MysteryBonusCardTest, ARevealedCardNeverChangesAgain) {
    // Faces with a background of their own no longer listen; the three that keep the back do,
    // but a later touch must not draw the face a second time.
    for (int type : {1, 2, 3, 4, 5, 0, -1, -2}) {
        SCOPED_TRACE(type);
        MysteryBonusCard card(320, 480, 148, 166, type, 2, "5", 2);
        card.create(view);
        auto back = card.CardBackgroundImage();
        tester.touch(back, eng::TouchPhase::Began);
        const auto face = faceOf(*card.DisplayGroup);
        const bool keepsBack = type <= 0;
        EXPECT_EQ(card.CardBackgroundImage() == back, keepsBack);
        EXPECT_EQ(back->isRemoved(), !keepsBack);

        tester.touch(card.CardBackgroundImage(), eng::TouchPhase::Began);
        tester.touch(card.CardBackgroundImage(), eng::TouchPhase::Ended);
        tester.tap(card.CardBackgroundImage());
        EXPECT_EQ(faceOf(*card.DisplayGroup), face);
        card.DisplayGroup->removeSelf();
    }
}

TEST_F(MysteryBonusCardTest, EveryTextStaysInsideTheGoldFrame) {
    // The card art's frame encloses 166/190 of its width; a few units of face must show
    // between the longest texts (outline included) and the frame on either side.
    const double W = 148;
    const double inside = W * 166.0 / 190.0 - 8;
    struct Case {
        MysteryBonusCard::Field type, quality, params;
    };
    const std::vector<Case> widest = {
        {0, 1, "3"},      // + Consistency
        {0, 1, "10"},     // + Will Power
        {-2, 0, 0},       // No Training / Improvement
        {4, 4, 0},        // Anti Aging!
        {5, 3, "99999"},  // a large credits amount
        {2, 4, "100"},    // +100% with SPONSOR
    };
    for (const Case& c : widest) {
        SCOPED_TRACE(c.type.text + "/" + c.params.text);
        MysteryBonusCard card(320, 480, W, 166, c.type, c.quality, c.params, 1);
        card.create(view);
        tester.touch(card.CardBackgroundImage(), eng::TouchPhase::Began);
        for (const auto& child : card.DisplayGroup->children()) {
            if (child->kind() != eng::ObjectKind::Text) continue;
            SCOPED_TRACE(static_cast<const eng::Text&>(*child).text());
            const eng::Bounds b = child->contentBounds();
            EXPECT_LE(b.width(), inside);
            EXPECT_NEAR(b.centerX(), 320, 1);
        }
        card.DisplayGroup->removeSelf();
    }
}
