/*
 * Sells wrestler packs and reveals the recruits the server returns, building up to the first in
 * the list. buy() sends the request, reveal() stores the full recruit list in CurrentManager and
 * animates the new ones, and showNext() adds the way out after a fixed time. Before a purchase the
 * screen also offers a shortcut to recruits already waiting, and a first-time introduction with a
 * hint for rookies.
 */
#include "game/scenes/StoreWrestlerCards.h"

#include <algorithm>
#include <memory>

#include "game/classes/RecruitedWrestlerPreview.h"
#include "game/libs/CardWebFunctions.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/scenes/PackStore.h"

namespace game {

namespace {

// Recruit places from the top of the screen; a recruit past the fifth takes the first's.
struct Place {
    double x, y;
};
// The first place, top centre, is filled last, so the order here also sets the order of the
// reveal. Each y is added to yMin.
constexpr Place kRecruitPlaces[] = {{320, 250}, {140, 380}, {500, 380}, {140, 680}, {500, 680}};
constexpr double kStepMs = 800;

class StoreWrestlerCardsScene : public PackStore {
  public:
    StoreWrestlerCardsScene() : PackStore(false) {}

  private:
    void onCreate() override {
        drawStore("Wrestler Card Packs");
        // Without waiting recruits the button would lead to an empty list, so it is left out.
        if (CurrentManager.RecruitedWrestlerCount > 0) drawViewRecruits();
        if (!GetPreference(pref::FirstTimeMessage_StoreWrestlerCards)) {
            talk({"Choose a wrestler pack. The more you spend, the better the talent you find.",
                  "A Recruiter on your staff makes a big difference to the quality of your recruits.",
                  "Recruits you do not hire at once stay for 7 days, then they move on."},
                 2, [] { SetPreference(pref::FirstTimeMessage_StoreWrestlerCards, "1"); });
            // Over the conversation's cover, so the new manager sees where to start.
            if (CurrentManager.Rookie) drawGoldHint();
        }
    }

    void drawViewRecruits() {
        const double y = yMin + 650;
        GUIModule::DisplayEmbossedText(
            {.text = "View Current Recruits", .x = 320, .y = y - 90, .fontSize = 24, .DisplayGroup = view()});
        GUIModule::DisplayButtonWidget("images/ButtonCircleHire.png", "images/ButtonCircleHireDown.png", 120,
                                       120, 320, y, view(), [this](const eng::TouchEvent& e) {
                                           // After a purchase the button does nothing, so a touch
                                           // cannot leave the screen while the pack is being
                                           // opened or revealed.
                                           if (e.phase == eng::TouchPhase::Ended && !purchased())
                                               goTo(scene::ShowAvailableRecruits);
                                       });
        GUIModule::DisplayEmbossedText(
            {.text = "VIEW RECRUITS", .x = 320, .y = y + 70, .fontSize = 18, .DisplayGroup = view()});
    }

    void drawGoldHint() {
        // Hangs below the pack row by way of CardPack::kRowY, so the arrow follows if the row is
        // moved.
        const double x = 400, below = yMin + CardPack::kRowY + 84;
        GUIModule::DisplayImage("images/UpArrow.png", 64, 64, x, below + 36, view());
        GUIModule::DisplayEmbossedText({.text = "Choose a Gold Pack",
                                        .x = x,
                                        .y = below + 86,
                                        .fontSize = 22,
                                        .color = {1, 0.8f, 0, 1},
                                        .DisplayGroup = view()});
    }

    void buy() override {
        prepareRequest([] { return ServiceOpenWrestlerPack(); }, [this](const Outcome& o) { reveal(o); },
                       1000);
    }

    // Two lists are needed: RecruitedWrestlers holds the recruits to reveal, AllRecruitedWrestlers
    // replaces the manager's whole list. If either is missing, the old list stays and the server
    // error is shown.
    void reveal(const Outcome& o) {
        const auto& pack = CurrentManager.NewRecruits;
        if (o.failed || !pack || !pack->RecruitedWrestlers || !pack->AllRecruitedWrestlers)
            return showServerError();
        removeBusyOverlay();
        CurrentManager.RecruitedWrestlers = *pack->AllRecruitedWrestlers;

        const auto& recruits = *pack->RecruitedWrestlers;
        const size_t places = std::size(kRecruitPlaces);
        for (size_t i = 0; i < recruits.size(); ++i) {
            const bool placed = i < places;
            const Place to = placed ? kRecruitPlaces[i] : kRecruitPlaces[0];
            auto preview = std::make_unique<RecruitedWrestlerPreview>(recruits[i], 320, yMin + 480, 150, 200);
            preview->create(revealLayer());
            // Invisible until its move begins, since the previews all start from the same spot in
            // the middle.
            preview->DisplayGroup->alpha = 0;
            // Extra recruits go with the first, beneath him.
            if (!placed) revealLayer()->toBack(preview->DisplayGroup.get());
            // Counts down from the last place: with five recruits the fifth starts at 0 ms and the
            // first at 4 * 800 = 3200. With three, the delays are 3200, 2400 and 1600. A sixth
            // recruit counts as index 0 and also waits 3200.
            const double delay = double(places - 1 - (placed ? i : 0)) * kStepMs;
            moveIn(preview->DisplayGroup, to.x, yMin + to.y, delay);
            previews_.push_back(std::move(preview));
        }
        // One step after the latest start: 3200 + 800 = 4000. A change to kStepMs or to the number
        // of places must be carried over here.
        after(4000, [this] { showNext(); });
    }

    void showNext() {
        GUIModule::DisplayButtonWidget(
            "images/ButtonCircleNext.png", "images/ButtonCircleNextDown.png", 120, 120, 320, yMax - 100,
            view(), [this](const eng::TouchEvent& e) {
                if (e.phase != eng::TouchPhase::Ended) return;
                // Worked out at the touch, from the roster as it is then. With MaxWrestlers 6 and
                // six wrestlers there is no room to hire, so NEXT goes to the main menu.
                const bool openSpot = CurrentManager.MaxWrestlers > int(CurrentManager.Wrestlers.size());
                goTo(openSpot ? scene::ShowAvailableRecruits : scene::GameMainMenu);
            });
        GUIModule::DisplayEmbossedText(
            {.text = "NEXT", .x = 320, .y = yMax - 30, .fontSize = 18, .DisplayGroup = view()});
    }

    // Owns the previews until the scene ends; their display groups alone sit in the reveal layer.
    std::vector<std::unique_ptr<RecruitedWrestlerPreview>> previews_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_StoreWrestlerCards() {
    return std::make_unique<StoreWrestlerCardsScene>();
}

}  // namespace game
