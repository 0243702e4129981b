/*
 * Keeps the game's records in SQLite: wrestlers, managers, cards, matches, news, weeks and
 * tournaments. Table objects pair columns with struct members; reads of whole records pass through
 * Rows, which joins a table's select with a clause and binds the values, and saves pass through
 * the table's save. Counts, bulk changes and rankings use statements of their own on the shared
 * connection db_. createSchema must run first, since the rest needs its tables. It is the one
 * method here that begins a transaction, so callers must hold one around changes that belong
 * together.
 */
#include "server/store/Store.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace grapple_server {

namespace {

// Run in full by createSchema, also on a store that already has these tables: IF NOT EXISTS then
// skips them without comparing columns. A changed definition alone does not reach such a store.
// Manager names are unique through name_lc, while for wrestlers name_lc has a plain index and
// uniqueness is left to wrestlerNameTaken.
const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS managers(
  id INTEGER PRIMARY KEY, mkey TEXT UNIQUE, name TEXT, name_lc TEXT UNIQUE, recovery TEXT UNIQUE,
  credits INTEGER, bucks INTEGER, instant_rec INTEGER, q_energy INTEGER, trainer INTEGER, recruiter INTEGER,
  scout INTEGER, trainer_exp INTEGER, recruiter_exp INTEGER, scout_exp INTEGER, best_week INTEGER,
  weekly INTEGER, ranking INTEGER, rated INTEGER, max_wrestlers INTEGER, rookie INTEGER, is_house INTEGER,
  last_used INTEGER, last_daily INTEGER, created INTEGER);
CREATE TABLE IF NOT EXISTS wrestlers(
  id INTEGER PRIMARY KEY AUTOINCREMENT, manager_id INTEGER, status INTEGER, name TEXT, picture TEXT, age INTEGER,
  cryo INTEGER, aging_penalty REAL, hp INTEGER, skills TEXT, skills_orig TEXT, wins INTEGER, losses INTEGER,
  streak INTEGER, results TEXT, ranking INTEGER, prev_ranking INTEGER, rating REAL, traits TEXT,
  affinity INTEGER, training INTEGER, sponsorship INTEGER, energy INTEGER, energy_ref INTEGER,
  ignore_energy INTEGER, energy_matches INTEGER, illegal INTEGER, qt_current INTEGER, qt_max INTEGER,
  qt_year INTEGER, last_name_change INTEGER, comebacks INTEGER, next_birthday INTEGER,
  no_retire_until INTEGER, q_wins INTEGER, q_count INTEGER, days_no1 INTEGER, created INTEGER,
  name_lc TEXT);
CREATE INDEX IF NOT EXISTS wrestlers_manager ON wrestlers(manager_id, status);
CREATE INDEX IF NOT EXISTS wrestlers_birthday ON wrestlers(status, next_birthday);
CREATE INDEX IF NOT EXISTS wrestlers_name ON wrestlers(name_lc);
CREATE TABLE IF NOT EXISTS wrestler_cards(id INTEGER PRIMARY KEY AUTOINCREMENT, wrestler_id INTEGER, type INTEGER,
  quality INTEGER, params INTEGER);
CREATE INDEX IF NOT EXISTS wrestler_cards_owner ON wrestler_cards(wrestler_id);
CREATE TABLE IF NOT EXISTS manager_cards(id INTEGER PRIMARY KEY AUTOINCREMENT, manager_id INTEGER, type INTEGER,
  quality INTEGER, params INTEGER, used INTEGER DEFAULT 0);
CREATE INDEX IF NOT EXISTS manager_cards_owner ON manager_cards(manager_id);
CREATE TABLE IF NOT EXISTS matches(id INTEGER PRIMARY KEY, wrestler_id INTEGER, request_id INTEGER,
  details TEXT, start INTEGER, length INTEGER, result INTEGER, ranking_before INTEGER, opponent_name TEXT,
  opponent_picture TEXT, opponent_rating REAL, mini_details TEXT);
CREATE INDEX IF NOT EXISTS matches_wrestler ON matches(wrestler_id, id);
CREATE TABLE IF NOT EXISTS wrestler_history(id INTEGER PRIMARY KEY, wrestler_id INTEGER, event_id INTEGER,
  date INTEGER, details TEXT);
CREATE INDEX IF NOT EXISTS wrestler_history_owner ON wrestler_history(wrestler_id, id);
CREATE TABLE IF NOT EXISTS manager_events(id INTEGER PRIMARY KEY, manager_id INTEGER, event_id INTEGER,
  date INTEGER, details TEXT, is_read INTEGER);
CREATE INDEX IF NOT EXISTS manager_events_owner ON manager_events(manager_id, is_read, id);
CREATE TABLE IF NOT EXISTS friends(manager_id INTEGER, friend_id INTEGER, PRIMARY KEY(manager_id, friend_id));
CREATE TABLE IF NOT EXISTS tournaments(id INTEGER PRIMARY KEY, week INTEGER UNIQUE, start_date INTEGER,
  cutoff INTEGER, entry_fee INTEGER, current_round INTEGER, wins_for_first INTEGER, still_active INTEGER,
  last_round_time INTEGER, champion INTEGER);
CREATE TABLE IF NOT EXISTS tournament_results(id INTEGER PRIMARY KEY, tournament_id INTEGER,
  wrestler_id INTEGER, manager_id INTEGER, wins INTEGER, wins_for_first INTEGER, credits_won INTEGER,
  still_active INTEGER, bracket INTEGER, wrestler_name TEXT DEFAULT '', wrestler_picture TEXT DEFAULT '',
  manager_name TEXT DEFAULT '');
CREATE INDEX IF NOT EXISTS tournament_results_t ON tournament_results(tournament_id, bracket);
CREATE TABLE IF NOT EXISTS purchases(id INTEGER PRIMARY KEY, manager_id INTEGER, product TEXT,
  bucks INTEGER, granted TEXT, date INTEGER);
CREATE INDEX IF NOT EXISTS purchases_manager ON purchases(manager_id, id);
CREATE INDEX IF NOT EXISTS tournament_results_m ON tournament_results(manager_id, tournament_id);
CREATE TABLE IF NOT EXISTS weeks(manager_id INTEGER, week INTEGER, credits INTEGER, rank INTEGER,
  date INTEGER, PRIMARY KEY(manager_id, week));
)SQL";

