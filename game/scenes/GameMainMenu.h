#pragma once
// "scenes.GameMainMenu", the home hub: counters, rankings, the carousel of roster slots, the
// tournament banner, WRESTLE ALL and the round navigation buttons. It also defines the hooks
// that its wrestler tiles and open spots call.
#include <string>

#include "engine/display/DisplayObject.h"
#include "game/libs/Records.h"

namespace eng {
class SceneManager;
}

namespace game {

class MainMenuWrestler;

void RegisterScene_GameMainMenu(eng::SceneManager& scenes);

// A tile's WRESTLE: makes the wrestler CurrentWrestler and opens the match setup.
void SetupMatch(const WrestlerPtr& wrestler);

// The HIRE spot: opens the recruits screen. The tap is not read.
void ShowAvailableRecruits(const eng::TapEvent& event);

// A tile's DETAILS: marks the wrestler as the signed-in manager's, makes him CurrentWrestler
// and opens the details popup over the hub. openingCard is the tile that asked (may be null).
void LoadWrestlerDetails(const WrestlerPtr& wrestler, MainMenuWrestler* openingCard);

// The status line under the tournament banner's title, from the tournament and its state as of
// the last manager load.
std::string TournamentBannerStatus(const ActiveTournament& tournament, const TourneyState& state);

// "in 3 hours", "in 5 minutes" or " soon!" for a number of seconds.
std::string TournamentTimeText(double seconds);

}  // namespace game
