#pragma once
// "scenes.GetMatchup": asks the game server for a match for CurrentManager.CurrentWrestler with
// the cards chosen on the setup screen, waits for the result, then sets both wrestlers side by
// side with their strength figures. WRESTLE leads to the match screen.
namespace game {}  // namespace game
