#pragma once
#include <functional>
#include <memory>

#include "engine/time/Clock.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"

namespace eng {

// The game thread's clock with its timers and transitions. One per process; the App drives it.
struct Runtime {
    Clock clock;
    Timers timers{clock};
    Transitions transitions{clock};
    // Fires due timers and moves transitions to the clock's time.
    void update() {
        timers.update();
        transitions.update();
    }
    // Moves the clock on by ms and runs what falls due; used by tests without an App.
    void advance(double ms) {
        clock.advance(ms);
        update();
    }
    void reset() {
        timers.cancelAll();
        transitions.cancelAll();
        clock.reset();
    }
};

Runtime& runtime();

// Shorthands on the one runtime.
TimerHandle performWithDelay(double ms, std::function<void()> fn, int iterations = 1,
                             DisplayObject* owner = nullptr);

namespace Transition {
TransitionHandle to(const std::shared_ptr<DisplayObject>& target, const TweenProps& props,
                    Easing easing = nullptr, std::function<void()> onComplete = {});
void cancel(TransitionHandle& handle);
void cancel(const std::shared_ptr<DisplayObject>& target);
}  // namespace Transition

}  // namespace eng
