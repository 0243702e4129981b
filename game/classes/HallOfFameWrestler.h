#pragma once
// One retired wrestler of the manager's hall of fame: the hub tile's face with "Retired" where
// the tile shows the ranking, a portrait of its own, DETAILS and, where the showing screen asks
// for it, UN-RETIRE. The buttons call the hooks LoadWrestlerDetails and UnRetire, which the
// showing screen installs (Trophies, the un-retire screen).
//
// A card is a node in the group it is drawn into (make it with std::make_shared); the details
// popup knows it as its opener while it is there. The card starts no timer of its own and
// listens to nothing on the bus.
#include <memory>

#include "engine/display/DisplayObject.h"
#include "game/libs/Hooks.h"
#include "game/libs/Node.h"
#include "game/libs/Records.h"

namespace game {

class WrestlerPicture;

class HallOfFameWrestler : public Node, public OpeningCard {
  public:
    HallOfFameWrestler(WrestlerPtr wrestler, bool showUnRetire);
    ~HallOfFameWrestler();
    HallOfFameWrestler(const HallOfFameWrestler&) = delete;
    HallOfFameWrestler& operator=(const HallOfFameWrestler&) = delete;

    // Draws the card into itself and itself into group, centred on its origin (400 x 600 before
    // the caller's scaling), and keeps group as DisplayGroup. WrestlerName stays empty: a retired
    // wrestler is not renamed, so the popup has no label to replace.
    void create(const std::shared_ptr<eng::Group>& group);

    WrestlerPtr Wrestler;  // the record itself, handed to the hooks
    bool ShowUnRetire = false;

  private:
    std::unique_ptr<WrestlerPicture> picture_;
};

}  // namespace game
