#include "game/scenes/WrestleAll.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Platform.h"
#include "game/libs/WrestlerWebFunctions.h"

namespace game {

namespace {

const char* const kBulkEvent = "BulkWrestleNetworkListener_Completed";
const char* const kCompletionEvent = "BulkCompletionNetworkListener_Completed";
const char* const kLoadEvent = "LoadManagerDetailsNetworkListener_Completed";

constexpr int kMaxAsks = 4;
constexpr double kFirstAskWaitMs = 2500;
constexpr double kNextAskWaitMs = 3000;
constexpr double kSendDelayMs = 100;

const eng::Color kYellow{1, 0.85f, 0.1f, 1};

const std::vector<std::string> kExplanation = {
    "Wrestle All sets up matches for all of your", "wrestlers with available energy. Each wrestler",
    "uses the best available sponsorships and",    "bonuses for his match.",
    "Once all of the matches are completed, a",    "summary shows you the opponents, the results,",
    "the bonuses and the training improvements.",
};

class WrestleAllScene : public eng::Scene {
  public:
    void create(eng::Group& viewRef) override {
        view_ = std::static_pointer_cast<eng::Group>(viewRef.shared_from_this());
        GUIModule::SetupBackground(view_);

        info_ = eng::Group::create();
        view_->insert(info_);
        SlicePanel panel(580, 300, 320, yMin + 200, "Grey");
        panel.create(info_);
        double y = yMin + 88;
        for (size_t i = 0; i < kExplanation.size(); ++i) {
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

        GUIModule::DisplayRoundButton(view_, "Back", "BACK", GUIModule::kRoundButtonLeftX,
                                      [](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended)
                                              OpenScene("scenes.GameMainMenu", "slideLeft", 300);
                                      });
        GUIModule::DisplayRoundButton(view_, "Matches", "WRESTLE", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended) startWrestling();
                                      });

        onBulk_ = Listener([this] { bulkAnswered(); });
        onCompletion_ = Listener([this] { completionAnswered(); });
        onLoad_ = Listener([this] { reloaded(); });
    }

    void hide(eng::ScenePhase phase) override {
        if (phase != eng::ScenePhase::Did) return;
        stop();
        if (eng::App* app = eng::App::current()) app->scenes().removeScene(sceneName());
    }

    void destroy() override { stop(); }

  private:
    void startWrestling() {
        if (started_) return;  // the overlay blocks a second press; this guards a queued one
        started_ = true;
        if (info_) info_->removeSelf();
        info_.reset();
        GUIModule::ShowBusyOverlay(view_, "Wrestling...", 0.8);
        broadcaster.addEventListener(kBulkEvent, onBulk_);
        later(kSendDelayMs, [] { ServiceBulkWrestle(); });
    }

    void bulkAnswered() {
        broadcaster.removeEventListener(kBulkEvent, onBulk_);
        if (CurrentManager.ServerError) return fail();
        asks_ = 0;
        askAfter(kFirstAskWaitMs);
    }

    void askAfter(double waitMs) {
        later(waitMs, [this] {
            broadcaster.addEventListener(kCompletionEvent, onCompletion_);
            later(kSendDelayMs, [] { ServiceBulkCompletion(); });
        });
    }

    void completionAnswered() {
        broadcaster.removeEventListener(kCompletionEvent, onCompletion_);
        // An answer that is no list of matches at all is no answer to wait on.
        if (CurrentManager.ServerError || !BulkCompletionResponse) return fail();
        if (BulkCompletionResponse->empty()) {
            eng::debugLog("Not Ready");
            if (++asks_ < kMaxAsks) return askAfter(kNextAskWaitMs);
            return fail();
        }
        broadcaster.addEventListener(kLoadEvent, onLoad_);
        later(kSendDelayMs, [] { LoadManagerDetailsFromServer(); });
    }

    void reloaded() {
        broadcaster.removeEventListener(kLoadEvent, onLoad_);
        if (CurrentManager.ServerError) return fail();
        OpenScene("scenes.WrestleAllSummary", "slideLeft", 300);
    }

    void fail() { OpenScene("scenes.ServerError", "slideLeft", 300); }

    void later(double ms, std::function<void()> fn) {
        timers_.push_back(eng::performWithDelay(ms, std::move(fn), 1, view_.get()));
    }

    void stop() {
        for (auto& t : timers_) t.cancel();
        timers_.clear();
        broadcaster.removeEventListener(kBulkEvent, onBulk_);
        broadcaster.removeEventListener(kCompletionEvent, onCompletion_);
        broadcaster.removeEventListener(kLoadEvent, onLoad_);
    }

    std::shared_ptr<eng::Group> view_;
    std::shared_ptr<eng::Group> info_;
    Listener onBulk_, onCompletion_, onLoad_;
    std::vector<eng::TimerHandle> timers_;
    bool started_ = false;
    int asks_ = 0;
};

}  // namespace

void RegisterScene_WrestleAll(eng::SceneManager& scenes) {
    scenes.registerScene("scenes.WrestleAll", [] { return std::make_unique<WrestleAllScene>(); });
}

}  // namespace game
