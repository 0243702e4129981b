#pragma once
// Requests that write take turns in arrival order, so none waits behind later ones under load.
#include <condition_variable>
#include <deque>
#include <mutex>

namespace grapple_server {

class TurnQueue {
  public:
    void take();  // waits until the requests before are done
    void pass();  // hands the turn to the next in line

  private:
    struct Waiter {
        std::condition_variable cv;
        bool go = false;
    };
    std::mutex mutex_;
    bool busy_ = false;
    std::deque<Waiter*> queue_;
};

}  // namespace grapple_server
