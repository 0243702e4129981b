#pragma once
// A modal, scrolling list of one manager's wrestlers.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "game/libs/Records.h"

namespace game {

class WrestlerListPopup {
  public:
    // Each record's ManagerName is already that manager's name.
    WrestlerListPopup(std::string managerName, WrestlerList wrestlerList);

    // Draws the popup into its own group and inserts that on top of parent.
    void create(const std::shared_ptr<eng::Group>& parent);

    // What a single tap on a row's portrait does after making that wrestler CurrentWrestler:
    // opens his details popup inside the list's group. Set by the details popup's module.
    static std::function<void(const WrestlerPtr& wrestler, const std::shared_ptr<eng::Group>& listGroup)>
        OpenWrestlerDetails;

    // Age text of a row: real age, and the felt age when the wrestler has been treated.
    static std::string AgeText(const Wrestler& wrestler);

    std::string ManagerName;
    WrestlerList Wrestlers;
    std::shared_ptr<eng::Group> DisplayGroup;
};

}  // namespace game
