// The home hub: carousel, counters, header, WRESTLE ALL, tournament banner, navigation and the
// hooks the tiles call.
#include "game/scenes/GameMainMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Platform.h"
#include "game/libs/SceneNames.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;
using game::testing::SampleManagerReply;
using game::testing::SampleOptions;

namespace {

// Listed in the order in which the sample reply gives its wrestlers, so kNames[i] is the tile in
// slot i + 1. A change of order in the sample must be made here too.
const char* kNames[] = {"Rex Thunder", "Iron Mike Vale", "Diesel Dunn", "Sky Ortega",
                        "Big Bo Kane", "Razor Reyes",    "Tank Morrow", "Ace Lennox"};

// Launch to the hub with the first-time talk already given, so nothing lies over it.
void ToHub(GameTester& t, const SampleOptions& o = {}) {
    // Must be stored before the load, because the hub opens as part of it.
    t.prefs().set("FirstTimeMessage_MainMenu", "1");
    t.loadToHub(SampleManagerReply(o));
    // A failed ASSERT in a helper leaves only the helper. The calling test runs on, so later
    // failures may merely follow from this one.
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
}

// Leaves the hub and opens it again, so it is rebuilt from CurrentManager as it stands.
void Revisit(GameTester& t) {
    // Going through another scene makes the hub close first. The tests change CurrentManager and
    // then call this to see the change drawn.
    game::OpenScene("scenes.Settings", eng::SceneEffect::None, 0);
    t.pump(50);
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(50);
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
}

// Null when the scene manager does not know the hub. The text helpers below use the result
// directly, so they need the hub to be open.
std::shared_ptr<eng::Group> HubView(GameTester& t) {
    eng::Scene* s = t.app().scenes().findScene("scenes.GameMainMenu");
    return s ? s->view() : nullptr;
}

// Every text with this content under root, visible or not.
void CollectTexts(const eng::DisplayObject* obj, const std::string& text,
                  std::vector<const eng::Text*>& out) {
    // The kind is checked before the cast, since static_cast itself does not verify the type.
    if (obj->kind() == eng::ObjectKind::Text && static_cast<const eng::Text*>(obj)->text() == text)
        out.push_back(static_cast<const eng::Text*>(obj));
    // Children are visited in drawing order, so the last match in the list is the one drawn last.
    if (obj->kind() == eng::ObjectKind::Group)
        for (const auto& c : static_cast<const eng::Group*>(obj)->children())
            CollectTexts(c.get(), text, out);
}

// Counts exact matches in the whole hub, which lets a test require that a text is absent or
// appears a given number of times.
size_t CountTexts(GameTester& t, const std::string& text) {
    std::vector<const eng::Text*> found;
    CollectTexts(HubView(t).get(), text, found);
    return found.size();
}

// Where the tile of the named wrestler stands: the centre x of his name and its scale.
struct SlotPlace {
    // NAN makes each comparison fail, so a name that is not on the hub cannot pass for a tile
    // standing at 0.
    float x = NAN;
    float scale = NAN;
};
SlotPlace PlaceOf(GameTester& t, const std::string& name) {
    std::vector<const eng::Text*> found;
    CollectTexts(HubView(t).get(), name, found);
    if (found.empty()) return {};
    // If the name appears more than once, the copy drawn last is taken.
    const eng::Text* text = found.back();
    // The slot group is the tile's nearest ancestor directly inside the carousel.
    const eng::DisplayObject* slot = text;
    // Climbs until the third ancestor is the hub's view. The chain is then view, carousel, slot
    // group, slot, so slot->parent() is the group that carries the scale.
    while (slot->parent() && slot->parent()->parent() &&
           slot->parent()->parent()->parent() != HubView(t).get())
        slot = slot->parent();
    const eng::DisplayObject* slotGroup = slot->parent();
    return {text->contentBounds().centerX(), slotGroup ? slotGroup->xScale : NAN};
}

void Swipe(GameTester& t, float fromX, float toX) { t.swipe(fromX, toX); }

}  // namespace

