#pragma once
// The strength figure of one side of a match (the adjusted skill average) and the other small
// figures the matchup and the Wrestle All summary set side by side. Pure arithmetic on records;
// nothing here draws or keeps state.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/libs/Numbers.h"
#include "game/libs/Records.h"

namespace game {

// Every step of one side's figure, so screens can show the rows they need.
struct StrengthFigure {
    double SkillSum = 0;     // the twelve skills less the ageing penalty
    double BaseAverage = 0;  // SkillSum / 12
    double CardBonuses = 0;  // the three cards' percents added up
    double CardBonus = 0;    // what the cards add to the average
    double Affinity = 0;
    double Traits = 0;
    double Adjusted = 0;  // BaseAverage + CardBonus + Affinity + Traits
};

// +5 each for traits 2, 5 and 7, -5 for trait 9, found in a trait text as "2~" and so on
// (any prefix such as "Traits1:" may stay on).
double TraitAdjustment(const std::string& traitText);

// What the manager's stable of one colour adds to a wrestler of affinity 1..5 (5 wild: the
// best colour). Counts 5..8 give 1, 2, 4, 6; any other count gives nothing.
double AffinityBonus(const Manager& manager, int wrestlerAffinity);

// A number kept as text in a parsed match ("Affinity" values, Streak, RatingPoints...);
// anything that does not read as a number is 0.
double MatchTextNumber(const std::string& text);

// Whether a match pays the 100 credits of a clean match, as the server decides it: the opponent
// dealt no net damage to a wrestler with at least 5 matches behind him (the Wins and Losses of
// the match text are his record before it).
bool CleanMatch(bool opponentDealtNothing, const MatchWrestler& own);

// The figure from its inputs. Missing cards are empty cards (Params 0).
StrengthFigure WorkOutStrength(const SkillSet& skills, double agingPenalty, const Card& sponsorship,
                               const Card& wrestlerBonus, const Card& managerCard, double affinity,
                               const std::string& traitText);

// One side (1 own, 2 opponent) of a parsed match, all from the match text: its skills, ageing,
// cards, affinity line and trait line.
StrengthFigure MatchSideStrength(const Match& match, int side);

// The own wrestler before his match is found: his record and the cards chosen for it, with
// the affinity from the manager's counts. No trait text is known yet, so Traits is 0.
StrengthFigure OwnStrengthBeforeMatch(const Wrestler& wrestler, const Manager& manager);

// The "Last 10" form of one side. No results text: empty text and score 0. Streaks of 10 or
// more (wins) or -10 or less (losses) speak for themselves; otherwise the last ten letters are
// counted, "W" and "D" as wins. A results text with no letters scores 0.
struct FormFigure {
    std::string Text;
    double Score = 0;
};
FormFigure WorkOutForm(const std::optional<std::string>& results, double streak, bool ownSide);

// Improvements per skill from a training list of skill indexes 0..11 (entry i of the result is
// skill code i + 1). Entries that are not such an index are skipped.
std::array<int, 12> CountTrainingImprovements(const std::vector<std::string>& skillIndexes);

}  // namespace game
