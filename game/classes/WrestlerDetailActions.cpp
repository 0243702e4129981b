// The owner's actions of the wrestler details popup: rename, fire or retire, and the training
// block (Quorvane Training, Boost Max, Lower Age).
#include <cmath>

#include "engine/time/Runtime.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"

namespace game {

using namespace detail_popup;

namespace {

const std::vector<std::string> kTrainingHelp = {
    "Quorvane Training can raise a wrestler's skills and hit points.",
    "A session costs 2500 credits and trains each skill once.",
    "Most wrestlers can have 1 to 60 sessions in their career, a few 61 to 120, and very few 121 to "
    "180.",
    "The career maximum can be raised by 10 sessions for 5 Bucks, until it reaches 120.",
    "The lower a skill, the likelier it is to improve.",
    "A skill improves with a chance of 70% at 50 or lower, 55% from 51 to 60, 40% from 61 to 70, 30% "
    "from 71 to 80, 20% from 81 to 90 and 10% at 91 or higher.",
    "Hit points improve with a chance of 100% at 95 or lower, 65% from 96 to 105, 30% from 106 to "
    "115, 15% from 116 to 125, 4% from 126 to 135 and 1% at 136 or higher.",
    "Wrestlers whose skills have fallen with age train from the highest value each skill ever had.",
};

const std::vector<std::string> kLowerAgeHelp = {
    "The age a wrestler feels can be lowered.",
    "Views show his real age beside the age he feels. The felt age is what counts for skill changes "
    "and for retirement.",
    "The first time costs 25000 credits, and each further time 25000 more: the second costs 50000.",
    "A lower age means fewer retirements, better training and more matches in a career.",
};

constexpr double kQuorvaneX = 170, kQuorvaneY = kTrainingTopY + 25;
constexpr double kLowerAgeX = 450, kBlockButtonY = kTrainingTopY + 106;

std::string UsageText(const Wrestler& w) {
    return std::to_string(w.CurrentQuorvaneTraining) + " of " + std::to_string(w.MaxQuorvaneTraining) +
           " used";
}

}  // namespace

void WrestlerDetailPopup::drawTrainingBlock() {
    const auto& g = DetailGroup;
    const game::Wrestler& w = *Wrestler;
    std::weak_ptr<WrestlerDetailPopup> weak = weak_from_this();

    GUIModule::DisplayButtonWidget("images/Button_Gold.png", "images/Button_Gold.png", 260, 52, kQuorvaneX,
                                   kQuorvaneY, g, [weak](const eng::TouchEvent& e) {
                                       if (e.phase != eng::TouchPhase::Ended) return;
                                       if (auto self = weak.lock()) self->leaveFor(scene::QuorvaneTraining);
                                   });
    const eng::Color caption = CurrentManager.Credits < 2500 ? Palette::Grey : Palette::White;
    GUIModule::DisplayTextShadow({.text = "Quorvane Training",
                                  .x = kQuorvaneX,
                                  .y = kQuorvaneY,
                                  .font = "Lato-Bold",
                                  .fontSize = 22,
                                  .color = caption,
                                  .maxWidth = 230,
                                  .DisplayGroup = g});
    GUIModule::DisplayHelpIcon(g, "Wrestler Details Help", kTrainingHelp, kQuorvaneX + 155, kQuorvaneY, g);
    usageText_ = Label(g, UsageText(w), kQuorvaneX, kQuorvaneY + 36, 18, Palette::White);

    auto tapOnce = [weak](void (WrestlerDetailPopup::*action)()) {
        return eng::TapListener([weak, action](const eng::TapEvent& e) {
            auto self = weak.lock();
            if (e.numTaps == 1 && self && self->Shown()) ((*self).*action)();
            return true;
        });
    };
    // A bar button with a picture at its left and a shadowed caption.
    auto barButton = [&g](double x, const std::string& picture, const std::string& caption,
                          eng::TapListener onTap) {
        GUIModule::DisplayImage("images/Button2.png", 220, 46, x, kBlockButtonY, g, std::move(onTap));
        GUIModule::DisplayImage(picture, 30, 30, x - 80, kBlockButtonY, g);
        GUIModule::DisplayTextShadow({.text = caption,
                                      .x = x + 14,
                                      .y = kBlockButtonY,
                                      .font = "Lato-Bold",
                                      .fontSize = 22,
                                      .DisplayGroup = g});
    };
    if (w.MaxQuorvaneTraining < 120)
        barButton(kQuorvaneX, "images/Bucks.png", "Boost Max", tapOnce(&WrestlerDetailPopup::openBoost));
    if (w.Age > 18) {
        lowerAgeLine1_ = Label(g, "", kLowerAgeX + 20, kBlockButtonY - 66, 18, Palette::White, "", 230);
        lowerAgeLine2_ = Label(g, "", kLowerAgeX + 20, kBlockButtonY - 43, 18, Palette::Yellow, "", 230);
        redrawAgeAndPrices();
        barButton(kLowerAgeX, "images/SimpleCoin.png", "Lower Age",
                  tapOnce(&WrestlerDetailPopup::openLowerAge));
        GUIModule::DisplayHelpIcon(g, "Wrestler Details Help", kLowerAgeHelp, kLowerAgeX + 140, kBlockButtonY,
                                   g);
    }
}

void WrestlerDetailPopup::redrawAgeAndPrices() {
    const game::Wrestler& w = *Wrestler;
    if (ageText_) ageText_->setText(AgeText(w));
    if (usageText_) usageText_->setText(UsageText(w));
    if (lowerAgeLine1_) lowerAgeLine1_->setText("Decrease age to " + std::to_string(w.Age - 1));
    if (lowerAgeLine2_) lowerAgeLine2_->setText("for " + std::to_string(LowerAgePrice(w)) + " credits");
}

void WrestlerDetailPopup::openRename() {}
void WrestlerDetailPopup::openFire() {}
void WrestlerDetailPopup::openBoost() {}
void WrestlerDetailPopup::openLowerAge() {}

}  // namespace game
