/*
 * Ranks managers in one of three lists, chosen by WorldOption: friends, current top managers or
 * best weeks of all time. Friends come straight from CurrentManager, while the other two are
 * requested and read from CurrentManager.WorldLeaders. A separate function turns each source into
 * the same plain Row texts, so drawList needs no knowledge of where they came from. Tapping a row
 * opens that manager's wrestlers by name.
 */
#include "game/scenes/WorldRankingsManagers.h"

#include <cmath>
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

// The fields are parted by ~,~ and not by a bare comma. They are used as name, date and credits.
// The result has exactly three entries: missing ones become empty texts and extra ones are
// dropped, so callers may index 0 to 2 freely.
std::vector<std::string> BestWeekFields(const std::string& row) {
    std::vector<std::string> fields = split(row, "~,~");
    fields.resize(3);
    return fields;
}

namespace {

// Texts ready to draw. second is the smaller line under the name and may be empty.
struct Row {
    std::string place, name, figure, second;
};

std::string LastLogin(double minutes) { return "Last Login: " + Min2Day(minutes) + " ago"; }

class WorldRankingsManagersScene : public CompeteScene {
  private:
    void onCreate() override {
        option_ = WorldOption.value_or("");
        standardFrame(
            {.onBack = [this] { goTo(scene::WorldRankingsMenu); }, .backX = GUIModule::kRoundButtonRightX});
        // Must exist before the Friends branch, because drawList removes it without a null check.
        overlay_ = lightLoadingOverlay();
        GUIModule::DisplayHelpIcon(view(), "Manager Rankings Help",
                                   {"Tap one of the managers to see a list of all of his wrestlers."});

        if (option_ == "Friends") return drawList(friendRows());
        // Stays null for an option that names no server list, and then no request is made.
        Answer (*operation)() = nullptr;
        if (option_ == "Top") operation = ServiceGetWorldLeaders_TopManagers;
        if (option_ == "Best Week") operation = ServiceGetWorldLeaders_AllTimeWeeklyCreditRecord;
        if (!operation) return;
        request(
            operation,
            [this](const Outcome& o) {
                // A reply that is no list counts as a failed request.
                if (o.failed || !CurrentManager.WorldLeaders) return showServerError();
                // Both services fill the same list type; IsText on each entry tells which of the
                // two row forms it has.
                drawList(option_ == "Top" ? topRows(*CurrentManager.WorldLeaders)
                                          : bestWeekRows(*CurrentManager.WorldLeaders));
            },
            200);
    }

    static std::vector<Row> friendRows() {
        std::vector<Row> rows;
        // The place shown is the stored ranking, not the position in this list, so numbers may
        // skip or come in any order.
        for (const ManagerFriend& f : CurrentManager.AllManagerFriends)
            rows.push_back({"#" + std::to_string(f.Ranking), f.ManagerName, std::to_string(f.WeeklyCredits),
                            LastLogin(f.MinutesSinceLastLogin)});
        return rows;
    }

    static std::vector<Row> topRows(const std::vector<WorldLeaderRow>& list) {
        // The age of the last login follows the device's clock.
        const auto now = makeTimeStamp(utcNowText());
        std::vector<Row> rows;
        for (const WorldLeaderRow& r : list) {
            // Text entries belong to the best-week form and carry no manager to show here.
            if (r.IsText) continue;
            const auto used = makeTimeStamp(r.Manager.LastUsed);
            std::string second;
            // The difference is in seconds, so 150 becomes 2 whole minutes. If either time does
            // not read, the line stays empty and the manager is still listed.
            if (now && used) second = LastLogin(std::floor(double(*now - *used) / 60));
            // The place is counted from the rows already kept, so a skipped entry leaves no gap in
            // the numbering.
            rows.push_back({"#" + std::to_string(rows.size() + 1), r.Manager.ManagerName,
                            std::to_string(r.Manager.WeeklyCredits), second});
        }
        return rows;
    }

    static std::vector<Row> bestWeekRows(const std::vector<WorldLeaderRow>& list) {
        std::vector<Row> rows;
        for (const WorldLeaderRow& r : list) {
            // The reverse of the test in topRows: here the text entries are the ones to show.
            if (!r.IsText) continue;
            const auto f = BestWeekFields(r.Text);
            // The credits are the third field and the date the second, so they are taken out of
            // order.
            rows.push_back({"#" + std::to_string(rows.size() + 1), f[0], f[2], "Date: " + f[1]});
        }
        return rows;
    }

    void drawList(const std::vector<Row>& rows) {
        overlay_->removeSelf();
        const double top = yMin + 60;
        Leaderboard board(view(),
                          {.barY = top + 20, .x = 20, .top = top + 45, .width = 600, .rowHeight = 90});
        GUIModule::PlainLine(view(), "Manager Name", 110, top + 20, 16, Palette::White, eng::TextAlign::Left);
        GUIModule::PlainLine(view(), "Weekly Credits", 580, top + 20, 16, Palette::White,
                             eng::TextAlign::Right);
        for (const Row& r : rows) {
            auto row = board.addPanelRow("Grey");
            // Any tap on the panel shows the manager's wrestlers.
            auto area = GUIModule::DrawRectangle(300, 45, 590, 84, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 1}, row);
            // The rectangle is fully transparent, so it is made hit-testable explicitly in order
            // to receive taps.
            area->isHitTestable = true;
            // The name is copied into the listener because rows may be a temporary that is gone by
            // the time of the tap.
            area->addTapListener([this, name = r.name](const eng::TapEvent&) {
                showManagerWrestlers(name);
                return true;
            });
            // Places end at 80 and names start at 92, so "#5" and "#100" leave the names aligned.
            // Figures end at 545, just left of the coin, which spans 553 to 577.
            GUIModule::PlainLine(row, r.place, 80, 28, 24, Palette::White, eng::TextAlign::Right);
            GUIModule::PlainLine(row, r.name, 92, 28, 24, Palette::White, eng::TextAlign::Left, 330);
            GUIModule::PlainLine(row, r.figure, 545, 28, 24, Palette::White, eng::TextAlign::Right);
            GUIModule::DisplayImage("images/SimpleCoin.png", 24, 24, 565, 28, row);
            GUIModule::PlainLine(row, r.second, 92, 62, 18, Palette::BlueGrey, eng::TextAlign::Left, 480);
        }
    }

    std::string option_;
    std::shared_ptr<eng::Group> overlay_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_WorldRankingsManagers() {
    return std::make_unique<WorldRankingsManagersScene>();
}

}  // namespace game
