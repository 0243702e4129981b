/*
 * Draws a menu of list buttons in four blocks and, below them, a card for this week's rookie. A
 * tap stores the button's option in the shared WorldOption and then changes scene, so the next
 * screen learns from that global which list to show. The rookie is taken from the global
 * EpicRookie when it is already filled, otherwise from a server request. Both paths end in
 * showRookie, which takes the overlay off and draws the card, so onCreate has to set rookieY_ and
 * overlay_ before either path runs.
 */
#include "game/scenes/WorldRankingsMenu.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/scenes/CompeteScene.h"

namespace game {
namespace {

// One menu entry: the text on the button, the value handed over in WorldOption and the scene to
// open. The wrestlers screen compares the option with exact strings, so an entry that leads there
// must match one of them letter for letter.
struct ListButton {
    const char* caption;
    const char* option;
    const char* scene;
};

// Rankings: managers left, wrestlers right; then the record book likewise.
const ListButton kRankManagers[] = {
    {"World Manager Rankings", "Top", scene::WorldRankingsManagers},
    {"Friend Manager Rankings", "Friends", scene::WorldRankingsManagers},
};
// Four entries, the longest column of the upper block. onCreate counts them in its 4 * 46, so a
// fifth entry needs that number raised or it runs into the record book heading.
const ListButton kRankWrestlers[] = {
    {"Top 50 Wrestlers in World", "Top", scene::WorldRankingsWrestlers},
    {"Top 20 Wrestlers (Friend List)", "Friends", scene::WorldRankingsWrestlers},
    {"Top 20 Under 22", "Under22", scene::WorldRankingsWrestlers},
    {"Top Skill Average", "Skills", scene::WorldRankingsWrestlers},
};
const ListButton kBookManagers[] = {
    {"Manager Best Week Record", "Best Week", scene::WorldRankingsManagers},
    {"Manager 20K Credit Weeks", "20,000 Credit Weeks", scene::WorldRankingWrestlerRecords},
    {"Manager 100K Credit Weeks", "100,000 Credit Weeks", scene::WorldRankingWrestlerRecords},
    {"Manager 500 Win Wrestlers", "500 Win Wrestlers", scene::WorldRankingWrestlerRecords},
};
// Five entries, counted in the same way by the 5 * 46 that places the rookie heading.
const ListButton kBookWrestlers[] = {
    {"Active Winning Streaks", "Streaks", scene::WorldRankingsWrestlers},
    {"Career Wins", "Career Wins", scene::WorldRankingWrestlerRecords},
    {"Career Quorvania Wins", "Career Quorvania Wins", scene::WorldRankingWrestlerRecords},
    {"Quorvania Champions", "Quorvania Champions", scene::WorldRankingWrestlerRecords},
    {"#1 Ranked in World", "Top Ranked Quorvane Wrestler", scene::WorldRankingWrestlerRecords},
};

const std::vector<std::string> kWorldHelp = {
    "The world view shows how you and your wrestlers compare with the rest of the world.",
    "World Manager Rankings show the current top 50 managers. Friend Manager Rankings show the standings "
    "between you and the friends you have set up.",
    "The Best Week Record lists the all-time records of credits earned in a single week.",
    "The wrestler rankings show the top wrestlers of the world, and the standings among your friends' "
    "wrestlers.",
    "Top 20 Under 22 shows the best young wrestlers, aged 22 or under.",
    "Active Winning Streaks shows the best winning streaks still running.",
    "Below you find this week's EPIC ROOKIE. Tap the help icon on his bar to learn more about him.",
};

const std::vector<std::string> kRookieHelp = {
    "EPIC rookies choose a manager to join at the end of the week. Only managers who finish the week in "
    "the top five can be chosen.",
    "1st place: 55% chance ~ 2nd place: 25% chance ~ 3rd place: 12% chance ~ 4th place: 6% chance ~ 5th "
    "place: 2% chance",
    "The EPIC ROOKIE is the best overall pick from opening 20 Diamond Packs with a Diamond Recruiter.",
    "A winner without an open wrestling spot must fire a wrestler to hire him.",
    "Tap his picture to see his detailed skills.",
};

class WorldRankingsMenuScene : public CompeteScene {
  private:
    void onCreate() override {
        standardFrame(
            {.onBack = [this] { goTo(scene::GameMainMenu); }, .backX = GUIModule::kRoundButtonRightX});

        double y = yMin + 90;
        headingBar(view(), "Managers", 165, y, 290, 40);
        headingBar(view(), "Wrestlers", 475, y, 290, 40);
        column(kRankManagers, 165, y + 50);
        column(kRankWrestlers, 475, y + 50);

        // 50 down to the first button, four rows of 46 and a gap of 20 put the record book heading
        // 254 below the first headings.
        y += 50 + 4 * 46 + 20;
        headingBar(view(), "Quorvane Wrestling Record Book", 320, y, 600, 40);
        column(kBookManagers, 165, y + 50);
        column(kBookWrestlers, 475, y + 50);

        // Here the sum is 50 + 230 + 20 = 300. It is kept in a member because the card may be
        // drawn much later, from the reply.
        rookieY_ = y + 50 + 5 * 46 + 20;
        headingBar(view(), "This Weeks EPIC ROOKIE", 320, rookieY_, 600, 40);
        GUIModule::DisplayHelpIcon(view(), "EPIC ROOKIE Help", kRookieHelp, 596, rookieY_);
        GUIModule::DisplayHelpIcon(view(), "World View Help", kWorldHelp);

        // Has to exist before the branch below, since showRookie removes it without testing for
        // null.
        overlay_ = spinnerOverlay("Contacting Server...", 0.9);
        // A rookie fetched on an earlier visit is drawn at once and no request goes out.
        if (EpicRookie) return showRookie();
        request([] { return ServiceGetEpicRookie(); },
                [this](const Outcome& o) {
                    if (o.failed) return showServerError();
                    showRookie();
                },
                200);
    }

