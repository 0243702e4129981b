// The Quorvane training screen: caps and offers, the wait, the summary of gains, the reload and
// DONE, failures, and leaving before the request goes out.
#include "game/scenes/QuorvaneTraining.h"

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

// This and kLoad are pieces of request addresses. The tester uses them to count requests, answer
// them or make them fail, so they must keep matching what the game sends.
const char* kTrain = "/wrestler/TrainWrestler";
const char* kLoad = "/api/manager?";
// The names are spelled as the summary prints them, in the order of the reply's entries: entry 4,
// counted from 0, is Defense. Hit Points is not in the list and is checked on its own.
const char* kSkills[] = {"Aerial",    "Agility", "Charisma", "Consistency", "Defense",    "Endurance",
                         "Finishing", "Illegal", "Power",    "Recovery",    "Will Power", "Wrestling"};

struct Screen {
    GameTester t;

    // Brings up the training screen for the first sample wrestler with the given figures. The
    // figures go in after loadToHub, because that load fills CurrentManager, and before OpenScene,
    // so that the screen is built from them.
    void open(int maxTraining, int used, int thisYear, long long credits) {
        t.prefs().set(game::pref::FirstTimeMessage_MainMenu, "1");
        t.loadToHub(game::testing::SampleManagerReply());
        // w points at the record inside the list, so the writes below change the wrestler the
        // manager holds, and CurrentWrestler then shares that same record.
        auto w = CurrentManager.Wrestlers.at(0);
        w->MaxQuorvaneTraining = maxTraining;
        w->CurrentQuorvaneTraining = used;
        w->QuorvaneTrainingThisYear = thisYear;
        CurrentManager.Credits = credits;
        CurrentManager.CurrentWrestler = w;
        game::OpenScene(game::scene::QuorvaneTraining, eng::SceneEffect::None, 0);
        t.pump(100);
        // A failed ASSERT in a helper leaves the helper, not the test that called it, so later
        // checks in that test still run.
        ASSERT_EQ(t.scene(), game::scene::QuorvaneTraining);
    }

    bool lit(const std::string& caption) {
        // The shadowed caption: a dark shadow and a face, white when lit.
        bool white = false;
        // The search returns the shadow and the face together. One text with red above 0.9 is
        // enough, so a dark shadow does not hide a lit face.
        for (const auto& text : t.tester().findTexts(caption)) white = white || text->fill.r > 0.9f;
        return white;
    }

    // Presses an offer and lets the 3 s wait run out.
    void train(const std::string& caption) {
        ASSERT_TRUE(t.tapText(caption));
        // 100 ms more than the wait, so the request is already out when this returns and the
        // caller can answer it at once.
        t.pump(3100);
    }
};

}  // namespace

// The rows fit these sums: careerLeft is max less used, yearCap is the smaller of 30 and
// careerLeft plus thisYear, and yearLeft is yearCap less thisYear. For 40/38/3 that gives 2, then
// 2 + 3 = 5, then 5 - 3 = 2. An offer needs its sessions within yearLeft and 2500 credits for each
// session.
TEST(TrainingCaps, CareerAndYearlyCapsDecideTheOffers) {
    struct Case {
        int max, used, thisYear;
        long long credits;
        int L, Y, R;
        bool x1, x2, x5, x10;
    } cases[] = {
        {60, 50, 0, 25000, 10, 10, 10, true, true, true, true},
        {100, 20, 25, 25000, 80, 30, 5, true, true, true, false},
        {40, 38, 3, 25000, 2, 5, 2, true, true, false, false},
        {100, 0, 30, 25000, 100, 30, 0, false, false, false, false},
        {100, 0, 0, 12499, 100, 30, 30, true, true, false, false},   // credits one short of x5
        {100, 0, 0, 2500, 100, 30, 30, true, false, false, false},   // exactly the price of one
        {10, 12, 0, 25000, -2, -2, -2, false, false, false, false},  // more used than the cap
    };
    for (const Case& c : cases) {
        game::Wrestler w;
        w.MaxQuorvaneTraining = c.max;
        w.CurrentQuorvaneTraining = c.used;
        w.QuorvaneTrainingThisYear = c.thisYear;
        const auto caps = game::WorkOutTrainingCaps(w);
        EXPECT_EQ(caps.careerLeft, c.L) << c.max << "/" << c.used << "/" << c.thisYear;
        EXPECT_EQ(caps.yearCap, c.Y) << c.max << "/" << c.used << "/" << c.thisYear;
        EXPECT_EQ(caps.yearLeft, c.R) << c.max << "/" << c.used << "/" << c.thisYear;
        // expected and sessions run side by side, so the four flags of a row must stay in the
        // order x1, x2, x5, x10.
        const bool expected[] = {c.x1, c.x2, c.x5, c.x10};
        const int sessions[] = {1, 2, 5, 10};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game::TrainingOfferAvailable(caps, c.credits, sessions[i]), expected[i])
                << c.max << "/" << c.used << "/" << c.thisYear << " x" << sessions[i];
    }
}

