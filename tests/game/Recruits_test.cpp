// The recruits screen and the firing step: the fetch and its failures, the carousel and its
// swipes, marking with FIRE and CANCEL, REFRESH through the firing step, and the hire with its
// outcomes and the back key while it is out.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;
using game::testing::SampleOptions;

namespace {

// These four pieces of addresses pick out the requests for the list, the firing, the hire and the
// manager record.
const char* kGet = "/ManagerController/GetRecruits";
const char* kFire = "/ManagerController/FireRecruits";
const char* kHire = "/RecruitController/HireRecruit";
const char* kLoad = "/api/manager?";

// Builds one recruit as the server would send it. All twelve skills get the same value, so the
// average equals skill. The texts go in unescaped and so must not contain quotes or backslashes.
std::string RecruitJson(int id, const std::string& name, int skill, const std::string& traits = "") {
    std::string j = "{\"RecruitedWrestlerID\": " + std::to_string(id) + ", \"WrestlerName\": \"" + name +
                    "\", \"Age\": 20, \"Training\": 55, \"MaxQuorvaneTraining\": 40, \"HitPoints\": 120,"
                    " \"WrestlerAffinity\": 3, \"Traits\": \"" +
                    traits + "\", \"Picture\": \"3,2,1,{0.5~0~0~1},{ 1~1~1~1},50,22,2,61,10\"";
    for (const char* s : {"Aerial", "Agility", "Charisma", "Consistency", "Defense", "Endurance", "Finishing",
                          "Illegal", "Power", "Recovery", "WillPower", "Wrestling"})
        j += std::string(", \"Skill") + s + "\": " + std::to_string(skill);
    return j + "}";
}

// Four recruits; the fourth bears the name of the fourth wrestler of the sample record, so the
// reload after hiring him holds a wrestler of his name.
std::string FourRecruits() {
    // The ids are not the positions in the list, so a request such as RecruitList=12~16~ shows
    // that ids are sent and not places.
    return "[" + RecruitJson(12, "Jake Steel", 61, "3,,7") + "," + RecruitJson(15, "Bo Rider", 57) + "," +
           RecruitJson(16, "Kai Lune", 52) + "," + RecruitJson(17, "Sky Ortega", 50) + "]";
}

class RecruitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.loadToHub(game::testing::SampleManagerReply());
        // A fatal failure here keeps the test body from running, so no test starts from a wrong
        // scene.
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        // A stand-in that keeps the record as the screen left it.
        t.app().scenes().registerScene("scenes.ServerError", [] { return std::make_unique<eng::Scene>(); });
    }

    void Open() {
        // A test may come here again with the recruits screen or the error screen still up. Going
        // by the hub first makes each visit a fresh opening.
        if (t.scene() != "scenes.GameMainMenu") {
            game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
            t.pump(1);
        }
        game::OpenScene("scenes.ShowAvailableRecruits", eng::SceneEffect::None, 0);
        t.pump(1);
        ASSERT_EQ(t.scene(), "scenes.ShowAvailableRecruits");
    }

    void OpenWith(const std::string& answer) {
        Open();
        // With the 1 ms from Open this passes the half second before the fetch, so there is a
        // request to answer on the next line.
        t.pump(520);
        ASSERT_TRUE(t.reply(kGet, answer));
        t.pump(50);
    }

    // A touch on the swipe strip from x0 to x1, released there.
    void Swipe(float x0, float x1, bool release = true) {
        t.app().input().touchBegan(x0, 480);
        t.pump(20);
        t.app().input().touchMoved(x1, 480);
        t.pump(20);
        // With release false the finger stays down, and the caller has to send touchEnded itself.
        if (release) t.app().input().touchEnded(x1, 480);
        // Leaves time for the cards to slide, as Centred finds a card only when it stands within 2
        // units of the middle.
        t.pump(400);
    }

    // The recruit whose name stands in the middle of the screen.
    std::string Centred() {
        // Only the names from FourRecruits are known here. The height check passes over smaller
        // texts with the same name, and an empty answer means that no known card is centred.
        for (const char* name : {"Jake Steel", "Bo Rider", "Kai Lune", "Sky Ortega"}) {
            for (const auto& text : t.tester().findTexts(name))
                if (std::abs(text->contentBounds().centerX() - 320) < 2 &&
                    text->contentBounds().height() > 30)
                    return name;
        }
        return "";
    }

    // FIRE and CANCEL share one image, so a second call on the same card takes its mark off again.
    bool Fire() {
        t.pump(500);
        return t.tapImage("images/ButtonCircleFire.png");
    }

    bool Visible(const std::string& text) const {
        auto o = t.findText(text);
        // A text that is not there and one that is found but hidden both count as not visible.
        return o && o->effectivelyVisible();
    }

    GameTester t;
};

