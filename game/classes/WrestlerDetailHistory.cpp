// The career history view of the wrestler details popup.
#include "game/classes/WrestlerDetailPopup.h"

namespace game {

void WrestlerDetailPopup::openHistory() {}
void WrestlerDetailPopup::drawHistory() {}

}  // namespace game
