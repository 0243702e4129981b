// The strength figure and the small figures set beside it.
#include "game/libs/MatchStrength.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/libs/Numbers.h"

using game::Card;

namespace {

// Params is the percentage the card adds. The cases pass types 2, 3 and 5 together, and the type
// keeps none of them out of the sum: the "all ageing" row still expects 30 in CardBonuses.
Card Bonus(double params, int type = 3) {
    Card c;
    c.CardType = type;
    c.CardQuality = 1;
    c.Params = params;
    return c;
}

// Skill codes run from 1 to 12 here, while the training counts below index from 0. With all twelve
// slots equal, the average is simply `each`.
game::SkillSet SkillsSumming(double each) {
    game::SkillSet s;
    for (int code = 1; code <= 12; ++code) *s.SkillSlot(code) = each;
    return s;
}

// Worked figure: 51 less 10% ageing is 45.9; cards of 10 + 5 percent of that give 6.885, shown as
// +6.9; affinity adds 2 and trait 9 takes 5, so 49.785 shows as 49.8. Traits 2, 5 and 7 add 5
// each. Cards scale the aged base, so full ageing leaves them nothing to raise, while affinity and
// traits still count.
TEST(MatchStrength, FiguresRowByRow) {
    struct Case {
        const char* what;
        double skill;  // each of the twelve
        double ageing;
        double cards[3];
        double affinity;
        const char* traits;
        const char* base;
        const char* bonus;
        const char* affinityText;
        const char* traitsText;
        const char* adjusted;
    } cases[] = {
        {"worked figure", 51, 10, {10, 5, 0}, 2, "Traits1:9~", "45.9", "+6.9", "+2.0", "-5.0", "49.8"},
        {"no cards, no extras", 50, 0, {0, 0, 0}, 0, "", "50.0", "+0.0", "+0.0", "+0.0", "50.0"},
        {"traits 2 and 9 cancel",
         40,
         0,
         {0, 0, 0},
         0,
         "Traits2:2~9~",
         "40.0",
         "+0.0",
         "+0.0",
         "+0.0",
         "40.0"},
        {"traits 5 and 7", 40, 0, {20, 0, 0}, 6, "5~7~", "40.0", "+8.0", "+6.0", "+10.0", "64.0"},
        {"all ageing", 70, 100, {10, 10, 10}, 1, "2~", "0.0", "+0.0", "+1.0", "+5.0", "6.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = game::WorkOutStrength(SkillsSumming(c.skill), c.ageing, Bonus(c.cards[0], 2),
                                       Bonus(c.cards[1]), Bonus(c.cards[2], 5), c.affinity, c.traits);
        EXPECT_EQ(game::OneDecimal(f.BaseAverage), c.base);
        // The second argument asks for a sign, and zero then reads "+0.0".
        EXPECT_EQ(game::OneDecimal(f.CardBonus, true), c.bonus);
        EXPECT_EQ(game::OneDecimal(f.Affinity, true), c.affinityText);
        EXPECT_EQ(game::OneDecimal(f.Traits, true), c.traitsText);
        EXPECT_EQ(game::OneDecimal(f.Adjusted), c.adjusted);
        // CardBonuses is the plain sum of percentages; CardBonus is the points they yield.
        EXPECT_DOUBLE_EQ(f.CardBonuses, c.cards[0] + c.cards[1] + c.cards[2]);
    }
}

// Wild cards join the chosen colour's count before the bonus is looked up: 5 gives 1, 6 gives 2, 7
// gives 4 and 8 gives 6, while 4 and 9 give nothing.
TEST(MatchStrength, AffinityBonusFromTheStableCounts) {
    struct Case {
        int affinity;
        int red, green, blue, yellow, wild;
        double bonus;
    } cases[] = {
        {5, 3, 4, 1, 0, 2, 2},  // wild: the best colour, 4 + 2
        {1, 2, 0, 0, 0, 2, 0},  // count 4
        {1, 7, 0, 0, 0, 2, 0},  // count 9
        {1, 5, 0, 0, 0, 0, 1}, {2, 0, 4, 0, 0, 2, 2}, {3, 0, 0, 7, 0, 0, 4},
        {4, 0, 0, 0, 6, 2, 6}, {0, 8, 8, 8, 8, 0, 0},  // no affinity
    };
    for (const auto& c : cases) {
        game::Manager m;
        m.AffinityRed = c.red;
        m.AffinityGreen = c.green;
        m.AffinityBlue = c.blue;
        m.AffinityYellow = c.yellow;
        m.AffinityWild = c.wild;
        EXPECT_EQ(game::AffinityBonus(m, c.affinity), c.bonus)
            << "affinity " << c.affinity << ", red " << c.red;
    }
}

TEST(MatchStrength, MatchSidesReadEverythingFromTheMatchText) {
    game::Match m;
    // Assigning through the base reference replaces the skills alone and leaves the wrestler's
    // other fields as they were.
    static_cast<game::SkillSet&>(m.Wrestler2) = SkillsSumming(50);
    m.Wrestler2.AgingPenalty = 20;
    m.Wrestler2SponsorshipCard = Bonus(25, 2);
    // On a match side this text is already the points to add, not a colour code for AffinityBonus.
    m.Wrestler2Affinity = "4";
    m.Wrestler2Traits = "Traits2:7~";
    static_cast<game::SkillSet&>(m.Wrestler1) = SkillsSumming(30);
    m.Wrestler1Affinity = "not a number";
    auto opponent = game::MatchSideStrength(m, 2);
    EXPECT_EQ(game::OneDecimal(opponent.Adjusted), "59.0");  // 40 + 10 + 4 + 5
    auto own = game::MatchSideStrength(m, 1);
    // Affinity text that is no number counts as 0, so the plain average of 30 remains.
    EXPECT_EQ(game::OneDecimal(own.Adjusted), "30.0");
}

// A long streak replaces the tally and scores a hundred per match, negative for losses, so 12 wins
// give 1200 where a tally gives a share such as 0.6. Absent results override even a streak of 15.
TEST(MatchStrength, FormOfTheLastTenResults) {
    struct Case {
        std::optional<std::string> results;
        double streak;
        bool own;
        const char* text;
        double score;
    } cases[] = {
        {"WWLDQWWWLLW", 1, true, "6 - 4", 0.6},  // eleven letters: the last ten count
        {"WWLDQWWWLLW", 1, false, "6-4", 0.6},
        {"WL", 12, true, "12 wins", 1200},
        {"WL", -10, false, "10 losses", -1000},
        {"", 0, true, "0 - 0", 0},  // no results yet: no form, not an undefined share
        {std::nullopt, 15, true, "", 0},
    };
    for (const auto& c : cases) {
        auto f = game::WorkOutForm(c.results, c.streak, c.own);
        EXPECT_EQ(f.Text, c.text);
        EXPECT_DOUBLE_EQ(f.Score, c.score) << c.text;
    }
}

TEST(MatchStrength, TrainingCountsSkipWhatIsNoSkillIndex) {
    // The blank and "x" must be rejected before conversion: MatchTextNumber turns both into 0,
    // which would credit skill 0 with three improvements instead of one.
    auto counts = game::CountTrainingImprovements({"0", "11", "3", "3", "12", "-1", "x", "", " 5 "});
    std::array<int, 12> expected{};
    expected[0] = 1;
    expected[3] = 2;
    expected[5] = 1;
    expected[11] = 1;
    EXPECT_EQ(counts, expected);
}

// The whole text must be a finite number, spaces around it aside; otherwise the result is 0, which
// a caller cannot tell from a real zero.
TEST(MatchStrength, MatchTextNumbers) {
    EXPECT_EQ(game::MatchTextNumber("2.5"), 2.5);
    EXPECT_EQ(game::MatchTextNumber(" -3 "), -3);
    EXPECT_EQ(game::MatchTextNumber("+4"), 4);
    EXPECT_EQ(game::MatchTextNumber("4x"), 0);
    EXPECT_EQ(game::MatchTextNumber(""), 0);
    EXPECT_EQ(game::MatchTextNumber("nan"), 0);
}

}  // namespace
