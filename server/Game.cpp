#include "server/Game.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Rng.h"
#include "server/api/Api.h"
#include "server/rules/World.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

namespace grapple_server {

using json = nlohmann::json;

int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string FormatDate(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

int64_t ParseDate(const std::string& s) {
    std::tm tm{};
    if (s.size() < 19 || std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                     &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return 0;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm));
}

namespace {

// The part of the address after "/api", or nothing for any other address.
std::optional<std::string> ApiPath(const std::string& rawPath) {
    if (Lower(rawPath).rfind("/api/", 0) != 0) return std::nullopt;
    return rawPath.substr(4);
}

// A read-only connection with its own rules over it, for GETs that change nothing: WAL readers
// run beside the writer and beside each other.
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

    // The store's change counter for this connection's snapshot (taken by the read before it).
    int64_t dataVersion() {
        Stmt st = db.prepare("PRAGMA data_version");
        return st.step() ? st.i64(0) : -1;
    }
};

std::string CacheKey(const std::string& method, const std::string& path, const Params& params) {
    std::string k = method + ' ' + path;
    for (const auto& [name, value] : params) {
        k += '\n';
        k += name;
        k += '=';
        k += value;
    }
    return k;
}

}  // namespace

class GameImpl {
  public:
    GameImpl(GameOptions o, std::function<int64_t()> clock)
        : opt_(std::move(o)),
          clock_(std::move(clock)),
          store_(db_),
          time_(std::llround(opt_.weekMinutes * 60.0)),
          world_{store_, rng_, time_},
          rules_(world_),
          api_{world_, rules_} {
        rules_.showcaseStart = opt_.showcaseStart;
        world_.seed = opt_.seed;
    }

    ~GameImpl() {
        {
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            stopCheckpoints_ = true;
        }
        checkpointWake_.notify_all();
        if (checkpointer_.joinable()) checkpointer_.join();
    }

    bool open(std::string& error) {
        if (!db_.open(opt_.dbPath, error, opt_.busyTimeoutMs)) return false;
        try {
            db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
            db_.exec("PRAGMA wal_autocheckpoint=0");
            db_.exec("PRAGMA journal_size_limit=8388608");  // a log reset to empty shrinks on disk too
            store_.createSchema();
            time_.now = clock_();
            db_.begin();
            nextRng();
            if (store_.metaGet("created").empty()) {
                const int64_t now = time_.now;
                // A history starts at the beginning of a week, so each past week is played whole.
                if (opt_.historyWeeks > 0)
                    time_.now = time_.weekStart(time_.weekIndex(now) - opt_.historyWeeks);
                store_.metaSet("created", std::to_string(time_.now));
                rules_.stables.createHouseStables();
                if (opt_.historyWeeks > 0) rules_.rivals.playPastWeeks(now);
            }
            rules_.season.tick();
            rules_.rivals.play();
            db_.resetAll();
            db_.commit();
            published(time_.now);
            startCheckpoints();  // the store now has its log, which a new connection sees
        } catch (const DbError& e) {
            abandon();
            error = e.what();
            return false;
        }
        return true;
    }

    // A GET on a read connection, when the world is up to date for this second and the
    // handler writes nothing; nothing when it must go to the writer (the clock's work is due,
    // the handler wants to write, or no reader could be had).
    enum class ReadOutcome { kServed, kClockDue, kWrites };
    ReadOutcome read(const std::string& method, const std::string& rawPath, const Params& params,
                     Reply& out) {
        std::optional<std::string> path = ApiPath(rawPath);
        if (!path) return ReadOutcome::kWrites;
        int64_t now = std::max(shownNow_.load(), clock_());
        if (tickedAt_.load() != now) return ReadOutcome::kClockDue;
        std::unique_ptr<Reader> r = takeReader();
        if (!r) return ReadOutcome::kWrites;
        r->time.now = now;
        ReadOutcome outcome = ReadOutcome::kServed;
        try {
            r->db.exec("BEGIN");
            r->store.metaGet("created");  // takes the snapshot the version below belongs to
            int64_t version = r->dataVersion();
            if (version != r->cachedVersion || now != r->cachedNow || r->cache.size() >= 256) {
                r->cache.clear();
                r->cachedVersion = version;
                r->cachedNow = now;
            }
            std::string key = CacheKey(method, *path, params);
            auto hit = r->cache.find(key);
            if (hit != r->cache.end()) {
                out = hit->second;
            } else {
                out = Dispatch(r->api, method, *path, params);
                r->cache.emplace(std::move(key), out);
            }
            r->db.resetAll();
            r->db.exec("COMMIT");
        } catch (const DbError&) {
            // A write on a read-only connection, or a read that failed: the writer does it.
            r->db.resetAll();
            r->db.rollback();
            outcome = ReadOutcome::kWrites;
        }
        giveBack(std::move(r));
        if (outcome == ReadOutcome::kServed) ++draws_;
        return outcome;
    }

