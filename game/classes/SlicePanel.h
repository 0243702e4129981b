#pragma once
// A panel of any size drawn from nine images ("images/Panel" + colour + part + ".png").
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"

namespace game {

class SlicePanel {
  public:
    // The group is placed at once with its top-left corner at (centreX - width / 2,
    // centreY - height / 2); nothing is drawn until create.
    SlicePanel(double width, double height, double centreX, double centreY, const std::string& colour);

    // Draws the nine parts into DisplayGroup and inserts it into parent.
    void create(const std::shared_ptr<eng::Group>& parent);

    static constexpr double kCorner = 32;

    double Width = 0;
    double Height = 0;
    std::string Color;  // "Grey" or "Blue"
    std::shared_ptr<eng::Group> DisplayGroup;
};

}  // namespace game
