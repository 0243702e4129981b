// The Wrestle All summary: totals and lists, the per-match rows with their marks, the results
// bar, and the page itself.
#include "game/scenes/WrestleAllSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/widgets/ScrollView.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using namespace game;
using game::testing::GameTester;
using Kind = SummarySlot::Kind;

namespace {

// Puts the separator between entries and not after the last. Empty entries still count, so {"a",
// "", "b"} with "," gives "a,,b" and later fields or lines keep their place; an empty list gives
// an empty string.
std::string join(const std::vector<std::string>& f, const std::string& sep) {
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) s += (i ? sep : "") + f[i];
    return s;
}

// One wrestler as a comma-separated line, with defaults a test overrides field by field. Most
// values are strings so a test sets the exact text the parser reads. Nothing is escaped: a comma
// inside a value would shift the fields behind it.
struct Side {
    std::string name = "Rex Thunder";
    std::string wins = "10", losses = "4", streak = "2", age = "28", rating = "12.5";
    std::vector<double> skills = std::vector<double>(12, 50);
    std::string ranking = "57", results = "WLWWL";
    std::string agingPenalty;  // "" : a line of 25 fields

    // Field order is the contract with the parser: ten fields up to the rating, twelve skills,
    // then ranking, results and a closing name, 25 in all. Changing the number of skills moves
    // everything after them.
    std::string line() const {
        std::vector<std::string> f = {
            name,  wins, losses, streak, age, "7", "100", "m", "3-2-1-{0.5~0~0~1}-{1~1~1~1}-1-22-2-61-1",
            rating};
        // std::to_string writes six decimals, so 50 goes out as "50.000000".
        for (double s : skills) f.push_back(std::to_string(s));
        f.insert(f.end(), {ranking, results, "Someone"});
        // The penalty is a 26th field, and leaving it out altogether differs from sending it
        // empty, which would leave a trailing comma.
        if (!agingPenalty.empty()) f.push_back(agingPenalty);
        return join(f, ",");
    }
};

// A whole match text built from two sides. Both start with the same defaults, so an untouched
// fixture compares as a tie in the rows, and a test changes just what it is about.
struct MatchFixture {
    Side own, opp;
    std::string bonus1, bonus2;
    bool won = true;
    bool opponentHits = true;  // without a hit of the opponent a win is a perfect match
    // Star changes for the winner and the loser. The block takes the one that fits the own result
    // and shows it times ten, rounded down: 0.5 gives 5 on a win, -0.25 gives -3 on a loss.
    std::string winnerChange = "0.5", loserChange = "-0.25";
    std::string bonusCards, training;
    std::vector<std::string> extra = {"Traits1:", "Traits2:", "Affinity1:0", "Affinity2:0"};

    // Lines are found by position, so empty bonus, card and training strings still take up a line.
    // The hit lines vary in number and are closed by "END"; the line after it names the winner, 0
    // for the own side and 1 for the opponent, followed by both star changes.
    std::string text() const {
        std::vector<std::string> lines = {own.line(), opp.line(), bonus1, bonus2, "0", "0", "0,a,10,b,5"};
        if (opponentHits) lines.push_back("1,a,10,b,3");
        lines.push_back("END");
        lines.push_back(std::string(won ? "0" : "1") + "," + winnerChange + "," + loserChange);
        lines.push_back(bonusCards);
        lines.push_back(training);
        lines.insert(lines.end(), extra.begin(), extra.end());
        return join(lines, "\r\n");
    }
    MatchResult result() const { return {text(), 100, 60}; }
};

// Returns a reference into the block, so the block must outlive it. A missing label records a
// failure but doesn't stop the test; the static empty row gives the caller something valid to
// compare with.
const SummaryComparison& row(const WrestleAllMatchBlock& b, const std::string& label) {
    for (const auto& r : b.Rows)
        if (r.Label == label) return r;
    static SummaryComparison none;
    ADD_FAILURE() << "no row " << label;
    return none;
}

