// The un-retire screen: price by comebacks, the status line and its gate, the comeback with the
// reload, failures, double taps and BACK.
#include "game/scenes/UnRetire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kUnRetire = "/wrestler/UnRetireWrestler";
const char* kLoad = "/api/manager?";

// One running game with a retired wrestler waiting. open() has to come first in each test, because
// it loads the hub, sets the figures and then opens the screen.
struct Screen {
    GameTester t;

    // wrestlers: the active roster; max: roster slots.
    void open(int comebacks, long long credits, int wrestlers = 3, int max = 5) {
        game::testing::SampleOptions o;
        o.wrestlers = wrestlers;
        o.maxWrestlers = max;
        t.prefs().set(game::pref::FirstTimeMessage_MainMenu, "1");
        t.loadToHub(game::testing::SampleManagerReply(o));
        // Built by hand, because this screen takes its wrestler from
        // CurrentManager.UnRetireWrestler and not from the manager reply. In play the Trophies
        // screen fills that field.
        auto retired = std::make_shared<game::Wrestler>();
        retired->WrestlerID = 777;
        retired->WrestlerName = "Old Timer";
        retired->Age = 33;
        retired->ComebackCount = comebacks;
        retired->IsRetired = true;
        CurrentManager.UnRetireWrestler = retired;
        // Set after the hub has loaded, so that the reply's figure does not replace it, and before
        // the scene opens, since the status line is worked out from it.
        CurrentManager.Credits = credits;
        game::OpenScene(game::scene::UnRetire, eng::SceneEffect::None, 0);
        t.pump(100);
        ASSERT_EQ(t.scene(), game::scene::UnRetire);
    }

    bool comebackOffered() { return bool(t.findText("COMEBACK")); }
};

}  // namespace

// The price doubles from 25000 up to 200000 at three comebacks and from there rises by 100000 each
// time, so four cost 300000 and not 400000. A negative count is priced like none.
TEST(ComebackPrice, RisesWithEveryComeback) {
    EXPECT_EQ(game::ComebackPrice(-4), 25000);
    EXPECT_EQ(game::ComebackPrice(0), 25000);
    EXPECT_EQ(game::ComebackPrice(1), 50000);
    EXPECT_EQ(game::ComebackPrice(2), 100000);
    EXPECT_EQ(game::ComebackPrice(3), 200000);
    EXPECT_EQ(game::ComebackPrice(4), 300000);
    EXPECT_EQ(game::ComebackPrice(5), 400000);
}

TEST(UnRetireScreen, StatusLineAndComebackByCreditsThenRoster) {
    // The first case has exactly the price, which is enough; the second is one credit short of
    // 100000. The third has the money but 5 wrestlers in 5 slots. The fourth lacks both, and the
    // credits message wins, so credits are tested before the roster.
    struct Case {
        int comebacks;
        long long credits;
        int wrestlers, max;
        const char* status;
        const char* priceLine;
    } cases[] = {
        {0, 25000, 3, 5, "Tap COMEBACK to bring him back",
         "Bring this wrestler out of retirement for 25000 Credits"},
        {2, 99999, 3, 5, "Not Enough Credits", "Bring this wrestler out of retirement for 100000 Credits"},
        {0, 90000, 5, 5, "No Open Wrestler Spots on Team",
         "Bring this wrestler out of retirement for 25000 Credits"},
        {1, 100, 5, 5, "Not Enough Credits", "Bring this wrestler out of retirement for 50000 Credits"},
    };
    for (const Case& c : cases) {
        Screen s;
        s.open(c.comebacks, c.credits, c.wrestlers, c.max);
        EXPECT_TRUE(s.t.findText(c.status)) << c.status;
        EXPECT_TRUE(s.t.findText(c.priceLine)) << c.priceLine;
        EXPECT_TRUE(s.t.findText("He won't retire for at least 2 Quorvane Wrestling years"));
        // rfind with position 0 tests whether the text starts with "Tap". The button may be
        // offered in just the case whose status line invites the tap.
        EXPECT_EQ(s.comebackOffered(), std::string(c.status).rfind("Tap", 0) == 0) << c.status;
        // One status line at a time: the two messages that do not belong to the case must be
        // absent.
        for (const char* other :
             {"Tap COMEBACK to bring him back", "Not Enough Credits", "No Open Wrestler Spots on Team"})
            if (std::string(other) != c.status) {
                EXPECT_FALSE(s.t.findText(other)) << c.status << " / " << other;
            }
        EXPECT_TRUE(s.t.findText("Old Timer"));
        EXPECT_TRUE(s.t.findText("DETAILS"));
        // The card here has the details button of the Trophies card but not its un-retire button.
        EXPECT_FALSE(s.t.findText("UN-RETIRE"));
        EXPECT_TRUE(s.t.findText(std::to_string(c.credits)));
    }
}

