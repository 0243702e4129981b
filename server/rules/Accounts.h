#pragma once
// A manager's account as he uses it: the day's login bonus, the reward for rating the app and
// starting over.
#include "server/Model.h"
#include "server/rules/World.h"

namespace grapple_server {

class Stables;

class Accounts {
  public:
    Accounts(World& world, Stables& stables) : w_(world), stables_(stables) {}

    // A manager load: the first of each game day pays the login bonus. The manager is saved only
    // when something changed, so loads within one second write nothing and run side by side.
    void load(Manager& m);
    // The one-time reward for rating the app; false when it was paid before.
    bool rewardForRate(Manager& m);
    // Starts the manager over: his stable goes, he gets starting credits by his best week.
    void reset(Manager& m);

  private:
    World& w_;
    Stables& stables_;
};

}  // namespace grapple_server
