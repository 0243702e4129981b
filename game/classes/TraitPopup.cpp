/*
 * Lays out a legend of numbered traits in two columns of five, each an icon on a white square with
 * its description beside it. Everything goes into one group, starting with a dark cover over the
 * whole visible area, so that the texts and icons lie above it. The icon path and the description
 * lines are both found from the trait number. The group itself listens for taps, so a tap on any
 * of its contents can close the legend.
 */
#include "game/classes/TraitPopup.h"

#include <string>
#include <vector>

#include "game/libs/GUIModule.h"
#include "game/libs/UtilityFunctions.h"

namespace game {
namespace {

// Entry i describes trait i + 1, so the order must follow the image numbers, and there must be at
// least kTraitCount entries because create indexes without a check. Each string is one drawn line;
// more than four would run below the trait's square.
const std::vector<std::vector<std::string>> kTraitLines = {
    {"Double Credits", "on Bonuses", "and Perfect", "Match"},
    {"+5 all Skills", "in Quorvania", "and Superstar", "matchups"},
    {"Illegal moves", "never cause", "DQ"},
    {"Doubles odds", "of receiving", "Anti Aging"},
    {"+5 all Skills", "vs Wrestler", "with higher", "fame rating"},
    {"Auto Diamond", "level Scouting", "and Training", "for himself"},
    {"+5 all Skills", "vs Wrestler", "with lower", "fame rating"},
    {"Double chance", "of DQ when", "using illegal"},
    {"-5 all skills", "vs Wrestler", "with higher", "fame rating"},
    {"double chance", "of retirement", "when over 35"},
};

constexpr double kRowSpacing = 160;
// Two rows above the middle row at 480, which gives rows at 160, 320, 480, 640 and 800.
constexpr double kFirstRowY = 480 - 2 * kRowSpacing;
constexpr double kSquareX[2] = {80, 400};
constexpr double kLinesGap = 72;       // from a square's centre to its lines' left edge
// In the left column the lines end by 80 + 72 + 160 = 312, short of the right squares, which begin
// at 400 - 65 = 335.
constexpr double kLineMaxWidth = 160;  // the right column ends at the canvas edge

}  // namespace

std::string TraitImage(int trait) { return "images/Trait" + std::to_string(trait) + ".png"; }

TraitPopup::TraitPopup() : DisplayGroup(eng::Group::create()) {}

void TraitPopup::create(const std::shared_ptr<eng::Group>& parent) {
    auto g = DisplayGroup;
    // The cover swallows touches; its taps go on to the group's listener, which closes it.
    auto cover = GUIModule::DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0, {0, 0, 0, 0.8f},
                                          0, {0, 0, 0, 1}, g);
    cover->addTouchListener([](const eng::TouchEvent&) { return true; });

    GUIModule::DisplayTextShadow({.text = "TRAIT DESCRIPTIONS",
                                  .x = 320,
                                  .y = yMin + 55,
                                  .font = "Lato-Bold",
                                  .fontSize = 36,
                                  .DisplayGroup = g});
    GUIModule::DisplayTextShadow({.text = "Tap to Close",
                                  .x = 320,
                                  .y = yMax - 45,
                                  .font = "Lato-Bold",
                                  .fontSize = 20,
                                  .DisplayGroup = g});

    for (int trait = 1; trait <= kTraitCount; ++trait) {
        const int column = trait <= 5 ? 0 : 1;
        const double x = kSquareX[column];
        // Traits 1 to 5 fill the left column and 6 to 10 the right. Trait 7 has row (7 - 1) % 5 =
        // 1, so it stands at x 400, y 160 + 160 = 320.
        const double y = kFirstRowY + kRowSpacing * ((trait - 1) % 5);
        GUIModule::DrawRectangle(x, y, 130, 130, 10, {1, 1, 1, 1}, 0, {0, 0, 0, 1}, g);
        GUIModule::DisplayImage(TraitImage(trait), 120, 120, x, y, g);
        const auto& lines = kTraitLines[size_t(trait - 1)];
        // Lines start 50 above the square's centre and step by 30, so four of them run from y - 50
        // to y + 40; a three-line text keeps the same top and ends at y + 10.
        for (size_t i = 0; i < lines.size(); ++i) {
            GUIModule::DisplayTextShadow({.text = lines[i],
                                          .x = x + kLinesGap,
                                          .y = y - 50 + 30.0 * double(i),
                                          .font = "Lato-Bold",
                                          .fontSize = 24,
                                          .maxWidth = kLineMaxWidth,
                                          .align = eng::TextAlign::Left,
                                          .DisplayGroup = g});
        }
    }

    // Any tap on the legend closes it and goes no further.
    std::weak_ptr<eng::Group> weak = g;
    // The group owns this listener, so capturing the group strongly would make a cycle that keeps
    // it alive. The locked pointer also holds the group while it removes itself.
    g->addTapListener([weak](const eng::TapEvent&) {
        if (auto group = weak.lock()) group->removeSelf();
        return true;
    });

    if (parent) parent->insert(g);
}

}  // namespace game
