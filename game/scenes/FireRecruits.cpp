/*
 * Shows a busy overlay, asks the server to remove the recruits and leaves for the next scene, or
 * for the error screen when the request fails.
 */
#include "game/scenes/FireRecruits.h"

#include <memory>

#include "engine/scene/Scene.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

class FireRecruitsScene : public GameScene {
  private:
    void onCreate() override {
        standardFrame({});
        GUIModule::ShowBusyOverlay(view(), "Removing Recruits...");
        request(
            [] { return ServiceFireRecruits(); },
            [this](const Outcome& o) {
                if (o.failed) return showServerError();
                after(200, [this] {
                    // The destination is read once the 200 ms have passed, not when the answer
                    // comes; "Main" means the hub, any other value the recruits.
                    goTo(FireRecruitLoadScene == "Main" ? scene::GameMainMenu : scene::ShowAvailableRecruits);
                });
            },
            1000);
    }
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_FireRecruits() { return std::make_unique<FireRecruitsScene>(); }

}  // namespace game
