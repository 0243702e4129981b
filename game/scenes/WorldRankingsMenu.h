#pragma once
// "scenes.WorldRankingsMenu": the door to the world lists (each button names its list in
// WorldOption and opens the screen that draws it) and this week's EPIC ROOKIE.
namespace game {}  // namespace game
