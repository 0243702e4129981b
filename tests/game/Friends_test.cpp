// The friends screen: its rows, another manager's wrestlers, and adding a friend by name.
#include "game/scenes/Friends.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/TextField.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/CompeteTestSupport.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kAdd = "/ManagerController/AddFriendByName";

// Starts a game with a given friends list and opens the friends screen on it. A test calls load
// first and open after it, then works through the dialog helpers.
class FriendsTest : public ::testing::Test {
  protected:
    void load(const std::string& friends) {
        game::testing::SampleOptions o;
        o.friends = friends;
        t.loadToHub(game::testing::SampleManagerReply(o));
    }
    void open(const std::string& from = game::scene::GameMainMenu) {
        // BACK on the friends screen leads to LastScene, so it is set before the screen is opened.
        game::LastScene = from;
        game::OpenScene(game::scene::Friends, eng::SceneEffect::None, 0);
        t.pump(0);
    }
    bool has(const std::string& text) { return game::testing::CountTexts(t.tester().stage(), text) > 0; }
    // The dialog's OK: lit when fully opaque.
    float okAlpha() {
        auto ok = t.findImage("images/ButtonCircleOk.png");
        // The dimming lies on the group around the image, hence the parent's alpha. Without a
        // dialog the result is -1, which no expected value matches.
        return ok ? ok->parent()->alpha : -1;
    }
    void typeInto(const std::string& text) {
        t.tester().typeText(text);
        t.pump(0);
    }
    // Opens the add dialog, types the name and touches OK.
    void askToAdd(const std::string& name) {
        // The dialog has to be open before typing, since the text goes to whatever field holds the
        // focus.
        t.tapImage("images/ButtonCircleFriend.png");
        t.pump(0);
        typeInto(name);
        t.tapImage("images/ButtonCircleOk.png");
        t.pump(0);
    }
    GameTester t;
};

// Deliberately out of ranking order: 41, 12, 40. The list includes the manager's own row, so two
// friends make three entries.
const char* kTwoFriends =
    R"([{"ManagerName": "Buddy", "WeeklyCredits": 100, "Ranking": 41, "MinutesSinceLastLogin": 90},)"
    R"( {"ManagerName": "Pal", "WeeklyCredits": 900, "Ranking": 12, "MinutesSinceLastLogin": 2000},)"
    R"( {"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0}])";

TEST_F(FriendsTest, RowsInRankingOrderWithTheOwnRowHighlighted) {
    load(kTwoFriends);
    open();
    // The rows come from the list loaded at the start; opening the screen sends no request.
    EXPECT_EQ(t.requestCount("/ManagerController/"), 0u);
    auto pal = t.findText("Pal"), own = t.findText("Test Manager"), buddy = t.findText("Buddy");
    ASSERT_TRUE(pal && own && buddy);
    EXPECT_LT(pal->contentBounds().yMin, own->contentBounds().yMin);
    EXPECT_LT(own->contentBounds().yMin, buddy->contentBounds().yMin);
    // 2000 minutes are one day of 1440 and 560 more, which is 9 hours and 20 minutes. Buddy's 90
    // make 1 hour 30 minutes.
    EXPECT_TRUE(has("Last Login: 1 days 9 hours 20 minutes ago"));
    EXPECT_TRUE(has("Last Login: 1 hours 30 minutes ago"));
    EXPECT_FALSE(has("Last Login: 0 minutes ago"));  // no login line on the own row
    EXPECT_TRUE(has("#12"));
    EXPECT_TRUE(has("900"));
    // Counted from 1 in the sorted list: Pal 12, the manager 40, Buddy 41.
    EXPECT_EQ(CurrentManager.FriendsListRanking, 2);
}

TEST_F(FriendsTest, AManagerWithoutFriendsSeesHisOwnRowAndBackReturnsWhereHeCameFrom) {
    load(
        R"([{"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0}])");
    open(game::scene::Settings);
    EXPECT_TRUE(has("Test Manager"));
    EXPECT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::Settings);
    // The same way back once more from another origin, so that a fixed target for BACK could not
    // pass.
    open(game::scene::GameMainMenu);
    EXPECT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::GameMainMenu);
}