TEST(Hub, DrawsCountersHeaderButtonsAndStaffNotice) {
    GameTester t;
    SampleOptions o;
    o.credits = 5432;
    o.bucks = 17;
    ToHub(t, o);
    EXPECT_TRUE(t.findText("5432"));
    EXPECT_TRUE(t.findText("17"));
    EXPECT_TRUE(t.findText("Credits Earned"));
    EXPECT_TRUE(t.findText("800"));
    EXPECT_TRUE(t.findText("World Ranking"));
    EXPECT_TRUE(t.findText("#42"));
    for (const char* label : {"STAFF", "SETTINGS", "HISTORY", "WORLD", "STORE"})
        EXPECT_TRUE(t.findText(label)) << label;
    // The sample has no Recruiter or Scout and a best week above 5000.
    EXPECT_TRUE(t.findImage("images/ExclamationMark.png"));
    // No tournament, no energy owned.
    EXPECT_FALSE(t.findText("QUORVANIA Event"));
    EXPECT_FALSE(t.findImage("images/QuorvaneRecovery.png"));
}

// The larger of the best week and the running week has to pass 5000, and the recruiter's or the
// scout's post has to be empty. The trainer is filled in each case.
TEST(Hub, StaffNoticeNeedsAnEmptyPostAndMoreThan5000) {
    GameTester t;
    ToHub(t);
    struct Case {
        int trainer, recruiter, scout;
        long long bestWeek, weekly;
        bool shown;
    } cases[] = {
        {1, 0, 1, 5000, 0, false},  // exactly 5000 is not enough
        {1, 0, 1, 5001, 0, true},
        {1, 1, 0, 0, 5001, true},        // the week so far counts too
        {2, 3, 4, 90000, 90000, false},  // every post filled
    };
    for (const auto& c : cases) {
        game::CurrentManager.TrainerLevel = c.trainer;
        game::CurrentManager.RecruiterLevel = c.recruiter;
        game::CurrentManager.ScoutLevel = c.scout;
        game::CurrentManager.BestWeek = c.bestWeek;
        game::CurrentManager.WeeklyCredits = c.weekly;
        // The notice is checked on a rebuilt hub, so the new levels and sums have to be in place
        // before this call.
        Revisit(t);
        EXPECT_EQ(bool(t.findImage("images/ExclamationMark.png")), c.shown) << c.bestWeek << " " << c.weekly;
    }
}

TEST(Hub, CountersFollowTheRecordWithinAQuarterSecond) {
    GameTester t;
    ToHub(t);
    game::CurrentManager.Credits = 777;
    game::CurrentManager.Bucks = 3;
    // Just over the 250 ms in which the counters must catch up with the record.
    t.pump(260);
    EXPECT_TRUE(t.findText("777"));
    EXPECT_TRUE(t.findText("3"));
    EXPECT_FALSE(t.findText("5000"));
}

TEST(Hub, BigSumsStayOnTheScreen) {
    GameTester t;
    SampleOptions o;
    // The credits start with six digits and grow to nine while the hub is up, the bucks are long
    // from the start. Both the first drawing and a later update must therefore fit the figure into
    // its place.
    o.credits = 250000;
    o.bucks = 1234567;
    ToHub(t, o);
    game::CurrentManager.Credits = 123456789;  // grown while the hub is up
    t.pump(260);
    for (const char* figure : {"123456789", "1234567"}) {
        auto text = t.findText(figure);
        ASSERT_TRUE(text) << figure;
        // The figure has to lie between 550 and the right edge of the visible screen, whatever its
        // number of digits.
        EXPECT_LE(text->contentBounds().xMax, game::xMax) << figure;
        EXPECT_GE(text->contentBounds().xMin, 550) << figure;  // clear of its coin
    }
}

