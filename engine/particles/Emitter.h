#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Timer.h"

namespace eng {

// Settings of one kind of particle. Angles are degrees, 0 pointing right and -90 straight up
// (content y grows downward); speeds in content units per second; times in milliseconds.
struct ParticleSettings {
    std::string texture = "gfx_particles/smoke4.png";
    float textureWidth = 256, textureHeight = 256;

    float emissionRate = 5;  // particles per second
    // Live particles never exceed this. A large blended puff costs about 0.4 ms a frame in the
    // software renderer, and a rotated one several times that: keep big, spinning smoke few.
    int maxParticles = 32;
    double lifetimeMs = 15000;

    float emissionRadius = 0;  // new particles start anywhere within this distance of the origin

    float speedMin = 80, speedMax = 80;
    float angleMin = -90, angleMax = -90;
    float accelX = 0, accelY = 0;  // units per second squared (negative y rises)
    float drag = 0;                // fraction of speed lost per second

    float startScaleMin = 1, startScaleMax = 1;
    float endScale = 1;  // multiplier of the particle's own start scale at the end of life

    float startAlpha = 1, endAlpha = 0;
    double fadeInMs = 0;  // alpha ramps up from 0 over this time first (no popping in)

    float rotationMin = 0, rotationMax = 0;  // start rotation
    float spinMin = 0, spinMax = 0;          // degrees per second

    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
};

// A particle emitter in the display tree. Its particles are pooled images drawn as children of
// the emitter, so moving, fading or hiding the emitter moves, fades or hides them all. Runs on
// the engine clock once started; removing the emitter stops it.
class Emitter : public Group {
  public:
    explicit Emitter(ParticleSettings settings, uint32_t seed = 1);
    static std::shared_ptr<Emitter> create(const ParticleSettings& settings, uint32_t seed = 1) {
        return std::make_shared<Emitter>(settings, seed);
    }

    // Starts emitting, driven by a repeating timer on the engine clock; stop() halts emission
    // and lets the particles in flight live out their lives.
    void start();
    void stop();
    bool emitting() const { return emitting_; }
    // Removes every live particle at once.
    void clear();

    // Moves the simulation on by ms (the clock calls this; tests may too).
    void update(double ms);

    int liveParticles() const { return live_; }
    const ParticleSettings& settings() const { return settings_; }
    ParticleSettings& settings() { return settings_; }

  private:
    struct Particle {
        std::shared_ptr<Image> image;
        bool alive = false;
        double age = 0, life = 1;
        float x = 0, y = 0, vx = 0, vy = 0;
        float scale = 1, spin = 0;
    };
    void spawn();
    void place(Particle& p);  // image from the particle's state
    float random(float lo, float hi);
    void tick();

    ParticleSettings settings_;
    std::mt19937 rng_;
    std::vector<Particle> pool_;
    int live_ = 0;
    double pending_ = 0;  // fractional particles owed by the emission rate
    bool emitting_ = false;
    TimerHandle timer_;
    double lastTick_ = 0;
};

}  // namespace eng
