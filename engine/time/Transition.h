#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/Easing.h"

namespace eng {

class Clock;
class DisplayObject;

// What a transition changes; unset fields are left alone. With delta, the values are added to
// the start values instead of being targets.
struct TweenProps {
    double time = 500;
    double delay = 0;
    std::optional<float> x, y, alpha, xScale, yScale, rotation, width, height;
    bool delta = false;
    std::string tag;
};

struct TweenState;

class TransitionHandle {
  public:
    TransitionHandle() = default;
    explicit TransitionHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    void cancel();
    bool active() const;
    explicit operator bool() const { return bool(state_.lock()); }

  private:
    std::weak_ptr<TweenState> state_;
};

struct TweenState {
    std::weak_ptr<DisplayObject> target;
    bool owned = false;  // target set: the tween ends when it is gone
    TweenProps props;
    Easing easing = nullptr;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;  // value tweens
    float valueFrom = 0, valueTo = 0;
    double startAt = 0;  // clock time when the delay ends
    bool started = false, cancelled = false, finished = false;
    // start values, taken when the delay ends
    float x0 = 0, y0 = 0, alpha0 = 0, xs0 = 0, ys0 = 0, rot0 = 0, w0 = 0, h0 = 0;
};

class Transitions {
  public:
    explicit Transitions(Clock& clock) : clock_(clock) {}
    // Tweens the object's properties from where they stand when the delay ends to the props'
    // values. The transition belongs to the object: removing it cancels the transition.
    TransitionHandle to(const std::shared_ptr<DisplayObject>& target, const TweenProps& props,
                        Easing easing = nullptr, std::function<void()> onComplete = {});
    // Tweens a plain number (any property the caller owns) from -> to, calling onUpdate each
    // frame; with an owner it stops when the owner is removed.
    TransitionHandle value(float from, float to, double timeMs, std::function<void(float)> onUpdate,
                           Easing easing = nullptr, std::function<void()> onComplete = {}, double delayMs = 0,
                           const std::shared_ptr<DisplayObject>& owner = nullptr);
    void cancel(const std::shared_ptr<DisplayObject>& target);  // every transition of the object
    void cancelTag(const std::string& tag);
    void cancelAll();
    void update();
    size_t liveCount() const;

  private:
    void apply(TweenState& s, double eased);
    Clock& clock_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> work_;
};

}  // namespace eng
