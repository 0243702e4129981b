#pragma once
// The list of a world ranking screen: a dark bar across the screen that heads it, and under the
// bar a clipped vertical list, one row every rowHeight, ending clear of the BACK button.
#include <memory>
#include <string>

#include "engine/widgets/ScrollView.h"
#include "game/libs/GUIModule.h"

namespace game {

class Leaderboard {
  public:
    struct Layout {
        double barY = 0;  // the heading bar's centre
        double x = 0;     // the list's top-left corner
        double top = 0;
        double width = 0;
        double rowHeight = 0;
    };
    // Draws the bar and the empty list into group; the bar's captions are the screen's own.
    Leaderboard(const GUIModule::GroupPtr& group, const Layout& layout);

    // The next row, at its place in the list and within its scroll range.
    GUIModule::GroupPtr addRow();
    // The same on a rounded panel ("Grey" or "Blue") across the list.
    GUIModule::GroupPtr addPanelRow(const std::string& colour);

  private:
    Layout layout_;
    std::shared_ptr<eng::ScrollView> list_;
    int rows_ = 0;
};

}  // namespace game
