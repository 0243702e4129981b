#include "game/libs/GameState.h"

#include <utility>

#include "engine/core/Log.h"

namespace game {

Manager CurrentManager;
eventDispatcher broadcaster;

std::string ManagerID;
std::string Version = "1.4.7";
std::string SoundEnabled = "1";
std::string MusicEnabled = "1";

std::map<long long, std::shared_ptr<eng::DisplayObject>> WrestlerPictures;
std::function<std::shared_ptr<eng::DisplayObject>(const std::string& picture)> WrestlerPictureFactory;

std::string LastGrabTime;
bool FireWrestlerMessageShown = false;
long long MaxManagerEventID = 0;
int ConversationStage = 0;
std::optional<std::string> WorldOption;
std::string LastScene;
std::vector<RecruitedWrestler> FiredWrestlers;
std::string FireRecruitLoadScene;
WrestlerPtr EpicRookie;
std::optional<std::vector<MatchResult>> BulkCompletionResponse;
int MatchCheckCount = 0;

double xMin = 0, yMin = 0, xMax = 640, yMax = 960;

namespace {
std::string& baseAddress() {
    static std::string base = "http://127.0.0.1:8765";
    return base;
}
eng::HttpClient* httpClient = nullptr;
TimerScheduler& timerScheduler() {
    static TimerScheduler s;
    return s;
}
}  // namespace

void SetServerBaseAddress(const std::string& base) {
    std::string b = base;
    // "http://host/" and "http://host" name the same server; avoid "//api".
    while (!b.empty() && b.back() == '/') b.pop_back();
    baseAddress() = b;
}
const std::string& ServerBaseAddress() { return baseAddress(); }
std::string APIUrl() { return baseAddress() + "/api"; }

void SetHttpClient(eng::HttpClient* client) { httpClient = client; }
eng::HttpClient* GetHttpClient() { return httpClient; }

void SetTimerScheduler(TimerScheduler scheduler) { timerScheduler() = std::move(scheduler); }
void ScheduleTimer(int ms, std::function<void()> fn) {
    if (timerScheduler())
        timerScheduler()(ms, std::move(fn));
    else
        eng::debugLog("ScheduleTimer: no timer scheduler set; the timer is dropped");
}

}  // namespace game
