// The match text the server writes, read back line by line and by the game's own parser.
#include "server/MatchText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/libs/MatchParser.h"
#include "server/Content.h"

using namespace grapple_server;

namespace {

// Plays seeded random bouts, writes each as text from both sides' points of view and checks the
// result. RandomSide builds the contestants, and CheckShape reads a text without the game's
// parser, gathering its findings in TextFacts. The main test compares those facts with the
// simulated outcome and between the two texts, then has the game's parser read both. One generator
// feeds the sides and then the bout, so adding or moving a draw changes all that follows for that
// seed.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            // The rest is kept even when empty, so "a,,b," split at commas gives four pieces, the
            // last one empty.
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        // The separator must not be empty, or start would never advance and the loop would not
        // end.
        start = at + sep.size();
    }
}

MatchSide RandomSide(Rng& rng, const std::string& manager) {
    Wrestler w = GenerateWrestler(rng, rng.range(30, 75), rng.range(18, 38));
    MatchSide s;
    s.name = w.name;
    s.wins = rng.range(0, 300);
    s.losses = rng.range(0, 300);
    s.streak = rng.range(-9, 9);
    s.age = w.age;
    s.hitPoints = w.hitPoints;
    s.picture = w.picture;
    // Drawn in hundredths, so 1425 becomes 14.25.
    s.ratingPoints = rng.range(0, 9000) / 100.0;
    s.skills = w.skills;
    s.ranking = rng.range(1, 500);
    s.results = "WLWWL";
    s.managerName = manager;
    s.agingPenalty = rng.chance(0.3) ? rng.range(1, 20) : 0;
    s.illegalEnabled = rng.chance(0.8);
    s.noDq = rng.chance(0.1);
    // At most one card of each kind is added, which lets the test match a parsed card to its
    // source by kind alone.
    if (rng.chance(0.5)) s.cards.push_back({'P', 2, 2, 7});
    if (rng.chance(0.5)) s.cards.push_back({'W', 1, 3, 4});
    if (rng.chance(0.5)) s.cards.push_back({'M', 3, 3, 10});
    if (rng.chance(0.3)) s.cards.push_back({'S', 2, 0, 2});
    if (rng.chance(0.4)) s.traits = {5, 9};
    s.affinityBonus = rng.range(0, 2) * 2;
    return s;
}

// What a reader of the text can check on its own: the shape, the tallies against the hit
// points and the winner against the way the bout ended.
struct TextFacts {
    // Sides in this struct are positions in the text, so they swap when the same bout is written
    // for the other side. A value of -1 means nothing was read yet.
    int winnerSide = -1;  // 0 or 1 as written
    // Net damage credited to each side: tally[0] is what has been taken off side 1's hit points,
    // less what side 1 got back.
    std::array<int, 2> tally{0, 0};
    std::array<int, 2> hp{0, 0};
    bool endedByPin = false, endedByDq = false;
    int pinner = -1, dqActor = -1;
};

