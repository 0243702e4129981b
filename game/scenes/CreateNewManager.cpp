/*
 * Runs the first-time setup as a chain of steps, with step_ saying which one is current. The
 * welcome panel leads to the name step, whose NEXT sends the name to the server; a taken name
 * shows a notice that leads back to the name step, an accepted one loads the manager and ends in
 * the done panel and the main menu. Server results are read from CurrentManager, not from the
 * request's Outcome. Late or repeated taps are dropped because the button handlers compare step_
 * before acting.
 */
#include "game/scenes/CreateNewManager.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "engine/widgets/TextField.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

constexpr double kSlideMs = 500;
constexpr const eng::Color& kYellow = Palette::Yellow;

// A new manager starts every tutorial afresh. The fire advice and the rating prompt are about
// the device, not the account, so they stay.
const char* const kTutorialFlags[] = {
    "FirstTimeMessage_StoreManagerCards",
    "FirstTimeMessage_StoreWrestlerCards",
    "FirstTimeMessage_StoreChoice",
    "FirstTimeMessage_Staff",
    "FirstTimeMessage_Friends",
    "FirstTimeMessage_GetMatchup",
    "FirstTimeMessage_ServerError",
    "FirstTimeMessage_Settings",
    "FirstTimeMessage_SetupMatch",
    "FirstTimeMessage_MainMenu",
    "FirstTimeMessage_Trophies",
    "FirstTimeMessage_WrestlingMatch",
    "FirstTimeMessage_AmateurDivision",
    "FirstTimeMessage_SemiProDivision",
    "FirstTimeMessage_ProfessionalDivision",
    "FirstTimeMessage_SuperstarDivision",
    "FirstTimeMessage_WorldRankings",
    "FirstTimeMessage_WorldRankings_Wrestlers",
    "FirstTimeMessage_ShowAvailableRecruits",
    "FirstTimeMessage_HiredARecruit",
    "FirstTimeMessage_InstantRecovery",
    "FirstTimeMessage_SkillImprovement",
    "FirstTimeMessage_AntiAging",
    "FirstTimeMessage_CreditBonus",
    "FirstTimeMessage_Sponsorship",
    "FirstTimeMessage_MatchBonus",
};

using GroupPtr = std::shared_ptr<eng::Group>;

// Keeps the whole flow in one scene: the panels are groups in view(), and the group members hold
// those that a later step has to remove.
class CreateNewManagerScene : public GameScene {
  private:
    void onCreate() override {
        standardFrame({});
        // The flags are cleared on entry, before any name has been accepted, so giving up midway
        // resets the tutorials too.
        for (const char* flag : kTutorialFlags) RemovePreference(flag);
        showWelcome();
    }

    // Creating and Loading are waits for the server, during which no button here acts; Leaving
    // means that a scene change has been asked for.
    enum class Step { Welcome, Name, Creating, NameInUse, Loading, Done, Leaving };

    // A grey panel that waits delayMs beyond the right edge, then slides to its place. Its
    // contents go into the returned group at their final canvas positions.
    GroupPtr slideInPanel(double width, double height, double cx, double cy, double delayMs) {
        auto holder = eng::Group::create();
        // The holder is shifted, not its contents. A panel 600 wide centred at 320 has its left
        // edge at 20, so the holder starts at xMax and that edge at xMax + 20; the tween to x = 0
        // then brings everything to the positions it was drawn at.
        holder->x = float(xMax - (cx - width / 2) + 20);
        view()->insert(holder);
        SlicePanel panel(width, height, cx, cy, "Grey");
        panel.create(holder);
        eng::TweenProps slide;
        slide.x = 0;
        slide.time = kSlideMs;
        slide.delay = delayMs;
        eng::Transition::to(holder, slide, eng::easing::outQuad);
        return holder;
    }

    void line(const GroupPtr& into, const std::string& text, double y,
              const eng::Color& color = {1, 1, 1, 1}) {
        GUIModule::DisplayEmbossedText({.text = text,
                                        .x = 320,
                                        .y = y,
                                        .font = "Lato-Bold",
                                        .fontSize = 30,
                                        .color = color,
                                        .maxWidth = 560,
                                        .DisplayGroup = into});
    }

