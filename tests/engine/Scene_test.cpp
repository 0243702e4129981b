/*
 * Drives a Tester's scene manager through small scenes and checks what they observe. The ordering
 * tests use scenes that append their handler calls to gLog, so a sequence can be compared as a
 * list of strings; the picture test uses a scene that notes which files were preloading when it
 * was made. Scenes come from registered factories: a removed one is made again at its next visit,
 * a hidden one is reused. Slides, queued changes and delayed removals need Tester::pump before
 * their results can be read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestImages.h"
#include "engine/display/Resources.h"
#include "engine/testing/Tester.h"

using namespace eng;

namespace {
// Global rather than a scene member, because entries such as "b destroy" must still be readable
// once the scene that wrote them is gone.
std::vector<std::string> gLog;

// Logs every handler; optionally removes itself when hidden, as most screens do.
class LoggingScene : public Scene {
  public:
    explicit LoggingScene(std::string tag, bool removeWhenHidden = false)
        : tag_(std::move(tag)), removeWhenHidden_(removeWhenHidden) {}
    void create(Group& view) override {
        gLog.push_back(tag_ + " create");
        auto r = Rect::create(640, 960);
        r->x = 320;
        r->y = 480;
        r->addTapListener([this](const TapEvent&) {
            gLog.push_back(tag_ + " tapped");
            return true;
        });
        view.insert(r);
        // The timer and the transition below can still be pending when a scene is torn down, so
        // the thousand-fold test can check that they go with it. The transition cannot end by
        // itself there: the loop pumps 334 x 99 + 666 x 33 = 55044, short of its 100000.
        performWithDelay(
            50, [] {}, 0, r.get());
        Transition::to(r, {.time = 100000, .alpha = 0.5f});
    }
    void show(ScenePhase p) override { gLog.push_back(tag_ + " show " + scenePhaseName(p)); }
    void hide(ScenePhase p) override {
        gLog.push_back(tag_ + " hide " + scenePhaseName(p));
        // Asks for its own removal from inside a handler. The first test sees "b destroy" only
        // after "a show did", so the removal does not cut the running change short.
        if (p == ScenePhase::Did && removeWhenHidden_ && manager) manager->removeScene(sceneName());
    }
    void destroy() override { gLog.push_back(tag_ + " destroy"); }
    SceneManager* manager = nullptr;

  private:
    std::string tag_;
    bool removeWhenHidden_;
};
}  // namespace

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { gLog.clear(); }
    void add(const std::string& name, bool removeWhenHidden) {
        auto* mgr = &t.scenes();
        t.scenes().registerScene(name, [name, removeWhenHidden, mgr] {
            auto s = std::make_unique<LoggingScene>(name, removeWhenHidden);
            s->manager = mgr;
            return s;
        });
    }
    Tester t;
};

TEST_F(SceneTest, HandlersRunInOrderAndAHiddenSceneStaysBuiltOrIsRemoved) {
    add("a", false);
    add("b", true);
    EXPECT_TRUE(t.scenes().gotoScene("a"));
    // Without an effect the whole change finishes inside gotoScene, so no pump is needed before
    // the log is read.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a create", "a show will", "a show did"}));
    EXPECT_EQ(t.scenes().currentSceneName(), "a");

    gLog.clear();
    t.scenes().gotoScene("b");
    // The new scene is created before the old one hears anything; then both get Will and both get
    // Did, the old one first each time.
    EXPECT_EQ(gLog, (std::vector<std::string>{"b create", "a hide will", "b show will", "a hide did",
                                              "b show did"}));
    EXPECT_TRUE(t.scenes().isBuilt("a"));  // kept
    EXPECT_FALSE(t.scenes().findScene("a")->view()->isVisible);

    gLog.clear();
    t.scenes().gotoScene("a");  // built already: no create; b removes itself when hidden
    t.pump(33);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b hide will", "a show will", "b hide did", "a show did",
                                              "b destroy"}));
    EXPECT_FALSE(t.scenes().isBuilt("b"));

    EXPECT_FALSE(t.scenes().gotoScene("nowhere"));
    EXPECT_EQ(t.scenes().currentSceneName(), "a");
}

TEST_F(SceneTest, SlideBlocksInputAndQueuesChangesAskedMeanwhile) {
    add("a", false);
    add("b", false);
    add("c", false);
    t.scenes().gotoScene("a");
    gLog.clear();
    t.scenes().gotoScene("b", {SceneEffect::SlideLeft, 300});
    auto bView = t.scenes().findScene("b")->view();
    auto aView = t.scenes().findScene("a")->view();
    EXPECT_TRUE(t.scenes().transitioning());
    EXPECT_FLOAT_EQ(bView->x, t.app().xMax() - t.app().xMin());  // enters from the right

    t.pump(100);
    EXPECT_GT(bView->x, 0);
    EXPECT_LT(aView->x, 0);     // the old one leaves to the left
    t.tap(320, 480);            // no input while the screens slide
    t.scenes().gotoScene("c");  // waits for the slide
    EXPECT_EQ(t.scenes().currentSceneName(), "b");

    // 100 + 300 passes the slide's 300, so b finishes and the queued c, which has no effect,
    // completes in the same pump.
    t.pump(300);
    EXPECT_FLOAT_EQ(bView->x, 0);
    EXPECT_FALSE(t.scenes().transitioning());
    EXPECT_EQ(t.scenes().currentSceneName(), "c");
    for (auto& l : gLog) EXPECT_EQ(l.find("tapped"), std::string::npos) << l;
    // b's change finished before c's began.
    auto pos = [&](const std::string& s) { return std::find(gLog.begin(), gLog.end(), s) - gLog.begin(); };
    // A missing "b show did" would give gLog.size(), which is below no position, so the check
    // would fail.
    EXPECT_LT(pos("b show did"), pos("c create"));

    t.tap(320, 480);
    EXPECT_EQ(gLog.back(), "c tapped");

    // Slide right enters from the left; fade ends fully opaque.
    t.scenes().gotoScene("a", {SceneEffect::SlideRight, 300});
    EXPECT_LT(aView->x, 0);
    t.pump(400);
    t.scenes().gotoScene("b", {SceneEffect::Fade, 200});
    t.pump(300);
    EXPECT_FLOAT_EQ(bView->alpha, 1);
    EXPECT_EQ(t.scenes().currentSceneName(), "b");
}

// Both scenes remove themselves when hidden. The return to hub is asked for 100 into a 300 slide,
// while the old hub is still built, so reusing it would end on a scene about to be removed.
TEST_F(SceneTest, ASceneAskedForAgainDuringItsOwnSlideOutIsBuiltAfresh) {
    add("hub", true);
    add("match", true);
    t.scenes().gotoScene("hub");
    t.pump(0);
    t.scenes().gotoScene("match", {SceneEffect::SlideLeft, 300});
    t.pump(100);
    // The back key while the slide runs: the hub is asked for again.
    t.scenes().gotoScene("hub", {SceneEffect::SlideLeft, 300});
    t.pump(1000);
    EXPECT_EQ(t.scenes().currentSceneName(), "hub");
    ASSERT_NE(t.scenes().currentScene(), nullptr);
    EXPECT_TRUE(t.scenes().currentScene()->view()->isVisible);
    // The old hub went, and a new one was made for the return.
    int hubCreates = 0;
    for (auto& l : gLog) hubCreates += l == "hub create";
    EXPECT_EQ(hubCreates, 2);
    EXPECT_FALSE(t.scenes().isBuilt("match"));
}

TEST_F(SceneTest, ChangeAskedFromAShowHandlerRunsAfterIt) {
    struct Hop : Scene {
        SceneManager* m;
        explicit Hop(SceneManager* mgr) : m(mgr) {}
        void show(ScenePhase p) override {
            // The request comes before the log line: if gotoScene changed scenes at once, "b
            // create" would be logged ahead of "hop show did".
            if (p == ScenePhase::Did) m->gotoScene("b");
            gLog.push_back("hop show " + std::string(scenePhaseName(p)));
        }
    };
    add("b", false);
    auto* mgr = &t.scenes();
    t.scenes().registerScene("hop", [mgr] { return std::make_unique<Hop>(mgr); });
    t.scenes().gotoScene("hop");
    EXPECT_EQ(t.scenes().currentSceneName(), "b");
    EXPECT_EQ(gLog[1], "hop show did");
    EXPECT_EQ(gLog[2], "b create");
}

TEST_F(SceneTest, BuildingAndTearingDownAThousandTimesLeavesNothingAlive) {
    add("a", true);
    add("b", true);
    long objects = DisplayObject::liveCount();
    for (int i = 0; i < 1000; ++i) {
        // Even rounds go to b and odd ones to a, so the target is never the current scene. Every
        // third round slides for 60 and is pumped 99 to let the slide end.
        t.scenes().gotoScene(i % 2 ? "a" : "b", {i % 3 ? SceneEffect::None : SceneEffect::SlideLeft, 60});
        t.pump(i % 3 ? 33 : 99);
    }
    t.scenes().removeAll();
    t.pump(33);
    EXPECT_EQ(DisplayObject::liveCount(), objects);
    EXPECT_EQ(t.app().time().timers.liveCount(), 0u);
    EXPECT_EQ(t.app().time().transitions.liveCount(), 0u);
}

namespace {
// Shows the pictures it is told to, some when made and one when shown, and notes which of the
// files were being decoded ahead as its making began.
class PictureScene : public Scene {
  public:
    // made and shown are copied, so the test can change its list without touching a scene already
    // made. files and ahead refer to the test's locals, which must be alive whenever create runs.
    PictureScene(std::vector<std::string> made, std::string shown, const std::vector<std::string>& files,
                 std::vector<bool>& ahead)
        : made_(std::move(made)), shown_(std::move(shown)), files_(files), ahead_(ahead) {}
    void create(Group& view) override {
        ahead_.clear();
        // Asked before the first Image::create, which takes a preloading picture over and would
        // turn its answer to false.
        for (const auto& f : files_) ahead_.push_back(imagePreloading(f));
        for (const auto& f : made_) view.insert(Image::create(f));
    }
    void show(ScenePhase p) override {
        if (p == ScenePhase::Will && !shown_.empty()) view()->insert(Image::create(shown_));
    }

  private:
    std::vector<std::string> made_;
    std::string shown_;
    const std::vector<std::string>& files_;
    std::vector<bool>& ahead_;
};
}  // namespace

// A screen made again finds the pictures of its last making and showing being decoded, side
// by side, before its own making asks for them; one of them it no longer asks for joins the
// cache once decoded, like any picture no object shows.
TEST_F(SceneTest, PicturesOfASceneMadeAgainAreDecodedAheadOfItsMaking) {
    std::string dir = enginetest::tempResDir("scene-pictures");
    const std::vector<std::string> files = {"images/A.png", "images/B.png", "images/Shown.png",
                                            "images/Other.png"};
    for (const auto& f : files) ASSERT_TRUE(enginetest::writeSolidPng(dir + "/" + f, 8, 8, 0xFF336699u));
    const std::string resources = resourceDir();
    setResourceDir(dir);
    std::vector<bool> ahead;
    std::vector<std::string> made = {"images/A.png", "images/B.png"};
    t.scenes().registerScene(
        "pictures", [&] { return std::make_unique<PictureScene>(made, "images/Shown.png", files, ahead); });
    add("elsewhere", false);
    auto leaveAndForget = [&] {
        t.scenes().gotoScene("elsewhere");
        t.scenes().removeScene("pictures");
        t.pump(33);
        // Empties the cache, so that the next making has to decode its pictures again instead of
        // finding them there.
        trimImageCache(0);
        ASSERT_FALSE(imagePreloading("images/A.png"));
    };

    t.scenes().gotoScene("pictures");
    EXPECT_EQ(ahead, (std::vector<bool>{false, false, false, false})) << "a first making has no record";
    leaveAndForget();

    made = {"images/A.png"};
    t.scenes().gotoScene("pictures");
    // A, B and Shown come from the first visit's record, although this making asks only for A;
    // Other was never asked for.
    EXPECT_EQ(ahead, (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(imagePreloading("images/A.png")) << "taken by the making";
    const size_t before = imageCacheSize();
    // Decoding takes real time, which pump does not supply, so each round also sleeps 1 ms; 2000
    // rounds bound the wait.
    for (int i = 0; i < 2000 && imagePreloading("images/B.png"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.pump(33);
    }
    EXPECT_FALSE(imagePreloading("images/B.png")) << "not asked for this time: left to the cache";
    EXPECT_EQ(imageCacheSize(), before + 1);
    leaveAndForget();

    t.scenes().gotoScene("pictures");
    EXPECT_EQ(ahead, (std::vector<bool>{true, false, true, false})) << "what the last making asked for";
    setResourceDir(resources);
    std::filesystem::remove_all(dir);
}
