/*
 * Draws the front page of the store: two balances, four tiles that lead to other store scenes and
 * a conversation for the first visit. Everything is set up in onCreate, which reads the balances
 * from CurrentManager once; nothing here spends them. A tile's look, place and target scene sit
 * together in one table row, and the preference FirstTimeMessage_StoreChoice decides whether the
 * conversation starts.
 */
#include "game/scenes/StoreChoice.h"

#include <memory>
#include <string>

#include "game/classes/WrestlerPicture.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/scenes/PackStore.h"

namespace game {

namespace {

class StoreChoiceScene : public StoreScene {
  private:
    void onCreate() override {
        standardFrame(
            {.helpTitle = "Store View Help",
             .helpPages =
                 {"A wrestler pack brings you five new recruits to choose from.",
                  "Manager packs give you bonuses for your matches, and may also unlock roster spots "
                  "and bring you staff cards.",
                  "An Instant Recovery can be given to any wrestler, so he skips the hour of rest "
                  "before his next match."},
             .onBack = [this] { goTo(scene::GameMainMenu); },
             .backX = GUIModule::kRoundButtonRightX});
        DrawBalance(view(), "Credits", "images/SimpleCoin.png", 30, 30, CurrentManager.Credits, 30,
                    yMin + 90);
        DrawBalance(view(), "Bucks", "images/Bucks.png", 40, 26, CurrentManager.Bucks, 30, yMin + 130);

        struct Tile {
            const char* caption;
            const char* picture;
            double w, h;
            const char* scene;
            double x, y;
        };
        const Tile tiles[] = {
            {"Wrestler Cards", "images/BasicPack.png", 150, 170, scene::StoreWrestlerCards, 170, 350},
            {"Wrestler Energy", "images/Recovery.png", 160, 160, scene::StoreAppStoreRecovery, 470, 350},
            {"Manager Cards", "images/ManagerPackWithIcons.png", 200, 170, scene::StoreManagerCards, 170,
             650},
            {"Buy Credits", "images/SimpleCoin.png", 150, 150, scene::StoreAppStoreCredits, 470, 650}};
        for (const Tile& t : tiles) {
            auto area = DrawStoreTile(view(), t.caption, t.x, yMin + t.y, 270, 220);
            // The table is local to onCreate and gone by the time a tap comes, so the listener
            // captures a copy of this pointer and not t.
            const char* target = t.scene;
            area->addTapListener([this, target](const eng::TapEvent&) {
                goTo(target);
                return true;
            });
            auto picture = GUIModule::DisplayImage(t.picture, t.w, t.h, t.x, yMin + t.y, view());
            GUIModule::growAndShrinkForever(picture, 1, 0.9, 600, false);
            // Comparing pointers is enough here, because the row was filled from this same
            // constant.
            if (t.scene == scene::StoreWrestlerCards) drawPortrait(t.x, yMin + t.y + 20);
        }

        if (!GetPreference(pref::FirstTimeMessage_StoreChoice)) startConversation();
    }

    // A new face on the wrestler pack at every visit.
    void drawPortrait(double x, double y) {
        auto holder = eng::Group::create();
        holder->x = float(x);
        holder->y = float(y);
        holder->xScale = holder->yScale = 1.1f;
        view()->insert(holder);
        // Held in a member so that the picture object lives on after this method returns, along
        // with the holder it draws into.
        portrait_ = std::make_unique<WrestlerPicture>(80, 80, RandomWrestlerPictureString(), false, false);
        portrait_->create(holder);
        GUIModule::growAndShrinkForever(holder, 1, 0.8, 600, false);
    }

    // The preference is written in the callback given to talk() and not at the start, so until
    // that callback has run each visit begins the conversation again.
    void startConversation() {
        talk({"A wrestler pack brings you five new recruits to choose from.",
              "Manager packs give you bonuses for your matches, and unlock roster spots and staff "
              "cards.",
              "You can also buy more credits, instant recovery packs and other extras here."},
             2, [] { SetPreference(pref::FirstTimeMessage_StoreChoice, "1"); });
    }

    std::unique_ptr<WrestlerPicture> portrait_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_StoreChoice() { return std::make_unique<StoreChoiceScene>(); }

}  // namespace game
