#include "server/Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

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
            startCheckpoints();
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
        } catch (const DbError& e) {
            abandon();
            error = e.what();
            return false;
        }
        return true;
    }

    Reply handle(const std::string& method, const std::string& rawPath, const Params& params) {
        if (Lower(rawPath).rfind("/api/", 0) != 0) return JsonReply(ErrorJson("Unknown path"), 404);
        std::string path = rawPath.substr(4);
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

    // After a failure: nothing of the request is kept, and the next one ticks afresh.
    void abandon() {
        db_.resetAll();
        db_.rollback();
        rules_.season.forget();
    }

  private:
    // Every request draws from its own stream, numbered in a counter kept in the store, so a
    // seed replays the same game across restarts too.
    void nextRng() {
        int64_t n = std::atoll(store_.metaGet("draws").c_str()) + 1;
        store_.metaSet("draws", std::to_string(n));
        rng_ = Rng(opt_.seed * 0x100000001B3ull ^ static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull);
    }

    // The log is copied into the store on a thread of its own, so no request waits for the
    // disk flush that copying takes.
    void startCheckpoints() {
        db_.exec("PRAGMA wal_autocheckpoint=0");
        checkpointer_ = std::thread([this] {
            sqlite3* db = nullptr;
            if (sqlite3_open(opt_.dbPath.c_str(), &db) != SQLITE_OK) {
                sqlite3_close(db);
                return;
            }
            sqlite3_busy_timeout(db, 1000);
            std::unique_lock<std::mutex> lock(checkpointMutex_);
            while (!stopCheckpoints_) {
                checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
                lock.unlock();
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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
