/*
 * Puts listeners on a bus and keeps an event and listener pair for each, so that clear() takes
 * back just its own from a bus that others share.
 */
#include "game/libs/Subscriptions.h"

#include <algorithm>

#include "game/libs/GameState.h"

namespace game {

Subscriptions::Subscriptions(eventDispatcher& bus) : bus_(bus) {}
Subscriptions::Subscriptions() : bus_(broadcaster) {}

Listener Subscriptions::add(std::string_view event, Listener listener, bool once) {
    bus_.addEventListener(event, listener, once);
    entries_.emplace_back(std::string(event), listener);
    return listener;
}

void Subscriptions::remove(std::string_view event, const Listener& listener) {
    bus_.removeEventListener(event, listener);
    // Drops every matching pair, so a listener added twice for one event leaves no entry behind.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& e) { return e.first == event && e.second == listener; }),
                   entries_.end());
}

void Subscriptions::clear() {
    // Swap first: a removal may run code that adds again.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& [event, listener] : entries) bus_.removeEventListener(event, listener);
}

}  // namespace game
