// The staff screen: the four states of a post, the time a member has left, hiring into an empty
// post and upgrading, and what a failed or abandoned hire leaves.
#include "game/scenes/Staff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::Card;
using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kUseCard = "/ManagerPackController/UseStaffCard";
// The time texts in these tests are measured from this moment, not from the machine's clock.
// Moving it shifts every expected "Available for" text below.
const char* kNow = "2026-12-27T12:00:00";

// Type 6 marks a staff card, and its Params holds the post it fills: 1 is Trainer, 2 Recruiter, 3
// Scout. Quality uses the same scale as a post's level, from 1 for Bronze to 4 for Diamond, so
// StaffCardOf(22, 3, 3) is a Gold Scout.
Card StaffCardOf(long long id, int role, int quality) {
    Card c;
    c.ManagerCardID = id;
    c.CardType = 6;
    c.CardQuality = quality;
    c.Params = role;
    return c;
}

// Builds the server's answer to a hire, which carries all three posts and not just the one that
// changed. The expiries go in unescaped, so a quote inside one would break the JSON.
std::string Levels(int trainer, const std::string& trainerExpiry, int recruiter,
                   const std::string& recruiterExpiry, int scout, const std::string& scoutExpiry) {
    return R"({"TrainerLevel": )" + std::to_string(trainer) + R"(, "TrainerExpiry": ")" + trainerExpiry +
           R"(", "RecruiterLevel": )" + std::to_string(recruiter) + R"(, "RecruiterExpiry": ")" +
           recruiterExpiry + R"(", "ScoutLevel": )" + std::to_string(scout) + R"(, "ScoutExpiry": ")" +
           scoutExpiry + R"("})";
}

class StaffTest : public ::testing::Test {
  protected:
    // The record is a global, so the posts and cards are cleared here for each test to set its
    // own. This comes after the load, which fills the same record. The expiries are left as
    // loaded, so a test that fills a post also sets its expiry.
    void SetUp() override {
        t.loadToHub(game::testing::SampleManagerReply());
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        CurrentManager.ServerDateTime = kNow;
        CurrentManager.TrainerLevel = CurrentManager.RecruiterLevel = CurrentManager.ScoutLevel = 0;
        CurrentManager.ManagerCards.clear();
    }

    // Set the record up before calling this, as the screen takes its posts and offers from it. The
    // ASSERT ends only this helper when it fails; the calling test runs on.
    void Open() {
        game::OpenScene("scenes.Staff", eng::SceneEffect::None, 0);
        t.pump(1);
        ASSERT_EQ(t.scene(), "scenes.Staff");
    }

    // Sends a whole touch, with a frame after each phase. True means only that the text was on
    // screen, not that anything answered, so callers check the effect separately.
    bool TouchDown(const std::string& text) {
        auto o = t.findText(text);
        if (!o) return false;
        t.tester().touch(o, eng::TouchPhase::Began);
        t.pump(1);
        t.tester().touch(o, eng::TouchPhase::Ended);
        t.pump(1);
        return true;
    }

    GameTester t;
};

// The limits are exclusive: hours appear only above 3600 s and days only above 86400 s. That is
// why 3600 reads "60 minutes" while 3601 reads "1 hours 0 minutes". Leftover seconds are dropped:
// in the 7-day row 125 s gives 2 minutes. Negative and absent times read as zero.
TEST(StaffTimeLeft, ReadsLikeTheDayHourMinuteText) {
    const struct {
        std::optional<long long> seconds;
        const char* text;
    } cases[] = {
        {59, "0 minutes"},
        {3600, "60 minutes"},
        {3601, "1 hours 0 minutes"},
        {86400, "24 hours 0 minutes"},
        {86401, "1 days 0 hours 0 minutes"},
        {7 * 86400 + 3 * 3600 + 125, "7 days 3 hours 2 minutes"},
        {0, "0 minutes"},
        {-1, "0 minutes"},
        {-90000, "0 minutes"},
        {std::nullopt, "0 minutes"},
    };
    // The missing time is printed as -999999 in a failure message, a value that no row uses.
    for (const auto& c : cases)
        EXPECT_EQ(game::StaffTimeLeftText(c.seconds), c.text) << (c.seconds ? *c.seconds : -999999);
}