void expectRow(const WrestleAllMatchBlock& b, const std::string& label, const std::string& own,
               const std::string& opp, bool ownBetter) {
    SCOPED_TRACE(label);
    const SummaryComparison& r = row(b, label);
    EXPECT_EQ(r.Own, own);
    EXPECT_EQ(r.Opponent, opp);
    EXPECT_EQ(r.OwnBetter, ownBetter);
}

}  // namespace

TEST(WrestleAllSummaryData, ALostMatchWithNoCardsEarnsNothingAndListsNothing) {
    MatchFixture m;
    m.won = false;
    const auto d = WorkOutWrestleAllSummary({m.result()});
    EXPECT_EQ(d.Wins, 0);
    EXPECT_EQ(d.Losses, 1);
    EXPECT_EQ(d.Credits, 0);
    EXPECT_TRUE(d.AntiAging.empty() && d.Training.empty() && d.Sponsorships.empty() &&
                d.MatchBonuses.empty() && d.CreditBonuses.empty());
    ASSERT_EQ(d.Blocks.size(), 1u);
    EXPECT_FALSE(d.Blocks[0].Won);
    EXPECT_EQ(d.Blocks[0].Credits, 0);
    EXPECT_EQ(d.Blocks[0].FameChange, -3);  // -0.25 x 10, rounded down
    EXPECT_TRUE(d.Blocks[0].Slots.empty());
}

// Three matches cover the sources of credits: pay for a win, the 100 for a perfect match, and
// credits cards. The lost match has the highest rating, 70, to show that rating pays nothing
// without a win.
TEST(WrestleAllSummaryData, CreditsAddUpFromWinsPerfectMatchesAndCreditsCards) {
    MatchFixture perfect;  // a perfect win of a wrestler rated 45: 50 + 100
    perfect.own.name = "Sky Ortega";
    perfect.own.rating = "45";
    perfect.opponentHits = false;
    perfect.bonusCards = "x,3,5,40~";

    MatchFixture coins;  // a win of a wrestler rated 5 with a credits card of 250
    coins.own.name = "Tank Morrow";
    coins.own.rating = "5";
    coins.bonusCards = "x,1,5,250~";

    MatchFixture lost;
    lost.won = false;
    lost.own.rating = "70";

    const auto d = WorkOutWrestleAllSummary({perfect.result(), coins.result(), lost.result()});
    ASSERT_EQ(d.Blocks.size(), 3u);
    EXPECT_TRUE(d.Blocks[0].Perfect);
    EXPECT_EQ(d.Blocks[0].Credits, 150);
    EXPECT_FALSE(d.Blocks[1].Perfect);
    // The block holds just the 5 for the win. The card's 250 appears as a slot in the bar and is
    // added to the overall total, so the block figures don't add up to d.Credits.
    EXPECT_EQ(d.Blocks[1].Credits, 5);
    ASSERT_EQ(d.Blocks[1].Slots.size(), 1u);
    EXPECT_EQ(d.Blocks[1].Slots[0].kind, Kind::Credits);
    EXPECT_EQ(d.Blocks[1].Slots[0].Value, "250");
    EXPECT_EQ(d.Blocks[2].Credits, 0);
    EXPECT_EQ(d.Blocks[0].FameChange, 5);

    EXPECT_EQ(d.Wins, 2);
    EXPECT_EQ(d.Losses, 1);
    EXPECT_EQ(d.Credits, 150 + 40 + 5 + 250);
    // A perfect match enters its 100 ahead of the credits cards of the same match.
    EXPECT_EQ(d.CreditBonuses, (std::vector<std::string>{"Sky Ortega +100 credits", "Sky Ortega +40 credits",
                                                         "Tank Morrow +250 credits"}));
}