TEST(Hub, CarouselCentresOnTheCurrentWrestlerElseOnTheFirstSlot) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 5;
    ToHub(t, o);
    // Straight after the load no wrestler is current.
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, 320, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[0]).scale, 0.8, 1e-6);
    EXPECT_NEAR(PlaceOf(t, kNames[1]).x, 530, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[1]).scale, 0.5, 1e-6);
    EXPECT_NEAR(PlaceOf(t, kNames[2]).x, 900, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[2]).scale, 0.25, 1e-6);

    // The current wrestler is found by name (a reload gives new records).
    auto copy = std::make_shared<game::Wrestler>(*game::CurrentManager.Wrestlers[2]);
    game::CurrentManager.CurrentWrestler = copy;
    Revisit(t);
    EXPECT_NEAR(PlaceOf(t, kNames[2]).x, 320, 3);
    // With the third wrestler in the centre, the neighbours stand at 320 - 210 = 110 and 320 + 210
    // = 530. The tiles beyond them wait at -300 and 900.
    EXPECT_NEAR(PlaceOf(t, kNames[1]).x, 110, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[3]).x, 530, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, -300, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[4]).x, 900, 3);

    // A name no wrestler bears centres the first slot.
    copy->WrestlerName = "Nobody Here";
    Revisit(t);
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, 320, 3);
}

TEST(Hub, RetiredWrestlersAreDroppedAndTheCarouselOpensOnTheFirstSlot) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 4;
    ToHub(t, o);
    // As after a match: the reload lists the second wrestler as retired, and the summary hands
    // the hub its wrestler back.
    game::CurrentManager.Wrestlers[1]->IsRetired = true;
    // The fourth wrestler is still in the list, so his tile could have been centred. Dropping a
    // retired wrestler clears the choice all the same.
    game::CurrentManager.CurrentWrestler = game::CurrentManager.Wrestlers[3];
    Revisit(t);

    // The record itself is shortened, not just the row of tiles: four wrestlers less one. Indexes
    // into the list taken before the visit no longer fit.
    ASSERT_EQ(game::CurrentManager.Wrestlers.size(), 3u);
    for (const auto& w : game::CurrentManager.Wrestlers) EXPECT_NE(w->WrestlerName, kNames[1]);
    EXPECT_EQ(game::CurrentManager.CurrentWrestler, nullptr);
    EXPECT_EQ(CountTexts(t, kNames[1]), 0u);
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, 320, 3);
}

TEST(Hub, SlotsHoldTilesThenHireThenLocked) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 2;
    o.maxWrestlers = 3;
    ToHub(t, o);
    // Eight slots in all: two wrestlers, one free place up to the maximum of three, and 8 - 3 = 5
    // locked.
    EXPECT_EQ(CountTexts(t, "HIRE"), 1u);
    EXPECT_EQ(CountTexts(t, "LOCKED"), 5u);
    // Slot 3, next to the two tiles, is the HIRE spot.
    Swipe(t, 500, 300);
    // Each swipe to the left moves on by one slot, so two of them bring slot 3 to the centre.
    Swipe(t, 500, 300);
    ASSERT_TRUE(t.findText("HIRE"));
    EXPECT_NEAR(t.findText("HIRE")->contentBounds().centerX(), 320, 40);
}

TEST(Hub, SwipesMoveOneSlotWithinTheEightAndShortOnesDoNothing) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 8;
    o.maxWrestlers = 8;
    ToHub(t, o);

    Swipe(t, 400, 200);  // a long swipe still moves one slot
    EXPECT_NEAR(PlaceOf(t, kNames[1]).x, 320, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[1]).scale, 0.8, 1e-6);
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, 110, 3);
    // Two places right of the centre: 320 + 2 * 210 = 740. Before the first slide such a tile
    // stood at 900.
    EXPECT_NEAR(PlaceOf(t, kNames[3]).x, 740, 3);  // from the first slide on, 210 apart
    EXPECT_NEAR(PlaceOf(t, kNames[3]).scale, 0.25, 1e-6);

    // A swipe has to cover more than 20 units to count. Both directions are tried at exactly 20.
    Swipe(t, 300, 320);  // exactly 20 units: nothing
    EXPECT_NEAR(PlaceOf(t, kNames[1]).x, 320, 3);
    Swipe(t, 320, 300);
    EXPECT_NEAR(PlaceOf(t, kNames[1]).x, 320, 3);

    Swipe(t, 200, 400);  // back to the first slot, and no further
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, 320, 3);
    Swipe(t, 200, 400);
    EXPECT_NEAR(PlaceOf(t, kNames[0]).x, 320, 3);

    // Seven swipes lead from the first slot to the eighth; the other two must have no effect.
    for (int i = 0; i < 9; ++i) Swipe(t, 400, 200);  // to the eighth slot, and no further
    EXPECT_NEAR(PlaceOf(t, kNames[7]).x, 320, 3);
    EXPECT_NEAR(PlaceOf(t, kNames[6]).x, 110, 3);
}

