// The screen base: leaving starts at the hide's first phase, the request helper takes only its
// own answer, kept screens start afresh when shown again.
#include "game/scenes/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/libs/GameState.h"
#include "game/libs/Node.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

namespace {

using game::testing::GameTester;

struct Probe {
    std::vector<std::string> calls;
    int sends = 0;
    std::vector<game::Answer> answers;  // one per send, completed by the test
};

class ProbeScene : public game::GameScene {
  public:
    ProbeScene(Probe& probe, bool keep) : probe_(probe), keep_(keep) {}
    Probe& probe_;
    bool keep_;

    void onCreate() override { probe_.calls.push_back("create"); }
    void onShow(eng::ScenePhase phase) override {
        if (phase != eng::ScenePhase::Will) return;
        probe_.calls.push_back("show");
        after(100, [this] { probe_.calls.push_back("timer"); });
        // A popup or tile of the screen: its timer runs past the start of the leave.
        auto node = std::make_shared<game::Node>();
        view()->insert(node);
        node->scope().after(250, [this] { probe_.calls.push_back("node timer"); });
        request(
            [this] {
                ++probe_.sends;
                probe_.answers.push_back(game::Answer::Pending());
                return probe_.answers.back();
            },
            [this](const game::Outcome& o) { probe_.calls.push_back(o.failed ? "failed" : "answer"); }, 200);
    }
    void onLeave() override { probe_.calls.push_back("leave"); }
    bool keepWhenHidden() const override { return keep_; }
};

class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.app().scenes().registerScene("scenes.Probe",
                                       [this] { return std::make_unique<ProbeScene>(probe, false); });
        t.app().scenes().registerScene("scenes.KeptProbe",
                                       [this] { return std::make_unique<ProbeScene>(probe, true); });
        t.app().scenes().registerScene("scenes.Other", [] { return std::make_unique<eng::Scene>(); });
    }
    void open(const char* name, eng::SceneEffect effect = eng::SceneEffect::None) {
        game::OpenScene(name, effect, 300);
        t.pump(1);
    }
    int count(const std::string& what) const {
        return int(std::count(probe.calls.begin(), probe.calls.end(), what));
    }

    GameTester t{false};
    Probe probe;
};

TEST_F(GameSceneTest, NothingFiresOrGoesOutOnceTheSlideOutHasBegun) {
    open("scenes.Probe");
    t.pump(50);
    open("scenes.Other", eng::SceneEffect::SlideLeft);  // the slide runs 300 ms: past the timer and the send
    t.pump(600);
    EXPECT_EQ(count("leave"), 1);
    EXPECT_EQ(count("timer"), 0);
    EXPECT_EQ(count("node timer"), 0);
    EXPECT_EQ(probe.sends, 0);
    EXPECT_EQ(count("answer"), 0);
    EXPECT_FALSE(t.app().scenes().isBuilt("scenes.Probe"));  // removed at the end of the slide
}

TEST_F(GameSceneTest, TheRequestTakesItsOwnAnswerOnceWithItsOutcome) {
    open("scenes.Probe");
    t.pump(250);
    ASSERT_EQ(probe.sends, 1);
    EXPECT_EQ(count("failed"), 0);
    probe.answers[0].complete({.failed = true});
    probe.answers[0].complete({});
    EXPECT_EQ(count("failed"), 1);
    EXPECT_EQ(count("answer"), 0);
    EXPECT_EQ(count("timer"), 1);
}

TEST_F(GameSceneTest, AnAnswerAfterTheLeaveReachesNothing) {
    open("scenes.Probe");
    t.pump(250);
    ASSERT_EQ(probe.sends, 1);
    open("scenes.Other", eng::SceneEffect::SlideLeft);
    probe.answers[0].complete({});  // while the screen still slides out
    t.pump(600);
    EXPECT_EQ(count("answer"), 0);
}

TEST_F(GameSceneTest, AKeptScreenStaysBuiltAndStartsAfreshWhenShownAgain) {
    open("scenes.KeptProbe");
    open("scenes.Other");
    t.pump(400);
    EXPECT_TRUE(t.app().scenes().isBuilt("scenes.KeptProbe"));
    EXPECT_EQ(probe.sends, 0);

    open("scenes.KeptProbe");
    EXPECT_EQ(count("create"), 1);
    EXPECT_EQ(count("show"), 2);
    t.pump(250);
    ASSERT_EQ(probe.sends, 1);
    open("scenes.Other");
    t.pump(400);
    open("scenes.KeptProbe");
    t.pump(250);
    ASSERT_EQ(probe.sends, 2);
    probe.answers[0].complete({});  // the answer of the showing before: not this one's
    EXPECT_EQ(count("answer"), 0);
    probe.answers[1].complete({});
    EXPECT_EQ(count("answer"), 1);
}

}  // namespace
