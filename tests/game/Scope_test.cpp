// The one lifetime of screens, popups and tiles: what a scope owns ends when it closes, a node's
// scope closes with the node, and an answer reaches only the request that asked.
#include "game/libs/Scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/libs/EventNames.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Node.h"
#include "tests/game/support/GameTester.h"

namespace {

using game::Answer;
using game::Outcome;
using game::Scope;
using game::testing::GameTester;

constexpr const char* kEvent = "ScopeProbe_Completed";

TEST(Scope, ClosingEndsTimersListenersAnswersAndHooks) {
    GameTester t{false};
    std::vector<std::string> calls;
    game::Hook<const game::WrestlerPtr&> hook("ScopeProbe");
    Answer answer = Answer::Pending();
    {
        Scope scope;
        scope.after(100, [&] { calls.push_back("timer"); });
        scope.listen(kEvent, game::Listener([&] { calls.push_back("event"); }));
        scope.await(answer, [&](const Outcome&) { calls.push_back("answer"); });
        scope.install(hook, [&](const game::WrestlerPtr&) { calls.push_back("hook"); });
        scope.onClose([&] { calls.push_back("closed"); });
        scope.close();
        scope.close();  // once is all
        EXPECT_EQ(calls, std::vector<std::string>{"closed"});
        // Nothing new starts on a closed scope.
        scope.after(10, [&] { calls.push_back("late timer"); });
        scope.request(
            [&] {
                calls.push_back("sent");
                return Answer::Pending();
            },
            {});
    }
    t.pump(200);
    game::broadcaster.dispatchEvent(kEvent);
    answer.complete({});
    EXPECT_FALSE(bool(hook));
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

TEST(Scope, AHookInstalledSinceIsLeftInPlace) {
    game::Hook<const game::WrestlerPtr&> hook("ScopeProbe");
    std::string seen;
    Scope first;
    first.install(hook, [&](const game::WrestlerPtr&) { seen = "first"; });
    Scope second;
    second.install(hook, [&](const game::WrestlerPtr&) { seen = "second"; });
    first.close();
    ASSERT_TRUE(bool(hook));
    hook(nullptr);
    EXPECT_EQ(seen, "second");
    second.close();
    EXPECT_FALSE(bool(hook));
}

TEST(Scope, AnAnswerAwaitedBeforeAReopenIsVoid) {
    Scope scope;
    Answer before = Answer::Pending(), after = Answer::Pending();
    std::vector<bool> outcomes;
    scope.await(before, [&](const Outcome& o) { outcomes.push_back(o.failed); });
    scope.close();
    scope.reopen();
    scope.await(after, [&](const Outcome& o) { outcomes.push_back(o.failed); });
    before.complete({.failed = false});
    after.complete({.failed = true});
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST(Scope, AnAnswerThatCameBeforeItWasAwaitedIsHandedOverAtOnce) {
    // A web client without transfers answers inside the send.
    Scope scope;
    Answer done = Answer::Pending();
    done.complete({.failed = true});
    bool failed = false;
    scope.await(done, [&](const Outcome& o) { failed = o.failed; });
    EXPECT_TRUE(failed);
}

TEST(Node, RemovingTheNodeClosesItsScope) {
    GameTester t{false};
    auto parent = eng::Group::create();
    auto node = std::make_shared<game::Node>();
    parent->insert(node);
    int fired = 0;
    node->scope().after(100, [&] { ++fired; });
    node->scope().listen(kEvent, game::Listener([&] { ++fired; }));
    parent->removeSelf();  // the screen's view goes
    EXPECT_FALSE(node->live());
    t.pump(200);
    game::broadcaster.dispatchEvent(kEvent);
    EXPECT_EQ(fired, 0);
}

// Each request's answer is its own: an earlier request that fails late does not fail the later
// one, and the bus event still goes out for both.
TEST(Answers, EachRequestGetsItsOwnOutcome) {
    GameTester t{false};
    int events = 0;
    game::Listener counter([&] { ++events; });
    game::broadcaster.addEventListener(game::event::GetEpicRookieNetworkListener_Completed, counter);
    std::vector<std::string> got;
    game::ServiceGetEpicRookie().then(
        [&](const Outcome& o) { got.push_back(o.failed ? "1 failed" : "1 ok"); });
    game::ServiceGetEpicRookie().then(
        [&](const Outcome& o) { got.push_back(o.failed ? "2 failed" : "2 ok"); });
    ASSERT_TRUE(t.failRequest("GetEpicRookie"));  // the earlier one, while the later is out
    EXPECT_EQ(got, (std::vector<std::string>{"1 failed"}));
    ASSERT_TRUE(t.reply("GetEpicRookie", "{\"WrestlerName\": \"Kid\"}"));
    EXPECT_EQ(got, (std::vector<std::string>{"1 failed", "2 ok"}));
    EXPECT_EQ(events, 2);
    game::broadcaster.removeEventListener(game::event::GetEpicRookieNetworkListener_Completed, counter);
}

}  // namespace
