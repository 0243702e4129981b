/*
 * Fills a group with a retired wrestler's card: the shared tile face, a DETAILS button and, if
 * asked for, an UN-RETIRE button. The tile code gets two callbacks, one opening the trait legend
 * and one placing the portrait. These and the button handlers use the card's own members, so the
 * card must live as long as they can be called.
 */
#include "game/classes/HallOfFameWrestler.h"

#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerPicture.h"
#include "game/classes/WrestlerTileFace.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Palette.h"

namespace game {

namespace {
// Buttons are 40 high and 54 apart, leaving 14 between them.
constexpr double kDetailsY = 196, kUnRetireY = 250;
}  // namespace

HallOfFameWrestler::HallOfFameWrestler(WrestlerPtr wrestler, bool showUnRetire)
    : Wrestler(std::move(wrestler)), ShowUnRetire(showUnRetire) {}

HallOfFameWrestler::~HallOfFameWrestler() = default;

void HallOfFameWrestler::create(const std::shared_ptr<eng::Group>& group) {
    DisplayGroup = group;
    if (!group) return;
    group->insert(shared_from_this());
    // A blank wrestler replaces null, as the face and the callbacks dereference it.
    if (!Wrestler) Wrestler = std::make_shared<game::Wrestler>();
    const game::Wrestler& w = *Wrestler;
    const auto self = std::static_pointer_cast<HallOfFameWrestler>(shared_from_this());

    DrawWrestlerTileFace(
        self, w, "Retired",
        [this] {
            // The legend goes beside the scaled card, into the screen, at full size.
            auto g = DisplayGroup.lock();
            if (!g) return;
            // The group's parent is taken as the screen; a group without one holds the legend
            // itself.
            auto screen =
                g->parent() ? std::static_pointer_cast<eng::Group>(g->parent()->shared_from_this()) : g;
            TraitPopup legend;
            legend.create(screen);
        },
        [this](const std::shared_ptr<eng::Group>& at) {
            auto holder = eng::Group::create();
            holder->y = kTilePortraitY;
            at->insert(holder);
            // Held in a member because the picture object has to outlast this callback.
            picture_ = std::make_unique<WrestlerPicture>(280, 280, Wrestler->Picture, false, true);
            picture_->create(holder);
        });

    GUIModule::DisplayImage(
        "images/Button.png", 180, 40, 0, kDetailsY, self, eng::TapListener([this](const eng::TapEvent& e) {
            // The second tap of a double tap is swallowed, so the details are not loaded twice.
            if (e.numTaps == 1)
                LoadWrestlerDetails(Wrestler,
                                    std::static_pointer_cast<HallOfFameWrestler>(shared_from_this()));
            return true;
        }));
    GUIModule::EmbossedLine(self, "DETAILS", 0, kDetailsY, 22);
    if (!ShowUnRetire) return;
    GUIModule::DisplayImage("images/Button.png", 180, 40, 0, kUnRetireY, self,
                            eng::TapListener([this](const eng::TapEvent& e) {
                                if (e.numTaps == 1) UnRetire(Wrestler);
                                return true;
                            }));
    GUIModule::EmbossedLine(self, "UN-RETIRE", 0, kUnRetireY, 22, Palette::Yellow);
}

}  // namespace game
