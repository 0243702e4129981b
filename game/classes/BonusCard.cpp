/*
 * Draws a bonus card as a stack of layers in a face group: the background, a sponsor frame for
 * type 2, then one middle part chosen by CardType. create() and update() both end in draw(), which
 * builds a whole new face from the public fields. Listeners are kept in the card and put on each
 * new background image, so they outlive the face they were first added to.
 */
#include "game/classes/BonusCard.h"

#include <cstdio>

#include "game/libs/GUIModule.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"

namespace game {

namespace {

constexpr const eng::Color& kBlack = Palette::Black;
constexpr const eng::Color& kWhite = Palette::White;

std::string backgroundFor(int cardType, int cardQuality) {
    // An empty slot has no quality, so cardQuality is ignored for type 0 and below.
    return cardType <= 0 ? "images/SponsorNone.png" : GUIModule::CardQualityBackground(cardQuality);
}

void legend(const std::shared_ptr<eng::Group>& g, const std::string& text, double y, double size,
            const eng::Color& color, const eng::Color& outline) {
    GUIModule::DisplayEmbossedText({.text = text,
                                    .x = 0,
                                    .y = y,
                                    .fontSize = size,
                                    .color = color,
                                    .DisplayGroup = g,
                                    .strokeColor = outline});
}

void plainText(const std::shared_ptr<eng::Group>& g, const std::string& text, double y, double size) {
    GUIModule::DisplayText(
        {.text = text, .x = 0, .y = y, .fontSize = size, .color = kBlack, .DisplayGroup = g});
}

}  // namespace

BonusCard::BonusCard(double x, double y, double width, double height, double fontSize, double fontSizeBonus,
                     int cardType, int cardQuality, double cardParams, int cardsAvailable,
                     bool isManagerSponsorship)
    : xPosition(x),
      yPosition(y),
      Width(width),
      Height(height),
      FontSize(fontSize),
      FontSizeBonus(fontSizeBonus),
      CardType(cardType),
      CardQuality(cardQuality),
      CardParams(cardParams),
      CardsAvailable(cardsAvailable),
      IsManagerSponsorship(isManagerSponsorship),
      DisplayGroup(eng::Group::create()) {}

void BonusCard::create(const std::shared_ptr<eng::Group>& parent) {
    draw();
    // Without a parent the card is drawn but sits in no group; the caller then inserts
    // DisplayGroup itself.
    if (parent) parent->insert(DisplayGroup);
}

// CardsAvailable, the size and the font sizes keep their values, so the slot legends still go by
// the earlier count.
void BonusCard::update(int cardType, int cardQuality, double cardParams, bool isManagerSponsorship) {
    CardType = cardType;
    CardQuality = cardQuality;
    CardParams = cardParams;
    IsManagerSponsorship = isManagerSponsorship;
    draw();
}

void BonusCard::draw() {
    DisplayGroup->x = float(xPosition);
    DisplayGroup->y = float(yPosition);

    // The face lives in a group of its own, so a redraw replaces exactly the old face (and its
    // touch area) and leaves anything a caller added to DisplayGroup in place.
    auto face = eng::Group::create();
    // A first face goes on top of whatever DisplayGroup already holds. A later one takes the old
    // face's index: with the children face, badge it goes in at 0 and the badge stays above it.
    // The parent check covers a face that was taken out or moved elsewhere, which has no index
    // here.
    int index = DisplayGroup->numChildren();
    if (face_ && face_->parent() == DisplayGroup.get()) {
        index = DisplayGroup->indexOf(face_.get());
        face_->removeSelf();
    }
    DisplayGroup->insert(index, face);
    face_ = face;

    const double W = Width, H = Height;
    CardBackgroundImage = GUIModule::DisplayImage(backgroundFor(CardType, CardQuality), W, H, 0, 0, face);
    // The background image is new after each draw and starts with no listeners of the card.
    attachListeners();

    // This only adds the frame; a type 2 card goes on to the chain below for its percentage. At a
    // height of 100 the two legends sit at -28 and 28, leaving the middle free for the figure.
    if (CardType == 2) {
        GUIModule::DisplayImage("images/SponsorOverlay.png", W, H, 0, 0, face);
        legend(face, "SPONSOR", -0.28 * H, FontSize, kWhite, kBlack);
        if (IsManagerSponsorship) legend(face, "Manager", 0.28 * H, FontSize, kBlack, kWhite);
    }

    // Type 100 with quality 0 fails this test and ends in the slot legends at the bottom of the
    // chain.
    if (CardType == 100 && CardQuality > 0) {
        GUIModule::DisplayImage("images/Binoculars.png", 0.8 * W, 0.8 * H, 0, 0, face);
    } else if (CardType == 2 || CardType == 3) {
        // CardParams is the percentage itself, not a fraction: 15 is shown as "+15%".
        plainText(face, "+" + NumberText(CardParams) + "%", 0, FontSizeBonus);
    } else if (CardType == 5) {
        GUIModule::DisplayImage("images/NoDQ.png", 0.7 * W, 0.7 * W, 0, 0, face)->alpha = 0.9f;
    } else if (CardType == 6) {
        // For type 6 CardParams selects a picture rather than giving an amount. A value other than
        // 1, 2 or 3 leaves icon null and the middle of the card empty.
        std::shared_ptr<eng::Image> icon;
        if (CardParams == 1)
            icon = GUIModule::DisplayImage("images/Whistle.png", 0.8 * W, 0.5 * W, 0, 0, face);
        else if (CardParams == 2)
            icon = GUIModule::DisplayImage("images/airplane.png", 0.8 * W, 0.5 * W, 0, 0, face);
        else if (CardParams == 3)
            icon = GUIModule::DisplayImage("images/Binoculars.png", 0.8 * W, 0.8 * W, 0, 0, face);
        if (icon) icon->alpha = 0.9f;
    } else if (CardType == 8) {
        // Only the picture's size follows the card's width; the offsets and the text size are
        // fixed.
        GUIModule::DisplayImage("images/Unlocked.png", 0.5 * W, 0.5 * W, 0, -20, face)->alpha = 0.9f;
        plainText(face, "Unlock", 36, 18);
        plainText(face, "Roster Spot", 54, 18);
    } else if (FontSize > 12 && CardsAvailable > 0) {
        legend(face, "Touch to", -12, FontSize, kWhite, kBlack);
        legend(face, "Select", 12, FontSize, kWhite, kBlack);
    } else if (FontSize > 12) {
        legend(face, "None", -12, FontSize, Palette::FadedGrey, kBlack);
        legend(face, "Available", 12, FontSize, Palette::FadedGrey, kBlack);
    }
}

void BonusCard::attachListeners() {
    for (auto& fn : touchListeners_) CardBackgroundImage->addTouchListener(fn);
    for (auto& fn : tapListeners_) CardBackgroundImage->addTapListener(fn);
}

void BonusCard::addEventListener(const std::string& eventName, eng::TouchListener listener) {
    if (eventName != "touch" || !listener) return;
    // Stored for later faces as well as added to the present one. Before create() there is no
    // image yet, and the first draw attaches it.
    touchListeners_.push_back(listener);
    if (CardBackgroundImage) CardBackgroundImage->addTouchListener(std::move(listener));
}

void BonusCard::addEventListener(const std::string& eventName, eng::TapListener listener) {
    if (eventName != "tap" || !listener) return;
    tapListeners_.push_back(listener);
    if (CardBackgroundImage) CardBackgroundImage->addTapListener(std::move(listener));
}

}  // namespace game
