// The wrestler-pack store: the request's delay, the previews revealed last first to their
// places, their frames and skill lines, NEXT's routes, VIEW RECRUITS, the Gold hint and the
// first-time flag, failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/classes/CardPack.h"
#include "game/classes/RecruitedWrestlerPreview.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"
#include "tests/game/support/PackStoreVisit.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kOpen = "/WrestlerPackController/OpenWrestlerPack";

// A recruit whose twelve skills are all `skill`.
std::string RecruitJson(const std::string& name, double skill) {
    // Builds one recruit as JSON text. The object stays open until the closing brace is added at
    // the end, so that the skills can be appended in a loop. The value goes through
    // std::to_string, which writes six decimals: 57.46 becomes 57.460000, still precise enough for
    // the frame limits tested below.
    std::string s =
        R"({"RecruitedWrestlerID":1,"WrestlerName":")" + name +
        R"(","Age":20,"Training":50,"MaxQuorvaneTraining":10,"HitPoints":80,"WrestlerAffinity":1,)"
        R"("Traits":"","Picture":"3,1,1,{ 0~0~0~1},{ 1~1~1~1},50,22,2,61,10")";
    for (const char* k : {"SkillAerial", "SkillAgility", "SkillCharisma", "SkillConsistency", "SkillDefense",
                          "SkillEndurance", "SkillFinishing", "SkillIllegal", "SkillPower", "SkillRecovery",
                          "SkillWillPower", "SkillWrestling"})
        s += std::string(",\"") + k + "\":" + std::to_string(skill);
    return s + "}";
}

// Builds the answer to a purchase. The first list holds the pack's recruits, named prefix1 to
// prefixN, and the second holds the same ones plus "Old One", so PackReply(5) leaves the manager
// with six. The count must be at least 1, since with 0 the second list would start with a comma
// and not parse.
std::string PackReply(int count, const std::string& prefix = "Rec") {
    std::string list;
    for (int i = 1; i <= count; ++i) list += (i > 1 ? "," : "") + RecruitJson(prefix + std::to_string(i), 50);
    return R"({"RecruitedWrestlers":[)" + list + R"(],"AllRecruitedWrestlers":[)" + list + "," +
           RecruitJson("Old One", 50) + "]}";
}

// The fragment opens with a comma because it continues a list of JSON fields. A manager who is not
// a rookie gets no field at all rather than a false one.
game::testing::SampleOptions Rookie(bool rookie) {
    game::testing::SampleOptions o;
    if (rookie) o.extraManagerFields = R"(,"Rookie": true)";
    return o;
}

// A visit to the store that can be a fixture's base or a plain local, so a test can make several
// with different settings. With seen set, the first-time flag's key is handed on; the defaults
// give a manager who has seen the message and is no rookie.
struct Store : game::testing::PackStoreVisit {
    explicit Store(bool seen = true, bool rookie = false)
        : PackStoreVisit("scenes.StoreWrestlerCards", kOpen, 1000,
                         seen ? "FirstTimeMessage_StoreWrestlerCards" : "", Rookie(rookie)) {}
};

// Inheriting Store lets these tests call Open, Touch and t directly, with the default settings.
// Tests that need other settings or several visits use TEST and build their own Store.
class WrestlerStoreTest : public ::testing::Test, public Store {};

}  // namespace

TEST_F(WrestlerStoreTest, TheRequestLeaves1000msAfterTheTouchWithTheGrade) {
    Open();
    ASSERT_TRUE(Touch("DIAMOND"));
    EXPECT_EQ(CurrentManager.Credits, 2500);
    // The two pumps bracket the delay: nothing has been sent at 950 ms, and exactly one request by
    // 1050 ms.
    t.pump(950);
    EXPECT_EQ(t.requestCount(kOpen), 0u);
    t.pump(100);
    ASSERT_EQ(t.requestCount(kOpen), 1u);
    EXPECT_NE(t.lastUrl(kOpen).find("PackType=DIAMOND"), std::string::npos);
    ASSERT_TRUE(Touch("BRONZE") || true);
    // Whether or not the second touch found a pack, it must not charge again while the first
    // purchase is under way.
    EXPECT_EQ(CurrentManager.Credits, 2500);
}

