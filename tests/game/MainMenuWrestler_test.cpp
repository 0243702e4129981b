// The hub's wrestler tile and open spot: the energy clock, who may wrestle, the tournament line
// and entry, the anti-age refresh, ATTACH mode, and that a removed tile leaves nothing running.
#include "game/classes/MainMenuWrestler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/time/Runtime.h"
#include "game/classes/MainMenuOpenSpot.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/scenes/GameMainMenu.h"
#include "tests/game/support/GameTester.h"

using namespace game;
using game::testing::GameTester;

namespace {

// 2026-12-27T12:00:00Z
constexpr double kLoadTime = 1798372800.0;
// Must match the event string the tile registers under, because listenersOf compares names and a
// differing literal would count 0 listeners.
constexpr const char* kAntiAge = "AntiAgeWrestlernetworkListener_Completed";

// Walks the tree depth first and descends only into groups. The collected pointers are borrowed
// from the tree, so they hold only while it stays alive and unchanged.
void collectTexts(const eng::DisplayObject& o, std::vector<const eng::Text*>& out) {
    if (o.kind() == eng::ObjectKind::Text) out.push_back(static_cast<const eng::Text*>(&o));
    if (o.kind() == eng::ObjectKind::Group)
        for (auto& c : static_cast<const eng::Group&>(o).children()) collectTexts(*c, out);
}

// Texts of the tree that are effectively visible.
std::vector<std::string> shownTexts(const eng::DisplayObject& root) {
    // The text is copied out as strings, so a snapshot taken here still holds after the slot has
    // been removed or redrawn.
    std::vector<const eng::Text*> all;
    collectTexts(root, all);
    std::vector<std::string> out;
    for (auto* t : all)
        if (t->effectiveAlpha() > 0) out.push_back(t->text());
    return out;
}

// Compares whole strings, so looking for "x1" is not satisfied by "x12". Use anyContains where a
// panel may have wrapped or extended the text.
bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::count(v.begin(), v.end(), s) > 0;
}

