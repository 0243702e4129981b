#pragma once
// Every screen's name, "scenes." + its module, from the one list of screens.
#include "game/scenes/SceneList.h"

namespace game {

namespace scene {
#define GRAPPLE_SCENE_NAME(N) inline constexpr const char N[] = "scenes." #N;
GRAPPLE_SCENES(GRAPPLE_SCENE_NAME)
GRAPPLE_SCENES_TO_COME(GRAPPLE_SCENE_NAME)
#undef GRAPPLE_SCENE_NAME
}  // namespace scene

}  // namespace game