// Column names here must agree with the schema, since select and save are built from them. The
// last one, name_lc, is derived from name at each save; wrestlerNameTaken compares against it.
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

// Connects the managers columns with the members of Manager. The lowered name is worked out from
// name rather than held in the record, so it cannot be set apart from it.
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

// The two card tables differ in the owner column; manager cards also keep the used mark.
Table<Card> CardTable(const char* table, const char* owner, bool withUsed) {
    // The owner's column is passed in, so Card::ownerId holds a wrestler's id for one table and a
    // manager's id for the other.
    std::vector<Column<Card>> columns = {Field(owner, &Card::ownerId), Field("type", &Card::type),
                                         Field("quality", &Card::quality), Field("params", &Card::params)};
    // Only manager_cards has this column; naming it for wrestler_cards would make each statement
    // on that table fail to prepare.
    if (withUsed) columns.push_back(Field("used", &Card::used));
    return Table<Card>(table, &Card::id, std::move(columns));
}
const Table<Card> kWrestlerCards = CardTable("wrestler_cards", "wrestler_id", false);
const Table<Card> kManagerCards = CardTable("manager_cards", "manager_id", true);

// A match belongs to a wrestler by wrestler_id. The row's own id and request_id are separate
// numbers; setMatchRequestId changes the latter.
const Table<MatchRow> kMatches(
    "matches", &MatchRow::id,
    {Field("wrestler_id", &MatchRow::wrestlerId), Field("request_id", &MatchRow::requestId),
     Field("details", &MatchRow::details), Field("start", &MatchRow::start),
     Field("length", &MatchRow::length), Field("result", &MatchRow::result),
     Field("ranking_before", &MatchRow::rankingBefore), Field("opponent_name", &MatchRow::opponentName),
     Field("opponent_picture", &MatchRow::opponentPicture),
     Field("opponent_rating", &MatchRow::opponentRating), Field("mini_details", &MatchRow::miniDetails)});

const Table<HistoryItem> kHistory("wrestler_history", &HistoryItem::id,
                                  {Field("wrestler_id", &HistoryItem::wrestlerId),
                                   Field("event_id", &HistoryItem::eventId),
                                   Field("date", &HistoryItem::date),
                                   Field("details", &HistoryItem::details)});

// is_read splits the news into unread and read; unreadEvents filters on it.
const Table<ManagerEvent> kEvents("manager_events", &ManagerEvent::id,
                                  {Field("manager_id", &ManagerEvent::managerId),
                                   Field("event_id", &ManagerEvent::eventId),
                                   Field("date", &ManagerEvent::date),
                                   Field("details", &ManagerEvent::details),
                                   Field("is_read", &ManagerEvent::isRead)});

// The schema makes week unique, so tournamentOfWeek can find at most one. A champion above 0 is a
// wrestler's id, as titlesOfManager joins it to wrestlers.
const Table<Tournament> kTournaments(
    "tournaments", &Tournament::id,
    {Field("week", &Tournament::week), Field("start_date", &Tournament::startDate),
     Field("cutoff", &Tournament::cutoff), Field("entry_fee", &Tournament::entryFee),
     Field("current_round", &Tournament::currentRound), Field("wins_for_first", &Tournament::winsForFirst),
     Field("still_active", &Tournament::stillActive), Field("last_round_time", &Tournament::lastRoundTime),
     Field("champion", &Tournament::champion)});

