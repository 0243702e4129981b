/*
 * Checks the event bus against logs of who was called and in what order. Listeners stand in one
 * list across all event names, in order of registration, and a dispatch walks that list and calls
 * the entries whose name matches. The tests fix what happens when the list changes during the
 * walk, when dispatches nest, and when once-entries run out. A listener is recognised by its
 * handle or object, not by what its function does. The Bus helper joins a dispatcher with the log
 * its listeners write to, while the tests of records and object listeners use a dispatcher
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/libs/eventDispatcher.h"

using game::Event;
using game::EventArgs;
using game::eventDispatcher;
using game::Listener;

namespace {

// Listeners that write their letter into a shared call log.
struct Bus {
    eventDispatcher bus;
    std::string calls;
    // The function keeps a pointer to this Bus, so the Bus must stay in place while its listeners
    // can be called. Each call makes a new listener, even for a letter already used.
    Listener make(char letter) {
        return Listener([this, letter] { calls += letter; });
    }
};

}  // namespace

TEST(EventBus, DispatchWithoutListenersOrNameCallsNothing) {
    Bus b;
    Listener a = b.make('A');
    b.bus.addEventListener("X", a);
    EXPECT_FALSE(b.bus.dispatchEvent("Y"));
    EXPECT_FALSE(b.bus.dispatchEvent(""));
    Event noName;  // a record without a name
    EXPECT_FALSE(b.bus.dispatchEvent(noName));
    Event emptyName{""};
    EXPECT_FALSE(b.bus.dispatchEvent(emptyName));
    EXPECT_EQ(b.calls, "");
    // The result says whether a listener was called. This last dispatch also shows that the
    // refused ones left the entry for "X" usable.
    EXPECT_TRUE(b.bus.dispatchEvent("X"));
    EXPECT_EQ(b.calls, "A");
}

TEST(EventBus, SameListenerTwiceUnderOneNameIsRefused) {
    Bus b;
    Listener other = b.make('O');
    Listener a = b.make('A');
    // Registered first so that A stands second; the refusal below can then be seen to report the
    // existing entry's position, counted from 1.
    b.bus.addEventListener("X", other);
    EXPECT_TRUE(b.bus.addEventListener("X", a).added);
    auto again = b.bus.addEventListener("X", a);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.position, 2);
    // A copy of the handle is the same listener.
    Listener copy = a;
    // The short form on obeys the same rule against duplicates as addEventListener.
    EXPECT_FALSE(b.bus.on("X", copy).added);
    b.bus.dispatchEvent("X");
    EXPECT_EQ(b.calls, "OA");

    // Two different lambdas with the same body are different listeners.
    EXPECT_TRUE(b.bus.addEventListener("X", b.make('A')).added);
}

TEST(EventBus, SameListenerUnderTwoNames) {
    Bus b;
    Listener a = b.make('A');
    EXPECT_TRUE(b.bus.addEventListener("X", a).added);
    EXPECT_TRUE(b.bus.addEventListener("Y", a).added);
    b.bus.dispatchEvent("X");
    EXPECT_EQ(b.calls, "A");
    b.bus.dispatchEvent("Y");
    EXPECT_EQ(b.calls, "AA");
}

TEST(EventBus, HasEventListenerReportsFirstPosition) {
    Bus b;
    Listener a = b.make('A'), c = b.make('C');
    b.bus.addEventListener("X", c);
    b.bus.addEventListener("Y", a);
    b.bus.once("X", a);
    auto f = b.bus.hasEventListener("X", a);
    EXPECT_TRUE(f.found);
    // Positions count over the whole list, not per name: C under "X" is 1, A under "Y" is 2, and A
    // under "X" is 3.
    EXPECT_EQ(f.position, 3);
    EXPECT_FALSE(b.bus.hasEventListener("", a));
    EXPECT_FALSE(b.bus.hasEventListener("X", Listener()));
    EXPECT_FALSE(b.bus.hasEventListener("Z", a));
    // A once-entry blocks a later ordinary registration of the same pair.
    EXPECT_FALSE(b.bus.addEventListener("X", a).added);
}

// Changes to the list while a dispatch runs: one row per case of the walk rules.
TEST(EventBus, ChangesDuringDispatch) {
    // Each case registers A, B, C under "X"; A's body differs.
    struct Case {
        // One row of the table: what A does when called, and the logs expected from a first and a
        // second dispatch of "X".
        const char* name;
        std::function<void(Bus&, Listener& a, Listener& b, Listener& c, Listener& d, int& aCalls)> aBody;
        std::string first, second;
    };
    std::vector<Case> cases = {
        {"A removes itself",
         [](Bus& s, Listener& a, Listener&, Listener&, Listener&, int&) {
             // With A gone, B moves into its place in the list. The walk must not step over B, so
             // the first log is still "ABC".
             s.bus.removeEventListener("X", a);
         },
         "ABC", "BC"},
        {"A removes B",
         [](Bus& s, Listener&, Listener& b, Listener&, Listener&, int&) {
             // An entry removed before its turn is not called, even in the dispatch already under
             // way.
             s.bus.removeEventListener("X", b);
         },
         "AC", "AC"},
        {"A registers D",
         [](Bus& s, Listener&, Listener&, Listener&, Listener& d, int&) { s.bus.addEventListener("X", d); },
         "ABCD", "ABCD"},
        {"A re-registers itself on its first call",
         [](Bus& s, Listener& a, Listener&, Listener&, Listener&, int& n) {
             // Limited to the first call, because entries added during a walk are visited by that
             // same walk. The list goes from A, B, C to B, C, A and the log is "ABCA";
             // re-registering on each call would never end.
             if (n == 1) {
                 s.bus.removeEventListener("X", a);
                 s.bus.addEventListener("X", a);
             }
         },
         "ABCA", "BCA"},
        {"A removes every X entry",
         [](Bus& s, Listener&, Listener&, Listener&, Listener&, int&) { s.bus.removeAllListeners("X"); }, "A",
         ""},
        {"A removes itself and C",
         [](Bus& s, Listener& a, Listener&, Listener& c, Listener&, int&) {
             // One removal lies at the walk's own position and one ahead of it. B between them
             // must still be called, and C must not.
             s.bus.removeEventListener("X", a);
             s.bus.removeEventListener("X", c);
         },
         "AB", "B"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Bus s;
        int aCalls = 0;
        // A is declared empty and filled in afterwards because its function needs the handle to
        // itself. It captures by reference, so it sees the final handles when called.
        Listener a, b = s.make('B'), c = s.make('C'), d = s.make('D');
        a = Listener([&] {
            s.calls += 'A';
            ++aCalls;
            tc.aBody(s, a, b, c, d, aCalls);
        });
        s.bus.addEventListener("X", a);
        s.bus.addEventListener("X", b);
        s.bus.addEventListener("X", c);
        s.bus.dispatchEvent("X");
        EXPECT_EQ(s.calls, tc.first);
        // Only the log is cleared; the list stays as the first dispatch left it, which is what the
        // second dispatch tests.
        s.calls.clear();
        s.bus.dispatchEvent("X");
        // The D case appends D again on every call but D is refused the second time.
        EXPECT_EQ(s.calls, tc.second);
    }
}

TEST(EventBus, NestedDispatchRunsToItsEndFirst) {
    Bus s;
    Listener inner = s.make('i');
    Listener b = s.make('B');
    // Declared before it is assigned so that the function can remove its own handle.
    Listener a;
    a = Listener([&] {
        s.calls += 'A';
        s.bus.removeEventListener("X", a);
        s.bus.dispatchEvent("Y");
    });
    // The inner listener removes B from the outer walk's list.
    Listener remover([&] {
        s.calls += 'r';
        s.bus.removeEventListener("X", b);
    });
    s.bus.addEventListener("X", a);
    s.bus.addEventListener("Y", inner);
    s.bus.addEventListener("Y", remover);
    s.bus.addEventListener("X", b);
    Listener c = s.make('C');
    s.bus.addEventListener("X", c);
    EXPECT_TRUE(s.bus.dispatchEvent("X"));
    // A logs, removes itself and dispatches "Y", which runs i and r to the end before the outer
    // walk goes on. By then r has removed B, so C is next and the log is "AirC".
    EXPECT_EQ(s.calls, "AirC");
}

TEST(EventBus, OnceEntries) {
    Bus s;
    Listener a = s.make('A');
    EXPECT_TRUE(s.bus.once("X", a).added);
    // The rule against duplicates does not hold for once: the same pair may be queued twice and is
    // then called twice in one dispatch.
    EXPECT_TRUE(s.bus.once("X", a).added);
    EXPECT_TRUE(s.bus.dispatchEvent("X"));
    EXPECT_EQ(s.calls, "AA");
    EXPECT_TRUE(s.bus.listeners().empty());
    EXPECT_FALSE(s.bus.dispatchEvent("X"));

    // An ordinary entry beside a once-entry of the same pair: only the once-entry goes.
    s.calls.clear();
    s.bus.addEventListener("X", a);
    s.bus.once("X", a);
    s.bus.dispatchEvent("X");
    EXPECT_EQ(s.calls, "AA");
    ASSERT_EQ(s.bus.listeners().size(), 1u);
    // The entry left over must be the ordinary one. Both belong to the same pair, so only the
    // isOnce mark tells them apart.
    EXPECT_FALSE(s.bus.listeners()[0].isOnce);
}

TEST(EventBus, OnceEntryThatRemovesAnEarlierEntryIsStillDropped) {
    Bus s;
    Listener first = s.make('F');
    Listener a;
    a = Listener([&] {
        s.calls += 'A';
        // Removing F moves A from position 2 to 1 and C from 3 to 2 while A is running. Dropping
        // the once-entry by its old position would take out C and leave A.
        s.bus.removeEventListener("X", first);
    });
    s.bus.addEventListener("X", first);
    s.bus.once("X", a);
    Listener c = s.make('C');
    s.bus.addEventListener("X", c);
    s.bus.dispatchEvent("X");
    EXPECT_EQ(s.calls, "FAC");
    ASSERT_EQ(s.bus.listeners().size(), 1u);
    EXPECT_EQ(s.bus.listeners()[0].obj, c);
}

namespace {
// A listener in the form of an object: the bus asks it for a function by event name, and an empty
// one means that it does not handle that event.
struct Screen : game::EventObject {
    std::string log;
    game::ListenerFn eventMember(const std::string& name) override {
        if (name != "Known") return {};
        return [this](Event& e, const EventArgs& args) {
            // The name can be read without a test because a record without a name is not
            // dispatched.
            log += *e.name;
            for (auto& v : args)
                if (auto s = std::get_if<std::string>(&v)) log += "," + *s;
        };
    }
};
}  // namespace

TEST(EventBus, ObjectListeners) {
    eventDispatcher bus;
    auto screen = std::make_shared<Screen>();
    Listener obj(screen);
    EXPECT_TRUE(bus.addEventListener("Known", obj).added);
    EXPECT_FALSE(bus.addEventListener("Known", Listener(screen)).added);  // same object
    // Accepted although the object has no member for it: registration does not ask, only the
    // dispatch does.
    EXPECT_TRUE(bus.once("Unknown", obj).added);

    EXPECT_TRUE(bus.dispatchEvent("Known", {std::string("extra")}));
    EXPECT_EQ(screen->log, "Known,extra");
    // No member of that name: not called, result false, the once-entry stays.
    EXPECT_FALSE(bus.dispatchEvent("Unknown"));
    EXPECT_TRUE(bus.hasEventListener("Unknown", obj));
}

TEST(EventBus, RecordTargetSourceAndExtraArguments) {
    eventDispatcher bus;
    std::vector<std::string> seen;
    Listener a([&](Event& e, const EventArgs& args) {
        EXPECT_EQ(e.source, &bus);
        // The handle is captured by reference and compared during the call, when it is fully
        // built.
        EXPECT_EQ(e.target, a);
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(std::get<double>(args[0]), 3.0);
        EXPECT_EQ(std::get<bool>(args[1]), true);
        seen.push_back("a");
    });
    // A listener may take the record alone; the extra arguments are then simply not passed to it.
    Listener b([&](Event& e) {
        EXPECT_EQ(e.target, b);
        seen.push_back("b");
    });
    bus.addEventListener("X", a);
    bus.addEventListener("X", b);
    Event record{"X"};
    record.fields.push_back({"Wrestler", std::string("Ace")});
    EXPECT_TRUE(bus.dispatchEvent(record, {3.0, true}));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // The record is handed on itself: its own fields stay, target holds the last call's listener.
    EXPECT_EQ(record.target, b);
    EXPECT_EQ(record.source, &bus);
    ASSERT_EQ(record.fields.size(), 1u);
}

TEST(EventBus, Removal) {
    Bus s;
    Listener a = s.make('A'), b = s.make('B'), c = s.make('C');
    s.bus.addEventListener("X", a);
    s.bus.addEventListener("Y", b);
    s.bus.addEventListener("X", c);
    s.bus.addEventListener("Z", a);
    // Both name and listener have to match. A is registered, but not under "Y", so nothing is
    // removed.
    EXPECT_FALSE(s.bus.removeEventListener("Y", a));
    EXPECT_FALSE(s.bus.removeEventListener("Q", a));
    EXPECT_EQ(s.bus.listeners().size(), 4u);

    auto byName = s.bus.removeAllListeners("X");
    EXPECT_TRUE(byName.removed);
    EXPECT_EQ(byName.count, 2);
    ASSERT_EQ(s.bus.listeners().size(), 2u);
    // The entries that remain keep their order.
    EXPECT_EQ(s.bus.listeners()[0].evt, "Y");
    EXPECT_EQ(s.bus.listeners()[1].evt, "Z");
    EXPECT_FALSE(s.bus.removeAllListeners("X").removed);

    auto all = s.bus.removeAllListeners();
    EXPECT_TRUE(all.removed);
    EXPECT_EQ(all.count, 2);
    EXPECT_TRUE(s.bus.listeners().empty());
    // Clearing the whole list reports success even when it is already empty, unlike removal by
    // name, which reports false when nothing matches.
    EXPECT_TRUE(s.bus.removeAllListeners().removed);
}

TEST(EventBus, PrintListenersWritesOneLinePerEntry) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    Bus s;
    Listener a = s.make('A');
    s.bus.addEventListener("X", a);
    s.bus.once("Y", a);
    s.bus.printListeners();
    // The sink writes into a local vector, so it is taken away before the vector goes and before
    // the checks can leave the test early.
    eng::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from 0 can only match at the start, so this tests the beginning of the
    // line: position, event name and kind, separated by tabs. The address or id after it is left
    // open.
    EXPECT_EQ(lines[0].rfind("1\tX\tfunction: ", 0), 0u);
    EXPECT_NE(lines[0].find("\tfalse"), std::string::npos);
    EXPECT_EQ(lines[1].rfind("2\tY\t", 0), 0u);
    EXPECT_NE(lines[1].find("\ttrue"), std::string::npos);
}

TEST(EventBus, ListenerMayDestroyItsOwnHandleWhileRunning) {
    eventDispatcher bus;
    // Held through a shared pointer so that the running function can destroy the handle it was
    // registered with.
    auto holder = std::make_shared<Listener>();
    int calls = 0;
    *holder = Listener([&bus, &holder, &calls] {
        ++calls;
        // After this and the reset below, neither the list nor the test holds the listener. The
        // dispatch itself has to keep the function alive until it returns.
        bus.removeEventListener("X", *holder);
        holder.reset();  // the last handle outside the call goes away
    });
    bus.addEventListener("X", *holder);
    EXPECT_TRUE(bus.dispatchEvent("X"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(bus.listeners().empty());
}
