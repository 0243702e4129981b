#pragma once
// What the files of the wrestler details popup share: its layout and small drawing helpers.
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/ScrollView.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Palette.h"
#include "game/libs/Records.h"

namespace game::detail_popup {

inline constexpr double kPanelWidth = 600, kPanelHeight = 900;
inline constexpr double kPanelTop = 480 - kPanelHeight / 2;
inline constexpr double kPanelLeft = 320 - kPanelWidth / 2, kPanelRight = 320 + kPanelWidth / 2;
// The black strip of round buttons along the panel's lower edge.
inline constexpr double kStripY = kPanelTop + kPanelHeight - 80;
inline constexpr double kButtonY = kStripY - 12;
inline constexpr double kButtonX[4] = {104, 248, 392, 536};  // FIRE, RENAME, MATCHES, HISTORY
// The training block, above the strip.
inline constexpr double kTrainingTopY = kPanelTop + 600;

// Capitals of the plain letters.
std::string Upper(std::string s);
// The scrolling list under the strip of a view made by openView.
std::shared_ptr<eng::ScrollView> ViewList(const GUIModule::GroupPtr& view);
// A round 120 x 120 button at (x, y) with its caption under it.
GUIModule::RoundButton RoundButtonAt(const GUIModule::GroupPtr& g, const std::string& name,
                                     const std::string& caption, double x, double y,
                                     GUIModule::ButtonHandler onEvent);

// ---- Career history rows ---------------------------------------------------------------------

// One row of the history view as it is drawn.
struct HistoryRow {
    int kind = 0;
    std::optional<std::string> date;  // "Mar 05 14:22"; none when the date does not read
    std::vector<std::string> lines;   // the centred text: one line, two for training, none
    double titleSize = 18;
    eng::Color fill{0, 0, 0, 0.7f};
    bool blackText = false;
    std::optional<std::string> credits;  // tournament rows: beside the coin
    bool snapshot = false;               // a hired or birthday row with its figures
    struct Figures {
        std::string record, fame, skillAverage;
    };
    Figures career;
    std::optional<Figures> year;  // birthdays only
    double height = 50;           // the frame
    double advance = 54;          // to the next row's top
};

// The rows of a history, newest first as received. An entry of an unknown kind, or whose
// details do not read as its kind needs, gets a frame and its date only, and a snapshot that
// does not read stays out of the career comparison.
std::vector<HistoryRow> BuildHistoryRows(const std::vector<WrestlerHistoryEvent>& events,
                                         const Wrestler& wrestler);

// ---- Recent matches ------------------------------------------------------------------------

// How a match row looks: its result mark and tint (none and plain black for a code outside the
// four), and the outline of a tournament or special match.
struct MatchRowLook {
    std::string mark;
    eng::Color tint{0, 0, 0, 0.7f};
    double outline = 0;
    eng::Color outlineColour{0, 0, 0, 0};
};
MatchRowLook RowLook(const MatchHistoryEntry& match);

}  // namespace game::detail_popup
