/*
 * Runs the whole game inside a test and builds the server records it loads. The constructor points
 * the game's global services at a fake web client, in-memory preferences and null audio, then
 * optionally runs start-up; the destructor undoes those globals so the next test starts afresh.
 * Time moves only when a test pumps it, so requests are answered by hand between pumps. The sample
 * builders at the end produce the JSON that loadToHub feeds to the manager request.
 */
#include "tests/game/support/GameTester.h"

#include <cstdio>
#include <ctime>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "game/app/Startup.h"
#include "game/classes/SmokyBackground.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"

namespace game::testing {

GameTester::GameTester(bool startGame, int windowW, int windowH)
    : log_(std::make_shared<std::vector<std::string>>()) {
    // The sink captures its own shared pointer rather than the fixture, so the line list stays
    // alive for as long as the sink does.
    auto log = log_;
    eng::setLogSink([log](const std::string& line) { log->push_back(line); });
    tester_ = std::make_unique<eng::Tester>(windowW, windowH, GRAPPLE_RES_DIR);
    tester_->setAudio(&audio_);
    tester_->setPreferences(&prefs_);

    // A fresh game state for every test.
    CurrentManager = Manager{};
    // The broadcaster is global to the process, so listeners left by an earlier user would
    // otherwise still be called in this test.
    broadcaster.removeAllListeners();
    SetHttpClient(&tester_->http());
    SetServerBaseAddress("http://game.test");
    PlatformServices services;
    services.preferences = &prefs_;
    services.audio = &audio_;
    services.deviceId = kDeviceId;
    SetPlatformServices(services);
    // Start-up comes last because it runs against the client, address and services set above.
    if (startGame) startUp();
}

GameTester::~GameTester() {
    // Scenes go first, while the manager record, the pictures and the services are still in place
    // for their teardown.
    tester_->scenes().removeAll();
    broadcaster.removeAllListeners();
    WrestlerPictures.clear();
    Smoky.reset();
    CurrentManager = Manager{};
    // Reset by hand because members are destroyed in reverse order of declaration: prefs_ and
    // audio_ would otherwise go before the tester that was given their addresses.
    tester_.reset();
    SetHttpClient(nullptr);
    SetPlatformServices({});
    eng::setLogSink({});
}

// Runs once per fixture; later calls return at once, which lets loadToHub call it whether or not
// the constructor already did.
void GameTester::startUp() {
    if (started_) return;
    started_ = true;
    StartUp(app());
    pump(0);
}

bool GameTester::tapText(const std::string& text) {
    auto t = findText(text);
    return t && tester_->tap(t);
}

bool GameTester::tapImage(const std::string& path) {
    auto i = findImage(path);
    return i && tester_->tap(i);
}

// The drag goes through its midpoint, so 500 to 100 reports moves at 300 and 100. No time is
// pumped between the touch events; the clock moves only afterwards, by settleMs.
void GameTester::swipe(float fromX, float toX, float y, double settleMs) {
    auto& in = app().input();
    in.touchBegan(fromX, y);
    in.touchMoved((fromX + toX) / 2, y);
    in.touchMoved(toX, y);
    in.touchEnded(toX, y);
    pump(settleMs);
}

std::string GameTester::scene() const { return tester_->app().scenes().currentSceneName(); }

std::string GameTester::lastUrl(const std::string& part) const {
    const auto& rs = tester_->http().requests();
    // Searches from the newest request back. An empty part is found in every address, so the
    // default argument gives the latest request.
    for (auto it = rs.rbegin(); it != rs.rend(); ++it)
        if (it->url.find(part) != std::string::npos) return it->url;
    return "";
}

bool GameTester::reply(const std::string& part, const std::string& body, long status) {
    return tester_->http().replyTo(part, body, status);
}

bool GameTester::failRequest(const std::string& part) {
    // A negative index means that no pending request matched, and the result is then false.
    long i = tester_->http().findPending(part);
    return i >= 0 && tester_->http().fail(i);
}

size_t GameTester::requestCount(const std::string& part) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise; answered requests stay in the list and
    // still count.
    for (const auto& r : tester_->http().requests()) n += r.url.find(part) != std::string::npos;
    return n;
}

