/*
 * Forwards the shorthands to one process-wide Runtime, so their timers and transitions share its
 * clock.
 */
#include "engine/time/Runtime.h"

namespace eng {

Runtime& runtime() {
    // Built on the first call and kept until the process exits.
    static Runtime r;
    return r;
}

TimerHandle performWithDelay(double ms, std::function<void()> fn, int iterations, DisplayObject* owner) {
    return runtime().timers.performWithDelay(ms, std::move(fn), iterations, owner);
}

namespace Transition {
TransitionHandle to(const std::shared_ptr<DisplayObject>& target, const TweenProps& props, Easing easing,
                    std::function<void()> onComplete) {
    return runtime().transitions.to(target, props, easing, std::move(onComplete));
}
void cancel(TransitionHandle& handle) { handle.cancel(); }
// Cancels by target, for callers that kept no handle.
void cancel(const std::shared_ptr<DisplayObject>& target) { runtime().transitions.cancel(target); }
}  // namespace Transition

}  // namespace eng
