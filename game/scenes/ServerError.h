#pragma once
// "scenes.ServerError": where a failed server operation sends the player. Its NEXT reloads the
// account from the splash. Built once per run and kept when hidden.
#include <string>
#include <vector>

namespace game {

// The two bubbles of the first visit's explanation.
const std::vector<std::string>& ServerErrorConversationLines();

}  // namespace game