// A fatal assertion leaves f partly filled and returns to the caller, which still runs its own
// checks.
void CheckShape(const std::string& text, TextFacts& f) {
    std::vector<std::string> lines = Split(text, "\r\n");
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone CR at the very end fails too, as substr then yields one character.
        if (text[i] == '\r') {
            ASSERT_EQ(text.substr(i, 2), "\r\n") << "only CR LF separates lines";
        }
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "only CR LF separates lines";
        }
    }
    EXPECT_GE(lines.size(), 15u);
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> fields = Split(lines[static_cast<size_t>(i)], ",");
        EXPECT_EQ(fields.size(), 27u) << lines[static_cast<size_t>(i)];
        EXPECT_EQ(fields[8].find(','), std::string::npos);
        f.hp[static_cast<size_t>(i)] = std::stoi(fields[6]);
    }
    for (int i = 2; i < 4; ++i) {
        const std::string& l = lines[static_cast<size_t>(i)];
        EXPECT_TRUE(l.empty() || l.back() == '~') << l;
    }
    size_t end = 0;
    // Play lines start at index 6 and run to END. If END is never found, end stays 0 and the check
    // after the loop fails.
    for (size_t i = 6; i < lines.size(); ++i) {
        if (lines[i] == "END") {
            end = i;
            break;
        }
        std::vector<std::string> p = Split(lines[i], ",");
        if (p[0] == "T0" || p[0] == "T1") {
            EXPECT_EQ(p.size(), 2u);
            continue;
        }
        // A call carries no actor of its own, so the line before it supplies one: its first field
        // is the side that made the move.
        if (p[0] == "WARNING" || p[0] == "DQ") {
            std::vector<std::string> prev = Split(lines[i - 1], ",");
            ASSERT_EQ(prev.size(), 5u) << "a referee call follows an illegal move";
            EXPECT_EQ(prev[2], "2");
            if (p[0] == "DQ") {
                f.endedByDq = true;
                f.dqActor = std::stoi(prev[0]);
            }
            continue;
        }
        ASSERT_EQ(p.size(), 5u) << lines[i];
        ASSERT_TRUE(p[0] == "0" || p[0] == "1") << lines[i];
        int a = std::stoi(p[0]);
        int code = std::stoi(p[2]);
        // Lines with this code never reach the tally, and only PIN among them marks the end of the
        // bout.
        if (code == 5) {
            if (p[4] == "PIN") {
                f.endedByPin = true;
                f.pinner = a;
            }
            continue;
        }
        // NOPE stands where the number would be, and stoi would throw on it.
        if (p[4] == "NOPE") continue;
        int amount = std::stoi(p[4]);
        // With side 0 acting, code 1 and amount 4 lower tally[1] by 4; code 3 and amount -6 raise
        // tally[1] by 6; code 3 and amount 6 raise tally[0] by 6.
        if (code == 1)
            f.tally[static_cast<size_t>(1 - a)] -= amount;
        else if (code == 3 && amount <= 0)
            f.tally[static_cast<size_t>(1 - a)] += -amount;
        else
            f.tally[static_cast<size_t>(a)] += amount;
    }
    EXPECT_GT(end, 6u) << "an END line after the play lines";
    // With END at index 40 there must be 48 lines, the last at index 47. A line break after the
    // last affinity line would add an empty piece and fail.
    EXPECT_EQ(lines.size(), end + 8) << "result, bonus, training, two trait and two affinity lines";
    std::vector<std::string> result = Split(lines[end + 1], ",");
    EXPECT_EQ(result.size(), 3u);
    f.winnerSide = std::stoi(result[0]);
    EXPECT_GE(std::stod(result[1]), 0);
    EXPECT_LE(std::stod(result[2]), 0);
    EXPECT_EQ(lines[end + 4].rfind("Traits1:", 0), 0u);
    EXPECT_EQ(lines[end + 5].rfind("Traits2:", 0), 0u);
    EXPECT_EQ(lines[end + 6].rfind("Affinity1:", 0), 0u);
    EXPECT_EQ(lines[end + 7].rfind("Affinity2:", 0), 0u);
    // On two bools, not equal means exactly one is true, so a text with neither ending fails as
    // well.
    EXPECT_NE(f.endedByPin, f.endedByDq) << "a bout ends by one pin or one disqualification";
    if (f.endedByPin) {
        EXPECT_EQ(f.winnerSide, f.pinner);
        int loser = 1 - f.pinner;
        // A loser with 50 hit points and 52 credited against him stands at -2, which passes.
        EXPECT_LE(f.hp[static_cast<size_t>(loser)] - f.tally[static_cast<size_t>(f.pinner)], 0)
            << "the pinned wrestler has no hit points left";
        EXPECT_GT(f.hp[static_cast<size_t>(f.pinner)] - f.tally[static_cast<size_t>(loser)], 0)
            << "the pinner is still standing";
    } else {
        EXPECT_EQ(f.winnerSide, 1 - f.dqActor) << "the disqualified wrestler loses";
    }
}

}  // namespace

TEST(MatchText, ShortNumberWritesTheShortestForm) {
    struct Case {
        double v;
        const char* want;
    };
    // 1.004 loses its third decimal and the trailing zeros with it, and -0.001 must become "0",
    // not "-0".
    for (Case c : {Case{0, "0"}, Case{3, "3"}, Case{12.5, "12.5"}, Case{-0.25, "-0.25"}, Case{1.004, "1"},
                   Case{-0.001, "0"}, Case{7.1, "7.1"}})
        EXPECT_EQ(ShortNumber(c.v), c.want) << c.v;
}

