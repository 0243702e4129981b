/*
 * Moves object properties or a plain number from start to end values over clock time. to() and
 * value() queue a state; update() turns the elapsed time into progress, eases it, has apply()
 * write the result, and runs onComplete when the end is reached. Cancelling by handle, object or
 * tag only marks states, which stay listed until update() sweeps them out after its loop.
 */
#include "engine/time/Transition.h"

#include <algorithm>

#include "engine/display/DisplayObject.h"
#include "engine/time/Clock.h"

namespace eng {
namespace {
bool done(const TweenState& s) { return s.cancelled || s.finished; }

void takeStart(TweenState& s, DisplayObject& o) {
    s.x0 = o.x;
    s.y0 = o.y;
    s.alpha0 = o.alpha;
    s.xs0 = o.xScale;
    s.ys0 = o.yScale;
    s.rot0 = o.rotation;
    s.w0 = o.width;
    s.h0 = o.height;
    s.started = true;
}

// The optional must hold a value. From 10 with a value of 30 at e 0.5 the result is 20; with delta
// the target is 40 and the result 25.
inline float lerpTo(float from, const std::optional<float>& to, bool delta, double e) {
    float target = delta ? from + *to : *to;
    return float(from + (target - from) * e);
}
}  // namespace

// Stops without calling onComplete and leaves the object where the last update put it. Dropping
// the callbacks here frees their captures before the state itself goes.
void TransitionHandle::cancel() {
    if (auto s = state_.lock()) {
        s->cancelled = true;
        s->onComplete = nullptr;
        s->onUpdate = nullptr;
    }
}

bool TransitionHandle::active() const {
    auto s = state_.lock();
    return s && !done(*s);
}

TransitionHandle Transitions::to(const std::shared_ptr<DisplayObject>& target, const TweenProps& props,
                                 Easing easing, std::function<void()> onComplete) {
    auto s = std::make_shared<TweenState>();
    // Without an object the handle is empty and onComplete is never called.
    if (!target) return TransitionHandle();
    s->target = target;
    s->owned = true;
    s->props = props;
    s->easing = easing ? easing : easing::linear;
    s->onComplete = std::move(onComplete);
    s->startAt = clock_.now() + std::max(0.0, props.delay);
    // Without a delay the start values are those of now; with one, those when it ends.
    if (props.delay <= 0) takeStart(*s, *target);
    target->adoptTween(s);
    if (!s->cancelled) tweens_.push_back(s);
    return TransitionHandle(s);
}

TransitionHandle Transitions::value(float from, float to, double timeMs, std::function<void(float)> onUpdate,
                                    Easing easing, std::function<void()> onComplete, double delayMs,
                                    const std::shared_ptr<DisplayObject>& owner) {
    auto s = std::make_shared<TweenState>();
    s->props.time = timeMs;
    s->props.delay = delayMs;
    s->valueFrom = from;
    s->valueTo = to;
    s->onUpdate = std::move(onUpdate);
    s->easing = easing ? easing : easing::linear;
    s->onComplete = std::move(onComplete);
    s->startAt = clock_.now() + std::max(0.0, delayMs);
    // There are no object properties to record, so update() must not take any from the owner.
    s->started = true;
    if (owner) {
        s->target = owner;
        s->owned = true;
        owner->adoptTween(s);
    }
    if (!s->cancelled) tweens_.push_back(s);
    return TransitionHandle(s);
}

void Transitions::apply(TweenState& s, double e) {
    if (s.onUpdate) {
        s.onUpdate(float(s.valueFrom + (s.valueTo - s.valueFrom) * e));
        return;
    }
    auto o = s.target.lock();
    if (!o) return;
    const TweenProps& p = s.props;
    // Worked out from the recorded start, not the current value, so rounding does not add up, and
    // other writes to a tweened property are overwritten at the next update.
    if (p.x) o->x = lerpTo(s.x0, p.x, p.delta, e);
    if (p.y) o->y = lerpTo(s.y0, p.y, p.delta, e);
    if (p.alpha) o->alpha = lerpTo(s.alpha0, p.alpha, p.delta, e);
    if (p.xScale) o->xScale = lerpTo(s.xs0, p.xScale, p.delta, e);
    if (p.yScale) o->yScale = lerpTo(s.ys0, p.yScale, p.delta, e);
    if (p.rotation) o->rotation = lerpTo(s.rot0, p.rotation, p.delta, e);
    if (p.width) o->width = lerpTo(s.w0, p.width, p.delta, e);
    if (p.height) o->height = lerpTo(s.h0, p.height, p.delta, e);
}

void Transitions::update() {
    const double now = clock_.now();
    // Index loop: onComplete handlers start new transitions (appended) and cancel others.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A strong copy, since a callback may grow or clear the list while this tween is being
        // handled.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (done(*s)) continue;
        if (s->owned) {
            auto o = s->target.lock();
            if (!o || o->isRemoved()) {
                s->cancelled = true;
                continue;
            }
            if (now < s->startAt) continue;
            if (!s->started) takeStart(*s, *o);
        } else if (now < s->startAt) {
            continue;
        }
        // Started at 1000 with time 500, now 1200 gives 0.4. A time of zero or less completes at
        // the first update after the delay.
        double t = s->props.time > 0 ? (now - s->startAt) / s->props.time : 1.0;
        if (t >= 1) t = 1;
        // The end passes exactly 1.0 without asking the easing, so the tween lands on its target
        // whatever the curve returns there.
        apply(*s, t >= 1 ? 1.0 : s->easing(t));
        if (t >= 1 && !s->cancelled) {
            // Set before the handler runs, so its handle is already inactive inside it. The
            // handler is moved out, so a cancel from within cannot destroy it while it runs.
            s->finished = true;
            auto fn = std::move(s->onComplete);
            s->onComplete = nullptr;
            s->onUpdate = nullptr;
            if (fn) fn();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& s) { return done(*s); }),
                  tweens_.end());
}

void Transitions::cancel(const std::shared_ptr<DisplayObject>& target) {
    // Only marks the matches and leaves the list as it is, so onComplete may call this during
    // update().
    for (auto& s : tweens_)
        if (s->owned && s->target.lock() == target) TransitionHandle(s).cancel();
}

void Transitions::cancelTag(const std::string& tag) {
    for (auto& s : tweens_)
        if (s->props.tag == tag) TransitionHandle(s).cancel();
}

void Transitions::cancelAll() {
    for (auto& s : tweens_) TransitionHandle(s).cancel();
    tweens_.clear();
}

size_t Transitions::liveCount() const {
    size_t n = 0;
    for (auto& s : tweens_)
        if (!done(*s)) ++n;
    return n;
}

}  // namespace eng
