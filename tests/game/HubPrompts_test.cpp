// What the hub lays over itself when shown: news cards, the rate prompt and its reward, the
// fire advice and the first-time talk.
#include "game/scenes/HubPrompts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;
using game::testing::SampleManagerReply;
using game::testing::SampleOptions;

namespace {

// Parts of request addresses, used to pick out a request when counting, answering or failing it.
const char* kClear = "/ManagerController/ClearManagerEvents";
const char* kReward = "/ManagerController/RewardForRate";
const char* kNext = "images/ButtonCircleNext.png";

// Launch to the hub with nothing due: the first-time talk given, the rate prompt answered.
void ToHub(GameTester& t, const SampleOptions& o = {}) {
    // Both flags must be stored before the load, because the hub decides what to lay over itself
    // when it is shown. Tests that want a prompt remove the flag afterwards and call Revisit.
    t.prefs().set("FirstTimeMessage_MainMenu", "1");
    t.prefs().set("ShownRatingDialog", "1");
    t.loadToHub(SampleManagerReply(o));
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
}

// Leaves the hub and opens it again. Changes to CurrentManager, the preferences or
// MaxManagerEventID take effect on the prompts through such a new showing, so tests set them first
// and then call this.
void Revisit(GameTester& t) {
    game::OpenScene("scenes.Settings", eng::SceneEffect::None, 0);
    t.pump(50);
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(50);
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
}

// Kind 7 is the default here and shows as "Daily Login Bonus"; tests pass kind 2 for events that
// need only be counted.
game::ManagerEvent Event(long long id, int kind = 7) { return {id, kind, "", "2026-12-20T10:00:00"}; }

// Looks into the global broadcaster to see whether a set of cards or a request still waits for its
// event. A count above zero after closing or leaving would mean a listener was left behind.
size_t ListenersOf(const std::string& name) {
    size_t n = 0;
    for (const auto& e : game::broadcaster.listeners()) n += e.evt == name;
    return n;
}

// Texts on screen (visible or covered) starting with the prefix.
size_t CountTextsStarting(const eng::DisplayObject* obj, const std::string& prefix) {
    // Walks the tree depth first. The kind is checked before each static_cast, since only Text has
    // text() and only Group has children.
    size_t n = 0;
    if (obj->kind() == eng::ObjectKind::Text &&
        static_cast<const eng::Text*>(obj)->text().rfind(prefix, 0) == 0)
        ++n;
    if (obj->kind() == eng::ObjectKind::Group)
        for (const auto& c : static_cast<const eng::Group*>(obj)->children())
            n += CountTextsStarting(c.get(), prefix);
    return n;
}

// Works on whichever card is on top, and the pump gives it time to go before the next check or
// tap.
void CloseTopCard(GameTester& t) {
    ASSERT_TRUE(t.tapImage(kNext));
    t.pump(400);
}

// The rate prompt's conditions met: five wrestlers, the first with 11 wins, not yet rated.
void MakeRateable() {
    // Needs a loaded manager with at least one wrestler, and shows the prompt only if the test
    // asked for five and removed ShownRatingDialog. Eleven wins is the lowest number that passes,
    // as ten is refused in the case table below.
    game::CurrentManager.Wrestlers[0]->Wins = 11;
    game::CurrentManager.RatedApp = false;
}

// Sends only the start of a touch, without the lift, to show that the answer buttons act on the
// press. Returns false if the image isn't on screen.
bool TouchImage(GameTester& t, const std::string& path) {
    auto img = t.findImage(path);
    return img && t.tester().touch(img, eng::TouchPhase::Began);
}

}  // namespace

