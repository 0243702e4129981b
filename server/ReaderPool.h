#pragma once
// Read-only connections, each with its own rules over it, for GETs that change nothing: WAL
// readers run beside the writer and beside each other.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>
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
    int slot = 0;  // where the pool keeps it
    explicit Reader(int64_t weekSeconds) : time(weekSeconds) {}
};

// The readers are slots taken without a common lock: a semaphore counts the free ones and a
// slot is claimed by a flag of its own, so a hundred workers over sixteen readers do not all
// hand one lock to each other.
class ReaderPool {
  public:
    static constexpr int kMaxReaders = 16;
    ReaderPool(std::string path, int busyTimeoutMs, int64_t weekSeconds)
        : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs), weekSeconds_(weekSeconds) {}
    // A free reader (its connection opened on first use), waiting while all are taken; null
    // when its connection cannot be opened.
    Reader* take();
    void giveBack(Reader* r);

  private:
    struct Slot {
        std::atomic<bool> taken{false};
        std::unique_ptr<Reader> reader;
    };
    std::string path_;
    int busyTimeoutMs_;
    int64_t weekSeconds_;
    std::counting_semaphore<kMaxReaders> free_{kMaxReaders};
    std::array<Slot, kMaxReaders> slots_;
};

}  // namespace grapple_server
