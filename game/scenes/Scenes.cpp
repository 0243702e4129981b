#include "game/scenes/Scenes.h"

#include "engine/scene/Scene.h"
#include "game/scenes/SceneList.h"

namespace game {

#define GRAPPLE_DECLARE_SCENE(N) void RegisterScene_##N(eng::SceneManager&);
GRAPPLE_SCENES(GRAPPLE_DECLARE_SCENE)
#undef GRAPPLE_DECLARE_SCENE

void RegisterAllScenes(eng::SceneManager& scenes) {
#define GRAPPLE_REGISTER_SCENE(N) RegisterScene_##N(scenes);
    GRAPPLE_SCENES(GRAPPLE_REGISTER_SCENE)
#undef GRAPPLE_REGISTER_SCENE
}

}  // namespace game
