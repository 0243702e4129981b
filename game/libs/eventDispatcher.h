#pragma once
// The event bus. One instance, `broadcaster` (GameState.h), carries every "_Completed" event.
//
// Listener identity: a std::function cannot be compared, so a listener is a `Listener` handle
// (a shared function compared by pointer) or an object implementing EventObject (compared by
// object). Keep the handle to remove "the same function" later:
//
//     game::Listener onLoaded([this] { ...; broadcaster.removeEventListener("X_Completed", onLoaded); });
//     broadcaster.addEventListener("X_Completed", onLoaded);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace game {

class eventDispatcher;
class Listener;

// An extra dispatch argument, or a field of an event record.
using EventValue = std::variant<std::monostate, bool, double, std::string>;
using EventArgs = std::vector<EventValue>;

struct Event;
using ListenerFn = std::function<void(Event&, const EventArgs&)>;

// An object listener: its member named like the event is called. Return an empty function when
// the object has no member of that name (the entry is then passed over).
class EventObject {
  public:
    virtual ~EventObject() = default;
    virtual ListenerFn eventMember(const std::string& eventName) = 0;
};

class Listener {
  public:
    Listener() = default;
    // Any callable taking (), (Event&) or (Event&, const EventArgs&).
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Listener> &&
                                       !std::is_convertible_v<std::decay_t<F>, std::shared_ptr<EventObject>>>>
    Listener(F&& f) : fn_(std::make_shared<ListenerFn>(wrap(std::forward<F>(f)))) {}
    Listener(std::shared_ptr<EventObject> obj) : obj_(std::move(obj)) {}

    bool isObject() const { return obj_ != nullptr; }
    explicit operator bool() const { return fn_ != nullptr || obj_ != nullptr; }
    const std::shared_ptr<EventObject>& object() const { return obj_; }
    const void* identity() const { return fn_ ? static_cast<const void*>(fn_.get()) : obj_.get(); }
    friend bool operator==(const Listener& a, const Listener& b) {
        return a.fn_ == b.fn_ && a.obj_ == b.obj_;
    }

  private:
    friend class eventDispatcher;
    template <class F>
    static ListenerFn wrap(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_invocable_v<D&, Event&, const EventArgs&>)
            return ListenerFn(std::forward<F>(f));
        else if constexpr (std::is_invocable_v<D&, Event&>)
            return [g = D(std::forward<F>(f))](Event& e, const EventArgs&) mutable { g(e); };
        else {
            static_assert(std::is_invocable_v<D&>,
                          "a listener takes (), (Event&) or (Event&, const EventArgs&)");
            return [g = D(std::forward<F>(f))](Event&, const EventArgs&) mutable { g(); };
        }
    }
    std::shared_ptr<ListenerFn> fn_;
    std::shared_ptr<EventObject> obj_;
};

// The record handed to a listener. A dispatch by name makes a fresh one; a dispatched record
// is handed on itself, with target and source written before each call.
struct Event {
    std::optional<std::string> name;
    Listener target;
    eventDispatcher* source = nullptr;
    std::vector<std::pair<std::string, EventValue>> fields;  // caller's own fields

    Event() = default;
    explicit Event(std::string n) : name(std::move(n)) {}
};

struct ListenerEntry {
    std::string evt;
    Listener obj;
    bool isOnce = false;
    unsigned long long id = 0;  // lets a once-entry be found again after the list moved
};

class eventDispatcher {
  public:
    struct Found {
        bool found = false;
        int position = 0;  // from 1
        explicit operator bool() const { return found; }
    };
    struct Added {
        bool added = false;
        int position = 0;  // the new entry's, or the existing one's when refused
        explicit operator bool() const { return added; }
    };
    struct Removed {
        bool removed = false;
        int count = 0;
        explicit operator bool() const { return removed; }
    };

    eventDispatcher() = default;
    eventDispatcher(const eventDispatcher&) = delete;
    eventDispatcher& operator=(const eventDispatcher&) = delete;

    // Empties the listener list (start-up makes the bus this way).
    eventDispatcher& init();

    Found hasEventListener(std::string_view name, const Listener& listener) const;
    Added addEventListener(std::string_view name, const Listener& listener, bool isOnce = false);
    Added on(std::string_view name, const Listener& listener, bool isOnce = false) {
        return addEventListener(name, listener, isOnce);
    }
    Added once(std::string_view name, const Listener& listener) {
        return addEventListener(name, listener, true);
    }

    bool dispatchEvent(std::string_view name, const EventArgs& extra = {});
    bool dispatchEvent(Event& record, const EventArgs& extra = {});
    bool emit(std::string_view name, const EventArgs& extra = {}) { return dispatchEvent(name, extra); }
    bool emit(Event& record, const EventArgs& extra = {}) { return dispatchEvent(record, extra); }

    bool removeEventListener(std::string_view name, const Listener& listener);
    Removed removeAllListeners();
    Removed removeAllListeners(std::string_view name);

    void printListeners() const;

    const std::vector<ListenerEntry>& listeners() const { return _listeners; }

  private:
    void removeAt(size_t index);
    bool walk(Event& record, const EventArgs& extra);

    std::vector<ListenerEntry> _listeners;
    std::vector<long*> cursors_;  // positions of the dispatches running now, innermost last
    unsigned long long nextId_ = 1;
};

}  // namespace game
