/*
 * Steps particle emitters by fixed amounts of time and compares counts, positions, sizes and alpha
 * with values worked out by hand. Some tests move the shared runtime clock, which drives a started
 * emitter; others call update with a step in milliseconds, for exact control over when a particle
 * is born.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/Resources.h"
#include "engine/particles/Emitter.h"
#include "engine/time/Runtime.h"

using eng::Emitter;
using eng::ParticleSettings;

namespace {

class EmitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runtime is shared by the whole process, so it is reset before and after each test to
        // keep timers and clock from leaking into the next.
        eng::setResourceDir(GRAPPLE_RES_DIR);
        eng::runtime().reset();
    }
    void TearDown() override { eng::runtime().reset(); }

    // At 5 a second for 15 s these settings would keep 75 alive, so the cap of 40 decides. Tests
    // about rate or motion override what they depend on.
    static ParticleSettings smokeLike() {
        ParticleSettings s;
        s.emissionRate = 5;
        s.lifetimeMs = 15000;
        s.maxParticles = 40;
        s.emissionRadius = 400;
        s.speedMin = 55;
        s.speedMax = 105;
        s.angleMin = -100;
        s.angleMax = -80;
        s.startScaleMin = 0.1f;
        s.startScaleMax = 0.85f;
        s.endScale = 3;
        s.startAlpha = 0.25f;
        s.endAlpha = 0;
        s.fadeInMs = 1000;
        s.startColor = {1, 0.78f, 0.39f, 1};
        s.endColor = {0.93f, 0.49f, 0.1f, 1};
        return s;
    }
};

}  // namespace

TEST_F(EmitterTest, EmitsAtTheRateAndExpiresAtTheEndOfLife) {
    ParticleSettings s = smokeLike();
    // Lifts the cap out of the way, so that rate times life decides: 5 a second for 2 s gives 10.
    s.maxParticles = 1000;
    s.lifetimeMs = 2000;
    auto e = Emitter::create(s);
    e->start();
    for (int i = 0; i < 30; ++i) eng::runtime().advance(1000.0 / 30);  // 1 s
    EXPECT_NEAR(e->liveParticles(), 5, 1);
    for (int i = 0; i < 90; ++i) eng::runtime().advance(1000.0 / 30);  // 4 s in all
    // Steady state: rate x life.
    EXPECT_NEAR(e->liveParticles(), 10, 1);

    e->stop();
    // 70 steps of a thirtieth of a second are about 2.3 s, just over one life.
    for (int i = 0; i < 70; ++i) eng::runtime().advance(1000.0 / 30);
    EXPECT_EQ(e->liveParticles(), 0) << "after stop, particles live out their lives and go";
}

TEST_F(EmitterTest, CountStaysUnderTheCapEvenAfterAStall) {
    ParticleSettings s = smokeLike();
    s.emissionRate = 200;
    s.maxParticles = 25;
    auto e = Emitter::create(s);
    e->start();
    // At 200 a second this step owes 12000 particles, so the cap must hold within a single update.
    e->update(60000);  // a minute in one step
    EXPECT_EQ(e->liveParticles(), 25);
    for (int i = 0; i < 100; ++i) e->update(33);
    EXPECT_LE(e->liveParticles(), 25);
    EXPECT_LE(e->numChildren(), 25) << "images are pooled, not piled up";
}

TEST_F(EmitterTest, ParticlesMoveFadeGrowAndTakeTheTint) {
    ParticleSettings s = smokeLike();
    s.emissionRadius = 0;
    // Equal limits leave the random ranges no room, so the results can be computed exactly.
    s.speedMin = s.speedMax = 100;
    s.angleMin = s.angleMax = -90;  // straight up
    s.startScaleMin = s.startScaleMax = 0.5f;
    s.emissionRate = 1;
    s.fadeInMs = 0;
    auto e = Emitter::create(s);
    e->start();
    e->update(1000);
    ASSERT_EQ(e->liveParticles(), 1);
    auto img = std::static_pointer_cast<eng::Image>(e->child(0));
    EXPECT_EQ(img->path(), "gfx_particles/smoke4.png");
    EXPECT_NEAR(img->y, 0, 0.01) << "born at the emitter at the end of the step";
    EXPECT_NEAR(img->alpha, 0.25f, 0.01);
    // Stopped so that no second particle is born during the steps below.
    e->stop();
    e->update(1000);
    EXPECT_NEAR(img->x, 0, 0.01);
    EXPECT_NEAR(img->y, -100, 0.5);
    // Now 7500 of 15000 ms old: 7.5 s at 100 a second gives 750 upwards, the scale factor is
    // halfway from 1 to 3, and alpha has halved from 0.25.
    e->update(6500);  // half its life
    EXPECT_NEAR(img->y, -750, 1);
    EXPECT_NEAR(img->xScale, 0.5f * 2, 0.01) << "half way from 1x to 3x its start scale";
    EXPECT_NEAR(img->alpha, 0.125f, 0.01);
    EXPECT_NEAR(img->fill.g, (0.78f + 0.49f) / 2, 0.01);
}

TEST_F(EmitterTest, FadeInStartsFromNothing) {
    ParticleSettings s = smokeLike();
    s.emissionRate = 4;  // one particle owed after 250 ms
    auto e = Emitter::create(s);
    e->start();
    e->update(250);
    e->stop();
    ASSERT_EQ(e->liveParticles(), 1);
    auto img = e->child(0);
    // Alpha from the fade over life alone, at 250 ms: 0.25 x 0.983, about 0.246. The fade-in
    // multiplies it by 250 / 1000, which gives about 0.061.
    float full = 0.25f * (1 - 250.0f / 15000);
    EXPECT_FLOAT_EQ(img->alpha, 0) << "born invisible";
    e->update(250);
    EXPECT_NEAR(img->alpha, full * 0.25f, 0.005) << "a quarter into its one-second fade-in";
    e->update(750);
    // At 1000 ms the fade-in is complete and the fade over life is what remains, about 0.233.
    EXPECT_NEAR(img->alpha, 0.25f * (1 - 1000.0f / 15000), 0.005);
}

TEST_F(EmitterTest, RemovingTheEmitterStopsItsClock) {
    auto parent = eng::Group::create();
    auto e = Emitter::create(smokeLike());
    parent->insert(e);
    e->start();
    eng::runtime().advance(1000);
    int before = e->liveParticles();
    EXPECT_GT(before, 0);
    e->removeSelf();
    for (int i = 0; i < 30; ++i) eng::runtime().advance(100);
    // An unchanged count means that nothing was born or expired in the 3 s after removal.
    EXPECT_EQ(e->liveParticles(), before);
    EXPECT_EQ(eng::runtime().timers.liveCount(), 0u);
}

TEST_F(EmitterTest, SameSeedSameSmoke) {
    // Both use seed 7, so the random positions, speeds and angles must agree at each step, not
    // just the counts.
    auto a = Emitter::create(smokeLike(), 7), b = Emitter::create(smokeLike(), 7);
    a->start();
    b->start();
    for (int i = 0; i < 60; ++i) {
        a->update(33);
        b->update(33);
    }
    ASSERT_EQ(a->numChildren(), b->numChildren());
    for (int i = 0; i < a->numChildren(); ++i) {
        EXPECT_FLOAT_EQ(a->child(i)->x, b->child(i)->x);
        EXPECT_FLOAT_EQ(a->child(i)->y, b->child(i)->y);
    }
}
