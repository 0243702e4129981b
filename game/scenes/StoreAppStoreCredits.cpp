/*
 * Sells credits for Bucks through four tiles drawn from one table. BucksOfferScreen supplies the
 * frame, tiles and prices; after a spend onSpent books the trade on CurrentManager and returns to
 * the main menu. The amount beside the coin and the amount credited come from the same field of
 * kOffers.
 */
#include "game/scenes/StoreAppStoreCredits.h"

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/BucksOfferScreen.h"

namespace game {

namespace {

struct CreditsOffer {
    BucksOffer offer;
    // Repeats the figure written in the offer's texts, so the two have to be changed together.
    long long credits;
};

const CreditsOffer kOffers[] = {
    {{"Credits_1000", "1000 Credits", 3, {"3          to purchase 1000 Credits?"}}, 1000},
    {{"Credits_10000", "10000 Credits", 30, {"30          to purchase 10000 Credits?"}}, 10000},
    {{"Credits_50000", "50000 Credits", 150, {"150          to purchase 50000", "Credits?"}}, 50000},
    {{"Credits_250000", "250000 Credits", 750, {"750          to purchase 250000", "Credits?"}}, 250000},
};

class StoreAppStoreCreditsScene : public BucksOfferScreen {
  private:
    void onCreate() override {
        drawOfferFrame(scene::StoreChoice, eng::SceneEffect::SlideLeft);
        // Two by two: upper left, upper right, lower left, lower right.
        for (int i = 0; i < 4; ++i) {
            const CreditsOffer& o = kOffers[i];
            // The remainder picks the column and the integer division the row: i = 2 gives x 170
            // and top yMin + 440.
            const double x = i % 2 == 0 ? 170 : 470;
            const double top = yMin + 170 + (i / 2) * 270.0;
            auto box = drawTile(o.offer, x, top, 270, 200);
            const std::string amount = std::to_string(o.credits) + " x";
            // The amount and the coin centred together.
            const double textW = GetTextMeasure()(amount, "Lato-Bold", 28);
            // The width is text, a gap of 8 and a coin of 40. A text of 100 starts at -74, and the
            // coin, centred at 54, ends at 74.
            const double left = -(textW + 8 + 40) / 2;
            GUIModule::DisplayEmbossedText({.text = amount,
                                            .x = left,
                                            .y = -30,
                                            .fontSize = 28,
                                            .align = eng::TextAlign::Left,
                                            .DisplayGroup = box});
            GUIModule::DisplayImage("images/SimpleCoin.png", 40, 40, left + textW + 28, -30, box);
            drawPrice(box, o.offer.price, 0, 50);
        }
    }

    void onSpent(const BucksOffer& offer) override {
        for (const CreditsOffer& o : kOffers) {
            // Only the BucksOffer comes back, so its product finds the row that knows the credits.
            if (o.offer.product != offer.product) continue;
            CurrentManager.Credits += o.credits;
            CurrentManager.Bucks -= o.offer.price;
        }
        goTo(scene::GameMainMenu);
    }
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_StoreAppStoreCredits() {
    return std::make_unique<StoreAppStoreCreditsScene>();
}

}  // namespace game
