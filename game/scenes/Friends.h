#pragma once
// "scenes.Friends": the manager's friends and himself, in world-ranking order, with each one's
// credits of the week and last login; a row shows that manager's wrestlers, ADD FRIEND adds one
// by his manager name. BACK returns to the screen named by LastScene.
#include <cstddef>

namespace game {

// The longest friend name the dialog takes, in characters (manager names are at most 20 bytes).
inline constexpr size_t kMaxFriendNameLength = 20;

}  // namespace game
