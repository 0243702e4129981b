/*
 * Draws a scrolling list of tournament wrestlers in one of two forms, final places or current
 * pairings, chosen from TournamentWinnerView. The scene builds its frame and an empty scroll area
 * first, then asks the server for the matching list. Both services leave their answer in
 * CurrentManager.TourneyResults, which is cleared before the request and read after it. drawList
 * then stacks the rows and hands drawRow a position from 1, on which place labels and pairing
 * banners depend.
 */
#include "game/scenes/TournamentWinners.h"

#include <memory>

#include "engine/app/App.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/scenes/CompeteScene.h"

namespace game {

// Places 3 and 4 share the semifinal label, and 5 or more reads as a quarterfinal loss with no
// upper bound. Positions are expected to start at 1.
std::string FinalPlaceLabel(int position) {
    if (position == 1) return "CHAMPION!!!";
    if (position == 2) return "Lost Finals";
    if (position <= 4) return "Lost Semifinals";
    return "Lost Quarterfinals";
}

namespace {

constexpr double kListWidth = 600;
constexpr double kRowSpacing = 260;
constexpr double kTopOffset = 80;  // below the heading bar

class TournamentWinnersScene : public CompeteScene {
  private:
    void onCreate() override {
        // Fixed for the life of the scene, so the service asked, the heading and the row layout
        // agree.
        finals_ = CurrentManager.TournamentWinnerView == 1;
        standardFrame(
            {.onBack = [this] { goTo(scene::Tournament); }, .backX = GUIModule::kRoundButtonRightX});

        const double top = yMin + 60, bottom = yMax - 170;
        SlicePanel(620, bottom - top, 320, (top + bottom) / 2, "Grey").create(view());
        list_ = GUIModule::ScrollArea(320 - kListWidth / 2, top + 10, kListWidth, bottom - top - 20);
        view()->insert(list_);

        auto overlay = spinnerOverlay("Loading Tournament Results...", 0.8);
        request(
            [this] {
                // The answer replaces this slot; a failure must never show an older list.
                CurrentManager.TourneyResults.reset();
                return finals_ ? ServiceGetTourneyResults() : ServiceGetTourneyWrestlersRemaining();
            },
            [this, overlay](const Outcome& o) {
                // A reply that is no list counts as a failure, like the other lists' empty replies.
                if (o.failed || !CurrentManager.TourneyResults) return showServerError();
                overlay->removeSelf();
                drawList(*CurrentManager.TourneyResults);
            },
            500);
    }

    void drawList(const WrestlerList& rows) {
        auto c = list_->content();
        headingBar(c, finals_ ? "Top 8 Finishers in Quorvania" : "Remaining Brackets", kListWidth / 2, 30,
                   560, 44, 26);
        int index = 0;
        for (const WrestlerPtr& w : rows) {
            // A null entry takes no slot: index counts drawn rows, so places and pair sides follow
            // what is shown.
            if (!w) continue;
            auto row = eng::Group::create();
            // In the pairing form the first four rows start at 80, 300, 600 and 820: 220 apart
            // within a pair, 300 between pairs.
            double y = kTopOffset + kRowSpacing * index;
            // The second side of a pairing stands closer to the first than pairings to each other.
            if (!finals_ && index % 2 == 1) y -= 40;
            row->y = float(y);
            c->insert(row);
            drawRow(row, w, index + 1);
            ++index;
        }
        // The finals height is fixed for eight rows, 8 * 260 + 220 = 2300. The pairing form grows
        // with the rows drawn, so four give 1260.
        const double height = finals_ ? 8 * kRowSpacing + 220 : 220 + kRowSpacing * index;
        list_->setContentSize(float(kListWidth), float(height));
    }

    void drawRow(const GUIModule::GroupPtr& row, const WrestlerPtr& w, int position) {
        SlicePanel(180, 180, 110, 100, "Blue").create(row);
        const double x = 220;
        // An even position is the second side of a pairing; the banner near its foot marks the end
        // of the pair.
        if (!finals_ && position % 2 == 0)
            GUIModule::DisplayImage("images/QuorvaniaWrestlerBanner.png", 460, 16, kListWidth / 2, 205, row);
        // In the pairing form an empty name stands for a bye. It returns before the portrait and
        // record lines, which would have no wrestler to show.
        if (!finals_ && w->WrestlerName.empty()) {
            GUIModule::PlainLine(row, "BYE", x, 70, 30, Palette::White, eng::TextAlign::Left, 330);
            GUIModule::PlainLine(row, "Advance to next round", x, 110, 22, Palette::LightGrey,
                                 eng::TextAlign::Left, 330);
            return;
        }
        portrait(row, w, 110, 100, 150, false);
        // In the finals the place label takes the line at 25 and pushes the rest down by 40, so
        // the name sits at 65 there and at 25 otherwise.
        double y = 25;
        if (finals_) {
            GUIModule::DisplayImage("images/QuorvaniaWrestlerBanner.png", 300, 40, x + 150, y, row);
            GUIModule::DisplayText({.text = FinalPlaceLabel(position),
                                    .x = x + 150,
                                    .y = y,
                                    .fontSize = 20,
                                    .color = Palette::Yellow,
                                    .maxWidth = 270,
                                    .DisplayGroup = row});
            y += 40;
        }
        GUIModule::PlainLine(row, w->WrestlerName, x, y, 26, Palette::White, eng::TextAlign::Left, 330);
        GUIModule::PlainLine(row, "Manager: " + w->ManagerName, x, y + 32, 20, Palette::LightGrey,
                             eng::TextAlign::Left, 330);
        GUIModule::PlainLine(row, "Age: " + Num(w->Age), x, y + 60, 20, Palette::LightGrey,
                             eng::TextAlign::Left, 330);
        GUIModule::PlainLine(row, "Record: " + Num(w->Wins) + "W - " + Num(w->Losses) + "L", x, y + 88, 20,
                             Palette::LightGrey, eng::TextAlign::Left, 330);
        GUIModule::DisplayImage("images/LittleStar.png", 24, 24, x + 12, y + 118, row);
        GUIModule::PlainLine(row, FameText(w->RatingPoints), x + 30, y + 118, 22, Palette::White,
                             eng::TextAlign::Left, 330);
    }

    bool finals_ = false;
    std::shared_ptr<eng::ScrollView> list_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_TournamentWinners() {
    return std::make_unique<TournamentWinnersScene>();
}

}  // namespace game
