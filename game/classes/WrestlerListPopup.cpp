/*
 * Builds a modal panel with a scrolling list of wrestlers, one numbered row per record that is not
 * null. The constructor only stores the name and the records; create() builds a new group with
 * blocker, title, close button and list, has drawRow fill each row, and inserts the group into the
 * parent last. Taps reach back to that group through weak pointers: the X removes it, and a
 * portrait tap passes it with the record to the OpenWrestlerDetails hook.
 */
#include "game/classes/WrestlerListPopup.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/widgets/ScrollView.h"
#include "game/classes/ResultsGraphic.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Palette.h"

namespace game {
namespace {

constexpr const eng::Color& kLightGrey = Palette::LightGrey;
constexpr const eng::Color& kBlack = Palette::Black;

constexpr double kPanelTop = 80;  // the 600 x 800 panel is centred on the canvas
constexpr double kListLeft = 40;
constexpr double kListTop = 160;
constexpr double kListWidth = 560;
constexpr double kListHeight = 700;
// Rows are 140 high, so a spacing of 150 leaves a gap of 10 between neighbours.
constexpr double kRowSpacing = 150;

std::string number(long long n) { return std::to_string(n); }

// Coordinates are relative to the row's own origin, which create() puts at the middle of the row's
// slot, so negative x is the left half. The popup comes in as a weak pointer because the tap
// listener made here ends up stored inside that same popup.
void drawRow(const std::shared_ptr<eng::Group>& row, const WrestlerPtr& w, int index,
             const std::weak_ptr<eng::Group>& popup) {
    GUIModule::DrawRectangle(0, 0, 550, 140, 12, {0.12f, 0.16f, 0.17f, 1}, 2, kLightGrey, row);

    auto portrait = eng::Group::create();
    portrait->x = -200;
    row->insert(portrait);
    WrestlerPicture(120, 120, w->Picture).create(portrait);
    // A clear square takes the taps, so a portrait that draws little still opens the details.
    auto tapArea = GUIModule::DrawRectangle(-200, 0, 120, 120, 0, {0, 0, 0, 0}, 0, kBlack, row);
    tapArea->isHitTestable = true;
    // The listener copies the record pointer, as w is only a reference into the caller's list. It
    // acts on a single tap while the popup's group still exists; other taps return without opening
    // anything.
    tapArea->addTapListener([wrestler = w, popup](const eng::TapEvent& e) {
        if (e.numTaps != 1) return true;
        auto group = popup.lock();
        if (!group) return true;
        // The details popup decides whether the wrestler becomes the current one: only the
        // signed-in manager's own, when it shows the owner's actions.
        WrestlerListPopup::OpenWrestlerDetails(wrestler, group);
        return true;
    });

    GUIModule::DisplayText({.text = "#" + number(index) + ") " + w->WrestlerName,
                            .x = -130,
                            .y = -42,
                            .font = "Lato-Bold",
                            .fontSize = 24,
                            .maxWidth = 290,
                            .align = eng::TextAlign::Left,
                            .DisplayGroup = row});

    // Rating points show as tenfold whole numbers, cut and not rounded: 12.37 gives 123.
    const double fame = std::floor(w->RatingPoints * 10);
    auto fameText = GUIModule::DisplayText({.text = number((long long)fame),
                                            .x = 262,
                                            .y = -42,
                                            .font = "Lato-Bold",
                                            .fontSize = 24,
                                            .align = eng::TextAlign::Right,
                                            .DisplayGroup = row});
    // The number is right-aligned at 262 and grows to the left, so the star's place depends on its
    // drawn width: at a width of 60 the star is centred at 262 - 60 - 16 = 186.
    const double fameWidth = fameText->width * fameText->xScale;
    GUIModule::DisplayImage("images/LittleStar.png", 24, 24, 262 - fameWidth - 16, -42, row);

    const double labelX = -40;  // labels end here, values start here
    GUIModule::DisplayText({.text = "Age: ",
                            .x = labelX,
                            .y = -8,
                            .font = "Lato-Bold",
                            .fontSize = 20,
                            .color = kLightGrey,
                            .align = eng::TextAlign::Right,
                            .DisplayGroup = row});
    GUIModule::DisplayText({.text = WrestlerListPopup::AgeText(*w),
                            .x = labelX,
                            .y = -8,
                            .font = "Lato-Bold",
                            .fontSize = 20,
                            .align = eng::TextAlign::Left,
                            .DisplayGroup = row});
    GUIModule::DisplayText({.text = "Record: ",
                            .x = labelX,
                            .y = 22,
                            .font = "Lato-Bold",
                            .fontSize = 20,
                            .color = kLightGrey,
                            .align = eng::TextAlign::Right,
                            .DisplayGroup = row});
    GUIModule::DisplayText({.text = number(w->Wins) + " - " + number(w->Losses),
                            .x = labelX,
                            .y = 22,
                            .font = "Lato-Bold",
                            .fontSize = 20,
                            .align = eng::TextAlign::Left,
                            .DisplayGroup = row});

    const double stripX = -120, stripY = 52;
    ResultsGraphic strip(w->Results, w->Streak);
    strip.DisplayGroup->x = float(stripX);
    strip.DisplayGroup->y = float(stripY);
    strip.create(row);
    // A run of 9 gets no count; 10 or -10 is the first that does, drawn at x = -120 + 180 + 16 =
    // 76.
    if (std::abs(w->Streak) > 9) {
        // The streak keeps its sign: a losing run reads x-12. It only shows past ten results,
        // so the strip is full and the count sits after its tenth circle.
        GUIModule::DisplayText({.text = "x" + number(w->Streak),
                                .x = stripX + 9 * 20 + 16,
                                .y = stripY,
                                .font = "Lato-Bold",
                                .fontSize = 14,
                                .align = eng::TextAlign::Left,
                                .DisplayGroup = row});
    }
}

}  // namespace

// A reference to the global hook, not a second one: a handler set through either name serves both.
Hook<const WrestlerPtr&, const std::shared_ptr<eng::Group>&>& WrestlerListPopup::OpenWrestlerDetails =
    game::OpenWrestlerDetails;

WrestlerListPopup::WrestlerListPopup(std::string managerName, WrestlerList wrestlerList)
    : ManagerName(std::move(managerName)), Wrestlers(std::move(wrestlerList)) {}

// Age is the felt age, and CryoCount is added to get the real one: Age 30 with CryoCount 5 reads
// 35 and then (feels 30), while a count of 0 gives just 30.
std::string WrestlerListPopup::AgeText(const Wrestler& w) {
    if (w.CryoCount > 0) return number(w.Age + w.CryoCount) + "      (feels " + number(w.Age) + ")";
    return number(w.Age);
}

void WrestlerListPopup::create(const std::shared_ptr<eng::Group>& parent) {
    DisplayGroup = eng::Group::create();
    auto g = DisplayGroup;
    // The close button's listener lives inside this group, so a shared pointer captured there
    // would make the group keep itself alive.
    std::weak_ptr<eng::Group> weak = g;

    GUIModule::DrawModalBlocker(g, 0.8);
    SlicePanel(600, 800, 320, 480, "Grey").create(g);
    GUIModule::DisplayEmbossedText({.text = ManagerName + " Wrestlers",
                                    .x = 320,
                                    .y = kPanelTop + 42,
                                    .font = "Lato-Bold",
                                    .fontSize = 32,
                                    .color = kLightGrey,
                                    .maxWidth = 480,
                                    .DisplayGroup = g,
                                    .strokeColor = kBlack});
    // Removing the popup's group takes any details popup opened inside it along.
    GUIModule::DisplayImage("images/X.png", 40, 40, 590, kPanelTop + 30, g,
                            eng::TapListener([weak](const eng::TapEvent&) {
                                if (auto group = weak.lock()) group->removeSelf();
                                return true;
                            }));

    // Rows cut at the window's edges instead of spilling over the title and the panel's border.
    auto list = GUIModule::ScrollArea(kListLeft, kListTop, kListWidth, kListHeight);
    // Counts drawn rows only, so a null record leaves neither a gap in the list nor a hole in the
    // numbering.
    int index = 0;
    for (const auto& w : Wrestlers) {
        if (!w) continue;
        ++index;
        auto row = eng::Group::create();
        row->x = float(kListWidth / 2);
        // The origin goes to the middle of the slot: x is 280, and y is 75 for the first row, 225
        // for the second.
        row->y = float(kRowSpacing / 2 + kRowSpacing * (index - 1));
        list->insertContent(row);
        drawRow(row, w, index, weak);
    }
    // The height depends on the final count, so it is set after the loop: ten rows give 1500 to
    // scroll through a window of 700.
    list->setContentSize(float(kListWidth), float(kRowSpacing * index));
    g->insert(list);

    if (parent) parent->insert(g);
}

}  // namespace game