// The three posts cover a time still running, one already past and one that can't be parsed. All
// have a level above 0, so each counts as filled and shows a time even when none is left.
TEST_F(StaffTest, TimeLeftCountsFromTheLoadsServerTime) {
    CurrentManager.TrainerLevel = 2;
    CurrentManager.TrainerExpiry = "2026-12-28T12:00:01";  // 86401 s after the load
    CurrentManager.RecruiterLevel = 1;
    CurrentManager.RecruiterExpiry = "2026-12-27T11:00:00";  // ran out after the load
    CurrentManager.ScoutLevel = 3;
    CurrentManager.ScoutExpiry = "not a date";
    Open();
    EXPECT_TRUE(t.findText("Available for 1 days 0 hours 0 minutes"));
    // These two are the Recruiter, whose time is 3600 s in the past, and the Scout with the
    // unreadable date.
    EXPECT_EQ(t.tester().findTexts("Available for 0 minutes").size(), 2u);
}

// A post at level 0 with no card to fill it shows "None", offers no hire and ignores a touch.
TEST_F(StaffTest, EmptyPostWithoutCardsOffersNothing) {
    Open();
    EXPECT_EQ(t.tester().findTexts("None").size(), 3u);
    EXPECT_TRUE(t.findText("Trainers increase the chance that your wrestler's skills will"));
    EXPECT_FALSE(t.findText("Touch to"));
    EXPECT_FALSE(t.findText("Available for 0 minutes"));
    EXPECT_TRUE(TouchDown("None"));
    EXPECT_EQ(t.requestCount(kUseCard), 0u);
    EXPECT_FALSE(t.findText("Hiring Staff..."));
}

TEST_F(StaffTest, EmptyPostHiresWithTheFirstBestCard) {
    // Cards 11, 13 and 14 fit the empty Recruiter's post. 13 and 14 tie at quality 3 and beat 11,
    // and the earlier of the two must win. Card 12 is better still but is a Trainer.
    CurrentManager.ManagerCards = {StaffCardOf(11, 2, 2), StaffCardOf(12, 1, 4), StaffCardOf(13, 2, 3),
                                   StaffCardOf(14, 2, 3)};
    CurrentManager.TrainerLevel = 1;
    CurrentManager.TrainerExpiry = "2026-12-28T12:00:00";
    Open();
    EXPECT_TRUE(t.findText("Touch to"));
    EXPECT_TRUE(t.findText("Select"));
    // The Trainer at Bronze holds a Diamond card: his offer; the Recruiter's post is empty.
    EXPECT_TRUE(t.findText("You have a DIAMOND Trainer available"));

    // The hire acts on the touch's first phase.
    auto card = t.findText("Touch to");
    t.tester().touch(card, eng::TouchPhase::Began);
    t.pump(1);
    ASSERT_EQ(t.requestCount(kUseCard), 1u);
    EXPECT_NE(t.lastUrl(kUseCard).find("ManagerCardID=13"), std::string::npos) << t.lastUrl(kUseCard);
    EXPECT_TRUE(t.findText("Hiring Staff..."));
    t.tester().touch(card, eng::TouchPhase::Ended);

    // The layer takes every touch: neither UPGRADE nor BACK answers while the hire is out.
    EXPECT_TRUE(TouchDown("UPGRADE"));
    EXPECT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    // Elsewhere 400 ms is enough for BACK to change the scene, so staying on this screen after it
    // shows that the tap had no effect.
    t.pump(400);
    EXPECT_EQ(t.requestCount(kUseCard), 1u);
    EXPECT_EQ(t.scene(), "scenes.Staff");

    // Hired some hours after the load for a week: more than seven days from the load's time.
    ASSERT_TRUE(t.reply(kUseCard, Levels(1, "2026-12-28T12:00:00", 3, "2027-01-03T15:00:00", 0, "")));
    t.pump(1);
    EXPECT_FALSE(t.findText("Hiring Staff..."));
    // From 27 December 12:00 to 3 January 15:00 is 7 days and 3 hours. The count still starts at
    // the load's server time, although the hire came later.
    EXPECT_TRUE(t.findText("Available for 7 days 3 hours 0 minutes"));
    EXPECT_FALSE(t.findText("Touch to"));
    // The description stays for a post that was empty, the other posts are as drawn, and the used
    // card is still among the small cards.
    EXPECT_TRUE(t.findText("Recruiters improve the quality of wrestlers when opening"));
    EXPECT_TRUE(t.findText("You have a DIAMOND Trainer available"));
    // A hire leaves the record's card list alone, so the used card 13 is still counted.
    EXPECT_EQ(CurrentManager.ManagerCards.size(), 4u);
    EXPECT_EQ(t.tester().findTexts("Available for 0 minutes").size(), 0u);
    // The new face no longer hires.
    EXPECT_TRUE(TouchDown("RECRUITER"));
    EXPECT_EQ(t.requestCount(kUseCard), 1u);
}

