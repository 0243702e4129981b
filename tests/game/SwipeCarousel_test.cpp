// The swipe carousel shared by the hub, the energy-attach screen, the hall of fame and the
// recruits: first layouts, swipe thresholds, no wrap, stacking, and taps through the band.
#include "game/classes/SwipeCarousel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/libs/GUIModule.h"
#include "tests/game/support/GameTester.h"

using game::SwipeCarousel;
using game::testing::GameTester;

namespace {

struct Fixture {
    GameTester t{false};
    std::shared_ptr<eng::Group> group = eng::Group::create();
    std::unique_ptr<SwipeCarousel> carousel;

    Fixture(int items, int centre, SwipeCarousel::Options options = {}) {
        t.tester().stage()->insert(group);
        carousel = std::make_unique<SwipeCarousel>(group, options);
        for (int i = 0; i < items; ++i)
            game::GUIModule::DrawRectangle(0, 0, 400, 600, 0, {0.2f, 0.2f, 0.6f, 1}, 0, {0, 0, 0, 1},
                                           carousel->addItem());
        carousel->start(centre);
    }

    void swipe(float fromX, float toX) { t.swipe(fromX, toX); }

    // x and scale of every item, in list order.
    void expectPlaces(const std::vector<float>& xs, const std::vector<float>& scales, int line) {
        ASSERT_EQ(int(xs.size()), carousel->size());
        for (int i = 1; i <= carousel->size(); ++i) {
            EXPECT_NEAR(carousel->item(i)->x, xs[size_t(i - 1)], 0.01) << "item " << i << " line " << line;
            EXPECT_NEAR(carousel->item(i)->xScale, scales[size_t(i - 1)], 1e-6)
                << "item " << i << " line " << line;
            EXPECT_NEAR(carousel->item(i)->yScale, scales[size_t(i - 1)], 1e-6)
                << "item " << i << " line " << line;
        }
    }

    int indexInGroup(const std::shared_ptr<eng::DisplayObject>& obj) const {
        for (int i = 0; i < group->numChildren(); ++i)
            if (group->child(i) == obj) return i;
        return -1;
    }
};

}  // namespace

TEST(SwipeCarousel, FirstLayoutsPerScreen) {
    {  // Parked (hub, energy attach, hall of fame): neighbours beside, the rest off screen.
        SwipeCarousel::Options o;
        o.scales = {0.75f, 0.3f, 0.2f};
        Fixture f(5, 3, o);
        f.expectPlaces({-300, 110, 320, 530, 900}, {0.2f, 0.3f, 0.75f, 0.3f, 0.2f}, __LINE__);
        for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(f.carousel->item(i)->y, 450);
    }
    {  // Row (recruits): all along the row from the first.
        SwipeCarousel::Options o;
        o.scales = {1, 0.5f, 0.25f};
        o.firstLayout = SwipeCarousel::FirstLayout::Row;
        o.y = 400;
        Fixture f(4, 1, o);
        f.expectPlaces({320, 530, 740, 950}, {1, 0.5f, 0.25f, 0.25f}, __LINE__);
        EXPECT_FLOAT_EQ(f.carousel->item(2)->y, 400);
    }
    {  // A centre outside the list is brought into it.
        Fixture f(2, 7);
        EXPECT_EQ(f.carousel->centre(), 2);
        f.expectPlaces({110, 320}, {0.5f, 0.8f}, __LINE__);
    }
    {  // No items: no band either.
        Fixture f(0, 1);
        EXPECT_EQ(f.carousel->band(), nullptr);
        EXPECT_EQ(f.group->numChildren(), 0);
    }
}

