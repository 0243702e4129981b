#pragma once
// "scenes.TournamentWinners": the tournament's final top eight (TournamentWinnerView 1) or the
// wrestlers still in it, pairing by pairing (any other value), as the server lists them.
#include <string>

namespace game {

// The place label of a final-results row by its position (from 1).
std::string FinalPlaceLabel(int position);

}  // namespace game
