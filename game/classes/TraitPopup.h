#pragma once
// The full-screen legend of the ten traits; any tap on it closes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace game {

constexpr int kTraitCount = 10;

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
