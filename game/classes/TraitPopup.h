#pragma once
// The full-screen legend of the ten traits; any tap on it closes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace game {

constexpr int kTraitCount = 10;

// The traits of a list (pieces between separators, blanks around each) that are whole numbers
// 1..10, in order. Anything else has no image and is skipped: trait texts come from the server.
std::vector<int> TraitNumbers(const std::string& list, const std::string& separator);

// The icon of trait 1..10.
std::string TraitImage(int trait);

class TraitPopup {
  public:
    TraitPopup();
    // Draws the legend and inserts it on top of parent. Pass the group of the whole screen or
    // popup, not a scaled card, so the legend covers the screen at full size.
    void create(const std::shared_ptr<eng::Group>& parent);

    std::shared_ptr<eng::Group> DisplayGroup;
};

}  // namespace game
