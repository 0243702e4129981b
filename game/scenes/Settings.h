#pragma once
// "scenes.Settings": sound and music switches, the Recovery ID, account reset and restore, and
// the way to the friends screen and the game's social page.
#include <optional>
#include <string>

namespace game {

// The credits a reset starts over with: half the best week, halves rounded up, at least 2000.
long long ResetStartingCredits(long long bestWeek);

// What the restore field keeps of a typed text: its letters A-Z and a-z in order, in upper
// case, at most ten of them.
std::string RecoveryIDFromTyped(const std::string& typed);

// True for an account key a restore may adopt: not empty, no control characters, not overlong.
bool UsableRecoveredManagerID(const std::optional<std::string>& id);

}  // namespace game
