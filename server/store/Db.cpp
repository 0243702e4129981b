/*
 * Runs SQL over one SQLite connection and reports failed binds, steps, prepares and execs as
 * DbError. Db keeps the compiled statements in cache_, and prepare lends one out as a Stmt made of
 * plain pointers, so a Stmt must not outlive its Db. A caller binds values from position 1, steps
 * until false and reads columns after each true. The same text gives the same compiled statement,
 * so preparing it again restarts a read still under way.
 */
#include "server/store/Db.h"

#include <chrono>
#include <string>
#include <thread>

namespace grapple_server {

Stmt& Stmt::check(int rc, int i) {
    if (rc != SQLITE_OK)
        throw DbError("sqlite bind " + std::to_string(i) + ": " + sqlite3_errmsg(db_) +
                      " in: " + sqlite3_sql(st_));
    return *this;
}
Stmt& Stmt::bind(int i, int64_t v) { return check(sqlite3_bind_int64(st_, i, v), i); }
Stmt& Stmt::bind(int i, double v) { return check(sqlite3_bind_double(st_, i, v), i); }
Stmt& Stmt::bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be bound and
    // die before the step.
    return check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT), i);
}
Stmt& Stmt::bindNull(int i) { return check(sqlite3_bind_null(st_, i), i); }

bool Stmt::step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is copied first, as later calls on the connection may replace it; the reset then
    // makes the cached statement usable again.
    std::string what = std::string("sqlite step: ") + sqlite3_errmsg(db_) + " in: " + sqlite3_sql(st_);
    sqlite3_reset(st_);
    throw DbError(what);
}

void Stmt::reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

std::string Stmt::text(int col) const {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. NULL
    // reads as an empty string; isNull tells the two apart.
    const unsigned char* t = sqlite3_column_text(st_, col);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st_, col)));
}

namespace {
// Waits in steps of a millisecond: SQLite's own wait sleeps in steps of up to 100 ms, so a
// lock held for a moment could cost a request a tenth of a second.
int WaitAMillisecond(void* limit, int tries) {
    // SQLite passes the number of earlier calls for this lock: with a limit of 5000, tries 0 to
    // 4999 sleep and the next call gives up.
    if (tries >= *static_cast<int*>(limit)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}
}  // namespace

void SetBusyWait(sqlite3* db, int& timeoutMs) { sqlite3_busy_handler(db, WaitAMillisecond, &timeoutMs); }

Db::~Db() {
    // Statements go first, because sqlite3_close refuses a connection that still has some.
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    if (db_) sqlite3_close(db_);
}

void Db::resetAll() {
    for (auto& [sql, st] : cache_) sqlite3_reset(st);
}

bool Db::open(const std::string& path, std::string& error, int busyTimeoutMs) {
    busyTimeoutMs_ = busyTimeoutMs;
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // A failed open can still leave a handle, which supplies the message and is closed by the
        // destructor.
        error = db_ ? sqlite3_errmsg(db_) : "cannot open database";
        return false;
    }
    SetBusyWait(db_, busyTimeoutMs_);
    return true;
}

void Db::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string what = std::string("sqlite exec: ") + (err ? err : sqlite3_errmsg(db_)) + " in: " + sql;
        sqlite3_free(err);
        throw DbError(what);
    }
}

void Db::useWriteAheadLog() {
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
    exec("PRAGMA wal_autocheckpoint=0");
    exec("PRAGMA journal_size_limit=8388608");
}

int64_t Db::dataVersion() {
    Stmt st = prepare("PRAGMA data_version");
    return st.step() ? st.i64(0) : -1;
}

bool Db::truncateLog() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

void Db::rollback() {
    // Autocommit is on when no transaction is open, which can be so because SQLite itself rolled
    // back after the error.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Stmt Db::prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return Stmt(db_, it->second);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::string what = std::string("sqlite prepare: ") + sqlite3_errmsg(db_) + " in: " + sql;
        sqlite3_finalize(st);
        throw DbError(what);
    }
    cache_[sql] = st;
    return Stmt(db_, st);
}

}  // namespace grapple_server
