/*
 * Loads, saves, ranks and deletes wrestlers. Queries that return whole records go through
 * wrestlersWhere and the column table, while counts, bulk updates and deletes run their own SQL.
 * Most lists filter on the status column, which separates active, retired and recruit rows in one
 * table. The leading lists sort by the stored ranking, so they are only as fresh as the last
 * updateRankings, and keepYesterdaysRanks has to run before that to save the old positions.
 */
#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

// The order of this list sets both the select positions and the bind positions, so a new column
// needs just one line here. name_lc is written at each save but not selected, so it takes no
// position when a row is read. Searches by name rely on it, so SQL that changes name directly must
// change name_lc too.
const Table<Wrestler> kWrestlers("wrestlers", &Wrestler::id,
                                 {Field("manager_id", &Wrestler::managerId),
                                  Field("status", &Wrestler::status),
                                  Field("name", &Wrestler::name),
                                  Field("picture", &Wrestler::picture),
                                  Field("age", &Wrestler::age),
                                  Field("cryo", &Wrestler::cryoCount),
                                  Field("aging_penalty", &Wrestler::agingPenalty),
                                  Field("hp", &Wrestler::hitPoints),
                                  Field("skills", &Wrestler::skills),
                                  Field("skills_orig", &Wrestler::skillsOriginal),
                                  Field("wins", &Wrestler::wins),
                                  Field("losses", &Wrestler::losses),
                                  Field("streak", &Wrestler::streak),
                                  Field("results", &Wrestler::results),
                                  Field("ranking", &Wrestler::ranking),
                                  Field("prev_ranking", &Wrestler::previousRanking),
                                  Field("rating", &Wrestler::ratingPoints),
                                  Field("traits", &Wrestler::traits),
                                  Field("affinity", &Wrestler::affinity),
                                  Field("training", &Wrestler::training),
                                  Field("sponsorship", &Wrestler::sponsorshipId),
                                  Field("energy", &Wrestler::timeEnergy),
                                  Field("energy_ref", &Wrestler::energyRef),
                                  Field("ignore_energy", &Wrestler::ignoreEnergy),
                                  Field("energy_matches", &Wrestler::energyMatches),
                                  Field("illegal", &Wrestler::illegalEnabled),
                                  Field("qt_current", &Wrestler::currentQt),
                                  Field("qt_max", &Wrestler::maxQt),
                                  Field("qt_year", &Wrestler::qtThisYear),
                                  Field("last_name_change", &Wrestler::lastNameChange),
                                  Field("comebacks", &Wrestler::comebackCount),
                                  Field("next_birthday", &Wrestler::nextBirthday),
                                  Field("no_retire_until", &Wrestler::noRetireUntilAge),
                                  Field("q_wins", &Wrestler::quorvaniaWins),
                                  Field("q_count", &Wrestler::tourneyCount),
                                  Field("days_no1", &Wrestler::daysNumberOne),
                                  Field("created", &Wrestler::created),
                                  Derived<Wrestler>("name_lc",
                                                    [](const Wrestler& w) { return Lower(w.name); })});

}  // namespace

namespace {
// The statuses as 64-bit integers, ready to go into the DbValue argument lists, where a braced
// list does not allow narrowing.
const int64_t kActiveStatus = kActive, kRetiredStatus = kRetired, kRecruitStatus = kRecruit;
}  // namespace

// Unlike entriesWhere, this takes the whole clause, with its own WHERE, ORDER BY and LIMIT. The
// args fill the placeholders in order, the limit included.
std::vector<Wrestler> Store::wrestlersWhere(const std::string& where, const std::vector<DbValue>& args) {
    return Rows(db_, kWrestlers, where, args);
}

std::optional<Wrestler> Store::wrestlerById(int64_t id) {
    return First(wrestlersWhere("WHERE id = ?", {id}));
}

void Store::saveWrestler(Wrestler& w) { kWrestlers.save(db_, w); }

void Store::deleteWrestler(int64_t id) {
    // Must come first, since it copies the name and picture from the row deleted below. The -1
    // fills the manager slot, so that one wrestler is picked and not a stable.
    keepEntriesOf(id, -1);
    for (const char* sql :
         {"DELETE FROM wrestler_cards WHERE wrestler_id = ?", "DELETE FROM wrestlers WHERE id = ?"}) {
        Stmt st = db_.prepare(sql);
        st.bind(1, id);
        st.step();
    }
}

std::vector<Wrestler> Store::activeWrestlersOf(int64_t managerId) {
    return wrestlersWhere("WHERE manager_id = ? AND status = ? ORDER BY id", {managerId, kActiveStatus});
}

std::vector<Wrestler> Store::hallOfFame(int64_t managerId, int limit) {
    // Equal wins are settled by the lower id, so the list stays the same from call to call.
    return wrestlersWhere("WHERE manager_id = ? AND status = ? ORDER BY wins DESC, id LIMIT ?",
                          {managerId, kRetiredStatus, int64_t{limit}});
}

