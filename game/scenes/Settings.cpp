/*
 * Lets the player switch sound and music, reset the account, or connect the device to another
 * account by its Recovery ID. Reset and restore follow the same path: a popup, a busy overlay, a
 * server request, then a callback that checks CurrentManager.ServerError first. When they succeed,
 * both go to the splash so that the account is loaded anew. The free functions at the end hold the
 * rules for the starting credits, the typed ID and the key that comes back.
 */
#include "game/scenes/Settings.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "engine/widgets/Switch.h"
#include "engine/widgets/TextField.h"
#include "game/classes/SlicePanel.h"
#include "game/config.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/sounds.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

constexpr double kSlideMs = 300;
constexpr size_t kMaxManagerIDLength = 128;
constexpr const eng::Color& kYellow = Palette::Yellow;

const std::vector<std::string> kSettingsHelp = {
    "Your Recovery ID lets you use this account on another device, or on this one after it has been "
    "reset. Write it down and keep it somewhere safe.",
    "Switch the sound effects and the music on and off here.",
    "Tap the Friends button to add friends to your friend list and compete with them.",
};

// A push button with a label over it.
void LabelledButton(const GUIModule::GroupPtr& g, const std::string& image, const std::string& overImage,
                    double w, double h, double x, double y, const std::string& label, double labelY,
                    GUIModule::ButtonHandler onEvent) {
    // The label is added after the button and so lies on top of it. With labelY equal to y it sits
    // on the button; the round popup buttons, 100 high at y = 530, put it at 595, 15 below their
    // edge.
    GUIModule::DisplayButtonWidget(image, overImage, w, h, x, y, g, std::move(onEvent));
    GUIModule::EmbossedLine(g, label, x, labelY, 18, Palette::White, eng::TextAlign::Center, 560);
}

// Button handlers are called for every phase of a touch; without this test an action would already
// run on the press.
bool IsRelease(const eng::TouchEvent& e) { return e.phase == eng::TouchPhase::Ended; }

// The display tree owns the popups and the scene keeps only weak references to them. resetting_
// and restoring_ keep each request from being sent twice.
class SettingsScene : public GameScene {
  private:
    void onCreate() override {
        standardFrame({.title = "Settings",
                       .titleY = 95,
                       .titleSize = 36,
                       .helpTitle = "Settings View Help",
                       .helpPages = kSettingsHelp,
                       .onBack = [this] { goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, kSlideMs); },
                       .backX = GUIModule::kRoundButtonRightX});

        // The values passed are panel centres. Measured from yMin the panels cover 120 to 290, 290
        // to 500 and 495 to 655, so making one taller means moving those below it.
        drawSwitches(yMin + 205);
        drawReset(yMin + 395);
        drawRestore(yMin + 575);
        drawSocial(yMin + 700);

