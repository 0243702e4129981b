#pragma once
// The clock of the world: weeks and their results, the EPIC ROOKIE, days, staff terms and
// birthdays. `tick` runs before every request.
#include <cstdint>
#include <vector>

#include "server/Model.h"
#include "server/rules/Stables.h"
#include "server/rules/Tournament.h"
#include "server/rules/World.h"

namespace grapple_server {

class Season {
  public:
    Season(World& world, Stables& stables, Tournaments& tournaments)
        : w_(world), stables_(stables), tournaments_(tournaments) {}

    // Brings the world up to the calendar's now (at most once a second).
    void tick();
    // Forgets the last tick, after a request was rolled back.
    void forget() { lastTick_ = -1; }
    void ensureEpicRookie();
    std::optional<Wrestler> epicRookie();

  private:
    void tickImpl();
    void weeklyResults(int64_t week);
    void signEpicRookie(const std::vector<Manager>& top);
    void dailyTick();
    void expireStaff();
    void birthday(Wrestler& w);

    World& w_;
    Stables& stables_;
    Tournaments& tournaments_;
    int64_t lastTick_ = -1;
};

}  // namespace grapple_server
