/*
 * Shows the connection error, drops the account data in memory and lets the player start again
 * from the splash. onCreate draws the screen and, until the first-visit flag is stored, starts the
 * two-bubble explanation. onShow then polls the conversation's progress and stores the flag.
 * talking_ links the two: it is set when the bubbles start and cleared when the flag is written.
 */
#include "game/scenes/ServerError.h"

#include <memory>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/libs/Conversation.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

constexpr const eng::Color& kLightGrey = Palette::LightGrey;

// Since the scene is kept when hidden, onCreate does not run again on later visits, and only
// onShow reacts to them.
class ServerErrorScene : public GameScene {
  private:
    // Built once per run: a later visit shows the screen as it was.
    bool keepWhenHidden() const override { return true; }

    void onCreate() override {
        const auto& view = this->view();
        GUIModule::SetupBackground(view);
        // Whatever the failed operation left behind must not pass for a loaded account.
        CurrentManager = Manager{};

        GUIModule::DisplayEmbossedText({.text = "A connection error occurred",
                                        .x = 320,
                                        .y = yMin + 480,
                                        .font = "Lato-Bold",
                                        .fontSize = 24,
                                        .color = kLightGrey,
                                        .DisplayGroup = view});
        GUIModule::DisplayEmbossedText({.text = "Please try again later",
                                        .x = 320,
                                        .y = yMin + 510,
                                        .font = "Lato-Bold",
                                        .fontSize = 24,
                                        .color = kLightGrey,
                                        .DisplayGroup = view});

        GUIModule::DisplayButtonWidget("images/ButtonCircleNext.png", "images/ButtonCircleNextDown.png", 120,
                                       120, 320, yMin + 630, view, [this](const eng::TouchEvent& e) {
                                           // The handler gets every phase of the touch, and only
                                           // the release counts.
                                           if (e.phase != eng::TouchPhase::Ended) return;
                                           // The splash has to come next because the manager
                                           // record was emptied above and must be loaded afresh.
                                           goTo(scene::InitializeManagerFromServer);
                                       });
        GUIModule::DisplayEmbossedText({.text = "NEXT",
                                        .x = 320,
                                        .y = yMin + 700,
                                        .font = "Lato-Bold",
                                        .fontSize = 18,
                                        .DisplayGroup = view});

        // The stored preference carries over between runs, so a player who got as far as the
        // second bubble is not shown the talk again.
        if (!GetPreference(pref::FirstTimeMessage_ServerError)) {
            auto talk = eng::Group::create();
            view->insert(talk);
            PlayConversation(ServerErrorConversationLines(), talk, true);
            talking_ = true;
        }
    }

    void onShow(eng::ScenePhase phase) override {
        // Acts in the Will phase only, so that one showing does not start two polls. If the flag
        // is still unstored on a later showing, the poll starts again.
        if (phase != eng::ScenePhase::Will || !talking_) return;
        // The flag is stored once the second bubble is in, tapped away or not.
        auto watch = std::make_shared<eng::TimerHandle>();
        *watch = after(
            100,
            [this, watch] {
                // Stage 1 means the first bubble is still current, so the poll goes on; at 2 the
                // flag is stored and the timer cancels itself.
                if (ConversationStage <= 1) return;
                SetPreference(pref::FirstTimeMessage_ServerError, "1");
                talking_ = false;
                watch->cancel();
            },
            0);
    }

    bool talking_ = false;
};

}  // namespace

const std::vector<std::string>& ServerErrorConversationLines() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> lines = {
        "We couldn't reach the game server. Please check your internet connection: without it "
        "the world of Quorvane Wrestling is out of reach!",
        "If your connection is fine, please try again later. Things should be back to normal soon.",
    };
    return lines;
}

std::unique_ptr<eng::Scene> MakeScene_ServerError() { return std::make_unique<ServerErrorScene>(); }

}  // namespace game
