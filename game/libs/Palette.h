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
inline constexpr eng::Color DeepRed{0.85f, 0.08f, 0.08f, 1};    // a recruit's weak points
inline constexpr eng::Color DimGrey{0.3f, 0.3f, 0.3f, 1};       // an offer that cannot be bought
inline constexpr eng::Color FadedGrey{0.8f, 0.8f, 0.8f, 0.8f};  // bonus-card captions
inline constexpr eng::Color EnergyGreen{0.2f, 0.8f, 0.25f, 1};  // the hub's energy bar
inline constexpr eng::Color FameYellow{1, 0.85f, 0.3f, 1};      // fame in the match corners
inline constexpr eng::Color PortraitShadow{0.1f, 0.1f, 0.1f, 0.5f};
inline constexpr eng::Color PortraitGreyHair{0.9f, 0.9f, 0.9f, 0.6f};

// Panel styles: the boxes drawn behind captions, figures and rows.
// Dark panel: caption bars, value boxes, offer titles; edged in PanelEdge, LightGrey or Black.
inline constexpr eng::Color PanelFill{0.08f, 0.1f, 0.12f, 0.9f};
inline constexpr eng::Color PanelEdge{0.55f, 0.6f, 0.7f, 1};
// Grey panel: the match summary's rows.
inline constexpr eng::Color GreyPanelFill{0.25f, 0.25f, 0.25f, 0.95f};
inline constexpr eng::Color GreyPanelEdge{0.6f, 0.6f, 0.6f, 1};
// Inset panel: a see-through box laid into a slice panel.
inline constexpr eng::Color InsetPanelFill{0.05f, 0.07f, 0.15f, 0.85f};

}  // namespace game::Palette