TEST(HubNews, NewerEventsShowAsCardsInOrderThenOneClearRequest) {
    GameTester t;
    ToHub(t);
    // The ids are deliberately out of order, with the highest in the middle, so that taking the
    // last entry as the newest would be noticed.
    game::CurrentManager.ManagerEvents = {Event(5), Event(9, 2), Event(7, 2)};

    // All shown already in this run: nothing.
    game::MaxManagerEventID = 9;
    Revisit(t);
    t.pump(500);
    EXPECT_FALSE(t.findText("1/3"));
    EXPECT_FALSE(t.findText("1/1"));
    EXPECT_EQ(ListenersOf("AllManagerEvents_Completed"), 0u);

    // Only the events above the mark count.
    game::MaxManagerEventID = 6;
    Revisit(t);
    t.pump(400);
    // With the mark at 6, events 9 and 7 pass and 5 does not. Both cards are found at once,
    // because they lie stacked and are not made one after another.
    EXPECT_TRUE(t.findText("1/2"));
    EXPECT_TRUE(t.findText("2/2"));
    EXPECT_FALSE(t.findText("Daily Login Bonus"));  // event 5 is old news

    game::MaxManagerEventID = 4;
    Revisit(t);
    t.pump(400);
    ASSERT_TRUE(t.findText("1/3"));
    EXPECT_TRUE(t.findText("Daily Login Bonus"));  // card 1, on top
    // The hub below cannot be used meanwhile.
    t.tapImage("images/ButtonCircleStaff.png");
    // The tap's own result is not checked, as the cards may take it; the log tells whether the
    // Staff screen was opened.
    t.pump(50);
    EXPECT_FALSE(t.logContains("scenes.Staff"));

    CloseTopCard(t);
    EXPECT_FALSE(t.findText("1/3"));
    ASSERT_TRUE(t.findText("2/3"));
    CloseTopCard(t);
    ASSERT_TRUE(t.findText("3/3"));
    EXPECT_EQ(t.requestCount(kClear), 0u);
    // Two of three cards are closed and the mark is still 4. It moves only after the last card, so
    // news left halfway is not counted as read.
    EXPECT_EQ(game::MaxManagerEventID, 4);

    CloseTopCard(t);
    t.pump(60);
    EXPECT_FALSE(t.findText("3/3"));
    // The mark becomes the highest id, max(5, 9, 7) = 9, and not 7, the last in the list. The
    // clear request below must carry the same number.
    EXPECT_EQ(game::MaxManagerEventID, 9);
    ASSERT_EQ(t.requestCount(kClear), 1u);
    EXPECT_NE(t.lastUrl(kClear).find("LastMessageRead=9"), std::string::npos);
    EXPECT_NE(t.lastUrl(kClear).find("ManagerID=mgr-secret-0001"), std::string::npos);

    // The layer under the cards went with them.
    ASSERT_TRUE(t.tapImage("images/ButtonCircleStaff.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.Staff");
}

TEST(HubRate, PromptOnlyForAnExperiencedUnratedStable) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 5;
    ToHub(t, o);
    t.prefs().remove("ShownRatingDialog");
    // The first row meets all the conditions and each later row breaks just one: ten wins, four
    // wrestlers, rating unknown, already rated, already answered. An unknown rating therefore
    // counts against the prompt.
    struct Case {
        int wrestlers;
        int firstWins;
        std::optional<bool> rated;
        bool answered;
        bool shown;
    } cases[] = {
        {5, 11, false, false, true},         {5, 10, false, false, false}, {4, 11, false, false, false},
        {5, 11, std::nullopt, false, false}, {5, 11, true, false, false},  {5, 11, false, true, false},
    };
    // A copy of the full list, since a case cuts CurrentManager.Wrestlers down to four and the
    // next one needs five again. The entries are pointers, so firstWins is written to the same
    // first wrestler each time and must be set in each case.
    const auto all = game::CurrentManager.Wrestlers;
    for (const auto& c : cases) {
        game::CurrentManager.Wrestlers.assign(all.begin(), all.begin() + c.wrestlers);
        game::CurrentManager.Wrestlers[0]->Wins = c.firstWins;
        game::CurrentManager.RatedApp = c.rated;
        if (c.answered)
            t.prefs().set("ShownRatingDialog", "1");
        else
            t.prefs().remove("ShownRatingDialog");
        Revisit(t);
        EXPECT_EQ(bool(t.findText("Please take a moment to rate")), c.shown)
            << c.wrestlers << " wrestlers, " << c.firstWins << " wins";
    }
    // Leaving the hub takes the prompt away with it (it lies over the whole app).
    game::OpenScene("scenes.Settings", eng::SceneEffect::None, 0);
    t.pump(50);
    EXPECT_FALSE(t.findText("Please take a moment to rate"));
}

