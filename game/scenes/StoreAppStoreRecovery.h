#pragma once
// "scenes.StoreAppStoreRecovery": one Quorvane energy for Bucks.
namespace eng {
class SceneManager;
}

namespace game {

void RegisterScene_StoreAppStoreRecovery(eng::SceneManager& scenes);

}  // namespace game
