/*
 * Draws a recruit around the origin of one group, first the tier frame, then the portrait and the
 * text lines, with the frame's tier and the printed skill figure both taken from the average
 * worked out at construction.
 */
#include "game/classes/RecruitedWrestlerPreview.h"

#include <string>

#include "game/libs/GUIModule.h"
#include "game/libs/RecruitFunctions.h"

namespace game {

RecruitedWrestlerPreview::RecruitedWrestlerPreview(const game::RecruitedWrestler& recruit, double x, double y,
                                                   double width, double height)
    : RecruitedWrestler(recruit),
      x(x),
      y(y),
      width(width),
      height(height),
      AverageSkillValue(AverageSkillValueOf(recruit)),
      DisplayGroup(eng::Group::create()) {}

void RecruitedWrestlerPreview::create(const std::shared_ptr<eng::Group>& parent) {
    const auto& g = DisplayGroup;
    // The tier name becomes part of the image path, so every name needs its own PictureFrame
    // image.
    const std::string tier = RecruitTierName(RecruitTierOf(AverageSkillValue));
    GUIModule::DisplayImage("images/PictureFrame" + tier + ".png", width, height, 0, 0, g);
    picture_ = std::make_unique<WrestlerPicture>(width, width, RecruitedWrestler.Picture, false, false);
    picture_->create(g);

    // The frame is centred on the origin, so this is its top edge; at height 200 the name stands
    // at -100 - 60 = -160.
    const double top = -height / 2;
    auto line = [&](const std::string& text, double above, double size) {
        GUIModule::DisplayEmbossedText(
            {.text = text, .x = 0, .y = top - above, .fontSize = size, .maxWidth = 200, .DisplayGroup = g});
    };
    line(RecruitedWrestler.WrestlerName, 60, 22);
    line("Age " + std::to_string(RecruitedWrestler.Age), 35, 18);
    line("Skill " + SkillAverageText(AverageSkillValue), 15, 16);

    g->x = float(x);
    g->y = float(y);
    parent->insert(g);
}

}  // namespace game