// The count is wins plus losses, and five is enough: 3-2 qualifies, while 4-0 and 2-2 stop at
// four. Below that, a match without an opponent's hit is not marked perfect and pays the plain 50.
TEST(WrestleAllSummaryData, APerfectWinPaysItsHundredOnlyWithFiveMatchesBehindTheWrestler) {
    struct Case {
        const char *wins, *losses;
        bool perfect;
    } cases[] = {
        {"3", "2", true}, {"4", "0", false}, {"0", "0", false}, {"2", "2", false}, {"40", "9", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wins) + "-" + c.losses);
        MatchFixture m;  // a flawless win of a wrestler rated 45: 50, or 150 when clean
        m.own.wins = c.wins;
        m.own.losses = c.losses;
        m.own.rating = "45";
        m.opponentHits = false;
        const auto d = WorkOutWrestleAllSummary({m.result()});
        ASSERT_EQ(d.Blocks.size(), 1u);
        EXPECT_EQ(d.Blocks[0].Perfect, c.perfect);
        EXPECT_EQ(d.Credits, c.perfect ? 150 : 50);
        EXPECT_EQ(d.CreditBonuses.size(), c.perfect ? 1u : 0u);
    }
}

TEST(WrestleAllSummaryData, BonusCardsAndTrainingFillTheBarAndTheListsInOrder) {
    MatchFixture a;
    a.own.name = "Rex Thunder";
    // Cards are separated by "~", and the third field picks the kind: 1 recovery, 2 sponsorship, 3
    // match bonus, 4 anti-aging, 5 credits. The last card here has kind 9, which has no slot kind
    // of its own.
    a.bonusCards = "x,2,2,10~x,4,4,0~x,1,1,0~x,3,3,15~x,2,9,1~";
    // Each number is a zero-based skill index and a repeat adds one to its count. So 8 twice is
    // Power +2 and 0 is Aerial +1, with Aerial first although it comes later in the text; 99 is
    // beyond the last index, 11.
    a.training = "8~8~0~99~";
    MatchFixture b;
    b.own.name = "Ace Lennox";
    // This match is lost, yet its anti-aging card and its training still reach the lists: those
    // don't depend on winning.
    b.won = false;
    b.bonusCards = "x,1,4,0~";
    b.training = "11~";

    const auto d = WorkOutWrestleAllSummary({a.result(), b.result()});
    ASSERT_EQ(d.Blocks.size(), 2u);
    const auto& slots = d.Blocks[0].Slots;
    // Five card slots (the unknown type keeps an empty one), then the improved skills in
    // skill order; an index that names no skill is left out.
    ASSERT_EQ(slots.size(), 7u);
    EXPECT_EQ(slots[0].kind, Kind::Sponsorship);
    EXPECT_EQ(slots[0].Quality, "2");
    EXPECT_EQ(slots[0].Value, "10");
    EXPECT_EQ(slots[1].kind, Kind::AntiAging);
    EXPECT_EQ(slots[2].kind, Kind::Recovery);
    EXPECT_EQ(slots[3].kind, Kind::MatchBonus);
    EXPECT_EQ(slots[4].kind, Kind::Empty);
    EXPECT_EQ(slots[5].kind, Kind::Training);
    EXPECT_EQ(slots[5].Skill, "Aerial");
    EXPECT_EQ(slots[5].Count, 1);
    EXPECT_EQ(slots[6].Skill, "Power");
    EXPECT_EQ(slots[6].Count, 2);

    EXPECT_EQ(d.AntiAging, (std::vector<std::string>{"Rex Thunder", "Ace Lennox"}));
    EXPECT_EQ(d.Training, (std::vector<std::string>{"Rex Thunder +1 Aerial", "Rex Thunder +2 Power",
                                                    "Ace Lennox +1 Wrestling"}));
    EXPECT_EQ(d.Sponsorships, (std::vector<std::string>{"Rex Thunder +10%"}));
    EXPECT_EQ(d.MatchBonuses, (std::vector<std::string>{"Rex Thunder +15%"}));
    EXPECT_TRUE(d.CreditBonuses.empty());
}