TEST_F(RecruitsTest, AsksHalfASecondAfterOpeningUnderTheLoadingOverlay) {
    // Two recruits left from an earlier visit. Opening the screen has to empty the list at once,
    // before the answer is in.
    CurrentManager.RecruitedWrestlers = std::vector<game::RecruitedWrestler>(2);
    Open();
    EXPECT_TRUE(CurrentManager.RecruitedWrestlers && CurrentManager.RecruitedWrestlers->empty());
    EXPECT_TRUE(t.findText("Loading Recruits..."));
    // Still short of the half second; the 70 ms further down cross it.
    t.pump(450);
    EXPECT_EQ(t.requestCount(kGet), 0u);
    t.pump(70);
    ASSERT_EQ(t.requestCount(kGet), 1u);
    ASSERT_TRUE(t.reply(kGet, FourRecruits()));
    t.pump(50);
    EXPECT_FALSE(t.findText("Loading Recruits..."));
    EXPECT_EQ(Centred(), "Jake Steel");
}

TEST_F(RecruitsTest, AFetchThatBringsNoRecruitShowsTheNoRecruitsView) {
    // The last entry is no answer text but a marker: it makes the request fail. Every case, an
    // empty list or a broken reply, has to end in the same view.
    for (const char* answer : {"[]", "{}", "null", "\"none\"", "", "<failed>"}) {
        // A visit with recruits before: none of them may show now.
        OpenWith(FourRecruits());
        Open();
        t.pump(520);
        if (std::string(answer) == "<failed>")
            ASSERT_TRUE(t.failRequest(kGet));
        else
            ASSERT_TRUE(t.reply(kGet, answer));
        t.pump(900);
        EXPECT_TRUE(t.findText("You don't have any recruits in training...")) << answer;
        EXPECT_TRUE(t.findText("Tap the Store icon to Purchase packs")) << answer;
        EXPECT_FALSE(t.findText("Jake Steel")) << answer;
        EXPECT_FALSE(t.findImage("images/ButtonCircleFire.png")) << answer;
        EXPECT_FALSE(t.findImage("images/ButtonCircleHire.png")) << answer;
        EXPECT_FALSE(t.findText("Loading Recruits...")) << answer;
    }
    // STORE on the first touch.
    auto store = t.findImage("images/ButtonCircleStore.png");
    ASSERT_TRUE(store);
    // Sends just the start of a touch and no release, so the store has to open on the press
    // itself.
    t.tester().touch(store, eng::TouchPhase::Began);
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.StoreChoice");
}

TEST_F(RecruitsTest, CardsStandInARowFromTheFirst) {
    CurrentManager.AffinityBlue = 4;
    CurrentManager.AffinityWild = 2;
    OpenWith(FourRecruits());
    EXPECT_TRUE(t.findText("Current Wrestlers: "));
    EXPECT_EQ(t.tester().findTexts("4").size(), 1u);
    // Cards stand 210 units apart, and one beside the centre has half the size. Jake Steel's name
    // is expected 205 above the anchor, Bo Rider's 102.5 above it.
    const struct {
        const char* name;
        float x, scale;
    } cards[] = {{"Jake Steel", 320, 1}, {"Bo Rider", 530, 0.5f}};
    for (const auto& c : cards) {
        auto name = t.findText(c.name);
        ASSERT_TRUE(name) << c.name;
        // The third and fourth stand off screen, at 740 and 950. The name stands on the card's centre line,
        // 205 above its anchor.
        EXPECT_NEAR(name->contentBounds().centerX(), c.x, 1) << c.name;
        EXPECT_NEAR(name->contentBounds().centerY(), float(game::yMin) + 360 - 205 * c.scale, 2) << c.name;
    }
    EXPECT_TRUE(t.findText("HIRE"));
    EXPECT_TRUE(t.findText("FIRE"));
    EXPECT_FALSE(Visible("REFRESH"));
}

