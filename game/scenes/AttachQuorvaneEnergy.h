#pragma once
// "scenes.AttachQuorvaneEnergy": spends one of the manager's Quorvane energies on one of his
// wrestlers. The wrestlers stand in a swipe carousel of hub tiles in attach mode; the centred
// tile's ATTACH asks for confirmation, sends the attach and returns to the hub, which then
// centres on the wrestler who received the energy. Installs the AttachPrompt hook.
namespace game {}  // namespace game
