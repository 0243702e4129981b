#pragma once
// How a recruit is graded and which of his server-sent ids may name a picture. The recruit card
// and the wrestler-pack preview both grade with these, so the two never disagree.
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace game {

// The plain mean of the twelve skills; hit points do not count. Never rounded for grading.
double AverageSkillValueOf(const SkillSet& skills);

// 60 or more Diamond, 57.5 or more Gold, 54 or more Silver, else Bronze.
enum class RecruitTier { Bronze, Silver, Gold, Diamond };
RecruitTier RecruitTierOf(double averageSkillValue);
// "Bronze", "Silver", "Gold", "Diamond": the tail of the badge and frame image names.
const char* RecruitTierName(RecruitTier tier);

// The average as the card and the preview write it: one decimal ("57.5", "60.0").
std::string SkillAverageText(double averageSkillValue);

// The trait ids of a list (pieces between separators, blanks around each) that have a picture:
// plain digits 1 to 10, in list order. Anything else is left out, so a trait text from the
// server never becomes an image name.
std::vector<int> DrawableTraitIds(const std::string& traits, const std::string& separator = ",");
// True for the affinities that have a picture, 1 to 5.
bool DrawableAffinity(int affinity);

}  // namespace game