// An offer needs a card of strictly higher quality than the post's level. An equal one, such as
// Gold for Gold, is not enough.
TEST_F(StaffTest, UpgradeOnlyForABetterCard) {
    // Scout at Silver with a Gold card: an offer; Trainer at Gold with Gold cards only, Recruiter at
    // Diamond with a Diamond card: none.
    CurrentManager.ManagerCards = {StaffCardOf(21, 1, 3), StaffCardOf(22, 3, 3), StaffCardOf(23, 1, 3),
                                   StaffCardOf(24, 2, 4)};
    CurrentManager.TrainerLevel = 3;
    CurrentManager.RecruiterLevel = 4;
    CurrentManager.ScoutLevel = 2;
    CurrentManager.TrainerExpiry = CurrentManager.RecruiterExpiry = CurrentManager.ScoutExpiry =
        "2026-12-27T13:00:00";
    Open();
    EXPECT_TRUE(t.findText("You have a GOLD Scout available"));
    EXPECT_TRUE(t.findText("Touch Upgrade to hire new Scout"));
    EXPECT_EQ(t.tester().findTexts("UPGRADE").size(), 1u);
    EXPECT_FALSE(t.findText("Touch Upgrade to hire new Trainer"));
    EXPECT_FALSE(t.findText("Touch Upgrade to hire new Recruiter"));
    EXPECT_TRUE(t.findText("Trainers increase the chance that your wrestler's skills will"));
    EXPECT_FALSE(t.findText("the chance they will have a consistency penalty"));

    ASSERT_TRUE(TouchDown("UPGRADE"));
    ASSERT_EQ(t.requestCount(kUseCard), 1u);
    EXPECT_NE(t.lastUrl(kUseCard).find("ManagerCardID=22"), std::string::npos);
    // Only the Scout changes in this answer, from 2 to 3. His new expiry is exactly seven days
    // after the load's time, which gives the 7 days 0 hours 0 minutes expected below.
    ASSERT_TRUE(t.reply(
        kUseCard, Levels(3, "2026-12-27T13:00:00", 4, "2026-12-27T13:00:00", 3, "2027-01-03T12:00:00")));
    t.pump(1);
    EXPECT_FALSE(t.findText("UPGRADE"));
    EXPECT_FALSE(t.findText("You have a GOLD Scout available"));
    EXPECT_TRUE(t.findText("Available for 7 days 0 hours 0 minutes"));
    // Trainer and Recruiter run out at 13:00, 3600 s after the load. That is not above the hour
    // limit, so it reads as 60 minutes.
    EXPECT_EQ(t.tester().findTexts("Available for 60 minutes").size(), 2u);
    EXPECT_EQ(CurrentManager.ScoutLevel, 3);
}

// The bodies sent are valid JSON but not objects, and they must end like a request that fails
// outright: on the error screen, with the post still empty.
TEST_F(StaffTest, AFailedHireOpensTheConnectionErrorScreen) {
    for (const char* answer : {"", "null", "[1,2]", "\"yes\""}) {
        CurrentManager.ManagerCards = {StaffCardOf(31, 1, 2)};
        CurrentManager.TrainerLevel = 0;
        Open();
        ASSERT_TRUE(TouchDown("Touch to")) << answer;
        if (*answer)
            ASSERT_TRUE(t.reply(kUseCard, answer));
        else
            ASSERT_TRUE(t.failRequest(kUseCard));
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.ServerError") << answer;
        EXPECT_EQ(CurrentManager.TrainerLevel, 0) << answer;
        // Leaves the error screen, so that the next round opens the staff screen from the hub
        // again.
        game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
        t.pump(1);
    }
}

// The key is reported as handled, yet the screen stays while the request is out. Once the request
// fails, the error screen opens, not the hub the key would have led to.
TEST_F(StaffTest, TheBackKeyWaitsForTheHiresAnswer) {
    CurrentManager.ManagerCards = {StaffCardOf(41, 3, 1)};
    Open();
    ASSERT_TRUE(TouchDown("Touch to"));
    ASSERT_EQ(t.requestCount(kUseCard), 1u);
    EXPECT_TRUE(t.tester().key("back"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.Staff");
    ASSERT_TRUE(t.failRequest(kUseCard));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(StaffTest, BackSlidesLeftToTheHub) {
    Open();
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    // Stops part way through the slide, while the hub is still off its final place. The 300 ms
    // further down let it finish.
    t.pump(100);
    // Sliding left, the hub comes in from the right.
    auto* hub = t.app().scenes().findScene("scenes.GameMainMenu");
    ASSERT_TRUE(hub);
    EXPECT_GT(hub->view()->x, 0);
    t.pump(300);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
}

}  // namespace
