#pragma once
// Care of one wrestler: Quorvane training, rename, lower age, comeback, release.
#include <array>
#include <cstdint>
#include <string>

#include "server/Model.h"
#include "server/rules/Stables.h"
#include "server/rules/World.h"

namespace grapple_server {

constexpr int kSessionPrice = 2500;
constexpr int64_t kRenameSeconds = 604800;  // the app counts the rename wait in real seconds

class Care {
  public:
    Care(World& world, Stables& stables) : w_(world), stables_(stables) {}

    // Gains per skill (12) and hit points (last) of `sessions` sessions; false when refused.
    bool train(Manager& m, Wrestler& w, int sessions, std::array<int, 13>& gains);
    bool rename(Wrestler& w, const std::string& name);
    bool lowerAge(Manager& m, Wrestler& w);
    bool comeback(Manager& m, Wrestler& w);
    // Under 200 matches he is deleted, from 200 he retires.
    void release(Manager& m, Wrestler& w);
    // Attaches one of the manager's Quorvane energies to the wrestler; false when he has none.
    // The other wrestlers keep theirs: the app mirrors the attach on the chosen one only.
    bool attachEnergy(Manager& m, Wrestler& w);
    // Whether the wrestler may use illegal moves in his bouts.
    void allowIllegal(Wrestler& w, bool allowed);

    static int64_t comebackPrice(int earlier);

  private:
    World& w_;
    Stables& stables_;
};

}  // namespace grapple_server
