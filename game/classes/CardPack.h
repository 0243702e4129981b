#pragma once
// One buyable card pack on a store screen: its picture and grade, and above it the price.
// A pack the manager could not afford when it was drawn never takes a touch; an affordable one
// buys on the first touch, without asking: it takes the price off the credits, notes the grade
// in PackTypePurchased and dispatches its store's purchase event. The store locks it after.
// A pack is a group in the store's view (make it with std::make_shared): its touch handler goes
// with it.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "game/libs/GUIModule.h"

namespace game {

class CardPack : public eng::Group {
  public:
    CardPack(double xPosition, double yPosition, std::string packType, eng::Color textColor, long long price,
             long long managerCredits, bool isManagerPack);

    // Draws the picture and name into DisplayGroup and the coin and price into DisplayGroupTop,
    // both inside the pack (the price above), and adds the pack to parent.
    void create(const std::shared_ptr<eng::Group>& parent);
    // Hides the coin and price; picture and name stay.
    void hidePackPanel();

    bool affordable() const { return Price <= ManagerCredits; }

    double xPosition = 0;
    double yPosition = 0;
    std::string PackType;  // "BRONZE", "SILVER", "GOLD", "DIAMOND"
    eng::Color TextColor;
    long long Price = 0;
    long long ManagerCredits = 0;
    bool IsManagerPack = true;
    bool Touchable = true;
    std::shared_ptr<eng::Group> DisplayGroup;
    std::shared_ptr<eng::Group> DisplayGroupTop;
    GUIModule::ImagePtr PackImage;
    GUIModule::TextPtr PriceText;

    // The four grades both stores sell, left to right, on a row 320 below the top of the screen.
    struct Grade {
        const char* PackType;
        long long Price;
        eng::Color TextColor;
        double x;
    };
    static const std::vector<Grade>& Grades();
    static constexpr double kRowY = 320;
};

}  // namespace game
