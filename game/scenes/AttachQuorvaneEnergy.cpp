/*
 * Shows the manager's wrestlers in a carousel and attaches one Quorvane Energy to the centred one.
 * The AttachPrompt hook opens a yes/no dialog; YES sends the request, and the answer either shows
 * the server error or updates the local state and returns to the main menu. dialog_ and busy_
 * guard this path: an open dialog blocks a second prompt, and busy_ blocks a second request.
 */
#include "game/scenes/AttachQuorvaneEnergy.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/classes/MainMenuWrestler.h"
#include "game/classes/SwipeCarousel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

// kTitleLead and kTitleGap must stay exact beginnings of kTitle, without and with the run of
// blanks; their measured widths tell where the picture goes.
constexpr const char* kTitle = "Select Wrestler to Attach               to";
constexpr const char* kTitleLead = "Select Wrestler to Attach";
constexpr const char* kTitleGap = "Select Wrestler to Attach               ";
constexpr double kTitleSize = 30, kTitleMaxWidth = 560, kTitleY = 90;

class AttachQuorvaneEnergyScene : public GameScene {
  private:
    void onCreate() override {
        standardFrame({.title = kTitle,
                       .titleY = kTitleY,
                       .titleSize = kTitleSize,
                       .onBack = [this] { goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300); },
                       .backX = GUIModule::kRoundButtonRightX});
        drawEnergyInTitle();
        GUIModule::EmbossedLine(view(), "Remember, after you attach Quorvane Energy to a", 320, yMax - 215,
                                22);
        GUIModule::EmbossedLine(view(), "wrestler he will age 1 year every 75 matches", 320, yMax - 187, 22);

