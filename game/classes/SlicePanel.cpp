/*
 * Builds a panel from four corners of fixed size, four edges stretched along one direction and a
 * middle stretched along both, so resizing never distorts the corners.
 */
#include "game/classes/SlicePanel.h"

#include <algorithm>

#include "game/libs/GUIModule.h"

namespace game {

SlicePanel::SlicePanel(double width, double height, double centreX, double centreY, const std::string& colour)
    : Width(width), Height(height), Color(colour), DisplayGroup(eng::Group::create()) {
    // The group's origin is the panel's top-left corner: 200 x 100 centred on (320, 480) gives
    // (220, 430).
    DisplayGroup->x = float(centreX - width / 2);
    DisplayGroup->y = float(centreY - height / 2);
}

void SlicePanel::create(const std::shared_ptr<eng::Group>& parent) {
    const double c = kCorner;
    const double W = Width, H = Height;
    // A panel smaller than two corners has no room for edges; they shrink to nothing.
    const double midW = std::max(0.0, W - 2 * c), midH = std::max(0.0, H - 2 * c);
    // Takes a part's centre, measured from the panel's top-left corner. Parts without area are
    // skipped: at width 60 the middle column is max(0, 60 - 64) = 0 wide, so TC, MC and BC are
    // left out.
    auto part = [&](const char* code, double w, double h, double x, double y) {
        if (w <= 0 || h <= 0) return;
        GUIModule::DisplayImage("images/Panel" + Color + code + ".png", w, h, x, y, DisplayGroup);
    };
    part("TL", c, c, c / 2, c / 2);
    part("ML", c, midH, c / 2, H / 2);
    part("BL", c, c, c / 2, H - c / 2);
    part("TC", midW, c, W / 2, c / 2);
    part("MC", midW, midH, W / 2, H / 2);
    part("BC", midW, c, W / 2, H - c / 2);
    part("TR", c, c, W - c / 2, c / 2);
    part("MR", c, midH, W - c / 2, H / 2);
    part("BR", c, c, W - c / 2, H - c / 2);
    if (parent) parent->insert(DisplayGroup);
}

}  // namespace game