        GUIModule::DisplayRoundButton(view(), "Friend", "FRIENDS", GUIModule::kRoundButtonRightX - 140,
                                      [this](const eng::TouchEvent& e) {
                                          if (!IsRelease(e) || leaving()) return;
                                          // Records where the Friends screen was opened from,
                                          // before the change of scene.
                                          LastScene = scene::Settings;
                                          goTo(scene::Friends, eng::SceneEffect::SlideLeft, kSlideMs);
                                      });
    }

    void drawSwitches(double cy) {
        SlicePanel(580, 170, 320, cy, "Blue").create(view());
        GUIModule::EmbossedLine(view(), "Sound", 150, cy - 45, 26, {1, 1, 1, 1}, eng::TextAlign::Left, 560);
        GUIModule::EmbossedLine(view(), "Music", 390, cy - 45, 26, {1, 1, 1, 1}, eng::TextAlign::Left, 560);
        // Only "1" counts as on. A flip turns the string over and ignores the state the switch
        // reports; the two stay in step because the switch starts from the same string. The new
        // value is stored at once.
        makeSwitch(110, cy - 45, SoundEnabled == "1", [](bool) {
            SoundEnabled = SoundEnabled == "1" ? "0" : "1";
            SetPreference(pref::SoundEnabled, SoundEnabled);
        });
        // Works like the sound switch, but music may be playing already, so it is also paused or
        // resumed on the spot.
        makeSwitch(350, cy - 45, MusicEnabled == "1", [](bool) {
            MusicEnabled = MusicEnabled == "1" ? "0" : "1";
            SetPreference(pref::MusicEnabled, MusicEnabled);
            if (MusicEnabled == "0")
                pauseMusic(gamebgmusic);
            else
                resumeMusic(gamebgmusic);
        });
        GUIModule::EmbossedLine(view(), "Recovery ID", 60, cy + 35, 24, {1, 1, 1, 1}, eng::TextAlign::Left,
                                560);
        GUIModule::EmbossedLine(view(), CurrentManager.RecoveryID, 240, cy + 35, 24, kYellow,
                                eng::TextAlign::Left, 340);
    }

    void makeSwitch(double x, double y, bool on, std::function<void(bool)> onFlip) {
        eng::Switch::Options o;
        o.sheetFile = "images/widgetcheckbox.png";
        o.width = 50;
        o.height = 50;
        o.on = on;
        // The widget passes itself and its state to the listener; this wrapper drops the widget,
        // so callers need only a function of the state.
        o.onChange = [onFlip = std::move(onFlip)](eng::Switch&, bool state) { onFlip(state); };
        auto sw = eng::Switch::create(std::move(o));
        sw->x = float(x);
        sw->y = float(y);
        view()->insert(sw);
    }

    void drawReset(double cy) {
        SlicePanel(580, 210, 320, cy, "Blue").create(view());
        GUIModule::EmbossedLine(view(), "A 'Reset' deletes all wrestlers, staff, cards and credits", 320,
                                cy - 75, 20, Palette::White, eng::TextAlign::Center, 560);
        GUIModule::EmbossedLine(view(), "allowing you to start over with 2000 credits or half your", 320,
                                cy - 50, 20, Palette::White, eng::TextAlign::Center, 560);
        GUIModule::EmbossedLine(view(), "best week in credits, whichever is higher", 320, cy - 25, 20,
                                Palette::White, eng::TextAlign::Center, 560);
        // The amount is worked out on the device from the best week, by the rule the lines above
        // describe, so that text and ResetStartingCredits have to change together.
        GUIModule::EmbossedLine(view(),
                                "Tap reset to start over with " +
                                    std::to_string(ResetStartingCredits(CurrentManager.BestWeek)) +
                                    " credits",
                                320, cy + 10, 22, kYellow, eng::TextAlign::Center, 560);
        LabelledButton(view(), "images/Button.png", "images/Button.png", 140, 40, 320, cy + 60, "RESET",
                       cy + 60, [this](const eng::TouchEvent& e) {
                           if (IsRelease(e)) openResetConfirmation();
                       });
    }

    void drawRestore(double cy) {
        SlicePanel(580, 160, 320, cy, "Blue").create(view());
        GUIModule::EmbossedLine(view(), "If you have an existing account and know the Recovery ID", 320,
                                cy - 50, 20, Palette::White, eng::TextAlign::Center, 560);
        GUIModule::EmbossedLine(view(), "you can connect this device to that account by tapping", 320,
                                cy - 25, 20, Palette::White, eng::TextAlign::Center, 560);
        GUIModule::EmbossedLine(view(), "the Restore button", 320, cy, 20, Palette::White,
                                eng::TextAlign::Center, 560);
        LabelledButton(view(), "images/Button.png", "images/Button.png", 140, 40, 320, cy + 42, "RESTORE",
                       cy + 42, [this](const eng::TouchEvent& e) {
                           if (IsRelease(e)) openRestorePopup();
                       });
    }

    void drawSocial(double y) {
        auto link = GUIModule::EmbossedLine(view(), config::SocialPageText, 320, y, 24, Palette::White,
                                            eng::TextAlign::Center, 560);
        link->addTapListener([](const eng::TapEvent& e) {
            // The second tap of a double tap arrives with a higher count and is ignored, so the
            // page opens once. Returning true marks the tap as handled.
            if (e.numTaps == 1) OpenWebAddress(config::SocialPageAddress);
            return true;
        });
        // The hint has its own listener for the same page, because the player may tap either line.
        auto hint = GUIModule::EmbossedLine(view(), "Tap to open in browser", 320, y + 30, 18, kYellow,
                                            eng::TextAlign::Center, 560);
        hint->addTapListener([](const eng::TapEvent& e) {
            if (e.numTaps == 1) OpenWebAddress(config::SocialPageAddress);
            return true;
        });
    }

    // ---- Reset ----------------------------------------------------------------------------

    void openResetConfirmation() {
        auto popup = eng::Group::create();
        view()->insert(popup);
        // The button handlers live inside the popup's own tree. A strong reference there would
        // form a cycle and keep the popup alive after its removal.
        std::weak_ptr<eng::Group> weak = popup;
        GUIModule::DrawModalBlocker(popup, 0.9);
        SlicePanel(420, 300, 320, 480, "Grey").create(popup);
        GUIModule::EmbossedLine(popup, "Are you sure that you want to reset", 320, 400, 22, {1, 1, 1, 1},
                                eng::TextAlign::Center, 390);
        GUIModule::EmbossedLine(popup, "your account? This can't be undone", 320, 430, 22, {1, 1, 1, 1},
                                eng::TextAlign::Center, 390);
        LabelledButton(popup, "images/ButtonCircleFire.png", "images/ButtonCircleFireDown.png", 100, 100, 220,
                       530, "RESET", 595, [this, weak](const eng::TouchEvent& e) {
                           // Ignores everything but the release, a second RESET while the first is
                           // under way, and a touch that arrives while the screen is being left.
                           if (!IsRelease(e) || resetting_ || leaving()) return;
                           auto p = weak.lock();
                           if (!p) return;
                           // Not cleared again: both outcomes in onResetDone leave this screen.
                           resetting_ = true;
                           GUIModule::ShowBusyOverlay(p, "Resetting Account...", 0.9);
                           request([] { return ServiceResetManager(); },
                                   [this](const Outcome&) { onResetDone(); });
                       });
        LabelledButton(popup, "images/ButtonCircleBack.png", "images/ButtonCircleBackDown.png", 100, 100, 420,
                       530, "CANCEL", 595, [weak](const eng::TouchEvent& e) {
                           // CANCEL needs no check for a running request of its own and just
                           // closes the popup, provided it still exists.
                           if (!IsRelease(e)) return;
                           if (auto p = weak.lock()) GUIModule::ClosePopupOnTouch(p, e.phase);
                       });
    }

    void onResetDone() {
        // The result is read from CurrentManager, not from the callback's argument. On success the
        // splash takes over, because the record in memory still describes the account before the
        // reset.
        if (CurrentManager.ServerError)
            showServerError();
        else
            goTo(scene::InitializeManagerFromServer, eng::SceneEffect::SlideLeft, kSlideMs);
    }

    // ---- Restore --------------------------------------------------------------------------

    void openRestorePopup() {
        auto popup = eng::Group::create();
        view()->insert(popup);
        // Kept as a member as well, because the popup is closed from several methods.
        restorePopup_ = popup;
        GUIModule::DrawModalBlocker(popup, 0.9);
        SlicePanel(440, 400, 320, 480, "Grey").create(popup);
        GUIModule::EmbossedLine(popup, "Enter the Recovery ID of the account", 320, 350, 22, {1, 1, 1, 1},
                                eng::TextAlign::Center, 400);
        GUIModule::EmbossedLine(popup, "you would like to use on this device", 320, 380, 22, {1, 1, 1, 1},
                                eng::TextAlign::Center, 400);

        // The OK button and its label get a group of their own, so one alpha value fades both
        // together.
        auto ok = eng::Group::create();
        popup->insert(ok);
        ok->alpha = 0.4f;
        std::weak_ptr<eng::Group> weakOk = ok;

        eng::TextField::Options fo;
        fo.width = 240;
        // The native field is given twice the height on Android.
        fo.height = PlatformName() == "Android" ? 60 : 30;
        fo.onEvent = [this, weakOk](eng::TextField& field, const eng::TextFieldEvent& e) {
            if (e.phase == eng::TextFieldPhase::Editing) {
                // Each edit is cleaned and written back, so the field shows exactly what would be
                // sent. Typing "ab-c1" leaves "ABC" in the field.
                typedID_ = RecoveryIDFromTyped(e.text);
                field.setText(typedID_);
                // OK lights up at exactly 10 letters. RecoveryIDFromTyped cuts off anything
                // longer, so the length can't go past that.
                if (auto o = weakOk.lock()) o->alpha = typedID_.size() == 10 ? 1.0f : 0.4f;
            } else if (e.phase == eng::TextFieldPhase::Submitted) {
                // Submitting from the keyboard only takes the focus away; the restore still needs
                // a tap on OK.
                field.blur();
            }
        };
        auto field = eng::TextField::create(std::move(fo));
        field->x = 320;
        field->y = 445;
        popup->insert(field);
        field_ = field;
        // Clears what an earlier opening left behind. Otherwise OK would accept the old ID while
        // the new field is still empty.
        typedID_.clear();

        LabelledButton(ok, "images/ButtonCircleOk.png", "images/ButtonCircleOkDown.png", 100, 100, 220, 550,
                       "OK", 615, [this](const eng::TouchEvent& e) {
                           // The fading is only visual and the button still receives touches, so
                           // the length is tested again here.
                           if (IsRelease(e) && typedID_.size() == 10) startRestore();
                       });
        LabelledButton(popup, "images/ButtonCircleBack.png", "images/ButtonCircleBackDown.png", 100, 100, 420,
                       550, "CANCEL", 615, [this](const eng::TouchEvent& e) {
                           // Passes the touch along, so that the popup closes by way of
                           // ClosePopupOnTouch and not at once.
                           if (IsRelease(e)) closeRestorePopup(&e);
                       });
        field->focus();
    }

    // From a touch on one of its buttons, that touch must not also tap the screen beneath.
    void closeRestorePopup(const eng::TouchEvent* touch = nullptr) {
        // The field gives up the focus before its popup goes, so that text input does not outlast
        // it.
        if (auto f = field_.lock()) f->blur();
        field_.reset();
        // Does nothing if the popup is already gone, so a repeated call is harmless.
        if (auto p = restorePopup_.lock()) {
            if (touch)
                GUIModule::ClosePopupOnTouch(p, touch->phase);
            else
                p->removeSelf();
        }
        restorePopup_.reset();
    }

    void startRestore() {
        if (restoring_ || leaving()) return;
        restoring_ = true;
        // A copy, because the request runs later and typedID_ belongs to the input field and can
        // change.
        const std::string recoveryID = typedID_;
        closeRestorePopup();
        busy_ = GUIModule::ShowBusyOverlay(view(), "Connecting to Account...", 0.9);
        // The recovered key is read from CurrentManager.ManagerID, the same field that holds the
        // current one, so the present value is set aside in case nothing usable comes back.
        keptManagerID_ = CurrentManager.ManagerID;
        // Asked 2 s after OK; leaving meanwhile asks nothing.
        request([recoveryID] { return ServiceRecoverManager(recoveryID); },
                [this](const Outcome&) { onRestoreDone(); }, 2000);
    }

    void onRestoreDone() {
        // Cleared first, because after a failed attempt the player stays on this screen and may
        // try another ID.
        restoring_ = false;
        if (auto busy = busy_.lock()) busy->removeSelf();
        busy_.reset();

        // Checked before the key: after a failed operation the key field says nothing about
        // whether the account exists.
        if (CurrentManager.ServerError) {
            showServerError();
            return;
        }
        // Tested before anything is stored, so that a bad answer can't replace the saved key and
        // cut the player off from his account.
        if (!UsableRecoveredManagerID(CurrentManager.ManagerID)) {
            // Nothing usable came back: the account in use stays.
            CurrentManager.ManagerID = keptManagerID_;
            showNoAccountNotice();
            return;
        }
        // The check above has ruled out a missing value, so it can be dereferenced. The key goes
        // into the global and into the preferences, and only then does the splash run, which
        // chooses the account key.
        ManagerID = *CurrentManager.ManagerID;
        SetPreference(pref::ManagerID, ManagerID);
        goTo(scene::InitializeManagerFromServer, eng::SceneEffect::SlideLeft, kSlideMs);
    }

    void showNoAccountNotice() {
        auto notice = eng::Group::create();
        view()->insert(notice);
        std::weak_ptr<eng::Group> weak = notice;
        GUIModule::DrawModalBlocker(notice, 0.9);
        const auto lines =
            TextToLines("Sorry, no account could be retrieved using this Recovery ID", "Lato-Bold", 20, 380);
        // The box grows with the text: two lines give 90 + 48 = 138, so it runs from 411 to 549,
        // with text at 437 and 461. NEXT is centred on the lower edge.
        const double h = 90 + 24.0 * double(lines.size());
        GUIModule::DrawRectangle(320, 480, 420, h, 12, {0.15f, 0.15f, 0.15f, 1}, 2, {0.6f, 0.6f, 0.6f, 1},
                                 notice);
        const double top = 480 - h / 2;
        for (size_t i = 0; i < lines.size(); ++i)
            GUIModule::EmbossedLine(notice, lines[i], 320, top + 26 + 24.0 * double(i), 20, Palette::White,
                                    eng::TextAlign::Center, 560);
        // NEXT acts once, at the first touch; the notice keeps that touch's tap off the screen.
        auto acted = std::make_shared<bool>(false);
        LabelledButton(notice, "images/ButtonCircleNext.png", "images/ButtonCircleNextDown.png", 90, 90, 320,
                       480 + h / 2, "NEXT", 480 + h / 2 + 55, [this, weak, acted](const eng::TouchEvent& e) {
                           // Before the first press nothing gets through. After it, every phase of
                           // the touch reaches ClosePopupOnTouch, while the part below the *acted
                           // test runs a single time.
                           if (!*acted && e.phase != eng::TouchPhase::Began) return;
                           if (auto n = weak.lock()) GUIModule::ClosePopupOnTouch(n, e.phase);
                           if (*acted) return;
                           *acted = true;
                           closeRestorePopup();
                       });
    }

    // Weak, because the view owns these objects: once they are removed, lock() returns null and
    // the code that uses them skips its work.
    std::weak_ptr<eng::Group> busy_, restorePopup_;
    std::weak_ptr<eng::TextField> field_;
    std::string typedID_;
    // The key in use before the restore, put back when the answer holds no usable one.
    std::optional<std::string> keptManagerID_;
    bool resetting_ = false, restoring_ = false;
};

}  // namespace

