#pragma once
// What the files of the wrestler details popup share: its layout and small drawing helpers.
#include <string>

#include "game/libs/GUIModule.h"
#include "game/libs/Palette.h"

namespace game::detail_popup {

inline constexpr double kPanelWidth = 600, kPanelHeight = 900;
inline constexpr double kPanelTop = 480 - kPanelHeight / 2;
inline constexpr double kPanelLeft = 320 - kPanelWidth / 2, kPanelRight = 320 + kPanelWidth / 2;
// The black strip of round buttons along the panel's lower edge.
inline constexpr double kStripY = kPanelTop + kPanelHeight - 80;
inline constexpr double kButtonY = kStripY - 12;
inline constexpr double kButtonX[4] = {104, 248, 392, 536};  // FIRE, RENAME, MATCHES, HISTORY
// The training block, above the strip.
inline constexpr double kTrainingTopY = kPanelTop + 600;

// Capitals of the plain letters.
std::string Upper(std::string s);
GUIModule::TextPtr Label(const GUIModule::GroupPtr& g, const std::string& text, double x, double y,
                         double size, const eng::Color& colour = Palette::White,
                         const std::string& align = "", double maxWidth = 1000);
GUIModule::TextPtr Embossed(const GUIModule::GroupPtr& g, const std::string& text, double x, double y,
                            double size, const eng::Color& colour = Palette::White, double maxWidth = 1000);
// A round 120 x 120 button at (x, y) with its caption under it.
GUIModule::RoundButton RoundButtonAt(const GUIModule::GroupPtr& g, const std::string& name,
                                     const std::string& caption, double x, double y,
                                     GUIModule::ButtonHandler onEvent);

}  // namespace game::detail_popup
