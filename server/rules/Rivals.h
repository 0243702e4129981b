#pragma once
// The computer stables as rivals: they log in about once a game hour and send every rested
// wrestler into a match, earning credits like any player; and, for a fresh store, a run of past
// weeks played quickly so the record book and the rankings have a history.
#include <cstdint>

#include "server/rules/Matches.h"
#include "server/rules/Season.h"
#include "server/rules/World.h"

namespace grapple_server {

class Rivals {
  public:
    Rivals(World& world, Stables& stables, Matches& matches, Season& season)
        : w_(world), stables_(stables), matches_(matches), season_(season) {}

    // Every computer stable whose last login is a game hour old logs in and wrestles.
    void play();

    // Plays the time from the clock's now to `end` into a fresh store: the clock moves a game
    // hour at a time through the season's work (tournaments, days at #1, birthdays, weekly
    // results), and each hour's bouts of the computer stables are summed up rather than fought
    // blow by blow, so weeks of history take seconds. The clock stands at `end` afterwards.
    void playPastWeeks(int64_t end);

  private:
    int64_t hourSeconds() const;
    void summedUpHour(Manager& m);

    World& w_;
    [[maybe_unused]] Stables& stables_;  // kept for the rules that will need it
    Matches& matches_;
    Season& season_;
};

}  // namespace grapple_server
