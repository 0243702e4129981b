#include "server/store/LogCopier.h"

#include <sqlite3.h>

#include <chrono>

#include "server/store/Db.h"

namespace grapple_server {

void LogCopier::start(const std::string& path) {
    thread_ = std::thread([this, path] {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        int waitMs = 1000;
        SetBusyWait(db, waitMs);
        // A connection learns that the store keeps a log only once it has read it.
        sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            lock.unlock();
            int logged = 0, copied = 0;
            // Past the bound the writer cuts the log first; until then this thread waits.
            if (frames.load() <= kMostFrames &&
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) ==
                    SQLITE_OK)
                frames = logged;
            lock.lock();
        }
        sqlite3_close(db);
    });
}

void LogCopier::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

}  // namespace grapple_server
