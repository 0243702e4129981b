#pragma once
// "scenes.WorldRankingsMenu": the door to the world lists (each button names its list in
// WorldOption and opens the screen that draws it) and this week's EPIC ROOKIE.
namespace eng {
class SceneManager;
}

namespace game {

void RegisterScene_WorldRankingsMenu(eng::SceneManager& scenes);

}  // namespace game
