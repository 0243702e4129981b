#include "game/libs/Answer.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
// Weak: a request whose client went away (a test's, at the end of a run) counts no longer.
std::vector<std::weak_ptr<const void>>& actions() {
    static std::vector<std::weak_ptr<const void>> list;
    return list;
}
}  // namespace

const Answer& Answer::asAction() const {
    ActionOut();  // drops those that are over, so the list stays short
    if (state_ && !state_->done) actions().push_back(state_);
    return *this;
}

bool Answer::ActionOut() {
    auto& list = actions();
    std::erase_if(list, [](const std::weak_ptr<const void>& w) {
        auto s = std::static_pointer_cast<const State>(w.lock());
        return !s || s->done;
    });
    return !list.empty();
}

}  // namespace game
