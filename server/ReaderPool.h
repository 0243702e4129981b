#pragma once
// Read-only connections, each with its own rules over it, for GETs that change nothing: WAL
// readers run beside the writer and beside each other.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Rng.h"
#include "server/api/Api.h"
#include "server/rules/World.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

namespace grapple_server {

struct Reader {
    Db db;
    Store store{db};
    Rng rng{0};  // never drawn: whatever draws also writes, and goes to the writer
    Calendar time;
    World world{store, rng, time};
    Rules rules{world};
    Api api{world, rules};
    // The replies this connection gave for one state of the store and one second: a GET's
    // reply depends on nothing else, so the same GET again is answered from here.
    int64_t cachedVersion = -1, cachedNow = -1;
    std::unordered_map<std::string, Reply> cache;
    explicit Reader(int64_t weekSeconds) : time(weekSeconds) {}
};

class ReaderPool {
  public:
    static constexpr int kMaxReaders = 16;
    ReaderPool(std::string path, int busyTimeoutMs, int64_t weekSeconds)
        : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs), weekSeconds_(weekSeconds) {}
    // A free reader, a new one while there are fewer than kMaxReaders, else the next one given
    // back; nothing when a new connection cannot be opened.
    std::unique_ptr<Reader> take();
    void giveBack(std::unique_ptr<Reader> r);

  private:
    std::string path_;
    int busyTimeoutMs_;
    int64_t weekSeconds_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Reader>> readers_;
    int open_ = 0;
};

}  // namespace grapple_server