bool anyContains(const std::vector<std::string>& v, const std::string& part) {
    return std::any_of(v.begin(), v.end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// Counts the listeners of every owner on the shared broadcaster, so two live tiles count as 2 and
// a count of 0 means that nobody is left.
int listenersOf(const char* event) {
    int n = 0;
    for (const auto& l : broadcaster.listeners()) n += l.evt == event;
    return n;
}

// The defaults describe a wrestler with no stored energy whose last match lies 24 hours back, well
// past the one-hour wait. Tests that need a running countdown must set a later LastMatchDateTime.
// The id 11 is also what RecoveryCard and the tournament entries use.
WrestlerPtr MakeWrestler(long long id = 11, const std::string& name = "Rex Thunder") {
    auto w = std::make_shared<Wrestler>();
    w->WrestlerID = id;
    w->WrestlerName = name;
    w->Picture = "3,2,1,{0.5~0~0~1},{ 1~1~1~1},50,22,2,61,10";
    w->Age = 30;
    w->Wins = 20;
    w->Losses = 5;
    w->Streak = 3;
    w->Results = "WWLWW";
    w->Ranking = 42;
    w->RatingPoints = 12.37;
    w->Traits = "3,7";
    w->WrestlerAffinity = 2;
    w->TimeEnergy = 0;
    // A day ago: energy long earned.
    w->LastMatchDateTime = "2026-12-26T12:00:00";
    return w;
}

// Type 1 is the one the tests treat as an instant recovery. The card id depends only on the type,
// so several cards of one type share an id: three of type 1 are all 501.
Card RecoveryCard(int type = 1) {
    Card c;
    c.WrestlerCardID = 500 + type;
    c.WrestlerID = 11;
    c.CardType = type;
    return c;
}

// Puts one tile in a scaled slot under a view that stands for the hub screen, with the server
// time, the load time and the wall clock all under the test's control. Time moves only as the
// test's clock does, so countdowns can be checked to the second.
class Tile : public ::testing::Test {
  protected:
    void SetUp() override {
        xMin = t.app().xMin();
        yMin = t.app().yMin();
        xMax = t.app().xMax();
        yMax = t.app().yMax();
        t.app().stage()->insert(view);
        slot->x = 320;
        slot->y = 450;
        // A scale other than 1 lets a test tell whether something was put inside the tile or
        // beside it on the view.
        slot->xScale = slot->yScale = 0.8f;
        view->insert(slot);
        // The tiles call the hub's hooks.
        InstallHubHooks(hooks, view);

        CurrentManager.ManagerID = "M1";
        CurrentManager.ManagerName = "Test Manager";
        CurrentManager.ServerDateTime = "2026-12-27T12:00:00";
        // ServerDateTime and LastGrabTime name the same instant as kLoadTime. The age of the
        // loaded record is therefore the wall clock minus kLoadTime, and a test sets that age
        // through wallAtStart.
        LastGrabTime = "2026-12-27T12:00:00Z";
        startClock = eng::runtime().clock.now();
        // The wall clock moves with the test's clock, from wallAtStart on.
        eng::setWallClockSource(
            [this] { return wallAtStart + (eng::runtime().clock.now() - startClock) / 1000.0; });
    }
    // The wall clock source captures this fixture, and an AttachPrompt set by a test captures that
    // test's locals. Both are global and would outlive what they point to, so they are cleared
    // here.
    void TearDown() override {
        tile.reset();
        view->removeSelf();
        eng::setWallClockSource(nullptr);
        AttachPrompt = nullptr;
    }

    // Registers the wrestler with the manager unless the same pointer is already there, so a test
    // may fill the list itself without getting duplicates. The list matters to the anti-age
    // refresh, which skips wrestlers missing from it. A second call replaces only the handle: an
    // earlier tile lives on with its drawing until its slot is removed.
    MainMenuWrestler& make(WrestlerPtr w, bool attach = false) {
        if (std::find(CurrentManager.Wrestlers.begin(), CurrentManager.Wrestlers.end(), w) ==
            CurrentManager.Wrestlers.end())
            CurrentManager.Wrestlers.push_back(w);
        tile = std::make_shared<MainMenuWrestler>(w, attach);
        tile->create(slot);
        return *tile;
    }
    std::vector<std::string> texts() const { return shownTexts(*slot); }
    // Each energy square adds two children to the group, so half the child count is the number of
    // squares.
    int energySquares() const { return tile->EnergyDisplayGroup->numChildren() / 2; }
    // Taps far enough apart that none counts as a double tap.
    bool tapText(const std::string& s) {
        bool ok = t.tapText(s);
        // These 400 ms also count towards any delay the tap started, so later pumps in a test add
        // to them.
        t.pump(400);
        return ok;
    }

    // Members are built in this order and destroyed in reverse, so the tester outlives the groups,
    // the hooks and the tile.
    GameTester t{false};
    std::shared_ptr<eng::Group> view = eng::Group::create();
    game::Scope hooks;
    std::shared_ptr<eng::Group> slot = eng::Group::create();
    std::shared_ptr<MainMenuWrestler> tile;
    double startClock = 0;
    double wallAtStart = kLoadTime;
};

}  // namespace

TEST_F(Tile, EnergyClockCountsDownAndLightsWrestleOnlyOnceTheSecondsRunPastZero) {
    // Last match 3590 s before the server time, record loaded 5 s ago: 5 s to go.
    auto w = MakeWrestler();
    w->LastMatchDateTime = "2026-12-27T11:00:10";
    // The elapsed time is the 3590 s between the last match and the server time plus the 5 s since
    // loading, so 3595 of 3600 s have passed and 5 remain.
    wallAtStart = kLoadTime + 5;
    auto& tl = make(w);

    // The clock is read while the tile is created: the text is checked before any time has been
    // pumped.
    EXPECT_FALSE(tl.CanWrestle);
    EXPECT_TRUE(tl.TimerText->isVisible);
    EXPECT_EQ(tl.TimerText->text(), "0:05");
    EXPECT_FLOAT_EQ(tl.TimerText->alpha, 0.7f);
    EXPECT_FALSE(has(texts(), "WRESTLE"));
    EXPECT_EQ(energySquares(), 0);

    t.pump(5000);
    EXPECT_EQ(tl.TimerText->text(), "0:00");
    EXPECT_FALSE(tl.CanWrestle);  // exactly 0 is not yet enough
    EXPECT_EQ(w->TimeEnergy, 0);

    // The remaining time goes from 0 to -1 s here, and that is the step that grants the energy. It
    // swaps the timer for a lit WRESTLE and raises the tile's, the record's and the manager's
    // values together.
    t.pump(1000);
    EXPECT_TRUE(tl.CanWrestle);
    EXPECT_TRUE(tl.CanWrestleAll);
    EXPECT_EQ(w->TimeEnergy, 1);  // written into the shared record
    EXPECT_EQ(energySquares(), 1);
    EXPECT_FALSE(tl.TimerText->isVisible);
    EXPECT_TRUE(has(texts(), "WRESTLE"));
    EXPECT_TRUE(CurrentManager.CanWrestleAll);

    // Later ticks add no more squares.
    t.pump(3000);
    EXPECT_EQ(energySquares(), 1);
    EXPECT_EQ(w->TimeEnergy, 1);
}

TEST_F(Tile, CountdownReadsMinutesAndTwoDigitSeconds) {
    auto w = MakeWrestler();
    // Last match 3475 s before the server time, record loaded right now: 125 s to go.
    w->LastMatchDateTime = "2026-12-27T11:02:05";
    auto& tl = make(w);
    EXPECT_EQ(tl.TimerText->text(), "2:05");
    // 66 seconds take 125 down to 59. This crosses a minute boundary and must keep the leading
    // zero minute, "0:59".
    t.pump(66000);
    EXPECT_EQ(tl.TimerText->text(), "0:59");
}

// Who may wrestle now (CanWrestle) against who joins a Wrestle All (CanWrestleAll): the
// manager's instant recoveries count only for the first.
TEST_F(Tile, CanWrestleAgainstCanWrestleAll) {
    // In each row the shown and hidden texts are matched whole. The count label is expected with
    // three cards (x3) and with two manager's recoveries (x2), but not with a single card (x1) or
    // with stored energy (x0).
    struct Case {
        const char* what;
        int timeEnergy;
        std::vector<int> cardTypes;
        int managerRecoveries;
        bool ignoreEnergy;
        bool canWrestle, canWrestleAll;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {"energy", 2, {}, 0, false, true, true, {"WRESTLE"}, {"x0"}},
        {"three recovery cards", 0, {1, 1, 1}, 0, false, true, true, {"WRESTLE", "x3"}, {}},
        {"one recovery card", 0, {1}, 0, false, true, true, {"WRESTLE"}, {"x1"}},
        {"recovery card not first", 0, {2, 1}, 0, false, false, false, {}, {"WRESTLE"}},
        {"manager's recoveries only", 0, {}, 2, false, true, false, {"WRESTLE", "x2", "49:59"}, {}},
        {"card before manager's recoveries", 0, {1}, 2, false, true, true, {"WRESTLE"}, {"x2"}},
        {"quorvane energy", 0, {}, 0, true, true, true, {"WRESTLE", "+Age in 5", "matches"}, {}},
        {"nothing", 0, {}, 0, false, false, false, {"49:59"}, {"WRESTLE"}},
    };
    for (const auto& c : cases) {
        CurrentManager.Wrestlers.clear();
        // A tile only ever raises this flag, so a true left by the previous row would make the
        // later rows that expect false fail.
        CurrentManager.CanWrestleAll = false;
        CurrentManager.InstantRecoveries = c.managerRecoveries;
        auto w = MakeWrestler();
        w->TimeEnergy = c.timeEnergy;
        // 600 s since the match plus 1 s since loading leave 3600 - 601 = 2999 s, which reads
        // 49:59.
        w->LastMatchDateTime = "2026-12-27T11:50:00";  // 10 minutes ago: 49:59 after the first second
        w->IgnoreEnergy = c.ignoreEnergy;
        w->EnergyMatches = 70;
        if (!c.cardTypes.empty()) {
            // WrestlerCards is optional. It stays unset for rows without cards, and emplace
            // creates the empty list before the cards are added in order. The order counts: with
            // types {2, 1} the recovery card is not first and does not let him wrestle.
            w->WrestlerCards.emplace();
            for (int type : c.cardTypes) w->WrestlerCards->push_back(RecoveryCard(type));
        }
        // Subtracts the time the test has already run, so the source gives kLoadTime + 1 again at
        // the start of every row, however much earlier rows have pumped.
        wallAtStart = kLoadTime + 1 - (eng::runtime().clock.now() - startClock) / 1000.0;
        auto& tl = make(w);
        EXPECT_EQ(tl.CanWrestle, c.canWrestle) << c.what;
        EXPECT_EQ(tl.CanWrestleAll, c.canWrestleAll) << c.what;
        EXPECT_EQ(CurrentManager.CanWrestleAll, c.canWrestleAll) << c.what;
        const auto shown = texts();
        for (const auto& s : c.shown) EXPECT_TRUE(has(shown, s)) << c.what << ": " << s;
        for (const auto& s : c.hidden) EXPECT_FALSE(has(shown, s)) << c.what << ": " << s;
        EXPECT_EQ(energySquares(), c.ignoreEnergy ? 0 : c.timeEnergy) << c.what;
        // Dropping the handle alone would leave the old tile running with its drawing. Removing
        // the slot ends it, and a fresh slot keeps its texts out of the next row's snapshot.
        tile.reset();
        slot->removeSelf();
        slot = eng::Group::create();
        view->insert(slot);
    }
}

TEST_F(Tile, TileNeverClearsTheManagersWrestleAllFlag) {
    // With only the manager's recoveries this tile may wrestle but not join a Wrestle All, so it
    // has a false of its own to report. Writing that false back would undo what an earlier tile
    // found.
    CurrentManager.CanWrestleAll = true;  // set by an earlier tile
    CurrentManager.InstantRecoveries = 2;
    auto w = MakeWrestler();
    w->LastMatchDateTime = "2026-12-27T11:50:00";
    auto& tl = make(w);
    EXPECT_TRUE(tl.CanWrestle);
    EXPECT_FALSE(tl.CanWrestleAll);
    EXPECT_TRUE(CurrentManager.CanWrestleAll);
}

TEST_F(Tile, QuorvaneEnergyLightsWrestleInLightBlue) {
    auto w = MakeWrestler();
    w->IgnoreEnergy = true;
    w->EnergyMatches = 70;
    w->LastMatchDateTime = "2026-12-27T11:50:00";
    make(w);
    auto label = t.findText("WRESTLE");
    ASSERT_TRUE(label);
    // Only the tint is pinned: red must fall short of full while blue is full. The exact shade may
    // change without breaking the test.
    EXPECT_LT(label->fill.r, 0.9f);
    EXPECT_FLOAT_EQ(label->fill.b, 1.0f);
    EXPECT_TRUE(t.findImage("images/QuorvaneRecovery.png"));
    EXPECT_FALSE(t.findImage("images/Lightning.png"));
}

TEST_F(Tile, DrawsAgesFameRankingRecordAndStreak) {
    // The first row sits just inside the limits and the second just outside. The real age is Age
    // plus CryoCount, 30 + 2 = 32, with the felt age 30 in brackets, which is left out when both
    // are equal. Rating points 12.37 show as 123, ten times the value with the fraction cut. A
    // losing streak of -12 shows its length without the sign.
    struct Case {
        int cryo;
        int ranking;
        int streak;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {2,
         99999,
         -12,
         {"Age 32", "(30)", "#99999", "x12", "123", "20 Wins  5 Losses", "Rex Thunder"},
         {"unranked"}},
        {0, 100000, 9, {"Age 30", "unranked"}, {"(30)", "#100000", "x9"}},
    };
    for (const auto& c : cases) {
        CurrentManager.Wrestlers.clear();
        auto w = MakeWrestler();
        w->CryoCount = c.cryo;
        w->Ranking = c.ranking;
        w->Streak = c.streak;
        make(w);
        const auto shown = texts();
        for (const auto& s : c.shown) EXPECT_TRUE(has(shown, s)) << s;
        for (const auto& s : c.hidden) EXPECT_FALSE(has(shown, s)) << s;
        tile.reset();
        slot->removeSelf();
        slot = eng::Group::create();
        view->insert(slot);
    }
}

TEST_F(Tile, WrestleAndDetailsActOnASingleTap) {
    auto w = MakeWrestler();
    w->TimeEnergy = 1;
    // An empty name lets the DETAILS tap below prove that the tile fills in the current manager's
    // name before the wrestler is handed on.
    w->ManagerName = "";
    make(w);
    ASSERT_TRUE(tapText("WRESTLE"));
    EXPECT_EQ(CurrentManager.CurrentWrestler, w);
    EXPECT_TRUE(t.logContains("scenes.SetupMatch"));

    CurrentManager.CurrentWrestler.reset();
    ASSERT_TRUE(tapText("DETAILS"));
    EXPECT_EQ(CurrentManager.CurrentWrestler, w);
    EXPECT_EQ(w->ManagerName, "Test Manager");

    // The second tap of a quick double tap does nothing.
    CurrentManager.CurrentWrestler.reset();
    auto details = t.findText("DETAILS");
    t.tester().tap(details);
    // The first tap has already set CurrentWrestler, so clearing it here leaves only the second
    // tap able to set it again. This relies on the button acting at the tap itself; an action
    // delayed past this line would fail the test.
    CurrentManager.CurrentWrestler.reset();
    t.pump(50);
    t.tester().tap(details);
    t.pump(400);
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
}

TEST_F(Tile, DimmedWrestleIgnoresTaps) {
    auto w = MakeWrestler();
    w->LastMatchDateTime = "2026-12-27T11:50:00";
    auto& tl = make(w);
    // 600 s of the hour have passed, leaving 3000 s or 50:00. 49:59 is accepted too, for a clock
    // that has just moved past the full second.
    ASSERT_TRUE(t.findText("49:59") || t.findText("50:00"));
    t.tester().tap(tl.TimerText);  // it lies over WRESTLE
    t.pump(400);
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
    EXPECT_FALSE(t.logContains("scenes.SetupMatch"));
}

TEST_F(Tile, TraitSquaresOpenTheLegendOverTheWholeScreen) {
    make(MakeWrestler());
    // The count includes the slot, so one extra child means the legend went straight onto the
    // view. The last child is the one drawn on top.
    const int before = view->numChildren();
    ASSERT_TRUE(t.tapImage("images/Trait7.png"));
    t.pump(100);
    EXPECT_EQ(view->numChildren(), before + 1);  // beside the slot, not inside the scaled tile
    EXPECT_EQ(view->child(view->numChildren() - 1)->xScale, 1.0f);
}

TEST_F(Tile, OnlyTraitNumbersOneToTenDraw) {
    auto w = MakeWrestler();
    // Only whole numbers from 1 to 10 may become a file name. The path, 11, 0, 2.5 and the empty
    // entry are dropped, the spaces around 4 are trimmed, and the valid 10 at the end shows that a
    // bad entry does not stop the list.
    w->Traits = "1,../../x,11, 4 ,0,2.5,,10";
    make(w);
    std::vector<std::string> traits;
    // Reads the image names from the tree dump in drawing order, cutting each from "images/Trait"
    // up to the closing quote, so an unexpected name would show up in the comparison as well.
    for (const std::string& line : t.tester().dumpLines())
        if (auto at = line.find("images/Trait"); at != std::string::npos)
            traits.push_back(line.substr(at, line.find('"', at) - at));
    EXPECT_EQ(traits,
              (std::vector<std::string>{"images/Trait1.png", "images/Trait4.png", "images/Trait10.png"}));
}

// ---- Tournament line

namespace {

// wins, entryWinsForFirst and stillActive go into the wrestler's own entry, while currentRound and
// winsForFirst go into the tournament. They are kept apart because an entry can still hold 0 for
// the final when the tournament already has 13.
struct TourneyCase {
    const char* state;
    bool entered;
    int wins, entryWinsForFirst;
    bool stillActive;
    int currentRound, winsForFirst;
    const char* line;
};

}  // namespace

TEST_F(Tile, TournamentLineRows) {
    // For an entry still active, the wins missing to 13 choose the late lines: 13 - 12 = 1 is the
    // Championship Match, 2 the Semifinals, 3 the Quarterfinals. Further away the last round won
    // is named. A loser's round is his wins plus one, so 3 wins read "Lost in Round 4" even though
    // the tournament is already in round 6.
    const TourneyCase cases[] = {
        {"Registration", true, 0, 0, true, 0, 13, "Joined Quorvania"},
        {"EntryCutoff", true, 0, 0, true, 0, 13, "Joined Quorvania"},
        {"Full", true, 0, 0, true, 0, 13, "Joined Quorvania"},
        {"Started", true, 13, 13, true, 13, 13, "CHAMPION!!!"},
        {"Completed", true, 13, 13, true, 14, 13, "CHAMPION!!!"},
        {"Started", true, 12, 13, true, 13, 13, "Championship Match"},
        {"Started", true, 11, 13, true, 12, 13, "Semifinals"},
        {"Started", true, 10, 13, true, 11, 13, "Quarterfinals"},
        {"Started", true, 4, 13, true, 5, 13, "Won Round 4"},
        {"Started", true, 0, 13, true, 1, 13, "Waiting to Start"},
        {"Started", true, 3, 13, false, 6, 13, "Lost in Round 4"},
        {"Completed", true, 0, 13, false, 14, 13, "Lost in Round 1"},
        // Before the draw an entry carries no final yet; that is not a title.
        {"Started", true, 0, 0, true, 1, 13, "Waiting to Start"},
        {"Registration", false, 0, 0, false, 0, 13, "Has not entered"},
        {"Full", false, 0, 0, false, 0, 13, "Did not enter"},
        {"Started", false, 0, 0, false, 3, 13, "Did not enter"},
        {"Completed", false, 0, 0, false, 3, 13, "Did not enter"},
    };
    for (const auto& c : cases) {
        CurrentManager.Wrestlers.clear();
        CurrentManager.TournamentResults.clear();
        ActiveTournament at;
        at.TournamentID = 9;
        at.EntryFee = 200;
        at.CurrentRound = c.currentRound;
        at.WinsForFirst = c.winsForFirst;
        at.StillActive = true;
        CurrentManager.ActiveTournament = at;
        CurrentManager.ActiveTournamentDetails.State = c.state;
        // Another wrestler's entry comes first and must not be taken for his.
        TournamentResult other;
        // This entry is a complete champion's, so taking the first result without checking
        // WrestlerID would show CHAMPION!!! in every row.
        other.WrestlerID = 99;
        other.Wins = 13;
        other.WinsForFirst = 13;
        other.StillActive = true;
        CurrentManager.TournamentResults.push_back(other);
        if (c.entered) {
            TournamentResult r;
            r.WrestlerID = 11;
            r.Wins = c.wins;
            r.WinsForFirst = c.entryWinsForFirst;
            r.StillActive = c.stillActive;
            CurrentManager.TournamentResults.push_back(r);
        }
        make(MakeWrestler());
        EXPECT_TRUE(has(texts(), c.line)) << c.state << " wins " << c.wins << " -> " << c.line;
        tile.reset();
        slot->removeSelf();
        slot = eng::Group::create();
        view->insert(slot);
    }
}

TEST_F(Tile, NoTournamentNoBanner) {
    // Relies on the manager holding no ActiveTournament when the test starts, as the fixture sets
    // none.
    make(MakeWrestler());
    EXPECT_FALSE(t.findImage("images/QuorvaniaWrestlerBanner.png"));
}

// Starts from an open registration that the manager can afford: 500 credits against a fee of 100.
// Each test then only has to change what it is about.
class Entry : public Tile {
  protected:
    void SetUp() override {
        Tile::SetUp();
        ActiveTournament at;
        at.TournamentID = 9;
        at.EntryFee = 100;
        CurrentManager.ActiveTournament = at;
        CurrentManager.ActiveTournamentDetails.State = "Registration";
        CurrentManager.Credits = 500;
        // The tile comes last, so the tournament, its state and the credits are all in place when
        // it draws its line.
        make(MakeWrestler());
    }
    // Taps the line, waits out the delay and answers (no body: no reply comes).
    void enterAndAnswer(const char* body) {
        ASSERT_TRUE(tapText("Has not entered"));
        // Together with the 400 ms inside tapText this makes 1100 ms since the tap, enough for the
        // request to have gone out.
        t.pump(700);
        if (body)
            ASSERT_TRUE(t.reply("/wrestler/EnterQuorvania", body));
        else
            ASSERT_TRUE(t.failRequest("/wrestler/EnterQuorvania"));
        t.pump(100);
    }
    // Reads the whole view rather than the slot, because the joining overlay and the notices lie
    // outside the tile.
    std::vector<std::string> screenTexts() const { return shownTexts(*view); }
};

TEST_F(Entry, AnAnswerAfterTheTileStoppedChangesNothing) {
    ASSERT_TRUE(tapText("Has not entered"));
    t.pump(700);
    ASSERT_EQ(t.requestCount("EnterQuorvania"), 1u);
    // The request is already under way, so stopping cannot prevent the reply from arriving. The
    // reply handling itself has to leave the credits and the results alone.
    tile->stop();  // the hub begins to leave
    ASSERT_TRUE(t.reply("/wrestler/EnterQuorvania", "[0]"));
    t.pump(100);
    EXPECT_EQ(CurrentManager.Credits, 500);
    EXPECT_TRUE(CurrentManager.TournamentResults.empty());
}

TEST_F(Entry, NotEnoughCreditsShowsTheFeeAndSendsNothing) {
    // One credit short of the fee. It is changed after the tile was made, so the balance has to be
    // read at the tap and not kept from creation.
    CurrentManager.Credits = 99;
    ASSERT_TRUE(tapText("Has not entered"));
    // Runs well past the delay that precedes a request, so the count of 0 below means that none
    // was sent, not that it was still waiting.
    t.pump(2000);
    // The help panel wraps the page into lines.
    EXPECT_TRUE(anyContains(screenTexts(), "Sorry but the Entry Fee to Quorvania is"));
    EXPECT_TRUE(anyContains(screenTexts(), "100 credits."));
    EXPECT_EQ(t.requestCount("EnterQuorvania"), 0u);
}

TEST_F(Entry, JoiningPaysTheFeeAppendsTheEntryAndLocksTheLine) {
    ASSERT_TRUE(tapText("Has not entered"));
    EXPECT_TRUE(has(screenTexts(), "Joining Tournament for 100 credits"));
    t.pump(500);  // 900 ms since the tap
    EXPECT_EQ(t.requestCount("EnterQuorvania"), 0u);
    // Now 1100 ms since the tap. The request must leave somewhere between 900 and 1100 ms, which
    // leaves the delay some room to be tuned.
    t.pump(200);
    ASSERT_EQ(t.requestCount("EnterQuorvania"), 1u);
    EXPECT_NE(t.lastUrl("EnterQuorvania").find("WrestlerID=11"), std::string::npos);
    // The overlay swallows taps meanwhile.
    t.tester().tap(320, 634);
    t.pump(400);
    EXPECT_EQ(t.requestCount("EnterQuorvania"), 1u);

    ASSERT_TRUE(t.reply("/wrestler/EnterQuorvania", "0"));
    t.pump(100);
    EXPECT_FALSE(has(screenTexts(), "Joining Tournament for 100 credits"));
    // The fee is taken off locally once the reply has come, 500 - 100 = 400, without reloading the
    // manager.
    EXPECT_EQ(CurrentManager.Credits, 400);
    EXPECT_TRUE(has(texts(), "Joined Quorvania"));
    ASSERT_EQ(CurrentManager.TournamentResults.size(), 1u);
    // The entry is built on the client: the ids come from the tournament, the wrestler and the
    // manager, and the counters start at 0. With Wins and WinsForFirst both 0 it must not be read
    // as a title, the case covered in the tournament line rows.
    const TournamentResult& r = CurrentManager.TournamentResults[0];
    EXPECT_EQ(r.TournamentResultID, 0);
    EXPECT_EQ(r.TournamentID, 9);
    EXPECT_EQ(r.WrestlerID, 11);
    EXPECT_EQ(r.ManagerID, "M1");
    EXPECT_EQ(r.Wins, 0);
    EXPECT_EQ(r.WinsForFirst, 0);
    EXPECT_EQ(r.CreditsWon, 0);
    EXPECT_TRUE(r.StillActive);
    EXPECT_EQ(r.BracketNumber, 0);
    // The reply listener has to go once it has been served, otherwise a later answer could be
    // handled twice.
    EXPECT_EQ(listenersOf("EnterQuorvaniaListener_Completed"), 0);

    // A joined line takes the tap but must not start a second entry. The long wait covers the
    // sending delay, and the count stays at 1.
    ASSERT_TRUE(tapText("Joined Quorvania"));
    t.pump(2000);
    EXPECT_EQ(t.requestCount("EnterQuorvania"), 1u);
}

TEST_F(Entry, FailedAnswersKeepTheLineOpen) {
    struct Case {
        const char* body;  // nullptr: the transfer fails
        const char* notice;
    } cases[] = {
        {nullptr, "Sorry but there was a server error"},
        {"-1", "Sorry but something odd happened"},
        {"7", nullptr},
    };
    for (const auto& c : cases) {
        enterAndAnswer(c.body);
        const auto shown = screenTexts();
        if (c.notice) {
            EXPECT_TRUE(anyContains(shown, c.notice)) << c.notice;
        } else {
            // Only the row without a notice comes here, and it has a body, so c.body is not null
            // when it is printed.
            EXPECT_FALSE(anyContains(shown, "Sorry")) << c.body;
        }
        EXPECT_EQ(CurrentManager.Credits, 500);
        EXPECT_TRUE(CurrentManager.TournamentResults.empty());
        EXPECT_TRUE(has(texts(), "Has not entered"));
        // Close the notice: it is the topmost panel over the view.
        while (view->numChildren() > 1) view->child(view->numChildren() - 1)->removeSelf();
    }
    // One request for each row: the line had to accept a new tap after every failure.
    EXPECT_EQ(t.requestCount("EnterQuorvania"), 3u);
}

// No reply may hide an entry the server took: after the notice the record is reloaded. A reply
// that came and refused keeps the player on the hub.
TEST_F(Entry, ALostAnswerReloadsOnceTheNoticeCloses) {
    struct Case {
        const char* body;  // nullptr: no reply came
        bool reloads;
    } cases[] = {{nullptr, true}, {"-1", false}};
    for (const auto& c : cases) {
        // The log carries over between the rows, so a reload recorded for the lost reply would
        // otherwise count for the refused one.
        t.clearLog();
        enterAndAnswer(c.body);
        EXPECT_FALSE(t.logContains("scenes.InitializeManagerFromServer")) << "before the notice closed";
        ASSERT_TRUE(t.tapImage("images/X.png"));
        t.pump(100);
        EXPECT_EQ(t.logContains("scenes.InitializeManagerFromServer"), c.reloads)
            << (c.body ? c.body : "lost");
    }
}

// ---- Lifetime

TEST_F(Tile, RemovalCancelsTheClockThePendingEntryAndTheListeners) {
    ActiveTournament at;
    // 10 against 100 credits: the entry must be affordable, or the tap would show the fee notice
    // and leave no delayed request to cancel.
    at.EntryFee = 10;
    CurrentManager.ActiveTournament = at;
    CurrentManager.ActiveTournamentDetails.State = "Registration";
    CurrentManager.Credits = 100;
    auto w = MakeWrestler();
    w->LastMatchDateTime = "2026-12-27T11:50:00";
    auto& tl = make(w);
    EXPECT_EQ(listenersOf(kAntiAge), 1);
    ASSERT_TRUE(tapText("Has not entered"));  // entry delay pending
    broadcaster.dispatchEvent(kAntiAge);      // an age refresh pending
    const std::string shown = tl.TimerText->text();

    // Three things are under way at this point: the countdown, the delayed entry and the delayed
    // age refresh. The 3 s pumped afterwards would be enough for each of them to show itself.
    tl.stop();
    EXPECT_FALSE(tl.countDownTimer.active());
    EXPECT_EQ(listenersOf(kAntiAge), 0);
    t.pump(3000);
    EXPECT_EQ(tl.TimerText->text(), shown);  // the clock stopped
    EXPECT_EQ(t.requestCount("EnterQuorvania"), 0u);
    EXPECT_FALSE(tl.TimerText->parent() == nullptr);  // the drawing stays until the screen goes
}

TEST_F(Tile, DestroyingOrTearingDownTheSlotLeavesNothingRunning) {
    // The baseline is taken before the tile exists, so the comparison at the end covers the
    // countdown as well as the pending age refresh.
    const size_t timersBefore = eng::runtime().timers.liveCount();
    auto w = MakeWrestler();
    make(w);
    broadcaster.dispatchEvent(kAntiAge);
    EXPECT_GT(eng::runtime().timers.liveCount(), timersBefore);
    tile.reset();  // the hub drops its tile list: the tile lives on with its drawing
    EXPECT_EQ(listenersOf(kAntiAge), 1);
    // Removing the drawing is what finally ends the tile, and its listener must be gone at once,
    // without waiting for another tick.
    slot->removeSelf();
    EXPECT_EQ(listenersOf(kAntiAge), 0);
    slot = eng::Group::create();
    view->insert(slot);
    t.pump(2000);
    EXPECT_EQ(eng::runtime().timers.liveCount(), timersBefore);

    // The screen going first stops the clock with the drawing.
    make(MakeWrestler(12, "Sky"));
    // Here the test still holds the tile, so the clock has to stop because the slot was removed
    // and not because the object was destroyed.
    slot->removeSelf();
    EXPECT_FALSE(tile->countDownTimer.active());
}

TEST_F(Tile, KeptPortraitSurvivesTheScreenAndStillBlinks) {
    auto kept = MakeKeptWrestlerPicture("3,2,1,{0.5~0~0~1},{ 1~1~1~1},50,22,2,61,10");
    // Portraits are kept in a global map under the wrestler's id, so the tile finds this one for
    // id 11 and shows it instead of building its own.
    WrestlerPictures[11] = kept;
    make(MakeWrestler());
    // The portrait hangs two levels below the first child of the tile's DisplayGroup. The same
    // check after the second visit proves that the same object was put back in the same place.
    EXPECT_EQ(kept->parent()->parent(), tile->DisplayGroup.lock()->child(0).get());
    // The order follows the hub's own: the tile stops first, then the screen is removed. In
    // between the portrait must have been taken out of the tile, or it would be destroyed with the
    // view.
    tile->stop();
    view->removeSelf();  // the screen goes
    EXPECT_FALSE(kept->isRemoved());
    EXPECT_EQ(kept->parent(), nullptr);
    // Parked off to the left with no parent, while its blink timer keeps running.
    EXPECT_FLOAT_EQ(kept->x, -300.0f);
    auto* picture = FindKeptWrestlerPicture(11);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->imgEyes());
    EXPECT_TRUE(picture->BlinkTimer().active());

    // The next visit shows it again.
    view = eng::Group::create();
    t.app().stage()->insert(view);
    slot = eng::Group::create();
    view->insert(slot);
    make(MakeWrestler());
    EXPECT_EQ(kept->parent()->parent(), tile->DisplayGroup.lock()->child(0).get());
    // The map is global and would carry the portrait, with its running timer, into the next test.
    WrestlerPictures.clear();
}

