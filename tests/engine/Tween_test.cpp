/*
 * Checks tweens by moving the engine's global runtime clock by hand, so each value can be worked
 * out instead of depending on real time. A test starts a transition on a Rect or a bare value
 * tween, advances the clock, then compares the property, the number of completions or the count of
 * live transitions. The fixture resets the runtime before and after each test, since leftovers of
 * one would show up in the next one's counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/DisplayObject.h"
#include "engine/time/Runtime.h"

using namespace eng;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
};

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    auto r = Rect::create(10, 10);
    r->x = 0;
    int done = 0;
    Transition::to(r, {.time = 100, .delay = 200, .x = 100}, easing::linear, [&] { ++done; });
    runtime().advance(100);
    r->x = 50;               // moved by someone else during the delay
    runtime().advance(100);  // delay ends here: starts from 50
    EXPECT_FLOAT_EQ(r->x, 50);
    runtime().advance(50);
    // Half of the 100 has run from 50 towards 100: 50 + 0.5 x 50 = 75.
    EXPECT_FLOAT_EQ(r->x, 75);
    EXPECT_EQ(done, 0);
    runtime().advance(50);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_EQ(done, 1);
    runtime().advance(500);
    EXPECT_EQ(done, 1);  // once only
    EXPECT_EQ(runtime().transitions.liveCount(), 0u);
}

TEST_F(TweenTest, SeveralPropertiesEasingDeltaAndCancel) {
    auto r = Rect::create(10, 20);
    r->rotation = 90;
    Transition::to(
        r, {.time = 200, .alpha = 0, .xScale = 2, .yScale = 3, .rotation = 360, .width = 30, .delta = false});
    runtime().advance(250);
    EXPECT_FLOAT_EQ(r->alpha, 0);
    EXPECT_FLOAT_EQ(r->xScale, 2);
    EXPECT_FLOAT_EQ(r->yScale, 3);
    EXPECT_FLOAT_EQ(r->rotation, 360);
    EXPECT_FLOAT_EQ(r->width, 30);
    EXPECT_FLOAT_EQ(r->height, 20);  // not asked for: left alone

    // A relative spin from wherever it stands, as endless spinners do.
    Transition::to(r, {.time = 100, .rotation = 360, .delta = true});
    runtime().advance(100);
    // 360 was reached above and delta adds another 360.
    EXPECT_FLOAT_EQ(r->rotation, 720);

    int done = 0;
    auto h = Transition::to(r, {.time = 100, .y = 100}, easing::outQuad, [&] { ++done; });
    runtime().advance(50);
    // y starts at 0, and 1 - (1 - 0.5)^2 = 0.75 of 100 is 75.
    EXPECT_FLOAT_EQ(r->y, 75);  // outQuad at half time
    h.cancel();
    runtime().advance(100);
    EXPECT_FLOAT_EQ(r->y, 75);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.active());
}

TEST_F(TweenTest, ChainedFromOnCompleteLikeAnEndlessPulse) {
    auto r = Rect::create(10, 10);
    // Each completion starts the opposite tween. The lambda refers to pulse itself, so pulse must
    // outlive the tweens, while towardsA is copied because the parameter is gone when the
    // completion runs.
    std::function<void(bool)> pulse = [&](bool towardsA) {
        float s = towardsA ? 1.0f : 0.9f;
        Transition::to(r, {.time = 600, .xScale = s, .yScale = s}, easing::linear,
                       [&, towardsA] { pulse(!towardsA); });
    };
    pulse(false);
    runtime().advance(600);
    EXPECT_FLOAT_EQ(r->xScale, 0.9f);
    runtime().advance(300);
    EXPECT_NEAR(r->xScale, 0.95f, 1e-5);
    runtime().advance(300);
    EXPECT_FLOAT_EQ(r->xScale, 1.0f);
    // The next pulse is already running: the completion starts it in the same advance.
    EXPECT_EQ(runtime().transitions.liveCount(), 1u);
    // Removing the object ends its tween without a completion, so nothing starts the next pulse.
    r->removeSelf();
    runtime().advance(1000);
    EXPECT_EQ(runtime().transitions.liveCount(), 0u);
}

TEST_F(TweenTest, EasingsStartAtZeroAndEndAtOne) {
    Easing all[] = {easing::linear,    easing::inQuad,    easing::outQuad,    easing::inOutQuad,
                    easing::inCubic,   easing::outCubic,  easing::inOutCubic, easing::inExpo,
                    easing::outExpo,   easing::inOutExpo, easing::inSine,     easing::outSine,
                    easing::inOutSine, easing::inBack,    easing::outBack,    easing::outBounce,
                    easing::outElastic};
    for (Easing e : all) {
        EXPECT_NEAR(e(0), 0, 1e-3);
        EXPECT_NEAR(e(1), 1, 1e-3);
    }
    EXPECT_GT(easing::outBack(0.8), 1.0);  // overshoots
    EXPECT_LT(easing::inQuad(0.5), 0.5);
    EXPECT_GT(easing::outExpo(0.5), 0.9);
}

TEST_F(TweenTest, ValueTweenReportsEveryFrameAndStopsWithItsOwner) {
    std::vector<float> seen;
    runtime().transitions.value(10, 20, 100, [&](float v) { seen.push_back(v); });
    for (int i = 0; i < 5; ++i) runtime().advance(25);
    // Steps of 25 over 100 report 12.5, 15, 17.5 and 20; the fifth advance comes after the end and
    // reports nothing.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[1], 15);
    EXPECT_FLOAT_EQ(seen.back(), 20);

    auto owner = Rect::create(1, 1);
    int calls = 0;
    runtime().transitions.value(
        0, 1, 100, [&](float) { ++calls; }, nullptr, nullptr, 0, owner);
    runtime().advance(10);
    owner.reset();  // dropped without removeSelf: the tween ends too
    runtime().advance(10);
    EXPECT_EQ(calls, 1);
}
