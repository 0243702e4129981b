// Trophies: the history request, the top weeks (order, places, dates), the hall-of-fame
// carousel and its first card, the hooks into the details popup and the un-retire screen, and
// answers that arrive after leaving.
#include "game/scenes/Trophies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

const char* kHistory = "/ManagerController/GetHistory";
// Retired wrestlers come from the sample list past the three active ones.
const char* kRetired[] = {"Sky Ortega", "Big Bo Kane", "Razor Reyes", "Tank Morrow", "Ace Lennox"};

// Details is one text of the form "credits,rank", the same form that SortTopWeeks and WeekCredits
// read: Week(5000, 1, date) gives "5000,1". The two event IDs are fixed, so weeks built here
// differ in Details and date alone. The date goes into the JSON unescaped.
std::string Week(long long credits, int rank, const std::string& date) {
    return R"({"ManagerEventID": 1, "EventID": 17, "Details": ")" + std::to_string(credits) + "," +
           std::to_string(rank) + R"(", "EventDate": ")" + date + R"("})";
}

// The weeks must come in as JSON objects already joined by commas, or as an empty text for no
// weeks. The retired wrestlers are samples 3, 4, 5 and so on. kRetired names five of them in that
// order, so the tests can look up card i as kRetired[i].
std::string HistoryReply(const std::string& weeks, int retired) {
    std::string hall;
    for (int i = 0; i < retired; ++i) hall += (i ? "," : "") + game::testing::SampleWrestlerJson(3 + i);
    return R"({"ManagerEvents": [)" + weeks + R"(], "HallOfFameWrestlers": [)" + hall + "]}";
}

// One running game that has reached the hub. A test calls open() and then load(); whatever it
// wants in CurrentManager beforehand, such as the current wrestler, has to be set before open().
// CurrentManager is a global outside this object, so a test that builds two of these goes on with
// the same variable.
struct Screen {
    GameTester t;

    Screen() {
        t.prefs().set(game::pref::FirstTimeMessage_MainMenu, "1");
        t.loadToHub(game::testing::SampleManagerReply());
    }

    void open() {
        game::OpenScene(game::scene::Trophies, eng::SceneEffect::None, 0);
        t.pump(100);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and reports further failures. ASSERT also needs a function that returns void, which
        // is why open() and load() return nothing.
        ASSERT_EQ(t.scene(), game::scene::Trophies);
    }

    void load(const std::string& reply) {
        // The screen waits half a second before it sends the request. open() has already let 100
        // ms pass, so 450 more makes 550 and the request is out. With a shorter pump there would
        // be nothing to answer and the next line would fail.
        t.pump(450);
        ASSERT_TRUE(t.reply(kHistory, reply));
        t.pump(100);
    }

    // Centre x and scale of a retired wrestler's card (by his name label's slot).
    std::pair<float, float> place(const std::string& name) {
        eng::Scene* s = t.app().scenes().findScene(game::scene::Trophies);
        std::vector<const eng::DisplayObject*> found;
        collect(s->view().get(), name, found);
        // NaN is near no number, so a missing card fails the caller's EXPECT_NEAR instead of
        // passing as some default position.
        if (found.empty()) return {NAN, NAN};
        const eng::DisplayObject* o = found.front();
        // The name lies in the card, and the card in its slot.
        const eng::DisplayObject* slot = o->parent()->parent();
        // The carousel moves and scales the slot, not the name, so the slot's own x and xScale are
        // the figures to compare. Another group put between name and card would make the two steps
        // up end on the wrong object.
        return {slot->x, slot->xScale};
    }

    // Walks the tree depth first, parents before children, and takes only texts that match in
    // full. Matches are appended, so a caller that reuses its vector must clear it first. The
    // pointers belong to the scene's tree and are good only while that tree stands.
    static void collect(const eng::DisplayObject* o, const std::string& text,
                        std::vector<const eng::DisplayObject*>& out) {
        // The kind is checked before the cast, because static_cast itself checks nothing.
        if (o->kind() == eng::ObjectKind::Text && static_cast<const eng::Text*>(o)->text() == text)
            out.push_back(o);
        if (o->kind() == eng::ObjectKind::Group)
            for (const auto& c : static_cast<const eng::Group*>(o)->children()) collect(c.get(), text, out);
    }
};

}  // namespace

