/*
 * Builds a store's card pack from two groups, the art with its name and the coin with its price,
 * so that the price can be hidden alone. Whether it can be bought is settled once, in create(),
 * from the credits passed to the constructor. A purchase changes the shared CurrentManager and
 * then tells the store through broadcaster.
 */
#include "game/classes/CardPack.h"

#include <utility>

#include "game/libs/GameState.h"
#include "game/libs/Names.h"

namespace game {

const std::vector<CardPack::Grade>& CardPack::Grades() {
    // The centres are 160 apart and the pack art is 148 wide, which leaves a gap of 12 between
    // packs.
    static const std::vector<Grade> grades = {{"BRONZE", 100, {0.86f, 0.57f, 0.42f, 1}, 80},
                                              {"SILVER", 250, {0.7f, 0.7f, 0.7f, 1}, 240},
                                              {"GOLD", 500, {1, 0.8f, 0, 1}, 400},
                                              {"DIAMOND", 2500, {0, 0.8f, 1, 1}, 560}};
    return grades;
}

CardPack::CardPack(double x, double y, std::string packType, eng::Color textColor, long long price,
                   long long managerCredits, bool isManagerPack)
    : xPosition(x),
      yPosition(y),
      PackType(std::move(packType)),
      TextColor(textColor),
      Price(price),
      ManagerCredits(managerCredits),
      IsManagerPack(isManagerPack),
      DisplayGroup(eng::Group::create()),
      DisplayGroupTop(eng::Group::create()) {}

void CardPack::create(const std::shared_ptr<eng::Group>& parent) {
    PackImage = GUIModule::DisplayImage("images/" + PackType + "Pack.png", 148, 168, xPosition, yPosition,
                                        DisplayGroup);
    // Outlined: the grade's own colour alone is lost on the pack art.
    GUIModule::EmbossedLine(DisplayGroup, PackType, xPosition, yPosition + 50, 12, TextColor);

    // Half the art's 148 by 168, giving its top left corner. For a pack at 80, 320 that is 6, 236,
    // so the coin's centre lies at 15, 224.
    const double left = xPosition - 74, top = yPosition - 84;
    GUIModule::DisplayImage("images/SimpleCoin.png", 18, 18, left + 9, top - 12, DisplayGroupTop);
    const bool canBuy = affordable();
    PriceText =
        GUIModule::DisplayEmbossedText({.text = std::to_string(Price),
                                        .x = left + 22,
                                        .y = top - 12,
                                        .fontSize = 18,
                                        .color = canBuy ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0, 0, 1},
                                        .align = eng::TextAlign::Left,
                                        .DisplayGroup = DisplayGroupTop});

    if (canBuy) {
        // Acts at the first touch; a pack the store has locked stays dead for the visit.
        DisplayGroup->addTouchListener([this](const eng::TouchEvent& e) {
            if (e.phase != eng::TouchPhase::Began || !Touchable) return true;
            // The grade and the lowered credits must be in place before the dispatch, because
            // listeners may read them.
            CurrentManager.PackTypePurchased = PackType;
            CurrentManager.Credits -= Price;
            broadcaster.dispatchEvent(IsManagerPack ? event::ManagerCardPackTouched_Completed
                                                    : event::WrestlerCardPackTouched_Completed);
            return true;
        });
    }
    insert(DisplayGroup);
    insert(DisplayGroupTop);
    // The parent is used without a check, so it must not be null.
    parent->insert(shared_from_this());
}

void CardPack::hidePackPanel() { DisplayGroupTop->isVisible = false; }

}  // namespace game
