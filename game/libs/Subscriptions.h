#pragma once
// Bus listeners that belong to an owner (a screen, a card): dropped together on clear() and on
// destruction, so no answer reaches an owner that has gone or stopped listening.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/libs/eventDispatcher.h"

namespace game {

class Subscriptions {
  public:
    explicit Subscriptions(eventDispatcher& bus);
    Subscriptions();  // on `broadcaster`
    ~Subscriptions() { clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Listens for the event until clear(); a once-entry removes itself after its first call.
    Listener add(std::string_view event, Listener listener, bool once = false);
    // Stops one listener taken with add().
    void remove(std::string_view event, const Listener& listener);
    void clear();
    bool empty() const { return entries_.empty(); }

  private:
    eventDispatcher& bus_;
    std::vector<std::pair<std::string, Listener>> entries_;
};

}  // namespace game