TEST(WrestleAllSummaryData, RowsMarkTheBetterValueAndTheOwnOneOnATie) {
    // All equal: every row marks the own value; no traits or affinity lines leave those blank.
    MatchFixture same;
    same.extra = {};
    auto d = WorkOutWrestleAllSummary({same.result()});
    ASSERT_EQ(d.Blocks.size(), 1u);
    const auto& b0 = d.Blocks[0];
    ASSERT_EQ(b0.Rows.size(), 10u);
    for (const auto& r : b0.Rows) EXPECT_TRUE(r.OwnBetter) << r.Label;
    expectRow(b0, "Age", "28", "28", true);
    expectRow(b0, "Fame", "125", "125", true);
    expectRow(b0, "World Rank", "#57", "#57", true);
    expectRow(b0, "Record", "10 - 4", "10 - 4", true);
    // The two columns are written differently here: the own form has spaces around the dash, the
    // opponent's has none. The Record row uses spaces on both sides.
    expectRow(b0, "Last 10", "3 - 2", "3-2", true);
    expectRow(b0, "Skill Average", "50.0", "50.0", true);
    expectRow(b0, "Bonuses", "", "", true);
    expectRow(b0, "Traits", "", "", true);
    expectRow(b0, "Affinity", "", "", true);
    expectRow(b0, "TOTAL", "50.0", "50.0", true);
    EXPECT_TRUE(b0.OwnTraits.empty() && b0.OpponentTraits.empty());

    // The opponent better everywhere.
    MatchFixture m;
    m.own.age = "31";
    m.opp.age = "24";
    m.own.rating = "12.5";
    m.opp.rating = "12.6";
    m.own.ranking = "40";
    m.opp.ranking = "39";
    // More wins don't earn the mark: 10 - 5 is ten of fifteen and loses to 2 - 0, two of two. For
    // age and world rank the lower number is the better one.
    m.own.wins = "10";
    m.own.losses = "5";
    m.opp.wins = "2";
    m.opp.losses = "0";
    m.own.results = "WWLDQWWWLLW";  // the last ten: 6 wins (D counts), 4 losses
    m.opp.streak = "12";
    m.own.skills = std::vector<double>{40, 41, 45, 50, 51, 51, 51, 52, 57, 58, 58, 58};  // 612
    m.own.agingPenalty = "10";
    m.opp.skills = std::vector<double>(12, 60);
    m.bonus1 = "W,2,2,10~W,1,3,5~";
    m.bonus2 = "W,3,2,20~";
    m.extra = {"Traits1:9~", "Traits2:2~5~", "Affinity1:2", "Affinity2:10"};
    // Assigning to d replaces the blocks, so b0 from the first half no longer refers to anything
    // valid and must not be used below.
    d = WorkOutWrestleAllSummary({m.result()});
    ASSERT_EQ(d.Blocks.size(), 1u);
    const auto& b = d.Blocks[0];
    expectRow(b, "Age", "31", "24", false);
    expectRow(b, "Fame", "125", "126", false);
    expectRow(b, "World Rank", "#40", "#39", false);
    expectRow(b, "Record", "10 - 5", "2 - 0", false);
    expectRow(b, "Last 10", "6 - 4", "12 wins", false);
    // 612 less 10 percent over twelve; cards of 15 percent; trait 9; affinity 2.
    expectRow(b, "Skill Average", "45.9", "60.0", false);
    // Card percents are summed and taken from the average after aging: 10 + 5 = 15 percent of 45.9
    // is 6.885, shown as 6.9. The opponent has 20 percent of 60, which is 12.0.
    expectRow(b, "Bonuses", "6.9", "12.0", false);
    expectRow(b, "Traits", "-5.0", "10.0", false);
    expectRow(b, "Affinity", "2.0", "10.0", false);
    // The total adds the four rows above: 45.9 + 6.885 - 5 + 2 = 49.785, shown as 49.8, against 60
    // + 12 + 10 + 10 = 92.
    expectRow(b, "TOTAL", "49.8", "92.0", false);
    EXPECT_EQ(b.OwnTraits, (std::vector<int>{9}));
    EXPECT_EQ(b.OpponentTraits, (std::vector<int>{2, 5}));
    // The side's card percents are kept with it.
    ASSERT_TRUE(CurrentManager.Match);
    EXPECT_EQ(CurrentManager.Match->Wrestler1.CardBonuses, 15);
    EXPECT_EQ(CurrentManager.Match->Wrestler2.CardBonuses, 20);
}