TEST_F(FriendsTest, AnotherManagersWrestlersOrTheErrorScreen) {
    load(kTwoFriends);
    open();
    ASSERT_TRUE(t.tapText("Pal"));
    t.pump(0);
    EXPECT_TRUE(t.findText("Getting Wrestler List..."));
    t.reply("GetWrestlersFromManager",
            R"([{"WrestlerName": "Pal's Pick", "ManagerName": "", "Age": 22, "Wins": 1, "Losses": 2}])");
    t.pump(0);
    EXPECT_TRUE(t.findText("Pal Wrestlers"));
    EXPECT_TRUE(has("#1) Pal's Pick"));

    // Goes to the hub and opens the friends screen anew, since the wrestler list has taken its
    // place. The second request is then made to fail.
    game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
    t.pump(400);
    open();
    ASSERT_TRUE(t.tapText("Buddy"));
    t.pump(0);
    t.failRequest("GetWrestlersFromManager");
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::ServerError);
}

TEST_F(FriendsTest, OkLightsAtThreeBytesAndSendsTheNameAsTyped) {
    load(kTwoFriends);
    open();
    ASSERT_TRUE(t.tapImage("images/ButtonCircleFriend.png"));
    t.pump(0);
    EXPECT_TRUE(t.findText("Enter the Manager Name you would like to add"));
    EXPECT_FLOAT_EQ(okAlpha(), 0.4f);
    typeInto("Ab");
    EXPECT_FLOAT_EQ(okAlpha(), 0.4f);
    EXPECT_TRUE(t.tapImage("images/ButtonCircleOk.png"));  // dimmed: inert
    t.pump(0);
    EXPECT_EQ(t.requestCount(kAdd), 0u);
    // Two backspaces empty the field of "Ab", so that the next text consists of blanks alone.
    t.tester().key("backspace");
    t.tester().key("backspace");
    t.pump(0);
    typeInto("   ");  // three blanks
    // Unlike the name of a new manager, this one is not trimmed: three blanks are three bytes and
    // light the button.
    EXPECT_FLOAT_EQ(okAlpha(), 1.0f);
    t.tester().key("backspace");
    t.pump(0);
    EXPECT_FLOAT_EQ(okAlpha(), 0.4f);
    typeInto(" ");
    EXPECT_TRUE(t.tapImage("images/ButtonCircleOk.png"));
    t.pump(0);
    EXPECT_TRUE(t.findText("Adding Friend..."));
    ASSERT_EQ(t.requestCount(kAdd), 1u);
    // The blanks arrive as three %20, which shows that nothing was cut off on the way.
    EXPECT_NE(t.lastUrl(kAdd).find("&FriendName=%20%20%20"), std::string::npos);
}

TEST_F(FriendsTest, TheTypedNameIsCappedAndTravelsPercentEncoded) {
    load(kTwoFriends);
    open();
    t.tapImage("images/ButtonCircleFriend.png");
    t.pump(0);
    // Has the characters with a meaning in an address among its first twenty, and runs well past
    // that limit to test the cap.
    typeInto("A&B=C?D#E%F/G H+IJKLMNOPQRSTUVWXYZ");
    t.tapImage("images/ButtonCircleOk.png");
    t.pump(0);
    const std::string url = t.lastUrl(kAdd);
    // 11 is the length of "FriendName=". The rest of the address is taken whole, so this relies on
    // the name being the last parameter.
    const std::string sent = url.substr(url.find("FriendName=") + 11);
    EXPECT_EQ(sent, "A%26B%3DC%3FD%23E%25F%2FG%20H%2BIJKL");  // the first twenty characters
}

TEST_F(FriendsTest, ARefusalClosesTheDialogAndLeavesTheList) {
    load(kTwoFriends);
    open();
    t.tapImage("images/ButtonCircleFriend.png");
    t.pump(0);
    typeInto("Nobody");
    t.tapImage("images/ButtonCircleOk.png");
    t.pump(0);
    // An empty array is the server's refusal. It must not be taken for a new, empty friends list,
    // so the three entries stay.
    t.reply(kAdd, "[]");
    t.pump(0);
    EXPECT_EQ(t.findText("Adding Friend..."), nullptr);
    EXPECT_EQ(t.findText("Enter the Manager Name you would like to add"), nullptr);
    EXPECT_EQ(t.scene(), game::scene::Friends);
    EXPECT_EQ(CurrentManager.AllManagerFriends.size(), 3u);
    EXPECT_TRUE(has("Buddy"));
    EXPECT_TRUE(t.findImage("images/ButtonCircleFriend.png"));
}

