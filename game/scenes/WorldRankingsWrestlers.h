#pragma once
// "scenes.WorldRankingsWrestlers": one of the five world lists of wrestlers named by WorldOption
// ("Top", "Friends", "Under22", "Skills", "Streaks"), with rank movements since the start of the
// day; a portrait opens the wrestler's details.
namespace game {}  // namespace game
