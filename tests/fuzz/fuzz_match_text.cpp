// Match texts: the parser, then everything that reads a parsed match: the strength figures,
// both summaries worked out and drawn, and the playback on the real match screen, line by line
// at full speed. Any input must end without a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Runtime.h"
#include "game/classes/MatchSummary.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchParser.h"
#include "game/libs/MatchStrength.h"
#include "game/libs/Platform.h"
#include "game/scenes/WrestleAllSummary.h"
#include "game/scenes/WrestlingMatch.h"
#include "tests/game/support/GameTester.h"

using namespace game;

namespace {

struct World {
    testing::GameTester t;
    Manager loaded;
    World() {
        t.loadToHub(testing::SampleManagerReply());
        loaded = CurrentManager;
        eng::setLogSink([](const std::string&) {});
    }
};

World& world() {
    static World w;
    return w;
}

void workOut(const Match& m, const std::string& text) {
    (void)MatchSideStrength(m, 1);
    (void)MatchSideStrength(m, 2);
    (void)WorkOutForm(m.Wrestler1.Results, MatchTextNumber(m.Wrestler1.Streak), true);
    (void)WorkOutForm(m.Wrestler2.Results, MatchTextNumber(m.Wrestler2.Streak), false);
    (void)CountTrainingImprovements(m.Wrestler1TrainingBonus);
    (void)MatchRewardCards(m);
    MatchSummaryInput in;
    in.Match = m;
    in.Match.WrestlerID =
        world().loaded.Wrestlers.empty() ? 0 : world().loaded.Wrestlers[0]->WrestlerID.value_or(0);
    (void)WorkOutMatchSummary(in, world().loaded);
    in.Replay = true;
    (void)WorkOutMatchSummary(in, world().loaded);
    (void)WorkOutWrestleAllSummary({MatchResult{text, in.Match.WrestlerID, 60}});
}

// The match screen in replay mode, played to its end at full speed, then its summary.
void playBack(const Match& m) {
    World& w = world();
    CurrentManager = w.loaded;
    CurrentManager.Match = m;
    CurrentManager.ReplayingMatch = true;
    OpenScene("scenes.WrestlingMatch", eng::SceneEffect::None, 0);
    w.t.pump(1);
    auto playback = CurrentMatchPlayback();
    if (!playback) return;
    playback->PlaybackSpeed = 0;
    eng::runtime().advance(1000);
    // Every line takes one timer turn at most a few; a playback that does not end is a hang.
    const size_t turns = 20 * m.PlayByPlay.size() + 50;
    for (size_t i = 0; i < turns && !playback->Ended(); ++i) eng::runtime().advance(1);
    if (!playback->Ended()) __builtin_trap();
    w.t.pump(1);
    w.t.tapText("NEXT");
    w.t.pump(1);
}

void wrestleAllSummary(const std::string& text, const Match& m) {
    World& w = world();
    CurrentManager = w.loaded;
    BulkCompletionResponse = std::vector<MatchResult>{MatchResult{text, m.WrestlerID, 60}};
    OpenScene("scenes.WrestleAllSummary", eng::SceneEffect::None, 0);
    w.t.pump(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return -1;
    world();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Match m;
    const bool ok = ParseMatchText(text, m);
    workOut(m, text);
    if (!ok) return 0;
    playBack(m);
    wrestleAllSummary(text, m);
    return 0;
}
