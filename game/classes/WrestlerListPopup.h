#pragma once
// A modal, scrolling list of one manager's wrestlers.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "game/libs/Hooks.h"
#include "game/libs/Records.h"

namespace game {

class WrestlerListPopup {
  public:
    // Each record's ManagerName is already that manager's name.
    WrestlerListPopup(std::string managerName, WrestlerList wrestlerList);

    // Draws the popup into its own group and inserts that on top of parent.
    void create(const std::shared_ptr<eng::Group>& parent);

    // What a single tap on a row's portrait does: opens his details popup inside the list's
    // group (the hook OpenWrestlerDetails of game/libs/Hooks.h).
    static Hook<const WrestlerPtr&, const std::shared_ptr<eng::Group>&>& OpenWrestlerDetails;

    // Age text of a row: real age, and the felt age when the wrestler has been treated.
    static std::string AgeText(const Wrestler& wrestler);

    std::string ManagerName;
    WrestlerList Wrestlers;
    std::shared_ptr<eng::Group> DisplayGroup;
};

}  // namespace game
