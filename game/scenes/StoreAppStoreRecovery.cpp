/*
 * Offers one Quorvane Energy for Bucks on a page laid out by the helpers of BucksOfferScreen;
 * after the spend, onSpent books it on CurrentManager and returns to the main menu.
 */
#include "game/scenes/StoreAppStoreRecovery.h"

#include <memory>

#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/scenes/BucksOfferScreen.h"

namespace game {

namespace {

const BucksOffer kEnergy{
    "QuorvaneEnergy", "Quorvane Energy", 50, {"50          to purchase 1", "Quorvane Energy?"}};

class StoreAppStoreRecoveryScene : public BucksOfferScreen {
  private:
    void onCreate() override {
        drawOfferFrame(scene::StoreChoice, eng::SceneEffect::SlideLeft);
        drawDescription({"QUORVANE ENERGY allows you to give a", "wrestler unlimited matches with no timer*",
                         "* Wrestler will age 1 year every 75 matches",
                         "* Only 1 Wrestler can have this perk at any time"},
                        yMin + 175);
        auto box = drawTile(kEnergy, 320, yMin + 310, 320, 260);
        GUIModule::DisplayImage("images/QuorvaneRecovery.png", 150, 150, 0, -30, box);
        drawPrice(box, kEnergy.price, 0, 85);
    }

    void onSpent(const BucksOffer& offer) override {
        // Both sides of the trade are booked on the local record, with no reload: 120 Bucks and no
        // energy become 70 and 1. The price is taken from the offer handed in, so it follows
        // kEnergy if that changes.
        CurrentManager.Bucks -= offer.price;
        CurrentManager.QuorvaneEnergy += 1;
        goTo(scene::GameMainMenu);
    }
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_StoreAppStoreRecovery() {
    return std::make_unique<StoreAppStoreRecoveryScene>();
}

}  // namespace game
