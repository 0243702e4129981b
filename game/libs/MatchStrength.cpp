/*
 * Works out strength and form figures from a parsed match or from a wrestler's and manager's
 * current records. Both strength entry points gather their inputs and pass them to one shared
 * formula, so a figure before the match and one from the match text are built the same way. They
 * differ in where affinity and traits come from: the match text carries them, while the earlier
 * figure counts the stable's colours and has no traits.
 */
#include "game/libs/MatchStrength.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/libs/MatchRules.h"
#include "game/libs/Numbers.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"

namespace game {

namespace {

double skillSum(const SkillSet& skills) {
    double sum = 0;
    for (int code = 1; code <= 12; ++code) sum += skills.Skill(code);
    return sum;
}

}  // namespace

double MatchTextNumber(const std::string& text) { return NumberOr0(text); }

bool CleanMatch(bool opponentDealtNothing, const MatchWrestler& own) {
    return opponentDealtNothing && MatchTextNumber(own.Wins) + MatchTextNumber(own.Losses) >= 5;
}

// Each piece counts once however often it occurs, and the pieces add up: "2~5~9~" gives 5 + 5 - 5
// = 5.
double TraitAdjustment(const std::string& traitText) {
    auto has = [&](const char* piece) { return traitText.find(piece) != std::string::npos; };
    double t = 0;
    if (has("2~")) t += 5;
    if (has("5~")) t += 5;
    if (has("7~")) t += 5;
    if (has("9~")) t -= 5;
    return t;
}

// Wild wrestlers join whichever colour is counted. Affinity 5 takes the largest colour: red 4,
// blue 3 and wild 2 count as 6, a bonus of 2. A count below five earns nothing.
double AffinityBonus(const Manager& m, int wrestlerAffinity) {
    const int w = m.AffinityWild;
    int count = 0;
    switch (wrestlerAffinity) {
        case 1:
            count = m.AffinityRed + w;
            break;
        case 2:
            count = m.AffinityGreen + w;
            break;
        case 3:
            count = m.AffinityBlue + w;
            break;
        case 4:
            count = m.AffinityYellow + w;
            break;
        case 5:
            count = std::max({m.AffinityRed, m.AffinityGreen, m.AffinityBlue, m.AffinityYellow}) + w;
            break;
        default:
            return 0;
    }
    return rules::AffinityBonusForCount(count);
}

// Aging and cards are percentages, affinity and traits plain points added last, so cards never
// scale them. Skills summing to 600 with aging 10 give 540, a base of 45; cards of 20 in total
// raise it to 54 (CardBonus 9), and affinity 2 with traits 5 make 61.
StrengthFigure WorkOutStrength(const SkillSet& skills, double agingPenalty, const Card& sponsorship,
                               const Card& wrestlerBonus, const Card& managerCard, double affinity,
                               const std::string& traitText) {
    StrengthFigure f;
    f.SkillSum = skillSum(skills) * (1 - agingPenalty / 100);
    f.BaseAverage = f.SkillSum / 12;
    f.CardBonuses = sponsorship.Params + wrestlerBonus.Params + managerCard.Params;
    const double withCards = f.BaseAverage * (1 + f.CardBonuses / 100);
    f.CardBonus = withCards - f.BaseAverage;
    f.Affinity = affinity;
    f.Traits = TraitAdjustment(traitText);
    f.Adjusted = withCards + f.Affinity + f.Traits;
    return f;
}

// Any side other than 2 reads as side 1.
StrengthFigure MatchSideStrength(const Match& match, int side) {
    if (side == 2)
        return WorkOutStrength(match.Wrestler2, match.Wrestler2.AgingPenalty, match.Wrestler2SponsorshipCard,
                               match.Wrestler2WrestlerCard, match.Wrestler2ManagerCard,
                               MatchTextNumber(match.Wrestler2Affinity), match.Wrestler2Traits);
    return WorkOutStrength(match.Wrestler1, match.Wrestler1.AgingPenalty, match.Wrestler1SponsorshipCard,
                           match.Wrestler1WrestlerCard, match.Wrestler1ManagerCard,
                           MatchTextNumber(match.Wrestler1Affinity), match.Wrestler1Traits);
}

StrengthFigure OwnStrengthBeforeMatch(const Wrestler& wrestler, const Manager& manager) {
    return WorkOutStrength(wrestler, wrestler.AgingPenalty, GetCurrentSponsorship(wrestler),
                           GetCurrentSelectedCard(wrestler, wrestler.WrestlerCard),
                           GetCurrentSelectedManagerCard(wrestler.ManagerCard),
                           AffinityBonus(manager, wrestler.WrestlerAffinity), "");
}

FormFigure WorkOutForm(const std::optional<std::string>& results, double streak, bool ownSide) {
    FormFigure f;
    if (!results) return f;
    // A long streak replaces the share of wins. Its score is at least 1000 in magnitude, so it
    // ranks outside the 0 to 1 range of shares: 12 wins score 1200.
    if (streak >= 10) {
        f.Text = NumberText(streak) + " wins";
        f.Score = streak * 100;
        return f;
    }
    if (streak <= -10) {
        f.Text = NumberText(-streak) + " losses";
        f.Score = streak * 100;
        return f;
    }
    const std::string& r = *results;
    const std::string last = r.size() > 10 ? r.substr(r.size() - 10) : r;
    int wins = 0, losses = 0;
    // A 'D' counts as a win and any other letter as a loss: "WWLD" is 3 to 1, a score of 0.75.
    for (char c : last) (c == 'W' || c == 'D') ? ++wins : ++losses;
    f.Text = std::to_string(wins) + (ownSide ? " - " : "-") + std::to_string(losses);
    // No results yet is no form at all, not an undefined share.
    f.Score = wins + losses > 0 ? double(wins) / (wins + losses) : 0;
    return f;
}

// Indexes start at 0, unlike the skill codes, which start at 1. Entries that give no index are
// skipped, and repeats add up: "0", "3", "3" leave 1 in slot 0 and 2 in slot 3.
std::array<int, 12> CountTrainingImprovements(const std::vector<std::string>& skillIndexes) {
    std::array<int, 12> counts{};
    for (const std::string& entry : skillIndexes) {
        if (auto index = ReadWholeNumber(entry, 0, 11)) ++counts[size_t(*index)];
    }
    return counts;
}

}  // namespace game
