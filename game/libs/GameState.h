#pragma once
// The game's app-wide state: the signed-in manager, the bus and the values every screen
// shares. All of it lives on the game thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/libs/Records.h"
#include "game/libs/eventDispatcher.h"

namespace eng {
class DisplayObject;
class HttpClient;
}  // namespace eng

namespace game {

extern Manager CurrentManager;
extern eventDispatcher broadcaster;

extern std::string ManagerID;     // the account key (preference "ManagerID")
extern std::string Version;       // "1.4.7"
extern std::string SoundEnabled;  // "1" or "0"
extern std::string MusicEnabled;  // "1" or "0"

// Portraits of the manager's own wrestlers, made once per WrestlerID for the whole run.
extern std::map<long long, std::shared_ptr<eng::DisplayObject>> WrestlerPictures;
// Makes the 280 x 280 blinking portrait of a picture string, drawn once off-screen at
// (-300, -300). Set by the UI layer; while unset the manager load makes no portraits.
extern std::function<std::shared_ptr<eng::DisplayObject>(const std::string& picture)> WrestlerPictureFactory;

extern std::string LastGrabTime;  // UTC "YYYY-MM-DDTHH:MM:SSZ" of the last completed manager load
extern bool FireWrestlerMessageShown;
extern long long MaxManagerEventID;
extern int ConversationStage;
extern std::optional<std::string> WorldOption;
extern std::string LastScene;  // the scene constant BACK of the friends list returns to; "" the hub
extern std::vector<RecruitedWrestler> FiredWrestlers;
extern std::string FireRecruitLoadScene;  // "Recruits" or "Main"
extern WrestlerPtr EpicRookie;
extern std::optional<std::vector<MatchResult>> BulkCompletionResponse;
extern int MatchCheckCount;  // poll answers received for the running match request

// Visible screen bounds in canvas units, set once at start-up.
extern double xMin, yMin, xMax, yMax;

// The game server's base address (scheme, host, any path); requests go to it + "/api".
void SetServerBaseAddress(const std::string& base);
const std::string& ServerBaseAddress();
std::string APIUrl();

// The web transport every server operation sends through; set by the app (tests: a fake).
void SetHttpClient(eng::HttpClient* client);
eng::HttpClient* GetHttpClient();

// Runs fn once after ms milliseconds of game time; the match poll waits through it. Set by the
// app to its clock's timers (tests: a manual queue).
using TimerScheduler = std::function<void(int ms, std::function<void()> fn)>;
void SetTimerScheduler(TimerScheduler scheduler);
void ScheduleTimer(int ms, std::function<void()> fn);

}  // namespace game
