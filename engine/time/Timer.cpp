/*
 * Keeps a list of shared timer states and fires the due ones each time update() is called. The
 * list holds strong references and the handles weak ones, so a handle whose state is gone does
 * nothing. Cancelling by handle only sets a flag; update() later drops cancelled and used-up
 * states from the list.
 */
#include "engine/time/Timer.h"

#include <algorithm>

#include "engine/display/DisplayObject.h"
#include "engine/time/Clock.h"

namespace eng {
namespace {
// Zero iterations never run out; with 3, the timer is finished once count reaches 3.
bool finished(const TimerState& t) { return t.cancelled || (t.iterations > 0 && t.count >= t.iterations); }
}  // namespace

void TimerHandle::cancel() {
    if (auto s = state_.lock()) s->cancelled = true;
}

void TimerHandle::pause() {
    auto s = state_.lock();
    if (!s || s->paused || finished(*s)) return;
    s->paused = true;
    // Keeps the time left, not the due time: due at 1000 and paused at 700 leaves 300, so a resume
    // at 5000 makes it due at 5300.
    s->remainingWhenPaused = s->clock ? std::max(0.0, s->nextAt - s->clock->now()) : 0;
}

void TimerHandle::resume() {
    auto s = state_.lock();
    if (!s || !s->paused) return;
    s->paused = false;
    s->nextAt = (s->clock ? s->clock->now() : 0) + s->remainingWhenPaused;
}

bool TimerHandle::active() const {
    auto s = state_.lock();
    return s && !finished(*s);
}

int TimerHandle::count() const {
    auto s = state_.lock();
    return s ? s->count : 0;
}

TimerHandle Timers::performWithDelay(double ms, std::function<void()> fn, int iterations,
                                     DisplayObject* owner) {
    auto t = std::make_shared<TimerState>();
    t->delay = ms < 0 ? 0 : ms;
    t->nextAt = clock_.now() + t->delay;
    t->iterations = iterations < 0 ? 0 : iterations;
    t->fn = std::move(fn);
    t->clock = &clock_;
    if (owner) owner->adoptTimer(t);
    // Checked after the adoption, so a timer cancelled there never enters the list.
    if (!t->cancelled) timers_.push_back(t);
    return TimerHandle(t);
}

void Timers::update() {
    const double now = clock_.now();
    // Fire due timers in due order; a timer that fell behind catches up (time-based, so a
    // frame rate change does not change how often it fires), except zero-delay ones, which
    // fire once per update.
    for (auto& t : timers_) t->firedThisUpdate = false;
    // Each pass rescans the list, since a callback may add timers or clear it. With delay 100, due
    // at 100 and now 350, a timer fires for 100, 200 and 300, then waits for 400.
    for (;;) {
        TimerState* next = nullptr;
        std::shared_ptr<TimerState> keep;
        for (auto& t : timers_) {
            if (t->paused || finished(*t) || t->nextAt > now) continue;
            if (t->delay < 1 && t->firedThisUpdate) continue;
            if (!next || t->nextAt < next->nextAt) {
                next = t.get();
                keep = t;
            }
        }
        if (!next) break;
        // Counted before the call, so in its last firing the callback already finds the timer
        // inactive.
        ++next->count;
        next->firedThisUpdate = true;
        next->nextAt += next->delay;
        if (next->fn) {
            auto fn = next->fn;  // the callback may cancel (and free) its own timer
            fn();
        }
        if (finished(*next)) next->fn = nullptr;  // release captures at once
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return finished(*t); }),
                  timers_.end());
}

void Timers::cancelAll() {
    for (auto& t : timers_) {
        t->cancelled = true;
        t->fn = nullptr;
    }
    timers_.clear();
}

size_t Timers::liveCount() const {
    size_t n = 0;
    for (auto& t : timers_)
        if (!finished(*t)) ++n;
    return n;
}

}  // namespace eng
