/*
 * Shows a scrolling list of managers with their weekly credits and ranking, and lets the player
 * add a friend by name. The rows are built from CurrentManager.AllManagerFriends, and tapping one
 * opens that manager's wrestlers through CompeteScene. ADD FRIEND opens a dialog whose OK sends
 * the typed name; the dialog closes whatever the answer, but the list is redrawn only after a
 * success. dialog_ doubles as the flag that blocks BACK and the rows while the dialog is up, and
 * busy_ blocks a second send.
 */
#include "game/scenes/Friends.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/widgets/TextField.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/CompeteScene.h"

namespace game {
namespace {

// A row's panel is 84 high and centred at 45, so it covers 3 to 87 of its 90 and leaves a gap of 6
// before the next.
constexpr double kRowSpacing = 90;
constexpr double kListWidth = 600;

const std::vector<std::string> kHelp = {
    "Compare yourself with your friends in the credits earned this week.",
    "Tap ADD FRIEND to add a friend. You need your friend's manager name.",
    "Tap a manager in the list to see all of his wrestlers.",
};

class FriendsScene : public CompeteScene {
  private:
    void onCreate() override {
        back_ = standardFrame({.helpTitle = "Friend View Help",
                               .helpPages = kHelp,
                               .onBack = [this] { goBack(); },
                               .backX = GUIModule::kRoundButtonRightX});
        add_ =
            GUIModule::DisplayRoundButton(view(), "Friend", "ADD FRIEND", GUIModule::kRoundButtonRightX - 140,
                                          [this](const eng::TouchEvent& e) {
                                              if (e.phase == eng::TouchPhase::Ended) openDialog();
                                          });

        const double top = yMin + 60;
        GUIModule::PlainLine(view(), "Manager Name", 40, top + 20, 18, Palette::White, eng::TextAlign::Left);
        GUIModule::PlainLine(view(), "Weekly Credits", 440, top + 20, 18, Palette::White,
                             eng::TextAlign::Right);
        GUIModule::PlainLine(view(), "Ranking", 600, top + 20, 18, Palette::White, eng::TextAlign::Right);
        // The area runs from top + 45 down to 165 above yMax, so its height follows that of the
        // display.
        list_ = GUIModule::ScrollArea(20, top + 45, kListWidth, yMax - 165 - (top + 45));
        view()->insert(list_);
        drawList();
    }

    void goBack() {
        if (dialog_) return;
        // With LastScene empty there is no earlier scene to name, so BACK leads to the hub.
        goTo(LastScene.empty() ? scene::GameMainMenu : LastScene.c_str());
    }

    // Rebuilds the rows from scratch, so it serves both the first display and the refresh after a
    // friend was added. An empty list leaves no rows and a content height of 0.
    void drawList() {
        if (rows_) rows_->removeSelf();
        rows_ = eng::Group::create();
        list_->insertContent(rows_);
        int index = 0;
        for (const ManagerFriend& f : CurrentManager.AllManagerFriends) {
            const bool own = f.ManagerName == CurrentManager.ManagerName;
            auto row = eng::Group::create();
            row->y = float(kRowSpacing * index);
            rows_->insert(row);
            SlicePanel(590, 84, kListWidth / 2, 45, own ? "Blue" : "Grey").create(row);
            auto area =
                GUIModule::DrawRectangle(kListWidth / 2, 45, 590, 84, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 1}, row);
            area->isHitTestable = true;
            // The handler keeps its own copy of the name, since the reference f does not outlive
            // the loop.
            area->addTapListener([this, name = f.ManagerName](const eng::TapEvent&) {
                if (!dialog_) showManagerWrestlers(name);
                return true;
            });
            // The player's own row has the name alone, larger and centred in height; the others
            // add the time since the last login below it.
            if (own) {
                GUIModule::PlainLine(row, f.ManagerName, 22, 45, 28, Palette::White, eng::TextAlign::Left,
                                     300);
            } else {
                GUIModule::PlainLine(row, f.ManagerName, 22, 28, 24, Palette::White, eng::TextAlign::Left,
                                     300);
                GUIModule::PlainLine(row, "Last Login: " + Min2Day(f.MinutesSinceLastLogin) + " ago", 22, 62,
                                     18, Palette::BlueGrey, eng::TextAlign::Left, 400);
            }
            auto credits = GUIModule::PlainLine(row, std::to_string(f.WeeklyCredits), 420, 45, 24,
                                                Palette::White, eng::TextAlign::Right);
            // The coin follows the number's drawn width, with any shrinking in xScale counted: a
            // number 60 wide ends at 420 and begins at 360, so the coin's centre is at 342 and its
            // right edge at 354.
            GUIModule::DisplayImage("images/SimpleCoin.png", 24, 24,
                                    420 - credits->width * credits->xScale - 18, 45, row);
            GUIModule::PlainLine(row, "#" + std::to_string(f.Ranking), 580, 45, 24, Palette::White,
                                 eng::TextAlign::Right);
            ++index;
        }
        // index now equals the number of rows: three rows give a content height of 270.
        list_->setContentSize(float(kListWidth), float(kRowSpacing * index));
    }