TEST(TrainingReply, OnlyThirteenNumbersWithATrainedFirstEntryCount) {
    EXPECT_FALSE(game::ReadTrainingReply(std::nullopt).trained);
    EXPECT_FALSE(game::ReadTrainingReply(std::vector<double>(12, 1)).trained);
    EXPECT_FALSE(game::ReadTrainingReply(std::vector<double>(14, 1)).trained);
    std::vector<double> refused(13, 3);
    // The other twelve entries stay at 3, so the -1 in front is alone in turning the reply down.
    refused[0] = -1;
    EXPECT_FALSE(game::ReadTrainingReply(refused).trained);
    std::vector<double> fine(13, 0);
    // The first entry stays 0 here: a zero in front is a gain of nothing, not a refusal.
    fine[4] = 2;
    auto g = game::ReadTrainingReply(fine);
    EXPECT_TRUE(g.trained);
    EXPECT_EQ(g.gains, fine);
}

TEST(TrainingScreen, ShowsTheCountsAndLightsTheOffersItCanSell) {
    Screen s;
    // Two career sessions are left, and 2 + 3 used this year makes the yearly cap 5. The credits
    // would pay for ten, so it is the cap that darkens x5 and x10.
    s.open(40, 38, 3, 25000);
    EXPECT_TRUE(s.t.findText("Rex Thunder"));
    EXPECT_TRUE(s.t.findText("25000"));
    EXPECT_TRUE(s.t.findText("Quorvane Training Sessions Used: 38 of 40"));
    EXPECT_TRUE(s.t.findText("Quorvane Training Used This Year: 3 of 5"));
    EXPECT_TRUE(s.t.findText("Select the number of credits to spend"));
    for (const char* line : {"Train once for 2500", "Train twice for 5000", "Train five times for 12500",
                             "Train ten times for 25000"})
        EXPECT_TRUE(s.t.findText(line)) << line;
    EXPECT_TRUE(s.lit("TRAIN x1"));
    EXPECT_TRUE(s.lit("TRAIN x2"));
    EXPECT_FALSE(s.lit("TRAIN x5"));
    EXPECT_FALSE(s.lit("TRAIN x10"));

    // A dark offer does nothing.
    ASSERT_TRUE(s.t.tapText("TRAIN x5"));
    // Longer than the 3 s wait, so a training started by mistake would have sent its request by
    // now.
    s.t.pump(3500);
    EXPECT_FALSE(s.t.findText("Performing Intense Training..."));
    EXPECT_EQ(s.t.requestCount(kTrain), 0u);
}

TEST(TrainingScreen, TrainsAfterThreeSecondsShowsTheGainsReloadsAndOffersDone) {
    Screen s;
    s.open(100, 20, 0, 25000);
    ASSERT_TRUE(s.t.tapText("TRAIN x10"));
    // The result of this tap is not checked. The single request with TrainCount=10 further down
    // shows that it changed nothing.
    s.t.tapText("TRAIN x1");  // under the cover now
    s.t.pump(2900);
    EXPECT_TRUE(s.t.findText("Performing Intense Training..."));
    EXPECT_EQ(s.t.requestCount(kTrain), 0u);
    // Brings the time since the tap to 3100 ms; at 2900 ms nothing had been sent yet.
    s.t.pump(200);
    ASSERT_EQ(s.t.requestCount(kTrain), 1u);
    EXPECT_NE(s.t.lastUrl(kTrain).find("TrainCount=10"), std::string::npos);
    EXPECT_NE(s.t.lastUrl(kTrain).find("WrestlerID=100"), std::string::npos);

    // Counted before the answer, because reaching the hub has already made a request of this kind.
    // What matters is that exactly one more follows.
    const size_t loads = s.t.requestCount(kLoad);
    ASSERT_TRUE(s.t.reply(kTrain, "[0,0,0,0,2,0,0,0,0,0,0,0,0]"));
    s.t.pump(50);
    EXPECT_FALSE(s.t.findText("Performing Intense Training..."));
    EXPECT_TRUE(s.t.findText("Training Summary for Rex Thunder"));
    EXPECT_TRUE(s.t.findText("Training Sessions: 10"));
    auto defense = s.t.findText("Defense improved by 2");
    ASSERT_TRUE(defense);
    // An improved line is told by its strong blue, while the lines without a gain are checked for
    // the grey red value of 0.7.
    EXPECT_GT(defense->fill.b, 0.9f);
    for (const char* skill : kSkills) {
        if (std::string(skill) == "Defense") continue;
        auto line = s.t.findText(std::string(skill) + " no improvement");
        ASSERT_TRUE(line) << skill;
        EXPECT_NEAR(line->fill.r, 0.7f, 1e-3) << skill;
    }
    EXPECT_TRUE(s.t.findText("Hit Points no improvement"));
    EXPECT_TRUE(s.t.findImage("images/SkillIconWill Power.png"));
    EXPECT_TRUE(s.t.findImage("images/SkillIconHit Points.png"));
    // DONE has to wait for the reloaded record. It appears further down, once the second request
    // is answered.
    EXPECT_FALSE(s.t.findText("DONE"));

    s.t.pump(100);
    ASSERT_EQ(s.t.requestCount(kLoad), loads + 1);
    ASSERT_TRUE(s.t.reply(kLoad, game::testing::SampleManagerReply()));
    s.t.pump(50);
    ASSERT_TRUE(s.t.findText("DONE"));
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleNext.png"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
}

