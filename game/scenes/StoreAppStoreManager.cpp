#include "game/scenes/StoreAppStoreManager.h"

#include <memory>

#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/scenes/BucksOfferScreen.h"

namespace game {

namespace {

const BucksOffer kPack{"DiamondStaff",
                       "Diamond Staff Pack",
                       50,
                       {"50          to purchase a Diamond", "Scout, Recruiter and Trainer?"}};

class StoreAppStoreManagerScene : public BucksOfferScreen {
  private:
    void onCreate() override {
        drawOfferFrame(scene::StoreManagerCards, eng::SceneEffect::SlideRight);
        drawDescription(
            {"A Diamond Staff Pack gives you 1 Diamond Scout,", "1 Diamond Trainer and 1 Diamond Recruiter"},
            yMin + 180);
        auto box = drawTile(kPack, 320, yMin + 260, 420, 320);
        GUIModule::DisplayImage("images/DiamondStaffPack.png", 220, 220, 0, -30, box);
        drawPrice(box, kPack.price, 0, 115);
    }

    // The server grants the staff; the record is loaded again whole, so nothing is mirrored.
    // While it loads the record is empty and the back key has no hub to open.
    void onSpent(const BucksOffer&) override {
        request([] { return LoadManagerDetailsFromServer(); },
                [this](const Outcome& o) {
                    if (o.failed) return showServerError();
                    goTo(scene::Staff);
                });
    }
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_StoreAppStoreManager() {
    return std::make_unique<StoreAppStoreManagerScene>();
}

}  // namespace game