TEST_F(WrestlerStoreTest, RecruitsAreRevealedLastFirstAndNextComesAt4000ms) {
    BuyAndAnswer(PackReply(5));
    ASSERT_TRUE(CurrentManager.RecruitedWrestlers);
    EXPECT_EQ(CurrentManager.RecruitedWrestlers->size(), 6u) << "every recruit the manager now has";
    // Name lines stand 60 above the frame's top edge: a preview at y shows its name at y - 160.
    const std::pair<float, float> places[] = {{320, 90}, {140, 220}, {500, 220}, {140, 520}, {500, 520}};
    // The names below are checked through the 160 offset, so Rec1's name at y 90 means a preview
    // at y 250. The last recruit is the first to appear, and by 320 ms Rec5 stands at the fifth
    // place.
    t.pump(320);
    EXPECT_EQ(At("Rec5"), places[4]);
    EXPECT_FALSE(t.findText("Rec4"));
    for (int i = 4; i >= 1; --i) {
        // Each recruit follows 800 ms after the one before: Rec4 is checked at 1120 ms, Rec3 at
        // 1920, Rec2 at 2720 and Rec1 at 3520. The index ties a recruit to his place by his
        // position in the pack, not by the order of reveal.
        t.pump(800);
        EXPECT_EQ(At("Rec" + std::to_string(i)), places[i - 1]) << i;
    }
    // 3520 ms now.
    t.pump(450);
    EXPECT_FALSE(t.findImage("images/ButtonCircleNext.png"));
    // 3520 + 450 = 3970 ms is still too early for NEXT, and 60 more makes 4030, just past the 4000
    // it waits for.
    t.pump(60);
    EXPECT_TRUE(t.findImage("images/ButtonCircleNext.png"));
}

TEST_F(WrestlerStoreTest, ThreeRecruitsKeepTheirDelaysAndASixthTakesTheFirstsPlace) {
    BuyAndAnswer(PackReply(3));
    // A short pack does not start sooner. Rec3 keeps the time he has in a pack of five, so he is
    // missing at 1580 ms and present at 1920, and the turns of the fourth and fifth recruits pass
    // with nothing shown.
    t.pump(1600 - 20);
    EXPECT_FALSE(t.findText("Rec3"));
    t.pump(340);
    EXPECT_EQ(At("Rec3"), std::make_pair(500.f, 220.f));
    EXPECT_FALSE(t.findText("Rec2"));
    t.pump(800);
    EXPECT_TRUE(t.findText("Rec2"));
    EXPECT_FALSE(t.findText("Rec1"));

    Store six;
    six.BuyAndAnswer(PackReply(6));
    // By 3600 ms the last reveal, checked at 3520 in the test of five, is over, so both names can
    // be looked up.
    six.t.pump(3600);
    EXPECT_EQ(six.At("Rec1"), std::make_pair(320.f, 90.f)) << "the first stays on top";
    EXPECT_EQ(six.At("Rec6"), std::make_pair(320.f, 90.f)) << "at the first's place, beneath him";
}