        // Acts when the touch ends, and not while the screen is leaving or a dialog is already
        // open.
        scope().install(AttachPrompt, [this](const eng::TouchEvent& e) {
            if (e.phase == eng::TouchPhase::Ended && !leaving() && !dialog_) confirm();
        });
    }

    // The energy's picture stands in the run of blanks before the title's last word.
    void drawEnergyInTitle() {
        const float whole = eng::measureText("Lato-Bold", float(kTitleSize), kTitle).width;
        const float lead = eng::measureText("Lato-Bold", float(kTitleSize), kTitleLead).width;
        const float gap = eng::measureText("Lato-Bold", float(kTitleSize), kTitleGap).width;
        // The title is centred on 320 and is taken to shrink to the maximum width. With widths
        // whole 700, lead 400 and gap 600, shrink is 0.8, the middle of the blanks lies 500 - 350
        // = 150 right of centre, and x is 320 + 120 = 440.
        const double shrink = whole > kTitleMaxWidth ? kTitleMaxWidth / whole : 1.0;
        const double x = 320 + ((lead + gap) / 2 - whole / 2) * shrink;
        GUIModule::DisplayImage("images/QuorvaneRecovery.png", 38, 95, x, yMin + kTitleY, view());
    }

    void onShow(eng::ScenePhase phase) override {
        // Built once, just before the first show; a later show finds carousel_ set and keeps the
        // tiles.
        if (phase != eng::ScenePhase::Will || carousel_) return;
        auto row = eng::Group::create();
        view()->insert(row);
        // The swipe band (y 290-590) ends above the centred tile's ATTACH (y 594-626), so every
        // part of that button takes its touch.
        carousel_ =
            std::make_unique<SwipeCarousel>(row, SwipeCarousel::Options{.bandY = 440, .bandHeight = 300});
        for (const auto& wrestler : CurrentManager.Wrestlers) {
            // An empty entry gets neither a carousel item nor a tile, so the two stay in step,
            // though a tile's index may differ from the wrestler's place in the list.
            if (!wrestler) continue;
            auto tile = std::make_shared<MainMenuWrestler>(wrestler, true);
            tile->create(carousel_->addItem());
            tiles_.push_back(tile);
        }
        carousel_->start(1);
    }

    void onLeave() override { teardown(); }
    void onDestroy() override { teardown(); }

    // Called on leaving and again on destruction, so it must bear repeating, and it must cope with
    // a screen that was never shown and has no carousel.
    void teardown() {
        if (carousel_ && carousel_->band()) carousel_->band()->removeAllListeners();
    }

    WrestlerPtr centredWrestler() const {
        if (!carousel_ || tiles_.empty()) return nullptr;
        // The carousel counts its items from 1 and the vector from 0: centre 3 is tiles_[2]. The
        // test above keeps an empty list from being indexed.
        return tiles_[size_t(carousel_->centre() - 1)]->Wrestler;
    }

    void confirm() {
        dialog_ = eng::Group::create();
        view()->insert(dialog_);
        GUIModule::DrawModalBlocker(dialog_, 0.7);
        GUIModule::DrawRectangle(320, 480, 420, 300, 12, {0.35f, 0.35f, 0.38f, 1}, 3, {0.85f, 0.85f, 0.9f, 1},
                                 dialog_);
        GUIModule::EmbossedLine(dialog_, "Are you sure that you want to attach", 320, 385, 24)
            ->setMaxWidth(400);
        GUIModule::EmbossedLine(dialog_, "Quorvane Energy to this wrestler?", 320, 417, 24)->setMaxWidth(400);

        // The NO callback holds the dialog weakly: the button belongs to the dialog, and a strong
        // reference there could keep the dialog alive through its own child.
        std::weak_ptr<eng::Group> weak = dialog_;
        GUIModule::DisplayButtonWidget("images/ButtonCircleOk.png", "images/ButtonCircleOkDown.png", 120, 120,
                                       220, 510, dialog_, [this](const eng::TouchEvent& e) {
                                           if (e.phase == eng::TouchPhase::Ended) attach();
                                       });
        GUIModule::EmbossedLine(dialog_, "YES", 220, 585, 18);
        GUIModule::DisplayButtonWidget("images/ButtonCircleNo.png", "images/ButtonCircleNoDown.png", 120, 120,
                                       420, 510, dialog_, [this, weak](const eng::TouchEvent& e) {
                                           // NO does nothing once the request is out, so the
                                           // dialog and its busy overlay stay until the answer
                                           // closes them.
                                           if (e.phase != eng::TouchPhase::Ended || busy_) return;
                                           GUIModule::ClosePopupOnTouch(weak.lock(), e.phase);
                                           dialog_.reset();
                                       });
        GUIModule::EmbossedLine(dialog_, "NO", 420, 585, 18);
    }

    void attach() {
        if (busy_ || leaving()) return;
        WrestlerPtr chosen = centredWrestler();
        // With no wrestler to choose, busy_ is still false, so NO can close the dialog.
        if (!chosen) return;
        busy_ = true;
        // The request is given no wrestler, so the choice has to be in CurrentWrestler before it
        // goes out.
        CurrentManager.CurrentWrestler = chosen;
        GUIModule::ShowBusyOverlay(dialog_, "Attaching Quorvane Energy...", 0.9);
        // The chosen wrestler travels with the callback, so the answer marks that one even if
        // CurrentWrestler changes meanwhile.
        request([] { return ServiceAttachWrestler(); }, [this, chosen](const Outcome&) { answered(chosen); });
    }

    void answered(const WrestlerPtr& chosen) {
        // The dialog goes first, for either outcome, so it does not cover the error message.
        if (dialog_) dialog_->removeSelf();
        dialog_.reset();
        if (CurrentManager.ServerError) return showServerError();
        // Local values follow only after a successful answer; on an error the energy count and the
        // wrestler stay unchanged.
        CurrentManager.QuorvaneEnergy -= 1;
        chosen->IgnoreEnergy = true;
        goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
    }

    std::unique_ptr<SwipeCarousel> carousel_;
    std::vector<std::shared_ptr<MainMenuWrestler>> tiles_;
    std::shared_ptr<eng::Group> dialog_;
    bool busy_ = false;
    // The hook outlives the screen; it acts only while this is alive.
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_AttachQuorvaneEnergy() {
    // Each call gives a new scene that the caller owns; its carousel is filled when it is first
    // shown.
    return std::make_unique<AttachQuorvaneEnergyScene>();
}

}  // namespace game
