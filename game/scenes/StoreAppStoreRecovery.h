#pragma once
// "scenes.StoreAppStoreRecovery": one Quorvane energy for Bucks.
namespace game {}  // namespace game
