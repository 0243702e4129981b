#include "game/libs/CardWebFunctions.h"

#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"

namespace game {

namespace {

template <class Store>
void openPack(const std::string& path, const std::string& event, Store store) {
    SendStandard("POST",
                 BuildAddress(path, {{"ManagerID", RecordManagerID()},
                                     {"PackType", CurrentManager.PackTypePurchased}}),
                 event, store);
}

}  // namespace

void ServiceOpenWrestlerPack() {
    openPack("/WrestlerPackController/OpenWrestlerPack", "OpenWrestlerPackListener_Completed",
             [](const std::string& body) { CurrentManager.NewRecruits = DecodeWrestlerPack(body); });
}

void ServiceOpenManagerPack() {
    openPack("/ManagerPackController/OpenManagerPack", "OpenManagerPackListener_Completed",
             [](const std::string& body) { CurrentManager.NewManagerPack = DecodeManagerPack(body); });
}

}  // namespace game
