/*
 * Opens a session: it clears the global state, settles the manager ID, shows the splash picture
 * and loads the manager record. The load leaves its result in CurrentManager, and route() reads it
 * there to choose what comes next. That is an error, an update notice, the creation of a manager,
 * a card for a disabled one, the news feed or the hub. News cards hold back the hub until the last
 * one is closed.
 */
#include "game/scenes/InitializeManagerFromServer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/classes/ManagerEventPopup.h"
#include "game/config.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/GameMainMenu.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

constexpr const eng::Color& kLightGrey = Palette::LightGrey;

class SplashScene : public GameScene {
  private:
    void onCreate() override {
        // HubPrompts counts events above this number as new, so it starts again from zero together
        // with the record.
        MaxManagerEventID = 0;
        // Emptied before the load, so route() can't judge by what an earlier session left behind.
        CurrentManager = Manager{};

        // No smoke here: the standard background goes into a group that is never shown, which
        // parks the smoke layer out of sight until the next screen takes it in.
        offstage_ = eng::Group::create();
        offstage_->isVisible = false;
        GUIModule::SetupBackground(offstage_);

        // A stored ID wins over the device's. The device is asked only when none is stored, and
        // its answer is saved so that later starts keep the same ID.
        if (auto stored = GetPreference(pref::ManagerID)) {
            ManagerID = *stored;
        } else {
            ManagerID = DeviceIdentifier();
            SetPreference(pref::ManagerID, ManagerID);
        }

        draw();
        // The hub's largest pictures are decoded while the server answers (and onboarding runs).
        PreloadHubPictures();

        // The outcome itself is ignored, because route() finds errors in
        // CurrentManager.ServerError.
        request([] { return LoadManagerDetailsFromServer(); }, [this](const Outcome&) { route(); }, 500);

        CheckMemory();
    }

    void onDestroy() override {
        offstage_.reset();  // the smoke layer inside, if still there, waits for the next screen
    }

    void draw() {
        const auto& view = GameScene::view();
        GUIModule::DisplayImage("images/ScreenBackground.png", VisibleWidth(), VisibleHeight(), _W / 2,
                                _H / 2, view);

        auto title = GUIModule::DisplayImage("images/QuorvaneWrestling.png", 600, 60, 320, 280, view);
        // The title grows from 0.7 to 0.8 in four seconds, from 420 to 480 wide.
        title->xScale = title->yScale = 0.7f;
        eng::TweenProps grow;
        grow.time = 4000;
        grow.xScale = 0.8f;
        grow.yScale = 0.8f;
        eng::Transition::to(title, grow);

        GUIModule::EmbossedLine(view, config::SocialPageText, 320, yMax - 84, 18, {1, 1, 1, 1});
        GUIModule::EmbossedLine(view, config::MakerNotice, 320, yMax - 59, 18, kLightGrey);
        GUIModule::EmbossedLine(view, "Version " + Version, 320, yMax - 34, 18, kLightGrey);

        GUIModule::ShowBusyOverlay(view, "Contacting Server...", 0, 320, 480);
    }

    // The order matters. An error comes first, as the record can't be relied on then. The version
    // gate precedes the name tests, so an outdated client can't create a manager. The two special
    // names are markers from the server and must be caught before the name is taken for a real
    // one.
    void route() {
        if (CurrentManager.ServerError) {
            showServerError();
            return;
        }
        // Without a minimum there is no gate, and a version equal to the minimum passes.
        if (CurrentManager.MinimumClientVersion &&
            *CurrentManager.MinimumClientVersion > ClientVersionNumber(Version)) {
            showUpdateNotice();
            return;
        }
        if (CurrentManager.ManagerName == "CREATE_NEW") {
            goTo(scene::CreateNewManager);
            return;
        }
        if (CurrentManager.ManagerName == "DISABLED") {
            // No next scene is chosen here, unlike in the branches that call goTo.
            ManagerEventPopup(std::string("CreateManagerDisabled"), 1, 1).create(view());
            return;
        }
        if (!CurrentManager.ManagerEvents.empty()) {
            showNewsFeed();
            return;
        }
        goTo(scene::GameMainMenu);
    }

    void showUpdateNotice() {
        // The notice has no way out, so the record must not pass for a usable account (the
        // back key would otherwise walk past the gate into the hub).
        const auto minimum = CurrentManager.MinimumClientVersion;
        // Wipes the minimum too, which is why it is copied before and put back after.
        CurrentManager = Manager{};
        CurrentManager.MinimumClientVersion = minimum;

        auto notice = eng::Group::create();
        view()->insert(notice);
        GUIModule::DrawModalBlocker(notice, 0.9);
        GUIModule::DrawRectangle(320, yMin + 480, 420, 300, 20, {0.5f, 0.5f, 0.5f, 1}, 3, kLightGrey, notice);
        GUIModule::DisplayEmbossedText({.text = "Please download the new version",
                                        .x = 320,
                                        .y = yMin + 460,
                                        .font = "Lato-Bold",
                                        .fontSize = 26,
                                        .maxWidth = 400,
                                        .DisplayGroup = notice});
        GUIModule::DisplayEmbossedText({.text = "from the App Store",
                                        .x = 320,
                                        .y = yMin + 500,
                                        .font = "Lato-Bold",
                                        .fontSize = 26,
                                        .maxWidth = 400,
                                        .DisplayGroup = notice});
    }

    void showNewsFeed() {
        auto feed = eng::Group::create();
        view()->insert(feed);
        auto dim = GUIModule::DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0,
                                            {0.5f, 0.5f, 0.5f, 0.4f}, 0, {0, 0, 0, 1}, feed);
        // The listeners return true so that touches and taps beside the cards stop at this layer.
        dim->addTouchListener([](const eng::TouchEvent&) { return true; });
        dim->addTapListener([](const eng::TapEvent&) { return true; });

        // The last event's card goes in first, so the first event's lies on top.
        const std::vector<ManagerEvent> events = CurrentManager.ManagerEvents;
        const int n = int(events.size());
        const long long run = ManagerEventPopup::NewRunId();
        // With three events the cards go in as 3, 2, 1, and each is told its place and the total.
        for (int i = n; i >= 1; --i) ManagerEventPopup(events[size_t(i - 1)], n, i, run).create(feed);

        long long highest = 0;
        // The list need not be in order: IDs 41, 44 and 43 give 44.
        for (const auto& e : events) highest = std::max(highest, e.ManagerEventID);
        listen(event::AllManagerEvents_Completed, Listener([this, highest, run](Event& e) {
                   // Only the close of this run marks these events read.
                   if (ManagerEventPopup::ClosingRunId() != run) return;
                   // Removed before the scene change, so a repeated event can't mark and leave
                   // twice.
                   stopListening(event::AllManagerEvents_Completed, e.target);
                   ManagerEventPopup::MarkNewsRead(highest);
                   goTo(scene::GameMainMenu);
               }));
    }

    // Owns the hidden group while the splash is shown.
    std::shared_ptr<eng::Group> offstage_;
};

}  // namespace

// Makes versions comparable as plain numbers: "1.2.5" becomes "1.2" plus "5", so 1.25. This relies
// on each part being a single digit.
double ClientVersionNumber(const std::string& version) {
    std::string digits = version.substr(0, std::min<size_t>(3, version.size()));
    // Index 4 is the digit after the second dot; "1.2" has none and stays 1.2.
    if (version.size() >= 5) digits += version[4];
    return NumberOr0(digits);
}

std::unique_ptr<eng::Scene> MakeScene_InitializeManagerFromServer() {
    return std::make_unique<SplashScene>();
}

}  // namespace game
