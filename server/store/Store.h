#pragma once
// The game's records in SQLite: every statement of the server lives in store/, one file per
// aggregate (Schema, Managers, Wrestlers, Cards, News, Matches, Tournaments, Weeks), each record
// read and written through its one column table (Table.h). Rules and handlers never write SQL.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "server/Model.h"
#include "server/store/Db.h"
#include "server/store/Table.h"

namespace grapple_server {

class Store {
  public:
    explicit Store(Db& db) : db_(db) {}
    Db& db() { return db_; }
    void createSchema();

    // ---- schema, and meta: counters and clock marks of the world (Schema.cpp) ----
    std::string metaGet(const std::string& key);
    void metaSet(const std::string& key, const std::string& value);

    // ---- wrestlers (Wrestlers.cpp) ----
    std::optional<Wrestler> wrestlerById(int64_t id);
    void saveWrestler(Wrestler& w);
    void deleteWrestler(int64_t id);  // with his cards; his entries keep who he was
    std::vector<Wrestler> activeWrestlersOf(int64_t managerId);      // by id
    std::vector<Wrestler> hallOfFame(int64_t managerId, int limit);  // retired, most wins first
    std::vector<Wrestler> recruitsOf(int64_t managerId);
    std::optional<Wrestler> recruitByName(int64_t managerId, const std::string& name);  // any letter case
    // One of the manager's active or retired wrestlers by name (any letter case).
    std::optional<Wrestler> careerWrestlerByName(int64_t managerId, const std::string& name);
    std::optional<Wrestler> mostWinsOf(int64_t managerId);  // active or retired
    std::vector<Wrestler> activeWrestlers();
    std::vector<Wrestler> houseWrestlers();  // the computer stables' active wrestlers, by id
    // World lists of active wrestlers, by ranking.
    std::vector<Wrestler> topWrestlers(int limit);
    std::vector<Wrestler> topUnder(int realAge, int limit);            // real age up to `realAge`
    std::vector<Wrestler> topStreaks(int limit);                       // longest winning streaks first
    std::vector<Wrestler> topOfFriends(int64_t managerId, int limit);  // his and his friends'
    // The record book (active and retired wrestlers), highest first.
    std::vector<Wrestler> mostCareerWins(int limit);
    std::vector<Wrestler> mostTournamentWins(int limit);
    std::vector<Wrestler> mostDaysAtNumberOne(int limit);
    std::optional<Wrestler> epicRookie();  // the week's, waiting to sign
    bool wrestlerNameTaken(const std::string& name, int64_t exceptId = 0);
    int countWrestlers(int64_t managerId, WrestlerStatus status);
    int activeWrestlerCount();
    // Active wrestlers of the stable by affinity colour 1-5 (index 0 unused).
    std::array<int, 6> affinityCounts(int64_t managerId);
    // Up to `limit` active wrestlers of other stables in the same division, closest in fame first.
    std::vector<Wrestler> opponentsFor(const Wrestler& w, int limit);
    int deleteRecruit(int64_t managerId, int64_t wrestlerId);  // rows deleted
    void deleteRecruitsCreatedBefore(int64_t t);
    void keepYesterdaysRanks();
    std::vector<int64_t> birthdaysDue(int64_t now, int limit);
    void updateRankings();

    // ---- managers, their purchases and friends (Managers.cpp) ----
    std::optional<Manager> managerByKey(const std::string& key);
    std::optional<Manager> managerById(int64_t id);
    std::optional<Manager> managerByName(const std::string& name);
    std::optional<Manager> managerByRecovery(const std::string& recoveryId);  // players only
    bool recoveryIdTaken(const std::string& recoveryId);
    std::string managerName(int64_t id);
    void saveManager(Manager& m);
    std::vector<Manager> houseManagers();                    // by id
    std::vector<Manager> houseManagersIdleSince(int64_t t);  // last in at `t` or before, by id
    std::vector<Manager> managersByRanking(int limit = -1);  // -1: all
    // Managers with a staff post whose term has ended by `now`.
    std::vector<Manager> managersWithStaffEnded(int64_t now);
    // Starts a manager over: his wrestlers, their cards, his cards and entries not yet drawn go.
    void clearStable(int64_t managerId);