// The records are called Entry, but the table is tournament_results. The last three columns are
// copies of names and picture, filled when the wrestler's row is about to be deleted.
const Table<Entry> kEntries("tournament_results", &Entry::id,
                            {Field("tournament_id", &Entry::tournamentId),
                             Field("wrestler_id", &Entry::wrestlerId), Field("manager_id", &Entry::managerId),
                             Field("wins", &Entry::wins), Field("wins_for_first", &Entry::winsForFirst),
                             Field("credits_won", &Entry::creditsWon),
                             Field("still_active", &Entry::stillActive), Field("bracket", &Entry::bracket),
                             Field("wrestler_name", &Entry::wrestlerName),
                             Field("wrestler_picture", &Entry::wrestlerPicture),
                             Field("manager_name", &Entry::managerName)});

const Table<Purchase> kPurchases("purchases", &Purchase::id,
                                 {Field("manager_id", &Purchase::managerId),
                                  Field("product", &Purchase::product), Field("bucks", &Purchase::bucks),
                                  Field("granted", &Purchase::granted), Field("date", &Purchase::date)});

// Binds the values in order to the placeholders. A value too many makes bind throw DbError; a
// placeholder left over stays NULL, and a comparison with NULL matches no row.
void BindAll(Stmt& st, const std::vector<DbValue>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        // SQLite counts placeholders from 1, so args[0] goes to position 1.
        int idx = static_cast<int>(i) + 1;
        std::visit(
            [&](auto&& v) {
                using T = std::decay_t<decltype(v)>;
                // Null needs its own branch: a nullptr passed to bind would choose the const char*
                // overload, which builds a string from it.
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    st.bindNull(idx);
                else
                    st.bind(idx, v);
            },
            args[i]);
    }
}

template <class T>
std::vector<T> Rows(Db& db, const Table<T>& table, const std::string& where,
                    const std::vector<DbValue>& args) {
    // The full text is also the key in the statement cache, so each different clause is compiled
    // once and then reused. Outside values belong in args: spliced into the clause they would add
    // a new cached statement for each value.
    Stmt st = db.prepare(table.select() + where);
    BindAll(st, args);
    std::vector<T> out;
    while (st.step()) out.push_back(table.read(st));
    return out;
}

template <class T>
std::optional<T> First(std::vector<T> rows) {
    // The vector comes by value, so its first record can be moved out instead of copied. Further
    // rows are dropped, so the queries passed here are on ids or unique columns.
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

}  // namespace

namespace {

// The tables whose ids reach the app as card and recruit ids: an id once dealt is never dealt again.
const char* const kNeverReused[] = {"wrestlers", "wrestler_cards", "manager_cards"};

// Gives the column names as the store has them now, which may differ from kSchema. The loop reads
// to the end, so no read of the schema stays open behind it.
std::vector<std::string> ColumnsOf(Db& db, const std::string& table) {
    Stmt st = db.prepare("SELECT name FROM pragma_table_info(?)");
    st.bind(1, table);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.text(0));
    return out;
}

// True only for a table that exists and was created without AUTOINCREMENT. Without that word
// SQLite may give the id of a deleted last row to the next one. The search is for capital letters,
// so the schema must keep the word in that spelling.
bool NeedsRebuild(Db& db, const std::string& table) {
    Stmt st = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, table);
    return st.step() && st.text(0).find("AUTOINCREMENT") == std::string::npos;
}

}  // namespace

