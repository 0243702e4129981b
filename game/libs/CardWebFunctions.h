#pragma once
// Opening a bought card pack. Both send CurrentManager.PackTypePurchased ("BRONZE", "SILVER",
// "GOLD" or "DIAMOND"), which the card pack sets when it is bought.
namespace game {

void ServiceOpenWrestlerPack();  // stores NewRecruits; "OpenWrestlerPackListener_Completed"
void ServiceOpenManagerPack();   // stores NewManagerPack; "OpenManagerPackListener_Completed"

}  // namespace game
