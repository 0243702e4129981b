#pragma once
#include "game/libs/Answer.h"
// Opening a bought card pack. Both send CurrentManager.PackTypePurchased ("BRONZE", "SILVER",
// "GOLD" or "DIAMOND"), which the card pack sets when it is bought.
namespace game {

Answer ServiceOpenWrestlerPack();  // stores NewRecruits; "OpenWrestlerPackListener_Completed"
Answer ServiceOpenManagerPack();   // stores NewManagerPack; "OpenManagerPackListener_Completed"

}  // namespace game