TEST(Hub, TapsPassTheSwipeBandToTheCentreTile) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 3;
    ToHub(t, o);
    // Puts the second wrestler in the centre, so that the tap below has to find him and not the
    // first.
    Swipe(t, 400, 200);
    // The centre tile lies over its neighbours, so its DETAILS is the topmost one.
    ASSERT_TRUE(t.tapText("DETAILS"));
    t.pump(50);
    ASSERT_NE(game::CurrentManager.CurrentWrestler, nullptr);
    // The very record from the list, not a copy, so changes made through CurrentWrestler also show
    // in the list.
    EXPECT_EQ(game::CurrentManager.CurrentWrestler, game::CurrentManager.Wrestlers[1]);
    EXPECT_EQ(game::CurrentManager.CurrentWrestler->ManagerName, game::CurrentManager.ManagerName);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
}

TEST(Hub, WrestleAllShownWhileATileMayTakePartAndHandsOnThoseTiles) {
    GameTester t;
    SampleOptions o;
    o.wrestlers = 3;
    ToHub(t, o);  // every wrestler rested a day: energy
    ASSERT_TRUE(game::CurrentManager.CanWrestleAll);
    ASSERT_TRUE(t.findText("WRESTLE   ALL"));

    // The second wrestler is worn out; WRESTLE ALL takes the other two, in slot order.
    auto worn = game::CurrentManager.Wrestlers[1];
    // Cleared by hand so that the value from the first visit cannot bring the button back.
    // Rebuilding the tiles has to set it again.
    game::CurrentManager.CanWrestleAll = false;
    worn->TimeEnergy = 0;
    // A last match at the present server time leaves no rest from which energy could have come
    // back, and the stored energy is 0 as well.
    worn->LastMatchDateTime = game::CurrentManager.ServerDateTime;
    Revisit(t);
    ASSERT_TRUE(t.findText("WRESTLE   ALL"));
    ASSERT_TRUE(t.tapText("WRESTLE   ALL"));
    t.pump(50);
    ASSERT_EQ(game::CurrentManager.WrestleAllList.size(), 2u);
    // The list holds the same records as the manager, in slot order, with the worn-out second
    // wrestler left out.
    EXPECT_EQ(game::CurrentManager.WrestleAllList[0], game::CurrentManager.Wrestlers[0]);
    EXPECT_EQ(game::CurrentManager.WrestleAllList[1], game::CurrentManager.Wrestlers[2]);
}

TEST(Hub, WrestleAllHiddenWhenOnlyTheManagersRecoveriesCouldHelp) {
    GameTester t;
    SampleOptions o;
    // Ten minutes of rest and no stored energy leave each tile unable to take part by itself. The
    // recovery in hand does not count towards WRESTLE ALL.
    o.minutesSinceMatch = 10;  // no wrestler has energy; the manager holds one instant recovery
    o.timeEnergy = 0;
    ToHub(t, o);
    EXPECT_FALSE(game::CurrentManager.CanWrestleAll);
    EXPECT_FALSE(t.findText("WRESTLE   ALL"));
    EXPECT_TRUE(t.findText("WRESTLE"));  // the tiles' own WRESTLE still shows
}

