/*
 * Shows one ranked list of wrestlers, chosen by the text in WorldOption. onCreate copies that
 * text, maps it to one of five server calls and sends the call under a loading overlay. The reply
 * itself is read from CurrentManager.WorldLeaders, not from the callback's argument. drawList then
 * adds a leaderboard row for each wrestler and drawRow fills it, looking at the copied option once
 * more to choose the layout.
 */
#include "game/scenes/WorldRankingsWrestlers.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/classes/Leaderboard.h"
#include "game/classes/ResultsGraphic.h"
#include "game/classes/WrestlerListPopup.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/scenes/CompeteScene.h"

namespace game {
namespace {

const std::vector<std::string> kHelp = {
    "Tap a wrestler's picture to see his detailed information and history.",
    "The up and down arrows show the ranking changes since the beginning of the day, which begins at "
    "5 pm Pacific Standard Time.",
};

class WorldRankingsWrestlersScene : public CompeteScene {
  private:
    void onCreate() override {
        // An unset WorldOption becomes empty text, which matches none of the names below and so
        // sends no request.
        option_ = WorldOption.value_or("");
        standardFrame(
            {.onBack = [this] { goTo(scene::WorldRankingsMenu); }, .backX = GUIModule::kRoundButtonRightX});
        overlay_ = lightLoadingOverlay();
        GUIModule::DisplayHelpIcon(view(), "Wrestlers Rankings Help", kHelp);

        // The names exclude each other, so at most one assignment runs and the pointer stays null
        // for an unknown option. A new list needs a line here and a button in the menu with the
        // same text.
        Answer (*operation)() = nullptr;
        if (option_ == "Top") operation = ServiceGetWorldLeaders_TopWrestlers;
        if (option_ == "Friends") operation = ServiceGetWorldLeaders_TopWrestlersFriends;
        if (option_ == "Under22") operation = ServiceGetWorldLeaders_TopWrestlersUnder22;
        if (option_ == "Skills") operation = ServiceGetWorldLeaders_TopWrestlersSkills;
        if (option_ == "Streaks") operation = ServiceGetWorldLeaders_TopWrestlersStreaks;
        if (!operation) return;  // no list of this screen is named: stay under the overlay
        request(
            operation,
            [this](const Outcome& o) {
                // A reply that is no list counts as a failed request.
                if (o.failed || !CurrentManager.WorldLeaders) return showServerError();
                overlay_->removeSelf();
                drawList(*CurrentManager.WorldLeaders);
            },
            200);
    }

    void drawList(const std::vector<WorldLeaderRow>& rows) {
        const double top = yMin + 60;
        Leaderboard board(view(),
                          {.barY = top + 20, .x = 10, .top = top + 45, .width = 620, .rowHeight = 150});
        GUIModule::PlainLine(view(), "Wrestler", 160, top + 20, 24, Palette::White, eng::TextAlign::Left);
        GUIModule::PlainLine(view(), "Fame", 610, top + 20, 24, Palette::White, eng::TextAlign::Right);
        // Entries without a wrestler are skipped before addRow is called, so they leave no blank
        // row behind.
        for (const WorldLeaderRow& r : rows)
            if (r.Wrestler) drawRow(board.addRow(), r.Wrestler);
    }

    void drawRow(const GUIModule::GroupPtr& row, const WrestlerPtr& w) {
        portrait(row, w, 70, 75, 120);
        const double firstLine = 25;

        auto fame = GUIModule::PlainLine(row, FameText(w->RatingPoints), 610, firstLine, 24, Palette::White,
                                         eng::TextAlign::Right);
        // The fame figure is right-aligned at 610, so the star is placed from its drawn width: a
        // figure 60 wide puts the star at 610 - 60 - 20 = 530.
        GUIModule::DisplayImage("images/LittleStar.png", 32, 32, 610 - fame->width * fame->xScale - 20,
                                firstLine, row);

        const std::string title = "#" + Num(w->Ranking) + ") " + w->WrestlerName;
        double titleX = 140, titleWidth = 338;
        eng::Color titleColour = Palette::White;
        // The skills list shows the average under the fame and no rank movement. The other lists
        // show an arrow and the places moved when RankChange has something to show; otherwise the
        // title keeps its wide white form.
        if (option_ == "Skills") {
            GUIModule::PlainLine(row, "Avg: " + OneDecimal(SkillSum(*w) / 12), 610, firstLine + 30, 20,
                                 Palette::Yellow, eng::TextAlign::Right);
        } else if (RankMove move = RankChange(w->PreviousRanking, w->Ranking); move.shown) {
            GUIModule::DisplayImage(move.up ? "images/UpArrow.png" : "images/DownArrow.png", 32, 32, 156,
                                    firstLine, row);
            auto amount = GUIModule::PlainLine(row, Num(move.amount), 176, firstLine, 22, Palette::White,
                                               eng::TextAlign::Left);
            // The title moves behind the amount: one that is 20 wide puts it at 204. The narrower
            // limit of 268 then ends it at 472, close to the 478 of the wide form, so it keeps
            // clear of the fame.
            titleX = 176 + amount->width * amount->xScale + 8;
            titleWidth = 268;
            titleColour = Palette::Yellow;
        }
        GUIModule::PlainLine(row, title, titleX, firstLine, 24, titleColour, eng::TextAlign::Left,
                             titleWidth);

        const double labelX = 240;  // labels end here, values begin
        const std::pair<std::string, std::string> lines[] = {
            {"Manager: ", w->ManagerName},
            {"Age: ", WrestlerListPopup::AgeText(*w)},
            {"Record: ", Num(w->Wins) + " - " + Num(w->Losses)},
        };
        double y = firstLine + 32;
        for (const auto& [label, value] : lines) {
            GUIModule::PlainLine(row, label, labelX, y, 20, Palette::Grey, eng::TextAlign::Right);
            GUIModule::PlainLine(row, value, labelX, y, 20, Palette::White, eng::TextAlign::Left, 250);
            y += 30;
        }

        // The strip follows the record on its line.
        const double stripX = 360, stripY = y - 30;
        // The three lines stand at 57, 87 and 117 and leave y at 147, so stripY is 117, the height
        // of the Record line. A fourth line after it would pull the strip down with it.
        ResultsGraphic strip(w->Results, w->Streak);
        strip.DisplayGroup->x = float(stripX);
        strip.DisplayGroup->y = float(stripY);
        strip.create(row);
        // The absolute value lets negative streaks through as well: 9 and -9 add no text, 10 and
        // -10 do. It is drawn at 360 + 180 + 16 = 556.
        if (std::abs(w->Streak) > 9)
            GUIModule::PlainLine(row, "x" + Num(w->Streak), stripX + 9 * 20 + 16, stripY, 14, Palette::White,
                                 eng::TextAlign::Left);
    }

    // Kept for drawRow, which runs only after the reply has come.
    std::string option_;
    std::shared_ptr<eng::Group> overlay_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_WorldRankingsWrestlers() {
    return std::make_unique<WorldRankingsWrestlersScene>();
}

}  // namespace game
