// News cards: runs and their closing event, the fly-out, dates, and what each kind of event shows.
#include "game/classes/ManagerEventPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/time/Runtime.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "tests/game/support/GameTester.h"

using namespace game;
using game::testing::GameTester;

namespace {

// A run dispatches this name when its last card has flown out. The fixture's counter and the
// listeners in the two-run test all wait on it.
constexpr const char* kDone = "AllManagerEvents_Completed";
// A portrait as it travels inside Details: underscores part its fields, because commas already
// part the fields of Details. WrestlerPicture takes the same string with commas, so the portrait
// test swaps them before comparing.
const char* kPic = "3_2_1_{0.5~0~0~1}_{ 1~1~1~1}_50_22_2_61_10";
const char* kPic2 = "7_1_2_{ 0~0~0~1}_{ 1~1~1~1}_12_45_9_80_33";

// Walks the tree depth first in child order, so both lists come out in tree order and tests may
// compare them whole. kind() is checked before each static_cast because the cast itself checks
// nothing. The raw pointers hold only while the tree lives.
void collect(const eng::DisplayObject& o, std::vector<const eng::Text*>& texts,
             std::vector<const eng::Image*>& images) {
    if (o.kind() == eng::ObjectKind::Text) texts.push_back(static_cast<const eng::Text*>(&o));
    if (o.kind() == eng::ObjectKind::Image) images.push_back(static_cast<const eng::Image*>(&o));
    if (o.kind() == eng::ObjectKind::Group)
        for (auto& c : static_cast<const eng::Group&>(o).children()) collect(*c, texts, images);
}

// Returns copies of the strings, so the result outlives the card; calls such as
// textsOf(*show(...)) depend on that, as they keep no pointer to the group. Empty texts and faded
// ones are listed too, since nothing here looks at content or alpha.
std::vector<std::string> textsOf(const eng::DisplayObject& o) {
    std::vector<const eng::Text*> t;
    std::vector<const eng::Image*> i;
    collect(o, t, i);
    std::vector<std::string> out;
    for (auto* x : t) out.push_back(x->text());
    return out;
}

std::vector<std::string> imagesOf(const eng::DisplayObject& o) {
    std::vector<const eng::Text*> t;
    std::vector<const eng::Image*> i;
    collect(o, t, i);
    std::vector<std::string> out;
    for (auto* x : i) out.push_back(x->path());
    return out;
}

// Matches whole strings only. A card reading "Rex has retired" does not have "Rex", so an absent
// entry rules out that exact text and not a longer one containing it.
bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::count(v.begin(), v.end(), s) > 0;
}
int count(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}

// The id is the same for every event; tests vary the kind, the details and the date. The default
// date is what makes the unknown kind 99 show "Dec 27".
ManagerEvent News(int kind, const std::string& details, const std::string& date = "2026-12-27T10:00:00") {
    ManagerEvent e;
    e.ManagerEventID = 1;
    e.EventID = kind;
    e.Details = details;
    e.EventDate = date;
    return e;
}

// Gives each test a view on the stage and a counter on the closing event. Cards are created into
// the view, time moves only through t.pump(), and the counter notes what was true at the moment of
// dispatch.
class NewsCards : public ::testing::Test {
  protected:
    // The screen edges and the manager's name are globals of the game, so they are set before a
    // test builds its first card. Match result cards print the name, which is why those tests look
    // for "Test Manager".
    void SetUp() override {
        xMin = t.app().xMin();
        yMin = t.app().yMin();
        xMax = t.app().xMax();
        yMax = t.app().yMax();
        t.app().stage()->insert(view);
        CurrentManager.ManagerName = "Test Manager";
        // Both values must be read inside the listener: the closing run's id goes back to -1 after
        // the dispatch, and the card that closed leaves the view.
        counter = Listener([this] {
            ++dispatches;
            runsSeen.push_back(ManagerEventPopup::ClosingRunId());
            childrenAtDispatch = view->numChildren();
        });
        broadcaster.addEventListener(kDone, counter);
    }
    // Takes off whichever view the fixture holds now, as one test swaps in a new one and another
    // has already removed its own.
    void TearDown() override { view->removeSelf(); }

