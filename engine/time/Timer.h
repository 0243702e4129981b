#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Clock;
class DisplayObject;

struct TimerState {
    double delay = 0;
    double nextAt = 0;
    int iterations = 1;  // <= 0: forever
    int count = 0;       // times fired so far
    bool cancelled = false;
    bool paused = false;
    double remainingWhenPaused = 0;
    const Clock* clock = nullptr;
    bool firedThisUpdate = false;
    std::function<void()> fn;
};

// Handle to a scheduled timer; empty handles are harmless.
class TimerHandle {
  public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<TimerState> s) : state_(std::move(s)) {}
    void cancel();
    void pause();
    void resume();
    bool active() const;  // scheduled and not cancelled or finished
    int count() const;
    explicit operator bool() const { return bool(state_.lock()); }

  private:
    std::weak_ptr<TimerState> state_;
};

class Timers {
  public:
    explicit Timers(Clock& clock) : clock_(clock) {}
    // Calls fn after ms, then every ms again for iterations in all (0 or -1: forever). With an
    // owner the timer is cancelled when the owner is removed.
    TimerHandle performWithDelay(double ms, std::function<void()> fn, int iterations = 1,
                                 DisplayObject* owner = nullptr);
    // Fires every timer that is due at the clock's time (in due order).
    void update();
    void cancelAll();
    size_t liveCount() const;  // timers scheduled and not yet finished or cancelled

  private:
    Clock& clock_;
    std::vector<std::shared_ptr<TimerState>> timers_;
};

}  // namespace eng