std::vector<Wrestler> Store::recruitsOf(int64_t managerId) {
    // No order is asked for, so callers must not rely on one.
    return wrestlersWhere("WHERE manager_id = ? AND status = ?", {managerId, kRecruitStatus});
}

std::optional<Wrestler> Store::recruitByName(int64_t managerId, const std::string& name) {
    // The name goes through the same Lower as name_lc did on saving, so letter case does not
    // matter. Of several recruits with one name the lowest id wins.
    return First(wrestlersWhere("WHERE manager_id = ? AND status = ? AND name_lc = ? ORDER BY id LIMIT 1",
                                {managerId, kRecruitStatus, Lower(name)}));
}

std::optional<Wrestler> Store::careerWrestlerByName(int64_t managerId, const std::string& name) {
    // Recruits are left out, so a recruit of the same name does not hide a wrestler with a career.
    // The name is bound before the two statuses here, unlike in recruitByName.
    return First(wrestlersWhere("WHERE manager_id = ? AND name_lc = ? AND status IN (?, ?) LIMIT 1",
                                {managerId, Lower(name), kActiveStatus, kRetiredStatus}));
}

std::optional<Wrestler> Store::mostWinsOf(int64_t managerId) {
    // With equal wins the choice is left to the database.
    return First(wrestlersWhere("WHERE manager_id = ? AND status IN (?, ?) ORDER BY wins DESC LIMIT 1",
                                {managerId, kActiveStatus, kRetiredStatus}));
}

std::vector<Wrestler> Store::activeWrestlers() { return wrestlersWhere("WHERE status = ?", {kActiveStatus}); }

std::vector<Wrestler> Store::houseWrestlers() {
    return wrestlersWhere(
        "WHERE status = ? AND manager_id IN (SELECT id FROM managers WHERE is_house = 1) ORDER BY id",
        {kActiveStatus});
}

std::vector<Wrestler> Store::topWrestlers(int limit) {
    return wrestlersWhere("WHERE status = ? ORDER BY ranking LIMIT ?", {kActiveStatus, int64_t{limit}});
}

std::vector<Wrestler> Store::topUnder(int realAge, int limit) {
    // The limit is inclusive and cryo counts towards the age: age 30 with cryo 2 makes 32, which
    // passes for realAge 32 but not for 31.
    return wrestlersWhere("WHERE status = ? AND age + cryo <= ? ORDER BY ranking LIMIT ?",
                          {kActiveStatus, int64_t{realAge}, int64_t{limit}});
}

std::vector<Wrestler> Store::topStreaks(int limit) {
    return wrestlersWhere("WHERE status = ? AND streak > 0 ORDER BY streak DESC, ranking LIMIT ?",
                          {kActiveStatus, int64_t{limit}});
}

std::vector<Wrestler> Store::topOfFriends(int64_t managerId, int limit) {
    // The placeholders are numbered because the manager id is used twice but passed once. The
    // numbers follow the args: 1 manager, 2 status, 3 limit.
    return wrestlersWhere(
        "WHERE status = ?2 AND (manager_id = ?1 OR manager_id IN (SELECT friend_id FROM friends WHERE "
        "manager_id = ?1)) ORDER BY ranking LIMIT ?3",
        {managerId, kActiveStatus, int64_t{limit}});
}

std::vector<Wrestler> Store::mostCareerWins(int limit) {
    return wrestlersWhere("WHERE status IN (?, ?) AND wins > 0 ORDER BY wins DESC, id LIMIT ?",
                          {kActiveStatus, kRetiredStatus, int64_t{limit}});
}

std::vector<Wrestler> Store::mostTournamentWins(int limit) {
    return wrestlersWhere("WHERE status IN (?, ?) AND q_wins > 0 ORDER BY q_wins DESC, id LIMIT ?",
                          {kActiveStatus, kRetiredStatus, int64_t{limit}});
}

std::vector<Wrestler> Store::mostDaysAtNumberOne(int limit) {
    return wrestlersWhere("WHERE status IN (?, ?) AND days_no1 > 0 ORDER BY days_no1 DESC, id LIMIT ?",
                          {kActiveStatus, kRetiredStatus, int64_t{limit}});
}

std::optional<Wrestler> Store::epicRookie() {
    // The highest id is the one inserted last, as long as ids grow.
    return First(wrestlersWhere("WHERE status = ? ORDER BY id DESC LIMIT 1", {int64_t{kEpicRookie}}));
}

bool Store::wrestlerNameTaken(const std::string& name, int64_t exceptId) {
    // Looks at wrestlers of every status and every manager. exceptId lets a wrestler keep its own
    // name; 0, the id before the first save, fits for a new one.
    Stmt st = db_.prepare("SELECT id FROM wrestlers WHERE name_lc = ? AND id != ? LIMIT 1");
    st.bind(1, Lower(name)).bind(2, exceptId);
    return st.step();
}