    // One card alone, flown in.
    std::shared_ptr<eng::Group> show(ManagerEvent e) {
        // The popup object ends with this function while its group lives on in the view. Tests
        // press NEXT after that, so a card has to work without the object that made it. The 400 ms
        // outlast the fly-in.
        ManagerEventPopup card(std::move(e), 1, 1);
        card.create(view);
        t.pump(400);
        return card.DisplayGroup;
    }
    // Builds a card from a kind name alone, with no ManagerEvent behind it, as the rating reward
    // and the disabled account card are made.
    std::shared_ptr<eng::Group> showKind(const std::string& kind) {
        ManagerEventPopup card(kind, 1, 1);
        card.create(view);
        t.pump(400);
        return card.DisplayGroup;
    }
    // A run made last to first, as the feeds make it.
    std::vector<std::shared_ptr<eng::Group>> run(int n, long long runId = 0) {
        // Slot i - 1 holds card i, so cards[0] is the first card to read even though it is created
        // last.
        std::vector<std::shared_ptr<eng::Group>> cards(static_cast<size_t>(n));
        // Counting down puts card 1 into the view last and so on top, where next() reaches it
        // first. Counting up would leave the closing card on top.
        for (int i = n; i >= 1; --i) {
            ManagerEventPopup card(News(2, ""), n, i, runId);
            card.create(view);
            cards[size_t(i - 1)] = card.DisplayGroup;
        }
        // One wait serves the whole run, since no time passes between the creations and the
        // fly-ins overlap.
        t.pump(400);
        return cards;
    }
    // The topmost card's NEXT, through the real hit test.
    bool next() { return t.tapImage("images/ButtonCircleNext.png"); }

    // Declared before the view and the listener, so it is destroyed after them.
    GameTester t{false};
    std::shared_ptr<eng::Group> view = eng::Group::create();
    Listener counter;
    int dispatches = 0;
    // Stays at -1 until a dispatch happens, which tells "never dispatched" from "dispatched with
    // an empty view".
    int childrenAtDispatch = -1;
    std::vector<long long> runsSeen;
};

}  // namespace