TEST(SwipeCarousel, SwipesAboveTwentyUnitsMoveOneItemWithoutWrapping) {
    Fixture f(3, 1);
    std::vector<int> moves;
    f.carousel->onMove = [&](int c) { moves.push_back(c); };

    f.swipe(300, 320);  // exactly 20 either way: nothing
    f.swipe(320, 300);
    f.swipe(300, 321);  // 21 to the right on the first: no wrap
    EXPECT_EQ(f.carousel->centre(), 1);
    EXPECT_TRUE(moves.empty());

    f.swipe(321, 300);  // 21 to the left
    EXPECT_EQ(f.carousel->centre(), 2);
    f.swipe(500, 100);  // a long swipe still moves one
    EXPECT_EQ(f.carousel->centre(), 3);
    f.expectPlaces({-100, 110, 320}, {0.25f, 0.5f, 0.8f}, __LINE__);
    f.swipe(500, 100);  // past the last: nothing
    EXPECT_EQ(f.carousel->centre(), 3);
    EXPECT_EQ(moves, (std::vector<int>{2, 3}));

    f.swipe(100, 500);
    f.expectPlaces({110, 320, 530}, {0.5f, 0.8f, 0.5f}, __LINE__);
}

TEST(SwipeCarousel, OneItemRefusesEverySwipe) {
    Fixture f(1, 1);
    f.swipe(100, 500);
    f.swipe(500, 100);
    EXPECT_EQ(f.carousel->centre(), 1);
    f.expectPlaces({320}, {0.8f}, __LINE__);
}

TEST(SwipeCarousel, MovesTakeThreeHundredMillisecondsAndASecondSwipeTakesOver) {
    Fixture f(4, 1);
    f.t.swipe(400, 200, 450, 150);
    // Halfway: item 2 between 530 and 320.
    EXPECT_GT(f.carousel->item(2)->x, 321);
    EXPECT_LT(f.carousel->item(2)->x, 529);
    // A second swipe mid-move: the items end at the places of the latest centre.
    f.t.swipe(400, 200, 450, 310);
    f.expectPlaces({-100, 110, 320, 530}, {0.25f, 0.5f, 0.8f, 0.5f}, __LINE__);
}

TEST(SwipeCarousel, CentreInFrontBandAboveItemsLaterChildrenAboveBoth) {
    Fixture f(3, 2);
    EXPECT_EQ(f.indexInGroup(f.carousel->item(2)), 2);
    EXPECT_EQ(f.indexInGroup(f.carousel->band()), 3);

    // Something a tile puts beside its slot after the layout stays on top.
    auto popup = eng::Group::create();
    f.group->insert(popup);
    f.swipe(400, 200);
    EXPECT_EQ(f.indexInGroup(f.carousel->item(3)), 2);
    EXPECT_EQ(f.indexInGroup(f.carousel->band()), 3);
    EXPECT_EQ(f.indexInGroup(popup), 4);
}

TEST(SwipeCarousel, BandSwallowsTouchesWhileTapsReachTheItems) {
    Fixture f(2, 1);
    int touches = 0, taps = 0;
    auto button =
        game::GUIModule::DrawRectangle(0, 0, 100, 40, 0, {1, 1, 1, 1}, 0, {0, 0, 0, 1}, f.carousel->item(1));
    button->addTouchListener([&](const eng::TouchEvent&) {
        ++touches;
        return true;
    });
    button->addTapListener([&](const eng::TapEvent&) {
        ++taps;
        return true;
    });
    f.t.tester().tap(320, 450);
    f.t.pump(50);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(touches, 0);

    // Below the band (it spans y 290 to 610) touches reach the item again.
    auto low = game::GUIModule::DrawRectangle(0, 220, 100, 40, 0, {1, 1, 1, 1}, 0, {0, 0, 0, 1},
                                              f.carousel->item(1));
    int lowTouches = 0;
    low->addTouchListener([&](const eng::TouchEvent&) {
        ++lowTouches;
        return true;
    });
    f.t.tester().tap(320, 450 + 220 * 0.8f);
    f.t.pump(50);
    EXPECT_GT(lowTouches, 0);
}