    // every accepted spend of Bucks and every grant
    void addPurchase(Purchase& p);
    std::vector<Purchase> purchasesOf(int64_t managerId);  // oldest first
    void addFriend(int64_t managerId, int64_t friendId);
    std::vector<Manager> friendsOf(int64_t managerId);  // by ranking

    // ---- cards (Cards.cpp) ----
    std::vector<Card> wrestlerCards(int64_t wrestlerId);
    std::optional<Card> wrestlerCard(int64_t wrestlerId, int64_t id);           // one of his, or nothing
    std::optional<Card> firstWrestlerCardOfType(int64_t wrestlerId, int type);  // oldest first
    std::optional<Card> bestWrestlerCardOfType(int64_t wrestlerId, int type);   // highest value, oldest first
    std::vector<Card> managerCards(int64_t managerId);  // the cards in hand: used ones left out
    // One of the manager's cards, used or not.
    std::optional<Card> managerCard(int64_t managerId, int64_t id);
    void markManagerCardUsed(int64_t id);
    int64_t addWrestlerCard(int64_t wrestlerId, int type, int quality, int params);
    int64_t addManagerCard(int64_t managerId, int type, int quality, int params);
    void deleteWrestlerCard(int64_t id);
    void deleteManagerCard(int64_t id);

    // ---- history and news (News.cpp) ----
    void addHistory(int64_t wrestlerId, int eventId, int64_t date, const std::string& details);
    std::vector<HistoryItem> history(int64_t wrestlerId, int limit);  // newest first
    void addEvent(int64_t managerId, int eventId, int64_t date, const std::string& details);
    std::vector<ManagerEvent> unreadEvents(int64_t managerId);
    std::vector<ManagerEvent> eventsOfKind(int64_t managerId, int eventId, int limit);  // newest first
    void markEventsRead(int64_t managerId, int64_t upTo);

    // ---- matches (Matches.cpp) ----
    int64_t addMatch(MatchRow& m);
    void setMatchRequestId(int64_t rowId, int64_t requestId);
    std::optional<MatchRow> matchById(int64_t id);
    std::vector<MatchRow> matchesOf(int64_t wrestlerId, int limit);  // newest first

    // ---- weeks and the records of them (Weeks.cpp) ----
    void saveWeek(int64_t managerId, int64_t week, int64_t credits, int rank, int64_t date);
    // The best weeks ever: manager name, date, credits.
    std::vector<std::tuple<std::string, int64_t, int64_t>> bestWeeks(int limit);
    // Managers with weeks of at least `threshold` credits: id, name, such weeks, best week.
    std::vector<std::tuple<int64_t, std::string, int64_t, int64_t>> creditWeekCounts(int64_t threshold,
                                                                                     int limit);
    int64_t titlesOfManager(int64_t managerId);
    // Managers with 500-win wrestlers: id, how many.
    std::vector<std::pair<int64_t, int64_t>> fiveHundredWinStables(int limit);

    // ---- tournaments (Tournaments.cpp) ----
    std::optional<Tournament> tournamentOfWeek(int64_t week);
    void saveTournament(Tournament& t);
    // Champions newest first: start date, wrestler id.
    std::vector<std::pair<int64_t, int64_t>> champions(int limit);
    std::vector<Entry> entries(int64_t tournamentId);
    std::vector<Entry> entriesOf(int64_t tournamentId, int64_t managerId);
    std::vector<Entry> activeEntriesWithWins(int64_t tournamentId, int wins);
    std::vector<Entry> entriesWithWins(int64_t tournamentId, int wins);
    void saveEntry(Entry& e);
    int64_t entryCount(int64_t tournamentId);

  private:
    // `where` is a constant clause of the store ("WHERE ... ORDER BY ..."); values go in `args`.
    std::vector<Wrestler> wrestlersWhere(const std::string& where, const std::vector<DbValue>& args);
    std::vector<Manager> managersWhere(const std::string& where, const std::vector<DbValue>& args);
    void keepEntriesOf(int64_t wrestlerId, int64_t managerId);  // -1: none by that
    std::vector<Entry> entriesWhere(const std::string& where, const std::vector<DbValue>& args);
    Db& db_;
};

}  // namespace grapple_server