    // Builds the dialog afresh each time, with no text and OK unlit. The guard keeps a second
    // dialog from overwriting dialog_, which closeDialog needs to remove the first.
    void openDialog() {
        if (dialog_ || leaving()) return;
        typed_.clear();
        // The dialog's own buttons take the places of the screen's.
        back_.setVisible(false);
        add_.setVisible(false);
        dialog_ = eng::Group::create();
        view()->insert(dialog_);
        GUIModule::DrawModalBlocker(dialog_, 0.7);
        const double cy = yMin + 300;
        SlicePanel(460, 200, 320, cy, "Grey").create(dialog_);
        GUIModule::DisplayEmbossedText({.text = "Enter the Manager Name you would like to add",
                                        .x = 320,
                                        .y = cy - 50,
                                        .fontSize = 20,
                                        .maxWidth = 420,
                                        .DisplayGroup = dialog_});
        eng::TextField::Options options;
        options.width = 240;
        options.height = PlatformName() == "Android" ? 60 : 30;
        options.maxLength = kMaxFriendNameLength;
        options.onEvent = GUIModule::NameFieldHandler([this](const std::string& text) {
            typed_ = text;
            // Counted in bytes, as typed: three blanks light it too.
            setOkLit(typed_.size() >= 3);
        });
        field_ = eng::TextField::create(options);
        field_->x = 320;
        field_->y = float(cy + 20);
        dialog_->insert(field_);
        field_->focus();

        ok_ = GUIModule::DisplayRoundButton(dialog_, "Ok", "OK", GUIModule::kRoundButtonRightX - 140,
                                            [this](const eng::TouchEvent& e) {
                                                if (e.phase == eng::TouchPhase::Ended) addFriend();
                                            });
        setOkLit(false);
        GUIModule::DisplayRoundButton(dialog_, "Back", "CANCEL", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended) closeDialog();
                                      });
    }

    // okLit_ is what addFriend tests; the alpha just shows it. This has to run after ok_ is
    // assigned, or the new button would not be dimmed.
    void setOkLit(bool lit) {
        okLit_ = lit;
        const float a = lit ? 1.0f : 0.4f;
        if (ok_.button) ok_.button->alpha = a;
        if (ok_.caption) ok_.caption->alpha = a;
    }

    // Does nothing when the field is already gone: addFriend removes it before sending, and
    // closeDialog calls this again when the answer comes.
    void removeField() {
        if (!field_) return;
        field_->blur();
        field_->removeSelf();
        field_.reset();
    }

    // Ends the dialog after CANCEL or a finished request and brings back the screen's own buttons.
    // Resetting dialog_ also lets BACK and the rows work again.
    void closeDialog() {
        removeField();
        if (busy_) busy_->removeSelf(), busy_.reset();
        if (dialog_) dialog_->removeSelf(), dialog_.reset();
        ok_ = {};
        okLit_ = false;
        back_.setVisible(true);
        add_.setVisible(true);
    }

    void addFriend() {
        if (!okLit_ || busy_ || leaving()) return;
        // The name goes out as typed, untrimmed, in a copy that the request owns.
        const std::string name = typed_;
        removeField();
        busy_ = eng::Group::create();
        view()->insert(busy_);
        GUIModule::DrawModalBlocker(busy_, 0.8);
        GUIModule::DisplayEmbossedText(
            {.text = "Adding Friend...", .x = 320, .y = 480, .fontSize = 26, .DisplayGroup = busy_});
        request([name] { return ServiceAddFriend(name); },
                [this](const Outcome& o) {
                    // Runs for success and failure alike, so the busy cover and the dialog go in
                    // both cases.
                    closeDialog();
                    // A refusal leaves the list as it was, without a message.
                    if (o.failed) return;
                    drawList();
                });
    }

    std::shared_ptr<eng::ScrollView> list_;
    std::shared_ptr<eng::Group> rows_;
    std::shared_ptr<eng::Group> dialog_;
    std::shared_ptr<eng::Group> busy_;
    std::shared_ptr<eng::TextField> field_;
    GUIModule::RoundButton back_;
    GUIModule::RoundButton add_;
    GUIModule::RoundButton ok_;
    bool okLit_ = false;
    std::string typed_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_Friends() { return std::make_unique<FriendsScene>(); }

}  // namespace game