int Store::countWrestlers(int64_t managerId, WrestlerStatus status) {
    Stmt st = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = ?");
    st.bind(1, managerId).bind(2, static_cast<int>(status));
    return st.step() ? st.i32(0) : 0;
}

int Store::activeWrestlerCount() {
    Stmt st = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE status = ?");
    st.bind(1, kActiveStatus);
    return st.step() ? st.i32(0) : 0;
}

std::array<int, 6> Store::affinityCounts(int64_t managerId) {
    std::array<int, 6> counts{};
    // An affinity that no active wrestler has gives no row, so its count keeps the 0 set above.
    Stmt st = db_.prepare(
        "SELECT affinity, COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = ? GROUP BY affinity");
    st.bind(1, managerId).bind(2, kActiveStatus);
    while (st.step()) {
        int a = st.i32(0);
        // The affinity is itself the index, so slot 0 stays 0. Values outside 1 to 5 are dropped,
        // which also keeps the write inside the array.
        if (a >= 1 && a <= 5) counts[static_cast<size_t>(a)] = st.i32(1);
    }
    return counts;
}

std::vector<Wrestler> Store::opponentsFor(const Wrestler& w, int limit) {
    // The comparison with 5 gives 1 or 0 in SQL and must equal the bound flag, so newcomers meet
    // newcomers: with 3 matches the flag is 1 and a rival with 5 is left out. The nearest rating
    // comes first: for 1000, a rival at 990 stands before one at 1015. Leaving out the own manager
    // also leaves out the wrestler itself.
    return wrestlersWhere(
        "WHERE status = ? AND manager_id != ? AND ((wins + losses) < 5) = ? ORDER BY ABS(rating - ?), id "
        "LIMIT ?",
        {kActiveStatus, w.managerId, int64_t{w.matches() < 5 ? 1 : 0}, w.ratingPoints, int64_t{limit}});
}

int Store::deleteRecruit(int64_t managerId, int64_t wrestlerId) {
    // The manager and status are part of the condition, so a wrong owner or a wrestler already
    // signed deletes nothing and the result is 0.
    Stmt st = db_.prepare("DELETE FROM wrestlers WHERE id = ? AND manager_id = ? AND status = ?");
    st.bind(1, wrestlerId).bind(2, managerId).bind(3, kRecruitStatus);
    st.step();
    // Counts the rows of the latest change on this connection, so nothing else may run in between.
    return db_.changes();
}

void Store::deleteRecruitsCreatedBefore(int64_t t) {
    // The bound is inclusive: a recruit created exactly at t goes too.
    Stmt st = db_.prepare("DELETE FROM wrestlers WHERE status = ? AND created <= ?");
    st.bind(1, kRecruitStatus).bind(2, t);
    st.step();
}

// Run this once a day and before updateRankings. Afterwards prev_ranking would just repeat the new
// rank, and each extra run adds another day to whoever is at number one.
void Store::keepYesterdaysRanks() {
    for (const char* sql :
         {"UPDATE wrestlers SET prev_ranking = ranking WHERE status = ?",
          "UPDATE wrestlers SET days_no1 = days_no1 + 1 WHERE status = ? AND ranking = 1"}) {
        Stmt st = db_.prepare(sql);
        st.bind(1, kActiveStatus);
        st.step();
    }
}

std::vector<int64_t> Store::birthdaysDue(int64_t now, int limit) {
    // Returns at most limit ids in no set order. A wrestler stays due until its next_birthday is
    // moved past now, so the caller has to do that before asking for the next batch.
    Stmt st = db_.prepare("SELECT id FROM wrestlers WHERE status = ? AND next_birthday <= ? LIMIT ?");
    st.bind(1, kActiveStatus).bind(2, now).bind(3, limit);
    std::vector<int64_t> due;
    while (st.step()) due.push_back(st.i64(0));
    return due;
}

void Store::updateRankings() {
    // ROW_NUMBER gives each active wrestler a rank of its own from 1 up, with ties broken by wins
    // and then by id. Ratings 900, 900 and 800 with 10, 12 and 5 wins become ranks 2, 1 and 3. The
    // last condition skips rows whose rank has not changed, which saves writes. Wrestlers who are
    // not active keep their old number.
    Stmt wrestlers = db_.prepare(
        "UPDATE wrestlers SET ranking = t.r FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY rating DESC, wins "
        "DESC, "
        "id) AS r FROM wrestlers WHERE status = ?) AS t WHERE t.id = wrestlers.id AND wrestlers.ranking != "
        "t.r");
    wrestlers.bind(1, kActiveStatus);
    wrestlers.step();
    // Managers are ranked the same way, by weekly and then id, but with no status filter.
    db_.prepare(
           "UPDATE managers SET ranking = t.r FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY weekly DESC, id) "
           "AS r "
           "FROM managers) AS t WHERE t.id = managers.id AND managers.ranking != t.r")
        .step();
}

}  // namespace grapple_server
