/*
 * Brings a store of any earlier shape to the current tables, and keeps small settings as key and
 * value pairs in meta. createSchema works in one transaction: it sets aside tables that lack
 * AUTOINCREMENT, runs the whole schema, copies the rows back and then adds late columns. Running
 * it again on a current store changes nothing. The other methods of Store need its tables, so it
 * must run before them.
 */
#include <algorithm>

#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

// Each statement has IF NOT EXISTS, so an existing table is left exactly as it is. A column added
// only here would therefore miss older stores; it needs an entry in kAdded as well. AUTOINCREMENT
// stands on the tables listed in kNeverReused, and NeedsRebuild looks for that very word.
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
CREATE INDEX IF NOT EXISTS wrestler_cards_type ON wrestler_cards(wrestler_id, type, id);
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

// The tables whose ids reach the app as card and recruit ids: an id once dealt is never dealt again.
const char* const kNeverReused[] = {"wrestlers", "wrestler_cards", "manager_cards"};

std::vector<std::string> ColumnsOf(Db& db, const std::string& table) {
    Stmt st = db.prepare("SELECT name FROM pragma_table_info(?)");
    st.bind(1, table);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.text(0));
    return out;
}

// Looks for the word in the table's stored CREATE text. A table that does not exist yet gives no
// row and so false: in a new store the schema makes it. The single step leaves the statement open
// on its row, which is why createSchema resets before changing tables.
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
    // The transaction begins outside the try: if BEGIN itself fails, there is nothing to undo.
    try {
        std::vector<std::string> rebuilt;
        for (const char* table : kNeverReused) {
            if (!NeedsRebuild(db_, table)) continue;
            // The indexes go with the old table; the schema below makes them anew.
            std::vector<std::string> indexes;
            // Rows without sql are the indexes SQLite makes itself for UNIQUE and PRIMARY KEY;
            // those cannot be dropped by hand. The names are gathered first, so that no read is
            // open when the drops run.
            Stmt st = db_.prepare(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
            st.bind(1, std::string(table));
            while (st.step()) indexes.push_back(st.text(0));
            db_.resetAll();  // a statement still reading the schema would lock it
            // An index follows a renamed table and keeps its name, so without the drop CREATE
            // INDEX IF NOT EXISTS would find the name taken and skip it.
            for (const std::string& index : indexes) db_.exec("DROP INDEX \"" + index + "\"");
            // The rename frees the name, so that the schema creates the table afresh with
            // AUTOINCREMENT.
            db_.exec(std::string("ALTER TABLE ") + table + " RENAME TO old_" + table);
            rebuilt.push_back(table);
        }
        // Needed even when nothing was rebuilt, as NeedsRebuild may have left its statement on a
        // row.
        db_.resetAll();
        db_.exec(kSchema);
        for (const std::string& table : rebuilt) {
            // Builds a quoted list such as "id", "manager_id" from the old table, so columns it
            // lacks take their defaults. Each old column must still exist in the new table, or the
            // insert fails.
            std::string columns;
            for (const std::string& c : ColumnsOf(db_, "old_" + table))
                columns += (columns.empty() ? "\"" : ", \"") + c + "\"";
            // Ids are copied like other columns, and SQLite raises the AUTOINCREMENT counter to
            // the highest one: after ids 3 and 8 the next is 9.
            db_.exec("INSERT INTO " + table + "(" + columns + ") SELECT " + columns + " FROM old_" + table);
            db_.exec("DROP TABLE old_" + table);
        }
        // Columns added since the first stores were made.
        struct Added {
            const char* table;
            const char* column;
            const char* declaration;
        };
        // SQLite has no IF NOT EXISTS for ADD COLUMN, hence the check below. The default gives
        // rows already stored an empty string.
        static const Added kAdded[] = {{"tournament_results", "wrestler_name", "TEXT DEFAULT ''"},
                                       {"tournament_results", "wrestler_picture", "TEXT DEFAULT ''"},
                                       {"tournament_results", "manager_name", "TEXT DEFAULT ''"}};
        for (const Added& a : kAdded) {
            std::vector<std::string> have = ColumnsOf(db_, a.table);
            if (std::find(have.begin(), have.end(), a.column) == have.end())
                db_.exec(std::string("ALTER TABLE ") + a.table + " ADD COLUMN " + a.column + " " +
                         a.declaration);
        }
        db_.resetAll();
        db_.commit();
    } catch (const DbError&) {
        // Open reads are ended before the transaction under them is undone; the error then goes on
        // to the caller.
        db_.resetAll();
        db_.rollback();
        throw;
    }
}

// ---- meta ----
std::string Store::metaGet(const std::string& k) {
    Stmt st = db_.prepare("SELECT value FROM meta WHERE key = ?");
    st.bind(1, k);
    // A missing key and a stored empty value look the same to the caller.
    return st.step() ? st.text(0) : std::string();
}

void Store::metaSet(const std::string& k, const std::string& v) {
    // Inserts a new key or overwrites the value of an existing one in a single statement.
    Stmt st = db_.prepare(
        "INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.bind(1, k).bind(2, v);
    st.step();
}

}  // namespace grapple_server
