#pragma once
// A recruit as the wrestler-pack store reveals him: his portrait in the frame of his tier, with
// his name, age and skill average above it.
#include <memory>

#include "engine/display/DisplayObject.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/Records.h"

namespace game {

class RecruitedWrestlerPreview {
  public:
    RecruitedWrestlerPreview(const game::RecruitedWrestler& recruit, double x, double y, double width,
                             double height);

    // Draws into DisplayGroup, places it at (x, y) and adds it to parent.
    void create(const std::shared_ptr<eng::Group>& parent);
    // The preview goes with its parent group.
    void removeSelf() {}

    game::RecruitedWrestler RecruitedWrestler;
    double x = 0, y = 0;
    double width = 0, height = 0;
    double AverageSkillValue = 0;  // unrounded mean of the twelve skills
    std::shared_ptr<eng::Group> DisplayGroup;

  private:
    std::unique_ptr<WrestlerPicture> picture_;
};

}  // namespace game
