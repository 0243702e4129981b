#pragma once
// "scenes.WorldRankingsManagers": the week's top managers ("Top"), the friends ("Friends", from
// the manager record, no request) or the all-time best weeks ("Best Week"); a row opens that
// manager's wrestlers.
#include <string>
#include <vector>

namespace game {

// The fields of a "Best Week" row: name, date, credits (cut at every "~,~").
std::vector<std::string> BestWeekFields(const std::string& row);

}  // namespace game
