// The recent matches view of the wrestler details popup, and the replay of one of them.
#include "game/classes/WrestlerDetailPopup.h"

namespace game {

void WrestlerDetailPopup::openMatches() {}
void WrestlerDetailPopup::drawMatches() {}
void WrestlerDetailPopup::replay(size_t) {}

}  // namespace game