TEST(WrestleAllSummaryData, OnlyTraitNumbersOneToTenBecomeIcons) {
    MatchFixture m;
    // Spaces around a number are accepted, so " 3 " counts as 3. Zero, 11, -1, the fraction 2.5
    // and plain text are dropped one by one without making the match malformed, and the order of
    // the rest is kept.
    m.extra = {"Traits1:9~../../x~11~0~ 3 ~2.5~", "Traits2:10~-1~", "Affinity1:0", "Affinity2:0"};
    const auto d = WorkOutWrestleAllSummary({m.result()});
    ASSERT_EQ(d.Blocks.size(), 1u);
    EXPECT_EQ(d.Blocks[0].OwnTraits, (std::vector<int>{9, 3}));
    EXPECT_EQ(d.Blocks[0].OpponentTraits, (std::vector<int>{10}));
}

TEST(WrestleAllSummaryData, StarChangesAtTheLimitStillFitAndPastItTheMatchIsRefused) {
    MatchFixture atLimit;
    atLimit.winnerChange = "1000000000";
    auto d = WorkOutWrestleAllSummary({atLimit.result()});
    ASSERT_EQ(d.Blocks.size(), 1u);
    // Times ten, the change no longer fits in 32 bits, so FameChange needs a 64-bit type. 2e18
    // times ten would be 2e19, more than a signed 64-bit number can hold (about 9.2e18).
    EXPECT_EQ(d.Blocks[0].FameChange, 10000000000LL);
    for (const char* change : {"2e18", "-2e18"}) {
        SCOPED_TRACE(change);
        MatchFixture past;
        // The sign chooses the result, because the own side's change is read from the winner's
        // place on a win and from the loser's on a loss.
        past.won = change[0] != '-';
        (past.won ? past.winnerChange : past.loserChange) = change;
        d = WorkOutWrestleAllSummary({past.result()});
        EXPECT_TRUE(d.Malformed);
        EXPECT_TRUE(d.Blocks.empty());
    }
}

