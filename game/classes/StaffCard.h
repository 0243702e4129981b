#pragma once
// The card of one staff post (Trainer, Recruiter or Scout), 190 x 212: the level's background,
// the role's picture and, for an empty post, whether staff cards are at hand to fill it.
// Draws only; hiring belongs to the staff screen.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "game/libs/Records.h"

namespace game {

class StaffCard {
  public:
    // staffCardsOfType: the manager's staff cards of this role; only read when the post is empty.
    StaffCard(double x, double y, const std::string& staffType, int staffQuality,
              std::optional<std::string> staffExpiry = std::nullopt,
              std::optional<std::vector<Card>> staffCardsOfType = std::nullopt);

    // Makes DisplayGroup, draws the card at (xPosition, yPosition) in it and inserts it into parent.
    void create(const std::shared_ptr<eng::Group>& parent);

    // "touch" or "tap" listeners on the card's background; the id removes it again (0 when the
    // event name does not match the listener's kind). Capture weak references.
    int addEventListener(const std::string& eventName, eng::TouchListener listener);
    int addEventListener(const std::string& eventName, eng::TapListener listener);
    void removeEventListener(const std::string& eventName, int listenerId);

    static constexpr double kWidth = 190;
    static constexpr double kHeight = 212;

    double xPosition = 0;
    double yPosition = 0;
    std::string StaffType;                   // "Trainer", "Recruiter", "Scout"
    int StaffQuality = 0;                    // 0 empty post, 1..4 bronze..diamond
    std::optional<std::string> StaffExpiry;  // kept, not drawn
    std::optional<std::vector<Card>> StaffCardsOfType;
    std::shared_ptr<eng::Group> DisplayGroup;
    std::shared_ptr<eng::Image> CardBackgroundImage;
    std::shared_ptr<eng::Image> Icon;

  private:
    struct Listener {
        int id = 0;
        eng::TouchListener touch;
        eng::TapListener tap;
        int engineId = 0;  // on CardBackgroundImage
    };
    void attach(Listener& l);
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace game