// Month and day are read from fixed places, so each needs two digits: "2026-3-05T00:00" has "3-"
// where the month belongs and gives nothing. The day keeps its leading zero ("Mar 05"), whatever
// follows it is ignored, and a text too short to hold a day ("2026-03-5") gives an empty string,
// as do months 00 and 13.
TEST(NewsCardDate, ReadsMonthAndDayByPositionAndRefusesOddDates) {
    struct Case {
        const char* date;
        const char* shown;
    } cases[] = {
        {"2026-11-30T08:00:00", "Nov 30"},
        {"2026-03-05T00:00:00", "Mar 05"},
        {"2026-01-01", "Jan 01"},
        {"2026-12-31T23:59:59Z", "Dec 31"},
        {"", ""},
        {"2026-03", ""},
        {"2026-03-5", ""},
        {"2026-3-05T00:00", ""},
        {"2026-13-01T00:00:00", ""},
        {"2026-00-10T00:00:00", ""},
        {"2026-ab-10T00:00:00", ""},
        {"2026-03-x5T00:00:00", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NewsCardDate(c.date), c.shown) << c.date;
}

// Cards 1 and 2 must leave silently; the event belongs to card 3 alone. The fixture's counter sees
// one child at that moment, so listeners run before the last card is taken out of the view.
TEST_F(NewsCards, RunOfThreeIsReadFromTheTopAndOnlyTheLastCardDispatchesOnceWhileStillShown) {
    auto cards = run(3);
    // Card 1 lies on top.
    EXPECT_EQ(view->child(view->numChildren() - 1), cards[0]);
    EXPECT_TRUE(has(textsOf(*cards[0]), "1/3"));
    EXPECT_TRUE(has(textsOf(*cards[2]), "3/3"));

    ASSERT_TRUE(next());
    t.pump(400);
    EXPECT_TRUE(cards[0]->isRemoved());
    ASSERT_TRUE(next());
    t.pump(400);
    EXPECT_TRUE(cards[1]->isRemoved());
    EXPECT_EQ(dispatches, 0);

    ASSERT_TRUE(next());
    // The two waits bracket the end of the fly-out: nothing has been dispatched at 330 ms, and by
    // 370 ms the event is out and the card removed. A change to the fly-out time has to stay
    // within that gap or move these numbers.
    t.pump(330);
    EXPECT_EQ(dispatches, 0);
    t.pump(40);
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(childrenAtDispatch, 1);  // card 3 was still in the tree
    EXPECT_TRUE(cards[2]->isRemoved());
    // A further second shows that no late timer dispatches again.
    t.pump(1000);
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(NewsCards, FlyOutShrinksMovesRightAndFades) {
    auto cards = run(1);
    // The popup's own group stays put; its first child is the card that moves, scales and fades,
    // so the animation is measured there.
    auto card = std::static_pointer_cast<eng::Group>(cards[0]->child(0));
    EXPECT_FLOAT_EQ(card->xScale, 1.0f);
    EXPECT_FLOAT_EQ(card->x, 320.0f);
    ASSERT_TRUE(next());
    // Just before the end: the card is nearly off to the right, small and almost clear, and the
    // event has still not gone out. Thirty milliseconds later it has.
    t.pump(340);
    EXPECT_GT(card->x, 900.0f);
    EXPECT_LT(card->xScale, 0.2f);
    EXPECT_LT(card->alpha, 0.1f);
    EXPECT_EQ(dispatches, 0);
    t.pump(30);
    EXPECT_EQ(dispatches, 1);
}

// The card starts at a twentieth of its size, and 170 ms later it is only part grown. A press at
// that point has to replace the fly-in with the fly-out; if the press were lost, the run would
// never report its end.
TEST_F(NewsCards, FlyInGrowsFromTheCentreAndNextWorksDuringIt) {
    ManagerEventPopup popup(News(7, ""), 1, 1);
    popup.create(view);
    auto card = std::static_pointer_cast<eng::Group>(popup.DisplayGroup->child(0));
    EXPECT_FLOAT_EQ(card->xScale, 0.05f);
    EXPECT_FLOAT_EQ(card->y, 480.0f);
    t.pump(170);
    EXPECT_GT(card->xScale, 0.3f);
    EXPECT_LT(card->xScale, 0.8f);
    // Pressed half-way in: it leaves at once and still closes the run.
    auto button = t.findImage("images/ButtonCircleNext.png");
    ASSERT_TRUE(button);
    // The touches go straight to the button object instead of through next(), so the press does
    // not depend on where the half-grown card puts it on the screen.
    t.tester().touch(button, eng::TouchPhase::Began);
    t.tester().touch(button, eng::TouchPhase::Ended);
    t.pump(400);
    EXPECT_EQ(dispatches, 1);
    EXPECT_TRUE(popup.DisplayGroup->isRemoved());
}

// The releases come at 0, 60 and 120 ms, all within a fly-out of more than 330 ms. The second and
// third must be ignored, or each could start a fly-out of its own and dispatch again.
TEST_F(NewsCards, RepeatedReleasesStartOneFlyOutAndDispatchOnce) {
    auto cards = run(1);
    auto button = t.findImage("images/ButtonCircleNext.png");
    ASSERT_TRUE(button);
    for (int i = 0; i < 3; ++i) {
        t.tester().touch(button, eng::TouchPhase::Began);
        t.tester().touch(button, eng::TouchPhase::Ended);
        t.pump(60);
    }
    t.pump(1000);
    EXPECT_EQ(dispatches, 1);
}

// The view goes 100 ms into a fly-out, as when a screen is left mid-animation. The pending end of
// that fly-out must not announce a finished run to listeners elsewhere, and no transition may stay
// alive for a removed card.
TEST_F(NewsCards, CardsGoneWithTheirScreenDispatchNothing) {
    auto cards = run(2);
    ASSERT_TRUE(next());
    t.pump(100);
    view->removeSelf();
    t.pump(1000);
    EXPECT_EQ(dispatches, 0);
    EXPECT_EQ(eng::runtime().transitions.liveCount(), 0u);
}

// The rating reward and the hub's news may be up together; the event carries no data, so each
// listener tells its own run by the published id.
TEST_F(NewsCards, TwoRunsUpTogetherEachCloseOnlyTheirOwnListener) {
    const long long feed = ManagerEventPopup::NewRunId();
    const long long reward = ManagerEventPopup::NewRunId();
    EXPECT_NE(feed, reward);
    // Zero is what run() passes when a test names no run, so a real id has to differ from it.
    EXPECT_NE(feed, 0);

    int feedDone = 0, rewardDone = 0;
    std::vector<double> args;
    // The first argument, when there is one, is the run's id held as a double, and std::get throws
    // for another type. The check near the end expects these values to agree with the ids read
    // through ClosingRunId().
    Listener feedListener([&](game::Event&, const EventArgs& a) {
        if (!a.empty()) args.push_back(std::get<double>(a[0]));
        if (ManagerEventPopup::ClosingRunId() == feed) ++feedDone;
    });
    Listener rewardListener([&] {
        if (ManagerEventPopup::ClosingRunId() == reward) ++rewardDone;
    });
    broadcaster.addEventListener(kDone, feedListener);
    broadcaster.addEventListener(kDone, rewardListener);

    // The feed lies underneath with two cards, so after the reward closes it still takes two
    // presses: the first closes card 1 and counts for nobody, the second closes card 2 and ends
    // the feed.
    run(2, feed);
    // The reward card comes later, on top of the feed.
    ManagerEventPopup("Incentive_Rate", 1, 1, reward).create(view);
    t.pump(400);

    ASSERT_TRUE(next());  // the reward card
    t.pump(400);
    EXPECT_EQ(rewardDone, 1);
    EXPECT_EQ(feedDone, 0);
    ASSERT_TRUE(next());
    t.pump(400);
    EXPECT_EQ(feedDone, 0);
    ASSERT_TRUE(next());
    t.pump(400);
    EXPECT_EQ(feedDone, 1);
    EXPECT_EQ(rewardDone, 1);
    EXPECT_EQ(args, (std::vector<double>{double(reward), double(feed)}));
    EXPECT_EQ(runsSeen, (std::vector<long long>{reward, feed}));
    // Outside a dispatch no run is closing, so a listener must read the id while it is being
    // called.
    EXPECT_EQ(ManagerEventPopup::ClosingRunId(), -1);
    // Both listeners hold references to locals of this test, so they are taken off before those go
    // out of scope.
    broadcaster.removeEventListener(kDone, feedListener);
    broadcaster.removeEventListener(kDone, rewardListener);
}

TEST_F(NewsCards, FrameShowsDateAndCounterButClientKindsAndOddDatesShowNoDate) {
    EXPECT_TRUE(has(textsOf(*show(News(2, "", "2026-03-05T10:00:00"))), "Mar 05"));
    // The first card is still up, so a new view clears it away. It was never closed, which leaves
    // the count at zero for the three cards that follow.
    view->removeSelf();
    view = eng::Group::create();
    t.app().stage()->insert(view);

    for (const char* odd : {"", "2026-3", "2026-99-01T00:00:00"}) {
        auto texts = textsOf(*show(News(2, "", odd)));
        // Compares the whole list, so an odd date may not leave even an empty text behind; the
        // counter has to be the only text on the card.
        EXPECT_EQ(texts, std::vector<std::string>{"1/1"}) << odd;
        ASSERT_TRUE(next()) << odd;  // it still closes
        t.pump(400);
    }
    EXPECT_EQ(dispatches, 3);

    // The full list in tree order, with no date in it: a client kind carries no event date to
    // show.
    EXPECT_EQ(textsOf(*showKind("Incentive_Rate")),
              (std::vector<std::string>{"You have earned some credits!", "500", "1/1"}));
}

TEST_F(NewsCards, DisabledAccountCardHasNoNextAndNeverCloses) {
    // With no NEXT there is no way to dismiss this card, so listeners for the end of its run are
    // never called. The tap and the two seconds of waiting check that neither a touch nor time
    // closes it.
    auto card = showKind("CreateManagerDisabled");
    auto texts = textsOf(*card);
    EXPECT_TRUE(has(texts, "We are upgrading our servers to meet demand!"));
    EXPECT_TRUE(has(texts, "Please try to create your account later"));
    EXPECT_TRUE(has(texts, "1/1"));
    EXPECT_FALSE(has(imagesOf(*card), "images/ButtonCircleNext.png"));
    t.tester().tap(320, 660);
    t.pump(2000);
    EXPECT_FALSE(card->isRemoved());
    EXPECT_EQ(dispatches, 0);
}

// The texts each kind shows, from its Details. "absent" texts must not be on the card.
TEST_F(NewsCards, EachKindShowsItsTexts) {
    // Ratings appear as ten times the value with the rest cut off: 12.37 gives "123", not "124".
    // In kind 4 a drop of 3 is worded as a percentage and a drop of 4 as "Skill Drops". In kinds 5
    // and 6 the second field picks the story, and 13 has none, so neither name nor skill text is
    // shown.
    struct Case {
        int kind;
        // Fields are found by position, so an empty one still takes up its place. In kinds 5 and 6
        // a value after the portrait replaces the usual ten points: ",-3" turns "-10 Aerial Skill"
        // into "-3 Aerial Skill".
        std::string details;
        // For weekly results, the amount picks the trophy and the rank picks the bonus, each on
        // its own. "9999,10" just misses diamond yet earns 500 for tenth place; rank 11 drops to
        // 250, rank 250 still gets 100 and rank 251 gets none.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {1,
         std::string("Rex,34,12.37,20,5,") + kPic,
         {"Rex has retired", "Age 34", "20 Wins 5 Losses", "123"},
         {}},
        // An empty field keeps the later fields in place.
        {1, std::string("Rex,,12.37,20,5,") + kPic, {"Age ", "20 Wins 5 Losses"}, {}},
        {3, "Recruiter,2", {"Your Recruiter has Expired"}, {}},
        {3, "Janitor,2", {}, {"Your Janitor has Expired"}},
        {4,
         std::string("Rex,38,3,a,b,c,") + kPic,
         {"Rex is getting old...", "Age 38", "- 3% on all skills"},
         {"Skill Drops: 3"}},
        {4, std::string("Rex,38,4,a,b,c,") + kPic, {"Skill Drops: 4"}, {"- 4% on all skills"}},
        {5, std::string("Rex,1,") + kPic, {"Rex got his pilots license", "+10 Aerial Skill"}, {}},
        {6, std::string("Rex,1,") + kPic, {"Rex is afraid of heights", "-10 Aerial Skill"}, {}},
        {6, std::string("Rex,1,") + kPic + ",-3", {"-3 Aerial Skill"}, {"-10 Aerial Skill"}},
        {5,
         std::string("Rex,5,") + kPic + ",4",
         {"Rex learned to float like a butterfly", "+4 Defence Skill"},
         {}},
        {6, std::string("Rex,12,") + kPic, {"Rex lost his lucky singlet", "-10 Wrestling Skill"}, {}},
        {5, std::string("Rex,13,") + kPic, {}, {"+10 Aerial Skill", "Rex"}},
        {7, "ignored", {"Daily Login Bonus", "50"}, {}},
        {8,
         "10000,5",
         {"Weekly Results", "10000", "World Ranking: #5", "Bonus: 1,000", "DIAMOND TROPHY"},
         {}},
        {8, "9999,10", {"GOLD TROPHY", "Bonus: 500"}, {"DIAMOND TROPHY"}},
        {8, "2500,11", {"SILVER TROPHY", "Bonus: 250"}, {}},
        {8, "1000,250", {"BRONZE TROPHY", "Bonus: 100"}, {}},
        {8, "999,251", {"999", "World Ranking: #251"}, {"Bonus: 100", "BRONZE TROPHY"}},
        {9,
         std::string("Kid Nova,19,55.5,") + kPic,
         {"An EPIC ROOKIE has signed with you!", "Kid Nova", "Age 19", "Skill Avg 55.5",
          "He is now available in your Hire Recruit list"},
         {}},
        {10,
         "Server News,Line one,Line two,Line three",
         {"Server News", "Line one", "Line two", "Line three"},
         {}},
        {11,
         std::string("Kid Nova,19,55.5,") + kPic + ",Other Boss",
         {"An EPIC ROOKIE has signed with", "Other Boss", "Kid Nova", "Age 19", "Skill Avg 55.5"},
         {"He is now available in your Hire Recruit list"}},
        {99, "a,b,c", {"Dec 27", "1/1"}, {"a"}},
    };
    // An unknown kind such as 99 goes through the same steps: it gets a frame with date and
    // counter, and its details are left unread.
    for (const auto& c : cases) {
        auto card = show(News(c.kind, c.details));
        const auto texts = textsOf(*card);
        for (const auto& s : c.present) EXPECT_TRUE(has(texts, s)) << c.kind << " " << c.details << ": " << s;
        for (const auto& s : c.absent) EXPECT_FALSE(has(texts, s)) << c.kind << " " << c.details << ": " << s;
        EXPECT_TRUE(has(texts, "1/1"));
        // Removed directly instead of through NEXT, so the next row's card stands alone and no
        // fly-out has to be waited for.
        card->removeSelf();
    }
}

// The amounts sit on the edges between trophies: 10000 is diamond and 9999 gold, 5000 gold and
// 4999 silver, 1000 bronze and 999 nothing.
TEST_F(NewsCards, WeeklyResultsTrophyAndCoins) {
    struct Case {
        const char* details;
        const char* trophy;  // "" none
        // Rank 51 brings a second coin although 999 wins no trophy. Rank 251 is past the last
        // bonus, and rank 0 earns none either, so it is not taken for a place better than first.
        int coins;           // the amount's coin, and the bonus's when there is a bonus
    } cases[] = {
        {"10000,1", "images/TrophyDiamond.png", 2},
        {"9999,4", "images/TrophyGold.png", 2},
        {"5000,3", "images/TrophyGold.png", 2},
        {"4999,2", "images/TrophySilver.png", 2},
        {"1000,50", "images/TrophyBronze.png", 2},
        {"999,51", "", 2},
        {"999,251", "", 1},
        {"120,0", "", 1},
    };
    for (const auto& c : cases) {
        auto card = show(News(8, c.details));
        const auto images = imagesOf(*card);
        int trophies = 0;
        // Counts each picture whose path begins with the trophy prefix, so a second trophy of
        // another colour would be noticed and not just the expected one missing.
        for (const auto& i : images) trophies += i.find("images/Trophy") == 0;
        EXPECT_EQ(trophies, *c.trophy ? 1 : 0) << c.details;
        if (*c.trophy) {
            EXPECT_TRUE(has(images, c.trophy)) << c.details;
        }
        EXPECT_EQ(count(images, "images/SimpleCoin.png"), c.coins) << c.details;
        card->removeSelf();
    }
}

// Missing lines still become text objects with nothing in them, so the card has the same parts
// whatever the message holds.
TEST_F(NewsCards, KindTenWithATitleOnlyShowsThreeEmptyLines) {
    const auto texts = textsOf(*show(News(10, "Hello")));
    EXPECT_TRUE(has(texts, "Hello"));
    EXPECT_EQ(count(texts, ""), 3);
}

TEST_F(NewsCards, PortraitFieldDrawsTheSamePortraitAsThePictureString) {
    auto card = show(News(1, std::string("Rex,34,12.37,20,5,") + kPic));
    auto direct = eng::Group::create();
    std::string pic = kPic;
    // WrestlerPicture reads commas where Details has underscores. Drawing the picture directly
    // gives a reference list made by the same class that draws portraits elsewhere.
    std::replace(pic.begin(), pic.end(), '_', ',');
    WrestlerPicture reference(160, 160, pic);
    reference.create(direct);

    auto fromCard = imagesOf(*card);
    const auto expected = imagesOf(*direct);
    // An empty reference would let the loop below pass without comparing anything.
    ASSERT_FALSE(expected.empty());
    // Checked one way only, because the card also holds pictures that are not part of the
    // portrait, such as the NEXT button.
    for (const auto& path : expected) EXPECT_TRUE(has(fromCard, path)) << path;
    EXPECT_TRUE(has(fromCard, "images/WrestlerBody3.png"));
}

// ---- Match results

namespace {

// Kind 12 fields: round, final round, name, wins, losses, rating, -, portrait, opponent,
// wins, losses, rating, -, portrait, opponent's manager.
std::string Round(const std::string& round, const std::string& final, const std::string& opponent = "Brute",
                  bool withManager = true) {
    // Gives 15 fields, or 14 without the manager, who comes last so that leaving him out moves
    // nothing else. The name "BYE" in the opponent's place turns the card into a bye.
    return round + "," + final + ",Rex,20,5,12.37,x," + kPic + "," + opponent + ",8,9,4.2,x," + kPic2 +
           (withManager ? ",Their Boss" : "");
}

// Kinds 13 to 16: as kind 12 with the prize third.
std::string Final(const std::string& prize, bool withManager = true) {
    // Round 12 of 13 is fixed here, which is why kind 13 speaks of a semi final. The prize pushes
    // the later fields one place on from where kind 12 has them.
    return "12,13," + prize + ",Rex,20,5,12.37,x," + kPic + ",Brute,8,9,4.2,x," + kPic2 +
           (withManager ? ",Their Boss" : "");
}

// Each side has a ranking after its rating, shown as "#42" and "#7". The last field is the outcome
// for the player's own wrestler: "1" won, "0" lost.
std::string Superstar(const std::string& outcome) {
    return std::string("Rex,20,5,12.37,42,x,") + kPic + ",Brute,8,9,4.2,7,x," + kPic2 + ",Their Boss," +
           outcome;
}

}  // namespace

// The round's name comes from its distance to the final: with 13 as the final, 12 is the semi
// final, 11 the quarter final, and 3 is simply "Round 3". A bye drops the opponent's column and
// both managers' names. A missing manager leaves an empty text in his place, and a prize of "0"
// hides the prize line.
TEST_F(NewsCards, MatchResultTexts) {
    struct Case {
        int kind;
        std::string details;
        // In the superstar rows "42" is the opponent's rating of 4.2 times ten, while "#42" is the
        // own wrestler's ranking. They are separate texts, and both have to be there.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {12,
         Round("11", "13"),
         {"Rex has won", "his Quorvania Quater Final match", "Test Manager", "Their Boss", "20 - 5", "8 - 9",
          "123", "42"},
         {}},
        {12, Round("12", "13"), {"his Quorvania Semi Final match"}, {}},
        {12, Round("3", "13"), {"his Quorvania Round 3 match"}, {}},
        {12,
         Round("2", "13", "BYE"),
         {"Rex has a bye", "in his Quorvania Round 2 match", "20 - 5", "123"},
         {"Test Manager", "BYE", "8 - 9", "Rex has won"}},
        {12, Round("3", "13", "Brute", false), {"Brute", "8 - 9", ""}, {"Their Boss"}},
        {13,
         Final("0"),
         {"Rex has lost", "his Quorvania Semi Final match", "Test Manager", "Their Boss"},
         {"Prize"}},
        {13, Final("250"), {"Prize", "250"}, {}},
        {13, Final("250", false), {"Brute", ""}, {"Their Boss"}},
        {14,
         Final("5000"),
         {"Rex has won", "QUORVANIA!!!!!!", "Prize", "5000"},
         {"Test Manager", "Their Boss"}},
        {15, Final("2500"), {"Rex has lost", "in the Quorvania FINALS", "Prize", "2500"}, {"Test Manager"}},
        {17,
         Superstar("1"),
         {"Rex has won", "his Superstar Match", "Test Manager", "Their Boss", "#42", "#7", "123", "42"},
         {"Prize"}},
        {17, Superstar("0"), {"Rex has lost", "his Superstar Match"}, {"Rex has won"}},
    };
    for (const auto& c : cases) {
        auto card = show(News(c.kind, c.details));
        const auto texts = textsOf(*card);
        for (const auto& s : c.present)
            EXPECT_TRUE(has(texts, s)) << c.kind << " " << c.details << ": [" << s << "]";
        for (const auto& s : c.absent)
            EXPECT_FALSE(has(texts, s)) << c.kind << " " << c.details << ": [" << s << "]";
        card->removeSelf();
    }
}

