#pragma once
// "scenes.FireRecruits": sends the recruits marked on the recruits screen (FiredWrestlers) to be
// fired, then goes on to the hub or back to the recruits, as FireRecruitLoadScene says.
namespace eng {
class SceneManager;
}

namespace game {

void RegisterScene_FireRecruits(eng::SceneManager& scenes);

}  // namespace game
