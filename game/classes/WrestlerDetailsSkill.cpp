/*
 * Draws one skill as a framed widget with icon, name, number and bar. The constructor only stores
 * the values; create turns them into display objects in the given group, with lengths and colour
 * from BarLength, OriginalBarLength and BarColor, which look at nothing but their arguments. The
 * order of drawing is the order of stacking: the frame comes first and the number last, so that it
 * stands over the bars.
 */
#include "game/classes/WrestlerDetailsSkill.h"

#include <algorithm>
#include <cmath>

#include "game/libs/GUIModule.h"
#include "game/libs/Palette.h"

namespace game {
namespace {

double holdBar(double length) { return std::clamp(length, 20.0, 70.0); }

constexpr const eng::Color& kBlack = Palette::Black;

}  // namespace

WrestlerDetailsSkill::WrestlerDetailsSkill(std::string skillName, std::string skillAbbreviation,
                                           double skillValue, std::optional<double> originalValue,
                                           bool showOriginal, double x, double y)
    : SkillName(std::move(skillName)),
      SkillAbbreviation(std::move(skillAbbreviation)),
      SkillValue(skillValue),
      OriginalValue(originalValue.value_or(skillValue)),
      ShowOriginal(showOriginal),
      XPosition(x),
      YPosition(y) {}

double WrestlerDetailsSkill::BarLength(const std::string& skillName, double value) {
    // A skill of 60 gives (60 - 10) x 0.9 = 45 units, and 100 hit points give 44 on their own
    // scale. holdBar keeps the result between 20 and 70, so even a zero shows a stub.
    return holdBar(skillName == "Hit Points" ? (value - 60) * 1.1 : (value - 10) * 0.9);
}

double WrestlerDetailsSkill::OriginalBarLength(double value) { return holdBar((value - 10) * 0.9); }

WrestlerDetailsSkill::Gradient WrestlerDetailsSkill::BarColor(const std::string& skillName, double value) {
    const Gradient red{{0.5f, 0, 0, 1}, {0.8f, 0, 0, 1}};
    const Gradient green{{0, 0.5f, 0, 1}, {0, 0.8f, 0, 1}};
    const Gradient blue{{0, 0, 0.5f, 1}, {0, 0, 0.8f, 1}};
    const Gradient grey{{0.7f, 0.7f, 0.7f, 1}, {0.4f, 0.4f, 0.4f, 1}};
    if (skillName == "Hit Points") return red;
    if (value >= 60) return green;
    // Zero is tested before the red range, which would otherwise take it in. Blue is left with
    // values above 40 and below 60, unrounded, so 59.9 is still blue.
    if (value == 0) return grey;
    if (value <= 40) return red;
    return blue;
}

void WrestlerDetailsSkill::create(const std::shared_ptr<eng::Group>& group) {
    DisplayGroup = group;
    // The popup's drawSkills adds xMin and takes off yMin beforehand, so the corrections cancel
    // out and X and Y are the widget's top left corner on the canvas.
    const double X = XPosition - xMin;
    const double Y = YPosition + yMin;

    SkillWidget =
        GUIModule::DisplayImage("images/SkillWidget.png", 145, 63, X + 145.0 / 2, Y + 63.0 / 2, group);

    const std::string icon = "images/SkillIcon" + SkillName + ".png";
    if (eng::Image::imageExists(icon))
        SkillIcon = GUIModule::DisplayImage(icon, 56, 56, X + 27, Y + 28, group);

    auto bar = [&](double length, double alpha) {
        auto rect = GUIModule::DrawRectangle(X + 55, Y + 26, length, 25, 0, {1, 1, 1, 1}, 0, kBlack, group);
        rect->anchorX = 0;  // grows to the right from the frame's bar slot
        rect->alpha = float(alpha);
        return rect;
    };
    Rectangle = bar(BarLength(SkillName, SkillValue), 0.5);
    const Gradient colour = BarColor(SkillName, SkillValue);
    Rectangle->setGradient(colour.top, colour.bottom);

    TextLabel = GUIModule::DisplayTextShadow({.text = SkillName,
                                              .x = X + 56,
                                              .y = Y + 2,
                                              .font = "Lato-Bold",
                                              .fontSize = 16,
                                              .align = eng::TextAlign::Left,
                                              .DisplayGroup = group,
                                              .ShadowDepth = 1})
                    .face;

    // On the same scale as the value's bar, but fainter: a skill lowered from 80 to 60 has bars of
    // 63 and 45, and the 18 units that stick out show the loss.
    if (ShowOriginal) OriginalRectangle = bar(OriginalBarLength(OriginalValue), 0.2);

    TextValue = GUIModule::DisplayTextShadow({.text = std::to_string((long long)std::floor(SkillValue)),
                                              .x = X + 58,
                                              .y = Y + 26,
                                              .font = "Lato-Bold",
                                              .fontSize = 18,
                                              .align = eng::TextAlign::Left,
                                              .DisplayGroup = group,
                                              .ShadowDepth = 1})
                    .face;
}

}  // namespace game