void Store::createSchema() {
    // A store made before ids were kept from reuse gets its tables rebuilt, rows and ids kept,
    // in one transaction: a failure leaves the store as it was.
    db_.begin();
    try {
        // Remembers which tables were renamed, since their rows can be copied only after the
        // schema has made the new ones.
        std::vector<std::string> rebuilt;
        for (const char* table : kNeverReused) {
            if (!NeedsRebuild(db_, table)) continue;
            // The indexes go with the old table; the schema below makes them anew.
            std::vector<std::string> indexes;
            // Automatic indexes have no sql text and are left out, because SQLite does not let
            // them be dropped.
            Stmt st = db_.prepare(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
            st.bind(1, std::string(table));
            while (st.step()) indexes.push_back(st.text(0));
            db_.resetAll();  // a statement still reading the schema would lock it
            // Must come before the schema runs: an index keeps its name when its table is renamed,
            // and the name would count as existing.
            for (const std::string& index : indexes) db_.exec("DROP INDEX \"" + index + "\"");
            // For example wrestlers becomes old_wrestlers, and the name wrestlers is free for
            // kSchema.
            db_.exec(std::string("ALTER TABLE ") + table + " RENAME TO old_" + table);
            rebuilt.push_back(table);
        }
        // Ends reads left open by NeedsRebuild, which stops on its first row, before tables are
        // changed.
        db_.resetAll();
        db_.exec(kSchema);
        for (const std::string& table : rebuilt) {
            // The list comes from the old table and is used on both sides of the copy, so values
            // match by name even if the two tables order their columns differently.
            std::string columns;
            for (const std::string& c : ColumnsOf(db_, "old_" + table))
                columns += (columns.empty() ? "\"" : ", \"") + c + "\"";
            // Copying the ids keeps references from other tables valid and moves the AUTOINCREMENT
            // counter up to the highest id copied.
            db_.exec("INSERT INTO " + table + "(" + columns + ") SELECT " + columns + " FROM old_" + table);
            db_.exec("DROP TABLE old_" + table);
        }
        // Columns added since the first stores were made.
        struct Added {
            const char* table;
            const char* column;
            const char* declaration;
        };
        // One entry per column that an older store may lack. The same column must also stand in
        // kSchema; a new store then has it already and the loop passes over it.
        static const Added kAdded[] = {{"tournament_results", "wrestler_name", "TEXT DEFAULT ''"},
                                       {"tournament_results", "wrestler_picture", "TEXT DEFAULT ''"},
                                       {"tournament_results", "manager_name", "TEXT DEFAULT ''"}};
        for (const Added& a : kAdded) {
            std::vector<std::string> have = ColumnsOf(db_, a.table);
            // Adding a column that exists is an error in SQLite and would undo the whole upgrade.
            if (std::find(have.begin(), have.end(), a.column) == have.end())
                db_.exec(std::string("ALTER TABLE ") + a.table + " ADD COLUMN " + a.column + " " +
                         a.declaration);
        }
        // No statement of the upgrade may still hold a read when the transaction ends.
        db_.resetAll();
        db_.commit();
    } catch (const DbError&) {
        // Statements are reset before the rollback, and rollback itself does not throw, so the
        // caller sees the first error.
        db_.resetAll();
        db_.rollback();
        throw;
    }
}

// ---- meta ----
std::string Store::metaGet(const std::string& k) {
    // The key is the primary key, so one step is enough. An empty string comes back for an unknown
    // key.
    Stmt st = db_.prepare("SELECT value FROM meta WHERE key = ?");
    st.bind(1, k);
    return st.step() ? st.text(0) : std::string();
}

void Store::metaSet(const std::string& k, const std::string& v) {
    // excluded.value is the value this insert tried to store, so a second call with the same key
    // replaces the first value.
    Stmt st = db_.prepare(
        "INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.bind(1, k).bind(2, v);
    st.step();
}

// ---- wrestlers ----
std::vector<Wrestler> Store::wrestlers(const std::string& where, const std::vector<DbValue>& args) {
    // The general query behind wrestlerById and opponentsFor. The clause carries its own WHERE,
    // order and limit and is joined to the select as it stands, so it must be constant text.
    return Rows(db_, kWrestlers, where, args);
}

std::optional<Wrestler> Store::wrestlerById(int64_t id) { return First(wrestlers("WHERE id = ?", {id})); }

void Store::saveWrestler(Wrestler& w) { kWrestlers.save(db_, w); }

// The entries of the wrestlers about to go keep who they were, for the final results.
const char* const kSnapshotEntriesOfWrestler =
    "UPDATE tournament_results SET wrestler_name = w.name, wrestler_picture = w.picture, manager_name = "
    "COALESCE((SELECT name FROM managers WHERE id = w.manager_id), '') FROM wrestlers w WHERE w.id = "
    "tournament_results.wrestler_id AND w.id = ?";
// The form for a whole stable: one run fills the entries of each wrestler the manager has. It
// reads wrestlers and managers, so both rows must still be there; without a manager the COALESCE
// stores an empty name instead of NULL.
const char* const kSnapshotEntriesOfStable =
    "UPDATE tournament_results SET wrestler_name = w.name, wrestler_picture = w.picture, manager_name = "
    "COALESCE((SELECT name FROM managers WHERE id = w.manager_id), '') FROM wrestlers w WHERE w.id = "
    "tournament_results.wrestler_id AND w.manager_id = ?";

// The order matters: the snapshot reads the wrestler's row, so it runs before that row is deleted.
// Each statement takes the id as its single value. Matches and history of the wrestler are not
// removed.
void Store::deleteWrestler(int64_t id) {
    for (const char* sql : {kSnapshotEntriesOfWrestler, "DELETE FROM wrestler_cards WHERE wrestler_id = ?",
                            "DELETE FROM wrestlers WHERE id = ?"}) {
        Stmt st = db_.prepare(sql);
        st.bind(1, id);
        st.step();
    }
}

bool Store::wrestlerNameTaken(const std::string& name, int64_t exceptId) {
    // exceptId lets a wrestler keep its own name when it is saved again. Wrestlers of any status
    // count as holders of a name, and letter case is ignored.
    Stmt st = db_.prepare("SELECT id FROM wrestlers WHERE name_lc = ? AND id != ? LIMIT 1");
    st.bind(1, Lower(name)).bind(2, exceptId);
    return st.step();
}

int Store::countWrestlers(int64_t managerId, int status) {
    // COUNT gives a row even when nothing matches, so a manager without wrestlers gets 0.
    Stmt st = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = ?");
    st.bind(1, managerId).bind(2, status);
    return st.step() ? st.i32(0) : 0;
}

int Store::activeWrestlerCount() {
    // Counts over all managers, house managers included.
    Stmt st = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE status = 0");
    return st.step() ? st.i32(0) : 0;
}

std::array<int, 6> Store::affinityCounts(int64_t managerId) {
    // The index is the affinity itself, 1 to 5, and slot 0 stays 0. Two active wrestlers of
    // affinity 3 and one of 5 give {0, 0, 0, 2, 0, 1}.
    std::array<int, 6> counts{};
    Stmt st = db_.prepare(
        "SELECT affinity, COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = 0 GROUP BY affinity");
    st.bind(1, managerId);
    while (st.step()) {
        int a = st.i32(0);
        // The check keeps a stored value outside 1 to 5 from writing past the array; such
        // wrestlers are not counted. Grouping gives one row per affinity, so assigning is enough.
        if (a >= 1 && a <= 5) counts[static_cast<size_t>(a)] = st.i32(1);
    }
    return counts;
}

std::vector<Wrestler> Store::opponentsFor(const Wrestler& w, int limit) {
    return wrestlers(
        "WHERE status = 0 AND manager_id != ? AND ((wins + losses) < 5) = ? ORDER BY ABS(rating - ?), id "
        "LIMIT ?",
        {w.managerId, int64_t{w.matches() < 5 ? 1 : 0}, w.ratingPoints, int64_t{limit}});
}

int Store::deleteRecruit(int64_t managerId, int64_t wrestlerId) {
    // The manager and status tests are part of the delete, so another manager's recruit or a
    // wrestler of another status is left alone.
    Stmt st = db_.prepare("DELETE FROM wrestlers WHERE id = ? AND manager_id = ? AND status = 2");
    st.bind(1, wrestlerId).bind(2, managerId);
    st.step();
    // Must be read directly after the delete, as the next change on the connection replaces it: 1
    // when the recruit went, 0 when nothing matched.
    return db_.changes();
}

void Store::deleteRecruitsCreatedBefore(int64_t t) {
    // The bound is inclusive, so a recruit created exactly at t goes too.
    Stmt st = db_.prepare("DELETE FROM wrestlers WHERE status = 2 AND created <= ?");
    st.bind(1, t);
    st.step();
}

void Store::keepYesterdaysRanks() {
    // This has to run before updateRankings, which overwrites ranking. A wrestler at rank 4 gets
    // prev_ranking 4; if the new ranking is then 2, the rise of two places can be seen.
    db_.exec("UPDATE wrestlers SET prev_ranking = ranking WHERE status = 0");
    // Adds one day per call to the wrestler then at rank 1, so a second call on the same day would
    // count that day twice.
    db_.exec("UPDATE wrestlers SET days_no1 = days_no1 + 1 WHERE status = 0 AND ranking = 1");
}

std::vector<int64_t> Store::birthdaysDue(int64_t now, int limit) {
    // No order is asked for, so with more than limit due, which ones come back is up to SQLite. A
    // wrestler stays due until its next_birthday is moved past now.
    Stmt st = db_.prepare("SELECT id FROM wrestlers WHERE status = 0 AND next_birthday <= ? LIMIT ?");
    st.bind(1, now).bind(2, limit);
    std::vector<int64_t> due;
    while (st.step()) due.push_back(st.i64(0));
    return due;
}

void Store::updateRankings() {
    // ROW_NUMBER gives distinct ranks from 1 without gaps. Ratings 1500, 1500 and 1400 with 10, 12
    // and 30 wins rank as 2, 1 and 3: wins decide between equal ratings, then the lower id. The
    // last condition leaves rows alone whose rank is unchanged, which saves writes.
    db_.prepare(
           "UPDATE wrestlers SET ranking = t.r FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY rating DESC, "
           "wins DESC, "
           "id) AS r FROM wrestlers WHERE status = 0) AS t WHERE t.id = wrestlers.id AND wrestlers.ranking "
           "!= t.r")
        .step();
    // Ranks all managers, house managers too, by weekly credits; equal credits go to the lower id
    // first. An UPDATE without RETURNING gives no rows, so a single step carries it out whole.
    db_.prepare(
           "UPDATE managers SET ranking = t.r FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY weekly DESC, id) "
           "AS r "
           "FROM managers) AS t WHERE t.id = managers.id AND managers.ranking != t.r")
        .step();
}

// ---- managers ----
std::vector<Manager> Store::managers(const std::string& where, const std::vector<DbValue>& args) {
    // Serves the manager lookups below and friendsOf; an empty clause would read the whole table.
    return Rows(db_, kManagers, where, args);
}

std::optional<Manager> Store::managerByKey(const std::string& key) {
    // Returns before the query, so a request without a key cannot match a row whose mkey is empty.
    if (key.empty()) return std::nullopt;
    return First(managers("WHERE mkey = ? AND is_house = 0", {key}));
}

// Unlike managerByKey this finds house managers as well.
std::optional<Manager> Store::managerById(int64_t id) { return First(managers("WHERE id = ?", {id})); }

std::optional<Manager> Store::managerByName(const std::string& name) {
    // Both sides are lowered, the stored one when the manager was saved, so any spelling of the
    // name in capitals or small letters finds the manager.
    return First(managers("WHERE name_lc = ?", {Lower(name)}));
}

std::string Store::managerName(int64_t id) {
    // Cheaper than managerById when just the name is wanted. An unknown id yields an empty string,
    // not an error.
    Stmt st = db_.prepare("SELECT name FROM managers WHERE id = ?");
    st.bind(1, id);
    return st.step() ? st.text(0) : std::string();
}

void Store::saveManager(Manager& m) { kManagers.save(db_, m); }

void Store::clearStable(int64_t managerId) {
    // The order carries the meaning. Cards are found through the wrestlers and so go first.
    // Entries in tournaments at round 0 are deleted, and the snapshot then names those that
    // remain, while the wrestlers can still be read. Only after that do the wrestlers themselves
    // go. The manager's own row stays.
    for (const char* sql :
         {"DELETE FROM wrestler_cards WHERE wrestler_id IN (SELECT id FROM wrestlers WHERE manager_id = ?)",
          "DELETE FROM tournament_results WHERE manager_id = ? AND tournament_id IN (SELECT id FROM "
          "tournaments WHERE current_round = 0)",
          kSnapshotEntriesOfStable, "DELETE FROM wrestlers WHERE manager_id = ?",
          "DELETE FROM manager_cards WHERE manager_id = ?"}) {
        Stmt st = db_.prepare(sql);
        st.bind(1, managerId);
        st.step();
    }
}

// ---- purchases ----
void Store::addPurchase(Purchase& p) { kPurchases.save(db_, p); }

std::vector<Purchase> Store::purchasesOf(int64_t managerId) {
    // In order of id; the index on manager_id and id gives this order without a sort.
    return Rows(db_, kPurchases, "WHERE manager_id = ? ORDER BY id", {managerId});
}

// ---- cards ----
std::vector<Card> Store::wrestlerCards(int64_t wrestlerId) {
    return Rows(db_, kWrestlerCards, "WHERE wrestler_id = ? ORDER BY id", {wrestlerId});
}

std::vector<Card> Store::managerCards(int64_t managerId) {
    // Used cards are hidden from the list, though their rows remain in the table.
    return Rows(db_, kManagerCards, "WHERE manager_id = ? AND used = 0 ORDER BY id", {managerId});
}

std::optional<Card> Store::managerCard(int64_t managerId, int64_t id) {
    // Asking for the owner too means a card of another manager is not found. A used card is still
    // returned here, so the caller has to look at its used mark.
    return First(Rows(db_, kManagerCards, "WHERE manager_id = ? AND id = ?", {managerId, id}));
}

void Store::markManagerCardUsed(int64_t id) {
    // Keeps the row, unlike deleteManagerCard, so managerCard can still find the card afterwards.
    Stmt st = db_.prepare("UPDATE manager_cards SET used = 1 WHERE id = ?");
    st.bind(1, id);
    st.step();
}

int64_t Store::addWrestlerCard(int64_t wrestlerId, int type, int quality, int params) {
    // The members are given by position, with 0 as the starting id; the order must follow that of
    // Card.
    Card c{0, wrestlerId, type, quality, params};
    kWrestlerCards.save(db_, c);
    // Read after the save, so the result is the id the saved record holds, not the 0 it began
    // with.
    return c.id;
}

int64_t Store::addManagerCard(int64_t managerId, int type, int quality, int params) {
    // The used member is not given a value here and takes its default from Card. Saving through
    // kManagerCards writes that mark too.
    Card c{0, managerId, type, quality, params};
    kManagerCards.save(db_, c);
    return c.id;
}

void Store::deleteWrestlerCard(int64_t id) {
    // The id alone decides and no owner is checked, so the caller must know that the card is the
    // right one. An unknown id deletes nothing.
    Stmt st = db_.prepare("DELETE FROM wrestler_cards WHERE id = ?");
    st.bind(1, id);
    st.step();
}

void Store::deleteManagerCard(int64_t id) {
    // The AUTOINCREMENT on this table keeps the id of a deleted card from being given to a later
    // one.
    Stmt st = db_.prepare("DELETE FROM manager_cards WHERE id = ?");
    st.bind(1, id);
    st.step();
}

// ---- history and news ----
void Store::addHistory(int64_t wrestlerId, int eventId, int64_t date, const std::string& details) {
    HistoryItem h{0, wrestlerId, eventId, date, details};
    // The record is local and dropped after the save; the caller does not learn the new row's id.
    kHistory.save(db_, h);
}

std::vector<HistoryItem> Store::history(int64_t wrestlerId, int limit) {
    // The newest entries come first, and the limit then cuts off the oldest.
    return Rows(db_, kHistory, "WHERE wrestler_id = ? ORDER BY id DESC LIMIT ?",
                {wrestlerId, int64_t{limit}});
}

void Store::addEvent(int64_t managerId, int eventId, int64_t date, const std::string& details) {
    // The last value is the read mark, so the event shows in unreadEvents until markEventsRead
    // covers its id.
    ManagerEvent e{0, managerId, eventId, date, details, false};
    kEvents.save(db_, e);
}

std::vector<ManagerEvent> Store::unreadEvents(int64_t managerId) {
    // Reading does not mark anything. The id of the last event returned is the natural bound for
    // markEventsRead.
    return Rows(db_, kEvents, "WHERE manager_id = ? AND is_read = 0 ORDER BY id", {managerId});
}

std::vector<ManagerEvent> Store::eventsOfKind(int64_t managerId, int eventId, int limit) {
    // Ignores the read mark, so earlier events of the kind stay visible. The int values are
    // widened because DbValue holds int64_t but no int.
    return Rows(db_, kEvents, "WHERE manager_id = ? AND event_id = ? ORDER BY id DESC LIMIT ?",
                {managerId, int64_t{eventId}, int64_t{limit}});
}

void Store::markEventsRead(int64_t managerId, int64_t upTo) {
    // Marks up to and including upTo. If event 12 arrives after a list ending at 11 was read,
    // marking up to 11 leaves 12 unread.
    Stmt st = db_.prepare("UPDATE manager_events SET is_read = 1 WHERE manager_id = ? AND id <= ?");
    st.bind(1, managerId).bind(2, upTo);
    st.step();
}

// ---- matches ----
int64_t Store::addMatch(MatchRow& m) {
    // Takes the record by reference, so after the save the caller's own copy has the id that is
    // returned.
    kMatches.save(db_, m);
    return m.id;
}

void Store::setMatchRequestId(int64_t rowId, int64_t requestId) {
    // The first value is the request id and the second the row id, the reverse of the parameter
    // order.
    Stmt st = db_.prepare("UPDATE matches SET request_id = ? WHERE id = ?");
    st.bind(1, requestId).bind(2, rowId);
    st.step();
}

std::optional<MatchRow> Store::matchById(int64_t id) {
    // Looks by the row's own id, not by request_id; no such match gives an empty optional.
    return First(Rows(db_, kMatches, "WHERE id = ?", {id}));
}

std::vector<MatchRow> Store::matchesOf(int64_t wrestlerId, int limit) {
    // Sorted by id, not by the start column, so the rows saved last come first.
    return Rows(db_, kMatches, "WHERE wrestler_id = ? ORDER BY id DESC LIMIT ?",
                {wrestlerId, int64_t{limit}});
}

// ---- friends and weeks ----
void Store::addFriend(int64_t managerId, int64_t friendId) {
    // A repeated pair breaks the primary key and is ignored. The friendship is stored for
    // managerId alone; the other direction takes a second call.
    Stmt st = db_.prepare("INSERT OR IGNORE INTO friends(manager_id, friend_id) VALUES(?, ?)");
    st.bind(1, managerId).bind(2, friendId);
    st.step();
}

std::vector<Manager> Store::friendsOf(int64_t managerId) {
    // The subquery is bound to the manager, and the friends come in order of their ranking, as
    // updateRankings last left it.
    return managers("WHERE id IN (SELECT friend_id FROM friends WHERE manager_id = ?) ORDER BY ranking",
                    {managerId});
}

void Store::saveWeek(int64_t managerId, int64_t week, int64_t credits, int rank, int64_t date) {
    Stmt st =
        db_.prepare("INSERT OR REPLACE INTO weeks(manager_id, week, credits, rank, date) VALUES(?,?,?,?,?)");
    st.bind(1, managerId).bind(2, week).bind(3, credits).bind(4, rank).bind(5, date);
    st.step();
}

std::vector<std::tuple<std::string, int64_t, int64_t>> Store::bestWeeks(int limit) {
    // One manager can appear several times, once for each good week. Equal credits put the earlier
    // date first, and the join leaves out weeks whose manager has no row.
    Stmt st = db_.prepare(
        "SELECT m.name, w.date, w.credits FROM weeks w JOIN managers m ON m.id = w.manager_id ORDER BY "
        "w.credits DESC, "
        "w.date LIMIT ?");
    st.bind(1, limit);
    std::vector<std::tuple<std::string, int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.text(0), st.i64(1), st.i64(2));
    return out;
}

std::vector<std::tuple<int64_t, std::string, int64_t, int64_t>> Store::creditWeekCounts(int64_t threshold,
                                                                                        int limit) {
    // Counts the weeks in which a manager reached the threshold: with 1000 as threshold, weeks of
    // 1200, 1000 and 800 count as 2. Managers without such a week do not appear. Equal counts are
    // ordered by the best week.
    Stmt st = db_.prepare(
        "SELECT m.id, m.name, COUNT(*), m.best_week FROM weeks w JOIN managers m ON m.id = w.manager_id "
        "WHERE "
        "w.credits >= ? GROUP BY m.id ORDER BY COUNT(*) DESC, m.best_week DESC LIMIT ?");
    st.bind(1, threshold).bind(2, limit);
    std::vector<std::tuple<int64_t, std::string, int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.i64(0), st.text(1), st.i64(2), st.i64(3));
    return out;
}