TEST_F(NewsCards, KindsFourteenAndSixteenGiveTheSameCard) {
    auto a = show(News(14, Final("900")));
    // Both lists are kept whole and in order, so a text or picture that is added, missing or moved
    // in the tree for only one of the two kinds shows up.
    const auto textsA = textsOf(*a), imagesA = imagesOf(*a);
    a->removeSelf();
    auto b = show(News(16, Final("900")));
    EXPECT_EQ(textsOf(*b), textsA);
    EXPECT_EQ(imagesOf(*b), imagesA);
}

namespace {

// The count stands beside the flags because two shut layers on one side would set only one flag.
struct Sides {
    bool leftEyesShut = false, rightEyesShut = false;
    int shutCount = 0;
};

// Which columns show shut eyes: the eye layers' screen x tells the side.
Sides EyesOf(const eng::Group& card) {
    std::vector<const eng::Text*> t;
    std::vector<const eng::Image*> i;
    collect(card, t, i);
    Sides s;
    for (auto* img : i) {
        // A shut-eye layer may be in the tree while faded out, so it counts only from half opacity
        // up, with the effective alpha used instead of the layer's own.
        if (img->path() != "images/EyesClosed.png" || img->effectiveAlpha() < 0.5f) continue;
        ++s.shutCount;
        // At rest the card is centred on x 320 and its columns sit 160 to either side, so the eyes
        // lie near 160 or 480 and the middle divides them clearly. This holds only once the fly-in
        // is over.
        const float x = img->contentBounds().centerX();
        (x < 320 ? s.leftEyesShut : s.rightEyesShut) = true;
    }
    return s;
}

// Scale of the portrait holder at column x (the winner's pulses).
float PortraitScale(const std::shared_ptr<eng::Group>& outer, float columnX) {
    auto card = std::static_pointer_cast<eng::Group>(outer->child(0));
    // The holder is recognised by its exact place within the card, so moving the columns in the
    // layout means changing these numbers too.
    for (auto& c : card->children())
        if (c->kind() == eng::ObjectKind::Group && c->x == columnX && c->y == -45) return c->xScale;
    // No portrait has a negative scale here, so -1 says there is no such column; the bye test
    // relies on it.
    return -1;
}

}  // namespace

