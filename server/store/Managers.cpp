/*
 * Reads and writes managers, their purchases and their friend links in the store. Lookups of
 * managers go through managersWhere, which adds a clause to the select of kManagers and binds the
 * values; First then cuts the result to one optional record. Small lookups and changes prepare
 * their own statement on the shared connection db_. Nothing here opens a transaction, so a caller
 * that needs several changes to stand or fall together must hold one.
 */
#include <initializer_list>

#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

// Pairs each column with the member it is stored from. The column name_lc has no member: it is
// computed from name, so a rename followed by a save keeps it in step, and managerByName depends
// on that.
const Table<Manager> kManagers("managers", &Manager::id,
                               {Field("mkey", &Manager::key),
                                Field("name", &Manager::name),
                                Field("recovery", &Manager::recoveryId),
                                Field("credits", &Manager::credits),
                                Field("bucks", &Manager::bucks),
                                Field("instant_rec", &Manager::instantRecoveries),
                                Field("q_energy", &Manager::quorvaneEnergy),
                                Field("trainer", &Manager::trainerLevel),
                                Field("recruiter", &Manager::recruiterLevel),
                                Field("scout", &Manager::scoutLevel),
                                Field("trainer_exp", &Manager::trainerExpiry),
                                Field("recruiter_exp", &Manager::recruiterExpiry),
                                Field("scout_exp", &Manager::scoutExpiry),
                                Field("best_week", &Manager::bestWeek),
                                Field("weekly", &Manager::weeklyCredits),
                                Field("ranking", &Manager::ranking),
                                Field("rated", &Manager::ratedApp),
                                Field("max_wrestlers", &Manager::maxWrestlers),
                                Field("rookie", &Manager::rookie),
                                Field("is_house", &Manager::isHouse),
                                Field("last_used", &Manager::lastUsed),
                                Field("last_daily", &Manager::lastDailyDay),
                                Field("created", &Manager::created),
                                Derived<Manager>("name_lc", [](const Manager& m) { return Lower(m.name); })});

// A column named here must also exist in the purchases table of the schema.
const Table<Purchase> kPurchases("purchases", &Purchase::id,
                                 {Field("manager_id", &Purchase::managerId),
                                  Field("product", &Purchase::product), Field("bucks", &Purchase::bucks),
                                  Field("granted", &Purchase::granted), Field("date", &Purchase::date)});

}  // namespace

// ---- managers ----
std::vector<Manager> Store::managersWhere(const std::string& where, const std::vector<DbValue>& args) {
    // The clause becomes part of the SQL text, so it must be a constant with a ? for each outside
    // value; the values go in args in the same order.
    return Rows(db_, kManagers, where, args);
}

std::optional<Manager> Store::managerByKey(const std::string& key) {
    // An empty key never reaches the query, so it finds nobody whatever the table holds. House
    // managers are left out as well.
    if (key.empty()) return std::nullopt;
    return First(managersWhere("WHERE mkey = ? AND is_house = 0", {key}));
}

std::optional<Manager> Store::managerById(int64_t id) { return First(managersWhere("WHERE id = ?", {id})); }

std::optional<Manager> Store::managerByName(const std::string& name) {
    // The name is lowered in the same way as the stored name_lc, so letter case does not matter;
    // that column is UNIQUE, so at most one row fits.
    return First(managersWhere("WHERE name_lc = ?", {Lower(name)}));
}

std::string Store::managerName(int64_t id) {
    // Reads one column instead of a whole record; an unknown id gives an empty string.
    Stmt st = db_.prepare("SELECT name FROM managers WHERE id = ?");
    st.bind(1, id);
    return st.step() ? st.text(0) : std::string();
}

void Store::saveManager(Manager& m) { kManagers.save(db_, m); }

void Store::clearStable(int64_t managerId) {
    // Runs each statement with the manager's id as its single value, so a statement added to a
    // list must have exactly one placeholder.
    auto each = [&](std::initializer_list<const char*> statements) {
        for (const char* sql : statements) {
            Stmt st = db_.prepare(sql);
            st.bind(1, managerId);
            st.step();
        }
    };
    // Cards go before the wrestlers, since the subquery finds their owners through the wrestlers
    // table. Results are removed only for tournaments still at round 0; those of later rounds
    // stay.
    each({"DELETE FROM wrestler_cards WHERE wrestler_id IN (SELECT id FROM wrestlers WHERE manager_id = ?)",
          "DELETE FROM tournament_results WHERE manager_id = ? AND tournament_id IN (SELECT id FROM "
          "tournaments WHERE current_round = 0)"});
    // This must stay ahead of the next deletes, while the rows of the manager's wrestlers still
    // exist.
    keepEntriesOf(-1, managerId);
    each({"DELETE FROM wrestlers WHERE manager_id = ?", "DELETE FROM manager_cards WHERE manager_id = ?"});
}

std::optional<Manager> Store::managerByRecovery(const std::string& recoveryId) {
    return First(managersWhere("WHERE recovery = ? AND is_house = 0", {recoveryId}));
}

bool Store::recoveryIdTaken(const std::string& recoveryId) {
    // Unlike managerByRecovery this counts house managers too, because the UNIQUE column would
    // refuse their ids as well.
    Stmt st = db_.prepare("SELECT id FROM managers WHERE recovery = ? LIMIT 1");
    st.bind(1, recoveryId);
    return st.step();
}

std::vector<Manager> Store::houseManagers() { return managersWhere("WHERE is_house = 1 ORDER BY id", {}); }

std::vector<Manager> Store::houseManagersIdleSince(int64_t t) {
    // The bound is inclusive: a house manager last used exactly at t counts as idle.
    return managersWhere("WHERE is_house = 1 AND last_used <= ? ORDER BY id", {t});
}

std::vector<Manager> Store::managersByRanking(int limit) {
    return managersWhere("ORDER BY ranking LIMIT ?", {int64_t{limit}});
}

std::vector<Manager> Store::managersWithStaffEnded(int64_t now) {
    // ?1 stands in six places less three: one bound value serves all three expiry tests. With
    // trainer 2 and trainer_exp 1000, the manager is returned from now = 1000 on, but not at 999.
    // A level of 0 is skipped whatever its expiry, and a manager with several ended contracts
    // comes back once.
    return managersWhere(
        "WHERE (trainer > 0 AND trainer_exp <= ?1) OR (recruiter > 0 AND recruiter_exp <= ?1) OR "
        "(scout > 0 AND scout_exp <= ?1)",
        {now});
}

// ---- purchases ----
void Store::addPurchase(Purchase& p) { kPurchases.save(db_, p); }

std::vector<Purchase> Store::purchasesOf(int64_t managerId) {
    return Rows(db_, kPurchases, "WHERE manager_id = ? ORDER BY id", {managerId});
}

// ---- friends and weeks ----
void Store::addFriend(int64_t managerId, int64_t friendId) {
    // The pair is the primary key, so adding the same friend twice changes nothing. The link has
    // one direction: the friend's own list is not touched.
    Stmt st = db_.prepare("INSERT OR IGNORE INTO friends(manager_id, friend_id) VALUES(?, ?)");
    st.bind(1, managerId).bind(2, friendId);
    st.step();
}

std::vector<Manager> Store::friendsOf(int64_t managerId) {
    // A friend id without a row in managers simply drops out of the list.
    return managersWhere("WHERE id IN (SELECT friend_id FROM friends WHERE manager_id = ?) ORDER BY ranking",
                         {managerId});
}

}  // namespace grapple_server