TEST(WrestlerStore, PreviewFramesAndSkillLines) {
    struct Case {
        double skill;
        const char* frame;
        const char* line;
    };
    // The cases sit on the limits: 60 gives Diamond, 57.5 Gold, 54 Silver and anything lower here
    // Bronze. 57.46 shows that the frame is chosen from the unrounded figure while the text is
    // rounded: the line reads 57.5, yet the frame is Silver. Choosing by the rounded figure would
    // turn it Gold.
    const Case cases[] = {{60, "images/PictureFrameDiamond.png", "Skill 60.0"},
                          {57.5, "images/PictureFrameGold.png", "Skill 57.5"},
                          {57.46, "images/PictureFrameSilver.png", "Skill 57.5"},
                          {54, "images/PictureFrameSilver.png", "Skill 54.0"},
                          {53.9, "images/PictureFrameBronze.png", "Skill 53.9"}};
    for (const Case& c : cases) {
        Store s;
        s.BuyAndAnswer(R"({"RecruitedWrestlers":[)" + RecruitJson("Solo", c.skill) +
                       R"(],"AllRecruitedWrestlers":[]})");
        // The only recruit of a pack has the first place and so the latest reveal, which is why
        // even one preview needs 3600 ms.
        s.t.pump(3600);
        EXPECT_TRUE(s.t.findImage(c.frame)) << c.skill;
        EXPECT_TRUE(s.t.findText(c.line)) << c.skill;
    }
}

TEST(WrestlerStore, NextLeadsToTheRecruitsOnlyWithAnOpenRosterSpot) {
    // With three wrestlers, a limit of 3 means a full roster and NEXT goes to the main menu; a
    // limit of 4 leaves one spot open and NEXT goes to the recruits.
    for (int max : {3, 4}) {
        Store s;  // three wrestlers
        CurrentManager.MaxWrestlers = max;
        s.BuyAndAnswer(PackReply(5));
        s.t.pump(4100);
        ASSERT_TRUE(s.t.tapImage("images/ButtonCircleNext.png"));
        s.t.pump(400);
        // The recruits' scene counts as reached if it is the current scene or is named in the log.
        if (max == 3)
            EXPECT_EQ(s.t.scene(), "scenes.GameMainMenu");
        else
            EXPECT_TRUE(s.t.scene() == "scenes.ShowAvailableRecruits" ||
                        s.t.logContains("scenes.ShowAvailableRecruits"));
    }
}

TEST(WrestlerStore, ViewRecruitsFollowsTheCountOfTheLastLoadAndOnlyBeforeAPurchase) {
    {
        Store s;
        // The count and the list are made to disagree, none against two, to show that the link
        // follows the count. Both are set before Open, because the scene decides on the link when
        // it is built.
        CurrentManager.RecruitedWrestlerCount = 0;
        CurrentManager.RecruitedWrestlers = std::vector<game::RecruitedWrestler>(2);
        s.Open();
        EXPECT_FALSE(s.t.findText("VIEW RECRUITS"));
    }
    {
        Store s;  // the sample has two recruits waiting
        s.Open();
        ASSERT_TRUE(s.t.findText("View Current Recruits"));
        ASSERT_TRUE(s.Touch("BRONZE"));
        // 500 ms is after the purchase but before the request leaves at 1000 ms, so it is the
        // purchase itself, not its answer, that shuts off the link.
        s.t.pump(500);
        // The result of this tap is not checked: the button may be gone or merely dead, as long as
        // the scene does not change.
        s.t.tapImage("images/ButtonCircleHire.png");
        s.t.pump(400);
        EXPECT_FALSE(s.t.logContains("scenes.ShowAvailableRecruits"));
        EXPECT_EQ(s.t.scene(), "scenes.StoreWrestlerCards");
    }
    {
        Store s;
        s.Open();
        // The counterpart of the block above: without a purchase the same button must exist and
        // lead to the recruits.
        ASSERT_TRUE(s.t.tapImage("images/ButtonCircleHire.png"));
        s.t.pump(400);
        EXPECT_TRUE(s.t.scene() == "scenes.ShowAvailableRecruits" ||
                    s.t.logContains("scenes.ShowAvailableRecruits"));
    }
}