    // The rectangular NEXT of the welcome and done panels; acts on a single tap.
    void nextHotSpot(const GroupPtr& into, double y, std::function<void()> onTap) {
        GUIModule::DisplayImage("images/Button.png", 200, 44, 320, y, into,
                                eng::TapListener([onTap](const eng::TapEvent& e) {
                                    if (e.numTaps == 1) onTap();
                                    return true;
                                }));
        GUIModule::DisplayEmbossedText(
            {.text = "NEXT", .x = 320, .y = y, .font = "Lato-Bold", .fontSize = 18, .DisplayGroup = into});
    }

    void showWelcome() {
        step_ = Step::Welcome;
        welcome_ = slideInPanel(600, 380, 320, 480, 300);
        line(welcome_, "Welcome to Quorvane Wrestling where", 480 - 130);
        line(welcome_, "you build your wrestling dream team and", 480 - 85);
        line(welcome_, "battle managers from all over the world!", 480 - 40);
        line(welcome_, "Tap Next to begin", 480 + 20, kYellow);
        // The check stops a second tap from starting the name step again while the panel slides
        // out.
        nextHotSpot(welcome_, 480 + 110, [this] {
            if (step_ == Step::Welcome) showNameStep();
        });
    }

    // Reached from the welcome panel and again from the name-in-use notice, so it first clears
    // what either path left: the welcome panel slides away, the notice and the busy overlay go at
    // once. It then builds a new panel, field and NEXT button with an empty name.
    void showNameStep() {
        step_ = Step::Name;
        if (welcome_) {
            auto leaving = welcome_;
            // Reset before the tween starts, so that a later return to this step does not animate
            // the old panel again.
            welcome_.reset();
            eng::TweenProps out;
            out.x = float(-xMax);
            out.time = kSlideMs;
            out.delay = 100;
            std::weak_ptr<eng::Group> weak = leaving;
            // The panel is gone after 100 + 500 = 600 ms, before the name panel starts to move at
            // 700. The callback holds the group weakly and does nothing if it no longer exists.
            eng::Transition::to(leaving, out, eng::easing::inQuad, [weak] {
                if (auto g = weak.lock()) g->removeSelf();
            });
        }
        if (notice_) notice_->removeSelf(), notice_.reset();
        if (busy_) busy_->removeSelf(), busy_.reset();

        const double cy = yMin + 260;
        namePanel_ = slideInPanel(420, 170, 320, cy, 700);
        GUIModule::DisplayEmbossedText({.text = "Enter your Manager Name",
                                        .x = 320,
                                        .y = cy - 40,
                                        .font = "Lato-Bold",
                                        .fontSize = 20,
                                        .DisplayGroup = namePanel_});
        eng::TextField::Options fieldOptions;
        fieldOptions.width = 240;
        fieldOptions.height = PlatformName() == "Android" ? 60 : 30;
        fieldOptions.onEvent = GUIModule::NameFieldHandler([this](const std::string& text) {
            typed_ = text;
            // This takes more than three bytes after trimming: "Bob" leaves NEXT dim, "Anna"
            // lights it.
            setNextLit(trimString(typed_).size() > 3);  // bytes, as the server counts them
        });
        field_ = eng::TextField::create(fieldOptions);
        field_->x = 320;
        field_->y = float(cy + 20);
        namePanel_->insert(field_);
        field_->focus();

        // On a second pass the button of the first is still there, only faded to nothing, and has
        // to go before a new one takes its place.
        if (next_.button) next_.removeSelf();
        typed_.clear();
        next_ = GUIModule::DisplayRoundButton(view(), "Next", "NEXT", GUIModule::kRoundButtonRightX,
                                              [this](const eng::TouchEvent& e) {
                                                  if (e.phase == eng::TouchPhase::Ended) onNameNext();
                                              });
        setNextLit(false);
    }

    // Keeps flag and look together: nextLit_ is what onNameNext tests, while the alpha only shows
    // it to the player. The null checks allow for a button not yet made.
    void setNextLit(bool lit) {
        nextLit_ = lit;
        const float a = lit ? 1.0f : 0.4f;
        if (next_.button) next_.button->alpha = a;
        if (next_.caption) next_.caption->alpha = a;
    }

