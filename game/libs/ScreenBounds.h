#pragma once
// Canvas size as the screens name it. The visible bounds (xMin, yMin, xMax, yMax) live in
// GameState.h; this header brings them together with the fixed canvas size.
#include "game/libs/GameState.h"

namespace game {

// The canvas is always 640 x 960; letterbox margins only move xMin/yMin/xMax/yMax.
inline constexpr double _W = 640;
inline constexpr double _H = 960;

// Visible width and height (the letterbox margins included).
inline double VisibleWidth() { return xMax - xMin; }
inline double VisibleHeight() { return yMax - yMin; }

}  // namespace game