int64_t Store::titlesOfManager(int64_t managerId) {
    // Titles belong to a manager through the champion's present row in wrestlers, so a title no
    // longer counts here once that wrestler has been deleted.
    Stmt st = db_.prepare(
        "SELECT COUNT(*) FROM tournaments t JOIN wrestlers w ON w.id = t.champion WHERE w.manager_id = ?");
    st.bind(1, managerId);
    return st.step() ? st.i64(0) : 0;
}

std::vector<std::pair<int64_t, int64_t>> Store::fiveHundredWinStables(int limit) {
    // Counts per manager the wrestlers of status 0 or 1 with at least 500 wins; the bound is
    // inclusive. A manager with none is missing from the list rather than listed with 0.
    Stmt st = db_.prepare(
        "SELECT manager_id, COUNT(*) FROM wrestlers WHERE status IN (0, 1) AND wins >= 500 GROUP BY "
        "manager_id ORDER BY "
        "COUNT(*) DESC LIMIT ?");
    st.bind(1, limit);
    std::vector<std::pair<int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.i64(0), st.i64(1));
    return out;
}

// ---- tournaments ----
std::optional<Tournament> Store::tournamentOfWeek(int64_t week) {
    // The week is unique in the schema, so First loses nothing; a week without a tournament gives
    // an empty optional.
    return First(Rows(db_, kTournaments, "WHERE week = ?", {week}));
}

