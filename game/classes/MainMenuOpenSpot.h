#pragma once
// A carousel slot without a wrestler: HIRE for a roster place the manager has unlocked (type 1),
// LOCKED for any other type.
#include <memory>

#include "engine/display/DisplayObject.h"

namespace game {

class MainMenuOpenSpot {
  public:
    explicit MainMenuOpenSpot(int typeOfSpot);

    // Draws the slot into group, centred on its origin. HIRE calls the hub's
    // ShowAvailableRecruits on every tap.
    void create(const std::shared_ptr<eng::Group>& group);

    int TypeOfSpot = 1;
    std::shared_ptr<eng::Group> DisplayGroup;
};

}  // namespace game