    void onNameNext() {
        if (step_ != Step::Name || !nextLit_) return;
        // The field's own text comes first, with typed_ as the fallback, and it must be read
        // before the field is removed below.
        name_ = trimString(field_ ? field_->text() : typed_);
        if (field_) {
            field_->blur();
            field_->removeSelf();
            field_.reset();
        }
        if (namePanel_) namePanel_->removeSelf(), namePanel_.reset();
        // The button is hidden, not removed: this code runs inside its touch handler, and
        // showNameStep removes it if a name has to be entered again.
        next_.button->alpha = 0;
        next_.caption->alpha = 0;
        startCreate();
    }

    void startCreate() {
        step_ = Step::Creating;
        busy_ = GUIModule::ShowBusyOverlay(view(), "Creating Manager...", 0, 320, yMax - 200);
        const std::string name = name_;
        request([name] { return ServiceCreateManager(name); }, [this](const Outcome&) { onCreated(); }, 2000);
    }

    void onCreated() {
        // Checked before UniqueName, so that a failed call is not taken for a name in use.
        if (CurrentManager.ServerError) {
            step_ = Step::Leaving;
            goTo(scene::ServerError, eng::SceneEffect::SlideLeft, 700);
            return;
        }
        // The busy overlay stays up across the load; onLoaded removes it when the load succeeds.
        if (CurrentManager.UniqueName == true) {
            step_ = Step::Loading;
            request([] { return LoadManagerDetailsFromServer(); }, [this](const Outcome&) { onLoaded(); },
                    100);
            return;
        }
        showNameInUse();
    }

    void onLoaded() {
        if (CurrentManager.ServerError) {
            step_ = Step::Leaving;
            showServerError();
            return;
        }
        if (busy_) busy_->removeSelf(), busy_.reset();
        showDone();
    }

    // Puts the notice up while the busy overlay still exists; showNameStep removes both when NEXT
    // is released.
    void showNameInUse() {
        step_ = Step::NameInUse;
        notice_ = eng::Group::create();
        view()->insert(notice_);
        GUIModule::DrawModalBlocker(notice_, 0.9, 3);
        GUIModule::DrawRectangle(320, yMin + 480, 460, 280, 20, {0.5f, 0.5f, 0.5f, 1}, 3,
                                 {0.9f, 0.9f, 0.9f, 1}, notice_);
        // std::pair deduces const char* from both literals, so the two entries share one type
        // despite their different lengths, as the braced list requires.
        for (auto [text, y] : {std::pair{"Sorry but this name is in use.", yMin + 400},
                               std::pair{"Please try again", yMin + 435}}) {
            GUIModule::DisplayEmbossedText({.text = text,
                                            .x = 320,
                                            .y = y,
                                            .font = "Lato-Bold",
                                            .fontSize = 24,
                                            .maxWidth = 420,
                                            .DisplayGroup = notice_});
        }
        GUIModule::DisplayButtonWidget("images/ButtonCircleNext.png", "images/ButtonCircleNextDown.png", 120,
                                       120, 320, yMin + 520, notice_, [this](const eng::TouchEvent& e) {
                                           if (e.phase == eng::TouchPhase::Ended && step_ == Step::NameInUse)
                                               showNameStep();
                                       });
        GUIModule::DisplayEmbossedText({.text = "NEXT",
                                        .x = 320,
                                        .y = yMin + 592,
                                        .font = "Lato-Bold",
                                        .fontSize = 18,
                                        .DisplayGroup = notice_});
    }

    void showDone() {
        step_ = Step::Done;
        auto done = slideInPanel(600, 380, 320, 480, 300);
        line(done, "You are all setup and ready to begin.", 480 - 130);
        line(done, "We've given you a Diamond quality recruit", 480 - 85);
        line(done, "and 1000 credits to get started", 480 - 40);
        line(done, "Tap Next to begin", 480 + 20, kYellow);
        nextHotSpot(done, 480 + 110, [this] {
            if (step_ != Step::Done) return;
            // Set before goTo so that a further tap is ignored, and put back if goTo refuses, or
            // NEXT would stay dead.
            step_ = Step::Leaving;
            if (!goTo(scene::GameMainMenu)) step_ = Step::Done;
        });
    }

    Step step_ = Step::Welcome;
    GroupPtr welcome_, namePanel_, notice_, busy_;
    std::shared_ptr<eng::TextField> field_;
    GUIModule::RoundButton next_;
    bool nextLit_ = false;
    std::string typed_;
    std::string name_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_CreateNewManager() { return std::make_unique<CreateNewManagerScene>(); }

}  // namespace game
