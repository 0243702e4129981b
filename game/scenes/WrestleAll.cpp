/*
 * Runs a bulk wrestling job on the server as a chain of requests: start it, ask for the results
 * until they are there, then reload the manager record. Each callback either starts the next step
 * or shows the server error, so the steps run strictly in order. Until the button is pressed the
 * screen shows an explanation and the names in CurrentManager.WrestleAllList. The results stay in
 * the global BulkCompletionResponse, where the summary scene picks them up.
 */
#include "game/scenes/WrestleAll.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/WrestlerWebFunctions.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

// Together these set how long the player may wait: 2500 + 3 * 3000 = 11500 ms of pauses for four
// asks, plus the send delays and the reply times, before the error is shown.
constexpr int kMaxAsks = 4;
constexpr double kFirstAskWaitMs = 2500;
constexpr double kNextAskWaitMs = 3000;
constexpr double kSendDelayMs = 100;

constexpr const eng::Color& kYellow = Palette::Gold;

const std::vector<std::string> kExplanation = {
    "Wrestle All sets up matches for all of your", "wrestlers with available energy. Each wrestler",
    "uses the best available sponsorships and",    "bonuses for his match.",
    "Once all of the matches are completed, a",    "summary shows you the opponents, the results,",
    "the bonuses and the training improvements.",
};

class WrestleAllScene : public GameScene {
  private:
    void onCreate() override {
        standardFrame({.onBack = [this] { goTo(scene::GameMainMenu); }});

        // Holds the panel, the explanation and the names, so that startWrestling can clear them
        // all with one call.
        info_ = eng::Group::create();
        view()->insert(info_);
        SlicePanel panel(580, 300, 320, yMin + 200, "Grey");
        panel.create(info_);
        double y = yMin + 88;
        for (size_t i = 0; i < kExplanation.size(); ++i) {
            // Index 4 is the string that starts with "Once all"; lines added before it must move
            // this number along.
            if (i == 4) y += 24;  // the paragraph break
            GUIModule::DisplayEmbossedText({.text = kExplanation[i],
                                            .x = 320,
                                            .y = y,
                                            .fontSize = 22,
                                            .maxWidth = 540,
                                            .DisplayGroup = info_});
            y += 32;
        }
        GUIModule::DisplayEmbossedText({.text = "Wrestlers with Energy",
                                        .x = 320,
                                        .y = yMin + 400,
                                        .fontSize = 28,
                                        .maxWidth = 560,
                                        .DisplayGroup = info_});
        y = yMin + 445;
        for (const WrestlerPtr& w : CurrentManager.WrestleAllList) {
            // An empty entry is passed over before y advances, so it leaves no gap between the
            // names.
            if (!w) continue;
            GUIModule::DisplayEmbossedText({.text = w->WrestlerName,
                                            .x = 320,
                                            .y = y,
                                            .fontSize = 24,
                                            .color = kYellow,
                                            .maxWidth = 560,
                                            .DisplayGroup = info_});
            y += 36;
        }

        GUIModule::DisplayRoundButton(view(), "Matches", "WRESTLE", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended) startWrestling();
                                      });
    }

    // Every step is a request of this screen: once the player has left (the back key included),
    // no further ask or reload goes out and no answer moves the screen on.
    void startWrestling() {
        if (started_ || leaving()) return;  // the overlay blocks a second press; this guards a queued one
        // Never set back, so one visit to this screen sends at most one bulk request.
        started_ = true;
        if (info_) info_->removeSelf();
        info_.reset();
        GUIModule::ShowBusyOverlay(view(), "Wrestling...", 0.8);
        // The callbacks of this scene ignore the Outcome and test CurrentManager.ServerError
        // instead.
        request([] { return ServiceBulkWrestle(); }, [this](const Outcome&) { bulkAnswered(); },
                kSendDelayMs);
    }

    void bulkAnswered() {
        if (CurrentManager.ServerError) return showServerError();
        asks_ = 0;
        askAfter(kFirstAskWaitMs);
    }

    // Waits, then sends one ask. completionAnswered calls it again only after an answer, so two
    // asks are never out at the same time.
    void askAfter(double waitMs) {
        after(waitMs, [this] {
            request([] { return ServiceBulkCompletion(); }, [this](const Outcome&) { completionAnswered(); },
                    kSendDelayMs);
        });
    }

    void completionAnswered() {
        // An answer that is no list of matches at all is no answer to wait on.
        if (CurrentManager.ServerError || !BulkCompletionResponse) return showServerError();
        // An empty list means the matches are not finished yet, while a missing one was already
        // treated as an error above.
        if (BulkCompletionResponse->empty()) {
            eng::debugLog("Not Ready");
            // asks_ counts empty answers: the first three schedule another ask, the fourth makes 4
            // < 4 false and ends in the error.
            if (++asks_ < kMaxAsks) return askAfter(kNextAskWaitMs);
            return showServerError();
        }
        request([] { return LoadManagerDetailsFromServer(); }, [this](const Outcome&) { reloaded(); },
                kSendDelayMs);
    }

    // A failed reload also ends in the error, even though the match results have already arrived.
    void reloaded() {
        if (CurrentManager.ServerError) return showServerError();
        goTo(scene::WrestleAllSummary);
    }

    std::shared_ptr<eng::Group> info_;
    bool started_ = false;
    int asks_ = 0;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_WrestleAll() { return std::make_unique<WrestleAllScene>(); }

}  // namespace game
