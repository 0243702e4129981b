#pragma once
// The lifetime of whatever listens, waits or asks the server: a screen, a popup, a tile. It owns
// the node's bus subscriptions, timers, awaited answers and installed hooks, and ends them all
// when it closes, so no callback reaches a node that is gone or a screen that is leaving.
// Closing is final until reopen() (a kept screen shown again).
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/Timer.h"
#include "game/libs/Answer.h"
#include "game/libs/Hooks.h"
#include "game/libs/Subscriptions.h"

namespace eng {
class DisplayObject;
}

namespace game {

class Scope {
  public:
    // owner: the node whose tear-down also cancels the timers (none: the scope alone).
    explicit Scope(eng::DisplayObject* owner = nullptr);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    void setOwner(eng::DisplayObject* owner) { owner_ = owner; }
    bool isOpen() const { return state_->open; }
    void close();
    void reopen();

    // Runs fn after ms of game time (iterations as the engine's timers) unless closed first.
    // Nothing once closed.
    eng::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
    // Listens for a bus event until closed (once: only the first dispatch).
    Listener listen(std::string_view event, Listener listener, bool once = false);
    void stopListening(std::string_view event, const Listener& listener);
    // Hands onAnswer the answer's outcome if it comes while the scope is open.
    void await(const Answer& answer, Answer::Then onAnswer);
    // fn wrapped so that it runs only while the scope is open and has not closed since: for an
    // answer of a request that must go out even once the scope has closed, or a tween's end.
    template <class F>
    auto guard(F fn) const {
        return [state = std::weak_ptr<State>(state_), epoch = state_->epoch,
                fn = std::move(fn)](auto&&... args) mutable {
            auto s = state.lock();
            if (s && s->open && s->epoch == epoch) fn(std::forward<decltype(args)>(args)...);
        };
    }
    // Calls send after delayMs (0: now) and awaits what it returns. Nothing once closed.
    void request(std::function<Answer()> send, Answer::Then onAnswer, double delayMs = 0);
    // Installs fn into the hook; at close the hook is emptied unless another has replaced it.
    template <class... Args>
    void install(Hook<Args...>& hook, typename Hook<Args...>::Fn fn) {
        if (!isOpen()) return;
        const auto ticket = hook.install(std::move(fn));
        onClose([&hook, ticket] { hook.resetIf(ticket); });
    }
    // Runs fn when the scope closes.
    void onClose(std::function<void()> fn);

  private:
    struct State {
        bool open = true;
        unsigned long epoch = 0;  // counts closes: an answer awaited before one is void after it
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    eng::DisplayObject* owner_ = nullptr;
    Subscriptions subscriptions_;
    std::vector<eng::TimerHandle> timers_;
    std::vector<Answer> answers_;
    std::vector<std::function<void()>> closers_;
};

}  // namespace game
