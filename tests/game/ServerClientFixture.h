#pragma once
// Shared set-up of the server-client tests: a fake web client, a hand-run timer queue, a
// captured debug log and a counter of bus events.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "game/libs/GameState.h"

class ServerClientTest : public ::testing::Test {
  protected:
    struct PendingTimer {
        int ms;
        std::function<void()> fn;
    };

    eng::FakeHttpClient http;
    std::vector<PendingTimer> timers;
    std::vector<std::string> log;
    std::map<std::string, int> events;
    std::vector<game::Listener> counters;
    std::map<std::string, bool> errorAtEvent;

    void SetUp() override {
        http.clear();
        timers.clear();
        log.clear();
        events.clear();
        errorAtEvent.clear();
        counters.clear();
        game::SetServerBaseAddress("http://game.test");
        game::SetHttpClient(&http);
        game::SetTimerScheduler([this](int ms, std::function<void()> fn) {
            timers.push_back({ms, std::move(fn)});
        });
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
        eng::setWallClockSource([] { return 1767225600.0 + 3661; });  // 2026-01-01T01:01:01Z
        game::broadcaster.init();
        game::CurrentManager = game::Manager{};
        game::WrestlerPictures.clear();
        game::WrestlerPictureFactory = nullptr;
        game::LastGrabTime.clear();
        game::ManagerID = "device-key";
        game::WorldOption.reset();
        game::FiredWrestlers.clear();
        game::EpicRookie.reset();
        game::BulkCompletionResponse.reset();
        game::MatchCheckCount = 0;
    }

    void TearDown() override {
        game::broadcaster.init();
        game::SetHttpClient(nullptr);
        game::SetTimerScheduler(nullptr);
        eng::setLogSink(nullptr);
        eng::setWallClockSource(nullptr);
        game::WrestlerPictureFactory = nullptr;
        game::WrestlerPictures.clear();
    }

    // Counts every dispatch of the event from now on; the ServerError seen at dispatch time is
    // kept too.
    void count(const std::string& event) {
        game::Listener l([this, event] {
            events[event] += 1;
            errorAtEvent[event] = game::CurrentManager.ServerError;
        });
        counters.push_back(l);
        game::broadcaster.addEventListener(event, l);
    }

    // Runs the oldest pending timer; returns its delay.
    int runTimer() {
        EXPECT_FALSE(timers.empty());
        if (timers.empty()) return -1;
        PendingTimer t = std::move(timers.front());
        timers.erase(timers.begin());
        t.fn();
        return t.ms;
    }

    const eng::FakeHttpClient::Request& last() { return http.requests().back(); }

    // A signed-in manager with one current wrestler.
    game::WrestlerPtr signIn() {
        game::CurrentManager.ManagerID = "M1";
        auto w = std::make_shared<game::Wrestler>();
        w->WrestlerID = 42;
        w->WrestlerName = "Ace";
        game::CurrentManager.Wrestlers.push_back(w);
        game::CurrentManager.CurrentWrestler = w;
        return w;
    }
};