// Many seeds: every text has the shape the app reads, its tallies agree with the hit points,
// the game's parser reads it, and both sides' texts tell the same bout.
TEST(MatchText, ManySeedsParseAndReplayToAConsistentEnd) {
    int dq = 0, pins = 0, perfect = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rng rng(seed);
        // Braced initializers are evaluated left to right, so side 0 always draws before side 1.
        std::array<MatchSide, 2> sides{RandomSide(rng, "Alpha Stable"), RandomSide(rng, "Beta Stable")};
        MatchOutcome m = SimulateMatch(sides, rng);
        // Set by hand after the simulation so the parsed values can be compared with known
        // numbers; both are exact in binary.
        m.winnerChange = 1.5;
        m.loserChange = -1.25;
        if (rng.chance(0.5)) m.bonusCards[0].push_back({2, 3, 7});
        m.training[0] = {0, 4, 4};
        // Both texts come from the same outcome; the last argument picks the side that is written
        // first.
        std::string own = WriteMatchText(sides, m, 0);
        std::string other = WriteMatchText(sides, m, 1);
        TextFacts a, b;
        CheckShape(own, a);
        CheckShape(other, b);
        EXPECT_EQ(a.winnerSide, m.winner);
        // If side 0 won, the text written for side 1 lists that winner second, as 1.
        EXPECT_EQ(b.winnerSide, 1 - m.winner) << "the other side's text names the same winner";
        EXPECT_EQ(a.tally[0], b.tally[1]);
        EXPECT_EQ(a.tally[0], m.damageDealt[0]);
        EXPECT_EQ(a.tally[1], m.damageDealt[1]);
        (a.endedByDq ? dq : pins)++;

        game::Match parsed;
        ASSERT_TRUE(game::ParseMatchText(own, parsed)) << own;
        // The parser counts wrestlers from 1, so side 0 winning is read as 1.
        EXPECT_EQ(parsed.Winner, m.winner + 1);
        EXPECT_EQ(parsed.Wrestler1.WrestlerName, sides[0].name);
        EXPECT_EQ(parsed.Wrestler2.WrestlerName, sides[1].name);
        EXPECT_EQ(parsed.Wrestler1.Picture, sides[0].picture) << "the portrait survives its '-' form";
        EXPECT_EQ(parsed.Wrestler1.HitPoints, m.startHp[0]);
        ASSERT_FALSE(parsed.PlayByPlay.empty());
        EXPECT_EQ(parsed.PlayByPlay.back(), std::vector<std::string>{"END"});
        // The flag belongs to the first wrestler in the text: he must win and take no net damage.
        // A flawless win by side 1 leaves it false here.
        EXPECT_EQ(parsed.PerfectMatch, m.winner == 0 && m.damageDealt[1] == 0);
        perfect += parsed.PerfectMatch;
        EXPECT_DOUBLE_EQ(parsed.WinnerStarChange, 1.5);
        EXPECT_DOUBLE_EQ(parsed.LoserStarChange, -1.25);
        EXPECT_EQ(parsed.Wrestler1TrainingBonus, (std::vector<std::string>{"0", "4", "4"}));
        EXPECT_EQ(parsed.Wrestler1Traits.rfind("Traits1:", 0), 0u);
        // Cards of kind 'S' match no branch and are not compared.
        for (const MatchCard& c : sides[0].cards) {
            if (c.kind == 'P') {
                EXPECT_EQ(parsed.Wrestler1SponsorshipCard.Params, c.value);
            } else if (c.kind == 'W') {
                EXPECT_EQ(parsed.Wrestler1WrestlerCard.Params, c.value);
            } else if (c.kind == 'M') {
                EXPECT_EQ(parsed.Wrestler1ManagerCard.Params, c.value);
            }
        }
        game::Match parsedOther;
        ASSERT_TRUE(game::ParseMatchText(other, parsedOther)) << other;
        // The other text holds 1 - winner, and the parser adds one: winner 0 gives 2, winner 1
        // gives 1.
        EXPECT_EQ(parsedOther.Winner, 2 - m.winner);
        EXPECT_EQ(parsedOther.PlayByPlay.size(), parsed.PlayByPlay.size());
    }
    // The rules make both endings happen; a bout that could only end one way would hide a fault.
    EXPECT_GT(pins, 300);
    // Each of the 400 seeds counts once, so more than 300 pins also keeps disqualifications below
    // 100.
    EXPECT_GT(dq, 0);
    EXPECT_GT(perfect, 0) << "no perfect match among the seeds leaves its flag unchecked";
}

// Two generators are needed, since each run must begin from the untouched seed; the whole text is
// compared, so any differing draw that reaches it shows.
TEST(MatchText, SameSeedSameBout) {
    Rng a(99), b(99);
    std::array<MatchSide, 2> sidesA{RandomSide(a, "A"), RandomSide(a, "B")};
    std::array<MatchSide, 2> sidesB{RandomSide(b, "A"), RandomSide(b, "B")};
    EXPECT_EQ(WriteMatchText(sidesA, SimulateMatch(sidesA, a), 0),
              WriteMatchText(sidesB, SimulateMatch(sidesB, b), 0));
}

// A seed gives the same names and portraits from any compiler: draws made inside one call's
// arguments would come in the order each compiler picks.
TEST(Content, ASeedGivesTheSameNamesAndPortraitsFromAnyBuild) {
    // Name and portrait come from one generator in this order. Swapping the calls, or changing how
    // many draws the name takes, would alter the expected strings.
    Rng rng(7);
    std::string name = RandomWrestlerName(rng);
    std::string picture = RandomPicture(rng);
    EXPECT_EQ(name, "Vito Yeti");
    EXPECT_EQ(picture, "11,1,1,{ 0~0~0~1},{ 1~1~1~1},83,86,26,84,17");
}
