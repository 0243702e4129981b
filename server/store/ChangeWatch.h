#pragma once
// Tells, without a lock, a transaction or a system call, whether anybody (this server or
// another process) committed to the store since: SQLite's shared log index keeps a counter
// that every commit moves, and this reads it where SQLite maps it.
#include <cstdint>
#include <string>

struct sqlite3;

namespace grapple_server {

class ChangeWatch {
  public:
    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;
    // The store must be open in write-ahead log mode; false when its index cannot be mapped.
    bool open(const std::string& dbPath);
    // A mark that differs after every commit; 0 when it cannot be told (not open, or the index
    // is being written this very moment), which matches no mark.
    uint64_t mark() const;

  private:
    sqlite3* db_ = nullptr;  // keeps SQLite's mapping of the index, which this reads, alive
    const volatile unsigned char* index_ = nullptr;
};

}  // namespace grapple_server
