#pragma once
// A manager's account as he uses it: signing up, the day's login bonus, the reward for rating
// the app, his friends and starting over.
#include <string>

#include "server/Model.h"
#include "server/rules/World.h"

namespace grapple_server {

class Matches;
class Stables;

class Accounts {
  public:
    Accounts(World& world, Stables& stables, Matches& matches)
        : w_(world), stables_(stables), matches_(matches) {}

    bool showcaseStart = false;  // sign-ups get the showcase start

    // kRepeated: the key already owns an account of that very name (a sign-up whose answer was
    // lost), nothing more is made. kKeyTaken: the key owns another one. kNameTaken: the name is
    // another manager's, in any letter case. kBadName: the name may not be used.
    enum class SignUp { kCreated, kRepeated, kKeyTaken, kNameTaken, kBadName };
    SignUp signUp(const std::string& key, const std::string& name);

    // A manager load: the first of each game day pays the login bonus. The manager is saved only
    // when something changed, so loads within one second write nothing and run side by side.
    void load(Manager& m);
    // The one-time reward for rating the app; false when it was paid before.
    bool rewardForRate(Manager& m);
    // Starts the manager over: his stable goes, he gets starting credits by his best week.
    // False, changing nothing, unless `recoveryId` is his.
    bool reset(Manager& m, const std::string& recoveryId);
    // Follows the manager of that name (any letter case); false when there is none or it is he.
    bool follow(const Manager& m, const std::string& name);

  private:
    World& w_;
    Stables& stables_;
    Matches& matches_;
};

}  // namespace grapple_server