TEST(HubRate, NoStoresTheAnswerAndSendsNothing) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 5;
    ToHub(t, o);
    t.prefs().remove("ShownRatingDialog");
    MakeRateable();
    Revisit(t);
    ASSERT_TRUE(TouchImage(t, "images/ButtonCircleNo.png"));  // acts at the first touch
    // Checked without a pump in between: the answer is stored and the prompt gone as soon as the
    // touch is handled.
    EXPECT_EQ(t.prefs().get("ShownRatingDialog"), "1");
    EXPECT_FALSE(t.findText("Please take a moment to rate"));
    // Gives a delayed reward request time to show itself before the count is taken to be zero.
    t.pump(200);
    EXPECT_EQ(t.requestCount(kReward), 0u);
    Revisit(t);
    EXPECT_FALSE(t.findText("Please take a moment to rate"));
}

TEST(HubRate, YesOpensTheStoreAndTheRewardShowsEvenWhenTheRequestFails) {
    // Each pass starts its own GameTester, so the stored answer and the credits of the successful
    // pass don't carry over into the failing one.
    for (bool fail : {false, true}) {
        GameTester t;
        SampleOptions o;
        o.wrestlers = 5;
        o.credits = 5000;
        ToHub(t, o);
        t.prefs().remove("ShownRatingDialog");
        MakeRateable();
        Revisit(t);
        ASSERT_TRUE(TouchImage(t, "images/ButtonCircleOk.png"));
        EXPECT_EQ(t.prefs().get("ShownRatingDialog"), "1");
        EXPECT_TRUE(t.logContains("open url: https://store."));
        EXPECT_FALSE(t.findText("Please take a moment to rate"));
        // The store opens at the touch itself, but the reward request follows a little later; it
        // is counted once the clock has moved 60 ms.
        EXPECT_EQ(t.requestCount(kReward), 0u);
        t.pump(60);
        ASSERT_EQ(t.requestCount(kReward), 1u);
        // Cleared just before the answer, so that the check after it speaks only of what the
        // reward request did to the flag.
        game::CurrentManager.ServerError = false;
        if (fail)
            ASSERT_TRUE(t.failRequest(kReward));
        else
            ASSERT_TRUE(t.reply(kReward, "true"));
        t.pump(400);
        ASSERT_TRUE(t.findText("You have earned some credits!")) << fail;
        // Success and failure must both add 500 to the 5000 set above. The credit doesn't depend
        // on what the server says.
        EXPECT_EQ(game::CurrentManager.Credits, 5500);
        EXPECT_EQ(game::CurrentManager.WeeklyCredits, 1300);
        EXPECT_TRUE(t.findText("5500"));                 // the counter within a quarter second
        EXPECT_FALSE(game::CurrentManager.ServerError);  // the reward never reports a failure

        CloseTopCard(t);
        EXPECT_FALSE(t.findText("You have earned some credits!"));
        EXPECT_EQ(ListenersOf("AllManagerEvents_Completed"), 0u);
        ASSERT_TRUE(t.tapImage("images/ButtonCircleStaff.png"));  // the dim layer went too
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.Staff");
    }
}

TEST(HubRate, ClosingTheRewardCardLeavesTheNewsUnread) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 5;
    ToHub(t, o);
    t.prefs().remove("ShownRatingDialog");
    MakeRateable();
    // Both ids lie above the starting mark of 0, so two news cards wait under the rate prompt.
    game::CurrentManager.ManagerEvents = {Event(21, 2), Event(22, 2)};
    Revisit(t);
    t.pump(400);
    ASSERT_TRUE(t.findText("1/2"));
    ASSERT_TRUE(TouchImage(t, "images/ButtonCircleOk.png"));
    t.pump(60);
    ASSERT_TRUE(t.reply(kReward, "true"));
    t.pump(400);
    // The reward comes as a set of its own, numbered 1/1, on top of the news.
    ASSERT_TRUE(t.findText("1/1"));

    CloseTopCard(t);  // the reward card
    t.pump(100);
    EXPECT_FALSE(t.findText("1/1"));
    EXPECT_TRUE(t.findText("1/2"));
    // Reward and news cards share the same completion event. Closing the reward must not be taken
    // for the end of the news, which would move the mark to 22 and send the clear request with two
    // cards still unread.
    EXPECT_EQ(game::MaxManagerEventID, 0);
    EXPECT_EQ(t.requestCount(kClear), 0u);
    // The one listener left belongs to the news, which is still open; the reward's own has gone.
    EXPECT_EQ(ListenersOf("AllManagerEvents_Completed"), 1u);

    CloseTopCard(t);
    CloseTopCard(t);
    t.pump(60);
    EXPECT_EQ(game::MaxManagerEventID, 22);
    ASSERT_EQ(t.requestCount(kClear), 1u);
    EXPECT_NE(t.lastUrl(kClear).find("LastMessageRead=22"), std::string::npos);
}

