#include "server/rules/Showcase.h"

#include <algorithm>

#include "server/Content.h"

namespace grapple_server {

void ShowcaseStart(World& world, Stables& stables, Matches& matches, Manager& m) {
    m.quorvaneEnergy += 1;
    m.credits += kShowcaseCredits;
    world.store.saveManager(m);

    std::vector<Wrestler> roster = world.store.activeWrestlersOf(m.id);
    if (!roster.empty()) {
        Wrestler& first = roster.front();
        for (int i = 0; i < 3; ++i) matches.requestedMatch(m, first, SideCards{});
        // Fame of 100 or more lets him be renamed; room in both training caps.
        first.ratingPoints = std::max(first.ratingPoints, 12.0);
        first.maxQt = std::max(first.maxQt, 40);
        first.timeEnergy = kMaxEnergy;
        first.energyRef = world.time.now;
        world.store.saveWrestler(first);
    }

    Wrestler veteran = stables.newWrestler(m.id, 52, 33);
    veteran.wins = 160;
    veteran.losses = 95;
    veteran.ratingPoints = 31.5;
    veteran.results = RecentResults(world.rng, veteran.wins, veteran.losses);
    world.store.saveWrestler(veteran);
    stables.addHistory(veteran.id, kHistorySigned, Snapshot(veteran));
    // Retired quietly: no news card for a career the player never saw.
    veteran.status = kRetired;
    veteran.ignoreEnergy = false;
    world.store.saveWrestler(veteran);
    stables.addHistory(veteran.id, kHistoryRetired, "");
    world.store.updateRankings();
}

}  // namespace grapple_server