void GameTester::loadToHub(const std::string& managerReply) {
    startUp();
    // The manager request has to be pending before it can be answered, hence the pump first. The
    // result of reply is not passed on, so callers confirm arrival through scene().
    pump(600);
    reply("/api/manager?", managerReply);
    pump(1000);
}

bool GameTester::logContains(const std::string& text) const {
    // Each line is searched separately, so a text that spans two log lines is not found.
    for (const auto& l : *log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

namespace {
// Names and pictures are paired by index, and SampleWrestlerJson wraps at 8, so both tables and
// that modulus must change together.
const char* kNames[] = {"Rex Thunder", "Iron Mike Vale", "Diesel Dunn", "Sky Ortega",
                        "Big Bo Kane", "Razor Reyes",    "Tank Morrow", "Ace Lennox"};
const char* kPictures[] = {
    "3,2,1,{0.5~0~0~1},{ 1~1~1~1},50,22,2,61,10",     "7,1,2,{ 0~0~0~1},{ 1~1~1~1},12,45,9,80,33",
    "11,3,1,{0.1~0.3~0.8~1},{ 0~0~0~1},5,30,14,20,7", "1,2,2,{ 1~1~1~1},{0.9~0.1~0.1~1},71,64,17,99,O",
    "5,1,1,{0.2~0.2~0.2~1},{ 0~0~0~1},9,10,3,65,2",   "9,2,1,{0.6~0.5~0~1},{ 0~0~0~1},40,27,12,12,50",
    "12,3,2,{ 0~0~0~1},{ 1~1~1~1},3,88,19,70,41",     "2,1,1,{0.3~0.6~0.3~1},{ 1~1~1~1},60,21,6,5,90",
};

// base "YYYY-MM-DDTHH:MM:SS", read as UTC like every server stamp.
std::string FormatUtcMinusMinutes(const std::string& base, int minutes) {
    auto stamp = makeTimeStamp(base);
    // A base that cannot be parsed comes back unchanged. With the default options,
    // 2026-12-27T12:00:00 less 1440 minutes gives 2026-12-26T12:00:00.
    if (!stamp) return base;
    std::time_t t = std::time_t(*stamp - (long long)minutes * 60);
    std::tm tm{};
    // Converts in UTC, so the result does not depend on the time zone of the machine running the
    // tests.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}
}  // namespace

std::string SampleWrestlerJson(int index, const SampleOptions& o) {
    // Index 8 gives wrestler 0 again, with the same ID 100, so lists longer than 8 hold
    // duplicates.
    const int i = index % 8;
    char buf[4096];
    // Skills are offsets from this base: index 1 has base 45, so its skills run from 35 to 51. The
    // "Original" skills repeat the same twelve values.
    const double base = 40 + 5 * i;
    std::string last = FormatUtcMinusMinutes(o.serverDateTime, o.minutesSinceMatch);
    // Arguments match the format by position, and each %g needs a double. The manager name is
    // inserted without escaping, so it must be valid inside a JSON string.
    std::snprintf(
        buf, sizeof buf,
        R"({"WrestlerID": %d, "WrestlerName": "%s", "ManagerName": "%s", "Picture": "%s",)"
        R"( "Age": %d, "CryoCount": 0, "AgingPenalty": 0, "HitPoints": %g,)"
        R"( "SkillAerial": %g, "SkillAgility": %g, "SkillCharisma": %g, "SkillConsistency": %g,)"
        R"( "SkillDefense": %g, "SkillEndurance": %g, "SkillFinishing": %g, "SkillIllegal": %g,)"
        R"( "SkillPower": %g, "SkillRecovery": %g, "SkillWillPower": %g, "SkillWrestling": %g,)"
        R"( "SkillAerialOriginal": %g, "SkillAgilityOriginal": %g, "SkillCharismaOriginal": %g,)"
        R"( "SkillConsistencyOriginal": %g, "SkillDefenseOriginal": %g, "SkillEnduranceOriginal": %g,)"
        R"( "SkillFinishingOriginal": %g, "SkillIllegalOriginal": %g, "SkillPowerOriginal": %g,)"
        R"( "SkillRecoveryOriginal": %g, "SkillWillPowerOriginal": %g, "SkillWrestlingOriginal": %g,)"
        R"( "Wins": %d, "Losses": %d, "Streak": %d, "Results": "%s", "Ranking": %d, "RatingPoints": %g,)"
        R"( "Traits": "%d,%d", "WrestlerAffinity": %d, "Training": 3, "IsRetired": false,)"
        R"( "IllegalEnabled": true, "CurrentSponsorshipID": 0, "TimeEnergy": %d,)"
        R"( "LastMatchDateTime": "%s", "IgnoreEnergy": false, "EnergyMatches": 0})",
        100 + i, kNames[i], o.managerName.c_str(), kPictures[i], 21 + i, 100.0 + 10 * i, base, base + 3,
        base - 4, base + 1, base + 2, base - 2, base + 5, base - 10, base + 4, base - 1, base + 2, base + 6,
        base, base + 3, base - 4, base + 1, base + 2, base - 2, base + 5, base - 10, base + 4, base - 1,
        base + 2, base + 6, 10 + i, 5 + i, i % 3 - 1, "WWLWLLWDWQ", 50 + 7 * i, 12.5 + i, 1 + i % 10,
        1 + (i + 3) % 10, 1 + i % 5, o.timeEnergy, last.c_str());
    return buf;
}

std::string SampleManagerReply(const SampleOptions& o) {
    std::string wrestlers;
    // The comma goes before every record but the first, so zero wrestlers leaves an empty list.
    for (int i = 0; i < o.wrestlers; ++i) wrestlers += (i ? "," : "") + SampleWrestlerJson(i, o);
    char head[2048];
    std::snprintf(head, sizeof head,
                  R"({"Manager": {"ManagerID": "%s", "ManagerName": "%s", "Credits": %lld, "Bucks": %lld,)"
                  R"( "InstantRecoveries": 1, "QuorvaneEnergy": 0, "TrainerLevel": 1, "RecruiterLevel": 0,)"
                  R"( "ScoutLevel": 0, "TrainerExpiry": "2027-01-03T12:00:00", "RecruiterExpiry": "",)"
                  R"( "ScoutExpiry": "", "AffinityRed": 0, "AffinityGreen": 0, "AffinityBlue": 0,)"
                  R"( "AffinityYellow": 0, "AffinityWild": 0, "BestWeek": 12000, "WeeklyCredits": 800,)"
                  R"( "Ranking": 42, "RatedApp": false, "RecoveryID": "RECOVER-ME-1234", "MaxWrestlers": %d,)"
                  R"( "Rookie": false%s},)"
                  R"( "MinimumClientVersion": %g, "Meta": "srv-diag", )",
                  o.managerId.c_str(), o.managerName.c_str(), o.credits, o.bucks, o.maxWrestlers,
                  o.extraManagerFields.c_str(), o.minimumClientVersion);
    // The wrestler list is appended as a string because several records together outgrow the 2048
    // bytes of head.
    std::string out = head;
    out += R"("Wrestlers": [)" + wrestlers + "],";
    // Both cards belong to ID 100, the wrestler at index 0.
    out +=
        R"( "AllWrestlerCards": [{"WrestlerCardID": 501, "WrestlerID": 100, "CardType": 2, "CardQuality": 2, "Params": 10},)"
        R"( {"WrestlerCardID": 502, "WrestlerID": 100, "CardType": 3, "CardQuality": 1, "Params": 5}],)";
    out += R"( "AllManagerCards": [{"ManagerCardID": 901, "CardType": 3, "CardQuality": 3, "Params": 15},)"
           R"( {"ManagerCardID": 902, "CardType": 1, "CardQuality": 1, "Params": 0}],)";
    // The options from here to the tournament results are pasted in as raw JSON, so each must be a
    // complete value such as [] or null.
    out += " \"AllManagerFriends\": " + o.friends + ",";
    out += " \"ManagerEvents\": " + o.managerEvents + ",";
    out += " \"ActiveTournament\": " + o.activeTournament + ",";
    out += " \"TournamentResults\": " + o.tournamentResults + ",";
    out += " \"RecruitedWrestlerCount\": 2, \"ServerDateTime\": \"" + o.serverDateTime + "\"}";
    return out;
}

}  // namespace game::testing