TEST(Hub, TournamentBannerStatusLine) {
    game::ActiveTournament tour;
    tour.WinsForFirst = 13;
    tour.StillActive = true;
    game::TourneyState started;
    started.HasStarted = true;
    // The number shown is one less than CurrentRound, so 2 reads as round 1. The names count back
    // from WinsForFirst: 13 is the final, 12 the semifinals, 11 the quarterfinals. Rounds 0 and 1
    // mean that the brackets are still being made, and an inactive tournament is finished whatever
    // its round.
    struct Round {
        int round;
        bool active;
        const char* text;
    } rounds[] = {
        {2, true, "Round 1 of 13"},        {10, true, "Round 9 of 13"},
        {11, true, "Quarterfinals"},       {12, true, "Semifinals"},
        {13, true, "Final Round"},         {1, true, "Creating Brackets..."},
        {0, true, "Creating Brackets..."}, {5, false, "Quorvania has finished"},
    };
    for (const auto& r : rounds) {
        tour.CurrentRound = r.round;
        tour.StillActive = r.active;
        EXPECT_EQ(game::TournamentBannerStatus(tour, started), r.text) << r.round;
    }

    game::ActiveTournament open;
    open.Entries = 100;
    game::TourneyState before;
    // The values are seconds, whatever the field names say. Up to 10800 the text gives minutes
    // (10800 / 60 = 180), above that whole hours (10801 / 3600 = 3). At 300 or less it says soon.
    // A cutoff of 0 or below switches to the start time, and 8192 entries make the tournament
    // full.
    struct Wait {
        double cutoff, start;
        int entries;
        const char* text;
    } waits[] = {
        {10800, 20000, 100, "Entry cutoff in 180 minutes"}, {10801, 20000, 100, "Entry cutoff in 3 hours"},
        {301, 20000, 100, "Entry cutoff in 5 minutes"},     {300, 20000, 100, "Entry cutoff  soon!"},
        {-5, 7200, 100, "Tourney starts in 120 minutes"},   {0, 100, 100, "Tourney starts  soon!"},
        {5000, 30000, 8192, "Full - starts in 8 hours"},    {5000, 30000, 8191, "Entry cutoff in 83 minutes"},
    };
    for (const auto& w : waits) {
        before.EntryCutoffInMinutes = w.cutoff;
        before.StartInMinutes = w.start;
        open.Entries = w.entries;
        EXPECT_EQ(game::TournamentBannerStatus(open, before), w.text) << w.cutoff << " " << w.entries;
    }
}

TEST(Hub, TournamentBannerOpensTheTournamentOnASingleTap) {
    GameTester t;
    SampleOptions o;
    // Round 0 with the entry cutoff still ahead, so the banner shows the wait for the cutoff. The
    // six hours below depend on the server clock in the sample reply.
    o.activeTournament =
        R"({"TournamentID": 9, "Entries": 50, "EntryFee": 200, "CurrentRound": 0,)"
        R"( "WinsForFirst": 13, "StillActive": true, "StartDate": "2026-12-27T20:00:00",)"
        R"( "EntryCutoffDate": "2026-12-27T18:00:00", "LastRoundTime": "2026-12-27T00:00:00"})";
    ToHub(t, o);
    ASSERT_TRUE(t.findText("QUORVANIA Event"));
    EXPECT_TRUE(t.findText("Entry cutoff in 6 hours"));
    ASSERT_TRUE(t.tapText("QUORVANIA Event"));
    // Time for the change of scene to run to its end before the scene is read.
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.Tournament");
}

TEST(Hub, FriendsFigureAndItsTapOnlyWithAFriendsRanking) {
    {
        // Each block has its own tester, so the first launch is torn down before the second
        // begins.
        GameTester t;
        ToHub(t);  // no friends: -99
        EXPECT_FALSE(t.findImage("images/Friend.png"));
        // A tap near the place where the figure would stand. Without a friends ranking it must
        // lead nowhere and leave LastScene empty.
        t.tester().tap(200, float(game::yMin + 100));
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
        EXPECT_EQ(game::LastScene, "");
    }
    {
        GameTester t;
        SampleOptions o;
        // The manager is in the list himself. By ranking the order is 10, 42, 900, which puts him
        // second of three, hence "#2/3".
        o.friends =
            R"([{"ManagerName": "Pal One", "WeeklyCredits": 900, "Ranking": 10, "MinutesSinceLastLogin": 5},)"
            R"( {"ManagerName": "Test Manager", "WeeklyCredits": 800, "Ranking": 42, "MinutesSinceLastLogin": 0},)"
            R"( {"ManagerName": "Pal Two", "WeeklyCredits": 100, "Ranking": 900, "MinutesSinceLastLogin": 60}])";
        ToHub(t, o);
        ASSERT_EQ(game::CurrentManager.FriendsListRanking, 2);
        EXPECT_TRUE(t.findImage("images/Friend.png"));
        EXPECT_TRUE(t.findText("#2/3"));
        t.tester().tap(200, float(game::yMin + 84));
        t.pump(400);
        // LastScene must name the hub by the time the friends screen is up.
        EXPECT_EQ(game::LastScene, game::scene::GameMainMenu);
        EXPECT_EQ(t.scene(), "scenes.Friends");
    }
}

