#pragma once
// "scenes.StoreAppStoreCredits": four fixed offers that turn Bucks into credits.
namespace game {}  // namespace game
