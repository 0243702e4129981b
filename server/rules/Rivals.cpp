#include "server/rules/Rivals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace grapple_server {

int64_t Rivals::hourSeconds() const { return std::max<int64_t>(1, w_.time.daySeconds / 24); }

void Rivals::play() {
    const int64_t now = w_.time.now;
    for (Manager m : w_.store.houseManagersIdleSince(now - hourSeconds())) {
        m.lastUsed = now;
        w_.store.saveManager(m);
        for (Wrestler w : w_.store.activeWrestlersOf(m.id)) {
            if (!matches_.spendEnergy(w, m, false)) {
                w_.store.saveWrestler(w);  // the energy worked out on the way
                continue;
            }
            matches_.requestedMatch(m, w, {});
        }
    }
}

// One game hour of a computer stable in a few numbers: each rested wrestler wins or loses a
// bout by his skill against the ring's average, with fame and credits as a real bout gives.
void Rivals::summedUpHour(Manager& m) {
    for (Wrestler w : w_.store.activeWrestlersOf(m.id)) {
        const double average = w.skillSum() / 12.0;
        const double chance = std::clamp(0.5 + (average - 50) * 0.025, 0.15, 0.9);
        const bool won = w_.rng.chance(chance);
        if (won) {
            int64_t credits = WinCredits(w.ratingPoints);
            m.credits += credits;
            m.weeklyCredits += credits;
        }
        w.ratingPoints = std::max(0.0, w.ratingPoints + (won ? 0.5 : -0.5));
        RecordResult(w, won, false);
        w_.store.saveWrestler(w);
    }
    m.lastUsed = w_.time.now;
    w_.store.saveManager(m);
}

void Rivals::playPastWeeks(int64_t end) {
    const int64_t hour = hourSeconds();
    int64_t t = w_.time.now;
    season_.tick();
    int64_t lastPlay = t;
    while (t < end) {
        t = std::min(end, t + hour);
        w_.time.now = t;
        season_.tick();
        if (t - lastPlay >= hour) {
            lastPlay = t;
            for (Manager m : w_.store.houseManagers()) summedUpHour(m);
            w_.store.updateRankings();
        }
    }
    w_.time.now = end;
}

}  // namespace grapple_server
