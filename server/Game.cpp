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

#include "server/ReaderPool.h"
#include "server/ReplyCache.h"
#include "server/Rng.h"
#include "server/api/Api.h"
#include "server/rules/World.h"
#include "server/store/ChangeWatch.h"
#include "server/store/Db.h"
#include "server/store/LogCopier.h"
#include "server/store/Store.h"

namespace grapple_server {

using json = nlohmann::json;

namespace {

// The part of the address after "/api", or nothing for any other address.
std::optional<std::string> ApiPath(const std::string& rawPath) {
    if (Lower(rawPath).rfind("/api/", 0) != 0) return std::nullopt;
    return rawPath.substr(4);
}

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
          api_{world_, rules_},
          readers_(opt_.dbPath, opt_.busyTimeoutMs, time_.weekSeconds) {
        rules_.accounts.showcaseStart = opt_.showcaseStart;
        world_.seed = opt_.seed;
    }

    ~GameImpl() { logCopier_.stop(); }

    bool open(std::string& error) {
        if (!db_.open(opt_.dbPath, error, opt_.busyTimeoutMs)) return false;
        try {
            db_.useWriteAheadLog();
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
            logCopier_.start(opt_.dbPath);  // the store now has its log, which a new connection sees
            changes_.open(opt_.dbPath);     // without it every GET takes a reader, as it may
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
        std::string key = CacheKey(method, *path, params);
        // Read before any snapshot is taken (ReplyCache::keep).
        const uint64_t mark = changes_.mark();
        if (std::optional<Reply> hit = replies_.find(key, mark, now)) {
            out = std::move(*hit);
            ++draws_;
            return ReadOutcome::kServed;
        }
        Reader* r = readers_.take();
        if (!r) return ReadOutcome::kWrites;
        r->time.now = now;
        ReadOutcome outcome = ReadOutcome::kServed;
        try {
            r->db.beginRead();
            r->store.metaGet("created");  // takes the snapshot the version below belongs to
            int64_t version = r->db.dataVersion();
            if (version != r->cachedVersion || now != r->cachedNow || r->cache.size() >= 256) {
                r->cache.clear();
                r->cachedVersion = version;
                r->cachedNow = now;
            }
            auto hit = r->cache.find(key);
            if (hit != r->cache.end()) {
                out = hit->second;
            } else {
                out = Dispatch(r->api, method, *path, params);
                r->cache.emplace(key, out);
            }
            r->db.resetAll();
            r->db.commit();
        } catch (const DbError&) {
            // A write on a read-only connection, or a read that failed: the writer does it.
            r->db.resetAll();
            r->db.rollback();
            outcome = ReadOutcome::kWrites;
        }
        readers_.giveBack(r);
        if (outcome == ReadOutcome::kServed) {
            replies_.keep(key, mark, now, out);
            ++draws_;
        }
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
        db_.savepoint();
        Reply r = Dispatch(api_, method, path, params);
        if (r.status >= 400) db_.rollbackToSavepoint();
        db_.releaseSavepoint();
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

    void cutLog() {
        if (logCopier_.frames.load() <= LogCopier::kMostFrames) return;
        // The copying thread has just copied nearly all of it and waits for this, so what is
        // left to copy is short; should a reader still be on the log, the next request tries again.
        if (db_.truncateLog()) logCopier_.frames = 0;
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

    GameOptions opt_;
    std::function<int64_t()> clock_;
    Db db_;
    Store store_;
    Rng rng_{1};
    Calendar time_;
    World world_;
    Rules rules_;
    Api api_;

    ReaderPool readers_;                 // a few connections shared by all the transport's workers
    std::atomic<int64_t> draws_{-1};     // requests so far, the stream numbers' counter
    std::atomic<int64_t> shownNow_{0};   // the writer's clock, which readers never go behind
    std::atomic<int64_t> tickedAt_{-1};  // the second the committed world is up to date for
    std::atomic<bool> clockClaimed_{false};
    std::mutex publishMutex_;
    std::condition_variable publishedCv_;

    LogCopier logCopier_;
    ChangeWatch changes_;
    ReplyCache replies_;
};

Game::Game(GameOptions options, std::function<int64_t()> clock)
    : impl_(std::make_unique<GameImpl>(std::move(options),
                                       clock ? std::move(clock) : std::function<int64_t()>(SystemClock))) {}
Game::~Game() = default;

bool Game::open(std::string& error) {
    std::lock_guard<std::mutex> lock(openMutex_);
    return impl_->open(error);
}

bool Game::grantBucks(const std::string& managerName, int64_t amount, std::string& error) {
    turns_.take();
    bool ok = false;
    try {
        ok = impl_->grantBucks(managerName, amount, error);
    } catch (const std::exception& e) {
        impl_->abandon();
        error = e.what();
    }
    turns_.pass();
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
    turns_.take();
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
    turns_.pass();
    return reply;
}

}  // namespace grapple_server