long long ResetStartingCredits(long long bestWeek) {
    // Half is rounded up: a best week of 7001 gives 3501. A week of 4000 gives 2000, the same as
    // the minimum, and a negative one counts as 0, so the result is never below 2000.
    const long long half = bestWeek >= 0 ? (bestWeek + 1) / 2 : 0;
    return half > 2000 ? half : 2000;
}

std::string RecoveryIDFromTyped(const std::string& typed) {
    std::string out;
    for (char c : typed) {
        // Counts the letters kept, not the characters typed, so skipped digits, blanks and dashes
        // don't use up any of the 10 places.
        if (out.size() == 10) break;
        // Letters are compared by range, not through the locale, so only A to Z in either case
        // pass; accented letters and other bytes are dropped.
        if (c >= 'a' && c <= 'z')
            out += char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            out += c;
    }
    return out;
}

bool UsableRecoveredManagerID(const std::optional<std::string>& id) {
    // A key of 128 bytes still passes, one of 129 does not. The missing value is tested first,
    // since the other tests look inside it.
    if (!id || id->empty() || id->size() > kMaxManagerIDLength) return false;
    // Read as unsigned, because with a signed char the bytes from 0x80 up would be negative and
    // count as control characters. As it is, only those below 0x20 and 0x7f are refused.
    for (unsigned char c : *id)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::unique_ptr<eng::Scene> MakeScene_Settings() { return std::make_unique<SettingsScene>(); }

}  // namespace game