TEST_F(NewsCards, WinnerPulsesAndLoserKeepsHisEyesShut) {
    struct Case {
        int kind;
        std::string details;
        bool ownWon;
    } cases[] = {
        {12, Round("3", "13"), true}, {13, Final("0"), false},    {14, Final("1"), true},
        {15, Final("1"), false},      {17, Superstar("1"), true}, {17, Superstar("0"), false},
    };
    for (const auto& c : cases) {
        ManagerEventPopup popup(News(c.kind, c.details), 1, 1);
        popup.create(view);
        // The loser must stand at exactly 1 while the winner is above 1.1, so the moment matters:
        // sampled at the start of a pulse, both would look alike.
        t.pump(650);  // fly-in done, the pulse near its peak
        const float own = PortraitScale(popup.DisplayGroup, -160),
                    other = PortraitScale(popup.DisplayGroup, 160);
        if (c.ownWon) {
            EXPECT_GT(own, 1.1f) << c.kind;
            EXPECT_FLOAT_EQ(other, 1.0f) << c.kind;
        } else {
            EXPECT_FLOAT_EQ(own, 1.0f) << c.kind;
            EXPECT_GT(other, 1.1f) << c.kind;
        }
        const Sides eyes = EyesOf(*popup.DisplayGroup);
        EXPECT_EQ(eyes.shutCount, 1) << c.kind;
        // The shut eyes must be on the losing side: if the own wrestler won, the right column has
        // them, otherwise the left.
        EXPECT_EQ(eyes.leftEyesShut, !c.ownWon) << c.kind;
        EXPECT_EQ(eyes.rightEyesShut, c.ownWon) << c.kind;
        // Shut for good: still shut much later.
        t.pump(5000);
        EXPECT_EQ(EyesOf(*popup.DisplayGroup).shutCount, 1) << c.kind;
        popup.DisplayGroup->removeSelf();
    }
}

