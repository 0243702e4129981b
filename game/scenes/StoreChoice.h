#pragma once
// "scenes.StoreChoice": the store hub. The manager's credits and Bucks, and one tile per shop:
// wrestler packs, wrestler energy, manager packs and credits. It changes nothing itself.
namespace game {}  // namespace game