TEST(UnRetireScreen, ComebackSendsOnceReloadsAndOpensTheHub) {
    Screen s;
    s.open(0, 25000);
    ASSERT_TRUE(s.t.tapText("COMEBACK"));
    // The result of this tap is not checked, because the overlay may take it. What matters is the
    // count of one request below; a second one could charge for the comeback twice.
    s.t.tapText("COMEBACK");  // the second of a quick pair, and under the overlay
    s.t.pump(50);
    EXPECT_TRUE(s.t.findText("Unretiring Wrestler..."));
    ASSERT_EQ(s.t.requestCount(kUnRetire), 1u);
    EXPECT_NE(s.t.lastUrl(kUnRetire).find("WrestlerID=777"), std::string::npos);
    EXPECT_NE(s.t.lastUrl(kUnRetire).find("ManagerID=mgr-secret-0001"), std::string::npos);
    // Compared as a difference, because reaching the hub may already have sent a load of its own.
    const size_t loads = s.t.requestCount(kLoad);
    // The reply is not read: even a refusal in an ordinary reply goes on to the reload.
    ASSERT_TRUE(s.t.reply(kUnRetire, "false"));
    s.t.pump(50);
    ASSERT_EQ(s.t.requestCount(kLoad), loads + 1);
    ASSERT_TRUE(s.t.reply(kLoad, game::testing::SampleManagerReply()));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
}

TEST(UnRetireScreen, AFailedComebackOrReloadOpensTheErrorScreen) {
    // The first pass fails the comeback itself. The second answers it and fails the reload that
    // follows, which must end on the same error screen.
    for (bool reloadFails : {false, true}) {
        Screen s;
        s.open(0, 25000);
        ASSERT_TRUE(s.t.tapText("COMEBACK"));
        s.t.pump(50);
        if (reloadFails) {
            ASSERT_TRUE(s.t.reply(kUnRetire, "true"));
            // Lets the reload go out, so that there is a request to fail.
            s.t.pump(50);
            ASSERT_TRUE(s.t.failRequest(kLoad));
        } else {
            ASSERT_TRUE(s.t.failRequest(kUnRetire));
        }
        s.t.pump(400);
        EXPECT_EQ(s.t.scene(), game::scene::ServerError) << reloadFails;
    }
}

TEST(UnRetireScreen, TheBackKeyWaitsForTheComebacksAnswerAndItsReload) {
    Screen s;
    s.open(0, 25000);
    ASSERT_TRUE(s.t.tapText("COMEBACK"));
    s.t.pump(50);
    // The key press is accepted, yet the scene must stay: leaving now would show the hub with
    // figures from before the comeback.
    ASSERT_TRUE(s.t.tester().key("back"));
    s.t.pump(400);
    ASSERT_EQ(s.t.scene(), game::scene::UnRetire);
    // Taken while the comeback is still unanswered. One more load after the answer shows that the
    // key press did not break the chain from comeback to reload.
    const size_t loads = s.t.requestCount(kLoad);
    ASSERT_TRUE(s.t.reply(kUnRetire, "true"));
    s.t.pump(400);
    EXPECT_EQ(s.t.requestCount(kLoad), loads + 1);  // the hub will show the server's figures
}

TEST(UnRetireScreen, DetailsOpensThePopupOverThisScreen) {
    Screen s;
    s.open(0, 25000);
    // Makes sure the text is not on the screen already, so that finding it later proves the popup
    // is open.
    ASSERT_FALSE(s.t.findText("World Rank"));
    ASSERT_TRUE(s.t.tapText("DETAILS"));
    s.t.pump(600);
    EXPECT_EQ(s.t.scene(), game::scene::UnRetire);
    // The popup writes the name in capitals, which tells it from the "Old Timer" on the card
    // underneath.
    EXPECT_TRUE(s.t.findText("OLD TIMER"));
    EXPECT_TRUE(s.t.findText("World Rank"));
    EXPECT_EQ(CurrentManager.CurrentWrestler, CurrentManager.UnRetireWrestler);
}

TEST(UnRetireScreen, BackReturnsToTrophies) {
    Screen s;
    // 100 credits are too few for a comeback, so BACK is shown to work without one.
    s.open(0, 100);
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleBack.png"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::Trophies);
}

TEST(UnRetireScreen, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    Screen s;
    // One comeback makes the price 50000, and 90000 covers it, so the picture shows the screen
    // with the comeback on offer.
    s.open(1, 90000);
    s.t.pump(500);
    EXPECT_TRUE(s.t.tester().screenshot(std::string(dir) + "/unretire.png"));
}
