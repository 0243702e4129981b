/*
 * Builds the pieces the competition screens draw with, and opens wrestler details and wrestler
 * lists on top of them. A portrait's tap leads to openDetails; showManagerWrestlers either shows
 * the player's own list straight away or covers the screen, asks the server and reads the answer
 * from CurrentManager. The portrait's tap and the list request do nothing once the scene is
 * leaving.
 */
#include "game/scenes/CompeteScene.h"

#include <cmath>
#include <cstdio>

#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerListPopup.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"

namespace game {

double SkillSum(const SkillSet& s) {
    double sum = 0;
    // Skill codes start at 1, so the upper bound is inclusive.
    for (int code = 1; code <= 12; ++code) sum += s.Skill(code);
    return sum;
}

// A smaller number is a better rank, so 50 to 30 gives 20 up and 30 to 50 gives 20 down. A
// previous rank of 0 is counted from 1000: 0 to 400 gives 600 up. A move to 1000 is tested first
// and shows as up by 0.
RankMove RankChange(int previousRanking, int ranking) {
    RankMove move;
    if (previousRanking == ranking) return move;
    int c = 0;
    if (ranking == 1000)
        c = 0;
    else if (previousRanking == 0)
        c = 1000 - ranking;
    else
        c = previousRanking - ranking;
    move.shown = true;
    move.up = c >= 0;
    move.amount = std::abs(c);
    return move;
}

std::shared_ptr<eng::Group> CompeteScene::lightLoadingOverlay() {
    auto overlay = eng::Group::create();
    GUIModule::DrawModalBlocker(overlay, 0.3);
    GUIModule::DisplayEmbossedText(
        {.text = "Loading from Server...", .x = 320, .y = 480, .fontSize = 32, .DisplayGroup = overlay});
    view()->insert(overlay);
    return overlay;
}

std::shared_ptr<eng::Group> CompeteScene::spinnerOverlay(const std::string& caption, double alpha) {
    return GUIModule::ShowBusyOverlay(view(), caption, alpha);
}

void CompeteScene::headingBar(const std::shared_ptr<eng::Group>& group, const std::string& text, double x,
                              double y, double width, double height, double fontSize) {
    GUIModule::DrawRectangle(x, y, width, height, 10, Palette::PanelFill, 2, Palette::LightGrey, group);
    GUIModule::DisplayText(
        {.text = text, .x = x, .y = y, .fontSize = fontSize, .maxWidth = width - 20, .DisplayGroup = group});
}

void CompeteScene::portrait(const std::shared_ptr<eng::Group>& group, const WrestlerPtr& wrestler, double x,
                            double y, double size, bool ownerActions) {
    if (!wrestler) return;
    auto holder = eng::Group::create();
    holder->x = float(x);
    holder->y = float(y);
    group->insert(holder);
    WrestlerPicture(size, size, wrestler->Picture).create(holder);
    // A clear square takes the taps, so a portrait that draws little still opens the details.
    auto area = GUIModule::DrawRectangle(0, 0, size, size, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 1}, holder);
    area->isHitTestable = true;
    area->addTapListener([this, wrestler, ownerActions](const eng::TapEvent& e) {
        if (e.numTaps == 1 && !leaving()) openDetails(wrestler, ownerActions);
        return true;
    });
}

void CompeteScene::openDetails(const WrestlerPtr& wrestler, bool ownerActions) {
    if (ownerActions)
        OpenWrestlerDetails(wrestler, view());
    else
        WrestlerDetailPopup::Open(wrestler, false, {}, view());
}

void CompeteScene::showManagerWrestlers(const std::string& managerName) {
    if (leaving()) return;
    if (managerName == CurrentManager.ManagerName) {
        // The player's own wrestlers get the manager's name before the popup is built, as the
        // fetched ones do below; null entries are skipped.
        for (const WrestlerPtr& w : CurrentManager.Wrestlers)
            if (w) w->ManagerName = managerName;
        WrestlerListPopup(managerName, CurrentManager.Wrestlers).create(view());
        return;
    }
    auto overlay = spinnerOverlay("Getting Wrestler List...", 0.8);
    request([managerName] { return ServiceGetWrestlersFromManager(managerName); },
            [this, managerName, overlay](const Outcome& o) {
                // A call that did not fail may still have left no list, so both are checked before
                // the dereference. On this path the overlay is not removed and stays up while the
                // error screen takes over.
                if (o.failed || !CurrentManager.WrestlersFromManager) return showServerError();
                WrestlerList list = *CurrentManager.WrestlersFromManager;
                for (const WrestlerPtr& w : list)
                    if (w) w->ManagerName = managerName;
                WrestlerListPopup(managerName, list).create(view());
                overlay->removeSelf();
            });
}

}  // namespace game