TEST_F(NewsCards, ByeShowsOnePulsingColumnAndNoOpponent) {
    auto card = show(News(12, Round("2", "13", "BYE")));
    // show() has already let 400 ms pass, so this samples the pulse at 650 ms, the same moment as
    // in the test above.
    t.pump(250);
    EXPECT_GT(PortraitScale(card, -160), 1.0f);
    EXPECT_EQ(PortraitScale(card, 160), -1.0f);
    EXPECT_EQ(EyesOf(*card).shutCount, 0);
}

TEST_F(NewsCards, NothingStaysAnimatedAfterTheCardCloses) {
    show(News(13, Final("250")));
    // The winner's pulse keeps running after the fly-in, so something is alive to be stopped.
    // Without this check the zero at the end would prove little.
    EXPECT_GT(eng::runtime().transitions.liveCount(), 0u);
    ASSERT_TRUE(next());
    t.pump(400);
    EXPECT_EQ(view->numChildren(), 0);
    t.pump(100);
    EXPECT_EQ(eng::runtime().transitions.liveCount(), 0u);
    EXPECT_EQ(dispatches, 1);
}

TEST_F(NewsCards, MalformedDetailsStillCloseNormally) {
    // Missing, empty and non-numeric fields all have to leave a usable card, since the player can
    // only get past it with NEXT. The date is bad as well, so the counter is the one text every
    // row can rely on.
    for (auto [kind, details] : std::vector<std::pair<int, std::string>>{{1, ""},
                                                                         {3, ""},
                                                                         {4, "Rex"},
                                                                         {8, "lots,top"},
                                                                         {8, ""},
                                                                         {9, ","},
                                                                         {12, ""},
                                                                         {12, "a,b,c"},
                                                                         {13, ",,,,,,,,,,,,,,,,,,,"},
                                                                         {17, "x"},
                                                                         {5, ",,,"}}) {
        auto card = show(News(kind, details, "bad"));
        EXPECT_TRUE(has(textsOf(*card), "1/1")) << kind << " " << details;
        ASSERT_TRUE(next()) << kind << " " << details;
        t.pump(400);
        EXPECT_TRUE(card->isRemoved()) << kind << " " << details;
    }
    // One dispatch for each of the eleven rows above; adding a row changes this number.
    EXPECT_EQ(dispatches, 11);
}

