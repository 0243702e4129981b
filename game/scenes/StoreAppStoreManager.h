#pragma once
// "scenes.StoreAppStoreManager": the Diamond Staff Pack for Bucks; after the spend the whole
// manager record is loaded again and the staff screen shows the new staff.
namespace game {}  // namespace game
