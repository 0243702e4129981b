// The wrestler details popup: what each opener gets to see, the figures of the main view, the
// illegal-moves switch, closing, and leaving the screen with a request under way.
#include "game/classes/WrestlerDetailPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/classes/WrestlerListPopup.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::WrestlerDetailPopup;
using game::testing::GameTester;

namespace {

// Tests open popups over the loaded hub through Open, which records them, and look for texts and
// images through Drawn, which searches just the recorded popups. A popup opened by the hub or the
// list popup is not recorded, so those tests use the tester's own findText.
class DetailPopupTest : public ::testing::Test {
  protected:
    // own is the roster's wrestler itself, not a copy, so tests that alter figures work on a copy.
    // A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        t.loadToHub(game::testing::SampleManagerReply());
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        own = CurrentManager.Wrestlers.at(0);
    }

    std::shared_ptr<eng::Group> view() { return t.app().scenes().currentScene()->view(); }

    // Records the popup for Drawn and runs 250 ms so the opening is over before anything is
    // tapped. A test that needs the opening frames has to call WrestlerDetailPopup::Open and
    // record the popup itself.
    std::shared_ptr<WrestlerDetailPopup> Open(const game::WrestlerPtr& w, bool flag) {
        auto popup = WrestlerDetailPopup::Open(w, flag, {}, view());
        popups.push_back(popup);
        t.pump(250);
        return popup;
    }

    // Copies own, so figures such as training and traits stay equal and a difference in what the
    // popup shows comes from the manager, name or id.
    game::WrestlerPtr Other(const std::string& manager) {
        auto w = std::make_shared<game::Wrestler>(*own);
        w->WrestlerName = "Tor Blade";
        w->ManagerName = manager;
        w->WrestlerID = 555;
        return w;
    }

    // Texts and images inside the popups drawn over the screen (the screen itself may show the
    // same words).
    static void Collect(const std::shared_ptr<eng::DisplayObject>& o,
                        std::vector<std::shared_ptr<eng::DisplayObject>>& out) {
        // A hidden group ends the walk here, so its children are left out even if they are marked
        // visible themselves.
        if (!o || !o->isVisible) return;
        out.push_back(o);
        if (o->kind() == eng::ObjectKind::Group)
            for (const auto& c : std::static_pointer_cast<eng::Group>(o)->children()) Collect(c, out);
    }
    std::vector<std::shared_ptr<eng::DisplayObject>> Drawn() const {
        std::vector<std::shared_ptr<eng::DisplayObject>> out;
        // Closed popups stay in the list, so removed ones are skipped; otherwise their texts would
        // still count as shown.
        for (const auto& p : popups)
            if (p && !p->DetailGroup->isRemoved()) Collect(p->DetailGroup, out);
        return out;
    }
    // Returns the first text that matches exactly, case included, or nullptr. "130" therefore does
    // not match "#130" or a longer line.
    std::shared_ptr<eng::Text> Text(const std::string& text) const {
        for (const auto& o : Drawn())
            if (o->kind() == eng::ObjectKind::Text) {
                auto t = std::static_pointer_cast<eng::Text>(o);
                if (t->text() == text) return t;
            }
        return nullptr;
    }
    std::shared_ptr<eng::Image> Image(const std::string& path) const {
        for (const auto& o : Drawn())
            if (o->kind() == eng::ObjectKind::Image) {
                auto i = std::static_pointer_cast<eng::Image>(o);
                if (i->path() == path) return i;
            }
        return nullptr;
    }
    bool Shows(const std::string& text) const { return bool(Text(text)); }

    // Members are destroyed in reverse order, so the popups and the wrestler pointer are released
    // before the tester that runs the app.
    GameTester t;
    game::WrestlerPtr own;
    std::vector<std::shared_ptr<WrestlerDetailPopup>> popups;
};

