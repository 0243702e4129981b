#pragma once
// Deterministic random numbers: the same seed and the same sequence of requests give the
// same game, on any platform (no std distributions, whose output differs between libraries).
#include <cstdint>

namespace grapple_server {

class Rng {
  public:
    explicit Rng(uint64_t seed = 0) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Whole number from lo to hi, both included.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
        return lo + static_cast<int>(next() % span);
    }
    // Fraction in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

  private:
    uint64_t state_;
};

}  // namespace grapple_server