void Store::saveTournament(Tournament& t) { kTournaments.save(db_, t); }

std::vector<std::pair<int64_t, int64_t>> Store::champions(int limit) {
    Stmt st = db_.prepare(
        "SELECT start_date, champion FROM tournaments WHERE champion > 0 ORDER BY id DESC LIMIT ?");
    st.bind(1, limit);
    std::vector<std::pair<int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.i64(0), st.i64(1));
    return out;
}

std::vector<Entry> Store::entriesWhere(const std::string& where, const std::vector<DbValue>& args) {
    // The tournament test is put in front, so args must begin with the tournament's id and where
    // must be empty or start with AND. For "AND wins = ?" the values are the tournament's id and
    // then the wins. The fixed order by bracket and id gives callers the same sequence each time.
    return Rows(db_, kEntries, "WHERE tournament_id = ? " + where + " ORDER BY bracket, id", args);
}

std::vector<Entry> Store::entries(int64_t tournamentId) { return entriesWhere("", {tournamentId}); }

std::vector<Entry> Store::entriesOf(int64_t tournamentId, int64_t managerId) {
    return entriesWhere("AND manager_id = ?", {tournamentId, managerId});
}

std::vector<Entry> Store::activeEntriesWithWins(int64_t tournamentId, int wins) {
    // Takes just the entries still in the tournament with exactly this many wins; entriesWithWins
    // includes those already out.
    return entriesWhere("AND still_active = 1 AND wins = ?", {tournamentId, int64_t{wins}});
}

std::vector<Entry> Store::entriesWithWins(int64_t tournamentId, int wins) {
    return entriesWhere("AND wins = ?", {tournamentId, int64_t{wins}});
}

void Store::saveEntry(Entry& e) { kEntries.save(db_, e); }

int64_t Store::entryCount(int64_t tournamentId) {
    // Counts all entries of the tournament, active or not, without reading the records themselves.
    Stmt st = db_.prepare("SELECT COUNT(*) FROM tournament_results WHERE tournament_id = ?");
    st.bind(1, tournamentId);
    return st.step() ? st.i64(0) : 0;
}

}  // namespace grapple_server
