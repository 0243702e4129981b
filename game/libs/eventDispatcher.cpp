/*
 * Keeps one ordered list of listeners and calls those whose name matches a dispatched event, in
 * the order they were added. Both dispatchEvent forms end in walk, which reads the list live, so a
 * listener may add, remove or dispatch while it runs. A running walk registers its position in
 * cursors_ and removeAt corrects it; erasing from _listeners in another way would make a walk skip
 * entries.
 */
#include "game/libs/eventDispatcher.h"

#include <sstream>

#include "engine/core/Log.h"

namespace game {

eventDispatcher& eventDispatcher::init() {
    removeAllListeners();
    return *this;
}

eventDispatcher::Found eventDispatcher::hasEventListener(std::string_view name,
                                                         const Listener& listener) const {
    if (name.empty() || !listener) return {};
    // Positions count from 1, so index 0 is reported as 1, and 0 means not found.
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i].evt == name && _listeners[i].obj == listener) return {true, int(i) + 1};
    return {};
}

eventDispatcher::Added eventDispatcher::addEventListener(std::string_view name, const Listener& listener,
                                                         bool isOnce) {
    // Only lasting entries are refused as duplicates; the same listener added twice as a
    // once-entry is listed twice.
    if (!isOnce) {
        if (Found f = hasEventListener(name, listener)) return {false, f.position};
    }
    _listeners.push_back({std::string(name), listener, isOnce, nextId_++});
    return {true, int(_listeners.size())};
}

// Every removal goes through here, so running dispatches never skip an entry: a walk whose
// position is at or past the removed entry steps back by one.
void eventDispatcher::removeAt(size_t index) {
    _listeners.erase(_listeners.begin() + long(index));
    // With a walk at 3, removing entry 1 puts it at 2, and its next step reaches 3, where the old
    // entry 4 now is. Removing entry 0 during its own call gives -1, so positions must be signed.
    for (long* c : cursors_)
        if (long(index) <= *c) --*c;
}

bool eventDispatcher::removeEventListener(std::string_view name, const Listener& listener) {
    for (size_t i = 0; i < _listeners.size(); ++i) {
        if (_listeners[i].evt == name && _listeners[i].obj == listener) {
            removeAt(i);
            return true;
        }
    }
    return false;
}

eventDispatcher::Removed eventDispatcher::removeAllListeners() {
    int n = int(_listeners.size());
    while (!_listeners.empty()) removeAt(_listeners.size() - 1);
    // Reports true even for an empty list, unlike the overload by name.
    return {true, n};
}

eventDispatcher::Removed eventDispatcher::removeAllListeners(std::string_view name) {
    int n = 0;
    // Runs backwards so that a removal shifts only entries already looked at.
    for (size_t i = _listeners.size(); i-- > 0;) {
        if (_listeners[i].evt == name) {
            removeAt(i);
            ++n;
        }
    }
    return {n > 0, n};
}

bool eventDispatcher::dispatchEvent(std::string_view name, const EventArgs& extra) {
    if (name.empty()) return false;
    Event record{std::string(name)};
    return walk(record, extra);
}

bool eventDispatcher::dispatchEvent(Event& record, const EventArgs& extra) {
    if (!record.name || record.name->empty()) return false;
    return walk(record, extra);
}

bool eventDispatcher::walk(Event& record, const EventArgs& extra) {
    // Copy the name: a listener may change the record it is handed.
    const std::string name = *record.name;
    bool called = false;
    long i = 0;
    cursors_.push_back(&i);
    // The size is read at each step, so a listener added for this name during the walk is still
    // called by it.
    for (; i < long(_listeners.size()); ++i) {
        if (_listeners[size_t(i)].evt != name || !_listeners[size_t(i)].obj) continue;
        // Hold the listener: its entry may be removed (and its function freed) while it runs.
        const Listener listener = _listeners[size_t(i)].obj;
        const bool isOnce = _listeners[size_t(i)].isOnce;
        const unsigned long long id = _listeners[size_t(i)].id;
        ListenerFn fn;
        if (listener.isObject()) {
            fn = listener.object()->eventMember(name);
            // Such an object does not count as called, and its once-entry stays listed.
            if (!fn) continue;
        }
        record.target = listener;
        record.source = this;
        if (fn)
            fn(record, extra);
        else
            (*listener.fn_)(record, extra);
        if (isOnce) {
            // Searched by id because the listener may have shifted its own entry or removed it; if
            // removed, nothing is found.
            for (size_t k = 0; k < _listeners.size(); ++k) {
                if (_listeners[k].id == id) {
                    removeAt(k);
                    break;
                }
            }
        }
        called = true;
    }
    cursors_.pop_back();
    return called;
}

void eventDispatcher::printListeners() const {
    for (size_t i = 0; i < _listeners.size(); ++i) {
        const ListenerEntry& e = _listeners[i];
        std::ostringstream line;
        line << (i + 1) << "\t" << e.evt << "\t" << (e.obj.isObject() ? "object: " : "function: ")
             << e.obj.identity() << "\t" << (e.isOnce ? "true" : "false");
        eng::debugLog(line.str());
    }
}

}  // namespace game