TEST(HubRate, ARewardAnsweredAfterTheHubWasLeftShowsNothing) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 5;
    ToHub(t, o);
    t.prefs().remove("ShownRatingDialog");
    MakeRateable();
    Revisit(t);
    ASSERT_TRUE(TouchImage(t, "images/ButtonCircleOk.png"));
    // The request is out but unanswered when the hub is left. Leaving drops the listener, so the
    // reply that follows finds nobody to show a card or add the 500 credits.
    t.pump(60);
    game::OpenScene("scenes.Settings", eng::SceneEffect::None, 0);
    t.pump(50);
    EXPECT_EQ(ListenersOf("ServiceRatedAppListener_Completed"), 0u);
    ASSERT_TRUE(t.reply(kReward, "true"));
    t.pump(400);
    EXPECT_FALSE(t.findText("You have earned some credits!"));
    EXPECT_EQ(game::CurrentManager.Credits, 5000);
}

// The answer acts at the touch; lifting the same finger must not also tap the talk or the tiles
// under the prompt.
TEST(HubRate, TheAnsweringTapReachesNothingUnderThePrompt) {
    for (const char* answer : {"images/ButtonCircleOk.png", "images/ButtonCircleNo.png"}) {
        GameTester t;
        SampleOptions o;
        o.wrestlers = 5;
        ToHub(t, o);
        t.prefs().remove("ShownRatingDialog");
        // Makes the first-time talk due as well, so that it lies under the prompt and would move
        // on if the tap got through.
        t.prefs().remove("FirstTimeMessage_MainMenu");
        MakeRateable();
        Revisit(t);
        t.pump(900);
        // The talk has reached its first bubble, so a tap that leaks through would raise this to
        // 2.
        ASSERT_EQ(game::ConversationStage, 1);
        // A full tap this time, press and lift, unlike TouchImage: the prompt goes at the press,
        // and it is the lift that could land on what lay beneath.
        ASSERT_TRUE(t.tapImage(answer));
        t.pump(900);
        EXPECT_FALSE(t.findText("Please take a moment to rate")) << answer;
        EXPECT_EQ(game::ConversationStage, 1) << answer;
        auto view = t.app().scenes().findScene("scenes.GameMainMenu")->view();
        EXPECT_EQ(CountTextsStarting(view.get(), "Welcome, Manager!"), 1u) << answer;
        // The prompt is gone for good: the next tap moves the talk on.
        t.tester().tap(320, 700);
        t.pump(900);
        EXPECT_EQ(game::ConversationStage, 2) << answer;
    }
}

