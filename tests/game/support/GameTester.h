#pragma once
// Screen-test fixture: the whole game started headless on a fake web client, in-memory
// preferences, null audio and a manual clock. Tests drive it like a player.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Tester.h"

namespace game::testing {

class GameTester {
  public:
    // startGame false: the app and services are ready but start-up has not run (tests that
    // open a scene of their own, or check start-up itself).
    explicit GameTester(bool startGame = true, int windowW = 640, int windowH = 960);
    ~GameTester();

    void startUp();

    eng::Tester& tester() { return *tester_; }
    eng::App& app() { return tester_->app(); }
    eng::FakeHttpClient& http() { return tester_->http(); }
    eng::MemoryPreferences& prefs() { return prefs_; }
    eng::NullAudio& audio() { return audio_; }

    void pump(double ms) { tester_->pump(ms); }
    std::shared_ptr<eng::Text> findText(const std::string& text) const { return tester_->findText(text); }
    std::shared_ptr<eng::Image> findImage(const std::string& path) const { return tester_->findImage(path); }
    // Taps the topmost visible text with that content; false when there is none.
    bool tapText(const std::string& text);
    bool tapImage(const std::string& path);
    // A horizontal drag from fromX to toX at height y, then settleMs of game time.
    void swipe(float fromX, float toX, float y = 450, double settleMs = 400);
    std::string scene() const;

    // The last request whose address contains the text ("" when none).
    std::string lastUrl(const std::string& part = "") const;
    // Answers the oldest pending request whose address contains the part.
    bool reply(const std::string& part, const std::string& body, long status = 200);
    bool failRequest(const std::string& part);
    size_t requestCount(const std::string& part) const;

    // Goes from launch to the home hub with the given manager reply (see SampleManagerReply).
    void loadToHub(const std::string& managerReply);

    // Debug output written since the fixture was made.
    const std::vector<std::string>& log() const { return *log_; }
    bool logContains(const std::string& text) const;
    void clearLog() { log_->clear(); }

    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

  private:
    std::unique_ptr<eng::Tester> tester_;
    eng::MemoryPreferences prefs_;
    eng::NullAudio audio_;
    std::shared_ptr<std::vector<std::string>> log_;
    bool started_ = false;
};

// Options for the sample manager record the tests load.
struct SampleOptions {
    std::string managerName = "Test Manager";
    std::string managerId = "mgr-secret-0001";
    long long credits = 5000;
    long long bucks = 20;
    int wrestlers = 3;  // up to 8
    int maxWrestlers = 5;
    std::string serverDateTime = "2026-12-27T12:00:00";
    // Minutes since each wrestler's last match (energy); default: a day ago.
    int minutesSinceMatch = 24 * 60;
    int timeEnergy = 0;
    std::string managerEvents = "[]";  // JSON list
    std::string activeTournament = "null";
    std::string tournamentResults = "[]";
    std::string friends = "[]";
    std::string extraManagerFields;  // ",\"Key\": value" appended to Manager
    double minimumClientVersion = 1.47;
};
std::string SampleWrestlerJson(int index, const SampleOptions& options = {});
std::string SampleManagerReply(const SampleOptions& options = {});

}  // namespace game::testing
