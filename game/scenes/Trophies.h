#pragma once
// "scenes.Trophies": the manager's 20 best weeks by credits and his hall of fame, one card per
// retired wrestler in a swipe carousel. A card's DETAILS opens the details popup, UN-RETIRE the
// un-retire screen. Fetches the history on every visit; installs LoadWrestlerDetails and
// UnRetire each time it is opened.
#include <optional>
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace game {

// "Jan 5, 2015" from a week's date text YYYY-MM-DDTHH:MM:SS; none when the text is too short or
// its month, day or year do not read.
std::optional<std::string> TopWeekDateText(const std::string& eventDate);

// The week's credits: the first comma field of Details read as a number (0 when it does not read).
double WeekCredits(const ManagerEvent& week);

// Sorts the weeks richest first, in place (equal weeks keep their order).
void SortTopWeeks(std::vector<ManagerEvent>& weeks);

}  // namespace game
