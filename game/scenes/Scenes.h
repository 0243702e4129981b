#pragma once
// Every screen of the game, registered under its "scenes." name.
namespace eng {
class SceneManager;
}

namespace game {
void RegisterAllScenes(eng::SceneManager& scenes);
}