TEST_F(FriendsTest, AnAddRedrawsTheListInRankingOrderAndTheHubRankingFits) {
    load(
        R"([{"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0}])");
    // The value while the list holds nobody but the manager himself, so there is no place among
    // friends to show.
    EXPECT_EQ(CurrentManager.FriendsListRanking, -99);
    open(game::scene::Settings);
    askToAdd("Rival");
    t.reply(
        kAdd,
        R"([{"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0},)"
        R"( {"ManagerName": "Rival", "WeeklyCredits": 5000, "Ranking": 3, "MinutesSinceLastLogin": 61}])");
    t.pump(0);
    auto rival = t.findText("Rival"), own = t.findText("Test Manager");
    ASSERT_TRUE(rival && own);
    EXPECT_LT(rival->contentBounds().yMin, own->contentBounds().yMin);
    EXPECT_TRUE(has("Last Login: 1 hours 1 minutes ago"));
    // The reply names Rival second, so the stored list itself was sorted and not just the rows on
    // screen.
    EXPECT_EQ(CurrentManager.AllManagerFriends.front().ManagerName, "Rival");
    EXPECT_EQ(CurrentManager.FriendsListRanking, 2);
    // The new friend's wrestlers open like anyone else's.
    ASSERT_TRUE(t.tapText("Rival"));
    t.pump(0);
    EXPECT_NE(t.lastUrl("GetWrestlersFromManager").find("ManagerName=Rival"), std::string::npos);
}

TEST_F(FriendsTest, AnAddAnsweredAfterLeavingStillRanksTheListForTheHub) {
    load(
        R"([{"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0}])");
    open();
    askToAdd("Rival");
    // Leaves while the request is still open, so the answer arrives without a friends screen to
    // redraw.
    game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
    t.pump(100);
    t.reply(
        kAdd,
        R"([{"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 40, "MinutesSinceLastLogin": 0},)"
        R"( {"ManagerName": "Rival", "WeeklyCredits": 5000, "Ranking": 3, "MinutesSinceLastLogin": 61}])");
    t.pump(100);
    ASSERT_EQ(CurrentManager.AllManagerFriends.size(), 2u);
    EXPECT_EQ(CurrentManager.AllManagerFriends.front().ManagerName, "Rival");
    EXPECT_EQ(CurrentManager.FriendsListRanking, 2);
    // Leaves the hub and returns so that it is drawn again from the updated ranking: second of
    // two, "#2/2".
    game::OpenScene(game::scene::Settings, eng::SceneEffect::None, 0);
    t.pump(400);
    game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
    t.pump(400);
    EXPECT_TRUE(has("#2/2"));
}

TEST_F(FriendsTest, CancelClosesAndLeavingWhileAddingChangesNothing) {
    load(kTwoFriends);
    open();
    t.tapImage("images/ButtonCircleFriend.png");
    t.pump(0);
    typeInto("Someone");
    // CANCEL uses the same picture as the screen's BACK, so the check that follows looks for the
    // dialog being gone.
    EXPECT_TRUE(t.tapImage("images/ButtonCircleBack.png"));  // the dialog's CANCEL
    t.pump(0);
    EXPECT_EQ(t.findText("Enter the Manager Name you would like to add"), nullptr);
    EXPECT_EQ(t.requestCount(kAdd), 0u);

    t.tapImage("images/ButtonCircleFriend.png");
    t.pump(0);
    typeInto("Someone");
    t.tapImage("images/ButtonCircleOk.png");
    t.pump(0);
    game::OpenScene(game::scene::GameMainMenu, eng::SceneEffect::None, 0);
    t.pump(100);
    // A late answer may update the list but must not bring the friends screen back or disturb the
    // hub.
    t.reply(kAdd,
            R"([{"ManagerName": "Someone", "WeeklyCredits": 1, "Ranking": 1, "MinutesSinceLastLogin": 1}])");
    t.pump(400);
    EXPECT_EQ(t.scene(), game::scene::GameMainMenu);
}

}  // namespace