// Pictures for a person to look at: GRAPPLE_SHOTS=DIR writes them there.
TEST_F(NewsCards, Screenshots) {
    const char* dir = std::getenv("GRAPPLE_SHOTS");
    // GTEST_SKIP leaves the test at once, so a normal run writes no pictures and needs no folder.
    if (!dir) GTEST_SKIP() << "set GRAPPLE_SHOTS to a folder to write the pictures";
    const std::string d = dir;
    // Goes into the view first, so every card is drawn over it.
    GUIModule::DisplayImage("images/background.png", 640, 960, 320, 480, view);
    struct Shot {
        const char* name;
        ManagerEvent event;
    } shots[] = {
        {"card-retired", News(1, std::string("Rex Thunder,34,12.37,20,5,") + kPic)},
        {"card-staff", News(3, "Trainer,3")},
        {"card-aged", News(4, std::string("Rex Thunder,38,4,a,b,c,") + kPic)},
        {"card-skill", News(5, std::string("Rex Thunder,11,") + kPic)},
        {"card-login", News(7, "")},
        {"card-weekly", News(8, "10250,7")},
        {"card-rookie", News(9, std::string("Kid Nova,19,55.5,") + kPic)},
        {"card-message", News(10, "Server News,The ring is open,Wrestle hard,Have fun")},
        {"card-rookie-other", News(11, std::string("Kid Nova,19,55.5,") + kPic + ",Other Boss")},
        {"card-round", News(12, Round("11", "13"))},
        {"card-bye", News(12, Round("2", "13", "BYE"))},
        {"card-lost", News(13, Final("250"))},
        {"card-champion", News(14, Final("12000"))},
        {"card-superstar", News(17, Superstar("0"))},
    };
    for (auto& s : shots) {
        // The run length comes before the card's number, so these cards read "2/3".
        ManagerEventPopup popup(s.event, 3, 2);
        popup.create(view);
        t.pump(400);
        EXPECT_TRUE(t.tester().screenshot(d + "/" + s.name + ".png"));
        popup.DisplayGroup->removeSelf();
    }
    ManagerEventPopup reward("Incentive_Rate", 1, 1);
    reward.create(view);
    t.pump(400);
    EXPECT_TRUE(t.tester().screenshot(d + "/card-reward.png"));
}