    // When the clock's work is due, one GET takes it to the writer and the others wait for it.
    bool claimClock() {
        bool expected = false;
        return clockClaimed_.compare_exchange_strong(expected, true);
    }
    void releaseClock() {
        {
            std::lock_guard<std::mutex> lock(publishMutex_);
            clockClaimed_ = false;
        }
        publishedCv_.notify_all();
    }
    void waitForClock() {
        std::unique_lock<std::mutex> lock(publishMutex_);
        publishedCv_.wait_for(lock, std::chrono::milliseconds(500), [&] { return !clockClaimed_.load(); });
    }

    Reply handle(const std::string& method, const std::string& rawPath, const Params& params) {
        std::optional<std::string> apiPath = ApiPath(rawPath);
        if (!apiPath) return JsonReply(ErrorJson("Unknown path"), 404);
        const std::string& path = *apiPath;
        time_.now = std::max(time_.now, clock_());  // the world's clock never runs backwards
        db_.begin();
        nextRng();
        rules_.season.tick();
        rules_.rivals.play();
        // A refused request changes nothing: only the clock's own work is kept.
        db_.exec("SAVEPOINT request");
        Reply r = Dispatch(api_, method, path, params);
        if (r.status >= 400) db_.exec("ROLLBACK TO request");
        db_.exec("RELEASE request");
        db_.resetAll();
        db_.commit();
        published(time_.now);
        cutLog();
        return r;
    }

    bool grantBucks(const std::string& managerName, int64_t amount, std::string& error) {
        if (amount < 1 || amount > 1000000) {
            error = "the amount must be a whole number from 1 to 1000000";
            return false;
        }
        time_.now = std::max(time_.now, clock_());
        db_.begin();
        std::optional<Manager> m = store_.managerByName(managerName);
        if (!m || m->isHouse) {
            db_.resetAll();
            db_.rollback();
            error = "no manager named \"" + managerName + "\"";
            return false;
        }
        rules_.packs.grantBucks(*m, amount);
        db_.resetAll();
        db_.commit();
        return true;
    }

