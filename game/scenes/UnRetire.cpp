/*
 * Offers one retired wrestler a comeback for credits and carries it out on the server. onCreate
 * shows the balances, the wrestler's card and the price, and adds the COMEBACK button if he can be
 * afforded and has a place on the team. The button calls the UnRetire hook, which leads to
 * comeback(). That sends the request, and unRetired() then reloads the manager record before the
 * main menu opens. The wrestler must already be in CurrentManager.UnRetireWrestler when the scene
 * is created.
 */
#include "game/scenes/UnRetire.h"

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/classes/HallOfFameWrestler.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/WrestlerWebFunctions.h"
#include "game/scenes/GameMainMenu.h"
#include "game/scenes/GameScene.h"

namespace game {

// Zero and negative counts cost 25000. From 3 on the price rises in a straight line: 3 gives
// 200000, 4 gives 300000. The cast comes before the multiplication, so the product is worked out
// in long long.
long long ComebackPrice(int n) {
    if (n < 1) return 25000;
    if (n == 1) return 50000;
    if (n == 2) return 100000;
    return 200000 + (long long)(n - 3) * 100000;
}

namespace {

const std::vector<std::string> kHelp = {
    "A first comeback costs 25,000 credits. The wrestler returns at the age he retired at, and skips "
    "the retirement check the next time he ages.",
    "Each further comeback costs more than the one before, and a wrestler can come back at most 4 "
    "times. Remember that skills decline with age."};

class UnRetireScene : public GameScene {
  private:
    void onCreate() override {
        // On this screen the hook carries out the comeback, while on Trophies the same hook opens
        // this screen.
        scope().install(UnRetire, [this](const WrestlerPtr& wrestler) { comeback(wrestler); });
        InstallLoadWrestlerDetails(scope(), view());

        standardFrame({.helpTitle = "Un-Retire View Help",
                       .helpPages = kHelp,
                       .onBack = [this] { goTo(scene::Trophies, eng::SceneEffect::SlideRight, 300); },
                       .backX = GUIModule::kRoundButtonRightX});

        const Manager& m = CurrentManager;
        GUIModule::EmbossedLine(view(), "Credits", 24, yMin + 80, 22, Palette::White, eng::TextAlign::Left);
        GUIModule::DisplayImage("images/SimpleCoin.png", 24, 24, 130, yMin + 80, view());
        GUIModule::EmbossedLine(view(), std::to_string(m.Credits), 148, yMin + 80, 22, Palette::Yellow,
                                eng::TextAlign::Left);
        GUIModule::EmbossedLine(view(), "Bucks", 24, yMin + 112, 22, Palette::White, eng::TextAlign::Left);
        GUIModule::DisplayImage("images/Bucks.png", 34, 22, 130, yMin + 112, view());
        GUIModule::EmbossedLine(view(), std::to_string(m.Bucks), 148, yMin + 112, 22, Palette::Yellow,
                                eng::TextAlign::Left);

        wrestler_ = m.UnRetireWrestler;
        // With no wrestler chosen the screen stops at the frame and the two balances.
        if (!wrestler_) return;
        auto cardGroup = eng::Group::create();
        cardGroup->x = 320;
        cardGroup->y = 365;
        cardGroup->xScale = cardGroup->yScale = 0.7f;
        view()->insert(cardGroup);
        card_ = std::make_shared<HallOfFameWrestler>(wrestler_, false);
        card_->create(cardGroup);

        // One value serves both the price line and the check below, so the two cannot disagree.
        const long long price = ComebackPrice(wrestler_->ComebackCount);
        GUIModule::EmbossedLine(
            view(), "Bring this wrestler out of retirement for " + std::to_string(price) + " Credits", 320,
            615, 22, Palette::Yellow, eng::TextAlign::Center, 600);
        GUIModule::EmbossedLine(view(), "He won't retire for at least 2 Quorvane Wrestling years", 320, 645,
                                22, Palette::Yellow);

        // Credits are tested first, so a manager short of both credits and room sees just the
        // credits message. Having exactly the price is enough, while a roster equal to
        // MaxWrestlers already counts as full.
        if (m.Credits < price) {
            GUIModule::EmbossedLine(view(), "Not Enough Credits", 320, 700, 26, Palette::Red);
        } else if ((long long)m.Wrestlers.size() >= m.MaxWrestlers) {
            GUIModule::EmbossedLine(view(), "No Open Wrestler Spots on Team", 320, 700, 26, Palette::Red);
        } else {
            GUIModule::EmbossedLine(view(), "Tap COMEBACK to bring him back", 320, 700, 26);
            // The listener holds its own pointer to the wrestler and reaches the scene through the
            // hook, not through this.
            WrestlerPtr chosen = wrestler_;
            GUIModule::DisplayImage("images/Button2.png", 240, 56, 320, 765, view(),
                                    eng::TapListener([chosen](const eng::TapEvent& e) {
                                        // The second tap of a double tap does not call the hook
                                        // again.
                                        if (e.numTaps == 1) UnRetire(chosen);
                                        return true;
                                    }));
            GUIModule::EmbossedLine(view(), "COMEBACK", 320, 765, 26);
        }
    }

    void comeback(const WrestlerPtr& wrestler) {
        if (busy_ || leaving() || !wrestler) return;
        // Set before anything is sent and not cleared afterwards, so one opening of the scene
        // sends at most one comeback request, however often the button is tapped.
        busy_ = true;
        GUIModule::ShowBusyOverlay(view(), "Unretiring Wrestler...", 0.8);
        if (!wrestler->WrestlerID) return showServerError();  // nothing to name him by
        // Both IDs are read now and captured by value, so the request does not depend on later
        // changes to the record or the wrestler.
        const std::string managerID = RecordManagerID();
        const long long wrestlerID = *wrestler->WrestlerID;
        request([managerID, wrestlerID] { return ServiceUnRetireWrestler(managerID, wrestlerID); },
                [this](const Outcome&) { unRetired(); });
    }

    // Two failures are told apart by step: ServerError covers the comeback itself, the outcome
    // below covers the reload. The main menu opens after both succeed, so it starts from the new
    // record.
    void unRetired() {
        if (CurrentManager.ServerError) return showServerError();
        // The reload brings the new credits and roster; nothing is worked out here.
        request([] { return LoadManagerDetailsFromServer(); },
                [this](const Outcome& o) {
                    if (o.failed) return showServerError();
                    goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
                });
    }

    WrestlerPtr wrestler_;
    std::shared_ptr<HallOfFameWrestler> card_;
    bool busy_ = false;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_UnRetire() { return std::make_unique<UnRetireScene>(); }

}  // namespace game