    // Takes the table by reference to an array, so N is deduced and tables of different lengths
    // need no separate count. Rows are 46 apart, the step that onCreate's layout sums rely on.
    template <size_t N>
    void column(const ListButton (&buttons)[N], double x, double y) {
        for (const ListButton& b : buttons) {
            // The callback keeps its own copy of b, which is just three pointers to literals, and
            // so does not depend on the loop variable.
            GUIModule::DisplayButtonWidget("images/ButtonLarge.png", "images/ButtonLarge.png", 290, 40, x, y,
                                           view(), [this, b](const eng::TouchEvent& e) {
                                               // Only the end of a touch counts, and once the scene
                                               // is being left a further tap can no longer change
                                               // WorldOption.
                                               if (e.phase != eng::TouchPhase::Ended || leaving()) return;
                                               // Written before goTo because the screen that opens
                                               // picks its list from this value.
                                               WorldOption = b.option;
                                               goTo(b.scene);
                                           });
            GUIModule::DisplayText(
                {.text = b.caption, .x = x, .y = y, .fontSize = 18, .maxWidth = 270, .DisplayGroup = view()});
            y += 46;
        }
    }

    void showRookie() {
        overlay_->removeSelf();
        // A reply that held no wrestler leaves the rookie unknown: no card, and the next visit
        // asks again.
        if (!EpicRookie) return;
        // A reference to the shared object, not a copy: the values set below stay in EpicRookie
        // for later visits too.
        Wrestler& r = *EpicRookie;
        // According to the help text he joins a manager only at the end of the week, so manager,
        // fame, rank and record are overwritten with neutral values before the portrait gets the
        // object.
        r.ManagerName = "Undecided...";
        r.RatingPoints = 0;
        r.Ranking = 0;
        r.Wins = 0;
        r.Losses = 0;
        r.AgingPenalty = 0;

        const double y = rookieY_ + 90;
        portrait(view(), EpicRookie, 110, y, 120);
        GUIModule::DisplayTextShadow({.text = r.WrestlerName,
                                      .x = 190,
                                      .y = y - 45,
                                      .fontSize = 30,
                                      .maxWidth = 400,
                                      .align = eng::TextAlign::Left,
                                      .DisplayGroup = view()});
        // The skill total is divided by 12 for the average, so a total of 900 gives 75.
        const std::pair<std::string, std::string> lines[] = {
            {"Age: ", std::to_string(r.Age)},
            {"Average Skill: ", OneDecimal(r.OverallSkill / 12)},
            {"Hit Points: ", NumberText(r.HitPoints)},
        };
        double ly = y - 8;
        for (const auto& [label, value] : lines) {
            auto l = GUIModule::DisplayText({.text = label,
                                             .x = 190,
                                             .y = ly,
                                             .fontSize = 22,
                                             .color = Palette::LightGrey,
                                             .align = eng::TextAlign::Left,
                                             .DisplayGroup = view()});
            // The label's width times its xScale is its drawn width, so each value begins right
            // where its own label ends.
            GUIModule::DisplayText({.text = value,
                                    .x = 190 + l->width * l->xScale,
                                    .y = ly,
                                    .fontSize = 22,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = view()});
            ly += 30;
        }
    }

    double rookieY_ = 0;
    std::shared_ptr<eng::Group> overlay_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_WorldRankingsMenu() {
    return std::make_unique<WorldRankingsMenuScene>();
}

}  // namespace game
