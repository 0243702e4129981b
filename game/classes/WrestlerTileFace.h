#pragma once
// The face that the hub's wrestler tile and the hall-of-fame card share, 400 x 600 about the
// group's origin: panel, affinity badge with the trait squares under it, portrait, name, real
// and felt age, fame, a status at the right end of the age line (the tile's ranking, the card's
// "Retired"), the record and the strip of recent results.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Records.h"

namespace game {

inline constexpr float kTilePortraitY = 26;

struct WrestlerTileFace {
    GUIModule::ShadowText name;
    GUIModule::TextPtr feltAge;  // hidden while CryoCount is 0
};

// drawPortrait draws the portrait into the face's group, centred at (0, kTilePortraitY); it runs
// after the traits and before the name, so the name lies on top.
// onTraitTap runs on every tap of a trait square.
WrestlerTileFace DrawWrestlerTileFace(
    const std::shared_ptr<eng::Group>& g, const Wrestler& w, const std::string& status,
    const std::function<void()>& onTraitTap,
    const std::function<void(const std::shared_ptr<eng::Group>&)>& drawPortrait);

}  // namespace game
