#pragma once
// Scene names, completion events and preference keys as constants (scene::, event::, pref::).
#include "game/libs/EventNames.h"
#include "game/libs/PreferenceKeys.h"
#include "game/libs/SceneNames.h"
