#pragma once
// The week's Quorvania tournament: entries, the bracket, the rounds and the prizes.
#include <cstdint>
#include <optional>
#include <string>

#include "server/Model.h"
#include "server/rules/Matches.h"
#include "server/rules/Stables.h"
#include "server/rules/World.h"

namespace grapple_server {

constexpr int kEntryFee = 200;
constexpr int kMaxEntries = 8192;

class Tournaments {
  public:
    Tournaments(World& world, Stables& stables, Matches& matches)
        : w_(world), stables_(stables), matches_(matches) {}

    // The tournament of a week, with the computer stables entered.
    Tournament createTournament(int64_t week);
    void drawBracket(Tournament& t);
    // Fights round `CurrentRound`, paying the entries that go out; after the last, the champion.
    void fightRound(Tournament& t, int64_t when);
    // Draws and fights whatever is due by `upTo`.
    void progressTournament(Tournament& t, int64_t upTo);

    std::optional<Tournament> current() { return w_.store.tournamentOfWeek(w_.time.thisWeek()); }
    // This week's tournament once drawn, else last week's.
    std::optional<Tournament> lastWithBracket();
    // Enters the wrestler for the entry fee; false when entries are closed, he is in, or too poor.
    bool enter(Manager& m, const Wrestler& w, Tournament& t);

  private:
    void addEntry(const Tournament& t, const Wrestler& w);
    int64_t prizePool(const Tournament& t);
    int prizeFor(const Tournament& t, int band);
    void payPrize(Entry& e, int prize);

    World& w_;
    Stables& stables_;
    Matches& matches_;
};

}  // namespace grapple_server
