#pragma once
// The answer to one server request: it completes once, with that request's own outcome, so a
// caller never mistakes another request's answer (an earlier visit's, another screen's) for its
// own. Operations still dispatch their bus events; the answer is for the caller that sent.
#include <functional>
#include <memory>

namespace game {

struct Outcome {
    // The request failed: no transfer, no readable reply, or a refusal the operation names.
    bool failed = false;
    // No reply came at all: the server may have acted all the same.
    bool lost = false;
};

class Answer {
  public:
    using Then = std::function<void(const Outcome&)>;
    // An empty answer never completes (nothing was sent).
    Answer() = default;
    static Answer Pending() {
        Answer a;
        a.state_ = std::make_shared<State>();
        return a;
    }
    explicit operator bool() const { return bool(state_); }
    bool done() const { return state_ && state_->done; }

    // Runs fn with the outcome when it comes, or at once when it has come already.
    void then(Then fn) const {
        if (!state_) return;
        if (state_->done) {
            if (fn) fn(state_->outcome);
            return;
        }
        state_->then = std::move(fn);
    }
    // Marks the request as an action, one that changes the server's state, until it completes.
    const Answer& asAction() const;
    // Some action's answer is still out: neither come nor dropped with its request.
    static bool ActionOut();

    // Drops what waits for the answer (its captures go with it).
    void forget() const {
        if (state_) state_->then = nullptr;
    }
    // The first call counts; later ones do nothing.
    void complete(const Outcome& outcome) const {
        if (!state_ || state_->done) return;
        state_->done = true;
        state_->outcome = outcome;
        Then fn = std::move(state_->then);
        state_->then = nullptr;
        if (fn) fn(outcome);
    }

  private:
    struct State {
        bool done = false;
        Outcome outcome;
        Then then;
    };
    std::shared_ptr<State> state_;
};

}  // namespace game
