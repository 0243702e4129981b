// The owner's actions of the wrestler details popup: rename, fire or retire, and the training
// block (Quorvane Training, Boost Max, Lower Age).
#include <cmath>

#include "engine/time/Runtime.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/WrestlerWebFunctions.h"

namespace game {

using namespace detail_popup;

namespace {

// Draws the training block of the popup and runs the dialogs behind the owner's buttons. A tap
// opens a dialog group over the popup; its confirm button puts up a busy overlay and sends a
// request through the popup's scope. The reply then decides the rest: a success is written into
// the shared Wrestler and CurrentManager objects and the texts are redrawn, or the game moves to
// another scene. Handlers hold the dialog weakly and check that it and the popup still stand
// before they act. The prices in these help texts are repeated as plain numbers in the code below,
// so both must be changed together.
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

// The Quorvane button has a row of its own, while Boost Max and Lower Age share kBlockButtonY.
// Both heights hang on kTrainingTopY, so the whole block moves with that one value.
constexpr double kQuorvaneX = 170, kQuorvaneY = kTrainingTopY + 25;
constexpr double kLowerAgeX = 450, kBlockButtonY = kTrainingTopY + 106;

// Used for the first drawing and for later redraws, so both give the same wording: 12 sessions out
// of a cap of 60 read "12 of 60 used".
std::string UsageText(const Wrestler& w) {
    return std::to_string(w.CurrentQuorvaneTraining) + " of " + std::to_string(w.MaxQuorvaneTraining) +
           " used";
}

}  // namespace

// Builds the block once from the wrestler's present state. Texts that change after a purchase are
// kept in members, so that redrawAgeAndPrices can rewrite them without building the block again.
void WrestlerDetailPopup::drawTrainingBlock() {
    const auto& g = DetailGroup;
    const game::Wrestler& w = *Wrestler;

    GUIModule::DisplayButtonWidget("images/Button_Gold.png", "images/Button_Gold.png", 260, 52, kQuorvaneX,
                                   kQuorvaneY, g, [this](const eng::TouchEvent& e) {
                                       if (e.phase != eng::TouchPhase::Ended) return;
                                       leaveFor(scene::QuorvaneTraining);
                                   });
    // Credits affect the caption's colour here, not the button: with 2499 it is grey, with 2500
    // white, and a touch leads to the training scene in both cases.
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
    usageText_ = GUIModule::PlainLine(g, UsageText(w), kQuorvaneX, kQuorvaneY + 36, 18, Palette::White);

    // Turns a member function into a tap listener. The count of 1 keeps the second tap of a double
    // tap from opening a second dialog, and Shown() drops taps that arrive when the popup is no
    // longer up.
    auto tapOnce = [this](void (WrestlerDetailPopup::*action)()) {
        return eng::TapListener([this, action](const eng::TapEvent& e) {
            if (e.numTaps == 1 && Shown()) (this->*action)();
            return true;
        });
    };
    // A bar button with a picture at its left and a shadowed caption.
    auto barButton = [&g](double x, const std::string& picture, const std::string& caption,
                          eng::TapListener onTap) {
        // The listener sits on the background image; the picture and the caption laid over it get
        // none.
        GUIModule::DisplayImage("images/Button2.png", 220, 46, x, kBlockButtonY, g, std::move(onTap));
        GUIModule::DisplayImage(picture, 30, 30, x - 80, kBlockButtonY, g);
        GUIModule::DisplayTextShadow({.text = caption,
                                      .x = x + 14,
                                      .y = kBlockButtonY,
                                      .font = "Lato-Bold",
                                      .fontSize = 22,
                                      .DisplayGroup = g});
    };
    // The cap decides whether the button is built: a wrestler at 110 gets it, one at 120 or 150
    // does not.
    if (w.MaxQuorvaneTraining < 120)
        barButton(kQuorvaneX, "images/Bucks.png", "Boost Max", tapOnce(&WrestlerDetailPopup::openBoost));
    // At 18 or younger neither the two lines nor the button is made. The line members are then not
    // set here, which is why redrawAgeAndPrices tests each one before use.
    if (w.Age > 18) {
        lowerAgeLine1_ = GUIModule::PlainLine(g, "", kLowerAgeX + 20, kBlockButtonY - 66, 18, Palette::White,
                                              eng::TextAlign::Center, 230);
        lowerAgeLine2_ = GUIModule::PlainLine(g, "", kLowerAgeX + 20, kBlockButtonY - 43, 18, Palette::Yellow,
                                              eng::TextAlign::Center, 230);
        // Both lines were created empty just above; this call fills them, so their wording is kept
        // in one place. It has to come after their creation.
        redrawAgeAndPrices();
        barButton(kLowerAgeX, "images/SimpleCoin.png", "Lower Age",
                  tapOnce(&WrestlerDetailPopup::openLowerAge));
        GUIModule::DisplayHelpIcon(g, "Wrestler Details Help", kLowerAgeHelp, kLowerAgeX + 140, kBlockButtonY,
                                   g);
    }
}

// Rewrites the texts from the Wrestler object, so callers must change that object first. Each text
// is tested because some are made only under conditions. At a felt age of 30 the first line offers
// 29.
void WrestlerDetailPopup::redrawAgeAndPrices() {
    const game::Wrestler& w = *Wrestler;
    if (ageText_) ageText_->setText(AgeText(w));
    if (usageText_) usageText_->setText(UsageText(w));
    if (lowerAgeLine1_) lowerAgeLine1_->setText("Decrease age to " + std::to_string(w.Age - 1));
    if (lowerAgeLine2_) lowerAgeLine2_->setText("for " + std::to_string(LowerAgePrice(w)) + " credits");
}

// ---- Panels ---------------------------------------------------------------------------------

namespace {

// A dialog inside the popup: a blocker, a panel, and the groups of its parts.
struct Dialog {
    // Holds the blocker, the panel and the parts added by the caller, so removing this one group
    // closes the whole dialog.
    GUIModule::GroupPtr group;
    double top = 0;  // the panel's upper edge
};

// Inserts the blocker first and the panel after it, and leaves the texts and buttons to the
// caller, who places them relative to top.
Dialog OpenDialog(const GUIModule::GroupPtr& popup, double blockerAlpha, const std::string& colour,
                  double height) {
    Dialog d;
    d.group = eng::Group::create();
    popup->insert(d.group);
    GUIModule::DrawModalBlocker(d.group, blockerAlpha);
    SlicePanel(540, height, 320, 480, colour).create(d.group);
    // The panel is centred on y 480, so a height of 380 gives an upper edge of 290. The centre
    // here must match the one passed to SlicePanel.
    d.top = 480 - height / 2;
    return d;
}

// A line with a picture standing in its run of blanks (the first run of at least two).
void LineWithPicture(const GUIModule::GroupPtr& g, const std::string& text, double y,
                     const std::string& picture) {
    // The text is drawn whole, blanks included, and the picture is then laid over the gap. The
    // size of 22 must equal the one measured below, or the picture drifts out of the gap.
    GUIModule::EmbossedLine(g, text, 320, y, 22);
    const size_t run = text.find("  ");
    if (run == std::string::npos) return;
    size_t end = text.find_first_not_of(' ', run);
    // The run of blanks may end the text, as in the question of openBoost; the gap then reaches to
    // the end of the string.
    if (end == std::string::npos) end = text.size();
    const double whole = eng::measureText("Lato-Bold", 22, text).width;
    const double before = eng::measureText("Lato-Bold", 22, text.substr(0, run)).width;
    const double blanks = eng::measureText("Lato-Bold", 22, text.substr(run, end - run)).width;
    // Starts at the left edge of a line centred on 320 and goes to the middle of the gap. With a
    // whole width of 400, 240 before the gap and a gap of 60, x is 320 - 200 + 240 + 30 = 390.
    GUIModule::DisplayImage(picture, 30, 30, 320 - whole / 2 + before + blanks / 2, y, g);
}

// The caption of a busy overlay made by ShowBusyOverlay (its last text).
GUIModule::TextPtr CaptionOf(const GUIModule::GroupPtr& overlay) {
    // Searches from the last child to the first, so the first text met is the last one added. The
    // test of kind makes the static cast valid, and an overlay without a text gives nullptr, which
    // the caller must check.
    for (int i = overlay->numChildren(); i-- > 0;)
        if (overlay->child(i)->kind() == eng::ObjectKind::Text)
            return std::static_pointer_cast<eng::Text>(overlay->child(i));
    return nullptr;
}

}  // namespace

// Opens the rename dialog. The text field's events keep the typed name and the OK state up to
// date, and the OK handler, set last because it also needs the field, sends that name to the
// server.
void WrestlerDetailPopup::openRename() {
    Dialog d = OpenDialog(DetailGroup, 0.9, "Grey", 380);
    auto panel = d.group;
    GUIModule::EmbossedLine(panel, "Enter a new name for " + Wrestler->WrestlerName, 320, d.top + 60, 24,
                            Palette::White, eng::TextAlign::Center, 500);
    GUIModule::EmbossedLine(panel, "and touch OK when done", 320, d.top + 92, 24);

    // The handlers are stored in children of this panel. Strong pointers in them would form a
    // cycle and keep the panel alive after its removal.
    std::weak_ptr<eng::Group> weakPanel = panel;
    // The name and the OK state are shared by the field's listener and the OK handler, both of
    // which run after this method has returned, so they cannot be local variables.
    auto name = std::make_shared<std::string>();
    auto lit = std::make_shared<bool>(false);
    auto ok = RoundButtonAt(panel, "Ok", "OK", 430, d.top + 250, nullptr);
    // OK starts dim because no name has been typed. The dimming is only a look: the handler tests
    // lit itself and ignores presses until it is true.
    ok.button->alpha = ok.caption->alpha = 0.4f;
    std::weak_ptr<eng::Button> weakOk = ok.button;
    std::weak_ptr<eng::Text> weakOkCaption = ok.caption;

    eng::TextField::Options o;
    o.width = 400;
    o.height = 44;
    o.onEvent = [name, lit, weakOk, weakOkCaption](eng::TextField& field, const eng::TextFieldEvent& e) {
        if (e.phase == eng::TextFieldPhase::Submitted) {
            field.blur();  // the return key only puts the keyboard away
            return;
        }
        if (e.phase == eng::TextFieldPhase::Began) return;
        std::string text = field.text();
        // The size counts bytes, not letters, so a letter stored in two bytes uses two of the 30.
        // The cut text goes back into the field, so what is seen is what will be sent. OK then
        // lights from four bytes on: "Joe" leaves it dim, "Joey" lights it.
        if (text.size() > 30) {
            text = CutToBytes(text, 30);
            field.setText(text);
        }
        *name = text;
        *lit = text.size() > 3;
        const float alpha = *lit ? 1.0f : 0.4f;
        if (auto b = weakOk.lock()) b->alpha = alpha;
        if (auto c = weakOkCaption.lock()) c->alpha = alpha;
    };
    auto field = eng::TextField::create(std::move(o));
    field->x = 320;
    field->y = float(d.top + 150);
    panel->insert(field);
    field->focus();
    std::weak_ptr<eng::TextField> weakField = field;

    RoundButtonAt(panel, "Back", "CANCEL", 210, d.top + 250,
                  [weakPanel, weakField](const eng::TouchEvent& e) {
                      if (e.phase != eng::TouchPhase::Ended) return;
                      // The field loses focus before its panel is removed, as it does on the way
                      // through OK.
                      if (auto f = weakField.lock()) f->blur();
                      if (auto p = weakPanel.lock()) p->removeSelf();
                  });
    ok.button->setHandler([this, weakPanel, weakField, name, lit](const eng::ButtonEvent& e) {
        auto p = weakPanel.lock();
        // A press counts only with a long enough name, a panel that still exists and a popup still
        // shown.
        if (!e.isPress() || !*lit || !p || !Shown()) return;
        // The field can go before the request starts because the typed name is held in the shared
        // string.
        if (auto f = weakField.lock()) {
            f->blur();
            f->removeSelf();
        }
        auto overlay = busy("Contacting Server...", 0.9, p);
        // A copy is taken so that the callback stores exactly the name that was sent.
        const std::string newName = *name;
        // The request passes nothing but the new name, so the current wrestler has to be set
        // before it starts.
        CurrentManager.CurrentWrestler = Wrestler;
        scope().request([newName] { return ServiceRenameWrestler(newName); },
                        [this, weakPanel, overlay, newName](const Outcome& o) {
                            // One attempt per opening: RENAME goes either way.
                            auto finish = [this, weakPanel] {
                                if (auto pn = weakPanel.lock()) pn->removeSelf();
                                renameButton_.removeSelf();
                            };
                            // Without a reply the name may have changed: the error screen's way on
                            // reloads what the server holds.
                            if (o.lost) return leaveFor(scene::ServerError);
                            if (o.failed) {
                                if (auto caption = CaptionOf(overlay)) {
                                    caption->setText("This name is not available");
                                    caption->setTextColor(Palette::Yellow);
                                    caption->setFontSize(28);
                                }
                                // After a refusal the closing waits, so that the message can be
                                // read; after a success finish runs at once.
                                scope().after(3000, finish);
                                return;
                            }
                            // The new name goes to the wrestler object, to the popup's title in
                            // capitals and to the card that opened the popup, if that card still
                            // exists.
                            Wrestler->WrestlerName = newName;
                            if (WrestlerName) WrestlerName->setText(Upper(newName));
                            if (auto card = Parent.lock()) card->WrestlerName.setText(newName);
                            finish();
                        });
    });
}

void WrestlerDetailPopup::openFire() {
    // Wins and losses together decide the wording: 120 and 80 make 200 and offer retirement, 120
    // and 79 make 199 and offer firing. The request sent is the same for both.
    const bool retire = Wrestler->Wins + Wrestler->Losses >= 200;
    Dialog d = OpenDialog(DetailGroup, 0.9, "Grey", 340);
    auto panel = d.group;
    GUIModule::EmbossedLine(panel, "Are you sure that you want to", 320, d.top + 70, 24);
    GUIModule::EmbossedLine(panel,
                            retire ? "force this wrestler to retire?" : "permanently delete this wrestler?",
                            320, d.top + 104, 24);
    std::weak_ptr<eng::Group> weakPanel = panel;
    RoundButtonAt(panel, "Back", "BACK", 210, d.top + 210, [weakPanel](const eng::TouchEvent& e) {
        if (e.phase != eng::TouchPhase::Ended) return;
        if (auto p = weakPanel.lock()) p->removeSelf();
    });
    RoundButtonAt(panel, "Fire", retire ? "RETIRE" : "FIRE", 430, d.top + 210,
                  [this, weakPanel, retire](const eng::TouchEvent& e) {
                      auto p = weakPanel.lock();
                      // Acts on the end of the touch, and only while both the dialog and the popup
                      // are there.
                      if (e.phase != eng::TouchPhase::Ended || !p || !Shown()) return;
                      CurrentManager.CurrentWrestler = Wrestler;
                      busy(retire ? "Retiring Wrestler..." : "Firing Wrestler...", 0.9, p);
                      // Plain copies are handed to the request, so its lambda needs no access to
                      // the popup. A missing ID becomes an empty string or 0.
                      const std::string managerID = CurrentManager.ManagerID.value_or("");
                      const long long wrestlerID = Wrestler->WrestlerID.value_or(0);
                      scope().request(
                          [managerID, wrestlerID] { return ServiceFireWrestler(managerID, wrestlerID); },
                          [this](const Outcome& o) {
                              // Back through start-up, which loads the stable without him.
                              leaveFor(o.failed ? scene::ServerError : scene::InitializeManagerFromServer);
                              removeSelf();
                          });
                  });
}

// The blue panel of Boost Max and Lower Age: BACK closes it at the first touch.
GUIModule::GroupPtr WrestlerDetailPopup::openOffer() {
    // The height of 330 is repeated in offerOk, openBoost and openLowerAge, which work out the
    // same upper edge of 315 for themselves. A new height must be set in all four.
    Dialog d = OpenDialog(DetailGroup, 0.7, "Blue", 330);
    auto panel = d.group;
    RoundButtonAt(panel, "Back", "BACK", 210, d.top + 215,
                  [panel = std::weak_ptr<eng::Group>(panel)](const eng::TouchEvent& e) {
                      GUIModule::ClosePopupOnTouch(panel.lock(), e.phase);
                  });
    return panel;
}

// Adds the confirm button to a panel made by openOffer. It checks the tap count and Shown()
// itself, so the onTap functions need only check their panel.
void WrestlerDetailPopup::offerOk(const GUIModule::GroupPtr& panel, std::function<void()> onTap) {
    // Gives 480 - 165 + 215 = 530, level with the BACK button of openOffer.
    const double y = 480 - 330.0 / 2 + 215;
    GUIModule::DisplayImage("images/ButtonCircleOk.png", 120, 120, 430, y, panel,
                            eng::TapListener([this, onTap = std::move(onTap)](const eng::TapEvent& e) {
                                if (e.numTaps == 1 && Shown()) onTap();
                                return true;
                            }));
    GUIModule::EmbossedLine(panel, "OK", 430, y + 72, 18);
}

// Shows either a refusal or a purchase question, chosen by the Bucks held at the moment of
// opening. Exactly 5 Bucks are enough to get the question.
void WrestlerDetailPopup::openBoost() {
    auto panel = openOffer();
    const double top = 480 - 330.0 / 2;
    std::weak_ptr<eng::Group> weakPanel = panel;
    if (CurrentManager.Bucks < 5) {
        // The blanks are the place for the picture. LineWithPicture needs at least two in a row
        // and takes the first such run.
        LineWithPicture(panel, "You do not have enough          to", top + 60, "images/Bucks.png");
        GUIModule::EmbossedLine(panel, "increase the Quorvane Training cap.", 320, top + 92, 22);
        // Nothing is bought here, so OK just closes the panel, as BACK does.
        offerOk(panel, [weakPanel] {
            if (auto p = weakPanel.lock()) p->removeSelf();
        });
        return;
    }
    LineWithPicture(panel, "Would you like to spend 5            ", top + 50, "images/Bucks.png");
    GUIModule::EmbossedLine(panel, "to increase the Quorvane Training", 320, top + 82, 22);
    GUIModule::EmbossedLine(panel, "cap by 10 for this wrestler?", 320, top + 114, 22);
    offerOk(panel, [this, weakPanel] {
        auto p = weakPanel.lock();
        if (!p) return;
        busy("Increasing Quorvane Training Cap...", 0.8, p);
        // The product name carries the wrestler's ID, as the request has no other argument to tell
        // whose cap is meant: ID 42 gives "TrainingCap42".
        const std::string product = "TrainingCap" + std::to_string(Wrestler->WrestlerID.value_or(0));
        scope().request([product] { return ServiceUseBucks(product); },
                        [this, weakPanel](const Outcome& o) {
                            // Without a reply the Bucks may be spent: reload by way of the error screen.
                            if (o.lost) return leaveFor(scene::ServerError);
                            // The local figures change only after a confirmed success: a cap of 60
                            // becomes 70 and 12 Bucks become 7. On a failure they stay as they
                            // were, and the panel closes in both cases.
                            if (!o.failed) {
                                Wrestler->MaxQuorvaneTraining += 10;
                                CurrentManager.Bucks -= 5;
                                redrawAgeAndPrices();
                            }
                            if (auto pn = weakPanel.lock()) pn->removeSelf();
                        },
                        2000);
    });
}

// Works like openBoost, but paid in credits. The price is taken once at opening, so the amount
// tested, shown and later deducted is the same.
void WrestlerDetailPopup::openLowerAge() {
    auto panel = openOffer();
    const double top = 480 - 330.0 / 2;
    const long long price = LowerAgePrice(*Wrestler);
    if (CurrentManager.Credits < price) {
        LineWithPicture(panel, "You do not have enough          to", top + 60, "images/SimpleCoin.png");
        GUIModule::EmbossedLine(panel, "lower the wrestler's age.", 320, top + 92, 22);
        // Without enough credits no OK button is added, which leaves BACK as the panel's one
        // button.
        return;
    }
    GUIModule::EmbossedLine(panel, "Would you like to spend", 320, top + 50, 22);
    GUIModule::EmbossedLine(panel, std::to_string(price) + " credits", 320, top + 82, 22, Palette::Yellow);
    GUIModule::EmbossedLine(panel, "to decrease this wrestler's age?", 320, top + 114, 22);
    std::weak_ptr<eng::Group> weakPanel = panel;
    offerOk(panel, [this, weakPanel, price] {
        auto p = weakPanel.lock();
        if (!p) return;
        busy("Fountain of Youth initializing...", 0.8, p);
        const long long id = Wrestler->WrestlerID.value_or(0);
        scope().request([id] { return ServiceAntiAgeWrestler(id); },
                        [this, weakPanel, price](const Outcome& o) {
                            // Without a reply the credits may already be spent and the age
                            // lowered, so nothing is changed locally.
                            if (o.lost) return leaveFor(scene::ServerError);
                            if (!o.failed) {
                                // Age, count and credits change together before the redraw, which
                                // works out the next offer from them: after going from 30 to 29
                                // the line offers 28.
                                Wrestler->Age -= 1;
                                Wrestler->CryoCount += 1;
                                CurrentManager.Credits -= price;
                                redrawAgeAndPrices();
                            }
                            if (auto pn = weakPanel.lock()) pn->removeSelf();
                        },
                        2000);
    });
}

}  // namespace game
