/*
 * Passes one turn between requests in arrival order. busy_ stays set while the turn is handed
 * over, so a newcomer cannot slip in ahead of the woken waiter.
 */
#include "server/TurnQueue.h"

namespace grapple_server {

void TurnQueue::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (busy_ || !queue_.empty()) {
        Waiter me;
        queue_.push_back(&me);
        me.cv.wait(lock, [&] { return me.go; });  // handed the turn by the request before
    }
    busy_ = true;
}

void TurnQueue::pass() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) {
        busy_ = false;
    } else {
        Waiter* next = queue_.front();
        queue_.pop_front();
        next->go = true;
        // Notified under the mutex: the waiter lives on its thread's stack and ends with take().
        next->cv.notify_one();
    }
}

}  // namespace grapple_server
