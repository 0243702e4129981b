#pragma once
// A visit to one of the two pack stores, from a player on the hub: open it, touch a pack, answer
// the pack request, and read where a text stands.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

namespace game::testing {

struct PackStoreVisit {
    // scene: "scenes.StoreManagerCards" or "scenes.StoreWrestlerCards"; request: the pack
    // request's path; delayMs: how long after the touch it leaves.
    PackStoreVisit(std::string scene, std::string request, double delayMs, std::string firstTimeFlag,
                   const SampleOptions& o = {})
        : scene(std::move(scene)), request(std::move(request)), delayMs(delayMs) {
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        if (!firstTimeFlag.empty()) t.prefs().set(firstTimeFlag, "1");
        t.loadToHub(SampleManagerReply(o));
        EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    }

    void Open() {
        OpenScene(scene, eng::SceneEffect::None, 0);
        t.pump(1);
        EXPECT_EQ(t.scene(), scene);
    }

    // Touches a pack ("GOLD") at its picture: began, then ended.
    bool Touch(const std::string& pack) {
        auto image = t.findImage("images/" + pack + "Pack.png");
        if (!image) return false;
        t.tester().touch(image, eng::TouchPhase::Began);
        t.tester().touch(image, eng::TouchPhase::Ended);
        return true;
    }

    // Opens, buys GOLD and answers the pack request with reply; the clock stands just after.
    void BuyAndAnswer(const std::string& reply) {
        Open();
        EXPECT_TRUE(Touch("GOLD"));
        t.pump(delayMs + 50);
        EXPECT_TRUE(t.reply(request, reply));
        t.pump(1);
    }

    // Centre of the topmost visible text, or (-1, -1).
    std::pair<float, float> At(const std::string& text) const {
        auto o = t.findText(text);
        if (!o) return {-1, -1};
        auto b = o->contentBounds();
        return {b.centerX(), b.centerY()};
    }

    std::string scene, request;
    double delayMs;
    GameTester t;
};

}  // namespace game::testing
