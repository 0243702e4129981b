#pragma once
// "scenes.WrestleAll": sends every wrestler with energy into a match at once. Lists
// CurrentManager.WrestleAllList, sends the bulk request, asks for the results at most four
// times, reloads the manager record and opens "scenes.WrestleAllSummary".
namespace game {}  // namespace game