TEST_F(RecruitsTest, SwipesStepOnReleaseByMoreThanTwentyUnitsAndNeverWrap) {
    OpenWith(FourRecruits());
    // The distance must be greater than 20, so a swipe of exactly 20 does nothing.
    Swipe(400, 420);  // 20 units to the right: nothing
    EXPECT_EQ(Centred(), "Jake Steel");
    Swipe(400, 421);  // past the first card: nothing
    EXPECT_EQ(Centred(), "Jake Steel");
    Swipe(400, 379);  // 21 to the left: the next
    EXPECT_EQ(Centred(), "Bo Rider");
    // The cards wait for the release. When it comes further down, 300 units still move them by a
    // single step.
    Swipe(400, 100, false);  // still moving: nothing yet
    EXPECT_EQ(Centred(), "Bo Rider");
    t.app().input().touchEnded(100, 480);
    t.pump(400);
    EXPECT_EQ(Centred(), "Kai Lune");
    Swipe(400, 100);
    Swipe(400, 100);  // past the last: nothing
    EXPECT_EQ(Centred(), "Sky Ortega");
    Swipe(100, 400);
    EXPECT_EQ(Centred(), "Kai Lune");
}

TEST_F(RecruitsTest, FireAndCancelMarkTheCentredCard) {
    OpenWith(FourRecruits());
    ASSERT_TRUE(Fire());
    t.pump(50);
    EXPECT_TRUE(t.findText("CANCEL"));
    EXPECT_TRUE(t.findText("FIRED"));
    EXPECT_TRUE(Visible("REFRESH"));
    EXPECT_TRUE(Visible("FIRED as you like then tap REFRESH"));
    // HIRE is gone while a card is marked, and returns further down once the last mark is
    // cancelled.
    EXPECT_FALSE(t.findImage("images/ButtonCircleHire.png"));

    // The mark stays on its card; the caption follows the centred one.
    Swipe(400, 300);
    EXPECT_TRUE(t.findText("FIRE"));
    EXPECT_TRUE(t.findText("FIRED"));
    ASSERT_TRUE(Fire());
    t.pump(50);
    EXPECT_EQ(t.tester().findTexts("FIRED").size(), 4u);  // face and shadow on each
    // Back on the first card, which was marked earlier, so its caption reads CANCEL again without
    // a new tap.
    Swipe(300, 400);
    EXPECT_TRUE(t.findText("CANCEL"));

    // Both cancelled: REFRESH goes, HIRE comes back.
    ASSERT_TRUE(Fire());
    Swipe(400, 300);
    ASSERT_TRUE(Fire());
    t.pump(50);
    EXPECT_FALSE(t.findText("FIRED"));
    EXPECT_FALSE(Visible("REFRESH"));
    EXPECT_TRUE(t.findImage("images/ButtonCircleHire.png"));
    EXPECT_TRUE(t.findText("FIRE"));
}

