#pragma once
// What the three screens that spend Bucks share: the header with both counters, offer tiles, the
// offer popup (confirm, or not enough Bucks), the processing overlay and the spend itself. Each
// screen adds its own texts and tiles and says what an accepted spend leads to.
#include <memory>
#include <string>
#include <vector>

#include "game/libs/GUIModule.h"
#include "game/scenes/GameScene.h"

namespace game {

struct BucksOffer {
    std::string product;  // the server's product identifier
    std::string title;
    long long price = 0;  // in Bucks
    // Under "Are you sure you want to spend": a run of ten blanks in a line holds the Bucks icon.
    std::vector<std::string> confirmation;
};

class BucksOfferScreen : public GameScene {
  protected:
    // Background, the two counters as they stand now, and BACK at the bottom right.
    void drawOfferFrame(const char* backScene, eng::SceneEffect backEffect);

    // Centred light-grey lines, 30 apart from y = top down.
    void drawDescription(const std::vector<std::string>& lines, double top);

    // A tile: a title bar centred at (x, top + 20) and under it a box of width x boxHeight whose
    // single tap opens the offer's popup. Returns the box's group, centred on the box, for the
    // caller to draw what the offer gives.
    GUIModule::GroupPtr drawTile(const BucksOffer& offer, double x, double top, double width,
                                 double boxHeight);
    // The Bucks icon and the price, centred at (x, y), into group.
    static void drawPrice(const GUIModule::GroupPtr& group, long long price, double x, double y);
    // A centred line; a run of ten blanks in it holds the Bucks icon.
    static void iconLine(const GUIModule::GroupPtr& group, const std::string& text, double x, double y,
                         double size, const eng::Color& colour);

    // An accepted spend (the answer 0). The overlay is still up.
    virtual void onSpent(const BucksOffer& offer) = 0;

  private:
    void openPopup(const BucksOffer& offer);
    void spend(const BucksOffer& offer);

    GUIModule::GroupPtr popup_;
    GUIModule::GroupPtr overlay_;
};

}  // namespace game
