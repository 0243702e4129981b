/*
 * Draws one staff post and keeps the listeners that callers put on it. The constructor only stores
 * the values; create builds a new group from them, with the background first, then the role's icon
 * and, at quality 0, two lines of text. Listeners are remembered in a list of the card's own, so
 * they can be added before or after create, which hooks them to each new background. Callers hold
 * the card's ids, while the ids the image gives out stay inside the list.
 */
#include "game/classes/StaffCard.h"

#include "game/libs/GUIModule.h"

namespace game {

namespace {

struct RolePicture {
    const char* path;
    double w, h;
};

// The drawn height differs by role, so the size travels with the path. A role that is not listed
// gives nullopt, and the card is then drawn without an icon.
std::optional<RolePicture> pictureFor(const std::string& staffType) {
    if (staffType == "Trainer") return RolePicture{"images/Whistle.png", 160, 90};
    if (staffType == "Scout") return RolePicture{"images/Binoculars.png", 160, 160};
    if (staffType == "Recruiter") return RolePicture{"images/airplane.png", 160, 100};
    return std::nullopt;
}

}  // namespace

StaffCard::StaffCard(double x, double y, const std::string& staffType, int staffQuality,
                     std::optional<std::string> staffExpiry,
                     std::optional<std::vector<Card>> staffCardsOfType)
    : xPosition(x),
      yPosition(y),
      StaffType(staffType),
      StaffQuality(staffQuality),
      StaffExpiry(std::move(staffExpiry)),
      StaffCardsOfType(std::move(staffCardsOfType)) {}

void StaffCard::create(const std::shared_ptr<eng::Group>& parent) {
    // The group stays at the parent's origin, so scaling it scales the card about that origin.
    DisplayGroup = eng::Group::create();
    const double x = xPosition, y = yPosition;

    CardBackgroundImage = GUIModule::DisplayImage(GUIModule::CardQualityBackground(StaffQuality), kWidth,
                                                  kHeight, x, y, DisplayGroup);
    // The background is a new image on every create, so each remembered listener has to be
    // attached again, which also refreshes its engineId.
    for (Listener& l : listeners_) attach(l);

    // Cleared first so that a role without a picture does not leave Icon pointing at an image from
    // an earlier create.
    Icon = nullptr;
    if (auto pic = pictureFor(StaffType)) {
        const bool filled = StaffQuality > 0;
        // An empty post lifts its icon by 30 and fades it, leaving room for the text at y + 36 and
        // y + 60.
        Icon = GUIModule::DisplayImage(pic->path, pic->w, pic->h, x, filled ? y : y - 30, DisplayGroup);
        Icon->alpha = filled ? 0.9f : 0.3f;
    }

    if (StaffQuality == 0) {
        // An absent list and an empty one count the same: both give the grey "None Available".
        const bool haveCards = StaffCardsOfType && !StaffCardsOfType->empty();
        const eng::Color color = haveCards ? eng::Color{1, 1, 0, 1} : eng::Color{0.8f, 0.8f, 0.8f, 0.8f};
        const char* first = haveCards ? "Touch to" : "None";
        const char* second = haveCards ? "Select" : "Available";
        GUIModule::DisplayEmbossedText({.text = first,
                                        .x = x,
                                        .y = y + 36,
                                        .fontSize = 22,
                                        .color = color,
                                        .DisplayGroup = DisplayGroup});
        GUIModule::DisplayEmbossedText({.text = second,
                                        .x = x,
                                        .y = y + 60,
                                        .fontSize = 22,
                                        .color = color,
                                        .DisplayGroup = DisplayGroup});
    }

    if (parent) parent->insert(DisplayGroup);
}

// Before create there is no image, so engineId stays 0 and create attaches the listener later.
// Exactly one of touch and tap is set, so testing touch is enough to tell the kind.
void StaffCard::attach(Listener& l) {
    if (!CardBackgroundImage) return;
    l.engineId =
        l.touch ? CardBackgroundImage->addTouchListener(l.touch) : CardBackgroundImage->addTapListener(l.tap);
}

int StaffCard::addEventListener(const std::string& eventName, eng::TouchListener listener) {
    if (eventName != "touch" || !listener) return 0;
    Listener l{nextListenerId_++, std::move(listener), {}, 0};
    // Attached before the move into the list, so the stored copy already carries its engineId.
    attach(l);
    listeners_.push_back(std::move(l));
    return listeners_.back().id;
}

int StaffCard::addEventListener(const std::string& eventName, eng::TapListener listener) {
    if (eventName != "tap" || !listener) return 0;
    Listener l{nextListenerId_++, {}, std::move(listener), 0};
    attach(l);
    listeners_.push_back(std::move(l));
    return listeners_.back().id;
}

void StaffCard::removeEventListener(const std::string& eventName, int listenerId) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id != listenerId) continue;
        // The id alone is not enough: the event name must fit the listener's kind, or the listener
        // stays. Any name other than "touch" is treated as a tap.
        if ((eventName == "touch") != bool(it->touch)) return;
        if (CardBackgroundImage && it->engineId) CardBackgroundImage->removeListener(it->engineId);
        // Erasing invalidates the iterator, so the loop has to end here; ids are unique, so
        // nothing else could match.
        listeners_.erase(it);
        return;
    }
}

}  // namespace game
