#pragma once
// Every screen of the game, registered under its "scenes." name.
#include <string>

namespace eng {
class SceneManager;
}

namespace game {
void RegisterAllScenes(eng::SceneManager& scenes);
// One screen of the list by its name (a bare app in a test); false for a name not in the list.
bool RegisterScene(eng::SceneManager& scenes, const std::string& name);
}  // namespace game