TEST(HubFire, WhoQualifies) {
    // Both the share of losses and the number of games count. 0-5 has lost everything and still
    // has too few games, while 2-4 at six games would need a worse share. 0-0 covers the wrestler
    // without games, where a plain share would divide by zero.
    struct Case {
        int wins, losses;
        bool advice;
    } cases[] = {
        {1, 5, true},   // 6 games, r about 0.82
        {2, 4, false},  // r about 0.66 needs more than 10 games
        {3, 8, true},   // 11 games, r about 0.72
        {4, 7, false},  // r about 0.63
        {0, 5, false},  // only 5 games
        {0, 0, false}, {0, 11, true}, {30, 70, true}, {10, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::FireAdviceQualifies(c.wins, c.losses), c.advice) << c.wins << "-" << c.losses;
}

TEST(HubFire, AdviceOnceThenTheFirstTimeTalkAndEachStoresOnlyItsOwnFlag) {
    GameTester t;
    ToHub(t);
    // Two losing wrestlers, a manager who has not had either talk.
    game::CurrentManager.Wrestlers[1]->Wins = 1;
    game::CurrentManager.Wrestlers[1]->Losses = 5;
    game::CurrentManager.Wrestlers[2]->Wins = 3;
    game::CurrentManager.Wrestlers[2]->Losses = 8;
    t.prefs().remove("FirstTimeMessage_MainMenu");
    // The advice must not have been given yet in this run, or the visit would prove nothing about
    // it.
    ASSERT_FALSE(game::FireWrestlerMessageShown);
    Revisit(t);
    t.pump(900);
    auto view = t.app().scenes().findScene("scenes.GameMainMenu")->view();
    EXPECT_EQ(CountTextsStarting(view.get(), "One of your wrestlers"), 1u);
    EXPECT_EQ(CountTextsStarting(view.get(), "Welcome, Manager!"), 1u);  // waiting underneath

    // The fire advice lies on top: its three bubbles first.
    for (int bubble = 2; bubble <= 3; ++bubble) {
        t.tester().tap(320, 700);
        t.pump(900);
        EXPECT_EQ(game::ConversationStage, bubble);
    }
    EXPECT_EQ(t.prefs().get("FirstTimeMessage_FireWrestler"), "1");
    EXPECT_TRUE(game::FireWrestlerMessageShown);
    // Both talks count on the shared ConversationStage. The covered talk sees the advice move
    // through its stages and must not store its own flag for them.
    EXPECT_FALSE(t.prefs().get("FirstTimeMessage_MainMenu"));

    t.tester().tap(320, 700);  // the advice tapped away
    t.pump(300);
    EXPECT_EQ(CountTextsStarting(view.get(), "One of your wrestlers"), 0u);
    EXPECT_FALSE(t.prefs().get("FirstTimeMessage_MainMenu"));

    // Then the first-time talk, whose flag goes down once its fifth bubble is in.
    for (int bubble = 2; bubble <= 5; ++bubble) {
        EXPECT_FALSE(t.prefs().get("FirstTimeMessage_MainMenu")) << bubble;
        t.tester().tap(320, 700);
        t.pump(900);
        EXPECT_EQ(game::ConversationStage, bubble);
    }
    EXPECT_EQ(t.prefs().get("FirstTimeMessage_MainMenu"), "1");

    // Given once per manager: the next visit has neither.
    t.tester().tap(320, 700);
    t.pump(300);
    Revisit(t);
    t.pump(900);
    // Fetched again, because the hub was left and reopened since the pointer was taken.
    view = t.app().scenes().findScene("scenes.GameMainMenu")->view();
    EXPECT_EQ(CountTextsStarting(view.get(), "One of your wrestlers"), 0u);
    EXPECT_EQ(CountTextsStarting(view.get(), "Welcome, Manager!"), 0u);
}

TEST(HubTalk, ALeftTalkStoresNothingAndComesBack) {
    GameTester t;
    ToHub(t);
    t.prefs().remove("FirstTimeMessage_MainMenu");
    Revisit(t);
    t.pump(900);
    // Three taps take the talk from bubble 1 to 4, one short of the fifth, at which the flag would
    // be stored.
    for (int i = 0; i < 3; ++i) {
        t.tester().tap(320, 700);
        t.pump(900);
    }
    EXPECT_EQ(game::ConversationStage, 4);
    game::OpenScene("scenes.Settings", eng::SceneEffect::None, 0);
    t.pump(50);
    // Five is the stage at which the hub's talk stores its flag. Setting it by hand after leaving
    // shows that nothing of the old talk still watches the shared counter.
    game::ConversationStage = 5;  // another screen's talk moving on
    t.pump(300);
    EXPECT_FALSE(t.prefs().get("FirstTimeMessage_MainMenu"));

    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(900);
    auto view = t.app().scenes().findScene("scenes.GameMainMenu")->view();
    // The talk left halfway starts again from its greeting, exactly once, with no second copy from
    // the first visit.
    EXPECT_EQ(CountTextsStarting(view.get(), "Welcome, Manager!"), 1u);
}
