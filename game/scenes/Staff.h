#pragma once
// "scenes.Staff": the three staff posts (Trainer, Recruiter, Scout) with their level and the time
// each member has left, the staff cards held for each post, a hire from the best card into an
// empty post and an upgrade when a better card is held.
#include <optional>
#include <string>

namespace game {

// The time left of a staff member, "Available for " + this: "1 days 0 hours 0 minutes",
// "24 hours 0 minutes", "60 minutes". None (an unreadable date) and times below 0 read
// "0 minutes".
std::string StaffTimeLeftText(std::optional<long long> seconds);

}  // namespace game
