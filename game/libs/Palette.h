#pragma once
// The game's colours, defined once. Screens and cards name them instead of writing the values.
#include "engine/display/DisplayObject.h"

namespace game::Palette {

inline constexpr eng::Color White{1, 1, 1, 1};
inline constexpr eng::Color Black{0, 0, 0, 1};
inline constexpr eng::Color Clear{0, 0, 0, 0};
inline constexpr eng::Color LightGrey{0.8f, 0.8f, 0.8f, 1};
inline constexpr eng::Color Grey{0.7f, 0.7f, 0.7f, 1};
inline constexpr eng::Color LabelGrey{0.62f, 0.62f, 0.62f, 1};
inline constexpr eng::Color Yellow{1, 1, 0, 1};             // counters, highlights
inline constexpr eng::Color Gold{1, 0.85f, 0.1f, 1};        // names in lists, the tournament
inline constexpr eng::Color Amber{1, 0.9f, 0.1f, 1};        // news-card figures
inline constexpr eng::Color BlueGrey{0.6f, 0.7f, 0.8f, 1};  // second lines of list rows
inline constexpr eng::Color LightBlue{0.55f, 0.85f, 1, 1};
inline constexpr eng::Color Green{0.3f, 0.9f, 0.3f, 1};
inline constexpr eng::Color Red{0.95f, 0.25f, 0.2f, 1};

}  // namespace game::Palette