TEST(WrestlerStore, GoldHintAndFirstTimeFlag) {
    {
        Store s(false, true);
        s.Open();
        EXPECT_TRUE(s.t.findText("Choose a Gold Pack"));
        // Two taps, each after a 900 ms wait, take the visitor through the message. The flag is
        // still unset 700 ms after the second tap and reads "1" by 900 ms, so it is stored at the
        // end of the message and not when the scene opens.
        s.t.pump(900);
        s.t.tester().tap(320, 700);
        s.t.pump(900);
        s.t.tester().tap(320, 700);
        s.t.pump(700);
        EXPECT_FALSE(s.t.prefs().get("FirstTimeMessage_StoreWrestlerCards"));
        s.t.pump(200);
        EXPECT_EQ(s.t.prefs().get("FirstTimeMessage_StoreWrestlerCards"), "1");
        EXPECT_TRUE(s.t.findText("Choose a Gold Pack")) << "the hint stays";
    }
    {
        // The hint needs both conditions, a rookie and an unseen message. This block removes the
        // first and the next one removes the second.
        Store s(false, false);
        s.Open();
        EXPECT_FALSE(s.t.findText("Choose a Gold Pack")) << "not a rookie";
    }
    {
        Store s(true, true);
        s.Open();
        EXPECT_FALSE(s.t.findText("Choose a Gold Pack")) << "seen before";
        EXPECT_TRUE(s.Touch("GOLD"));
        EXPECT_EQ(CurrentManager.PackTypePurchased, "GOLD") << "no conversation covers the packs";
    }
}

TEST(WrestlerStore, FailuresOpenTheConnectionErrorAndKeepTheRecruits) {
    for (const char* reply :
         {"", R"({"RecruitedWrestlers":[]})", R"({"AllRecruitedWrestlers":[]})", "null"}) {
        SCOPED_TRACE(reply);
        Store s;
        // Two recruits are planted before the visit, so that a bad answer which replaced the list
        // would show up as a different size.
        CurrentManager.RecruitedWrestlers = std::vector<game::RecruitedWrestler>(2);
        if (*reply) {
            s.BuyAndAnswer(reply);
        } else {
            // In this branch the request itself fails instead of being answered. 1050 ms takes the
            // visit past the 1000 ms delay, so there is a request to fail.
            s.Open();
            ASSERT_TRUE(s.Touch("GOLD"));
            s.t.pump(1050);
            ASSERT_TRUE(s.t.failRequest(kOpen));
            s.t.pump(1);
        }
        // After a failure the list may be absent or still hold the planted two. An answer lacking
        // either list counts as a failure, just as null does.
        EXPECT_TRUE(!CurrentManager.RecruitedWrestlers || CurrentManager.RecruitedWrestlers->size() == 2u);
        s.t.pump(400);
        EXPECT_EQ(s.t.scene(), "scenes.ServerError");
    }
}

TEST(WrestlerStore, AnEmptyPackIsDealtEmpty) {
    Store s;
    // Both lists are present but empty, which is a valid answer, unlike one with a list missing.
    // NEXT still comes after its usual 4000 ms, so the visitor is not stuck in an empty store.
    s.BuyAndAnswer(R"({"RecruitedWrestlers":[],"AllRecruitedWrestlers":[]})");
    EXPECT_EQ(s.t.scene(), "scenes.StoreWrestlerCards");
    s.t.pump(4100);
    EXPECT_TRUE(s.t.findImage("images/ButtonCircleNext.png"));
}

TEST(WrestlerStore, GradeLabelsAreOutlinedInTheirGradesColour) {
    Store s;
    s.Open();
    s.t.pump(500);
    // Walking the grades' own table means a new grade is checked without touching this test,
    // provided its label shows its PackType.
    for (const game::CardPack::Grade& g : game::CardPack::Grades()) {
        auto label = s.t.findText(g.PackType);
        ASSERT_TRUE(label) << g.PackType;
        EXPECT_TRUE(label->hasStroke()) << g.PackType;
        EXPECT_EQ(label->fill, g.TextColor) << g.PackType;
    }
    // The picture is written only when the variable names a directory, so ordinary runs leave no
    // files behind.
    if (const char* dir = std::getenv("GRAPPLE_SHOTS"))
        s.t.tester().screenshot(std::string(dir) + "/packs.png");
}
