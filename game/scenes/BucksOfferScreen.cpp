/*
 * Draws the common parts of a screen that sells something for Bucks and carries one purchase from
 * the tap to the server's answer. A subclass draws its frame, description and tiles; a tap on a
 * tile's box goes to openPopup, whose OK goes on to spend when the Bucks suffice, and an accepted
 * request ends in the subclass's onSpent. The handlers carry the offer as a copy, so they do not
 * depend on the caller's object. Two members gate the path: popup_ admits one popup at a time,
 * overlay_ one spend.
 */
#include "game/scenes/BucksOfferScreen.h"

#include <string>

#include "game/classes/SlicePanel.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"

namespace game {

namespace {

const std::string kIconRun = "          ";  // ten blanks: the Bucks icon's place in a line
constexpr double kBucksW = 34, kBucksH = 22;

constexpr double kPanelW = 560, kPanelH = 300;

}  // namespace

void BucksOfferScreen::drawOfferFrame(const char* backScene, eng::SceneEffect backEffect) {
    // The handler runs long after this call, so it keeps the scene name in a string of its own,
    // not the caller's pointer.
    const std::string scene = backScene;
    standardFrame({.onBack = [this, scene, backEffect] { goTo(scene.c_str(), backEffect); },
                   .backX = GUIModule::kRoundButtonRightX});
    // The counters show what the manager held on arrival; they do not follow the spend.
    const double y1 = yMin + 84, y2 = yMin + 118;
    GUIModule::EmbossedLine(view(), "Credits", 290, y1, 24, Palette::White, eng::TextAlign::Right);
    GUIModule::DisplayImage("images/SimpleCoin.png", 28, 28, 315, y1, view());
    GUIModule::EmbossedLine(view(), std::to_string(CurrentManager.Credits), 340, y1, 24, Palette::White,
                            eng::TextAlign::Left);
    GUIModule::EmbossedLine(view(), "Bucks", 290, y2, 24, Palette::White, eng::TextAlign::Right);
    GUIModule::DisplayImage("images/Bucks.png", kBucksW, kBucksH, 315, y2, view());
    GUIModule::EmbossedLine(view(), std::to_string(CurrentManager.Bucks), 340, y2, 24, Palette::White,
                            eng::TextAlign::Left);
}

void BucksOfferScreen::drawDescription(const std::vector<std::string>& lines, double top) {
    for (size_t i = 0; i < lines.size(); ++i)
        GUIModule::DisplayText({.text = lines[i],
                                .x = 320,
                                .y = top + 30.0 * double(i),
                                .fontSize = 22,
                                .color = Palette::LightGrey,
                                .maxWidth = 580,
                                .DisplayGroup = view()});
}

GUIModule::GroupPtr BucksOfferScreen::drawTile(const BucksOffer& offer, double x, double top, double width,
                                               double boxHeight) {
    // With top = 200 and boxHeight = 160 the bar covers 200 to 240, a gap of 4 follows, and the
    // box covers 244 to 404 with its centre, boxY, at 324.
    constexpr double kBarH = 40;
    // The title bar answers nothing; only the box opens the offer.
    GUIModule::DrawRectangle(x, top + kBarH / 2, width, kBarH, 8, Palette::PanelFill, 2, Palette::Black,
                             view());
    GUIModule::DisplayEmbossedText({.text = offer.title,
                                    .x = x,
                                    .y = top + kBarH / 2,
                                    .fontSize = 22,
                                    .maxWidth = width - 16,
                                    .DisplayGroup = view()});

    const double boxY = top + kBarH + 4 + boxHeight / 2;
    SlicePanel panel(width, boxHeight, x, boxY, "Blue");
    panel.create(view());
    // The group's origin is the centre of the box, so (0, 0) is the middle both for the tap area
    // below and for what the caller adds.
    auto box = eng::Group::create();
    box->x = float(x);
    box->y = float(boxY);
    view()->insert(box);
    auto area = GUIModule::DrawRectangle(0, 0, width, boxHeight, 0, Palette::Clear, 0, Palette::Clear, box);
    // The rectangle is clear, so it has to be made hit-testable to receive taps.
    area->isHitTestable = true;
    area->addTapListener([this, offer](const eng::TapEvent& e) {
        if (e.numTaps == 1) openPopup(offer);
        return true;
    });
    return box;
}

// Centres the icon, a gap of 8 and the digits as one unit. For digits 40 wide the whole is 34 + 8
// + 40 = 82, so it starts at x - 41, the icon's centre falls at x - 24 and the digits start at x +
// 1. The size measured must stay the 26 that is drawn, or the pair drifts off centre.
void BucksOfferScreen::drawPrice(const GUIModule::GroupPtr& group, long long price, double x, double y) {
    const std::string text = std::to_string(price);
    const double textW = GetTextMeasure()(text, "Lato-Bold", 26);
    const double left = x - (kBucksW + 8 + textW) / 2;
    GUIModule::DisplayImage("images/Bucks.png", kBucksW, kBucksH, left + kBucksW / 2, y, group);
    GUIModule::EmbossedLine(group, text, left + kBucksW + 8, y, 26, Palette::White, eng::TextAlign::Left);
}

// Draws the text with its blanks, then puts the icon over them. Only the first run is looked for;
// a line without one stays plain text.
void BucksOfferScreen::iconLine(const GUIModule::GroupPtr& group, const std::string& text, double x, double y,
                                double size, const eng::Color& colour) {
    auto line = GUIModule::EmbossedLine(group, text, x, y, size, colour);
    const size_t run = text.find(kIconRun);
    if (run == std::string::npos || !line) return;
    // Where the middle of the blanks falls within the line as drawn (shrunk or not).
    const auto& measure = GetTextMeasure();
    const double full = measure(text, "Lato-Bold", size);
    const double upToMiddle = measure(text.substr(0, run + kIconRun.size() / 2), "Lato-Bold", size);
    const eng::Bounds b = line->contentBounds();
    // The icon is placed by its share of the drawn width: with full = 400, upToMiddle = 300 and a
    // line drawn 360 wide from 140, it lands at 140 + 360 * 0.75 = 410. A full width of 0 cannot
    // be divided by, hence the fallback to x.
    const double iconX = full > 0 ? b.xMin + b.width() * (upToMiddle / full) : x;
    GUIModule::DisplayImage("images/Bucks.png", kBucksW, kBucksH, iconX, y, group);
}

void BucksOfferScreen::openPopup(const BucksOffer& offer) {
    // popup_ is not reset when a popup closes, so a non-null pointer alone does not mean that one
    // is showing.
    if (popup_ && !popup_->isRemoved()) return;
    popup_ = eng::Group::create();
    view()->insert(popup_);
    GUIModule::DrawModalBlocker(popup_, 0.6);
    SlicePanel panel(kPanelW, kPanelH, 320, 480, "Grey");
    panel.create(popup_);

    // Decided once, as the popup opens; the OK handler carries this result, so it agrees with the
    // text shown.
    const bool enough = CurrentManager.Bucks >= offer.price;
    std::vector<std::string> lines;
    if (enough) {
        lines.push_back("Are you sure you want to spend");
        lines.insert(lines.end(), offer.confirmation.begin(), offer.confirmation.end());
    } else {
        lines = {"You do not have enough" + kIconRun + "to", "complete this transaction."};
    }
    // The first line sits at 480 - 150 + 50 = 380, the next ones at 414 and 448; the buttons are
    // at y = 550, x = 120 and x = 520.
    const double top = 480 - kPanelH / 2 + 50;
    for (size_t i = 0; i < lines.size(); ++i)
        iconLine(popup_, lines[i], 320, top + 34.0 * double(i), 24, Palette::White);

    constexpr double kButtonY = 480 + kPanelH / 2 - 80;
    constexpr double kLeftX = 320 - kPanelW / 2 + 80, kRightX = 320 + kPanelW / 2 - 80;
    // The buttons live in the popup: a strong hold on it from their handlers would keep it alive.
    std::weak_ptr<eng::Group> popup = popup_;
    GUIModule::DisplayButtonWidget("images/ButtonCircleBack.png", "images/ButtonCircleBackDown.png", 100, 100,
                                   kLeftX, kButtonY, popup_, [popup](const eng::TouchEvent& e) {
                                       // Closes at the first touch, not the release.
                                       if (auto p = popup.lock()) GUIModule::ClosePopupOnTouch(p, e.phase);
                                   });
    GUIModule::EmbossedLine(popup_, "BACK", kLeftX, kButtonY + 62, 18);
    GUIModule::DisplayButtonWidget("images/ButtonCircleOk.png", "images/ButtonCircleOkDown.png", 100, 100,
                                   kRightX, kButtonY, popup_,
                                   [this, popup, offer, enough](const eng::TouchEvent& e) {
                                       // Acts on the release only. With too few Bucks, closing the
                                       // popup is all that OK does.
                                       if (e.phase != eng::TouchPhase::Ended) return;
                                       if (auto p = popup.lock()) GUIModule::ClosePopupOnTouch(p, e.phase);
                                       if (enough) spend(offer);
                                   });
    GUIModule::EmbossedLine(popup_, "OK", kRightX, kButtonY + 62, 18);
}

void BucksOfferScreen::spend(const BucksOffer& offer) {
    // Nothing in this class resets overlay_, so one instance sends at most one spend.
    if (overlay_) return;
    overlay_ = GUIModule::ShowBusyOverlay(view(), "Processing Bucks...", 0.7);
    // The wait before sending is the overlay's: a second spend cannot start behind it.
    const std::string product = offer.product;
    request([product] { return ServiceUseBucks(product); },
            [this, offer](const Outcome& o) {
                if (o.failed) return showServerError();
                onSpent(offer);
            },
            2000);
}

}  // namespace game