TEST_F(RecruitsTest, ASingleRecruitOnAFullRosterCanStillBeFired) {
    // As many places as wrestlers: the roster is full, so HIRE must not be offered.
    CurrentManager.MaxWrestlers = int(CurrentManager.Wrestlers.size());
    OpenWith("[" + RecruitJson(12, "Jake Steel", 61) + "]");
    EXPECT_FALSE(t.findImage("images/ButtonCircleHire.png"));
    // With one card there is no neighbour on either side, so neither swipe may move it.
    Swipe(400, 100);
    Swipe(100, 400);
    EXPECT_EQ(Centred(), "Jake Steel");
    ASSERT_TRUE(Fire());
    EXPECT_TRUE(t.findText("CANCEL"));
    EXPECT_FALSE(t.findImage("images/ButtonCircleHire.png"));
    // Takes the mark off. On a free roster this would bring HIRE back, but here it must stay away.
    // The next call marks the card again so that REFRESH can be used.
    ASSERT_TRUE(Fire());
    EXPECT_FALSE(t.findImage("images/ButtonCircleHire.png"));
    ASSERT_TRUE(Fire());
    ASSERT_TRUE(t.tapText("REFRESH"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.FireRecruits");
}

TEST_F(RecruitsTest, RefreshFiresTheMarkedInCarouselOrderAndComesBack) {
    OpenWith(FourRecruits());
    // Mark the third first, then the first.
    Swipe(400, 300);
    // Two steps from the first card, which centres Kai Lune with id 16.
    Swipe(400, 300);
    ASSERT_TRUE(Fire());
    Swipe(300, 400);
    Swipe(300, 400);
    ASSERT_TRUE(Fire());
    ASSERT_TRUE(t.tapText("REFRESH"));
    t.pump(350);
    ASSERT_EQ(t.scene(), "scenes.FireRecruits");
    EXPECT_EQ(game::FireRecruitLoadScene, "Recruits");
    ASSERT_EQ(game::FiredWrestlers.size(), 2u);
    // Jake Steel was marked last but comes first: the list follows the carousel and not the order
    // of the taps.
    EXPECT_EQ(game::FiredWrestlers[0].WrestlerName, "Jake Steel");
    EXPECT_TRUE(t.findText("Removing Recruits..."));

    t.pump(600);
    EXPECT_EQ(t.requestCount(kFire), 0u);
    t.pump(100);
    ASSERT_EQ(t.requestCount(kFire), 1u);
    // Each id is followed by its own tilde, the last one too.
    EXPECT_NE(t.lastUrl(kFire).find("RecruitList=12~16~"), std::string::npos) << t.lastUrl(kFire);
    ASSERT_TRUE(t.reply(kFire, "2"));
    // The firing step stays up for a moment after the answer. The return to the recruits is
    // complete only after the next 400 ms.
    t.pump(150);
    EXPECT_EQ(t.scene(), "scenes.FireRecruits");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ShowAvailableRecruits");
    t.pump(550);
    // One fetch from the first visit and one from coming back, so the list is asked for again and
    // not reused.
    EXPECT_EQ(t.requestCount(kGet), 2u);
    ASSERT_TRUE(t.reply(kGet, "[]"));
    t.pump(900);
    EXPECT_TRUE(t.findText("You don't have any recruits in training..."));
}

TEST_F(RecruitsTest, AFailedFiringOpensTheErrorScreen) {
    OpenWith(FourRecruits());
    ASSERT_TRUE(Fire());
    ASSERT_TRUE(t.tapText("REFRESH"));
    // Long enough for the change of scene and for the pause before the firing request, so that
    // there is a request to fail.
    t.pump(1400);
    ASSERT_TRUE(t.failRequest(kFire));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST_F(RecruitsTest, BackDropsTheMarksAndSendsNothing) {
    OpenWith(FourRecruits());
    ASSERT_TRUE(Fire());
    t.pump(500);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    // Half of the 700 ms slide, when the hub must still be clearly to the left of its place.
    t.pump(350);
    // Sliding right, over 700 ms: the hub comes in from the left.
    auto* hub = t.app().scenes().findScene("scenes.GameMainMenu");
    ASSERT_TRUE(hub);
    EXPECT_LT(hub->view()->x, -100);
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(t.requestCount(kFire), 0u);
    // A new visit with the same four recruits starts without marks, so marks do not outlive the
    // screen.
    OpenWith(FourRecruits());
    EXPECT_FALSE(t.findText("FIRED"));
    EXPECT_TRUE(t.findText("FIRE"));
}

TEST_F(RecruitsTest, AHireEndsOnTheHubCentredOnTheReloadedWrestler) {
    OpenWith(FourRecruits());
    // Three steps lead to the fourth recruit, whose name the reloaded record must hold.
    Swipe(400, 300);
    Swipe(400, 300);
    Swipe(400, 300);
    ASSERT_EQ(Centred(), "Sky Ortega");
    t.pump(500);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleHire.png"));
    t.pump(1);
    EXPECT_TRUE(t.findText("Hiring Wrestler..."));
    ASSERT_EQ(t.requestCount(kHire), 1u);
    // The hire names the recruit instead of giving an id, so the space in the name has to be
    // encoded as %20.
    EXPECT_NE(t.lastUrl(kHire).find("RecruitName=Sky%20Ortega"), std::string::npos) << t.lastUrl(kHire);

    // While the hire is out the back key and the screen's own buttons do nothing.
    EXPECT_TRUE(t.tester().key("back"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ShowAvailableRecruits");
    EXPECT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(800);
    EXPECT_EQ(t.scene(), "scenes.ShowAvailableRecruits");

    ASSERT_TRUE(t.reply(kHire, "true"));
    t.pump(1);
    // The first load was made in SetUp, so a count of 2 means that the hire has asked for the
    // record again.
    ASSERT_EQ(t.requestCount(kLoad), 2u);
    EXPECT_TRUE(t.tester().key("back"));  // the reload has emptied the record
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ShowAvailableRecruits");
    SampleOptions reloaded;
    reloaded.wrestlers = 4;
    ASSERT_TRUE(t.reply(kLoad, game::testing::SampleManagerReply(reloaded)));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    ASSERT_TRUE(CurrentManager.CurrentWrestler);
    EXPECT_EQ(CurrentManager.CurrentWrestler->WrestlerName, "Sky Ortega");
    // Compares pointers: the current wrestler has to be the very object in the reloaded list, so
    // that a change to one is seen in the other.
    EXPECT_EQ(CurrentManager.CurrentWrestler, CurrentManager.Wrestlers.at(3));
    EXPECT_TRUE(CurrentManager.CurrentWrestler->WrestlerID.has_value());
    auto name = t.findText("Sky Ortega");
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->contentBounds().centerX(), 320, 30);
}

TEST_F(RecruitsTest, ARefusedOrFailedHireOpensTheErrorScreen) {
    // "false" is sent as the real answer to the hire. The markers in angle brackets choose which
    // request fails or is refused, the hire itself or the reload after it.
    for (const char* outcome : {"false", "<failed>", "<reload failed>", "<reload refused>"}) {
        OpenWith(FourRecruits());
        t.pump(500);
        ASSERT_TRUE(t.tapImage("images/ButtonCircleHire.png"));
        t.pump(1);
        const std::string o = outcome;
        if (o == "false")
            ASSERT_TRUE(t.reply(kHire, "false"));
        else if (o == "<failed>")
            ASSERT_TRUE(t.failRequest(kHire));
        else {
            // For both reload cases the hire must succeed first, since it is its answer that sends
            // out the reload.
            ASSERT_TRUE(t.reply(kHire, "true"));
            t.pump(1);
            if (o == "<reload failed>")
                ASSERT_TRUE(t.failRequest(kLoad));
            else
                ASSERT_TRUE(t.reply(kLoad, "false"));
        }
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.ServerError") << outcome;
        EXPECT_FALSE(CurrentManager.CurrentWrestler) << outcome;
        // Back on a full record for the next round.
        game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
        t.pump(1);
        // The reload after a hire empties the record before its answer comes, so a round that
        // broke there left no manager. The next round needs one, so it is loaded here once more.
        if (!CurrentManager.ManagerID) {
            game::OpenScene("scenes.InitializeManagerFromServer", eng::SceneEffect::None, 0);
            t.pump(600);
            ASSERT_TRUE(t.reply(kLoad, game::testing::SampleManagerReply()));
            t.pump(1000);
        }
    }
}

TEST_F(RecruitsTest, ATraitTapOpensTheWholeLegend) {
    OpenWith(FourRecruits());
    ASSERT_TRUE(t.tapImage("images/Trait7.png"));
    t.pump(50);
    EXPECT_TRUE(t.findText("TRAIT DESCRIPTIONS"));
    // The legend lies over the buttons too: a tap where FIRE stands closes it and marks nothing.
    t.pump(500);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleFire.png"));
    t.pump(50);
    EXPECT_FALSE(t.findText("TRAIT DESCRIPTIONS"));
    // No mark appears although the tap was at FIRE, so the legend took it and the button beneath
    // did not.
    EXPECT_FALSE(t.findText("FIRED"));
    EXPECT_TRUE(t.findText("FIRE"));
}

TEST_F(RecruitsTest, BackKeyWhileLoadingLeavesAndTheAnswerIsIgnored) {
    Open();
    t.pump(520);
    // Unlike during a hire, the back key may leave while the list is being fetched.
    EXPECT_TRUE(t.tester().key("back"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    // The answer can still be delivered after the screen is gone. It must not bring the scene back
    // or open another one.
    ASSERT_TRUE(t.reply(kGet, FourRecruits()));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
}

}  // namespace

namespace {

// Every recruit name held anywhere in the display tree, shown or not.
void CollectNames(const eng::DisplayObject* o, std::set<std::string>& names) {
    if (o->kind() == eng::ObjectKind::Text) {
        const std::string& s = static_cast<const eng::Text*>(o)->text();
        // Matches texts that begin with the prefix; its final space keeps out words such as
        // "Recruits". The set holds a name once, although a card may draw it several times.
        if (s.rfind("Recruit ", 0) == 0) names.insert(s);
    }
    if (o->kind() == eng::ObjectKind::Group)
        for (const auto& c : static_cast<const eng::Group*>(o)->children()) CollectNames(c.get(), names);
}

std::string RecruitName(int i) {
    // Four padded digits need 13 characters with the closing zero, so 16 are enough. A longer
    // result would be cut short by snprintf and not run past the end.
    char buf[16];
    std::snprintf(buf, sizeof buf, "Recruit %04d", i);
    return buf;
}

}  // namespace

// A long list builds only the cards near the centre, whichever way the player swipes, and a
// card dropped on the way keeps its mark when it comes back.
TEST_F(RecruitsTest, AThousandRecruitsBuildOnlyTheCardsNearTheCentre) {
    std::string answer = "[";
    // Ids run from 101 to 1100. The comma goes before each recruit but the first, which keeps the
    // list valid JSON.
    for (int i = 1; i <= 1000; ++i) answer += (i > 1 ? "," : "") + RecruitJson(100 + i, RecruitName(i), 50);
    OpenWith(answer + "]");
    auto built = [&] {
        // A new walk on every call, so each check sees the cards as they stand at that moment.
        std::set<std::string> names;
        CollectNames(t.app().stage().get(), names);
        return names;
    };
    auto centred = [&]() -> std::string {
        // Does the work of Centred for this long list, as that helper knows only four fixed names.
        // It looks just through the cards that are built now.
        for (const std::string& name : built())
            for (const auto& text : t.tester().findTexts(name))
                if (std::abs(text->contentBounds().centerX() - 320) < 2 &&
                    text->contentBounds().height() > 30)
                    return name;
        return "";
    };
    EXPECT_LE(built().size(), 7u);
    EXPECT_EQ(centred(), RecruitName(1));
    EXPECT_TRUE(t.findText("Recruit 0002"));

    ASSERT_TRUE(Fire());
    for (int i = 0; i < 12; ++i) Swipe(400, 300);
    EXPECT_EQ(centred(), RecruitName(13));
    EXPECT_FALSE(built().count(RecruitName(1)));
    // Passing twelve cards may leave a few more behind than at the start, but the number has to
    // stay bounded and not grow with every swipe.
    EXPECT_LE(built().size(), 11u);
    EXPECT_TRUE(t.findText("Recruit 0012"));
    EXPECT_TRUE(t.findText("Recruit 0014"));
    // The mark went away with its card. The recruit is still marked, as CANCEL and FIRED show
    // after the way back.
    EXPECT_FALSE(t.findText("FIRED"));

    for (int i = 0; i < 12; ++i) Swipe(300, 400);
    EXPECT_EQ(centred(), RecruitName(1));
    EXPECT_TRUE(t.findText("CANCEL"));
    auto fired = t.findText("FIRED");
    ASSERT_TRUE(fired);
    // Over the card that was built again beneath it.
    const eng::Group* mark = fired->parent();
    ASSERT_TRUE(mark && mark->parent());
    // Children are drawn in order, so the mark has to be the last child; a rebuilt card added
    // after it would cover it.
    EXPECT_EQ(mark->parent()->children().back().get(), mark);
}