// Ten characters are enough, as the date without a time shows. Length alone is not: "yesterday!"
// also has ten characters and is refused for what stands in them. Months 00 and 13 are refused
// too, so a month number cannot reach past the twelve names.
TEST(TopWeeks, DatesReadByPositionOnlyWhenTheyRead) {
    EXPECT_EQ(game::TopWeekDateText("2015-01-05T00:00:00"), "Jan 5, 2015");
    EXPECT_EQ(game::TopWeekDateText("2015-11-23T10:00:00"), "Nov 23, 2015");
    EXPECT_EQ(game::TopWeekDateText("2026-12-27"), "Dec 27, 2026");
    for (const char* bad : {"", "2015-1-5", "2015-13-05T00:00:00", "2015-00-05T00:00:00",
                            "2015-ab-05T00:00:00", "yesterday!", "20x5-01-05T00:00:00"})
        EXPECT_FALSE(game::TopWeekDateText(bad)) << bad;
}

// The order is by number, not by text: as text "900.5" would come before "12000". A fraction is
// accepted, and a Details that does not start with a number goes last instead of being dropped.
TEST(TopWeeks, RichestFirstByTheFirstField) {
    std::vector<game::ManagerEvent> weeks(4);
    weeks[0].Details = "500,3";
    weeks[1].Details = "12000,1";
    weeks[2].Details = "oops";
    weeks[3].Details = "900.5,2";
    game::SortTopWeeks(weeks);
    EXPECT_EQ(weeks[0].Details, "12000,1");
    EXPECT_EQ(weeks[1].Details, "900.5,2");
    EXPECT_EQ(weeks[2].Details, "500,3");
    EXPECT_EQ(weeks[3].Details, "oops");
}

