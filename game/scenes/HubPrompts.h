#pragma once
// What the home hub lays over itself each time it is shown: the first-time talk, the rate
// prompt with its reward, the advice to fire a losing wrestler and the news cards of manager
// events not yet shown in this run.
#include <memory>

#include "engine/display/DisplayObject.h"
#include "game/libs/Scope.h"

namespace game {

// A wrestler who loses this often is worth firing.
bool FireAdviceQualifies(int wins, int losses);

class HubPrompts {
  public:
    HubPrompts() = default;
    HubPrompts(const HubPrompts&) = delete;
    HubPrompts& operator=(const HubPrompts&) = delete;
    ~HubPrompts() { stop(); }

    // Lays whatever is due over the hub's view (the rate prompt over the whole screen).
    void start(const std::shared_ptr<eng::Group>& view);
    // Stops what still runs: watch timers, the reward's answer, the feed's listeners, the rate
    // prompt.
    void stop();

  private:
    void startFirstTimeTalk();
    void startRatePrompt();
    void startFireAdvice();
    void startNewsFeed();
    void onRewardReply();

    std::weak_ptr<eng::Group> view_;
    std::weak_ptr<eng::Group> ratePrompt_;
    Scope scope_;  // the watch timers and the listeners, from start() to stop()
    eng::TimerHandle talkWatch_, fireWatch_;
};

}  // namespace game
