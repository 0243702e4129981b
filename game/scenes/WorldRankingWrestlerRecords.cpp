/*
 * Shows one record-book list, turning comma-separated server rows into two-line panels. The scene
 * copies WorldOption as its title, requests the list and passes CurrentManager.LastResponse to
 * drawList. There the first entry becomes the time line, and RecordRowOf lays out each later one.
 * The title is both the heading and the key to the field layout, so its spelling must match the
 * names compared in RecordRowOf.
 */
#include "game/scenes/WorldRankingWrestlerRecords.h"

#include <memory>

#include "engine/app/App.h"
#include "game/classes/Leaderboard.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/CompeteScene.h"

namespace game {

// The same field number means different things in different lists, so the title picks the layout.
// In "Career Wins" the row "1,Bob,0,Ann,500,20" gives a grey panel, "#1) Bob", "Managed by Ann",
// "500 Wins" and "500 wins - 20 losses".
RecordRow RecordRowOf(const std::string& title, const std::string& text) {
    std::vector<std::string> f = split(text, ",");
    // A row shorter than its layout shows empty texts where fields are missing.
    f.resize(std::max<size_t>(f.size(), 6));
    // Counts fields from 1, so flag(3) tests f[2]. Whatever is not exactly "0" is true, including
    // a missing field, which therefore gives a blue panel.
    auto flag = [&](int n) { return f[n - 1] != "0"; };
    RecordRow r;
    if (title == "Career Wins") {
        // The values follow the member order of RecordRow: panel colour, title, subtitle, figure,
        // note and note size. Reordering the struct would silently mix up the texts.
        r = {flag(3),
             "#" + f[0] + ") " + f[1],
             "Managed by " + f[3],
             f[4] + " Wins",
             f[4] + " wins - " + f[5] + " losses",
             20};
    } else if (title == "Career Quorvania Wins") {
        r = {flag(3),
             "#" + f[0] + ") " + f[1],
             "Managed by " + f[3],
             f[4] + " Matches Won",
             f[5] + " Tournaments",
             20};
    } else if (title == "Top Ranked Quorvane Wrestler") {
        // This list carries no place number, so the name comes first and the flag is the fourth
        // field, between the figure and the days.
        r = {flag(4), f[0], "Managed by " + f[1], f[2], f[4] + " Days", 20};
    } else if (title == "Quorvania Champions") {
        // The empty figure and note are left out when the row is drawn.
        r = {flag(4), f[0] + ") " + f[1], "Managed by " + f[2], "", "", 20};
    } else if (title == "500 Win Wrestlers") {
        r = {true, f[0] + ") " + f[1], "Best Wrestler: " + f[3], f[2], "Career Wins: " + f[4], 18};
    } else {
        // The credit-week lists.
        r = {true, f[0] + ") " + f[1], "Quorvania Wins: " + f[3], f[2], "Best Week: " + f[4], 18};
    }
    return r;
}

namespace {

void Shadowed(const GUIModule::GroupPtr& g, const std::string& text, double x, double y, double size,
              eng::TextAlign align, const eng::Color& colour, double maxWidth) {
    // Lets a layout leave a slot blank without a text object being made for it.
    if (text.empty()) return;
    GUIModule::DisplayTextShadow({.text = text,
                                  .x = x,
                                  .y = y,
                                  .fontSize = size,
                                  .color = colour,
                                  .maxWidth = maxWidth,
                                  .align = align,
                                  .DisplayGroup = g});
}

class WorldRankingWrestlerRecordsScene : public CompeteScene {
  private:
    void onCreate() override {
        // Copied once, so the heading and the layout of the rows stay the same while the request
        // is under way.
        title_ = WorldOption.value_or("");
        standardFrame(
            {.onBack = [this] { goTo(scene::WorldRankingsMenu); }, .backX = GUIModule::kRoundButtonRightX});
        overlay_ = lightLoadingOverlay();
        request([] { return ServiceGetWorldRecord(); },
                [this](const Outcome& o) {
                    // A reply that is no list counts as a failed request.
                    if (o.failed || !CurrentManager.LastResponse) return showServerError();
                    drawList(*CurrentManager.LastResponse);
                },
                200);
    }

    // Entry 0 is the time text and not a record. An empty reply still draws "As of " and the
    // title, with no rows below.
    void drawList(const std::vector<std::string>& reply) {
        overlay_->removeSelf();
        const double top = yMin + 60;
        GUIModule::DisplayText({.text = "As of " + (reply.empty() ? std::string() : reply[0]),
                                .x = 320,
                                .y = top + 14,
                                .fontSize = 22,
                                .color = Palette::Yellow,
                                .maxWidth = 600,
                                .DisplayGroup = view()});
        // The bar lies at top + 52, where the title is placed too, and the rows begin 28 below it.
        Leaderboard board(view(),
                          {.barY = top + 52, .x = 20, .top = top + 80, .width = 600, .rowHeight = 90});
        GUIModule::DisplayText({.text = title_,
                                .x = 320,
                                .y = top + 52,
                                .fontSize = 26,
                                .maxWidth = 600,
                                .DisplayGroup = view()});
        for (size_t i = 1; i < reply.size(); ++i) {
            const RecordRow r = RecordRowOf(title_, reply[i]);
            auto row = board.addPanelRow(r.bluePanel ? "Blue" : "Grey");
            // Two lines fill a 90-high row, at 28 and 62. Title and subtitle start at 25; figure
            // and note end at 575 within the width of 600.
            Shadowed(row, r.title, 25, 28, 24, eng::TextAlign::Left, Palette::White, 380);
            Shadowed(row, r.subtitle, 25, 62, 22, eng::TextAlign::Left, Palette::LightGrey, 380);
            Shadowed(row, r.figure, 575, 28, 30, eng::TextAlign::Right, Palette::White, 180);
            Shadowed(row, r.note, 575, 62, r.noteSize, eng::TextAlign::Right, Palette::LightGrey, 200);
        }
    }

    std::string title_;
    std::shared_ptr<eng::Group> overlay_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_WorldRankingWrestlerRecords() {
    return std::make_unique<WorldRankingWrestlerRecordsScene>();
}

}  // namespace game
