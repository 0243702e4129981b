#pragma once
// "scenes.StoreAppStoreCredits": four fixed offers that turn Bucks into credits.
namespace eng {
class SceneManager;
}

namespace game {

void RegisterScene_StoreAppStoreCredits(eng::SceneManager& scenes);

}  // namespace game
