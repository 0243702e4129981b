/*
 * Expands the GRAPPLE_SCENES list three times: to declare each screen's factory, to register them
 * all, and to register a single one by name. A screen added to the list needs both a MakeScene_
 * function and a name in scene, or the build fails.
 */
#include "game/scenes/Scenes.h"

#include <memory>

#include "engine/scene/Scene.h"
#include "game/libs/SceneNames.h"

namespace game {

#define GRAPPLE_DECLARE_SCENE(N) std::unique_ptr<eng::Scene> MakeScene_##N();
GRAPPLE_SCENES(GRAPPLE_DECLARE_SCENE)
#undef GRAPPLE_DECLARE_SCENE

void RegisterAllScenes(eng::SceneManager& scenes) {
#define GRAPPLE_REGISTER_SCENE(N) scenes.registerScene(scene::N, MakeScene_##N);
    GRAPPLE_SCENES(GRAPPLE_REGISTER_SCENE)
#undef GRAPPLE_REGISTER_SCENE
}

bool RegisterScene(eng::SceneManager& scenes, const std::string& name) {
// Becomes one if per screen; a name that matches none falls through to false.
#define GRAPPLE_REGISTER_NAMED(N)                      \
    if (name == scene::N) {                            \
        scenes.registerScene(scene::N, MakeScene_##N); \
        return true;                                   \
    }
    GRAPPLE_SCENES(GRAPPLE_REGISTER_NAMED)
#undef GRAPPLE_REGISTER_NAMED
    return false;
}

}  // namespace game
