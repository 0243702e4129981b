#include "server/store/ChangeWatch.h"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace grapple_server {

namespace {
// The log index starts with its header twice, 48 bytes each; a writer changes the second copy
// first, then the first. Within a copy: the change counter at 8, the last frame at 16, the
// log's salt at 32.
constexpr size_t kHeader = 48;
constexpr int kIndexRegion = 32768;  // SQLite maps the index in pieces of this size

void CopyOut(unsigned char* to, const volatile unsigned char* from) {
    for (size_t i = 0; i < kHeader; ++i) to[i] = from[i];
}
}  // namespace

ChangeWatch::~ChangeWatch() {
    if (db_) sqlite3_close(db_);
}

// The index is read through SQLite's own mapping of it, never a descriptor of this one's: the
// process's locks on a file go with any descriptor of it that is closed, and without them
// another process takes itself for the store's only user and resets the index.
bool ChangeWatch::open(const std::string& dbPath) {
    if (sqlite3_open_v2(dbPath.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 1000);
    // A connection opens the index once it has read the store.
    sqlite3_file* file = nullptr;
    volatile void* region = nullptr;
    if (sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
        file->pMethods && file->pMethods->iVersion >= 2 && file->pMethods->xShmMap &&
        file->pMethods->xShmMap(file, 0, kIndexRegion, 0, &region) == SQLITE_OK && region) {
        index_ = static_cast<const volatile unsigned char*>(region);
        return true;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

uint64_t ChangeWatch::mark() const {
    if (!index_) return 0;
    unsigned char first[kHeader], second[kHeader];
    CopyOut(first, index_);
    std::atomic_thread_fence(std::memory_order_acquire);
    CopyOut(second, index_ + kHeader);
    if (std::memcmp(first, second, kHeader) != 0) return 0;
    uint32_t change, lastFrame, salt;
    std::memcpy(&change, first + 8, 4);
    std::memcpy(&lastFrame, first + 16, 4);
    std::memcpy(&salt, first + 32, 4);
    uint64_t m = (static_cast<uint64_t>(change) << 32) ^ (static_cast<uint64_t>(salt) << 11) ^ lastFrame;
    return m ? m : 1;
}

}  // namespace grapple_server