TEST(Hub, RoundButtonsLeadOnAndScreensNotInThisBuildLeaveThePlayerHere) {
    GameTester t;
    ToHub(t);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleStaff.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.Staff");
    // The hub is opened directly here; with no effect and no duration, a single millisecond is
    // enough for the change.
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(1);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_TRUE(t.findText("STAFF"));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleStore.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.StoreChoice");
    game::OpenScene("scenes.GameMainMenu", eng::SceneEffect::None, 0);
    t.pump(1);

    ASSERT_TRUE(t.tapImage("images/ButtonCircleSettings.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.Settings");
    // Leaving does not just hide the hub, it takes the scene down, so the next visit builds it
    // afresh.
    EXPECT_FALSE(t.app().scenes().isBuilt("scenes.GameMainMenu"));
}

TEST(Hub, LeavingStopsTheTilesAndTheCounterTimer) {
    GameTester t;
    ToHub(t);
    // Counts the listeners registered under one event name; each comparison adds 1 or 0.
    auto listenersOf = [](const std::string& name) {
        size_t n = 0;
        for (const auto& e : game::broadcaster.listeners()) n += e.evt == name;
        return n;
    };
    // One listener for each of the three wrestlers in the default sample.
    EXPECT_EQ(listenersOf("AntiAgeWrestlernetworkListener_Completed"), 3u);
    const size_t before = eng::runtime().timers.liveCount();
    EXPECT_GE(before, 4u);  // three tile clocks and the counters
    game::OpenScene("scenes.Settings", eng::SceneEffect::None, 0);
    t.pump(50);
    EXPECT_EQ(listenersOf("AntiAgeWrestlernetworkListener_Completed"), 0u);
    // At least four timers must be gone. The 4 is added on the left because the counts are
    // unsigned and before - 4 could wrap around.
    EXPECT_LE(eng::runtime().timers.liveCount() + 4, before);
}

TEST(Hub, HooksSetTheCurrentWrestler) {
    GameTester t;
    ToHub(t);
    auto w = game::CurrentManager.Wrestlers[1];
    // A foreign name, so the check below shows that the hook writes the current manager's name
    // into the record.
    w->ManagerName = "Someone Else";
    game::LoadWrestlerDetails(w, {});
    EXPECT_EQ(game::CurrentManager.CurrentWrestler, w);
    EXPECT_EQ(w->ManagerName, "Test Manager");

    // Calls the hook as a tile would. It sets the current wrestler and leads away from the hub,
    // which the pump allows time for.
    game::SetupMatch(game::CurrentManager.Wrestlers[2]);
    t.pump(400);
    EXPECT_EQ(game::CurrentManager.CurrentWrestler, game::CurrentManager.Wrestlers[2]);
    // The hub has gone, and with it every hook it installed.
    EXPECT_FALSE(bool(game::SetupMatch));
    // The hooks are global and are installed by the hub. Cleared on leaving, they cannot call into
    // a scene that has gone, but callers must check that they are set.
    EXPECT_FALSE(bool(game::ShowAvailableRecruits));
    EXPECT_FALSE(bool(game::LoadWrestlerDetails));
}

TEST(Hub, TheHireHookOpensTheRecruits) {
    GameTester t;
    ToHub(t);
    // Called without a tile, so the result depends on the hook alone and not on where the HIRE
    // slot stands.
    game::ShowAvailableRecruits(eng::TapEvent{});
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ShowAvailableRecruits");
}
