#pragma once
// "scenes.FireRecruits": sends the recruits marked on the recruits screen (FiredWrestlers) to be
// fired, then goes on to the hub or back to the recruits, as FireRecruitLoadScene says.
namespace game {}  // namespace game
