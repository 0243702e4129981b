#pragma once
// "scenes.UnRetire": offers a comeback to CurrentManager.UnRetireWrestler, chosen on Trophies:
// his card, the manager's credits and Bucks, the price and whether he can take it. COMEBACK
// asks the server, reloads the manager record and opens the hub. Installs LoadWrestlerDetails
// and UnRetire each time it is opened.
namespace game {

// Credits for a wrestler's next comeback by the comebacks he has had: 25000, 50000, 100000,
// 200000, then 100000 more for each one past the third.
long long ComebackPrice(int comebackCount);

}  // namespace game
