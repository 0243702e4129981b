#include "game/scenes/GameScene.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/time/Runtime.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/libs/ScreenBounds.h"

namespace game {

GameScene::~GameScene() { stopEverything(); }

void GameScene::create(eng::Group& viewRef) {
    view_ = std::static_pointer_cast<eng::Group>(viewRef.shared_from_this());
    leaving_ = false;
    onCreate();
}

void GameScene::show(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) leaving_ = false;
    onShow(phase);
}

void GameScene::hide(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) {
        // From the first phase on nothing of this screen may fire, send or change anything,
        // though its view still slides out.
        leaving_ = true;
        stopEverything();
        onLeave();
        return;
    }
    if (!keepWhenHidden()) {
        if (eng::App* app = eng::App::current()) app->scenes().removeScene(sceneName());
    }
}

void GameScene::destroy() {
    leaving_ = true;
    stopEverything();
    onDestroy();
}

void GameScene::stopEverything() {
    for (eng::TimerHandle& t : timers_) t.cancel();
    timers_.clear();
    subscriptions_.clear();
}

eng::TimerHandle GameScene::after(double ms, std::function<void()> fn, int iterations) {
    if (leaving_) return {};
    // Drop handles of timers that are done, so a long-lived screen does not collect them.
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const eng::TimerHandle& t) { return !t.active(); }),
        timers_.end());
    eng::TimerHandle handle = eng::performWithDelay(ms, std::move(fn), iterations, view_.get());
    timers_.push_back(handle);
    return handle;
}

Listener GameScene::listen(const char* event, Listener listener, bool once) {
    if (leaving_) return listener;
    return subscriptions_.add(event, std::move(listener), once);
}

void GameScene::stopListening(const char* event, const Listener& listener) {
    subscriptions_.remove(event, listener);
}

void GameScene::request(const char* event, std::function<void()> send, std::function<void()> onAnswer,
                        double delayMs) {
    if (leaving_) return;
    auto sent = std::make_shared<bool>(false);
    listen(event, Listener([this, event, sent, onAnswer = std::move(onAnswer)](Event& e) {
               if (!*sent || leaving_) return;
               // One answer only: stop listening before acting, since acting may ask again.
               auto answer = onAnswer;
               stopListening(event, e.target);
               if (answer) answer();
           }));
    auto go = [this, sent, send = std::move(send)]() {
        if (leaving_) return;
        *sent = true;
        send();
    };
    if (delayMs > 0)
        after(delayMs, std::move(go));
    else
        go();
}

bool GameScene::goTo(const char* scene, const char* effect, double timeMs) {
    if (leaving_) return false;
    return OpenScene(scene, effect, timeMs);
}

void GameScene::showServerError() { goTo(scene::ServerError, "slideLeft", 300); }

void GameScene::standardFrame(const Frame& frame) {
    GUIModule::SetupBackground(view_);
    if (!frame.title.empty())
        GUIModule::DisplayEmbossedText({.text = frame.title,
                                        .x = 320,
                                        .y = yMin + frame.titleY,
                                        .fontSize = frame.titleSize,
                                        .maxWidth = 560,
                                        .DisplayGroup = view_});
    if (!frame.helpPages.empty()) GUIModule::DisplayHelpIcon(view_, frame.helpTitle, frame.helpPages);
    if (frame.onBack) {
        auto onBack = frame.onBack;
        GUIModule::DisplayRoundButton(view_, "Back", "BACK", frame.backX,
                                      [this, onBack](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended && !leaving_) onBack();
                                      });
    }
}

}  // namespace game