TEST(TrophiesScreen, LoadsAfterHalfASecondThenShowsTheTwentyRichestWeeks) {
    Screen s;
    s.open();
    EXPECT_TRUE(s.t.findText("Loading History..."));
    // 100 ms from open() and these 300 make 400, still short of the half second, so no request may
    // have gone out yet.
    s.t.pump(300);
    EXPECT_EQ(s.t.requestCount(kHistory), 0u);
    std::string weeks;
    // 7 and 25 have no common factor, so i * 7 % 25 takes each value from 0 to 24 once, in mixed
    // order: i = 0 gives 1000, i = 1 gives 1700 and i = 7 gives 3400. Ranks run from 30 to 54, so
    // they cannot be mistaken for the places 20 and 21 looked up below.
    for (int i = 0; i < 25; ++i)
        weeks += (i ? "," : "") + Week(1000 + ((i * 7) % 25) * 100, 30 + i, "2015-01-05T00:00:00");
    s.load(HistoryReply(weeks, 0));
    EXPECT_FALSE(s.t.findText("Loading History..."));
    for (const char* head : {"Top Weeks", "Credits", "Rank", "Date", "Hall of Fame"})
        EXPECT_TRUE(s.t.findText(head)) << head;
    // The richest week (3400) first; the five poorest (1000 .. 1400) are left out.
    ASSERT_EQ(CurrentManager.History->ManagerEvents.size(), 25u);
    // The stored list itself is sorted but keeps its 25 weeks; the limit of twenty applies to what
    // is drawn.
    EXPECT_EQ(game::WeekCredits(CurrentManager.History->ManagerEvents[0]), 3400);
    eng::Scene* scene = s.t.app().scenes().findScene(game::scene::Trophies);
    std::vector<const eng::DisplayObject*> found;
    // Twenty rows from 3400 down in steps of 100 end at 1500, so 1500 must be there once and 1400
    // is the first week left out.
    Screen::collect(scene->view().get(), "3400", found);
    EXPECT_EQ(found.size(), 1u);
    for (const char* left : {"1000", "1400"}) {
        found.clear();
        Screen::collect(scene->view().get(), left, found);
        EXPECT_TRUE(found.empty()) << left;
    }
    found.clear();
    Screen::collect(scene->view().get(), "1500", found);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    Screen::collect(scene->view().get(), "20", found);
    EXPECT_EQ(found.size(), 1u);  // places 1 to 20
    found.clear();
    Screen::collect(scene->view().get(), "21", found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(s.t.findText("Jan 5, 2015"));
    // No hall of fame: its title, no card.
    EXPECT_FALSE(s.t.findText("UN-RETIRE"));
}

TEST(TrophiesScreen, NoWeeksAndNoHallOfFameShowTheHeadsOnly) {
    Screen s;
    s.open();
    // An object with neither list must read as two empty lists, not as a failure. "1" would be the
    // place of a first row and "DETAILS" the button of a first card.
    s.load("{}");
    EXPECT_TRUE(s.t.findText("Credits"));
    EXPECT_TRUE(s.t.findText("Hall of Fame"));
    EXPECT_FALSE(s.t.findText("1"));
    EXPECT_FALSE(s.t.findText("DETAILS"));
}

TEST(TrophiesScreen, TheCarouselStartsOnTheCurrentWrestlersNameElseTheFirst) {
    {
        Screen s;
        // This wrestler is a separate object with nothing but a name, so the carousel can find his
        // card only by comparing names.
        auto current = std::make_shared<game::Wrestler>();
        current->WrestlerName = kRetired[2];
        CurrentManager.CurrentWrestler = current;
        s.open();
        s.load(HistoryReply("", 5));
        // Card 2 is in the middle at x 320 and scale 0.75. Its neighbours stand 210 to either side
        // at 0.3, and the cards beyond them are set far out at 0.2.
        const float xs[] = {-300, 110, 320, 530, 900};
        const float scales[] = {0.2f, 0.3f, 0.75f, 0.3f, 0.2f};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(s.place(kRetired[i]).first, xs[i], 0.01) << i;
            EXPECT_NEAR(s.place(kRetired[i]).second, scales[i], 1e-6) << i;
        }
        // 20 units change nothing; 21 to the left moves on.
        s.t.swipe(340, 320, 650);
        EXPECT_NEAR(s.place(kRetired[2]).first, 320, 0.01);
        s.t.swipe(341, 320, 650);
        EXPECT_NEAR(s.place(kRetired[3]).first, 320, 0.01);
        EXPECT_NEAR(s.place(kRetired[3]).second, 0.75, 1e-6);
        EXPECT_NEAR(s.place(kRetired[2]).second, 0.3, 1e-6);
    }
    {
        Screen s;  // straight from the hub: one of the active wrestlers, or none
        // An active wrestler is not in the hall of fame, so no name matches and the carousel falls
        // back to the first card.
        CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];
        s.open();
        s.load(HistoryReply("", 1));
        EXPECT_NEAR(s.place(kRetired[0]).first, 320, 0.01);
        EXPECT_NEAR(s.place(kRetired[0]).second, 0.75, 1e-6);
        // This swipe is long enough to move on, but there is no next card, so the single one must
        // stay in the middle.
        s.t.swipe(500, 100, 650);
        EXPECT_NEAR(s.place(kRetired[0]).first, 320, 0.01);
    }
}

TEST(TrophiesScreen, DetailsOpensThePopupAndUnRetireTheComebackScreen) {
    Screen s;
    s.open();
    s.load(HistoryReply("", 2));
    // Held before the tap so that the check below compares pointers: the popup must get the very
    // object stored in the history, not a copy.
    auto first = CurrentManager.History->HallOfFameWrestlers[0];
    ASSERT_TRUE(s.t.tapText("DETAILS"));
    s.t.pump(600);
    EXPECT_EQ(CurrentManager.CurrentWrestler, first);
    EXPECT_EQ(first->ManagerName, CurrentManager.ManagerName);
    // The popup lies over the screen, so the scene's name stays the same whether it opened or not.
    // The log shows whether a handler for the details was in place.
    EXPECT_FALSE(s.t.logContains("No screen has installed"));
    EXPECT_EQ(s.t.scene(), game::scene::Trophies);

    Screen u;
    u.open();
    u.load(HistoryReply("", 2));
    // Moves on to the second card, so that the wrestler handed over proves to be the one in the
    // middle and not simply the first.
    u.t.swipe(400, 200, 650);
    ASSERT_TRUE(u.t.tapText("UN-RETIRE"));
    u.t.pump(400);
    EXPECT_EQ(u.t.scene(), game::scene::UnRetire);
    ASSERT_TRUE(CurrentManager.UnRetireWrestler);
    EXPECT_EQ(CurrentManager.UnRetireWrestler->WrestlerName, kRetired[1]);
}

