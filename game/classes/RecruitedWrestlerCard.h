#pragma once
// The full-size face of one recruit on offer: skill average with its tier badge, affinity,
// traits, portrait, name, age, training, the Quorvane allowance, the thirteen bars and the NEW
// mark of a recruit from the latest wrestler pack. The card draws into the group it is given,
// and that group is the card: the recruits screen moves, scales and marks it.
#include <memory>

#include "engine/display/DisplayObject.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Records.h"

namespace game {

// The group a recruit card is drawn into, with the recruits screen's FIRED mark on it.
class RecruitCardGroup : public eng::Group {
  public:
    static std::shared_ptr<RecruitCardGroup> create() { return std::make_shared<RecruitCardGroup>(); }

    // Puts the FIRED mark on (at the card's top right corner) or takes it off.
    void setFired(bool fired);

    bool Fired = false;
    GUIModule::RectPtr FiredRectangle;
    GUIModule::ShadowText FiredText;
};

class RecruitedWrestlerCard {
  public:
    explicit RecruitedWrestlerCard(const game::RecruitedWrestler& recruit);

    // Draws the face into group, around its origin (the anchor near the top of the panel).
    void create(const std::shared_ptr<eng::Group>& group);

    game::RecruitedWrestler RecruitedWrestler;  // read only
    double AverageSkillValue = 0;               // unrounded mean of the twelve skills

  private:
    std::unique_ptr<WrestlerPicture> picture_;
};

}  // namespace game
