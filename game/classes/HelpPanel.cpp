/*
 * Builds a help popup out of a list of page texts and keeps it running through its own listeners.
 * create copies the texts into a State and draws page 1; each later page change, by arrow or by
 * ShowPage, goes through showPage, which drops the old page group and builds a new one inside the
 * dragged group. The drag listener on that outer group holds the State strongly, while the close
 * and arrow listeners hold it weakly. The help icons at the end make a short-lived HelpPanel per
 * tap and rely on this.
 */
#include "game/classes/HelpPanel.h"

#include <algorithm>
#include <utility>

#include "engine/app/App.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"

namespace game {
namespace {
constexpr const eng::Color& kLightGrey = Palette::LightGrey;
constexpr const eng::Color& kBlack = Palette::Black;
constexpr double kPanelWidth = 500;
// Leaves 25 units free on each side of the text.
constexpr double kWrapWidth = kPanelWidth - 50;
}  // namespace

// Shared by the panel's listeners, so the panel runs on after the HelpPanel object is gone.
// It holds the drawn groups weakly: the display tree owns them.
struct HelpPanel::State {
    std::string title;
    std::vector<std::string> pages;
    std::weak_ptr<eng::Group> outer;
    std::weak_ptr<eng::Rect> blocker;
    std::weak_ptr<eng::Group> pageGroup;
    std::shared_ptr<SlicePanel> panel;
    // Emptied by close before it is called, so it cannot run twice.
    std::function<void()> onClose;
    int page = 0;
    // Where the outer group stood when the finger went down; moves are added to this.
    float dragX0 = 0, dragY0 = 0;
};

namespace {

// The blocker is a sibling of the panel in the parent, so it has to be removed on its own. The
// callback comes last, when the popup is already off the screen, and may therefore open another
// one.
void close(const std::shared_ptr<HelpPanel::State>& state) {
    if (auto b = state->blocker.lock()) b->removeSelf();
    if (auto o = state->outer.lock()) o->removeSelf();
    if (auto fn = std::exchange(state->onClose, nullptr)) fn();
}

void showPage(const std::shared_ptr<HelpPanel::State>& state, int page) {
    auto outer = state->outer.lock();
    // A HelpPanel that is still held keeps DisplayGroup alive after closing, so a successful lock
    // does not prove that the popup is on show; isRemoved settles it.
    if (!outer || outer->isRemoved()) return;
    // At least 1, so an empty list shows a blank page "1 of 1" and the clamp below gets a valid
    // range.
    const int count = std::max<int>(1, int(state->pages.size()));
    page = std::clamp(page, 1, count);
    state->page = page;

    // Only the inner group is replaced, so the popup stays where the player dragged it.
    if (auto old = state->pageGroup.lock()) old->removeSelf();
    auto group = eng::Group::create();
    state->pageGroup = group;

    const std::string text = state->pages.empty() ? std::string() : state->pages[size_t(page - 1)];
    // The measuring callback uses the font and size the lines are drawn with below; change them
    // together or the wrapping no longer fits the panel.
    const auto lines = TextToLines(text, "Lato-Bold", 24, kWrapWidth,
                                   [](const std::string& t, const std::string& font, double size) {
                                       return double(eng::measureText(font, float(size), t).width);
                                   });
    // 130 covers title and footer, and each line adds 30. Five lines give h = 280 and top = 340,
    // with text from y = 420 to 540 and the footer at 590, centred on 480.
    const double h = 130 + 30.0 * double(lines.size());
    const double top = 480 - h / 2;

    state->panel = std::make_shared<SlicePanel>(kPanelWidth, h, 320, 480, "Grey");
    state->panel->create(group);

    std::weak_ptr<HelpPanel::State> weak = state;
    GUIModule::DisplayImage("images/X.png", 40, 40, 560, top + 10, group,
                            eng::TapListener([weak](const eng::TapEvent&) {
                                if (auto s = weak.lock()) close(s);
                                return true;
                            }));

    GUIModule::DrawRectangle(320, top + 30, 400, 40, 8, {0.12f, 0.16f, 0.17f, 1}, 2, kLightGrey, group);
    GUIModule::DisplayEmbossedText({.text = state->title,
                                    .x = 320,
                                    .y = top + 30,
                                    .font = "Lato-Bold",
                                    .fontSize = 30,
                                    .color = kLightGrey,
                                    .DisplayGroup = group,
                                    .strokeColor = kBlack});
    for (size_t i = 0; i < lines.size(); ++i) {
        GUIModule::DisplayEmbossedText({.text = lines[i],
                                        .x = 320,
                                        .y = top + 50 + 30.0 * double(i + 1),
                                        .font = "Lato-Bold",
                                        .fontSize = 24,
                                        .color = kLightGrey,
                                        .DisplayGroup = group,
                                        .strokeColor = kBlack});
    }
    const double footerY = top + h - 30;
    GUIModule::DisplayEmbossedText({.text = std::to_string(page) + " of " + std::to_string(count),
                                    .x = 320,
                                    .y = footerY,
                                    .font = "Lato-Bold",
                                    .fontSize = 30,
                                    .color = kLightGrey,
                                    .DisplayGroup = group,
                                    .strokeColor = kBlack});

    // The arrow images are small; a larger clear square over each takes the taps.
    auto arrow = [&](double x, double rotation, int target) {
        auto image = GUIModule::DisplayImage("images/Back.png", 30, 30, x, footerY, group);
        image->rotation = float(rotation);
        auto area = GUIModule::DrawRectangle(x, footerY, 60, 60, 0, {0, 0, 0, 0}, 0, kBlack, group);
        area->alpha = 0;
        area->isHitTestable = true;
        // The target page is fixed when the arrow is drawn, which works because each page change
        // draws new arrows.
        area->addTapListener([weak, target](const eng::TapEvent&) {
            if (auto s = weak.lock()) showPage(s, target);
            return true;
        });
    };
    // Page 1 of 3 gets only the right arrow, page 2 both, and a single page neither.
    if (page > 1) arrow(240, 0, page - 1);
    if (page < count) arrow(400, 180, page + 1);

    outer->insert(group);
}

}  // namespace

HelpPanel::HelpPanel(std::string title, std::vector<std::string> pages)
    : Title(std::move(title)), HelpLines(std::move(pages)), DisplayGroup(eng::Group::create()) {}

// Title, HelpLines and OnClose are copied here, so set them before calling; later changes to the
// fields do not reach the popup.
void HelpPanel::create(const std::shared_ptr<eng::Group>& parent) {
    state_ = std::make_shared<State>();
    state_->title = Title;
    state_->pages = HelpLines;
    state_->outer = DisplayGroup;
    state_->onClose = OnClose;
    // The dimming goes into the parent, not the dragged group, so it never moves.
    state_->blocker = GUIModule::DrawModalBlocker(parent, 0.6);

    // The drag listener keeps the state alive as long as the panel is on screen; the state
    // holds the drawn groups only weakly, so removing the panel frees everything.
    DisplayGroup->addTouchListener([s = state_](const eng::TouchEvent& e) {
        auto outer = s->outer.lock();
        if (!outer) return true;
        // Began records the start position that Moved depends on.
        if (e.phase == eng::TouchPhase::Began) {
            s->dragX0 = outer->x;
            s->dragY0 = outer->y;
            // Keep the drag when the finger outruns the panel.
            if (auto* app = eng::App::current()) app->input().setFocus(outer, e.id);
        } else if (e.phase == eng::TouchPhase::Moved) {
            // Counted from the start of the drag, not from the last event: a group at x = 20 with
            // the finger moved from 300 to 340 lands at 60.
            outer->x = s->dragX0 + (e.x - e.xStart);
            outer->y = s->dragY0 + (e.y - e.yStart);
        }
        return true;
    });
    // Needs state_->outer to be set already, since showPage returns at once without it.
    showPage(state_, 1);
    if (parent) parent->insert(DisplayGroup);
}

// Keeps the last page number after closing for as long as the HelpPanel object exists.
int HelpPanel::Page() const { return state_ ? state_->page : 0; }

// Null before create, and again once the page group has been freed.
std::shared_ptr<eng::Group> HelpPanel::PanelDisplayGroup() const {
    return state_ ? state_->pageGroup.lock() : nullptr;
}

std::shared_ptr<SlicePanel> HelpPanel::Panel() const { return state_ ? state_->panel : nullptr; }

// Does nothing before create or after the popup has been closed.
void HelpPanel::ShowPage(int page) {
    if (state_) showPage(state_, page);
}

namespace GUIModule {

// The popup goes into panelParent or, when that is null, into the icon's own group. The listener
// holds it weakly, because the icon sits in group and a strong pointer would tie the two into a
// cycle.
ImagePtr DisplayHelpIcon(const GroupPtr& group, const std::string& title,
                         const std::vector<std::string>& pages, double x, double y,
                         const GroupPtr& panelParent) {
    std::weak_ptr<eng::Group> weakParent = panelParent ? panelParent : group;
    return DisplayImage("images/Help.png", 42, 46, x, y, group,
                        eng::TapListener([weakParent, title, pages](const eng::TapEvent& e) {
                            // Swallows the second tap of a double tap, so one popup opens and not
                            // two.
                            if (e.numTaps != 1) return true;
                            if (auto parent = weakParent.lock()) HelpPanel(title, pages).create(parent);
                            return true;
                        }));
}

ImagePtr DisplayHelpIcon(const GroupPtr& group, const std::string& title,
                         const std::vector<std::string>& pages, const GroupPtr& panelParent) {
    return DisplayHelpIcon(group, title, pages, 620, yMin + 25, panelParent);
}

}  // namespace GUIModule
}  // namespace game
