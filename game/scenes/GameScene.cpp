/*
 * Turns the engine's scene phases into the screen's own callbacks and guards them with one flag,
 * leaving_, and one scope. Creating or showing opens both again; a hide, an accepted leaveTo or a
 * destroy sets the flag first and then closes the scope, so callbacks running during the close
 * already see the screen as leaving.
 */
#include "game/scenes/GameScene.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/time/Runtime.h"
#include "game/libs/Names.h"
#include "game/libs/Node.h"
#include "game/libs/Platform.h"
#include "game/libs/ScreenBounds.h"

namespace game {

// Calls no screen callback: the derived part is already gone by now.
GameScene::~GameScene() { stopEverything(); }

void GameScene::create(eng::Group& viewRef) {
    // The group must already be owned by a shared_ptr, or shared_from_this throws.
    view_ = std::static_pointer_cast<eng::Group>(viewRef.shared_from_this());
    scope_.setOwner(view_.get());
    scope_.reopen();
    leaving_ = false;
    onCreate();
}

void GameScene::show(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) {
        leaving_ = false;
        scope_.reopen();
    } else if (leaving_) {
        return;  // left while sliding in
    }
    onShow(phase);
}

void GameScene::hide(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) {
        // leaveTo may have begun the leave earlier; the test keeps onLeave from running twice for
        // one leave.
        if (!leaving_) beginLeave();
        return;
    }
    if (!keepWhenHidden()) {
        if (eng::App* app = eng::App::current()) app->scenes().removeScene(sceneName());
    }
}

void GameScene::beginLeave() {
    // From here on nothing of this screen may fire, send or change anything, though its view
    // still slides out.
    leaving_ = true;
    stopEverything();
    onLeave();
}

void GameScene::destroy() {
    leaving_ = true;
    stopEverything();
    onDestroy();
}

void GameScene::stopEverything() {
    scope_.close();
    // There is no view if the screen is destroyed before create ran.
    if (view_) CloseScopesUnder(*view_);
}

eng::TimerHandle GameScene::after(double ms, std::function<void()> fn, int iterations) {
    if (leaving_) return {};
    return scope_.after(ms, std::move(fn), iterations);
}

Listener GameScene::listen(const char* event, Listener listener, bool once) {
    // The listener comes back unregistered, so the caller has a value to keep either way.
    if (leaving_) return listener;
    return scope_.listen(event, std::move(listener), once);
}

void GameScene::stopListening(const char* event, const Listener& listener) {
    scope_.stopListening(event, listener);
}

void GameScene::request(std::function<Answer()> send, Answer::Then onAnswer, double delayMs) {
    if (leaving_) return;
    scope_.request(std::move(send), std::move(onAnswer), delayMs);
}

bool GameScene::leaveTo(const char* scene, eng::SceneEffect effect, double timeMs) {
    if (leaving_) return false;
    const bool asked = OpenScene(scene, effect, timeMs);
    // A change asked for during a slide (or from a handler) waits its turn: leave now all the same.
    if (asked && !leaving_ && sceneName() != scene) beginLeave();
    return asked;
}

void GameScene::showServerError() { goTo(scene::ServerError, eng::SceneEffect::SlideLeft, 300); }

GUIModule::RoundButton GameScene::standardFrame(const Frame& frame) {
    GUIModule::SetupBackground(view_);
    if (!frame.title.empty())
        GUIModule::DisplayEmbossedText({.text = frame.title,
                                        .x = 320,
                                        .y = yMin + frame.titleY,
                                        .fontSize = frame.titleSize,
                                        .maxWidth = 560,
                                        .DisplayGroup = view_});
    if (!frame.helpPages.empty()) GUIModule::DisplayHelpIcon(view_, frame.helpTitle, frame.helpPages);
    if (!frame.onBack) return {};
    // Copied because the button outlives the caller's frame.
    auto onBack = frame.onBack;
    return GUIModule::DisplayRoundButton(view_, "Back", "BACK", frame.backX,
                                         [this, onBack](const eng::TouchEvent& e) {
                                             if (e.phase == eng::TouchPhase::Ended && !leaving_) onBack();
                                         });
}

}  // namespace game
