#include "game/libs/Hooks.h"

#include "engine/core/Log.h"

namespace game {

void ReportHookNotInstalled(const char* name) {
    eng::debugLog(std::string("No screen has installed ") + name);
}

Hook<const WrestlerPtr&> SetupMatch("SetupMatch");
Hook<const eng::TapEvent&> ShowAvailableRecruits("ShowAvailableRecruits");
Hook<const WrestlerPtr&, const std::shared_ptr<OpeningCard>&> LoadWrestlerDetails("LoadWrestlerDetails");
Hook<const WrestlerPtr&> UnRetire("UnRetire");
Hook<const eng::TouchEvent&> AttachPrompt("AttachPrompt");
Hook<const WrestlerPtr&, const std::shared_ptr<eng::Group>&> OpenWrestlerDetails("OpenWrestlerDetails");

template class Hook<const WrestlerPtr&>;
template class Hook<const eng::TapEvent&>;
template class Hook<const WrestlerPtr&, const std::shared_ptr<OpeningCard>&>;
template class Hook<const eng::TouchEvent&>;
template class Hook<const WrestlerPtr&, const std::shared_ptr<eng::Group>&>;

}  // namespace game
