#pragma once
// The base of every screen. It does once what each screen would otherwise do by hand:
// - holds the view (`view()`), drawn into by onCreate();
// - leaving starts at the hide's first phase, or as soon as a leave is asked for while a slide
//   still runs (`leaveTo`): from then on no timer of the screen fires (`after`), no request of
//   it goes out (`request`), no bus answer reaches it (`listen`), and the screen is removed at
//   the end of the slide unless it asks to be kept (`keepWhenHidden`);
// - `request` sends (at once or after a delay) and hands the screen its own request's outcome;
// - widgets and popups with scopes of their own (game::Node) in the view close with it;
// - the jump to the connection-error screen, and the standard frame (background, title, help
//   icon, BACK).
// A kept screen shown again starts afresh: onShow(Will) sees no timers or listeners of before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/Timer.h"
#include "game/libs/GUIModule.h"
#include "game/libs/Scope.h"

namespace game {

class GameScene : public eng::Scene {
  public:
    ~GameScene() override;

    // The engine's phases; screens override the on... members below instead.
    void create(eng::Group& view) final;
    void show(eng::ScenePhase phase) final;
    void hide(eng::ScenePhase phase) final;
    void destroy() final;

    // True while the device back key must do nothing on this screen (besides the app's own rules
    // that it does nothing without a whole manager record or while an action's answer is out).
    virtual bool blocksBackKey() const { return false; }

    // Opens another screen (effect and time as OpenScene). The leave begins at once, even when
    // the change must wait for a slide to end, so nothing of this screen fires or sends after it
    // was asked for. Ignored once leaving.
    bool leaveTo(const char* scene, eng::SceneEffect effect = eng::SceneEffect::SlideLeft,
                 double timeMs = 300);

  protected:
    // Draws the screen into view(). Called once per build of the screen.
    virtual void onCreate() = 0;
    // Each showing (both phases). Timers and listeners may be started from here.
    virtual void onShow(eng::ScenePhase phase) {}
    // The hide's first phase, after the screen's timers, listeners and requests were stopped.
    virtual void onLeave() {}
    // The screen is torn down (its view goes with it).
    virtual void onDestroy() {}
    // The connection-error screen stays built when hidden; every other screen is removed.
    virtual bool keepWhenHidden() const { return false; }

    const std::shared_ptr<eng::Group>& view() const { return view_; }
    bool leaving() const { return leaving_; }

    // Runs fn after ms of game time (iterations as the engine's timers: 0 or -1 forever), unless
    // the screen leaves first. Does nothing once leaving.
    eng::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);

    // Listens for a bus event until the screen leaves (once: only the first dispatch).
    Listener listen(const char* event, Listener listener, bool once = false);
    void stopListening(const char* event, const Listener& listener);

    // Calls `send` after delayMs (0: now) and hands onAnswer the outcome of the request it sent,
    // unless the screen began to leave first. Does nothing once leaving.
    void request(std::function<Answer()> send, Answer::Then onAnswer, double delayMs = 0);
    // The screen's scope: hooks it installs are emptied when it leaves.
    Scope& scope() { return scope_; }

    // leaveTo: a late tap or answer of a leaving screen cannot send the player on.
    bool goTo(const char* scene, eng::SceneEffect effect = eng::SceneEffect::SlideLeft, double timeMs = 300) {
        return leaveTo(scene, effect, timeMs);
    }
    // "scenes.ServerError", sliding left over 300 ms.
    void showServerError();

    // The standard frame: background, an embossed title at the top (empty: none), the help icon
    // when there are pages, and the round BACK button at backX (bottom left unless a screen puts
    // it right) calling onBack on release. Returns BACK (empty without onBack).
    struct Frame {
        std::string title;  // embossed, white, at (320, yMin + titleY)
        double titleY = 90;
        double titleSize = 30;
        std::string helpTitle;
        std::vector<std::string> helpPages;
        std::function<void()> onBack;
        double backX = GUIModule::kRoundButtonLeftX;
    };
    GUIModule::RoundButton standardFrame(const Frame& frame);

  private:
    void beginLeave();
    void stopEverything();

    std::shared_ptr<eng::Group> view_;
    Scope scope_;
    bool leaving_ = false;
};

}  // namespace game
