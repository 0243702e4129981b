/*
 * Simulates a pool of particles and mirrors each one into a child image. start() sets a timer
 * whose tick() measures the clock time since the last one and hands it to update(), which ages and
 * moves the live particles, then spawns those owed; place() turns a particle's state into its
 * image's position, size, colour and opacity. A dead particle keeps its image, so the pool grows
 * only when no slot is free.
 */
#include "engine/particles/Emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Runtime.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

Emitter::Emitter(ParticleSettings settings, uint32_t seed) : settings_(std::move(settings)), rng_(seed) {}

// An empty or reversed range gives lo without drawing from the generator, so 80 to 80 is exactly
// 80; the distribution itself requires lo not above hi.
float Emitter::random(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void Emitter::start() {
    emitting_ = true;
    // The timer keeps ticking after stop(), so a restart then only has to raise the flag.
    if (timer_.active()) return;
    lastTick_ = runtime().clock.now();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // One tick per frame; the owner link cancels the timer when the emitter is removed.
    timer_ = runtime().timers.performWithDelay(
        runtime().clock.frameMs,
        [weak] {
            if (auto self = std::static_pointer_cast<Emitter>(weak.lock())) self->tick();
        },
        0, this);
}

void Emitter::stop() { emitting_ = false; }

void Emitter::tick() {
    double now = runtime().clock.now();
    double dt = now - lastTick_;
    lastTick_ = now;
    if (dt > 0) update(dt);
}

void Emitter::clear() {
    for (auto& p : pool_) {
        p.alive = false;
        p.image->isVisible = false;
    }
    live_ = 0;
    pending_ = 0;
}

void Emitter::spawn() {
    Particle* slot = nullptr;
    for (auto& p : pool_)
        if (!p.alive) {
            slot = &p;
            break;
        }
    if (!slot) {
        // Growing the pool can move its particles, so the slot is taken afresh after push_back.
        // update() ends its own walk over the pool before it spawns.
        pool_.push_back(Particle{});
        slot = &pool_.back();
        slot->image = Image::create(settings_.texture, settings_.textureWidth, settings_.textureHeight);
        insert(slot->image);
    }
    Particle& p = *slot;
    p.alive = true;
    p.age = 0;
    p.life = std::max(1.0, settings_.lifetimeMs);
    // The square root spreads the starts evenly over the disc: with radius 100 a draw of 0.25
    // gives 50, and that inner circle holds a quarter of the area.
    float r = settings_.emissionRadius * std::sqrt(random(0, 1));
    float a = random(0, 360) * kDegToRad;
    p.x = r * std::cos(a);
    p.y = r * std::sin(a);
    float speed = random(settings_.speedMin, settings_.speedMax);
    float dir = random(settings_.angleMin, settings_.angleMax) * kDegToRad;
    p.vx = speed * std::cos(dir);
    p.vy = speed * std::sin(dir);
    p.scale = random(settings_.startScaleMin, settings_.startScaleMax);
    p.spin = random(settings_.spinMin, settings_.spinMax);
    p.image->rotation = random(settings_.rotationMin, settings_.rotationMax);
    p.image->isVisible = true;
    place(p);
    ++live_;
}

void Emitter::update(double ms) {
    if (ms <= 0) return;
    const float dt = float(ms / 1000.0);
    // Held at 0 so that strong drag over a long step stops a particle instead of reversing it:
    // drag 2 over 1 s would give -1.
    const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
    for (auto& p : pool_) {
        if (!p.alive) continue;
        p.age += ms;
        if (p.age >= p.life) {
            p.alive = false;
            p.image->isVisible = false;
            --live_;
            continue;
        }
        p.vx = (p.vx + settings_.accelX * dt) * keep;
        p.vy = (p.vy + settings_.accelY * dt) * keep;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.image->rotation += p.spin * dt;
        place(p);
    }

    // New particles come last, at age 0, so none is born already old. A long stall must not
    // flood the screen: emission owed beyond the cap is dropped.
    if (emitting_) {
        pending_ += settings_.emissionRate * ms / 1000.0;
        while (pending_ >= 1 && live_ < settings_.maxParticles) {
            spawn();
            pending_ -= 1;
        }
        // A 10 s stall at 5 per second owes 50; with 32 places free, 18 are left over and cut to
        // 1, ready for the next free slot.
        if (live_ >= settings_.maxParticles) pending_ = std::min(pending_, 1.0);
    } else {
        pending_ = 0;
    }
}

void Emitter::place(Particle& p) {
    float t = float(p.age / p.life);
    Image& img = *p.image;
    img.x = p.x;
    img.y = p.y;
    img.xScale = img.yScale = p.scale * lerp(1.0f, settings_.endScale, t);
    float alpha = lerp(settings_.startAlpha, settings_.endAlpha, t);
    if (settings_.fadeInMs > 0 && p.age < settings_.fadeInMs) alpha *= float(p.age / settings_.fadeInMs);
    img.alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Nearly clear puffs (just born, nearly gone) are not worth a blended draw.
    img.isVisible = img.alpha > 0.004f;
    const Color& c0 = settings_.startColor;
    const Color& c1 = settings_.endColor;
    img.fill = {lerp(c0.r, c1.r, t), lerp(c0.g, c1.g, t), lerp(c0.b, c1.b, t), lerp(c0.a, c1.a, t)};
}

}  // namespace eng