TEST(WrestleAllSummaryData, FormsByStreakOrByTheLastTenResults) {
    struct Case {
        std::string ownStreak, ownResults, oppStreak, oppResults;
        std::string ownText, oppText;
        bool ownBetter;
    };
    // A streak of ten or more either way replaces the results: -10 reads "10 losses" and ignores
    // "WWWW", while 9 and -9 still show the last ten. A long winning streak ranks above even 10-0,
    // a long losing one below 0-2, and between two losing streaks the shorter is better.
    const std::vector<Case> cases = {
        {"12", "L", "3", "WWWWWWWWWW", "12 wins", "10-0", true},
        {"-10", "WWWW", "-2", "LL", "10 losses", "0-2", false},
        {"-11", "L", "-10", "L", "11 losses", "10 losses", false},
        {"9", "WWLDQWWWLLW", "-9", "WWLDQWWWLLW", "6 - 4", "6-4", true},
        // No results yet on either side: no form, and the own side keeps the mark.
        {"0", "", "0", "", "0 - 0", "0-0", true},
        {"0", "", "0", "W", "0 - 0", "1-0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownText + " / " + c.oppText);
        MatchFixture m;
        m.own.streak = c.ownStreak;
        m.own.results = c.ownResults;
        m.opp.streak = c.oppStreak;
        m.opp.results = c.oppResults;
        const auto d = WorkOutWrestleAllSummary({m.result()});
        ASSERT_EQ(d.Blocks.size(), 1u);
        expectRow(d.Blocks[0], "Last 10", c.ownText, c.oppText, c.ownBetter);
    }
}

TEST(WrestleAllSummaryData, AMatchTextThatDoesNotParseIsReportedNotShown) {
    MatchFixture good;
    MatchResult bad{"not a match", 100, 1};
    // One unreadable match throws away the whole summary. The good match alone would give one win
    // and one block, but both stay empty so that no partial totals are shown.
    const auto d = WorkOutWrestleAllSummary({good.result(), bad});
    EXPECT_TRUE(d.Malformed);
    EXPECT_TRUE(d.Blocks.empty());
    EXPECT_EQ(d.Wins, 0);
}

namespace {

// Goes through the hub first, then hands the results over in the global BulkCompletionResponse,
// which must be set before the scene opens. An ASSERT here leaves just this helper, so a caller
// that needs the page checks the scene again itself.
void openSummary(GameTester& t, const std::vector<MatchResult>& results) {
    t.loadToHub(game::testing::SampleManagerReply());
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
    BulkCompletionResponse = results;
    OpenScene("scenes.WrestleAllSummary", eng::SceneEffect::SlideLeft, 300);
    t.pump(400);
}

// Searches depth first and returns the first scroll view, or null if there is none. The kind check
// is what makes the static_cast to Group valid.
std::shared_ptr<eng::ScrollView> findScroll(const eng::Group& g) {
    for (const auto& c : g.children()) {
        if (auto s = std::dynamic_pointer_cast<eng::ScrollView>(c)) return s;
        if (c->kind() == eng::ObjectKind::Group)
            if (auto s = findScroll(static_cast<const eng::Group&>(*c))) return s;
    }
    return nullptr;
}

}  // namespace

TEST(WrestleAllSummaryScreen, ShowsTheTotalsAndOneBlockPerMatchAndNextGoesHome) {
    GameTester t;
    MatchFixture a;
    a.own.name = "Rex Thunder";
    a.opp.name = "The Wall";
    a.bonusCards = "x,2,2,10~x,4,4,0~x,3,5,75~";
    a.training = "8~8~3~";
    a.extra = {"Traits1:2~7~", "Traits2:9~", "Affinity1:1", "Affinity2:0"};
    MatchFixture b;
    b.own.name = "Iron Mike Vale";
    b.opp.name = "Brick Stone";
    b.won = false;
    b.bonusCards = "x,3,3,15~";
    MatchFixture c;
    c.own.name = "Diesel Dunn";
    c.opponentHits = false;
    c.own.rating = "65";
    // Of the 295 credits, 75 come from the first match's card and 100 from the third being
    // perfect; the other 120 are the pay for the two wins. The lost match adds nothing.
    openSummary(t, {a.result(), b.result(), c.result()});
    ASSERT_EQ(t.scene(), "scenes.WrestleAllSummary");

    for (const char* s :
         {"Match Summaries", "2 Wins and 1 Losses", "295 Credits Earned", "Anti Aging Experienced By",
          "Training Improvements", "Rex Thunder +2 Power", "Sponsorships Earned", "Rex Thunder +10%",
          "Single Match Bonuses Earned", "Iron Mike Vale +15%", "Credit Bonuses Earned",
          "Rex Thunder +75 credits", "Diesel Dunn +100 credits", "NEXT"})
        EXPECT_TRUE(t.findText(s)) << s;
    t.tester().screenshot("/tmp/matchC/wrestle-all-summary.png");

    // The page scrolls through the three blocks; every row of them comes into view.
    auto view = t.app().scenes().currentScene()->view();
    auto scroll = findScroll(*view);
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->contentHeight(), 3 * 320.0f);
    const std::vector<std::string> wanted = {
        "WIN",    "LOSS",    "PERFECT",       "The Wall", "Brick Stone", "Age",      "Fame",  "World Rank",
        "Record", "Last 10", "Skill Average", "Bonuses",  "Traits",      "Affinity", "TOTAL", "75"};
    // Collects over the whole scroll, since no single position shows all the texts. A text counts
    // once it has been found at one stop.
    std::vector<std::string> seen;
    for (float y = 0; y <= scroll->contentHeight(); y += 100) {
        scroll->scrollTo(0, y);
        t.pump(40);
        for (const auto& w : wanted)
            if (t.findText(w) && std::find(seen.begin(), seen.end(), w) == seen.end()) seen.push_back(w);
        if (y == 500) t.tester().screenshot("/tmp/matchC/wrestle-all-summary-block.png");
    }
    for (const auto& w : wanted) EXPECT_NE(std::find(seen.begin(), seen.end(), w), seen.end()) << w;
    t.tester().screenshot("/tmp/matchC/wrestle-all-summary-end.png");

    // A trait icon opens the legend over the page; a tap closes it.
    scroll->scrollTo(0, 500);
    t.pump(100);
    ASSERT_TRUE(t.tapImage("images/Trait7.png"));
    t.pump(50);
    EXPECT_TRUE(t.findText("TRAIT DESCRIPTIONS"));
    t.tester().tap(320, 480);
    t.pump(50);
    EXPECT_FALSE(t.findText("TRAIT DESCRIPTIONS"));

    // Taken just before NEXT, so the comparison below shows that going home sends no request to
    // the server.
    const size_t before = t.http().requests().size();
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(t.http().requests().size(), before);
}

