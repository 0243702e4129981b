/*
 * Ties callbacks to an owner's lifetime through a shared State with an open flag and a count of
 * closes. While open, after(), listen(), await() and onClose() record what they start, and close()
 * ends all of it; request() chains after() and await(). Answers pass through guard(), which holds
 * State weakly, so a late one finds the scope gone or closed and does nothing.
 */
#include "game/libs/Scope.h"

#include <algorithm>

#include "engine/time/Runtime.h"

namespace game {

Scope::Scope(eng::DisplayObject* owner) : owner_(owner) {}

Scope::~Scope() { close(); }

void Scope::close() {
    if (!state_->open) return;
    // The flag falls first, so code run by the steps below can add nothing and a nested close()
    // returns at once.
    state_->open = false;
    // Keeps old answers void after reopen(): one guarded at epoch 0 no longer matches epoch 1.
    ++state_->epoch;
    for (eng::TimerHandle& t : timers_) t.cancel();
    timers_.clear();
    subscriptions_.clear();
    for (const Answer& a : answers_) a.forget();
    answers_.clear();
    // Swap first: a closer may touch the scope again.
    auto closers = std::move(closers_);
    closers_.clear();
    for (auto& fn : closers) fn();
}

void Scope::reopen() { state_->open = true; }

eng::TimerHandle Scope::after(double ms, std::function<void()> fn, int iterations) {
    if (!isOpen()) return {};
    // Drop handles of timers that are done, so a long-lived scope does not collect them.
    std::erase_if(timers_, [](const eng::TimerHandle& t) { return !t.active(); });
    eng::TimerHandle handle = eng::performWithDelay(ms, std::move(fn), iterations, owner_);
    timers_.push_back(handle);
    return handle;
}

Listener Scope::listen(std::string_view event, Listener listener, bool once) {
    // Once closed, the listener is handed back without being registered.
    if (!isOpen()) return listener;
    return subscriptions_.add(event, std::move(listener), once);
}

void Scope::stopListening(std::string_view event, const Listener& listener) {
    subscriptions_.remove(event, listener);
}

void Scope::await(const Answer& answer, Answer::Then onAnswer) {
    if (!isOpen() || !answer) return;
    std::erase_if(answers_, [](const Answer& a) { return a.done(); });
    answers_.push_back(answer);
    answer.then(guard([onAnswer = std::move(onAnswer)](const Outcome& outcome) {
        if (onAnswer) onAnswer(outcome);
    }));
}

void Scope::request(std::function<Answer()> send, Answer::Then onAnswer, double delayMs) {
    if (!isOpen()) return;
    auto go = [this, send = std::move(send), onAnswer = std::move(onAnswer)]() mutable {
        if (!isOpen()) return;
        await(send(), std::move(onAnswer));
    };
    if (delayMs > 0)
        after(delayMs, std::move(go));
    else
        go();
}

void Scope::onClose(std::function<void()> fn) {
    if (isOpen()) closers_.push_back(std::move(fn));
}

}  // namespace game
