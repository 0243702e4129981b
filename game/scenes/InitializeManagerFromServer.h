#pragma once
// "scenes.InitializeManagerFromServer", the splash: chooses the account key, loads the manager
// record and routes to the connection-error screen, the update notice, onboarding, the
// disabled-account card, the news feed or the home hub.
#include <string>

namespace game {

// The client version as the gate compares it: the first three characters of the version text
// followed by its fifth, read as a number ("1.4.7" gives 1.47).
double ClientVersionNumber(const std::string& version);

}  // namespace game
