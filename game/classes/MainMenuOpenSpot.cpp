/*
 * Draws a bordered panel with a round button image and a caption, in a group of its own that joins
 * the caller's group last. Type 1 alone gets a tap listener; other types show the lock and a
 * greyer caption and have no listener.
 */
#include "game/classes/MainMenuOpenSpot.h"

#include "game/libs/GUIModule.h"
#include "game/libs/Hooks.h"

namespace game {

MainMenuOpenSpot::MainMenuOpenSpot(int typeOfSpot) : TypeOfSpot(typeOfSpot) {}

void MainMenuOpenSpot::create(const std::shared_ptr<eng::Group>& group) {
    DisplayGroup = group;
    auto spot = eng::Group::create();
    GUIModule::DisplayImage("images/LargeBorderedPanel.png", 360, 500, 0, 0, spot);
    // Image, listener and caption all hang on this flag, so they cannot disagree.
    const bool hire = TypeOfSpot == 1;
    if (hire) {
        GUIModule::DisplayImage("images/ButtonCircleHire.png", 120, 120, 0, -20, spot,
                                [](const eng::TapEvent& e) {
                                    ShowAvailableRecruits(e);
                                    return true;
                                });
    } else {
        GUIModule::DisplayImage("images/ButtonCircleLock.png", 120, 120, 0, -20, spot);
    }
    GUIModule::DisplayEmbossedText(
        {.text = hire ? "HIRE" : "LOCKED",
         .x = 0,
         .y = 65,
         .font = "Lato-Bold",
         .fontSize = 26,
         .color = hire ? eng::Color{1, 1, 1, 1} : eng::Color{0.75f, 0.75f, 0.75f, 1},
         .DisplayGroup = spot});
    if (group) group->insert(spot);
}

}  // namespace game