TEST_F(DetailPopupTest, EachOpenerSeesWhatItsWrestlerAllows) {
    // A null manager and an empty one are different cases: null keeps the signed-in manager's
    // name, "" makes the wrestler nobody's. Retiring takes away the owner's buttons and the switch
    // but leaves the training block, and the wrestler still becomes current.
    struct Case {
        const char* what;
        const char* manager;  // nullptr: the signed-in manager
        bool flag;
        bool retired;
        bool managerLine, trainingLine, history, ownerButtons, trainingBlock, becomesCurrent;
    } cases[] = {
        {"another manager's", "Rival Boss", true, false, true, false, true, false, false, false},
        {"own without the flag", nullptr, false, false, false, true, true, false, false, false},
        {"own, active", nullptr, true, false, false, true, true, true, true, true},
        {"own, retired", nullptr, true, true, false, true, true, false, true, true},
        {"the rookie of the week", "Undecided...", true, false, true, false, false, false, false, false},
        {"nobody's", "", true, false, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the wrestler of an earlier case could remain current, and a case that sets
        // none would not start from an empty state.
        CurrentManager.CurrentWrestler.reset();
        game::WrestlerPtr w = c.manager ? Other(c.manager) : std::make_shared<game::Wrestler>(*own);
        w->IsRetired = c.retired;
        auto popup = Open(w, c.flag);
        // For the null and empty managers this looks for a bare "Manager: " line, which must not
        // appear.
        EXPECT_EQ(Shows(std::string("Manager: ") + (c.manager ? c.manager : "")), c.managerLine);
        EXPECT_EQ(Shows("Training: 3"), c.trainingLine);
        EXPECT_EQ(Shows("HISTORY"), c.history);
        for (const char* b : {"FIRE", "RENAME", "MATCHES"}) EXPECT_EQ(Shows(b), c.ownerButtons) << b;
        EXPECT_EQ(bool(Image("images/widgetcheckbox.png")), c.ownerButtons);
        EXPECT_EQ(Shows("Quorvane Training"), c.trainingBlock);
        EXPECT_EQ(CurrentManager.CurrentWrestler == w, c.becomesCurrent);
        // Removes this case's popup so that its texts cannot satisfy or spoil the checks of the
        // next one.
        popup->removeSelf();
        t.pump(50);
    }
}

TEST_F(DetailPopupTest, MainViewFigures) {
    auto w = std::make_shared<game::Wrestler>(*own);
    // The first figure is the age with the years taken off added back: 29 + 2 = 31, with the
    // present age in brackets.
    w->Age = 29;
    w->CryoCount = 2;
    // Fame is ten times the rating with the fraction dropped: 45.6 shows as 45, where rounding
    // would give 46.
    w->RatingPoints = 4.56;
    w->Wins = 2;
    w->Losses = 2;
    w->Ranking = 123456;
    w->AgingPenalty = 10;
    w->SkillPower = 60;
    // Differs from SkillPower to show which one is used: 10 % off 60 gives 54, while 10 % off 70
    // would give 63.
    w->SkillPowerOriginal = 70;
    w->HitPoints = 130;
    w->WrestlerName = "Sky Ortega";
    Open(w, true);
    EXPECT_TRUE(Shows("SKY ORTEGA"));
    EXPECT_TRUE(Shows("31   (29)"));
    EXPECT_TRUE(Shows("45"));
    EXPECT_TRUE(Shows("#123456"));
    EXPECT_TRUE(Shows("Rookie"));  // four matches, whatever the fame
    EXPECT_TRUE(Shows("2 - 2"));
    EXPECT_TRUE(Shows("54"));   // Power 60 less 10 %
    EXPECT_TRUE(Shows("117"));  // hit points 130 less 10 %
    EXPECT_FALSE(Shows("130"));
}

TEST_F(DetailPopupTest, AgeAloneWithoutYearsTakenOff) {
    game::Wrestler w;
    w.Age = 29;
    EXPECT_EQ(WrestlerDetailPopup::AgeText(w), "29");
    w.CryoCount = 2;
    EXPECT_EQ(WrestlerDetailPopup::AgeText(w), "31   (29)");
}

TEST_F(DetailPopupTest, TraitIconsSkipEmptyEntries) {
    // Blanks around an entry are ignored. In the last case 12, x and ../7 are passed over and the
    // repeated 7 yields one icon, leaving 4 and 7.
    struct Case {
        std::optional<std::string> traits;
        std::vector<int> shown;
    } cases[] = {{std::nullopt, {}}, {"", {}}, {"   ", {}}, {" 4,,7 ", {4, 7}}, {"4,12,x,../7,7", {4, 7}}};
    for (const Case& c : cases) {
        auto w = std::make_shared<game::Wrestler>(*own);
        w->Traits = c.traits;
        auto popup = Open(w, false);
        std::vector<float> xs;
        for (int id = 1; id <= 10; ++id) {
            auto icon = Image("images/Trait" + std::to_string(id) + ".png");
            bool wanted = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            EXPECT_EQ(bool(icon), wanted) << id;
            // Centres are gathered in order of id, which is also the order in the traits text, so
            // the difference below is positive. A skipped entry that still took up a place would
            // make it larger than 54.
            if (icon) xs.push_back(icon->contentBounds().centerX());
        }
        // Side by side, 54 apart, however many commas stood between them.
        if (xs.size() == 2) {
            EXPECT_NEAR(xs[1] - xs[0], 54, 0.5);
        }
        popup->removeSelf();
        t.pump(50);
    }
}

// The id is written into the very record passed in, which matters because the popup's requests
// name the wrestler by WrestlerID.
TEST_F(DetailPopupTest, OwnRecordWithoutIdTakesTheRosterWrestlersId) {
    auto w = std::make_shared<game::Wrestler>(*own);
    w->WrestlerID.reset();
    Open(w, true);
    EXPECT_EQ(w->WrestlerID, own->WrestlerID);
}

TEST_F(DetailPopupTest, SwitchSendsAfterASecondAndKeepsTheAnsweredState) {
    // The later NewValue checks rest on this starting state: the first press must ask for 0 and
    // the second for 1.
    ASSERT_EQ(own->IllegalEnabled, true);
    Open(own, true);
    auto sw = Image("images/widgetcheckbox.png");
    ASSERT_TRUE(t.tester().tap(sw));
    t.pump(50);
    EXPECT_TRUE(Shows("Update Wrestler Tactics..."));
    // With the 50 ms before, 950 ms have passed and nothing may be sent yet; the next 100 ms cross
    // the one-second mark.
    t.pump(900);
    EXPECT_EQ(t.requestCount("/wrestler/updateIllegal"), 0u);
    t.pump(100);
    ASSERT_EQ(t.requestCount("/wrestler/updateIllegal"), 1u);
    const std::string url = t.lastUrl("/wrestler/updateIllegal");
    EXPECT_NE(url.find("WrestlerID=100"), std::string::npos) << url;
    EXPECT_NE(url.find("NewValue=0"), std::string::npos) << url;
    // The overlay swallows a second press while the answer is awaited.
    t.tester().tap(320, 480);
    // Longer than the one-second delay, so a second press that got through would have sent its
    // request by now.
    t.pump(1100);
    EXPECT_EQ(t.requestCount("/wrestler/updateIllegal"), 1u);
    // The record keeps its old value while the request is out and changes once the answer has
    // come.
    EXPECT_EQ(own->IllegalEnabled, true);

    // An empty body counts as success; the new state is the one that was asked for, not one read
    // from the reply.
    ASSERT_TRUE(t.reply("/wrestler/updateIllegal", ""));
    t.pump(50);
    EXPECT_FALSE(Shows("Update Wrestler Tactics..."));
    EXPECT_EQ(own->IllegalEnabled, false);

    // And back again.
    ASSERT_TRUE(t.tester().tap(sw));
    t.pump(1050);
    EXPECT_NE(t.lastUrl("/wrestler/updateIllegal").find("NewValue=1"), std::string::npos);
    ASSERT_TRUE(t.reply("/wrestler/updateIllegal", ""));
    t.pump(50);
    EXPECT_EQ(own->IllegalEnabled, true);
}

TEST_F(DetailPopupTest, FailedSwitchLeavesTheRecordAndOpensTheErrorScreen) {
    Open(own, true);
    ASSERT_TRUE(t.tester().tap(Image("images/widgetcheckbox.png")));
    // Passes the one-second delay so that there is a request to fail.
    t.pump(1050);
    ASSERT_TRUE(t.failRequest("/wrestler/updateIllegal"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
    EXPECT_EQ(own->IllegalEnabled, true);
}

TEST_F(DetailPopupTest, LeavingTheScreenStopsThePendingSwitch) {
    Open(own, true);
    ASSERT_TRUE(t.tester().tap(Image("images/widgetcheckbox.png")));
    // Halfway through the delay the request is still only planned. The 2000 ms after leaving would
    // be ample for it to go out if it had not been dropped.
    t.pump(500);
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    t.pump(2000);
    EXPECT_EQ(t.requestCount("/wrestler/updateIllegal"), 0u);
    EXPECT_EQ(own->IllegalEnabled, true);
}

TEST_F(DetailPopupTest, AnAnswerAfterLeavingChangesNothing) {
    Open(own, true);
    ASSERT_TRUE(t.tester().tap(Image("images/widgetcheckbox.png")));
    t.pump(1050);
    ASSERT_EQ(t.requestCount("/wrestler/updateIllegal"), 1u);
    game::OpenScene("scenes.Settings", eng::SceneEffect::SlideLeft, 300);
    t.pump(100);
    // A failure is the telling answer here: if it were still heeded, the error screen would
    // replace Settings.
    ASSERT_TRUE(t.failRequest("/wrestler/updateIllegal"));
    t.pump(1000);
    EXPECT_EQ(t.scene(), "scenes.Settings");
    EXPECT_EQ(own->IllegalEnabled, true);
}

TEST_F(DetailPopupTest, XClosesOnceAndRemovesThePopupAfterASecond) {
    auto popup = Open(own, true);
    auto x = Image("images/X.png");
    ASSERT_TRUE(t.tester().tap(x));
    t.tester().tap(x);
    t.pump(600);
    // At 600 ms the popup already reports itself as not shown while its group still exists; the
    // group goes between 600 and 1100 ms. Code that asks whether the popup is open should not rely
    // on the group's removal.
    EXPECT_FALSE(popup->DetailGroup->isRemoved());
    EXPECT_FALSE(popup->Shown());
    t.pump(500);
    EXPECT_TRUE(popup->DetailGroup->isRemoved());
    EXPECT_FALSE(Shows("HISTORY"));
    // The hub works again.
    EXPECT_TRUE(t.tapText("DETAILS"));
    t.pump(300);
    EXPECT_TRUE(t.findText("FIRE"));
}

// The dimming stands over the whole screen from the opening's first frame, so the screen beneath
// is drawn once and kept; on closing it shrinks and turns away with the panel.
TEST_F(DetailPopupTest, TheScreenBeneathIsDrawnOnceWhileThePopupOpens) {
    auto* r = t.app().renderer();
    const auto& stage = *t.app().stage();
    // The Open helper would run 250 ms and miss the opening, so the popup is opened and recorded
    // by hand.
    auto popup = WrestlerDetailPopup::Open(own, true, {}, view());
    popups.push_back(popup);
    // This first draw may include the hub, so it is left unchecked; the frames after it must reuse
    // what it kept.
    r->draw(stage);
    int panelObjects = 0;
    // Groups are left out because they only hold other objects. The count of visible texts, images
    // and shapes is the upper limit for draw calls, and drawing the hub again would exceed it.
    for (const auto& o : Drawn())
        if (o->kind() != eng::ObjectKind::Group) ++panelObjects;
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        t.pump(33);
        // Guards the test itself: four frames of 33 ms end at 132 ms, and if the opening were
        // shorter the draw counts would no longer be about a growing panel.
        ASSERT_LT(popup->DetailGroup->xScale, 1.0f) << "still opening";
        r->draw(stage);
        EXPECT_LE(r->drawCalls(), panelObjects) << "the panel alone is drawn";
    }
    t.pump(300);
    ASSERT_TRUE(t.tester().tap(Image("images/X.png")));
    // Looks 100 ms into the closing, well before the popup is removed, so there are still children
    // to check.
    t.pump(100);
    for (const auto& o : popup->children())
        EXPECT_FALSE(o->isCover) << "no dimming left standing while the panel goes";
}

TEST_F(DetailPopupTest, HubDetailsOpensTheOwnersPopupOverTheHub) {
    ASSERT_TRUE(t.tapText("DETAILS"));
    t.pump(300);
    EXPECT_TRUE(t.findText("FIRE"));
    EXPECT_TRUE(t.findText("MATCHES"));
    // Stops the test on a null pointer, since the next line dereferences it.
    ASSERT_TRUE(CurrentManager.CurrentWrestler);
    EXPECT_EQ(CurrentManager.CurrentWrestler->ManagerName, CurrentManager.ManagerName);
}

TEST_F(DetailPopupTest, ListPopupPortraitOpensThePopupWithoutMakingOthersCurrent) {
    auto rival = Other("Rival Boss");
    game::WrestlerListPopup list("Rival Boss", {rival});
    list.create(view());
    t.pump(50);
    // Starts from no current wrestler, so the last check shows that opening a rival's popup leaves
    // it that way.
    CurrentManager.CurrentWrestler.reset();
    // The row's portrait: a tap at its place in the first row.
    t.tester().tap(40 + 280 - 200, 160 + 75);
    t.pump(300);
    EXPECT_TRUE(t.findText("Manager: Rival Boss"));
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
}

TEST(DetailPopupRules, RowDates) {
    // Seconds and a trailing Z are dropped without shifting the time. Months outside 1 to 12,
    // parts without their leading zero, and empty or unreadable stamps give no text at all.
    struct Case {
        const char* stamp;
        std::optional<std::string> text;
    } cases[] = {
        {"2015-03-05T14:22:09", "Mar 05 14:22"},   {"2026-12-27T00:05:00Z", "Dec 27 00:05"},
        {"2015-13-05T14:22:09", std::nullopt},     {"2015-00-05T14:22:09", std::nullopt},
        {"2015-3-5T14:22", std::nullopt},          {"", std::nullopt},
        {"garbage-garbage-garbage", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WrestlerDetailPopup::RowDateText(c.stamp), c.text) << c.stamp;
}

}  // namespace