    static constexpr int kMostFrames = 8192;  // 32 MB of 4 kB pages
    void cutLog() {
        if (logFrames_.load() <= kMostFrames) return;
        // The copying thread has just copied nearly all of it and waits for this, so what is
        // left to copy is short; should a reader still be on the log, the next request tries again.
        if (sqlite3_wal_checkpoint_v2(db_.raw(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
            SQLITE_OK)
            logFrames_ = 0;
    }

    // After a failure: nothing of the request is kept, and the next one ticks afresh.
    void abandon() {
        db_.resetAll();
        db_.rollback();
        rules_.season.forget();
        tickedAt_ = -1;
    }

  private:
    // The world as committed is up to date for second `now`: readers may serve that second.
    void published(int64_t now) {
        shownNow_ = now;
        tickedAt_ = now;
        publishedCv_.notify_all();
    }

    std::unique_ptr<Reader> takeReader() {
        {
            std::unique_lock<std::mutex> lock(readersMutex_);
            if (readersOpen_ >= kMaxReaders) readerFree_.wait(lock, [&] { return !readers_.empty(); });
            if (!readers_.empty()) {
                std::unique_ptr<Reader> r = std::move(readers_.back());
                readers_.pop_back();
                return r;
            }
            ++readersOpen_;
        }
        auto r = std::make_unique<Reader>(time_.weekSeconds);
        std::string error;
        bool ok = r->db.open(opt_.dbPath, error, opt_.busyTimeoutMs);
        try {
            if (ok) r->db.exec("PRAGMA query_only=1");
        } catch (const DbError&) {
            ok = false;
        }
        if (ok) return r;
        std::lock_guard<std::mutex> lock(readersMutex_);
        --readersOpen_;
        readerFree_.notify_one();
        return nullptr;
    }

    void giveBack(std::unique_ptr<Reader> r) {
        std::lock_guard<std::mutex> lock(readersMutex_);
        readers_.push_back(std::move(r));
        readerFree_.notify_one();
    }

    // Every request draws from its own stream, numbered in a counter kept in the store, so a
    // seed replays the same game across restarts too.
    // GETs served by the readers count too (in memory; the next write stores the count), so a
    // request's stream is its place among all requests, however it was served.
    void nextRng() {
        if (draws_.load() < 0) draws_ = std::atoll(store_.metaGet("draws").c_str());
        int64_t n = ++draws_;
        store_.metaSet("draws", std::to_string(n));
        rng_ = Rng(opt_.seed * 0x100000001B3ull ^ static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull);
    }

    // The log is copied into the store on a thread of its own, so no request waits for the
    // disk flush that copying takes. Writes that never pause keep the log from starting over,
    // so past a bound the writer itself, between two requests, copies what is left and cuts
    // the log back to nothing (cutLog).
    void startCheckpoints() {
        checkpointer_ = std::thread([this] {
            sqlite3* db = nullptr;
            if (sqlite3_open(opt_.dbPath.c_str(), &db) != SQLITE_OK) {
                sqlite3_close(db);
                return;
            }
            int waitMs = 1000;
            SetBusyWait(db, waitMs);
            // A connection learns that the store keeps a log only once it has read it.
            sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
            std::unique_lock<std::mutex> lock(checkpointMutex_);
            while (!stopCheckpoints_) {
                checkpointWake_.wait_for(lock, std::chrono::milliseconds(200));
                lock.unlock();
                int frames = 0, copied = 0;
                // Past the bound the writer cuts the log first; until then this thread waits.
                if (logFrames_.load() <= kMostFrames &&
                    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) ==
                        SQLITE_OK)
                    logFrames_ = frames;
                lock.lock();
            }
            sqlite3_close(db);
        });
    }

    GameOptions opt_;
    std::function<int64_t()> clock_;
    Db db_;
    Store store_;
    Rng rng_{1};
    Calendar time_;
    World world_;
    Rules rules_;
    Api api_;

    // Readers: a few connections shared by all the transport's workers.
    static constexpr int kMaxReaders = 16;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Reader>> readers_;
    int readersOpen_ = 0;
    std::atomic<int64_t> draws_{-1};     // requests so far, the stream numbers' counter
    std::atomic<int64_t> shownNow_{0};   // the writer's clock, which readers never go behind
    std::atomic<int64_t> tickedAt_{-1};  // the second the committed world is up to date for
    std::atomic<bool> clockClaimed_{false};
    std::mutex publishMutex_;
    std::condition_variable publishedCv_;

    std::atomic<int> logFrames_{0};  // the log's length at the last copy
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;
};

Game::Game(GameOptions options, std::function<int64_t()> clock)
    : impl_(std::make_unique<GameImpl>(std::move(options),
                                       clock ? std::move(clock) : std::function<int64_t()>(SystemClock))) {}
Game::~Game() = default;

bool Game::open(std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->open(error);
}

bool Game::grantBucks(const std::string& managerName, int64_t amount, std::string& error) {
    takeTurn();
    bool ok = false;
    try {
        ok = impl_->grantBucks(managerName, amount, error);
    } catch (const std::exception& e) {
        impl_->abandon();
        error = e.what();
    }
    passTurn();
    return ok;
}

Reply Game::handle(const std::string& method, const std::string& path, const Params& params) {
    // A GET that changes nothing waits for no one.
    bool clockClaimed = false;
    if (method == "GET") {
        for (int tries = 0; tries < 20 && !clockClaimed; ++tries) {
            Reply r;
            GameImpl::ReadOutcome outcome = impl_->read(method, path, params, r);
            if (outcome == GameImpl::ReadOutcome::kServed) return r;
            if (outcome == GameImpl::ReadOutcome::kWrites) break;
            if (impl_->claimClock())
                clockClaimed = true;  // this one does the clock's work, as a write
            else
                impl_->waitForClock();
        }
    }
    Reply reply = write(method, path, params);
    if (clockClaimed) impl_->releaseClock();
    return reply;
}

Reply Game::write(const std::string& method, const std::string& path, const Params& params) {
    takeTurn();
    Reply reply;
    try {
        reply = impl_->handle(method, path, params);
    } catch (const std::exception& e) {
        // Nothing half-done is kept, and the server goes on serving.
        impl_->abandon();
        std::fprintf(stderr, "grapple-server: %s %s failed: %s\n", method.c_str(), path.c_str(), e.what());
        reply = Reply{500, json{{"Error", "The server could not complete the request"}}.dump(),
                      "application/json"};
    }
    passTurn();
    return reply;
}

void Game::takeTurn() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (busy_ || !queue_.empty()) {
        Waiter me;
        queue_.push_back(&me);
        me.cv.wait(lock, [&] { return me.go; });  // handed the turn by the request before
    }
    busy_ = true;
}

void Game::passTurn() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) {
        busy_ = false;
    } else {
        Waiter* next = queue_.front();
        queue_.pop_front();
        next->go = true;
        next->cv.notify_one();
    }
}

}  // namespace grapple_server
