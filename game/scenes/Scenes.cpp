#include "game/scenes/Scenes.h"

#include "engine/scene/Scene.h"

namespace game {

// Each screen module defines its registration function; add one line per screen here.
// SCENE-DECLARATIONS
void RegisterScene_InitializeManagerFromServer(eng::SceneManager&);
void RegisterScene_ServerError(eng::SceneManager&);
void RegisterScene_CreateNewManager(eng::SceneManager&);
void RegisterScene_GameMainMenu(eng::SceneManager&);
void RegisterScene_Settings(eng::SceneManager&);
void RegisterScene_SetupMatch(eng::SceneManager&);
void RegisterScene_GetMatchup(eng::SceneManager&);
void RegisterScene_WrestlingMatch(eng::SceneManager&);
void RegisterScene_WrestleAll(eng::SceneManager&);
void RegisterScene_WrestleAllSummary(eng::SceneManager&);
// END-SCENE-DECLARATIONS

void RegisterAllScenes(eng::SceneManager& scenes) {
    // SCENE-REGISTRATIONS
    RegisterScene_InitializeManagerFromServer(scenes);
    RegisterScene_ServerError(scenes);
    RegisterScene_CreateNewManager(scenes);
    RegisterScene_GameMainMenu(scenes);
    RegisterScene_Settings(scenes);
    RegisterScene_SetupMatch(scenes);
    RegisterScene_GetMatchup(scenes);
    RegisterScene_WrestlingMatch(scenes);
    RegisterScene_WrestleAll(scenes);
    RegisterScene_WrestleAllSummary(scenes);
    // END-SCENE-REGISTRATIONS
    (void)scenes;
}

}  // namespace game
