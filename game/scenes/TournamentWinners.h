#pragma once
// "scenes.TournamentWinners": the tournament's final top eight (TournamentWinnerView 1) or the
// wrestlers still in it, pairing by pairing (any other value), as the server lists them.
#include <string>

namespace eng {
class SceneManager;
}

namespace game {

// The place label of a final-results row by its position (from 1).
std::string FinalPlaceLabel(int position);

void RegisterScene_TournamentWinners(eng::SceneManager& scenes);

}  // namespace game
