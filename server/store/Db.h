#pragma once
// Thin SQLite wrapper: every statement is prepared and every value bound, never spliced in.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace grapple_server {

using DbValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

// Any result of SQLite other than a row or done: the request that met it fails as a whole.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const std::string& what) : std::runtime_error(what) {}
};

class Stmt {
  public:
    Stmt(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st) {}
    Stmt& bind(int i, int64_t v);
    Stmt& bind(int i, int v) { return bind(i, static_cast<int64_t>(v)); }
    Stmt& bind(int i, double v);
    Stmt& bind(int i, const std::string& v);
    Stmt& bind(int i, const char* v) { return bind(i, std::string(v)); }
    Stmt& bindNull(int i);
    // Steps once; true while a row is available, false when done; throws DbError otherwise.
    bool step();
    void reset();
    int64_t i64(int col) const { return sqlite3_column_int64(st_, col); }
    int i32(int col) const { return sqlite3_column_int(st_, col); }
    double f64(int col) const { return sqlite3_column_double(st_, col); }
    std::string text(int col) const;
    bool isNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
    int columns() const { return sqlite3_column_count(st_); }
    const char* columnName(int col) const { return sqlite3_column_name(st_, col); }

  private:
    Stmt& check(int rc, int i);
    sqlite3* db_;
    sqlite3_stmt* st_;
};

// A connection that finds the store locked retries every millisecond for up to `timeoutMs`
// (which must outlive the connection).
void SetBusyWait(sqlite3* db, int& timeoutMs);

class Db {
  public:
    Db() = default;
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // A writer that finds the store locked waits up to `busyTimeoutMs` before the step fails.
    bool open(const std::string& path, std::string& error, int busyTimeoutMs = 5000);
    void exec(const std::string& sql);  // schema and pragmas only: no outside values; throws DbError
    // Prepared statements are cached by their text; the text is always a constant of the server.
    Stmt prepare(const std::string& sql);
    int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }
    // Finishes every cached statement, so no read snapshot outlives the request.
    void resetAll();
    void begin() { exec("BEGIN IMMEDIATE"); }
    void beginRead() { exec("BEGIN"); }  // the snapshot is taken by the first read
    void commit() { exec("COMMIT"); }
    // One request inside the transaction, undone alone when it is refused.
    void savepoint() { exec("SAVEPOINT request"); }
    void rollbackToSavepoint() { exec("ROLLBACK TO request"); }
    void releaseSavepoint() { exec("RELEASE request"); }
    // The writer's connection: a write-ahead log that only this server copies back (LogCopier
    // and checkpoint), and a log reset to empty shrinks on disk too.
    void useWriteAheadLog();
    void setQueryOnly() { exec("PRAGMA query_only=1"); }
    // The store's change counter as this connection's snapshot sees it (taken by a read before).
    int64_t dataVersion();
    // Copies the log into the store and starts it over; false when a reader still holds it.
    bool truncateLog();
    // Never throws: it runs after a failure, when there may be no transaction left to undo.
    void rollback();

  private:
    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = 5000;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

}  // namespace grapple_server
