#pragma once
// One skill bar: frame, icon, name, value and a bar whose length and colour show the value,
// with an optional faint bar for the value before ageing.
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"

namespace game {

class WrestlerDetailsSkill {
  public:
    // originalValue left out equals skillValue. (x, y) are corrected by xMin/yMin when drawn.
    WrestlerDetailsSkill(std::string skillName, std::string skillAbbreviation, double skillValue,
                         std::optional<double> originalValue, bool showOriginal, double x, double y);

    // Draws the bar into group (it has no group of its own).
    void create(const std::shared_ptr<eng::Group>& group);

    // Length and gradient of a value's bar.
    static double BarLength(const std::string& skillName, double value);
    static double OriginalBarLength(double value);
    struct Gradient {
        eng::Color top, bottom;
    };
    static Gradient BarColor(const std::string& skillName, double value);

    std::string SkillName;
    std::string SkillAbbreviation;
    double SkillValue = 0;
    double OriginalValue = 0;
    bool ShowOriginal = false;
    double XPosition = 0;
    double YPosition = 0;
    std::shared_ptr<eng::Group> DisplayGroup;

    std::shared_ptr<eng::Image> SkillWidget;
    std::shared_ptr<eng::Image> SkillIcon;
    std::shared_ptr<eng::Rect> Rectangle;
    std::shared_ptr<eng::Rect> OriginalRectangle;
    std::shared_ptr<eng::Text> TextLabel;  // the face; its shadow lies just beneath it
    std::shared_ptr<eng::Text> TextValue;
};

}  // namespace game
