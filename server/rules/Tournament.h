#pragma once
// The week's Quorvania tournament: entries, the bracket, the rounds and the prizes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

    // Who the entry (wrestler and bracket) of this week's tournament meets in round `round`.
    // kUnknown: no such tournament, round or entry. kNobody: the tournament is over, the entry
    // is out or the round is still to be drawn. kBye: nobody of the other half reached it.
    // kOpponent: `entry` is the opponent, whether the round is still to come or was fought.
    struct Opponent {
        enum Kind { kUnknown, kNobody, kBye, kOpponent } kind = kUnknown;
        Entry entry;
    };
    Opponent opponent(int64_t tournamentId, int64_t wrestlerId, int64_t bracket, int64_t round);
    // The last drawn tournament's first eight places, most wins first, the gone included.
    std::vector<Entry> finalPlaces();
    // The current round's pairings, two sides each (nothing for a side with nobody in it);
    // empty before the draw and after the final.
    std::vector<std::optional<Entry>> pairings();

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
