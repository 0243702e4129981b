#pragma once
#include <cstdint>

namespace eng {

// The one frame clock, in milliseconds. Real-time runs step it once per frame with each step
// capped, so a stall (app in the background, a debugger) does not fast-forward animations;
// headless runs and tests advance it by hand.
class Clock {
  public:
    double now() const { return now_; }
    // Moves time on by ms (negative ignored). Returns the step actually taken.
    double advance(double ms);
    // Real-time step: the elapsed real time capped at maxStepMs.
    double advanceReal(double elapsedMs) { return advance(elapsedMs > maxStepMs ? maxStepMs : elapsedMs); }
    void reset() {
        now_ = 0;
        frame_ = 0;
    }
    uint64_t frame() const { return frame_; }
    void countFrame() { ++frame_; }

    double maxStepMs = 100;
    double frameMs = 1000.0 / 30.0;

  private:
    double now_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace eng
