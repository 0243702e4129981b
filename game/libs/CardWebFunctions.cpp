/*
 * Sends the request that opens a bought pack and stores the decoded reply in CurrentManager. Both
 * operations go through openPack, which reads the manager's ID and PackTypePurchased at the moment
 * of the call, so the pack type must be set before.
 */
#include "game/libs/CardWebFunctions.h"

#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"

namespace game {

namespace {

template <class Store>
Answer openPack(const std::string& path, const std::string& event, Store store) {
    return SendStandard("POST",
                        BuildAddress(path, {{"ManagerID", RecordManagerID()},
                                            {"PackType", CurrentManager.PackTypePurchased}}),
                        event, store);
}

}  // namespace

Answer ServiceOpenWrestlerPack() {
    return openPack("/WrestlerPackController/OpenWrestlerPack", event::OpenWrestlerPackListener_Completed,
                    [](const std::string& body) { CurrentManager.NewRecruits = DecodeWrestlerPack(body); })
        .asAction();
}

// Being marked as an action keeps Answer::ActionOut() true until this request completes or is
// dropped.
Answer ServiceOpenManagerPack() {
    return openPack("/ManagerPackController/OpenManagerPack", event::OpenManagerPackListener_Completed,
                    [](const std::string& body) { CurrentManager.NewManagerPack = DecodeManagerPack(body); })
        .asAction();
}

}  // namespace game
