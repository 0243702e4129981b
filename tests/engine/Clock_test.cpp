/*
 * Drives timers with made-up milliseconds, so no test has to sleep. Apart from the cap test, which
 * has a Clock of its own, they share the process-wide runtime(), so the fixture resets it before
 * and after each test. Callbacks run inside runtime().advance(), which moves the clock and fires
 * what has come due.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Runtime.h"

using namespace eng;

class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
};

TEST_F(ClockTest, RealTimeStepsAreCappedSoStallsDoNotFastForward) {
    Clock c;
    EXPECT_DOUBLE_EQ(c.advanceReal(33), 33);
    EXPECT_DOUBLE_EQ(c.advanceReal(5000), 100);  // the app was in the background
    EXPECT_DOUBLE_EQ(c.advance(-10), 0);
    // 33 + 100 + 0: the refused negative step has not moved the clock back.
    EXPECT_DOUBLE_EQ(c.now(), 133);
}

TEST_F(ClockTest, TimerIterationsForeverCancelAndOrder) {
    std::vector<std::string> log;
    performWithDelay(
        100, [&] { log.push_back("three"); }, 3);
    auto forever = performWithDelay(
        250, [&] { log.push_back("forever"); }, 0);
    performWithDelay(50, [&] { log.push_back("once"); });

    runtime().advance(40);
    EXPECT_TRUE(log.empty());
    runtime().advance(1000);  // one long step: each fires as often as its delay fits, in time order
    // The step covers 40 to 1040: once at 50, three at 100, 200 and 300, forever at 250, 500, 750
    // and 1000.
    std::vector<std::string> want = {"once",  "three",   "three",   "forever",
                                     "three", "forever", "forever", "forever"};
    EXPECT_EQ(log, want);
    EXPECT_TRUE(forever.active());
    EXPECT_EQ(forever.count(), 4);
    forever.cancel();
    log.clear();
    runtime().advance(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(runtime().timers.liveCount(), 0u);

    // -1 is forever too; a timer may cancel itself from its own callback.
    int n = 0;
    TimerHandle self;
    self = performWithDelay(
        10,
        [&] {
            if (++n == 2) self.cancel();
        },
        -1);
    for (int i = 0; i < 10; ++i) runtime().advance(10);
    EXPECT_EQ(n, 2);
}

TEST_F(ClockTest, PauseKeepsTheRemainingDelay) {
    int fired = 0;
    auto t = performWithDelay(100, [&] { ++fired; });
    runtime().advance(60);
    t.pause();
    runtime().advance(500);
    EXPECT_EQ(fired, 0);
    t.resume();
    // 60 of the 100 ms ran before the pause, so 39 more leave one.
    runtime().advance(39);
    EXPECT_EQ(fired, 0);
    runtime().advance(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.active());
    t.cancel();  // harmless on a finished timer
    TimerHandle empty;
    empty.cancel();
    empty.pause();
}

TEST_F(ClockTest, TimersStartedFromCallbacksRunOnLaterTime) {
    std::vector<double> at;
    performWithDelay(100, [&] {
        at.push_back(runtime().clock.now());
        performWithDelay(100, [&] { at.push_back(runtime().clock.now()); });
    });
    for (int i = 0; i < 10; ++i) runtime().advance(33);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_DOUBLE_EQ(at[0], 132);
    // The new delay counts from 132, so it is due at 232: just after the frame at 231.
    EXPECT_DOUBLE_EQ(at[1], 264);  // 100 ms after the first fired, on the next frame
}