TEST_F(Tile, AntiAgeRefreshShowsTheLoweredFeltAgeOnEveryTile) {
    auto a = MakeWrestler(11, "Rex");
    auto b = MakeWrestler(12, "Sky");
    // Filled before make, which then finds a in the list and does not add it again. Tile b is
    // built by hand because the fixture keeps only one.
    CurrentManager.Wrestlers = {a, b};
    auto slotB = eng::Group::create();
    view->insert(slotB);
    make(a);
    auto tileB = std::make_shared<MainMenuWrestler>(b);
    tileB->create(slotB);
    EXPECT_FALSE(has(shownTexts(*slot), "(30)"));

    // Stands in for the details popup, whose listener comes later and lowers the age.
    Listener popup([&] {
        // Age falls by one as CryoCount rises by one, so the real age stays 30 + 0 = 29 + 1 = 30
        // and only the felt age in brackets changes.
        a->Age -= 1;
        a->CryoCount += 1;
        b->Age -= 1;
        b->CryoCount += 1;
    });
    // Added after both tiles, so the tiles hear the event while the ages are still the old ones.
    // The tiles therefore have to wait before reading; a refresh done at once would miss the
    // change.
    broadcaster.addEventListener(kAntiAge, popup);
    broadcaster.dispatchEvent(kAntiAge);
    t.pump(450);
    EXPECT_FALSE(has(shownTexts(*slot), "(29)"));
    // At 450 ms the old display stood and at 550 ms the new one must: the refresh falls in
    // between.
    t.pump(100);
    EXPECT_TRUE(has(shownTexts(*slot), "(29)"));
    EXPECT_TRUE(has(shownTexts(*slotB), "(29)"));
    EXPECT_TRUE(has(shownTexts(*slot), "Age 30"));  // the real age line stays

    // A second event shows that the listeners survive the first one and that a refresh can be
    // repeated.
    broadcaster.dispatchEvent(kAntiAge);
    t.pump(600);
    EXPECT_TRUE(has(shownTexts(*slot), "(28)"));
    EXPECT_TRUE(has(shownTexts(*slotB), "(28)"));

    // A wrestler no longer in the list is left alone.
    CurrentManager.Wrestlers = {a};
    broadcaster.dispatchEvent(kAntiAge);
    t.pump(600);
    EXPECT_TRUE(has(shownTexts(*slot), "(27)"));
    EXPECT_TRUE(has(shownTexts(*slotB), "(28)"));
    // The popup captures a and b by reference, so it has to leave the broadcaster before they go
    // out of scope.
    broadcaster.removeEventListener(kAntiAge, popup);
}

