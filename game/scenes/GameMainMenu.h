#pragma once
// "scenes.GameMainMenu", the home hub: counters, rankings, the carousel of roster slots, the
// tournament banner, WRESTLE ALL and the round navigation buttons. It also defines the hooks
// that its wrestler tiles and open spots call.
#include <string>

#include "engine/display/DisplayObject.h"
#include "game/libs/Records.h"
#include "game/libs/Scope.h"

namespace game {

// The hub installs the hooks SetupMatch, ShowAvailableRecruits and LoadWrestlerDetails
// (game/libs/Hooks.h) each time it is built; LoadWrestlerDetails draws over hubView.
void InstallHubHooks(Scope& scope, const std::shared_ptr<eng::Group>& hubView);

// LoadWrestlerDetails as the hub, Trophies and the un-retire screen install it: marks the
// wrestler as the signed-in manager's, makes him current and opens his details popup with the
// owner's actions over screenView.
void InstallLoadWrestlerDetails(Scope& scope, const std::shared_ptr<eng::Group>& screenView);

// The status line under the tournament banner's title, from the tournament and its state as of
// the last manager load.
std::string TournamentBannerStatus(const ActiveTournament& tournament, const TourneyState& state);

// Starts decoding the hub's largest pictures on threads, for a screen that waits before the hub.
void PreloadHubPictures();

// "in 3 hours", "in 5 minutes" or " soon!" for a number of seconds.
std::string TournamentTimeText(double seconds);

}  // namespace game
