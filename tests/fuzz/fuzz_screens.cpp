// Screens on hostile data: the hub, wrestler care (details, training, energy, trophies,
// comeback, staff), the stores and recruits, and competition (tournament, rankings, friends).
// The input is the manager load the screen opens on and the replies to whatever it asks:
//   byte 0    the screen
//   byte 1    how requests are answered, two bits each in turn: 200, 409, 500 or a failed
//             transfer (0: every one a 200)
//   byte 2    how many taps (0-7), then two bytes for each: where on the 640 x 960 screen
//   the rest  bodies split at NUL bytes: the manager load first, then the replies in turn,
//             the last one again once they run out
// Any input must end without a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using namespace game;

namespace {

struct World {
    testing::GameTester t;
    World() {
        t.loadToHub(testing::SampleManagerReply());
        eng::setLogSink([](const std::string&) {});
    }
};

World& world() {
    static World w;
    return w;
}

// "details" is the wrestler details popup over the hub, as the hub's DETAILS opens it.
const std::vector<std::string>& screens() {
    static const std::vector<std::string> all = {
        "scenes.GameMainMenu",
        "details",
        "scenes.QuorvaneTraining",
        "scenes.AttachQuorvaneEnergy",
        "scenes.Trophies",
        "scenes.UnRetire",
        "scenes.Staff",
        "scenes.StoreChoice",
        "scenes.StoreWrestlerCards",
        "scenes.StoreManagerCards",
        "scenes.StoreAppStoreCredits",
        "scenes.StoreAppStoreManager",
        "scenes.StoreAppStoreRecovery",
        "scenes.ShowAvailableRecruits",
        "scenes.FireRecruits",
        "scenes.Tournament",
        "scenes.TournamentWinners",
        "scenes.WorldRankingsMenu",
        "scenes.WorldRankingsWrestlers",
        "scenes.WorldRankingsManagers",
        "scenes.WorldRankingWrestlerRecords",
        "scenes.Friends",
    };
    return all;
}

struct Replies {
    std::vector<std::string> bodies;
    uint8_t mode = 0;
    size_t next = 0;

    // Answers every request out now, and what their answers send at once.
    void answerAll(eng::FakeHttpClient& http) {
        for (int guard = 0; guard < 50 && http.pendingCount() > 0; ++guard) {
            const size_t i = next++;
            const std::string& body = bodies.empty() ? std::string() : bodies[std::min(i, bodies.size() - 1)];
            switch ((mode >> (2 * (i % 4))) & 3) {
                case 0:
                    http.reply(-1, body, 200);
                    break;
                case 1:
                    http.reply(-1, body, 409);
                    break;
                case 2:
                    http.reply(-1, body, 500);
                    break;
                default:
                    http.fail(-1);
                    break;
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 65536) return -1;
    World& w = world();
    const std::string& screen = screens()[data[0] % screens().size()];
    Replies replies;
    replies.mode = data[1];
    const size_t taps = data[2] % 8;
    size_t at = 3;
    std::vector<std::pair<float, float>> where;
    for (size_t i = 0; i < taps && at + 1 < size; ++i, at += 2)
        where.emplace_back(data[at] * 640.0f / 256, data[at + 1] * 960.0f / 256);
    std::string rest(reinterpret_cast<const char*>(data + at), size - at);
    std::vector<std::string> bodies;
    for (size_t from = 0;;) {
        size_t nul = rest.find('\0', from);
        bodies.push_back(rest.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
        if (nul == std::string::npos) break;
        from = nul + 1;
    }
    const std::string load = bodies.front();
    replies.bodies.assign(bodies.begin() + 1, bodies.end());

    // Whatever the last input left out fails first; then the hostile load, as the game reads it.
    auto& http = w.t.http();
    while (http.pendingCount() > 0) http.fail(-1);
    http.clear();
    LoadManagerDetailsFromServer();
    http.reply(-1, load, 200);
    if (!CurrentManager.Wrestlers.empty()) CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];

    if (screen == "details") {
        OpenScene("scenes.GameMainMenu", "", 0);
        w.t.pump(400);
        if (CurrentManager.CurrentWrestler) LoadWrestlerDetails(CurrentManager.CurrentWrestler, nullptr);
    } else {
        OpenScene(screen, "", 0);
    }
    for (int round = 0; round < 6; ++round) {
        w.t.pump(round == 0 ? 50 : 700);
        replies.answerAll(http);
        if (size_t(round) < where.size()) w.t.tester().tap(where[round].first, where[round].second);
    }
    for (size_t i = 6; i < where.size(); ++i) {
        w.t.tester().tap(where[i].first, where[i].second);
        w.t.pump(300);
        replies.answerAll(http);
    }
    w.t.pump(3000);
    replies.answerAll(http);
    w.t.pump(1000);
    return 0;
}