TEST_F(Tile, AttachModeHasOneButtonThatHandsEveryTouchOn) {
    std::vector<eng::TouchPhase> phases;
    AttachPrompt = [&](const eng::TouchEvent& e) { phases.push_back(e.phase); };
    // An open tournament and three units of energy would both be drawn on an ordinary tile, so
    // their absence below comes from ATTACH mode alone.
    CurrentManager.ActiveTournament = ActiveTournament{};
    CurrentManager.ActiveTournamentDetails.State = "Registration";
    auto w = MakeWrestler();
    w->TimeEnergy = 3;
    auto& tl = make(w, true);
    const auto shown = texts();
    EXPECT_TRUE(has(shown, "ATTACH"));
    for (const char* gone : {"WRESTLE", "DETAILS", "Has not entered"}) EXPECT_FALSE(has(shown, gone)) << gone;
    EXPECT_FALSE(t.findImage("images/Lightning.png"));
    EXPECT_FALSE(tl.countDownTimer);
    EXPECT_FALSE(tl.CanWrestle);

    auto button = t.findImage("images/Button.png");
    ASSERT_TRUE(button);
    t.tester().touch(button, eng::TouchPhase::Began);
    t.tester().touch(button, eng::TouchPhase::Ended);
    // The prompt gets the raw phases, Began as well as Ended, so telling a tap from a drag is left
    // to whoever sets AttachPrompt.
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Ended}));
    tl.stop();
    EXPECT_EQ(listenersOf(kAntiAge), 0);
}

