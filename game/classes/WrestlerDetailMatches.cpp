// The recent matches view of the wrestler details popup, and the replay of one of them.
#include <cmath>

#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchParser.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"

namespace game {

using namespace detail_popup;

namespace {

// Shows a wrestler's recent matches as a list and starts the replay of the one picked. openMatches
// has the server load them, and drawMatches copies them into shownMatches_ and draws a row for
// each. A tap on a row's mark passes its index to replay, which loads that match, parses its text
// and leaves the result in CurrentManager for the match scene. The list runs from the newest match
// to the oldest, and replay relies on that order to find the ranking after a match.
constexpr double kRowHeight = 84, kRowStep = 94;

// The replay mark: a white triangle pointing right, built from thin upright bars.
void DrawReplayButton(const GUIModule::GroupPtr& row, double x, eng::TapListener onTap) {
    // The dark square takes the taps; the bars drawn over it have no listener of their own.
    auto button = GUIModule::DrawRectangle(x, 0, 40, 40, 6, {0, 0, 0, 0.7f}, 0, Palette::Black, row);
    button->addTapListener(std::move(onTap));
    constexpr int kBars = 8;
    for (int i = 0; i < kBars; ++i) {
        // The bars are 2 wide and 2 apart, so they touch. Their heights fall from 22 at the left
        // to 22 * 1 / 8 = 2.75 at the right, which makes the point.
        const double height = 22.0 * (kBars - i) / kBars;
        GUIModule::DrawRectangle(x - 7 + 2 * i, 0, 2, height, 0, Palette::White, 0, Palette::White, row);
    }
}

}  // namespace

namespace detail_popup {

// Chooses mark and tint by the result and the outline by LookingForMatchID, independently of each
// other. A result outside the four cases keeps the default look, and drawMatches draws no mark
// when it is empty.
MatchRowLook RowLook(const MatchHistoryEntry& m) {
    const eng::Color loss{0.4f, 0.2f, 0.2f, 0.7f}, win{0.2f, 0.4f, 0.2f, 0.7f};
    MatchRowLook look;
    switch (m.Result) {
        case -2:
            look = {"DQL", loss};
            break;
        case -1:
            look = {"L", loss};
            break;
        case 1:
            look = {"W", win};
            break;
        case 2:
            look = {"DQW", win};
            break;
        default:
            break;
    }
    // The exact value has to be tested first, since -100 would also pass the test for negative
    // numbers below.
    if (m.LookingForMatchID == -100) {
        look.outline = 4;
        look.outlineColour = Palette::LightGrey;
    } else if (m.LookingForMatchID < 0) {
        look.outline = 4;
        look.outlineColour = {1, 215 / 255.f, 0, 1};
    }
    return look;
}

}  // namespace detail_popup

void WrestlerDetailPopup::openMatches() {
    auto overlay = busy("Contacting Server...");
    // The request takes no arguments, so the wrestler has to be set as the current one before it
    // starts.
    CurrentManager.CurrentWrestler = Wrestler;
    scope().request([] { return ServiceGetMatchesWrestler(); },
                    [this, overlay](const Outcome& o) {
                        if (o.failed) return leaveFor(scene::ServerError);
                        overlay->removeSelf();
                        drawMatches();
                    },
                    50);
}

void WrestlerDetailPopup::drawMatches() {
    auto view = openView("Recent Matches");
    matchesView_ = view;

    auto list = ViewList(view);

    // A copy is kept so that the index given to replay still means the row that was drawn, even if
    // the wrestler's own list is replaced later. A missing list counts as empty.
    shownMatches_ = Wrestler->MatchHistoryDetailed.value_or(std::vector<MatchHistoryEntry>{});
    for (size_t i = 0; i < shownMatches_.size(); ++i) {
        const MatchHistoryEntry& m = shownMatches_[i];
        auto row = eng::Group::create();
        row->x = 300;
        // Rows are placed by their centre: the third, with index 2, lies at 94 * 2 + 42 = 230. The
        // step leaves a gap of 10 between rows.
        row->y = float(kRowStep * double(i) + kRowHeight / 2);
        list->insertContent(row);

        const MatchRowLook look = RowLook(m);
        GUIModule::DrawRectangle(0, 0, 580, kRowHeight, 8, look.tint, look.outline, look.outlineColour, row);

        if (auto date = RowDateText(m.MatchStart))
            GUIModule::PlainLine(row, *date, -280, 0, 16, Palette::White, eng::TextAlign::Left, 100);
        if (m.OpponentPicture) {
            auto portrait = eng::Group::create();
            portrait->x = -130;
            row->insert(portrait);
            WrestlerPicture(70, 70, *m.OpponentPicture, false, false).create(portrait);
        }
        GUIModule::PlainLine(row, "vs " + m.OpponentName, 10, -26, 18, Palette::White, eng::TextAlign::Center,
                             230);
        // The rating is shown times ten and rounded down, so 7.56 appears as 75.
        const std::string fame = NumberText(std::floor(m.OpponentRating * 10));
        GUIModule::DisplayImage("images/LittleStar.png", 20, 20, -6, 0, row);
        GUIModule::PlainLine(row, fame, 6, 0, 16, Palette::White, eng::TextAlign::Left);
        const std::vector<std::string> mini = split(m.MiniDetails, ",");
        // The second and third fields are used, so shorter details leave the line out instead of
        // reading past the end.
        if (mini.size() >= 3)
            GUIModule::PlainLine(row, mini[1] + "W - " + mini[2] + "L", 10, 26, 16, Palette::LightGrey);
        if (!look.mark.empty()) GUIModule::EmbossedLine(row, look.mark, 160, 0, 24);
        GUIModule::PlainLine(row, sec2Min(double(m.MatchLength) * 10), 232, 0, 18, Palette::White,
                             eng::TextAlign::Right);
        // Captures the index and not the entry, and replay checks it against the list again.
        DrawReplayButton(row, 262, [this, i](const eng::TapEvent&) {
            if (Shown()) replay(i);
            return true;
        });
    }
    list->setContentSize(600, float(kRowStep * double(shownMatches_.size())));
}

// Works out the ranking and the match ID before the request, then hands everything to the match
// scene through CurrentManager.
void WrestlerDetailPopup::replay(size_t row) {
    if (row >= shownMatches_.size()) return;
    auto view = matchesView_.lock();
    // The overlay covers the matches view while that still exists, and otherwise the popup's own
    // group.
    busy("Loading Match Details...", 0.9, view ? view : DetailGroup);
    // The match screen's summary shows the ranking just after this match: the one before the
    // next newer match, or for the newest the ranking now.
    const int after = row == 0 ? Wrestler->Ranking : shownMatches_[row - 1].WrestlerRanking;
    const long long id = shownMatches_[row].MatchHistoryID;
    CurrentManager.CurrentWrestler = Wrestler;
    scope().request([id] { return ServiceGetMatch(id); },
                    [this, after](const Outcome& o) {
                        const auto& result = CurrentManager.LastMatchHistory;
                        // A request that succeeded but left no match is treated like a failed one,
                        // because result is read below.
                        if (o.failed || !result) return leaveFor(scene::ServerError);
                        // A match text that does not read cannot be played back.
                        if (!ParseMatch(result->MatchDetails) || !CurrentManager.Match)
                            return leaveFor(scene::ServerError);
                        // These values must be in place before leaveFor, as the match scene gets
                        // them from CurrentManager and not as arguments.
                        CurrentManager.Match->WrestlerID = result->WrestlerID;
                        CurrentManager.PostMatchRanking = after;
                        CurrentManager.ReplayingMatch = true;
                        leaveFor(scene::WrestlingMatch);
                    });
}

}  // namespace game
