/*
 * Grades a recruit and picks out what can be drawn for him. The mean of his skills goes to
 * RecruitTierOf(), whose tier gives the image name, while his trait text is split and filtered
 * into picture numbers. Nothing is kept between calls, so they can come in any order.
 */
#include "game/libs/RecruitFunctions.h"

#include "game/libs/MatchStrength.h"
#include "game/libs/Numbers.h"
#include "game/libs/UtilityFunctions.h"

namespace game {

double AverageSkillValueOf(const SkillSet& s) {
    double sum = 0;
    for (int code = 1; code <= 12; ++code) sum += s.Skill(code);
    return sum / 12;
}

RecruitTier RecruitTierOf(double average) {
    if (average >= 60) return RecruitTier::Diamond;
    // Bounds are tested from the highest down: skills summing to 689 average 57.42, which misses
    // 57.5 and is Silver.
    if (average >= 57.5) return RecruitTier::Gold;
    if (average >= 54) return RecruitTier::Silver;
    return RecruitTier::Bronze;
}

const char* RecruitTierName(RecruitTier tier) {
    switch (tier) {
        case RecruitTier::Diamond:
            return "Diamond";
        case RecruitTier::Gold:
            return "Gold";
        case RecruitTier::Silver:
            return "Silver";
        case RecruitTier::Bronze:
            break;
    }
    return "Bronze";
}

std::string SkillAverageText(double average) { return OneDecimal(average); }

std::vector<int> DrawableTraitIds(const std::string& traits, const std::string& separator) {
    std::vector<int> ids;
    for (const std::string& piece : split(traits, separator)) {
        const std::string id = trimString(piece);
        // Only plain digits: "+2", "007", "3.5", "-1", "1e1" or a path are no trait.
        if (id.size() > 2 || id.find_first_not_of("0123456789") != std::string::npos) continue;
        // A repeated id is kept: "3, 3" gives two entries.
        if (auto n = ReadWholeNumber(id, 1, 10)) ids.push_back(int(*n));
    }
    return ids;
}

bool DrawableAffinity(int affinity) { return affinity >= 1 && affinity <= 5; }

}  // namespace game