TEST(TrophiesScreen, AFailedHistoryOpensTheErrorScreen) {
    Screen s;
    s.open();
    // The request has to be out before it can be failed: 100 ms from open() and 450 here pass the
    // half second.
    s.t.pump(450);
    ASSERT_TRUE(s.t.failRequest(kHistory));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::ServerError);
}

TEST(TrophiesScreen, LeavingWhileLoadingDrawsNothingWhenTheAnswerComes) {
    Screen s;
    s.open();
    s.t.pump(450);
    ASSERT_TRUE(s.t.tester().key("back"));
    s.t.pump(400);
    ASSERT_EQ(s.t.scene(), game::scene::GameMainMenu);
    // The request is still waiting although its screen is gone, so the reply is really delivered.
    // The checks after it show that it neither draws the weeks nor changes the scene.
    ASSERT_TRUE(s.t.reply(kHistory, HistoryReply(Week(5000, 1, "2015-01-05T00:00:00"), 2)));
    s.t.pump(400);
    EXPECT_EQ(s.t.scene(), game::scene::GameMainMenu);
    EXPECT_FALSE(s.t.findText("Top Weeks"));

    // Leaving before the request went out sends none.
    Screen b;
    b.open();
    ASSERT_TRUE(b.t.tester().key("back"));
    // Far beyond the half second, so a timer that outlived the screen would have sent its request
    // by now.
    b.t.pump(1000);
    EXPECT_EQ(b.t.requestCount(kHistory), 0u);
}

TEST(TrophiesScreen, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    Screen s;
    s.open();
    std::string weeks;
    // The months run from 01 to 09 and start again, and the days from 10 to 19, so each date is
    // valid: i = 11 gives 2015-03-11 with 4850 credits and rank 29.
    for (int i = 0; i < 12; ++i)
        weeks += (i ? "," : "") +
                 Week(1000 + i * 350, 40 - i,
                      "2015-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "T00:00:00");
    s.load(HistoryReply(weeks, 3));
    s.t.pump(500);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/trophies.png"));
    s.t.tapText("DETAILS");
    s.t.pump(800);
    EXPECT_TRUE(s.t.tester().screenshot(d + "/trophies_details.png"));
}

TEST(TrophiesScreen, BackFromUnRetireStartsOnTheWrestlerWhoseDetailsWereOpenedLast) {
    Screen s;
    s.open();
    s.load(HistoryReply("", 3));
    // Two swipes go from the first card to the third.
    s.t.swipe(400, 200, 650);
    s.t.swipe(400, 200, 650);  // the third card
    ASSERT_TRUE(s.t.tapText("DETAILS"));
    s.t.pump(600);
    // Opening the details made the third wrestler the current one. The next call takes the first
    // card to the comeback screen, so the two differ, and the checks at the end tell which of them
    // the carousel starts on.
    ASSERT_EQ(CurrentManager.CurrentWrestler->WrestlerName, kRetired[2]);
    // Out of the popup by the screen's own way on: the comeback screen for the first card, and
    // back.
    game::UnRetire(CurrentManager.History->HallOfFameWrestlers[0]);
    s.t.pump(400);
    ASSERT_EQ(s.t.scene(), game::scene::UnRetire);
    ASSERT_TRUE(s.t.tapImage("images/ButtonCircleBack.png"));
    s.t.pump(400);
    ASSERT_EQ(s.t.scene(), game::scene::Trophies);
    // The new visit asks for the history again and gets new wrestler objects, so the third card
    // can be found again only by name.
    s.load(HistoryReply("", 3));
    EXPECT_NEAR(s.place(kRetired[2]).first, 320, 0.01);
    EXPECT_NEAR(s.place(kRetired[1]).first, 110, 0.01);
    EXPECT_NEAR(s.place(kRetired[0]).first, -300, 0.01);
}
