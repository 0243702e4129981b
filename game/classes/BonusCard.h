#pragma once
// The face of one bonus card (or of an empty card slot) at any size: quality background,
// sponsor frame, and the bonus figure or picture in the middle. Draws only; touches belong to
// whoever adds a listener.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace game {

class BonusCard {
  public:
    BonusCard(double x, double y, double width, double height, double fontSize, double fontSizeBonus,
              int cardType, int cardQuality, double cardParams, int cardsAvailable,
              bool isManagerSponsorship = false);

    // Places DisplayGroup at (xPosition, yPosition), draws the face and, when parent is given,
    // inserts DisplayGroup there.
    void create(const std::shared_ptr<eng::Group>& parent = nullptr);

    // Shows another card in the same place; the new face replaces the old one.
    void update(int cardType, int cardQuality, double cardParams, bool isManagerSponsorship = false);

    // "touch" or "tap" listeners on the face; a name that does not match the listener's kind is
    // ignored. They stay with the card across update. Capture weak references.
    void addEventListener(const std::string& eventName, eng::TouchListener listener);
    void addEventListener(const std::string& eventName, eng::TapListener listener);

    double xPosition = 0;
    double yPosition = 0;
    double Width = 0;
    double Height = 0;
    double FontSize = 0;       // legends; 12 or less also hides the slot legend
    double FontSizeBonus = 0;  // the "+15%" figure
    int CardType = 0;          // 0 an empty slot
    int CardQuality = 0;
    double CardParams = 0;
    int CardsAvailable = 0;
    bool IsManagerSponsorship = false;
    std::shared_ptr<eng::Group> DisplayGroup;
    std::shared_ptr<eng::Image> CardBackgroundImage;

  private:
    void draw();
    void attachListeners();

    std::shared_ptr<eng::Group> face_;  // the layers of the latest drawing
    std::vector<eng::TouchListener> touchListeners_;
    std::vector<eng::TapListener> tapListeners_;
};

}  // namespace game
