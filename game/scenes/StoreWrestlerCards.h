#pragma once
// "scenes.StoreWrestlerCards": four grades of wrestler pack for credits. A bought pack is opened
// by the server; its new recruits are revealed as framed previews, the last first, and NEXT then
// leads to the recruits while the roster has an open spot. Hiring happens there.
namespace game {}  // namespace game