TEST(TrainingScreen, RepliesThatTrainedNothingShowZeroSessionsAndStillReload) {
    // A refusal, a list that is too short, a text and a flag: each is an answer from the server,
    // so none may lead to the error screen. The fives in the first reply must not show up as
    // gains.
    for (const char* reply : {"[-1,5,5,5,5,5,5,5,5,5,5,5,5]", "[1,2,3]", "\"busy\"", "true"}) {
        Screen s;
        s.open(100, 0, 0, 25000);
        s.train("TRAIN x10");
        const size_t loads = s.t.requestCount(kLoad);
        ASSERT_TRUE(s.t.reply(kTrain, reply));
        s.t.pump(200);
        EXPECT_NE(s.t.scene(), game::scene::ServerError) << reply;
        EXPECT_TRUE(s.t.findText("Training Sessions: 0")) << reply;
        EXPECT_TRUE(s.t.findText("Aerial no improvement")) << reply;
        EXPECT_FALSE(s.t.findText("Aerial improved by 5")) << reply;
        EXPECT_EQ(s.t.requestCount(kLoad), loads + 1) << reply;
    }
}

TEST(TrainingScreen, AFailedTrainingOrReloadOpensTheErrorScreen) {
    {
        Screen s;
        s.open(100, 0, 0, 25000);
        s.train("TRAIN x1");
        ASSERT_TRUE(s.t.failRequest(kTrain));
        s.t.pump(400);
        EXPECT_EQ(s.t.scene(), game::scene::ServerError);
        EXPECT_FALSE(s.t.findText("Training Summary for Rex Thunder"));
    }
    {
        Screen s;
        s.open(100, 0, 0, 25000);
        s.train("TRAIN x1");
        ASSERT_TRUE(s.t.reply(kTrain, "[1,0,0,0,0,0,0,0,0,0,0,0,1]"));
        // Gives the screen time to send the reload, since there has to be an open request to fail
        // on the next line.
        s.t.pump(200);
        ASSERT_TRUE(s.t.failRequest(kLoad));
        s.t.pump(400);
        EXPECT_EQ(s.t.scene(), game::scene::ServerError);
    }
}

TEST(TrainingScreen, LeavingDuringTheWaitSendsNothing) {
    Screen s;
    s.open(100, 0, 0, 25000);
    ASSERT_TRUE(s.t.tapText("TRAIN x2"));
    s.t.pump(1000);
    ASSERT_TRUE(s.t.tester().key("back"));
    // Takes the clock to 4 s after the tap, past the moment the request would have gone out, so a
    // timer that outlived the screen would be noticed.
    s.t.pump(3000);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
    EXPECT_EQ(s.t.requestCount(kTrain), 0u);
}

TEST(TrainingScreen, TheBackKeyWaitsForTheTrainingsAnswerAndItsReload) {
    Screen s;
    s.open(100, 0, 0, 25000);
    ASSERT_TRUE(s.t.tapText("TRAIN x2"));
    // Just past the wait: the training is out but unanswered. From here the back key is still
    // taken, as key returns true, but the scene must stay until the answer and the reload are
    // through.
    s.t.pump(3050);
    ASSERT_EQ(s.t.requestCount(kTrain), 1u);
    ASSERT_TRUE(s.t.tester().key("back"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::QuorvaneTraining);
    const size_t loads = s.t.requestCount(kLoad);
    ASSERT_TRUE(s.t.reply(kTrain, "[1,0,0,0,0,0,0,0,0,0,0,0,1]"));
    s.t.pump(200);
    EXPECT_EQ(s.t.requestCount(kLoad), loads + 1);  // the hub will show the server's figures
}

TEST(TrainingScreen, BackWhileOfferingReturnsToTheHub) {
    Screen s;
    s.open(100, 0, 0, 25000);
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleBack.png"));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
}

TEST(TrainingScreen, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    Screen s;
    // 25 of the 30 yearly sessions are used, which leaves five: x5 can be bought for the second
    // picture, while x10 is dark in the first.
    s.open(100, 20, 25, 25000);
    s.t.pump(300);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/training.png"));
    s.train("TRAIN x5");
    s.t.reply(kTrain, "[0,1,0,0,2,0,0,0,3,0,0,0,4]");
    s.t.pump(200);
    // Without this answer DONE would be missing from the summary picture.
    s.t.reply(kLoad, game::testing::SampleManagerReply());
    s.t.pump(300);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/training_summary.png"));
}