TEST_F(Tile, OpenSpots) {
    // The number chooses the kind of spot: 1 gives a HIRE button that opens the recruits, 2 a
    // LOCKED one with the padlock picture.
    MainMenuOpenSpot hire(1);
    hire.create(slot);
    EXPECT_TRUE(t.findText("HIRE"));
    ASSERT_TRUE(t.tapImage("images/ButtonCircleHire.png"));
    t.pump(100);
    EXPECT_TRUE(t.logContains("scenes.ShowAvailableRecruits"));

    auto other = eng::Group::create();
    view->insert(other);
    MainMenuOpenSpot locked(2);
    locked.create(other);
    EXPECT_TRUE(t.findText("LOCKED"));
    EXPECT_TRUE(t.findImage("images/ButtonCircleLock.png"));
}

// Pictures for a person to look at: GRAPPLE_SHOTS=DIR writes them there.
TEST_F(Tile, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    // Global, like the portrait map, so both are put back at the end of the test.
    WrestlerPictureFactory = MakeKeptWrestlerPicture;
    GUIModule::DisplayImage("images/background.png", 640, 960, 320, 480, view);
    // The background was added after the slot and would cover it, so the slot is brought back to
    // the top.
    view->toFront(slot.get());
    ActiveTournament at;
    at.EntryFee = 200;
    at.CurrentRound = 5;
    at.WinsForFirst = 13;
    CurrentManager.ActiveTournament = at;
    CurrentManager.ActiveTournamentDetails.State = "Started";
    TournamentResult r;
    r.WrestlerID = 11;
    // Four wins of 13 with the entry still active give the line "Won Round 4".
    r.Wins = 4;
    r.WinsForFirst = 13;
    r.StillActive = true;
    CurrentManager.TournamentResults = {r};
    CurrentManager.InstantRecoveries = 2;

    struct Shot {
        const char* name;
        int energy;
        const char* lastMatch;
        bool ignore;
        std::vector<int> cards;
        bool attach;
        int cryo;
    } shots[] = {
        {"tile-energy", 3, "2026-12-26T12:00:00", false, {}, false, 2},
        {"tile-manager-recovery", 0, "2026-12-27T11:50:00", false, {}, false, 0},
        {"tile-recovery-cards", 0, "2026-12-27T11:50:00", false, {1, 1, 1}, false, 0},
        {"tile-quorvane", 0, "2026-12-27T11:50:00", true, {}, false, 0},
        {"tile-attach", 2, "2026-12-26T12:00:00", false, {}, true, 0},
    };
    for (const auto& s : shots) {
        WrestlerPictures.clear();
        auto w = MakeWrestler();
        w->TimeEnergy = s.energy;
        w->LastMatchDateTime = s.lastMatch;
        w->IgnoreEnergy = s.ignore;
        w->EnergyMatches = 70;
        w->CryoCount = s.cryo;
        w->Streak = -12;
        w->Results = "WWLWLLLLLLLLLL";
        w->Traits = "3,7,10";
        if (!s.cards.empty()) {
            w->WrestlerCards.emplace();
            for (int type : s.cards) w->WrestlerCards->push_back(RecoveryCard(type));
        }
        // A new portrait for each shot, made from the wrestler's own Picture, so nothing carries
        // over from the shot before.
        WrestlerPictures[11] = MakeKeptWrestlerPicture(w->Picture);
        CurrentManager.Wrestlers = {w};
        make(w, s.attach);
        // Just over a second, so that the clock has ticked at least once before the picture is
        // taken.
        t.pump(1100);
        EXPECT_TRUE(t.tester().screenshot(d + "/" + s.name + ".png"));
        tile.reset();
        slot->removeSelf();
        slot = eng::Group::create();
        // Unlike in the other loops the position and scale are set again, because here the placing
        // of the tile is part of the picture.
        slot->x = 320;
        slot->y = 450;
        slot->xScale = slot->yScale = 0.8f;
        view->insert(slot);
    }
    // Tournament line not yet entered, and the two open spots beside a tile.
    CurrentManager.ActiveTournamentDetails.State = "Registration";
    CurrentManager.TournamentResults.clear();
    make(MakeWrestler());
    auto left = eng::Group::create();
    left->x = 110;
    left->y = 450;
    left->xScale = left->yScale = 0.5f;
    auto right = eng::Group::create();
    right->x = 530;
    right->y = 450;
    right->xScale = right->yScale = 0.5f;
    // Inserted at a low index rather than appended, so both spots lie beneath the larger tile in
    // the middle.
    view->insert(0 + 1, left);
    view->insert(0 + 1, right);
    // The spot objects end with their statements, so what the screenshot shows is the drawing they
    // left in the two groups.
    MainMenuOpenSpot(1).create(right);
    MainMenuOpenSpot(2).create(left);
    t.pump(1100);
    EXPECT_TRUE(t.tester().screenshot(d + "/tile-carousel.png"));
    WrestlerPictures.clear();
    WrestlerPictureFactory = nullptr;
}