TEST(WrestleAllSummaryScreen, AMatchTextItCannotReadOpensTheConnectionErrorScreen) {
    GameTester t;
    MatchFixture good;
    openSummary(t, {good.result(), MatchResult{"1,2,3", 100, 1}});
    // Gives the change from the summary to the error screen time to finish, on top of the wait
    // inside openSummary.
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
}

TEST(WrestleAllSummaryScreen, AFingerDragScrollsTheWholePageIntoView) {
    GameTester t;
    std::vector<MatchResult> results;
    for (int i = 0; i < 4; ++i) {
        MatchFixture m;
        m.own.name = "Wrestler " + std::to_string(i + 1);
        results.push_back(m.result());
    }
    openSummary(t, results);
    ASSERT_EQ(t.scene(), "scenes.WrestleAllSummary");
    auto scroll = findScroll(*t.app().scenes().currentScene()->view());
    ASSERT_TRUE(scroll);

    // Drags that begin on the blocks (a portrait, a row) move the page; several reach its end.
    eng::Input& input = t.app().input();
    // Each drag moves the finger 400 up in steps of 20, one per 16 ms frame, and the longer pump
    // afterwards lets the page come to rest. Repeating it six times covers more than the page
    // needs, so the position must also stop at the end.
    for (int drag = 0; drag < 6; ++drag) {
        input.touchBegan(320, 700);
        for (float y = 680; y >= 300; y -= 20) {
            input.touchMoved(320, y);
            t.pump(16);
        }
        input.touchEnded(320, 300);
        t.pump(600);
    }
    // The furthest scroll position is the content height less the visible height, where the bottom
    // of the page meets the bottom of the view.
    EXPECT_NEAR(scroll->scrollY(), scroll->contentHeight() - scroll->viewHeight(), 1);
    // The last match's name is then on the page, above the NEXT button.
    auto last = t.findText("Wrestler 4");
    ASSERT_TRUE(last);
    EXPECT_LT(last->contentBounds().yMax, t.findImage("images/ButtonCircleNext.png")->contentBounds().yMin);

    // And back to the totals.
    for (int drag = 0; drag < 6; ++drag) {
        input.touchBegan(320, 300);
        for (float y = 320; y <= 700; y += 20) {
            input.touchMoved(320, y);
            t.pump(16);
        }
        input.touchEnded(320, 700);
        t.pump(600);
    }
    EXPECT_NEAR(scroll->scrollY(), 0, 1);
    EXPECT_TRUE(t.findText("4 Wins and 0 Losses"));
}
