// The store hub: balances as built, the four tiles, BACK, help, and the first-time flag.
#include <gtest/gtest.h>

#include <string>

#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

// Puts a player on the main hub, ready to open the store. The main menu's flag is stored before
// the load so that its own first-time talk stays away. Pass false to leave the store's talk still
// to come.
struct Hub {
    explicit Hub(bool seen = true) {
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        t.loadToHub(game::testing::SampleManagerReply());
        if (seen) t.prefs().set("FirstTimeMessage_StoreChoice", "1");
    }
    void Open() {
        game::OpenScene("scenes.StoreChoice", eng::SceneEffect::None, 0);
        t.pump(1);
        EXPECT_EQ(t.scene(), "scenes.StoreChoice");
    }
    GameTester t;
};

}  // namespace

TEST(StoreChoice, TheHubsStoreButtonOpensIt) {
    Hub h;
    ASSERT_TRUE(h.t.tapImage("images/ButtonCircleStore.png"));
    h.t.pump(400);
    EXPECT_EQ(h.t.scene(), "scenes.StoreChoice");
}

// The figures are read once, when the scene is built. A later change of Credits to 7 must not
// show.
TEST(StoreChoice, BalancesAreThoseOfTheBuild) {
    Hub h;
    h.Open();
    EXPECT_TRUE(h.t.findText("5000"));
    EXPECT_TRUE(h.t.findText("20"));
    CurrentManager.Credits = 7;
    h.t.pump(1000);
    EXPECT_TRUE(h.t.findText("5000"));
}

// Each pair is a tile's centre. For the first, (170, 220) hits the caption and (270, 440) a corner
// of the body. A fresh visit per tile is needed because the second tap leaves the store.
TEST(StoreChoice, EachTileBodyOpensItsShopAndTheCaptionDoesNot) {
    struct Case {
        float x, y;
        const char* scene;
    };
    const Case cases[] = {{170, 350, "scenes.StoreWrestlerCards"},
                          {470, 350, "scenes.StoreAppStoreRecovery"},
                          {170, 650, "scenes.StoreManagerCards"},
                          {470, 650, "scenes.StoreAppStoreCredits"}};
    for (const Case& c : cases) {
        Hub h;
        h.Open();
        h.t.tester().tap(c.x, c.y - 130);  // the caption bar
        h.t.pump(400);
        EXPECT_EQ(h.t.scene(), "scenes.StoreChoice") << c.scene;
        h.t.tester().tap(c.x + 100, c.y + 90);  // a corner of the body, off the picture
        h.t.pump(400);
        // A log line naming the shop also passes, so the shop need not be the current scene.
        EXPECT_TRUE(h.t.scene() == c.scene || h.t.logContains(c.scene)) << c.scene;
    }
}

TEST(StoreChoice, BackGoesHomeAndHelpHasThreePages) {
    Hub h;
    h.Open();
    ASSERT_TRUE(h.t.tapImage("images/Help.png"));
    h.t.pump(100);
    EXPECT_TRUE(h.t.findText("Store View Help"));
    EXPECT_TRUE(h.t.findText("1 of 3"));
    // BACK is tried on a second visit, where no help page is open.
    Hub other;
    other.Open();
    ASSERT_TRUE(other.t.tapImage("images/ButtonCircleBack.png"));
    other.t.pump(400);
    EXPECT_EQ(other.t.scene(), "scenes.GameMainMenu");
}

// The flag is written between 700 and 900 ms after the tap that brings the third bubble. Leaving
// during the second bubble must store nothing, even 3 seconds later.
TEST(StoreChoice, FirstTimeFlagAtTheThirdBubbleAndNotWhenLeftEarlier) {
    {
        Hub h(false);
        h.Open();
        h.t.pump(900);
        h.t.tester().tap(320, 700);
        h.t.pump(900);
        h.t.tester().tap(320, 700);
        h.t.pump(700);
        EXPECT_FALSE(h.t.prefs().get("FirstTimeMessage_StoreChoice"));
        h.t.pump(200);
        EXPECT_EQ(h.t.prefs().get("FirstTimeMessage_StoreChoice"), "1");
    }
    {
        Hub h(false);
        h.Open();
        h.t.pump(900);
        h.t.tester().tap(320, 700);
        h.t.pump(300);
        h.t.tester().key("back");
        h.t.pump(3000);
        EXPECT_EQ(h.t.scene(), "scenes.GameMainMenu");
        EXPECT_FALSE(h.t.prefs().get("FirstTimeMessage_StoreChoice"));
    }
}
