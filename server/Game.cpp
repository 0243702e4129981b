#include "server/Game.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "server/Content.h"
#include "server/Db.h"
#include "server/MatchText.h"
#include "server/Model.h"
#include "server/Rng.h"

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

constexpr double kMinimumClientVersion = 1.47;
constexpr int64_t kEnergySeconds = 3600;  // the app's energy clock counts real seconds
constexpr int kMaxEnergy = 5;
constexpr int64_t kRenameSeconds = 604800;
constexpr int kEntryFee = 200;
constexpr int kMaxEntries = 8192;
constexpr int kSessionPrice = 2500;
constexpr const char* kNoDate = "0001-01-01T00:00:00";
const double kBandShare[] = {0.1,      0.05,      0.025,       0.0125,   0.00625,    0.003125,
                             0.001875, 0.0015625, 0.001015625, 0.000625, 0.000390625};

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string joinInts(const std::array<int, kSkillCount>& a) {
    std::string s;
    for (int i = 0; i < kSkillCount; ++i) s += (i ? "," : "") + std::to_string(a[i]);
    return s;
}

std::array<int, kSkillCount> splitInts(const std::string& s) {
    std::array<int, kSkillCount> a{};
    std::stringstream ss(s);
    std::string piece;
    for (int i = 0; i < kSkillCount && std::getline(ss, piece, ','); ++i) a[i] = std::atoi(piece.c_str());
    return a;
}

std::vector<int> traitList(const std::string& s) {
    std::vector<int> out;
    std::stringstream ss(s);
    std::string piece;
    while (std::getline(ss, piece, ','))
        if (!piece.empty()) out.push_back(std::atoi(piece.c_str()));
    return out;
}

bool hasTrait(const Wrestler& w, int t) {
    auto v = traitList(w.traits);
    return std::find(v.begin(), v.end(), t) != v.end();
}

// Valid UTF-8 with no control characters.
bool validUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            extra = 0;
        } else if ((c >> 5) == 6) {
            extra = 1;
        } else if ((c >> 4) == 14) {
            extra = 2;
        } else if ((c >> 3) == 30) {
            extra = 3;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Names travel inside comma-separated texts (match text, news, record book), so the field
// and list separators are refused, as are the app's reserved account words.
std::string checkName(const std::string& name, size_t minBytes, size_t maxBytes) {
    if (name.size() < minBytes) return "The name is too short";
    if (name.size() > maxBytes) return "The name is too long";
    if (!validUtf8(name)) return "The name holds characters that are not allowed";
    if (name.front() == ' ' || name.back() == ' ') return "The name may not begin or end with a blank";
    for (char c : name) {
        if (c == ',' || c == '~' || c == '_' || c == '"' || c == '\\' || c == '<' || c == '>')
            return "The name holds characters that are not allowed";
    }
    std::string l = lower(name);
    if (l == "create_new" || l == "disabled" || l == "undecided..." || l == "bye")
        return "This name is reserved";
    return {};
}

json errorJson(const std::string& message) { return json{{"Error", message}}; }

Reply jsonReply(const json& j, int status = 200) {
    return Reply{status, j.dump(-1, ' ', false, json::error_handler_t::replace), "application/json"};
}
Reply textReply(const std::string& text, int status = 200) { return Reply{status, text, "text/plain"}; }

const char* const kWrestlerColumns =
    "id, manager_id, status, name, picture, age, cryo, aging_penalty, hp, skills, skills_orig, wins, losses, "
    "streak, results, ranking, prev_ranking, rating, traits, affinity, training, sponsorship, energy, "
    "energy_ref, "
    "ignore_energy, energy_matches, illegal, qt_current, qt_max, qt_year, last_name_change, comebacks, "
    "next_birthday, no_retire_until, q_wins, q_count, days_no1, created";

const char* const kManagerColumns =
    "id, mkey, name, recovery, credits, bucks, instant_rec, q_energy, trainer, recruiter, scout, "
    "trainer_exp, "
    "recruiter_exp, scout_exp, best_week, weekly, ranking, rated, max_wrestlers, rookie, is_house, "
    "last_used, "
    "last_daily, created";

const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS managers(
  id INTEGER PRIMARY KEY, mkey TEXT UNIQUE, name TEXT, name_lc TEXT UNIQUE, recovery TEXT UNIQUE,
  credits INTEGER, bucks INTEGER, instant_rec INTEGER, q_energy INTEGER, trainer INTEGER, recruiter INTEGER,
  scout INTEGER, trainer_exp INTEGER, recruiter_exp INTEGER, scout_exp INTEGER, best_week INTEGER,
  weekly INTEGER, ranking INTEGER, rated INTEGER, max_wrestlers INTEGER, rookie INTEGER, is_house INTEGER,
  last_used INTEGER, last_daily INTEGER, created INTEGER);
CREATE TABLE IF NOT EXISTS wrestlers(
  id INTEGER PRIMARY KEY, manager_id INTEGER, status INTEGER, name TEXT, picture TEXT, age INTEGER,
  cryo INTEGER, aging_penalty REAL, hp INTEGER, skills TEXT, skills_orig TEXT, wins INTEGER, losses INTEGER,
  streak INTEGER, results TEXT, ranking INTEGER, prev_ranking INTEGER, rating REAL, traits TEXT,
  affinity INTEGER, training INTEGER, sponsorship INTEGER, energy INTEGER, energy_ref INTEGER,
  ignore_energy INTEGER, energy_matches INTEGER, illegal INTEGER, qt_current INTEGER, qt_max INTEGER,
  qt_year INTEGER, last_name_change INTEGER, comebacks INTEGER, next_birthday INTEGER,
  no_retire_until INTEGER, q_wins INTEGER, q_count INTEGER, days_no1 INTEGER, created INTEGER,
  name_lc TEXT);
CREATE INDEX IF NOT EXISTS wrestlers_manager ON wrestlers(manager_id, status);
CREATE INDEX IF NOT EXISTS wrestlers_birthday ON wrestlers(status, next_birthday);
CREATE INDEX IF NOT EXISTS wrestlers_name ON wrestlers(name_lc);
CREATE TABLE IF NOT EXISTS wrestler_cards(id INTEGER PRIMARY KEY, wrestler_id INTEGER, type INTEGER,
  quality INTEGER, params INTEGER);
CREATE INDEX IF NOT EXISTS wrestler_cards_owner ON wrestler_cards(wrestler_id);
CREATE TABLE IF NOT EXISTS manager_cards(id INTEGER PRIMARY KEY, manager_id INTEGER, type INTEGER,
  quality INTEGER, params INTEGER);
CREATE INDEX IF NOT EXISTS manager_cards_owner ON manager_cards(manager_id);
CREATE TABLE IF NOT EXISTS matches(id INTEGER PRIMARY KEY, wrestler_id INTEGER, request_id INTEGER,
  details TEXT, start INTEGER, length INTEGER, result INTEGER, ranking_before INTEGER, opponent_name TEXT,
  opponent_picture TEXT, opponent_rating REAL, mini_details TEXT);
CREATE INDEX IF NOT EXISTS matches_wrestler ON matches(wrestler_id, id);
CREATE TABLE IF NOT EXISTS wrestler_history(id INTEGER PRIMARY KEY, wrestler_id INTEGER, event_id INTEGER,
  date INTEGER, details TEXT);
CREATE INDEX IF NOT EXISTS wrestler_history_owner ON wrestler_history(wrestler_id, id);
CREATE TABLE IF NOT EXISTS manager_events(id INTEGER PRIMARY KEY, manager_id INTEGER, event_id INTEGER,
  date INTEGER, details TEXT, is_read INTEGER);
CREATE INDEX IF NOT EXISTS manager_events_owner ON manager_events(manager_id, is_read, id);
CREATE TABLE IF NOT EXISTS friends(manager_id INTEGER, friend_id INTEGER, PRIMARY KEY(manager_id, friend_id));
CREATE TABLE IF NOT EXISTS tournaments(id INTEGER PRIMARY KEY, week INTEGER UNIQUE, start_date INTEGER,
  cutoff INTEGER, entry_fee INTEGER, current_round INTEGER, wins_for_first INTEGER, still_active INTEGER,
  last_round_time INTEGER, champion INTEGER);
CREATE TABLE IF NOT EXISTS tournament_results(id INTEGER PRIMARY KEY, tournament_id INTEGER,
  wrestler_id INTEGER, manager_id INTEGER, wins INTEGER, wins_for_first INTEGER, credits_won INTEGER,
  still_active INTEGER, bracket INTEGER);
CREATE INDEX IF NOT EXISTS tournament_results_t ON tournament_results(tournament_id, bracket);
CREATE TABLE IF NOT EXISTS weeks(manager_id INTEGER, week INTEGER, credits INTEGER, rank INTEGER,
  date INTEGER, PRIMARY KEY(manager_id, week));
)SQL";

}  // namespace

class GameImpl {
  public:
    GameImpl(GameOptions o, std::function<int64_t()> clock) : opt_(std::move(o)), clock_(std::move(clock)) {
        weekSeconds_ = std::max<int64_t>(70, static_cast<int64_t>(std::llround(opt_.weekMinutes * 60.0)));
        daySeconds_ = weekSeconds_ / 7;
    }

    ~GameImpl() {
        {
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            stopCheckpoints_ = true;
        }
        checkpointWake_.notify_all();
        if (checkpointer_.joinable()) checkpointer_.join();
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
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;

    bool open(std::string& error) {
        if (!db_.open(opt_.dbPath, error)) return false;
        db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
        startCheckpoints();
        db_.exec(kSchema);
        now_ = clock_();
        db_.begin();
        nextRng();
        if (metaGet("created").empty()) {
            metaSet("created", std::to_string(now_));
            createHouseStables();
        }
        tick();
        db_.resetAll();
        db_.commit();
        return true;
    }

    Reply handle(const std::string& method, const std::string& rawPath, const Params& params);

    // ---- time ----
    int64_t now_ = 0;
    int64_t weekSeconds_ = 604800;
    int64_t daySeconds_ = 86400;
    static constexpr int64_t kAnchor = 345600;  // a Monday, 00:00 UTC
    int64_t weekIndex(int64_t t) const { return (t - kAnchor) / weekSeconds_; }
    int64_t weekStart(int64_t k) const { return kAnchor + k * weekSeconds_; }
    int64_t dayIndex(int64_t t) const { return (t - kAnchor) / daySeconds_; }
    int64_t roundSeconds() const {
        return std::max<int64_t>(1, weekSeconds_ / 28);
    }                                                        // six hours of a real week
    int64_t yearSeconds() const { return 3 * daySeconds_; }  // a wrestler ages every three days

    GameOptions opt_;
    std::function<int64_t()> clock_;
    Db db_;
    Rng rng_{1};

    // Every request draws from its own stream, numbered in a counter kept in the store, so a
    // seed replays the same game across restarts too.
    void nextRng() {
        int64_t n = std::atoll(metaGet("draws").c_str()) + 1;
        metaSet("draws", std::to_string(n));
        rng_ = Rng(opt_.seed * 0x100000001B3ull ^ static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull);
    }

    std::string metaGet(const std::string& k) {
        Stmt st = db_.prepare("SELECT value FROM meta WHERE key = ?");
        st.bind(1, k);
        return st.step() ? st.text(0) : std::string();
    }
    void metaSet(const std::string& k, const std::string& v) {
        Stmt st = db_.prepare(
            "INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = "
            "excluded.value");
        st.bind(1, k).bind(2, v);
        st.step();
    }

    // ---- records ----
    static Wrestler readWrestler(Stmt& st) {
        Wrestler w;
        int c = 0;
        w.id = st.i64(c++);
        w.managerId = st.i64(c++);
        w.status = st.i32(c++);
        w.name = st.text(c++);
        w.picture = st.text(c++);
        w.age = st.i32(c++);
        w.cryoCount = st.i32(c++);
        w.agingPenalty = st.f64(c++);
        w.hitPoints = st.i32(c++);
        w.skills = splitInts(st.text(c++));
        w.skillsOriginal = splitInts(st.text(c++));
        w.wins = st.i32(c++);
        w.losses = st.i32(c++);
        w.streak = st.i32(c++);
        w.results = st.text(c++);
        w.ranking = st.i32(c++);
        w.previousRanking = st.i32(c++);
        w.ratingPoints = st.f64(c++);
        w.traits = st.text(c++);
        w.affinity = st.i32(c++);
        w.training = st.i32(c++);
        w.sponsorshipId = st.i64(c++);
        w.timeEnergy = st.i32(c++);
        w.energyRef = st.i64(c++);
        w.ignoreEnergy = st.i32(c++) != 0;
        w.energyMatches = st.i32(c++);
        w.illegalEnabled = st.i32(c++) != 0;
        w.currentQt = st.i32(c++);
        w.maxQt = st.i32(c++);
        w.qtThisYear = st.i32(c++);
        w.lastNameChange = st.i64(c++);
        w.comebackCount = st.i32(c++);
        w.nextBirthday = st.i64(c++);
        w.noRetireUntilAge = st.i32(c++);
        w.quorvaniaWins = st.i32(c++);
        w.tourneyCount = st.i32(c++);
        w.daysNumberOne = st.i32(c++);
        w.created = st.i64(c++);
        return w;
    }

    std::vector<Wrestler> queryWrestlers(const std::string& where, const std::vector<DbValue>& args) {
        Stmt st = db_.prepare(std::string("SELECT ") + kWrestlerColumns + " FROM wrestlers " + where);
        bindAll(st, args);
        std::vector<Wrestler> out;
        while (st.step()) out.push_back(readWrestler(st));
        return out;
    }

    static void bindAll(Stmt& st, const std::vector<DbValue>& args) {
        for (size_t i = 0; i < args.size(); ++i) {
            int idx = static_cast<int>(i) + 1;
            std::visit(
                [&](auto&& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::nullptr_t>)
                        st.bindNull(idx);
                    else
                        st.bind(idx, v);
                },
                args[i]);
        }
    }

    std::optional<Wrestler> wrestlerById(int64_t id) {
        auto v = queryWrestlers("WHERE id = ?", {id});
        if (v.empty()) return std::nullopt;
        return v.front();
    }

    void saveWrestler(Wrestler& w) {
        const char* sql =
            "INSERT INTO wrestlers(id, manager_id, status, name, picture, age, cryo, aging_penalty, hp, "
            "skills, "
            "skills_orig, wins, losses, streak, results, ranking, prev_ranking, rating, traits, affinity, "
            "training, "
            "sponsorship, energy, energy_ref, ignore_energy, energy_matches, illegal, qt_current, qt_max, "
            "qt_year, "
            "last_name_change, comebacks, next_birthday, no_retire_until, q_wins, q_count, days_no1, "
            "created, name_lc) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
            "ON CONFLICT(id) DO UPDATE SET manager_id=excluded.manager_id, status=excluded.status, "
            "name=excluded.name, "
            "picture=excluded.picture, age=excluded.age, cryo=excluded.cryo, "
            "aging_penalty=excluded.aging_penalty, "
            "hp=excluded.hp, skills=excluded.skills, skills_orig=excluded.skills_orig, wins=excluded.wins, "
            "losses=excluded.losses, streak=excluded.streak, results=excluded.results, "
            "ranking=excluded.ranking, "
            "prev_ranking=excluded.prev_ranking, rating=excluded.rating, traits=excluded.traits, "
            "affinity=excluded.affinity, training=excluded.training, sponsorship=excluded.sponsorship, "
            "energy=excluded.energy, energy_ref=excluded.energy_ref, ignore_energy=excluded.ignore_energy, "
            "energy_matches=excluded.energy_matches, illegal=excluded.illegal, "
            "qt_current=excluded.qt_current, "
            "qt_max=excluded.qt_max, qt_year=excluded.qt_year, last_name_change=excluded.last_name_change, "
            "comebacks=excluded.comebacks, next_birthday=excluded.next_birthday, "
            "no_retire_until=excluded.no_retire_until, q_wins=excluded.q_wins, q_count=excluded.q_count, "
            "days_no1=excluded.days_no1, created=excluded.created, name_lc=excluded.name_lc";
        Stmt st = db_.prepare(sql);
        int c = 1;
        auto B = [&](auto v) { st.bind(c++, v); };
        if (w.id)
            B(w.id);
        else
            st.bindNull(c++);
        B(w.managerId);
        B(w.status);
        B(w.name);
        B(w.picture);
        B(w.age);
        B(w.cryoCount);
        B(w.agingPenalty);
        B(w.hitPoints);
        B(joinInts(w.skills));
        B(joinInts(w.skillsOriginal));
        B(w.wins);
        B(w.losses);
        B(w.streak);
        B(w.results);
        B(w.ranking);
        B(w.previousRanking);
        B(w.ratingPoints);
        B(w.traits);
        B(w.affinity);
        B(w.training);
        B(w.sponsorshipId);
        B(w.timeEnergy);
        B(w.energyRef);
        B(w.ignoreEnergy ? 1 : 0);
        B(w.energyMatches);
        B(w.illegalEnabled ? 1 : 0);
        B(w.currentQt);
        B(w.maxQt);
        B(w.qtThisYear);
        B(w.lastNameChange);
        B(w.comebackCount);
        B(w.nextBirthday);
        B(w.noRetireUntilAge);
        B(w.quorvaniaWins);
        B(w.tourneyCount);
        B(w.daysNumberOne);
        B(w.created);
        B(lower(w.name));
        st.step();
        if (!w.id) w.id = db_.lastInsertId();
    }

    static Manager readManager(Stmt& st) {
        Manager m;
        int c = 0;
        m.id = st.i64(c++);
        m.key = st.text(c++);
        m.name = st.text(c++);
        m.recoveryId = st.text(c++);
        m.credits = st.i64(c++);
        m.bucks = st.i64(c++);
        m.instantRecoveries = st.i32(c++);
        m.quorvaneEnergy = st.i32(c++);
        m.trainerLevel = st.i32(c++);
        m.recruiterLevel = st.i32(c++);
        m.scoutLevel = st.i32(c++);
        m.trainerExpiry = st.i64(c++);
        m.recruiterExpiry = st.i64(c++);
        m.scoutExpiry = st.i64(c++);
        m.bestWeek = st.i64(c++);
        m.weeklyCredits = st.i64(c++);
        m.ranking = st.i32(c++);
        m.ratedApp = st.i32(c++) != 0;
        m.maxWrestlers = st.i32(c++);
        m.rookie = st.i32(c++) != 0;
        m.isHouse = st.i32(c++) != 0;
        m.lastUsed = st.i64(c++);
        m.lastDailyDay = st.i64(c++);
        m.created = st.i64(c++);
        return m;
    }

    std::vector<Manager> queryManagers(const std::string& where, const std::vector<DbValue>& args) {
        Stmt st = db_.prepare(std::string("SELECT ") + kManagerColumns + " FROM managers " + where);
        bindAll(st, args);
        std::vector<Manager> out;
        while (st.step()) out.push_back(readManager(st));
        return out;
    }

    std::optional<Manager> managerByKey(const std::string& key) {
        if (key.empty()) return std::nullopt;
        auto v = queryManagers("WHERE mkey = ? AND is_house = 0", {key});
        if (v.empty()) return std::nullopt;
        return v.front();
    }
    std::optional<Manager> managerById(int64_t id) {
        auto v = queryManagers("WHERE id = ?", {id});
        if (v.empty()) return std::nullopt;
        return v.front();
    }
    std::optional<Manager> managerByName(const std::string& name) {
        auto v = queryManagers("WHERE name_lc = ?", {lower(name)});
        if (v.empty()) return std::nullopt;
        return v.front();
    }

    void saveManager(Manager& m) {
        const char* sql =
            "INSERT INTO managers(id, mkey, name, recovery, credits, bucks, instant_rec, q_energy, trainer, "
            "recruiter, "
            "scout, trainer_exp, recruiter_exp, scout_exp, best_week, weekly, ranking, rated, max_wrestlers, "
            "rookie, "
            "is_house, last_used, last_daily, created, name_lc) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
            "ON CONFLICT(id) DO UPDATE SET mkey=excluded.mkey, name=excluded.name, "
            "recovery=excluded.recovery, "
            "credits=excluded.credits, bucks=excluded.bucks, instant_rec=excluded.instant_rec, "
            "q_energy=excluded.q_energy, "
            "trainer=excluded.trainer, recruiter=excluded.recruiter, scout=excluded.scout, "
            "trainer_exp=excluded.trainer_exp, recruiter_exp=excluded.recruiter_exp, "
            "scout_exp=excluded.scout_exp, "
            "best_week=excluded.best_week, weekly=excluded.weekly, ranking=excluded.ranking, "
            "rated=excluded.rated, "
            "max_wrestlers=excluded.max_wrestlers, rookie=excluded.rookie, is_house=excluded.is_house, "
            "last_used=excluded.last_used, last_daily=excluded.last_daily, created=excluded.created, "
            "name_lc=excluded.name_lc";
        Stmt st = db_.prepare(sql);
        int c = 1;
        auto B = [&](auto v) { st.bind(c++, v); };
        if (m.id)
            B(m.id);
        else
            st.bindNull(c++);
        B(m.key);
        B(m.name);
        B(m.recoveryId);
        B(m.credits);
        B(m.bucks);
        B(m.instantRecoveries);
        B(m.quorvaneEnergy);
        B(m.trainerLevel);
        B(m.recruiterLevel);
        B(m.scoutLevel);
        B(m.trainerExpiry);
        B(m.recruiterExpiry);
        B(m.scoutExpiry);
        B(m.bestWeek);
        B(m.weeklyCredits);
        B(m.ranking);
        B(m.ratedApp ? 1 : 0);
        B(m.maxWrestlers);
        B(m.rookie ? 1 : 0);
        B(m.isHouse ? 1 : 0);
        B(m.lastUsed);
        B(m.lastDailyDay);
        B(m.created);
        B(lower(m.name));
        st.step();
        if (!m.id) m.id = db_.lastInsertId();
    }

    std::vector<Card> wrestlerCards(int64_t wrestlerId) {
        Stmt st = db_.prepare(
            "SELECT id, wrestler_id, type, quality, params FROM wrestler_cards WHERE wrestler_id = ? ORDER "
            "BY id");
        st.bind(1, wrestlerId);
        std::vector<Card> out;
        while (st.step()) out.push_back(Card{st.i64(0), st.i64(1), st.i32(2), st.i32(3), st.i32(4)});
        return out;
    }
    std::vector<Card> managerCards(int64_t managerId) {
        Stmt st = db_.prepare(
            "SELECT id, manager_id, type, quality, params FROM manager_cards WHERE manager_id = ? ORDER BY "
            "id");
        st.bind(1, managerId);
        std::vector<Card> out;
        while (st.step()) out.push_back(Card{st.i64(0), st.i64(1), st.i32(2), st.i32(3), st.i32(4)});
        return out;
    }
    int64_t addWrestlerCard(int64_t wrestlerId, int type, int quality, int params) {
        Stmt st =
            db_.prepare("INSERT INTO wrestler_cards(wrestler_id, type, quality, params) VALUES(?,?,?,?)");
        st.bind(1, wrestlerId).bind(2, type).bind(3, quality).bind(4, params);
        st.step();
        return db_.lastInsertId();
    }
    int64_t addManagerCard(int64_t managerId, int type, int quality, int params) {
        Stmt st = db_.prepare("INSERT INTO manager_cards(manager_id, type, quality, params) VALUES(?,?,?,?)");
        st.bind(1, managerId).bind(2, type).bind(3, quality).bind(4, params);
        st.step();
        return db_.lastInsertId();
    }
    void deleteWrestlerCard(int64_t id) {
        Stmt st = db_.prepare("DELETE FROM wrestler_cards WHERE id = ?");
        st.bind(1, id);
        st.step();
    }
    void deleteManagerCard(int64_t id) {
        Stmt st = db_.prepare("DELETE FROM manager_cards WHERE id = ?");
        st.bind(1, id);
        st.step();
    }

    void addHistory(int64_t wrestlerId, int eventId, const std::string& details) {
        Stmt st =
            db_.prepare("INSERT INTO wrestler_history(wrestler_id, event_id, date, details) VALUES(?,?,?,?)");
        st.bind(1, wrestlerId).bind(2, eventId).bind(3, now_).bind(4, details);
        st.step();
    }
    void addEvent(const Manager& m, int eventId, const std::string& details) {
        if (m.isHouse) return;
        Stmt st = db_.prepare(
            "INSERT INTO manager_events(manager_id, event_id, date, details, is_read) VALUES(?,?,?,?,0)");
        st.bind(1, m.id).bind(2, eventId).bind(3, now_).bind(4, details);
        st.step();
    }
    void addEventFor(int64_t managerId, int eventId, const std::string& details) {
        if (auto m = managerById(managerId)) addEvent(*m, eventId, details);
    }

    std::string snapshot(const Wrestler& w) {
        std::string s = std::to_string(w.age + w.cryoCount) + "," + std::to_string(w.wins) + "," +
                        std::to_string(w.losses) + "," +
                        std::to_string(static_cast<int>(std::floor(w.ratingPoints * 10)));
        for (int v : w.skillsOriginal) s += "," + std::to_string(v);
        s += "," + ShortNumber(w.agingPenalty);
        return s;
    }
    static std::string newsPicture(const Wrestler& w) {
        std::string p = w.picture;
        std::replace(p.begin(), p.end(), ',', '_');
        return p;
    }

    // Energy the wrestler has now: stored points plus one per hour on the clock, at most five.
    void accrueEnergy(Wrestler& w) const {
        if (w.timeEnergy >= kMaxEnergy) {
            w.timeEnergy = kMaxEnergy;
            return;
        }
        int64_t gained = w.energyRef > 0 ? (now_ - w.energyRef) / kEnergySeconds : 0;
        if (gained <= 0) return;
        w.timeEnergy = static_cast<int>(std::min<int64_t>(kMaxEnergy, w.timeEnergy + gained));
        w.energyRef = w.timeEnergy >= kMaxEnergy ? now_ : w.energyRef + gained * kEnergySeconds;
    }

    std::string managerName(int64_t id) {
        Stmt st = db_.prepare("SELECT name FROM managers WHERE id = ?");
        st.bind(1, id);
        return st.step() ? st.text(0) : std::string();
    }

    // ---- JSON views ----
    json wrestlerJson(Wrestler w, const std::string& manager) {
        accrueEnergy(w);
        json j;
        j["WrestlerID"] = w.id;
        j["WrestlerName"] = w.name;
        j["ManagerName"] = manager;
        j["Picture"] = w.picture;
        j["Age"] = w.age;
        j["CryoCount"] = w.cryoCount;
        j["AgingPenalty"] = w.agingPenalty;
        j["HitPoints"] = w.hitPoints;
        for (int k = 0; k < kSkillCount; ++k) {
            j[kSkillKeys[k]] = w.skills[k];
            j[std::string(kSkillKeys[k]) + "Original"] = w.skillsOriginal[k];
        }
        j["OverallSkill"] = w.skillSum();
        j["Wins"] = w.wins;
        j["Losses"] = w.losses;
        j["Streak"] = w.streak;
        j["Results"] = w.results;
        j["Ranking"] = w.status == kActive ? w.ranking : 100000;
        j["PreviousRanking"] = w.previousRanking;
        j["RatingPoints"] = std::round(w.ratingPoints * 100) / 100;
        j["Traits"] = w.traits;
        j["WrestlerAffinity"] = w.affinity;
        j["Training"] = w.training;
        j["IsRetired"] = w.status == kRetired;
        j["CurrentSponsorshipID"] = w.sponsorshipId;
        j["TimeEnergy"] = w.timeEnergy;
        j["LastMatchDateTime"] = FormatDate(w.energyRef > 0 ? w.energyRef : now_);
        j["IgnoreEnergy"] = w.ignoreEnergy;
        j["EnergyMatches"] = w.energyMatches;
        j["IllegalEnabled"] = w.illegalEnabled;
        j["LastNameChange"] = w.lastNameChange > 0 ? FormatDate(w.lastNameChange) : kNoDate;
        j["CurrentQuorvaneTraining"] = w.currentQt;
        j["MaxQuorvaneTraining"] = w.maxQt;
        j["QuorvaneTrainingThisYear"] = w.qtThisYear;
        j["ComebackCount"] = w.comebackCount;
        return j;
    }

    json recruitJson(const Wrestler& w) {
        json j;
        j["RecruitedWrestlerID"] = w.id;
        j["WrestlerName"] = w.name;
        j["Age"] = w.age;
        j["Training"] = w.training;
        j["MaxQuorvaneTraining"] = w.maxQt;
        for (int k = 0; k < kSkillCount; ++k) j[kSkillKeys[k]] = w.skills[k];
        j["HitPoints"] = w.hitPoints;
        j["WrestlerAffinity"] = w.affinity;
        j["Traits"] = w.traits;
        j["Picture"] = w.picture;
        return j;
    }

    static json cardJson(const Card& c, bool wrestlerCard) {
        json j;
        if (wrestlerCard) {
            j["WrestlerCardID"] = c.id;
            j["WrestlerID"] = c.ownerId;
        } else {
            j["ManagerCardID"] = c.id;
        }
        j["CardType"] = c.type;
        j["CardQuality"] = c.quality;
        j["Params"] = c.params;
        return j;
    }

    static std::string dateOrNone(int64_t t) { return t > 0 ? FormatDate(t) : kNoDate; }

    json staffJson(const Manager& m) {
        return json{{"TrainerLevel", m.trainerLevel},
                    {"RecruiterLevel", m.recruiterLevel},
                    {"ScoutLevel", m.scoutLevel},
                    {"TrainerExpiry", dateOrNone(m.trainerExpiry)},
                    {"RecruiterExpiry", dateOrNone(m.recruiterExpiry)},
                    {"ScoutExpiry", dateOrNone(m.scoutExpiry)}};
    }

    // Declared here, defined below.
    void tick();
    Reply route(const std::string& method, const std::string& path, const Params& p);
    int64_t lastTick_ = -1;
    void abandon() {
        db_.resetAll();
        db_.exec("ROLLBACK");
        lastTick_ = -1;
    }

    // ---- rankings ----
    void updateRankings() {
        db_.prepare(
               "UPDATE wrestlers SET ranking = t.r FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY rating DESC, "
               "wins DESC, "
               "id) AS r FROM wrestlers WHERE status = 0) AS t WHERE t.id = wrestlers.id AND "
               "wrestlers.ranking != t.r")
            .step();
        db_.prepare(
               "UPDATE managers SET ranking = t.r FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY weekly DESC, "
               "id) AS r "
               "FROM managers WHERE is_house = 0) AS t WHERE t.id = managers.id AND managers.ranking != t.r")
            .step();
    }

    // ---- the world at start: computer-run stables that fill the ring and the tournament ----
    Wrestler newWrestler(int64_t managerId, double average, int age) {
        Wrestler w = GenerateWrestler(rng_, average, age);
        w.name = uniqueWrestlerName(w.name);
        w.managerId = managerId;
        w.created = now_;
        w.energyRef = now_;
        w.timeEnergy = kMaxEnergy;
        w.nextBirthday = now_ + yearSeconds();
        w.ratingPoints = 0;
        return w;
    }

    bool wrestlerNameTaken(const std::string& name, int64_t exceptId = 0) {
        Stmt st = db_.prepare("SELECT id FROM wrestlers WHERE name_lc = ? AND id != ? LIMIT 1");
        st.bind(1, lower(name)).bind(2, exceptId);
        return st.step();
    }

    std::string uniqueWrestlerName(const std::string& base) {
        static const char* const kSuffix[] = {"Jr.", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
        if (!wrestlerNameTaken(base)) return base;
        for (const char* s : kSuffix) {
            std::string n = base + " " + s;
            if (!wrestlerNameTaken(n)) return n;
        }
        for (int i = 2;; ++i) {
            std::string n = base + " " + std::to_string(i);
            if (!wrestlerNameTaken(n)) return n;
        }
    }

    // Computer stables sign new talent as their wrestlers retire.
    void replenishHouseStables() {
        for (const Manager& m : queryManagers("WHERE is_house = 1 ORDER BY id", {})) {
            int have = activeCount(m.id);
            for (int i = have; i < 6; ++i) {
                Wrestler w = newWrestler(m.id, 40 + rng_.range(0, 16), rng_.range(19, 24));
                saveWrestler(w);
                addHistory(w.id, 0, snapshot(w));
            }
        }
    }

    void createHouseStables() {
        static const char* const kHouse[] = {"Iron Federation", "Northside Grapplers", "Midnight Circuit",
                                             "Old Guard Gym"};
        for (int h = 0; h < 4; ++h) {
            Manager m;
            m.key = "house-" + std::to_string(rng_.next());
            m.name = kHouse[h];
            m.recoveryId = "HOUSE" + std::to_string(h);
            m.isHouse = true;
            m.rookie = false;
            m.maxWrestlers = 8;
            m.created = now_;
            saveManager(m);
            for (int i = 0; i < 6; ++i) {
                double avg = 40 + h * 4 + i * 2 + rng_.range(-3, 3);
                Wrestler w = newWrestler(m.id, avg, rng_.range(19, 33));
                // Veterans come with a record, so rookies and pros both find opponents.
                if (i >= 2) {
                    w.wins = rng_.range(5, 40) + h * 5;
                    w.losses = rng_.range(5, 30);
                    w.ratingPoints = std::max(0.0, (avg - 35) * 1.2 + rng_.range(-5, 5));
                    for (int r = 0; r < 10; ++r) w.results += rng_.chance(0.55) ? "W" : "L";
                }
                saveWrestler(w);
                addHistory(w.id, 0, snapshot(w));
            }
        }
        updateRankings();
    }

    // ---- matches ----
    enum class MatchKind { kRequested, kTournament };

    struct SideCards {
        std::optional<Card> sponsorship;  // wrestler's own or the manager's
        std::optional<Card> wrestlerCard;
        std::optional<Card> managerCard;
    };

    static int affinityBonusFor(int count) {
        switch (count) {
            case 5:
                return 1;
            case 6:
                return 2;
            case 7:
                return 4;
            case 8:
                return 6;
            default:
                return 0;
        }
    }

    // The count the app also shows: wrestlers of his colour in the stable, wild ones matching every colour.
    int affinityCount(int64_t managerId, int affinity) {
        std::array<int, 6> counts{};
        Stmt st = db_.prepare(
            "SELECT affinity, COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = 0 GROUP BY affinity");
        st.bind(1, managerId);
        while (st.step()) {
            int a = st.i32(0);
            if (a >= 1 && a <= 5) counts[a] = st.i32(1);
        }
        int w = counts[5];
        if (affinity >= 1 && affinity <= 4) return counts[affinity] + w;
        return std::max({counts[1], counts[2], counts[3], counts[4]}) + w;
    }

    MatchSide sideOf(const Wrestler& w, const std::string& manager, int affinityBonus) {
        MatchSide s;
        s.name = w.name;
        s.wins = w.wins;
        s.losses = w.losses;
        s.streak = w.streak;
        s.age = w.age;
        s.cryoCount = w.cryoCount;
        s.finishingMove = static_cast<int>(w.id % 20) + 1;
        s.hitPoints = w.hitPoints;
        s.picture = w.picture;
        s.ratingPoints = w.ratingPoints;
        s.skills = w.skills;
        s.ranking = w.status == kActive ? w.ranking : 0;
        s.results = w.results.size() > 10 ? w.results.substr(w.results.size() - 10) : w.results;
        s.managerName = manager;
        s.agingPenalty = w.agingPenalty;
        s.affinityBonus = affinityBonus;
        s.illegalEnabled = w.illegalEnabled;
        s.noDq = hasTrait(w, 3);
        s.doubleDqChance = hasTrait(w, 8);
        return s;
    }

    // Traits in force, and their +5 / -5 effect on every skill.
    static void applyTraits(MatchSide& s, const Wrestler& self, const Wrestler& other, bool bigMatch) {
        for (int t : traitList(self.traits)) {
            bool inForce = true;
            switch (t) {
                case 2:
                    inForce = bigMatch;
                    if (inForce) s.traitSkillBonus += 5;
                    break;
                case 5:
                    inForce = other.ratingPoints > self.ratingPoints;
                    if (inForce) s.traitSkillBonus += 5;
                    break;
                case 7:
                    inForce = other.ratingPoints < self.ratingPoints;
                    if (inForce) s.traitSkillBonus += 5;
                    break;
                case 9:
                    inForce = other.ratingPoints > self.ratingPoints;
                    if (inForce) s.traitSkillBonus -= 5;
                    break;
                default:
                    break;
            }
            if (inForce) s.traits.push_back(t);
        }
    }

    Wrestler generatedOpponent(const Wrestler& a) {
        double avg = std::clamp(a.skillSum() / 12.0 + rng_.range(-5, 4), 25.0, 90.0);
        Wrestler w = GenerateWrestler(rng_, avg, rng_.range(19, 34));
        w.id = 0;
        bool rookie = a.matches() < 5;
        w.wins = rookie ? rng_.range(0, 2) : std::max(0, a.wins + rng_.range(-10, 10));
        w.losses = rookie ? rng_.range(0, 2) : std::max(0, a.losses + rng_.range(-10, 10));
        w.ratingPoints = std::max(0.0, a.ratingPoints + rng_.range(-8, 8));
        // A free agent stands below every ranked wrestler (a ranking of 0 would read as the best).
        Stmt ranked = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE status = 0");
        w.ranking = ranked.step() ? ranked.i32(0) + 1 : 1;
        for (int i = 0; i < std::min(10, w.wins + w.losses); ++i) w.results += rng_.chance(0.5) ? "W" : "L";
        return w;
    }

    // Another stable's wrestler of the same division and a similar fame, or a free agent.
    Wrestler pickOpponent(const Wrestler& a) {
        bool rookie = a.matches() < 5;
        Stmt st =
            db_.prepare(std::string("SELECT ") + kWrestlerColumns +
                        " FROM wrestlers WHERE status = 0 AND manager_id != ? AND ((wins + losses) < 5) = ? "
                        "ORDER BY ABS(rating - ?), id LIMIT 6");
        st.bind(1, a.managerId).bind(2, rookie ? 1 : 0).bind(3, a.ratingPoints);
        std::vector<Wrestler> c;
        while (st.step()) c.push_back(readWrestler(st));
        if (c.empty() || rng_.chance(0.2)) return generatedOpponent(a);
        return c[static_cast<size_t>(rng_.range(0, static_cast<int>(c.size()) - 1))];
    }

    static void recordResult(Wrestler& w, bool won, bool dq) {
        if (won) {
            ++w.wins;
            w.streak = w.streak > 0 ? w.streak + 1 : 1;
        } else {
            ++w.losses;
            w.streak = w.streak < 0 ? w.streak - 1 : -1;
        }
        w.results += won ? (dq ? 'D' : 'W') : (dq ? 'Q' : 'L');
        if (w.results.size() > 20) w.results.erase(0, w.results.size() - 20);
    }

    // Bonus cards after a win, by Charisma; an instant recovery by Recovery; training by potential and the
    // Trainer.
    void decideRewards(const Wrestler& w, const Manager& m, bool won, MatchOutcome& out, int side) {
        auto quality = [&]() {
            int q = rng_.range(1, 100);
            return q <= 55 ? 1 : q <= 85 ? 2 : q <= 97 ? 3 : 4;
        };
        if (won) {
            int rolls = 0;
            double p = w.skills[kCharisma] / 200.0;
            while (rolls < 2 && rng_.chance(p)) {
                ++rolls;
                int q = quality();
                int k = rng_.range(1, 100);
                double antiAging = hasTrait(w, 4) ? 0.04 : 0.02;
                if (rng_.unit() < antiAging)
                    out.bonusCards[side].push_back({q, 4, 2});
                else if (k <= 30)
                    out.bonusCards[side].push_back({q, 2, BonusPercent(rng_, q)});
                else if (k <= 70)
                    out.bonusCards[side].push_back({q, 3, BonusPercent(rng_, q)});
                else
                    out.bonusCards[side].push_back({q, 5, q * 50 + rng_.range(0, 5) * 10});
            }
        }
        if (rng_.chance(w.skills[kRecovery] / 500.0)) out.bonusCards[side].push_back({1, 1, 0});
        int trainer = hasTrait(w, 6) ? 4 : m.trainerLevel;
        for (int k = 0; k < kSkillCount; ++k) {
            double base = (w.training / 100.0) * (0.04 + 0.03 * trainer);
            double low = std::clamp((100.0 - w.skillsOriginal[k]) / 50.0, 0.1, 1.5);
            if (rng_.chance(base * low)) out.training[side].push_back(k);
        }
    }

    static int winCredits(double ratingBefore) {
        return ratingBefore >= 60 ? 100 : ratingBefore >= 30 ? 50 : ratingBefore >= 10 ? 20 : 5;
    }

    void applyRewards(Wrestler& w, Manager& m, const MatchOutcome& out, int side, bool won,
                      double ratingBefore, bool clean) {
        int64_t credits = won ? winCredits(ratingBefore) : 0;
        bool doubled = hasTrait(w, 1);
        if (clean) credits += doubled ? 200 : 100;
        for (const auto& b : out.bonusCards[side]) {
            int q = b[0], type = b[1], value = b[2];
            switch (type) {
                case 1:
                    addWrestlerCard(w.id, 1, q, 0);
                    break;
                case 2:
                    addWrestlerCard(w.id, 2, q, value);
                    break;
                case 3:
                    addWrestlerCard(w.id, 3, q, value);
                    break;
                case 4:
                    if (w.age > 18) {
                        int years = std::min(2, w.age - 18);
                        w.age -= years;
                        w.cryoCount += years;
                        addHistory(w.id, 5, "");
                    }
                    break;
                case 5:
                    credits += doubled ? value * 2 : value;
                    break;
                default:
                    break;
            }
        }
        for (int k : out.training[side]) {
            w.skillsOriginal[k] = std::min(99, w.skillsOriginal[k] + 1);
            w.skills[k] = w.skillsOriginal[k];
        }
        m.credits += credits;
        m.weeklyCredits += credits;
    }

    int64_t insertMatchRow(int64_t wrestlerId, int64_t requestId, const std::string& text, int length,
                           int result, int rankingBefore, const Wrestler& opp) {
        Stmt st = db_.prepare(
            "INSERT INTO matches(wrestler_id, request_id, details, start, length, result, ranking_before, "
            "opponent_name, "
            "opponent_picture, opponent_rating, mini_details) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
        std::string mini = opp.name + "," + std::to_string(opp.wins) + "," + std::to_string(opp.losses) +
                           "," + ShortNumber(opp.ratingPoints);
        st.bind(1, wrestlerId).bind(2, requestId).bind(3, text).bind(4, now_).bind(5, length).bind(6, result);
        st.bind(7, rankingBefore)
            .bind(8, opp.name)
            .bind(9, opp.picture)
            .bind(10, opp.ratingPoints)
            .bind(11, mini);
        st.step();
        return db_.lastInsertId();
    }

    void setMatchRequestId(int64_t rowId, int64_t requestId) {
        Stmt st = db_.prepare("UPDATE matches SET request_id = ? WHERE id = ?");
        st.bind(1, requestId).bind(2, rowId);
        st.step();
    }

    struct Fought {
        int64_t rowId = 0;  // side 0's match row
        int winner = 0;
        bool byDq = false;
    };

    // Fights a bout between a (side 0) and b; b.id 0 is a generated free agent, kept nowhere.
    Fought fight(Wrestler& a, Wrestler& b, const SideCards& cards, MatchKind kind) {
        bool tournament = kind == MatchKind::kTournament;
        std::optional<Manager> ma = managerById(a.managerId);
        std::optional<Manager> mb = b.id ? managerById(b.managerId) : std::nullopt;
        std::string nameA = ma ? ma->name : "";
        std::string nameB = mb ? mb->name : "Independent";
        bool superstar = a.ratingPoints > 60 && b.ratingPoints > 60;
        std::array<MatchSide, 2> sides{
            sideOf(a, nameA, affinityBonusFor(affinityCount(a.managerId, a.affinity))),
            sideOf(b, nameB, b.id ? affinityBonusFor(affinityCount(b.managerId, b.affinity)) : 0)};
        applyTraits(sides[0], a, b, tournament || superstar);
        applyTraits(sides[1], b, a, tournament || superstar);
        if (!tournament) {
            if (cards.sponsorship)
                sides[0].cards.push_back({'P', cards.sponsorship->quality, 2, cards.sponsorship->params});
            if (cards.wrestlerCard)
                sides[0].cards.push_back({'W', cards.wrestlerCard->quality, 3, cards.wrestlerCard->params});
            if (cards.managerCard) {
                const Card& c = *cards.managerCard;
                sides[0].cards.push_back({'M', c.quality, c.type, c.type == 5 ? 0 : c.params});
                if (c.type == 5) sides[0].noDq = true;
            }
            int scoutA = hasTrait(a, 6) ? 4 : (ma ? ma->scoutLevel : 0);
            if (scoutA > 0) sides[0].cards.push_back({'S', scoutA, 0, scoutA});
            sides[1].opponentScoutLevel = scoutA;
            if (b.id && b.sponsorshipId != 0) {
                Card sp = sponsorshipCard(b);
                if (sp.type == 2) sides[1].cards.push_back({'P', sp.quality, 2, sp.params});
            }
        }
        MatchOutcome out = SimulateMatch(sides, rng_);
        int w = out.winner, l = 1 - w;
        Wrestler* ws[2] = {&a, &b};
        double rw = ws[w]->ratingPoints, rl = ws[l]->ratingPoints;
        double wc = rw < rl ? std::max(1.0, std::sqrt(rl - rw)) : 1.0;
        double lc = rl > rw ? std::max(1.0, std::sqrt(rl - rw)) : 1.0;
        lc = std::min(lc, rl);
        out.winnerChange = std::round(wc * 100) / 100;
        out.loserChange = -std::round(lc * 100) / 100;
        double ratingBeforeA = a.ratingPoints;
        bool cleanA = out.damageDealt[1] == 0 && a.matches() >= 5;
        if (!tournament && ma && !ma->isHouse) decideRewards(a, *ma, w == 0, out, 0);

        std::string textA = WriteMatchText(sides, out, 0);
        std::string textB = b.id ? WriteMatchText(sides, out, 1) : std::string();
        int rankA = a.ranking, rankB = b.ranking;
        Wrestler oppViewA = b, oppViewB = a;  // as they stood before the bout

        ws[w]->ratingPoints += out.winnerChange;
        ws[l]->ratingPoints = std::max(0.0, ws[l]->ratingPoints + out.loserChange);
        recordResult(a, w == 0, out.byDq);
        if (b.id) recordResult(b, w == 1, out.byDq);
        for (Wrestler* x : {&a, &b}) {
            if (!x->id) continue;
            if (x->streak != 0 && std::abs(x->streak) % 5 == 0)
                addHistory(x->id, 3, std::to_string(x->streak));
        }
        if (tournament) {
            if (w == 0)
                ++a.quorvaniaWins;
            else if (b.id)
                ++b.quorvaniaWins;
        }
        if (!tournament && ma) {
            applyRewards(a, *ma, out, 0, w == 0, ratingBeforeA, cleanA);
            saveManager(*ma);
        }
        auto resultCode = [&](int side) { return side == w ? (out.byDq ? 2 : 1) : (out.byDq ? -2 : -1); };
        Fought f;
        f.winner = w;
        f.byDq = out.byDq;
        f.rowId =
            insertMatchRow(a.id, tournament ? -1 : 0, textA, out.length, resultCode(0), rankA, oppViewA);
        if (!tournament) setMatchRequestId(f.rowId, f.rowId);
        if (b.id)
            insertMatchRow(b.id, tournament ? -1 : -100, textB, out.length, resultCode(1), rankB, oppViewB);
        if (superstar && !tournament && mb && !mb->isHouse && b.id) {
            std::string d = b.name + "," + std::to_string(b.wins) + "," + std::to_string(b.losses) + "," +
                            ShortNumber(b.ratingPoints) + "," + std::to_string(b.ranking) + ",0," +
                            newsPicture(b) + "," + a.name + "," + std::to_string(a.wins) + "," +
                            std::to_string(a.losses) + "," + ShortNumber(a.ratingPoints) + "," +
                            std::to_string(a.ranking) + ",0," + newsPicture(a) + "," + nameA + "," +
                            (w == 1 ? "1" : "0");
            addEvent(*mb, 17, d);
        }
        return f;
    }

    Card sponsorshipCard(const Wrestler& w) {
        if (w.sponsorshipId > 0) {
            for (const Card& c : wrestlerCards(w.id))
                if (c.id == w.sponsorshipId) return c;
        } else if (w.sponsorshipId < 0) {
            for (const Card& c : managerCards(w.managerId))
                if (c.id == -w.sponsorshipId) return c;
        }
        return Card{};
    }

    // ---- the clock of the world: weeks, tournaments, days and birthdays ----
    struct Tournament {
        int64_t id = 0, week = 0, startDate = 0, cutoff = 0;
        int entryFee = kEntryFee, currentRound = 0, winsForFirst = 0;
        bool stillActive = true;
        int64_t lastRoundTime = 0, champion = 0;
    };
    struct Entry {
        int64_t id = 0, tournamentId = 0, wrestlerId = 0, managerId = 0;
        int wins = 0, winsForFirst = 0, creditsWon = 0;
        bool stillActive = true;
        int bracket = 0;
    };

    std::optional<Tournament> tournamentOfWeek(int64_t week) {
        Stmt st = db_.prepare(
            "SELECT id, week, start_date, cutoff, entry_fee, current_round, wins_for_first, still_active, "
            "last_round_time, champion FROM tournaments WHERE week = ?");
        st.bind(1, week);
        if (!st.step()) return std::nullopt;
        Tournament t;
        t.id = st.i64(0);
        t.week = st.i64(1);
        t.startDate = st.i64(2);
        t.cutoff = st.i64(3);
        t.entryFee = st.i32(4);
        t.currentRound = st.i32(5);
        t.winsForFirst = st.i32(6);
        t.stillActive = st.i32(7) != 0;
        t.lastRoundTime = st.i64(8);
        t.champion = st.i64(9);
        return t;
    }
    void saveTournament(const Tournament& t) {
        Stmt st = db_.prepare(
            "UPDATE tournaments SET current_round = ?, wins_for_first = ?, still_active = ?, last_round_time "
            "= ?, "
            "champion = ? WHERE id = ?");
        st.bind(1, t.currentRound)
            .bind(2, t.winsForFirst)
            .bind(3, t.stillActive ? 1 : 0)
            .bind(4, t.lastRoundTime);
        st.bind(5, t.champion).bind(6, t.id);
        st.step();
    }
    std::vector<Entry> entries(int64_t tournamentId, const std::string& extra = "", int64_t arg = 0) {
        Stmt st = db_.prepare(
            "SELECT id, tournament_id, wrestler_id, manager_id, wins, wins_for_first, credits_won, "
            "still_active, bracket "
            "FROM tournament_results WHERE tournament_id = ? " +
            extra + " ORDER BY bracket, id");
        st.bind(1, tournamentId);
        if (!extra.empty()) st.bind(2, arg);
        std::vector<Entry> out;
        while (st.step()) {
            Entry e;
            e.id = st.i64(0);
            e.tournamentId = st.i64(1);
            e.wrestlerId = st.i64(2);
            e.managerId = st.i64(3);
            e.wins = st.i32(4);
            e.winsForFirst = st.i32(5);
            e.creditsWon = st.i32(6);
            e.stillActive = st.i32(7) != 0;
            e.bracket = st.i32(8);
            out.push_back(e);
        }
        return out;
    }
    void saveEntry(const Entry& e) {
        Stmt st = db_.prepare(
            "UPDATE tournament_results SET wins = ?, wins_for_first = ?, credits_won = ?, still_active = ?, "
            "bracket = ? "
            "WHERE id = ?");
        st.bind(1, e.wins).bind(2, e.winsForFirst).bind(3, e.creditsWon).bind(4, e.stillActive ? 1 : 0);
        st.bind(5, e.bracket).bind(6, e.id);
        st.step();
    }
    int64_t entryCount(int64_t tournamentId) {
        Stmt st = db_.prepare("SELECT COUNT(*) FROM tournament_results WHERE tournament_id = ?");
        st.bind(1, tournamentId);
        return st.step() ? st.i64(0) : 0;
    }
    void addEntry(const Tournament& t, const Wrestler& w) {
        Stmt st = db_.prepare(
            "INSERT INTO tournament_results(tournament_id, wrestler_id, manager_id, wins, wins_for_first, "
            "credits_won, "
            "still_active, bracket) VALUES(?,?,?,0,0,0,1,0)");
        st.bind(1, t.id).bind(2, w.id).bind(3, w.managerId);
        st.step();
    }

    Tournament createTournament(int64_t week) {
        Tournament t;
        t.week = week;
        t.startDate = weekStart(week) + 2 * daySeconds_;
        t.cutoff = t.startDate - std::max<int64_t>(1, daySeconds_ / 24);
        t.lastRoundTime = 0;
        Stmt st = db_.prepare(
            "INSERT INTO tournaments(week, start_date, cutoff, entry_fee, current_round, wins_for_first, "
            "still_active, "
            "last_round_time, champion) VALUES(?,?,?,?,0,0,1,0,0)");
        st.bind(1, week).bind(2, t.startDate).bind(3, t.cutoff).bind(4, kEntryFee);
        st.step();
        t.id = db_.lastInsertId();
        // The computer stables enter every wrestler they have.
        for (const Wrestler& w : queryWrestlers("WHERE status = 0 AND manager_id IN (SELECT id FROM managers "
                                                "WHERE is_house = 1) ORDER BY id",
                                                {}))
            addEntry(t, w);
        return t;
    }

    void drawBracket(Tournament& t) {
        std::vector<Entry> es = entries(t.id);
        for (size_t i = es.size(); i > 1; --i)
            std::swap(es[i - 1], es[static_cast<size_t>(rng_.range(0, static_cast<int>(i) - 1))]);
        int n = static_cast<int>(es.size());
        int rounds = 1;
        while ((1 << rounds) < n) ++rounds;
        int pairs = (1 << rounds) / 2;
        // One entry in every pair first, so no first-round match is empty on both sides.
        for (int i = 0; i < n; ++i) {
            int slot = i < pairs ? 2 * i : 2 * (i - pairs) + 1;
            es[static_cast<size_t>(i)].bracket = slot + 1;
            es[static_cast<size_t>(i)].winsForFirst = rounds;
            saveEntry(es[static_cast<size_t>(i)]);
            if (auto w = wrestlerById(es[static_cast<size_t>(i)].wrestlerId)) {
                ++w->tourneyCount;
                saveWrestler(*w);
            }
        }
        t.winsForFirst = rounds;
        t.currentRound = 1;
        t.lastRoundTime = t.startDate;
        if (n == 0) t.stillActive = false;
        saveTournament(t);
    }

    int64_t prizePool(const Tournament& t) { return entryCount(t.id) * t.entryFee; }

    int prizeFor(const Tournament& t, int band) {
        if (band < 0 || band > 10) return 0;
        return static_cast<int>(std::floor(static_cast<double>(prizePool(t)) * kBandShare[band]));
    }

    std::string tourneyDetails(int round, int rounds, std::optional<int> prize, const Wrestler& w,
                               const Wrestler* o, const std::string& oppManager) {
        std::string d = std::to_string(round) + "," + std::to_string(rounds);
        if (prize) d += "," + std::to_string(*prize);
        d += "," + w.name + "," + std::to_string(w.wins) + "," + std::to_string(w.losses) + "," +
             ShortNumber(w.ratingPoints) + ",0," + newsPicture(w);
        if (o)
            d += "," + o->name + "," + std::to_string(o->wins) + "," + std::to_string(o->losses) + "," +
                 ShortNumber(o->ratingPoints) + ",0," + newsPicture(*o) + "," + oppManager;
        else
            d += ",BYE,0,0,0,0,,";
        return d;
    }

    void payPrize(Entry& e, int prize) {
        if (prize <= 0) return;
        e.creditsWon += prize;
        if (auto m = managerById(e.managerId)) {
            m->credits += prize;
            m->weeklyCredits += prize;
            saveManager(*m);
        }
    }

    void fightRound(Tournament& t, int64_t when) {
        int r = t.currentRound;
        int W = t.winsForFirst;
        std::vector<Entry> active = entries(t.id, "AND still_active = 1 AND wins = ?", r - 1);
        std::map<int, size_t> byBlock;  // block of size 2^(r-1) -> index into active
        for (size_t i = 0; i < active.size(); ++i) byBlock[(active[i].bracket - 1) >> (r - 1)] = i;
        std::set<int> done;
        for (auto& [block, idx] : byBlock) {
            if (done.count(block)) continue;
            int sibling = block ^ 1;
            done.insert(block);
            done.insert(sibling);
            Entry& e = active[idx];
            auto it = byBlock.find(sibling);
            std::optional<Wrestler> we = wrestlerById(e.wrestlerId);
            if (it == byBlock.end() || !we) {
                // A bye, or the other side is gone: the entry goes through.
                if (!we) {
                    e.stillActive = false;
                    saveEntry(e);
                    continue;
                }
                ++e.wins;
                if (r < W) addEventFor(e.managerId, 12, tourneyDetails(r, W, std::nullopt, *we, nullptr, ""));
                saveEntry(e);
                continue;
            }
            Entry& o = active[it->second];
            std::optional<Wrestler> wo = wrestlerById(o.wrestlerId);
            if (!wo) {
                o.stillActive = false;
                saveEntry(o);
                ++e.wins;
                saveEntry(e);
                continue;
            }
            Fought f = fight(*we, *wo, SideCards{}, MatchKind::kTournament);
            saveWrestler(*we);
            saveWrestler(*wo);
            Entry& winE = f.winner == 0 ? e : o;
            Entry& loseE = f.winner == 0 ? o : e;
            Wrestler& winW = f.winner == 0 ? *we : *wo;
            Wrestler& loseW = f.winner == 0 ? *wo : *we;
            ++winE.wins;
            loseE.stillActive = false;
            int loserPrize = prizeFor(t, W - r + 1);
            payPrize(loseE, loserPrize);
            std::string winMgr = managerName(winW.managerId), loseMgr = managerName(loseW.managerId);
            if (r < W) {
                addEventFor(winE.managerId, 12, tourneyDetails(r, W, std::nullopt, winW, &loseW, loseMgr));
                addEventFor(loseE.managerId, 13, tourneyDetails(r, W, loserPrize, loseW, &winW, winMgr));
            } else {
                addEventFor(loseE.managerId, 15, tourneyDetails(r, W, loserPrize, loseW, &winW, winMgr));
            }
            addHistory(loseW.id, 8,
                       std::to_string(r) + "," + std::to_string(W) + "," + std::to_string(loserPrize));
            saveEntry(winE);
            saveEntry(loseE);
        }
        t.lastRoundTime = when;
        if (r >= W) {
            t.stillActive = false;
            std::vector<Entry> champs = entries(t.id, "AND still_active = 1 AND wins = ?", W);
            if (!champs.empty()) {
                Entry& c = champs.front();
                int prize = prizeFor(t, 0);
                payPrize(c, prize);
                saveEntry(c);
                t.champion = c.wrestlerId;
                if (auto cw = wrestlerById(c.wrestlerId)) {
                    addHistory(cw->id, 9,
                               std::to_string(r) + "," + std::to_string(W) + "," + std::to_string(prize));
                    // The final's loser, for the champion's news card.
                    std::optional<Wrestler> runnerUp;
                    for (const Entry& x : entries(t.id, "AND wins = ?", W - 1))
                        if (x.wrestlerId != cw->id && !x.stillActive) runnerUp = wrestlerById(x.wrestlerId);
                    addEventFor(c.managerId, 14,
                                tourneyDetails(r, W, prize, *cw, runnerUp ? &*runnerUp : nullptr,
                                               runnerUp ? managerName(runnerUp->managerId) : ""));
                }
            }
        } else {
            t.currentRound = r + 1;
        }
        saveTournament(t);
        updateRankings();
    }

    void progressTournament(Tournament& t, int64_t upTo) {
        if (!t.stillActive) return;
        if (t.currentRound == 0) {
            if (upTo < t.startDate) return;
            drawBracket(t);
        }
        while (t.stillActive && upTo >= t.startDate + t.currentRound * roundSeconds())
            fightRound(t, std::min(upTo, t.startDate + t.currentRound * roundSeconds()));
    }

    void weeklyResults(int64_t week) {
        int64_t end = weekStart(week + 1);
        updateRankings();
        std::vector<Manager> ms = queryManagers("WHERE is_house = 0 ORDER BY ranking", {});
        std::vector<Manager> top;
        for (Manager& m : ms) {
            if (m.weeklyCredits <= 0) continue;
            static const int kBonus[] = {10000, 5000, 3000, 2000, 1000};
            int bonus = m.ranking >= 1 && m.ranking <= 5 ? kBonus[m.ranking - 1]
                        : m.ranking <= 10                ? 500
                        : m.ranking <= 50                ? 250
                        : m.ranking <= 250               ? 100
                                                         : 0;
            addEvent(m, 8, std::to_string(m.weeklyCredits) + "," + std::to_string(m.ranking));
            Stmt st = db_.prepare(
                "INSERT OR REPLACE INTO weeks(manager_id, week, credits, rank, date) VALUES(?,?,?,?,?)");
            st.bind(1, m.id).bind(2, week).bind(3, m.weeklyCredits).bind(4, m.ranking).bind(5, end);
            st.step();
            m.bestWeek = std::max(m.bestWeek, m.weeklyCredits);
            m.credits += bonus;
            if (top.size() < 5) top.push_back(m);
        }
        for (Manager& m : ms) {
            m.weeklyCredits = 0;
            saveManager(m);
        }
        signEpicRookie(top);
        updateRankings();
    }

    // The week's EPIC ROOKIE joins one of the five best managers: 55, 25, 12, 6 and 2 in 100.
    void signEpicRookie(const std::vector<Manager>& top) {
        auto rookies = queryWrestlers("WHERE status = 3 ORDER BY id DESC LIMIT 1", {});
        if (rookies.empty() || top.empty()) return;
        static const int kOdds[] = {55, 25, 12, 6, 2};
        int total = 0;
        for (size_t i = 0; i < top.size(); ++i) total += kOdds[i];
        int roll = rng_.range(1, total);
        size_t pick = 0;
        for (int acc = 0; pick < top.size(); ++pick) {
            acc += kOdds[pick];
            if (roll <= acc) break;
        }
        pick = std::min(pick, top.size() - 1);
        Wrestler r = rookies.front();
        r.status = kRecruit;
        r.managerId = top[pick].id;
        r.created = now_;
        saveWrestler(r);
        char avg[16];
        std::snprintf(avg, sizeof avg, "%.1f", r.skillSum() / 12.0);
        std::string base = r.name + "," + std::to_string(r.age) + "," + avg + "," + newsPicture(r);
        for (size_t i = 0; i < top.size(); ++i) {
            if (i == pick)
                addEvent(top[i], 9, base);
            else
                addEvent(top[i], 11, base + "," + top[pick].name);
        }
    }

    void ensureEpicRookie() {
        auto rookies = queryWrestlers("WHERE status = 3 LIMIT 1", {});
        if (!rookies.empty()) return;
        Wrestler w = newWrestler(0, 62 + rng_.range(0, 4), rng_.range(18, 20));
        w.status = 3;
        saveWrestler(w);
    }

    void dailyTick() {
        db_.exec("UPDATE wrestlers SET prev_ranking = ranking WHERE status = 0");
        db_.exec("UPDATE wrestlers SET days_no1 = days_no1 + 1 WHERE status = 0 AND ranking = 1");
        // Recruits not hired within a week leave.
        Stmt st = db_.prepare("DELETE FROM wrestlers WHERE status = 2 AND created <= ?");
        st.bind(1, now_ - 7 * daySeconds_);
        st.step();
    }

    void expireStaff() {
        for (Manager& m : queryManagers(
                 "WHERE (trainer > 0 AND trainer_exp <= ?1) OR (recruiter > 0 AND recruiter_exp <= ?1) OR "
                 "(scout > 0 AND scout_exp <= ?1)",
                 {now_})) {
            struct Post {
                int* level;
                int64_t* expiry;
                const char* role;
            };
            Post posts[] = {{&m.trainerLevel, &m.trainerExpiry, "Trainer"},
                            {&m.recruiterLevel, &m.recruiterExpiry, "Recruiter"},
                            {&m.scoutLevel, &m.scoutExpiry, "Scout"}};
            for (Post& p : posts) {
                if (*p.level > 0 && *p.expiry <= now_) {
                    addEvent(m, 3, std::string(p.role) + "," + std::to_string(*p.level));
                    *p.level = 0;
                }
            }
            saveManager(m);
        }
    }

    void birthday(Wrestler& w) {
        ++w.age;
        w.qtThisYear = 0;
        w.nextBirthday += yearSeconds();
        Manager owner = managerById(w.managerId).value_or(Manager{});
        if (w.age >= 34) {
            int drop = rng_.range(1, 3);
            w.agingPenalty = std::min(60.0, w.agingPenalty + drop);
            addHistory(w.id, 10, ShortNumber(w.agingPenalty));
            addEvent(owner, 4,
                     w.name + "," + std::to_string(w.age + w.cryoCount) + "," + std::to_string(drop) +
                         ",0,0,0," + newsPicture(w));
        }
        addHistory(w.id, 1, snapshot(w));
        if (rng_.chance(0.06)) {
            int k = rng_.range(0, kSkillCount - 1);
            if (w.age < 30) {
                int amount = rng_.range(3, 10);
                w.skillsOriginal[k] = std::min(99, w.skillsOriginal[k] + amount);
                w.skills[k] = w.skillsOriginal[k];
                addHistory(w.id, 6, std::to_string(k + 1) + "," + std::to_string(amount));
                addEvent(owner, 5,
                         w.name + "," + std::to_string(k + 1) + "," + newsPicture(w) + "," +
                             std::to_string(amount));
            } else if (w.age > 32) {
                int amount = rng_.range(3, 10);
                w.skills[k] = std::max(1, w.skills[k] - amount);
                addHistory(w.id, 7, std::to_string(k + 1) + ",-" + std::to_string(amount));
                addEvent(owner, 6,
                         w.name + "," + std::to_string(k + 1) + "," + newsPicture(w) + ",-" +
                             std::to_string(amount));
            }
        }
        double chance = w.age >= 36 && w.age >= w.noRetireUntilAge ? (w.age - 35) * 0.12 : 0;
        if (hasTrait(w, 10)) chance *= 2;
        if (chance > 0 && rng_.chance(chance)) retire(w, owner);
    }

    void retire(Wrestler& w, const Manager& owner) {
        w.status = kRetired;
        w.sponsorshipId = 0;
        w.ignoreEnergy = false;
        addHistory(w.id, 2, "");
        addEvent(owner, 1,
                 w.name + "," + std::to_string(w.age + w.cryoCount) + "," + ShortNumber(w.ratingPoints) +
                     "," + std::to_string(w.wins) + "," + std::to_string(w.losses) + "," + newsPicture(w));
    }

    void tickImpl() {
        int64_t k = weekIndex(now_);
        std::string ws = metaGet("week");
        if (ws.empty()) {
            if (!tournamentOfWeek(k)) createTournament(k);
            metaSet("week", std::to_string(k));
            metaSet("day", std::to_string(dayIndex(now_)));
            ensureEpicRookie();
            ws = std::to_string(k);
        }
        int64_t week = std::atoll(ws.c_str());
        int guard = 0;
        while (week < k) {
            if (auto t = tournamentOfWeek(week)) {
                progressTournament(*t, weekStart(week + 1) - 1);
                while (t->stillActive) {  // a week always ends with its tournament decided
                    if (t->currentRound == 0)
                        drawBracket(*t);
                    else
                        fightRound(*t, weekStart(week + 1) - 1);
                }
            }
            weeklyResults(week);
            ensureEpicRookie();
            replenishHouseStables();
            ++week;
            if (++guard >= 3 && week < k) week = k;  // after a long pause the empty weeks are skipped
            if (!tournamentOfWeek(week)) createTournament(week);
            metaSet("week", std::to_string(week));
        }
        if (auto t = tournamentOfWeek(k)) progressTournament(*t, now_);
        int64_t d = dayIndex(now_);
        int64_t ds = std::atoll(metaGet("day").c_str());
        if (ds < d) {
            dailyTick();
            metaSet("day", std::to_string(d));
        }
        expireStaff();
        Stmt st = db_.prepare("SELECT id FROM wrestlers WHERE status = 0 AND next_birthday <= ? LIMIT 500");
        st.bind(1, now_);
        std::vector<int64_t> due;
        while (st.step()) due.push_back(st.i64(0));
        for (int64_t id : due) {
            auto w = wrestlerById(id);
            if (!w) continue;
            if (w->nextBirthday + 20 * yearSeconds() < now_) w->nextBirthday = now_ - yearSeconds() + 1;
            while (w->status == kActive && w->nextBirthday <= now_) birthday(*w);
            saveWrestler(*w);
        }
    }

    // ---- request parameters ----
    struct Query {
        const Params& p;
        std::string get(const std::string& key) const {
            auto it = p.find(key);
            if (it != p.end()) return it->second;
            std::string lk = lower(key);
            for (const auto& [k, v] : p)
                if (lower(k) == lk) return v;
            return {};
        }
        bool has(const std::string& key) const {
            if (p.count(key)) return true;
            std::string lk = lower(key);
            for (const auto& kv : p)
                if (lower(kv.first) == lk) return true;
            return false;
        }
        // A whole decimal number, or nothing when the text is not one.
        std::optional<int64_t> integer(const std::string& key) const {
            std::string v = get(key);
            if (v.empty() || v.size() > 18) return std::nullopt;
            size_t i = v[0] == '-' ? 1 : 0;
            if (i == v.size()) return std::nullopt;
            for (size_t k = i; k < v.size(); ++k)
                if (v[k] < '0' || v[k] > '9') return std::nullopt;
            return std::atoll(v.c_str());
        }
    };

    static bool validKey(const std::string& key) {
        if (key.empty() || key.size() > 128) return false;
        for (char c : key)
            if (c < 0x21 || c > 0x7E) return false;
        return true;
    }

    // The signed-in manager named by "ManagerID", or nothing.
    std::optional<Manager> caller(const Query& q) {
        std::string key = q.get("ManagerID");
        if (!validKey(key)) return std::nullopt;
        return managerByKey(key);
    }

    std::optional<Wrestler> ownWrestler(const Manager& m, std::optional<int64_t> id,
                                        bool allowRetired = false) {
        if (!id) return std::nullopt;
        auto w = wrestlerById(*id);
        if (!w || w->managerId != m.id) return std::nullopt;
        if (w->status == kActive || (allowRetired && w->status == kRetired)) return w;
        return std::nullopt;
    }

    int activeCount(int64_t managerId) {
        Stmt st = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = 0");
        st.bind(1, managerId);
        return st.step() ? st.i32(0) : 0;
    }

    // ---- the manager record ----
    json managerJson(const Manager& m) {
        std::array<int, 6> aff{};
        Stmt st = db_.prepare(
            "SELECT affinity, COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = 0 GROUP BY affinity");
        st.bind(1, m.id);
        while (st.step()) {
            int a = st.i32(0);
            if (a >= 1 && a <= 5) aff[a] = st.i32(1);
        }
        json j = staffJson(m);
        j["ManagerID"] = m.key;
        j["ManagerName"] = m.name;
        j["Credits"] = m.credits;
        j["Bucks"] = m.bucks;
        j["InstantRecoveries"] = m.instantRecoveries;
        j["QuorvaneEnergy"] = m.quorvaneEnergy;
        j["AffinityRed"] = aff[1];
        j["AffinityGreen"] = aff[2];
        j["AffinityBlue"] = aff[3];
        j["AffinityYellow"] = aff[4];
        j["AffinityWild"] = aff[5];
        j["BestWeek"] = m.bestWeek;
        j["WeeklyCredits"] = m.weeklyCredits;
        j["Ranking"] = m.ranking;
        j["RatedApp"] = m.ratedApp;
        j["RecoveryID"] = m.recoveryId;
        j["MaxWrestlers"] = m.maxWrestlers;
        j["Rookie"] = m.rookie;
        return j;
    }

    json friendRow(const Manager& m) {
        return json{{"ManagerName", m.name},
                    {"WeeklyCredits", m.weeklyCredits},
                    {"Ranking", m.ranking},
                    {"MinutesSinceLastLogin", std::max<int64_t>(0, (now_ - m.lastUsed) / 60)}};
    }

    json friendsList(const Manager& m) {
        json rows = json::array();
        rows.push_back(friendRow(m));
        for (const Manager& f : queryManagers(
                 "WHERE id IN (SELECT friend_id FROM friends WHERE manager_id = ?) ORDER BY ranking", {m.id}))
            rows.push_back(friendRow(f));
        return rows;
    }

    json tournamentJson(const Tournament& t) {
        return json{
            {"TournamentID", t.id},
            {"Entries", entryCount(t.id)},
            {"EntryFee", t.entryFee},
            {"CurrentRound", t.currentRound},
            {"WinsForFirst", t.winsForFirst},
            {"StillActive", t.stillActive},
            {"StartDate", FormatDate(t.startDate)},
            {"EntryCutoffDate", FormatDate(t.cutoff)},
            {"LastRoundTime", t.lastRoundTime > 0 ? FormatDate(t.lastRoundTime) : std::string(kNoDate)}};
    }

    json entryJson(const Entry& e, const Manager& owner) {
        return json{{"TournamentResultID", e.id},
                    {"TournamentID", e.tournamentId},
                    {"WrestlerID", e.wrestlerId},
                    {"ManagerID", owner.key},
                    {"Wins", e.wins},
                    {"WinsForFirst", e.winsForFirst},
                    {"CreditsWon", e.creditsWon},
                    {"StillActive", e.stillActive},
                    {"BracketNumber", e.bracket}};
    }

    json eventJson(Stmt& st) {
        return json{{"ManagerEventID", st.i64(0)},
                    {"EventID", st.i32(1)},
                    {"EventDate", FormatDate(st.i64(2))},
                    {"Details", st.text(3)}};
    }

    Reply loadManager(const Query& q) {
        std::string key = q.get("ManagerID");
        if (!validKey(key)) return jsonReply(errorJson("ManagerID is missing or malformed"), 400);
        json reply;
        reply["MinimumClientVersion"] = kMinimumClientVersion;
        reply["Meta"] = "grapple-server";
        reply["ServerDateTime"] = FormatDate(now_);
        auto m = managerByKey(key);
        if (!m) {
            reply["Manager"] = json{{"ManagerName", "CREATE_NEW"}};
            return jsonReply(reply);
        }
        int64_t today = dayIndex(now_);
        if (m->lastDailyDay < today) {
            m->lastDailyDay = today;
            m->credits += 50;
            m->weeklyCredits += 50;
            addEvent(*m, 7, "");
        }
        m->lastUsed = now_;
        saveManager(*m);
        reply["Manager"] = managerJson(*m);
        json wrestlers = json::array(), cards = json::array();
        for (Wrestler& w : queryWrestlers("WHERE manager_id = ? AND status = 0 ORDER BY id", {m->id})) {
            accrueEnergy(w);
            wrestlers.push_back(wrestlerJson(w, m->name));
            for (const Card& c : wrestlerCards(w.id)) cards.push_back(cardJson(c, true));
        }
        reply["Wrestlers"] = wrestlers;
        reply["AllWrestlerCards"] = cards;
        json mcards = json::array();
        for (const Card& c : managerCards(m->id)) mcards.push_back(cardJson(c, false));
        reply["AllManagerCards"] = mcards;
        reply["AllManagerFriends"] = friendsList(*m);
        json events = json::array();
        Stmt st = db_.prepare(
            "SELECT id, event_id, date, details FROM manager_events WHERE manager_id = ? AND is_read = 0 "
            "ORDER BY id");
        st.bind(1, m->id);
        while (st.step()) events.push_back(eventJson(st));
        reply["ManagerEvents"] = events;
        json results = json::array();
        if (auto t = tournamentOfWeek(weekIndex(now_))) {
            reply["ActiveTournament"] = tournamentJson(*t);
            for (const Entry& e : entries(t->id))
                if (e.managerId == m->id) results.push_back(entryJson(e, *m));
        } else {
            reply["ActiveTournament"] = nullptr;
        }
        reply["TournamentResults"] = results;
        Stmt rc = db_.prepare("SELECT COUNT(*) FROM wrestlers WHERE manager_id = ? AND status = 2");
        rc.bind(1, m->id);
        reply["RecruitedWrestlerCount"] = rc.step() ? rc.i64(0) : 0;
        return jsonReply(reply);
    }

    Reply createManager(const Query& q) {
        std::string key = q.get("ManagerID");
        std::string name = q.get("ManagerName");
        if (!validKey(key)) return jsonReply(false, 400);
        if (!checkName(name, 4, 20).empty()) return jsonReply(false, 400);
        if (managerByKey(key)) return jsonReply(false, 409);
        if (managerByName(name)) return jsonReply(false);
        Manager m;
        m.key = key;
        m.name = name;
        do {
            m.recoveryId = RandomRecoveryId(rng_);
        } while (!queryManagers("WHERE recovery = ?", {m.recoveryId}).empty());
        m.credits = 1000;
        m.bucks = 100;
        m.instantRecoveries = 1;
        m.maxWrestlers = 5;
        m.rookie = true;
        m.created = now_;
        m.lastUsed = now_;
        m.lastDailyDay = dayIndex(now_);
        saveManager(m);
        starterStable(m);
        addEvent(m, 10,
                 "Welcome to the ring!,Your three wrestlers are ready for their first matches.,"
                 "Every win earns credits; the store turns them into recruits.,Good luck!");
        updateRankings();
        return jsonReply(true);
    }

    // Three wrestlers, the first of Diamond quality, and a bonus of each kind to begin with.
    void starterStable(Manager& m) {
        double averages[] = {61, 48, 45};
        for (double avg : averages) {
            Wrestler w = newWrestler(m.id, avg + rng_.range(0, 2), rng_.range(19, 23));
            saveWrestler(w);
            addHistory(w.id, 0, snapshot(w));
        }
        addManagerCard(m.id, 2, 1, BonusPercent(rng_, 1));
        addManagerCard(m.id, 3, 1, BonusPercent(rng_, 1));
        addManagerCard(m.id, 3, 2, BonusPercent(rng_, 2));
    }

    // ---- matches asked for by the manager ----
    bool hasRecoveryCard(const Wrestler& w, int64_t* cardId = nullptr) {
        for (const Card& c : wrestlerCards(w.id))
            if (c.type == 1) {
                if (cardId) *cardId = c.id;
                return true;
            }
        return false;
    }

    // Takes what lets the wrestler into the ring now: attached energy, an energy point, his own
    // recovery card, or (single matches only) one of the manager's instant recoveries.
    bool spendEnergy(Wrestler& w, Manager& m, bool allowManagerRecovery) {
        accrueEnergy(w);
        if (w.ignoreEnergy) {
            if (++w.energyMatches >= 75) {
                w.energyMatches = 0;
                ++w.age;
            }
            return true;
        }
        if (w.timeEnergy > 0) {
            if (w.timeEnergy >= kMaxEnergy) w.energyRef = now_;
            --w.timeEnergy;
            return true;
        }
        int64_t cardId = 0;
        if (hasRecoveryCard(w, &cardId)) {
            deleteWrestlerCard(cardId);
            return true;
        }
        if (allowManagerRecovery && m.instantRecoveries > 0) {
            --m.instantRecoveries;
            return true;
        }
        return false;
    }

    // After the bout: single-use cards are gone, a sponsorship stays while he keeps winning.
    void settleCards(Wrestler& w, const SideCards& cards, bool won) {
        if (cards.wrestlerCard) deleteWrestlerCard(cards.wrestlerCard->id);
        if (cards.managerCard) deleteManagerCard(cards.managerCard->id);
        if (cards.sponsorship && !won) {
            if (w.sponsorshipId > 0)
                deleteWrestlerCard(w.sponsorshipId);
            else if (w.sponsorshipId < 0)
                deleteManagerCard(-w.sponsorshipId);
            w.sponsorshipId = 0;
        }
    }

    Fought requestedMatch(Manager& m, Wrestler& w, const SideCards& cards) {
        saveManager(m);  // the bout reads the manager afresh
        Wrestler opp = pickOpponent(w);
        Fought f = fight(w, opp, cards, MatchKind::kRequested);
        m = managerById(m.id).value_or(m);  // fight() paid the credits
        settleCards(w, cards, f.winner == 0);
        if (w.matches() >= 10 && m.rookie) {
            m.rookie = false;
        }
        saveWrestler(w);
        if (opp.id) saveWrestler(opp);
        saveManager(m);
        updateRankings();
        return f;
    }

    Reply lookingForMatch(const Query& q) {
        auto m = caller(q);
        if (!m) return textReply("-1", 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"));
        if (!w) return textReply("-1", 404);
        auto sp = q.integer("SponsorshipID"), wc = q.integer("WrestlerCardID"),
             mc = q.integer("ManagerCardID");
        if ((q.has("SponsorshipID") && !sp) || (q.has("WrestlerCardID") && !wc) ||
            (q.has("ManagerCardID") && !mc))
            return textReply("-2", 400);
        SideCards cards;
        std::vector<Card> own = wrestlerCards(w->id), mgr = managerCards(m->id);
        int64_t sponsorship = sp.value_or(0);
        if (sponsorship > 0) {
            for (const Card& c : own)
                if (c.id == sponsorship && c.type == 2) cards.sponsorship = c;
            if (!cards.sponsorship) return textReply("-2", 400);
        } else if (sponsorship < 0) {
            for (const Card& c : mgr)
                if (c.id == -sponsorship && c.type == 2) cards.sponsorship = c;
            if (!cards.sponsorship) return textReply("-2", 400);
        }
        if (wc.value_or(0) != 0) {
            for (const Card& c : own)
                if (c.id == *wc && c.type == 3) cards.wrestlerCard = c;
            if (!cards.wrestlerCard) return textReply("-2", 400);
        }
        if (mc.value_or(0) != 0) {
            for (const Card& c : mgr)
                if (c.id == *mc && (c.type == 3 || c.type == 5)) cards.managerCard = c;
            if (!cards.managerCard) return textReply("-2", 400);
        }
        if (!spendEnergy(*w, *m, true)) return textReply("-2", 409);
        w->sponsorshipId = sponsorship;
        Fought f = requestedMatch(*m, *w, cards);
        return textReply(std::to_string(f.rowId));
    }

    json matchResultJson(int64_t rowId) {
        Stmt st = db_.prepare("SELECT details, wrestler_id, ranking_before FROM matches WHERE id = ?");
        st.bind(1, rowId);
        if (!st.step()) return nullptr;
        return json{{"MatchDetails", st.text(0)}, {"WrestlerID", st.i64(1)}, {"WrestlerRanking", st.i64(2)}};
    }

    Reply lookingForCompletedMatch(const Query& q) {
        auto wid = q.integer("WrestlerID"), rid = q.integer("LookingForMatchID");
        if (!wid || !rid || *rid <= 0) return jsonReply(nullptr, 400);
        Stmt st = db_.prepare("SELECT id FROM matches WHERE id = ? AND wrestler_id = ? AND request_id = ?");
        st.bind(1, *rid).bind(2, *wid).bind(3, *rid);
        if (!st.step()) return jsonReply(nullptr, 404);
        return jsonReply(json{{"MatchResult", matchResultJson(*rid)}});
    }

    // Cards Wrestle All picks for each wrestler: his sponsorship in force or the best one, his
    // best match bonus, and the best of the manager's bonuses still unused.
    SideCards bestCards(const Wrestler& w, std::vector<Card>& managerPool) {
        SideCards s;
        std::vector<Card> own = wrestlerCards(w.id);
        Card current = sponsorshipCard(w);
        if (current.type == 2) {
            s.sponsorship = current;
        } else {
            for (const Card& c : own)
                if (c.type == 2 && (!s.sponsorship || c.params > s.sponsorship->params)) s.sponsorship = c;
            if (!s.sponsorship)
                for (const Card& c : managerPool)
                    if (c.type == 2 && (!s.sponsorship || c.params > s.sponsorship->params))
                        s.sponsorship = c;
        }
        for (const Card& c : own)
            if (c.type == 3 && (!s.wrestlerCard || c.params > s.wrestlerCard->params)) s.wrestlerCard = c;
        size_t best = managerPool.size();
        for (size_t i = 0; i < managerPool.size(); ++i)
            if (managerPool[i].type == 3 &&
                (best == managerPool.size() || managerPool[i].params > managerPool[best].params))
                best = i;
        if (best < managerPool.size()) {
            s.managerCard = managerPool[best];
            managerPool.erase(managerPool.begin() + static_cast<long>(best));
        }
        if (s.sponsorship && s.sponsorship->ownerId == w.managerId && current.type != 2) {
            // A manager's sponsorship goes to one wrestler only.
            int64_t id = s.sponsorship->id;
            managerPool.erase(std::remove_if(managerPool.begin(), managerPool.end(),
                                             [&](const Card& c) { return c.id == id; }),
                              managerPool.end());
        }
        return s;
    }

    Reply bulkMatch(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        std::vector<Card> pool = managerCards(m->id);
        std::string ids;
        for (Wrestler& w : queryWrestlers("WHERE manager_id = ? AND status = 0 ORDER BY id", {m->id})) {
            accrueEnergy(w);
            if (!(w.ignoreEnergy || w.timeEnergy > 0 || hasRecoveryCard(w))) continue;
            SideCards cards = bestCards(w, pool);
            if (!spendEnergy(w, *m, false)) continue;
            if (cards.sponsorship) {
                const Card& c = *cards.sponsorship;
                bool own = false;
                for (const Card& oc : wrestlerCards(w.id))
                    if (oc.id == c.id && oc.type == 2) own = true;
                w.sponsorshipId = own ? c.id : -c.id;
            }
            Fought f = requestedMatch(*m, w, cards);
            ids += std::to_string(f.rowId) + ",";
        }
        return jsonReply(ids);
    }

    Reply bulkCompletion(const Query& q) {
        json list = json::array();
        std::stringstream ss(q.get("IDList"));
        std::string piece;
        int count = 0;
        while (std::getline(ss, piece, ',') && count < 64) {
            if (piece.empty() || piece.size() > 18 ||
                piece.find_first_not_of("0123456789") != std::string::npos)
                continue;
            ++count;
            Stmt st = db_.prepare("SELECT id FROM matches WHERE id = ? AND request_id = id");
            st.bind(1, static_cast<int64_t>(std::atoll(piece.c_str())));
            if (st.step()) list.push_back(matchResultJson(std::atoll(piece.c_str())));
        }
        return jsonReply(list);
    }

    // ---- one wrestler ----
    static Reply done(bool ok, int failStatus = 400) { return jsonReply(ok, ok ? 200 : failStatus); }

    Reply fireWrestler(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"));
        if (!w) return jsonReply(errorJson("Unknown wrestler"), 404);
        if (w->matches() >= 200) {
            retire(*w, *m);
            saveWrestler(*w);
        } else {
            Stmt a = db_.prepare("DELETE FROM wrestler_cards WHERE wrestler_id = ?");
            a.bind(1, w->id);
            a.step();
            Stmt b = db_.prepare("DELETE FROM wrestlers WHERE id = ?");
            b.bind(1, w->id);
            b.step();
        }
        updateRankings();
        return done(true);
    }

    Reply getMatches(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(json::array(), 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"), true);
        if (!w) return jsonReply(json::array(), 404);
        Stmt st = db_.prepare(
            "SELECT id, start, opponent_name, opponent_picture, opponent_rating, mini_details, result, "
            "request_id, length, "
            "ranking_before FROM matches WHERE wrestler_id = ? ORDER BY id DESC LIMIT 20");
        st.bind(1, w->id);
        json list = json::array();
        while (st.step())
            list.push_back(json{{"MatchHistoryID", st.i64(0)},
                                {"MatchStart", FormatDate(st.i64(1))},
                                {"OpponentName", st.text(2)},
                                {"OpponentPicture", st.text(3)},
                                {"OpponentRating", st.f64(4)},
                                {"MiniDetails", st.text(5)},
                                {"Result", st.i32(6)},
                                {"LookingForMatchID", st.i64(7)},
                                {"MatchLength", st.i32(8)},
                                {"WrestlerRanking", st.i64(9)}});
        return jsonReply(list);
    }

    Reply getMatch(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"), true);
        auto id = q.integer("MatchHistoryID");
        if (!w || !id) return jsonReply(errorJson("Unknown match"), 404);
        Stmt st = db_.prepare("SELECT id FROM matches WHERE id = ? AND wrestler_id = ?");
        st.bind(1, *id).bind(2, w->id);
        if (!st.step()) return jsonReply(errorJson("Unknown match"), 404);
        return jsonReply(json{{"MatchResult", matchResultJson(*id)}});
    }

    Reply renameWrestler(const Query& q) {
        const Reply refused = textReply("\"Notable\"", 409);
        auto m = caller(q);
        if (!m) return refused;
        auto w = ownWrestler(*m, q.integer("Wrestlerid"));
        if (!w) return refused;
        std::string name = q.get("NewName");
        if (!checkName(name, 4, 30).empty()) return refused;
        if (w->ratingPoints < 10 || now_ - w->lastNameChange < kRenameSeconds) return refused;
        if (wrestlerNameTaken(name, w->id)) return refused;
        w->name = name;
        w->lastNameChange = now_;
        saveWrestler(*w);
        return done(true);
    }

    Reply historyByName(const Query& q) {
        auto owner = managerByName(q.get("ManagerName"));
        json list = json::array();
        if (!owner) return jsonReply(list);
        auto ws = queryWrestlers("WHERE manager_id = ? AND name_lc = ? AND status IN (0, 1) LIMIT 1",
                                 {owner->id, lower(q.get("WrestlerName"))});
        if (ws.empty()) return jsonReply(list);
        Stmt st = db_.prepare(
            "SELECT event_id, date, details FROM wrestler_history WHERE wrestler_id = ? ORDER BY id DESC "
            "LIMIT 200");
        st.bind(1, ws.front().id);
        while (st.step())
            list.push_back(
                json{{"EventID", st.i32(0)}, {"EventDate", FormatDate(st.i64(1))}, {"Details", st.text(2)}});
        return jsonReply(list);
    }

    Reply enterQuorvania(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(-1, 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"));
        auto t = tournamentOfWeek(weekIndex(now_));
        if (!w || !t) return jsonReply(-1, 404);
        bool open = t->currentRound == 0 && now_ < t->cutoff && entryCount(t->id) < kMaxEntries;
        bool entered = false;
        for (const Entry& e : entries(t->id))
            if (e.wrestlerId == w->id) entered = true;
        if (!open || entered || m->credits < t->entryFee) return jsonReply(-1, 409);
        m->credits -= t->entryFee;
        saveManager(*m);
        addEntry(*t, *w);
        return jsonReply(0);
    }

    // Chance that one session raises a skill (by its best value) or the hit points.
    static double skillTrainChance(int v) {
        return v <= 50 ? 0.7 : v <= 60 ? 0.55 : v <= 70 ? 0.4 : v <= 80 ? 0.3 : v <= 90 ? 0.2 : 0.1;
    }
    static double hpTrainChance(int v) {
        return v <= 95 ? 1.0 : v <= 105 ? 0.65 : v <= 115 ? 0.3 : v <= 125 ? 0.15 : v <= 135 ? 0.04 : 0.01;
    }

    Reply trainWrestler(const Query& q) {
        json refused = json::array({-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        auto m = caller(q);
        if (!m) return jsonReply(refused, 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"), true);
        auto n = q.integer("TrainCount");
        if (!w || !n || (*n != 1 && *n != 2 && *n != 5 && *n != 10)) return jsonReply(refused, 400);
        int sessions = static_cast<int>(*n);
        int careerLeft = w->maxQt - w->currentQt;
        int yearLeft = std::min(30 - w->qtThisYear, careerLeft);
        if (sessions > careerLeft || sessions > yearLeft ||
            m->credits < static_cast<int64_t>(kSessionPrice) * sessions)
            return jsonReply(refused, 409);
        std::array<int, 13> gains{};
        for (int s = 0; s < sessions; ++s) {
            for (int k = 0; k < kSkillCount; ++k) {
                if (rng_.chance(skillTrainChance(w->skillsOriginal[k])) && w->skillsOriginal[k] < 99) {
                    ++w->skillsOriginal[k];
                    w->skills[k] = w->skillsOriginal[k];
                    ++gains[static_cast<size_t>(k)];
                }
            }
            if (rng_.chance(hpTrainChance(w->hitPoints))) {
                ++w->hitPoints;
                ++gains[12];
            }
        }
        w->currentQt += sessions;
        w->qtThisYear += sessions;
        m->credits -= static_cast<int64_t>(kSessionPrice) * sessions;
        std::string d = std::to_string(sessions);
        for (int g : gains) d += "," + std::to_string(g);
        addHistory(w->id, 11, d);
        saveWrestler(*w);
        saveManager(*m);
        json out = json::array();
        for (int g : gains) out.push_back(g);
        return jsonReply(out);
    }

    Reply updateIllegal(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"));
        std::string v = q.get("NewValue");
        if (!w || (v != "0" && v != "1")) return jsonReply(errorJson("Unknown wrestler or value"), 400);
        w->illegalEnabled = v == "1";
        saveWrestler(*w);
        return done(true);
    }

    static int64_t comebackPrice(int n) {
        if (n < 1) return 25000;
        if (n == 1) return 50000;
        if (n == 2) return 100000;
        return 200000 + static_cast<int64_t>(n - 3) * 100000;
    }

    Reply unRetire(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        auto id = q.integer("WrestlerID");
        auto w = id ? wrestlerById(*id) : std::nullopt;
        if (!w || w->managerId != m->id || w->status != kRetired)
            return jsonReply(errorJson("No such retired wrestler"), 404);
        int64_t price = comebackPrice(w->comebackCount);
        if (m->credits < price || activeCount(m->id) >= m->maxWrestlers) return done(false, 409);
        m->credits -= price;
        w->status = kActive;
        ++w->comebackCount;
        w->noRetireUntilAge = w->age + 2;
        w->timeEnergy = kMaxEnergy;
        w->energyRef = now_;
        w->nextBirthday = now_ + yearSeconds();
        addHistory(w->id, 12, "");
        saveWrestler(*w);
        saveManager(*m);
        updateRankings();
        return done(true);
    }

    Reply antiAge(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"), true);
        if (!w) return jsonReply(errorJson("Unknown wrestler"), 404);
        int64_t price = 25000 + static_cast<int64_t>(w->cryoCount) * 25000;
        if (w->age <= 18 || m->credits < price) return done(false, 409);
        m->credits -= price;
        --w->age;
        ++w->cryoCount;
        addHistory(w->id, 13, "");
        saveWrestler(*w);
        saveManager(*m);
        return done(true);
    }

    // ---- manager, friends, history ----
    Reply wrestlersFromManager(const Query& q) {
        json list = json::array();
        auto owner = managerByName(q.get("ManagerName"));
        if (!owner) return jsonReply(list);
        for (const Wrestler& w :
             queryWrestlers("WHERE manager_id = ? AND status = 0 ORDER BY id", {owner->id}))
            list.push_back(wrestlerJson(w, owner->name));
        return jsonReply(list);
    }

    Reply addFriend(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(json::array(), 404);
        auto f = managerByName(q.get("FriendName"));
        if (!f || f->isHouse || f->id == m->id) return jsonReply(json::array());
        Stmt st = db_.prepare("INSERT OR IGNORE INTO friends(manager_id, friend_id) VALUES(?, ?)");
        st.bind(1, m->id).bind(2, f->id);
        st.step();
        return jsonReply(friendsList(*m));
    }

    Reply clearEvents(const Query& q) {
        auto m = caller(q);
        auto last = q.integer("LastMessageRead");
        if (!m || !last) return jsonReply(errorJson("Unknown manager or event"), 400);
        Stmt st = db_.prepare("UPDATE manager_events SET is_read = 1 WHERE manager_id = ? AND id <= ?");
        st.bind(1, m->id).bind(2, *last);
        st.step();
        return done(true);
    }

    Reply rewardForRate(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        if (m->ratedApp) return done(false, 409);
        m->ratedApp = true;
        m->credits += 500;
        m->weeklyCredits += 500;
        saveManager(*m);
        return done(true);
    }

    Reply history(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        json weeks = json::array();
        Stmt st = db_.prepare(
            "SELECT id, event_id, date, details FROM manager_events WHERE manager_id = ? AND event_id = 8 "
            "ORDER BY id DESC LIMIT 200");
        st.bind(1, m->id);
        while (st.step()) weeks.push_back(eventJson(st));
        json hall = json::array();
        for (const Wrestler& w :
             queryWrestlers("WHERE manager_id = ? AND status = 1 ORDER BY wins DESC, id LIMIT 20", {m->id}))
            hall.push_back(wrestlerJson(w, m->name));
        return jsonReply(json{{"ManagerEvents", weeks}, {"HallOfFameWrestlers", hall}});
    }

    Reply epicRookie(const Query&) {
        ensureEpicRookie();
        auto r = queryWrestlers("WHERE status = 3 ORDER BY id DESC LIMIT 1", {});
        if (r.empty()) return jsonReply(nullptr, 404);
        json j = wrestlerJson(r.front(), "Undecided...");
        j["WrestlerID"] = 0;
        return jsonReply(j);
    }

    Reply recoverManager(const Query& q) {
        std::string id;
        for (char c : q.get("RecoveryID"))
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                id += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (id.size() != 10) return jsonReply(nullptr);
        auto v = queryManagers("WHERE recovery = ? AND is_house = 0", {id});
        if (v.empty()) return jsonReply(nullptr);
        return jsonReply(v.front().key);
    }

    Reply resetManager(const Query& q) {
        auto m = caller(q);
        if (!m || q.get("RecoveryID") != m->recoveryId) return textReply("false", 403);
        for (const char* sql : {"DELETE FROM wrestler_cards WHERE wrestler_id IN (SELECT id FROM wrestlers "
                                "WHERE manager_id = ?)",
                                "DELETE FROM tournament_results WHERE manager_id = ? AND tournament_id IN "
                                "(SELECT id FROM tournaments WHERE current_round = 0)",
                                "DELETE FROM wrestlers WHERE manager_id = ?",
                                "DELETE FROM manager_cards WHERE manager_id = ?"}) {
            Stmt st = db_.prepare(sql);
            st.bind(1, m->id);
            st.step();
        }
        m->credits = std::max<int64_t>(2000, (m->bestWeek + 1) / 2);
        m->instantRecoveries = 0;
        m->quorvaneEnergy = 0;
        m->trainerLevel = m->recruiterLevel = m->scoutLevel = 0;
        m->trainerExpiry = m->recruiterExpiry = m->scoutExpiry = 0;
        m->maxWrestlers = 5;
        m->rookie = true;
        saveManager(*m);
        updateRankings();
        return textReply("true");
    }

    Reply attachEnergy(const Query& q) {
        auto m = caller(q);
        if (!m) return textReply("false", 404);
        auto w = ownWrestler(*m, q.integer("WrestlerID"));
        if (!w || m->quorvaneEnergy <= 0) return textReply("false", 409);
        // Only one wrestler of a stable carries the energy at a time.
        Stmt st = db_.prepare(
            "UPDATE wrestlers SET ignore_energy = 0, energy_matches = 0 WHERE manager_id = ? AND id != ?");
        st.bind(1, m->id).bind(2, w->id);
        st.step();
        w->ignoreEnergy = true;
        w->energyMatches = 0;
        --m->quorvaneEnergy;
        saveWrestler(*w);
        saveManager(*m);
        return textReply("true");
    }

    // ---- world lists ----
    json wrestlerRows(const std::string& where, const std::vector<DbValue>& args) {
        json list = json::array();
        for (const Wrestler& w : queryWrestlers(where, args))
            list.push_back(wrestlerJson(w, managerName(w.managerId)));
        return list;
    }

    Reply worldList(const std::string& which, const Query& q) {
        if (which == "weeks") {
            json list = json::array();
            Stmt st = db_.prepare(
                "SELECT m.name, w.date, w.credits FROM weeks w JOIN managers m ON m.id = w.manager_id ORDER "
                "BY w.credits DESC, w.date LIMIT 20");
            while (st.step())
                list.push_back(st.text(0) + "~,~" + FormatDate(st.i64(1)).substr(0, 10) + "~,~" +
                               std::to_string(st.i64(2)));
            return jsonReply(list);
        }
        if (which == "managers") {
            json list = json::array();
            for (const Manager& m : queryManagers("WHERE is_house = 0 ORDER BY ranking LIMIT 50", {}))
                list.push_back(json{{"ManagerName", m.name},
                                    {"WeeklyCredits", m.weeklyCredits},
                                    {"Ranking", m.ranking},
                                    {"LastUsed", FormatDate(m.lastUsed)}});
            return jsonReply(list);
        }
        if (which == "top") return jsonReply(wrestlerRows("WHERE status = 0 ORDER BY ranking LIMIT 50", {}));
        if (which == "under22")
            return jsonReply(
                wrestlerRows("WHERE status = 0 AND age + cryo <= 22 ORDER BY ranking LIMIT 20", {}));
        if (which == "streaks")
            return jsonReply(
                wrestlerRows("WHERE status = 0 AND streak > 0 ORDER BY streak DESC, ranking LIMIT 20", {}));
        if (which == "skills") {
            json list = json::array();
            auto ws = queryWrestlers("WHERE status = 0", {});
            std::stable_sort(ws.begin(), ws.end(), [](const Wrestler& a, const Wrestler& b) {
                return a.skillSum() > b.skillSum();
            });
            for (size_t i = 0; i < ws.size() && i < 20; ++i)
                list.push_back(wrestlerJson(ws[i], managerName(ws[i].managerId)));
            return jsonReply(list);
        }
        // friends: the wrestlers of the manager and of his friends
        auto m = caller(q);
        if (!m) return jsonReply(json::array(), 404);
        return jsonReply(
            wrestlerRows("WHERE status = 0 AND (manager_id = ?1 OR manager_id IN (SELECT friend_id FROM "
                         "friends WHERE manager_id = ?1)) "
                         "ORDER BY ranking LIMIT 20",
                         {m->id}));
    }

    Reply record(const std::string& which) {
        json list = json::array();
        list.push_back(FormatDate(now_).replace(10, 1, " "));
        int place = 0;
        auto row = [&](const std::string& r) { list.push_back(r); };
        if (which == "wins" || which == "qwins") {
            std::string order = which == "wins" ? "wins" : "q_wins";
            for (const Wrestler& w : queryWrestlers(
                     "WHERE status IN (0, 1) AND " + order + " > 0 ORDER BY " + order + " DESC, id LIMIT 20",
                     {})) {
                std::string flag = w.status == kRetired ? "0" : "1";
                if (which == "wins")
                    row(std::to_string(++place) + "," + w.name + "," + flag + "," + managerName(w.managerId) +
                        "," + std::to_string(w.wins) + "," + std::to_string(w.losses));
                else
                    row(std::to_string(++place) + "," + w.name + "," + flag + "," + managerName(w.managerId) +
                        "," + std::to_string(w.quorvaniaWins) + "," + std::to_string(w.tourneyCount));
            }
        } else if (which == "number1") {
            for (const Wrestler& w : queryWrestlers(
                     "WHERE status IN (0, 1) AND days_no1 > 0 ORDER BY days_no1 DESC, id LIMIT 20", {}))
                row(w.name + "," + managerName(w.managerId) + "," +
                    std::to_string(static_cast<int>(std::floor(w.ratingPoints * 10))) + "," +
                    (w.status == kRetired ? "0" : "1") + "," + std::to_string(w.daysNumberOne));
        } else if (which == "champions") {
            Stmt st = db_.prepare(
                "SELECT t.id, t.start_date, t.champion FROM tournaments t WHERE t.champion > 0 ORDER BY t.id "
                "DESC LIMIT 20");
            std::vector<std::pair<int64_t, int64_t>> champs;
            while (st.step()) champs.push_back({st.i64(1), st.i64(2)});
            for (auto& [date, wid] : champs) {
                auto w = wrestlerById(wid);
                if (!w) continue;
                row(FormatDate(date).substr(0, 10) + "," + w->name + "," + managerName(w->managerId) + "," +
                    (w->status == kRetired ? "0" : "1"));
            }
        } else if (which == "20k" || which == "100k") {
            int64_t threshold = which == "20k" ? 20000 : 100000;
            Stmt st = db_.prepare(
                "SELECT m.id, m.name, COUNT(*), m.best_week FROM weeks w JOIN managers m ON m.id = "
                "w.manager_id "
                "WHERE w.credits >= ? GROUP BY m.id ORDER BY COUNT(*) DESC, m.best_week DESC LIMIT 20");
            st.bind(1, threshold);
            std::vector<std::tuple<int64_t, std::string, int64_t, int64_t>> rows;
            while (st.step()) rows.emplace_back(st.i64(0), st.text(1), st.i64(2), st.i64(3));
            for (auto& [id, name, count, best] : rows) {
                Stmt c = db_.prepare(
                    "SELECT COUNT(*) FROM tournaments t JOIN wrestlers w ON w.id = t.champion WHERE "
                    "w.manager_id = ?");
                c.bind(1, id);
                int64_t titles = c.step() ? c.i64(0) : 0;
                row(std::to_string(++place) + "," + name + "," + std::to_string(count) + "," +
                    std::to_string(titles) + "," + std::to_string(best));
            }
        } else if (which == "500") {
            Stmt st = db_.prepare(
                "SELECT manager_id, COUNT(*) FROM wrestlers WHERE status IN (0, 1) AND wins >= 500 GROUP BY "
                "manager_id "
                "ORDER BY COUNT(*) DESC LIMIT 20");
            std::vector<std::pair<int64_t, int64_t>> rows;
            while (st.step()) rows.push_back({st.i64(0), st.i64(1)});
            for (auto& [mid, count] : rows) {
                auto best = queryWrestlers(
                    "WHERE manager_id = ? AND status IN (0, 1) ORDER BY wins DESC LIMIT 1", {mid});
                if (best.empty()) continue;
                row(std::to_string(++place) + "," + managerName(mid) + "," + std::to_string(count) + "," +
                    best.front().name + "," + std::to_string(best.front().wins));
            }
        }
        return jsonReply(list);
    }

    // ---- tournament views ----
    Reply tourneyOpponent(const Query& q) {
        auto bracket = q.integer("BracketNumber"), wid = q.integer("WrestlerID"),
             tid = q.integer("TournamentID"), round = q.integer("CurrentRound");
        if (!bracket || !wid || !tid || !round) return jsonReply(nullptr, 400);
        auto t = tournamentOfWeek(weekIndex(now_));
        if (!t || t->id != *tid || *round < 1 || *round > t->winsForFirst) return jsonReply(nullptr, 404);
        std::vector<Entry> all = entries(t->id);
        const Entry* self = nullptr;
        for (const Entry& e : all)
            if (e.wrestlerId == *wid && e.bracket == *bracket) self = &e;
        if (!self) return jsonReply(nullptr, 404);
        int r = static_cast<int>(*round);
        int sibling = ((self->bracket - 1) >> (r - 1)) ^ 1;
        for (const Entry& e : all) {
            if (&e == self || ((e.bracket - 1) >> (r - 1)) != sibling) continue;
            if (!e.stillActive || e.wins < r - 1) continue;
            if (auto w = wrestlerById(e.wrestlerId)) {
                json j = wrestlerJson(*w, managerName(w->managerId));
                j["WrestlerID"] = *bracket;
                return jsonReply(j);
            }
        }
        return jsonReply(json{{"WrestlerID", *bracket}});  // a bye
    }

    std::optional<Tournament> lastTournamentWithBracket() {
        auto t = tournamentOfWeek(weekIndex(now_));
        if (t && t->currentRound > 0) return t;
        return tournamentOfWeek(weekIndex(now_) - 1);
    }

    Reply tourneyResults() {
        json list = json::array();
        auto t = lastTournamentWithBracket();
        if (!t) return jsonReply(list);
        std::vector<Entry> es = entries(t->id);
        std::stable_sort(es.begin(), es.end(),
                         [](const Entry& a, const Entry& b) { return a.wins > b.wins; });
        for (size_t i = 0; i < es.size() && list.size() < 8; ++i)
            if (auto w = wrestlerById(es[i].wrestlerId))
                list.push_back(wrestlerJson(*w, managerName(w->managerId)));
        return jsonReply(list);
    }

    Reply tourneyRemaining() {
        json list = json::array();
        auto t = tournamentOfWeek(weekIndex(now_));
        if (!t || t->currentRound == 0 || !t->stillActive) return jsonReply(list);
        int r = t->currentRound;
        std::map<int, Entry> byBlock;
        for (const Entry& e : entries(t->id, "AND still_active = 1 AND wins = ?", r - 1))
            byBlock[(e.bracket - 1) >> (r - 1)] = e;
        std::set<int> done;
        for (auto& [block, e] : byBlock) {
            int pair = block >> 1;
            if (done.count(pair)) continue;
            done.insert(pair);
            for (int b : {pair * 2, pair * 2 + 1}) {
                auto it = byBlock.find(b);
                std::optional<Wrestler> w =
                    it != byBlock.end() ? wrestlerById(it->second.wrestlerId) : std::nullopt;
                list.push_back(w ? wrestlerJson(*w, managerName(w->managerId)) : json::object());
            }
        }
        return jsonReply(list);
    }

    // ---- recruits, packs, staff and Bucks ----
    json recruitsOf(int64_t managerId) {
        json list = json::array();
        auto rs = queryWrestlers("WHERE manager_id = ? AND status = 2", {managerId});
        std::stable_sort(rs.begin(), rs.end(),
                         [](const Wrestler& a, const Wrestler& b) { return a.skillSum() > b.skillSum(); });
        for (const Wrestler& r : rs) list.push_back(recruitJson(r));
        return list;
    }

    Reply getRecruits(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(json::array(), 404);
        return jsonReply(recruitsOf(m->id));
    }

    Reply fireRecruits(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(errorJson("Unknown manager"), 404);
        std::stringstream ss(q.get("RecruitList"));
        std::string piece;
        int fired = 0;
        while (std::getline(ss, piece, '~')) {
            if (piece.empty() || piece.size() > 18 ||
                piece.find_first_not_of("0123456789") != std::string::npos)
                continue;
            Stmt st = db_.prepare("DELETE FROM wrestlers WHERE id = ? AND manager_id = ? AND status = 2");
            st.bind(1, static_cast<int64_t>(std::atoll(piece.c_str()))).bind(2, m->id);
            st.step();
            fired += db_.changes();
        }
        return jsonReply(fired);
    }

    Reply hireRecruit(const Query& q) {
        auto m = caller(q);
        if (!m) return textReply("false", 404);
        auto rs = queryWrestlers("WHERE manager_id = ? AND status = 2 AND name_lc = ? ORDER BY id LIMIT 1",
                                 {m->id, lower(q.get("RecruitName"))});
        if (rs.empty() || activeCount(m->id) >= m->maxWrestlers) return textReply("false", 409);
        Wrestler w = rs.front();
        w.status = kActive;
        w.timeEnergy = kMaxEnergy;
        w.energyRef = now_;
        w.nextBirthday = now_ + yearSeconds();
        w.created = now_;
        saveWrestler(w);
        addHistory(w.id, 0, snapshot(w));
        updateRankings();
        return textReply("true");
    }

    static int packGrade(const std::string& type) {
        if (type == "BRONZE") return 0;
        if (type == "SILVER") return 1;
        if (type == "GOLD") return 2;
        if (type == "DIAMOND") return 3;
        return -1;
    }
    static int packPrice(int grade) {
        static const int kPrice[] = {100, 250, 500, 2500};
        return kPrice[grade];
    }

    Reply openWrestlerPack(const Query& q) {
        auto m = caller(q);
        // The app takes any object for an opened pack: a refusal answers null.
        if (!m) return jsonReply(json(nullptr), 404);
        int grade = packGrade(q.get("PackType"));
        if (grade < 0) return jsonReply(json(nullptr), 400);
        if (m->credits < packPrice(grade)) return jsonReply(json(nullptr), 409);
        m->credits -= packPrice(grade);
        m->rookie = false;
        saveManager(*m);
        json fresh = json::array();
        for (int i = 0; i < 5; ++i) {
            Wrestler w = newWrestler(m->id, PackAverage(rng_, grade, m->recruiterLevel), rng_.range(18, 24));
            w.status = kRecruit;
            saveWrestler(w);
            fresh.push_back(recruitJson(w));
        }
        return jsonReply(json{{"RecruitedWrestlers", fresh}, {"AllRecruitedWrestlers", recruitsOf(m->id)}});
    }

    int cardQuality(int grade) {
        // Better packs lean to better cards.
        int roll = rng_.range(1, 100) + grade * 18;
        return roll <= 60 ? 1 : roll <= 90 ? 2 : roll <= 110 ? 3 : 4;
    }

    Reply openManagerPack(const Query& q) {
        auto m = caller(q);
        // The app takes any object for an opened pack: a refusal answers null.
        if (!m) return jsonReply(json(nullptr), 404);
        int grade = packGrade(q.get("PackType"));
        if (grade < 0) return jsonReply(json(nullptr), 400);
        if (m->credits < packPrice(grade)) return jsonReply(json(nullptr), 409);
        m->credits -= packPrice(grade);
        json cards = json::array();
        auto deal = [&](int type, int quality, int params) {
            Card c{0, m->id, type, quality, params};
            c.id = addManagerCard(m->id, type, quality, params);
            cards.push_back(cardJson(c, false));
        };
        int q1 = cardQuality(grade), q2 = cardQuality(grade), q3 = cardQuality(grade);
        deal(2, q1, BonusPercent(rng_, q1));
        deal(3, q2, BonusPercent(rng_, q2));
        deal(3, q3, BonusPercent(rng_, q3));
        int fourth = rng_.range(1, 100);
        int q4 = cardQuality(grade);
        if (fourth <= 12 && m->maxWrestlers < 8) {
            ++m->maxWrestlers;  // a roster spot opens at once; the card only tells of it
            Card c{0, m->id, 8, q4, 0};
            c.id = addManagerCard(m->id, 8, q4, 0);
            cards.push_back(cardJson(c, false));
            deleteManagerCard(c.id);
        } else if (fourth <= 40) {
            deal(6, q4, rng_.range(1, 3));
        } else if (fourth <= 50) {
            deal(5, q4, 0);
        } else {
            deal(3, q4, BonusPercent(rng_, q4));
        }
        saveManager(*m);
        return jsonReply(json{{"ManagerCards", cards}});
    }

    void hireStaff(Manager& m, int role, int level) {
        int64_t expiry = now_ + weekSeconds_;
        if (role == 1) {
            m.trainerLevel = level;
            m.trainerExpiry = expiry;
        }
        if (role == 2) {
            m.recruiterLevel = level;
            m.recruiterExpiry = expiry;
        }
        if (role == 3) {
            m.scoutLevel = level;
            m.scoutExpiry = expiry;
        }
    }

    Reply useStaffCard(const Query& q) {
        auto m = caller(q);
        // The app copies the staff levels of any object it gets: a refusal answers null, or the
        // levels in force when the card is not there (a second tap).
        if (!m) return jsonReply(json(nullptr), 404);
        auto id = q.integer("ManagerCardID");
        std::optional<Card> card;
        for (const Card& c : managerCards(m->id))
            if (id && c.id == *id && c.type == 6) card = c;
        if (!card || card->params < 1 || card->params > 3) return jsonReply(staffJson(*m), 404);
        hireStaff(*m, card->params, std::clamp(card->quality, 1, 4));
        deleteManagerCard(card->id);
        saveManager(*m);
        return jsonReply(staffJson(*m));
    }

    Reply useBucks(const Query& q) {
        auto m = caller(q);
        if (!m) return jsonReply(3, 404);
        std::string product = q.get("ProductIdentifier");
        struct Offer {
            const char* id;
            int price;
            int64_t credits;
        };
        static const Offer kOffers[] = {{"Credits_1000", 3, 1000},     {"Credits_10000", 30, 10000},
                                        {"Credits_50000", 150, 50000}, {"Credits_250000", 750, 250000},
                                        {"DiamondStaff", 50, 0},       {"QuorvaneEnergy", 50, 0}};
        const Offer* offer = nullptr;
        for (const Offer& o : kOffers)
            if (product == o.id) offer = &o;
        std::optional<Wrestler> capped;
        if (!offer && product.rfind("TrainingCap", 0) == 0) {
            Params idParam{{"WrestlerID", product.substr(11)}};
            Query inner{idParam};
            capped = ownWrestler(*m, inner.integer("WrestlerID"), true);
            if (!capped || capped->maxQt >= 120) return jsonReply(2, 400);
            static const Offer kCap{"TrainingCap", 5, 0};
            offer = &kCap;
        }
        if (!offer) return jsonReply(2, 400);
        if (m->bucks < offer->price) return jsonReply(1, 409);
        m->bucks -= offer->price;
        m->credits += offer->credits;
        if (product == "DiamondStaff")
            for (int role = 1; role <= 3; ++role) hireStaff(*m, role, 4);
        if (product == "QuorvaneEnergy") ++m->quorvaneEnergy;
        if (capped) {
            capped->maxQt += 10;
            saveWrestler(*capped);
        }
        saveManager(*m);
        return jsonReply(0);
    }
};

void GameImpl::tick() {
    if (now_ == lastTick_) return;  // the world's clock moves in whole seconds
    tickImpl();
    lastTick_ = now_;
}

Reply GameImpl::route(const std::string& method, const std::string& path, const Params& params) {
    Query q{params};
    struct Route {
        const char* method;
        std::function<Reply(GameImpl&, const Query&)> run;
    };
    // The lists and records that share one handler, told apart by the path.
    auto list = [](const char* which) {
        return [which](GameImpl& g, const Query& q) { return g.worldList(which, q); };
    };
    auto book = [](const char* which) {
        return [which](GameImpl& g, const Query&) { return g.record(which); };
    };
    // Paths as the app writes them, compared without regard to letter case.
    static const std::map<std::string, Route> routes = {
        {"/manager", {"GET", &GameImpl::loadManager}},
        {"/managercontroller/createmanager2", {"POST", &GameImpl::createManager}},
        {"/recruitcontroller/hirerecruit", {"POST", &GameImpl::hireRecruit}},
        {"/managerpackcontroller/usestaffcard", {"POST", &GameImpl::useStaffCard}},
        {"/wrestler/lookingformatch2", {"POST", &GameImpl::lookingForMatch}},
        {"/wrestler/lookingforcompletedmatch", {"POST", &GameImpl::lookingForCompletedMatch}},
        {"/wrestler/firewrestler", {"POST", &GameImpl::fireWrestler}},
        {"/wrestler/getmatches", {"GET", &GameImpl::getMatches}},
        {"/wrestler/getmatch", {"GET", &GameImpl::getMatch}},
        {"/wrestler/renamewrestler", {"POST", &GameImpl::renameWrestler}},
        {"/wrestler/gethistorybyname", {"GET", &GameImpl::historyByName}},
        {"/wrestler/enterquorvania", {"POST", &GameImpl::enterQuorvania}},
        {"/wrestler/trainwrestler", {"POST", &GameImpl::trainWrestler}},
        {"/wrestler/updateillegal", {"POST", &GameImpl::updateIllegal}},
        {"/wrestler/unretirewrestler", {"POST", &GameImpl::unRetire}},
        {"/wrestler/antiagewrestler", {"POST", &GameImpl::antiAge}},
        {"/wrestler/lookingforbulkmatch", {"POST", &GameImpl::bulkMatch}},
        {"/wrestler/lookingforcompletedbulkmatch", {"POST", &GameImpl::bulkCompletion}},
        {"/managercontroller/getwrestlersfrommanager", {"GET", &GameImpl::wrestlersFromManager}},
        {"/managercontroller/addfriendbyname", {"POST", &GameImpl::addFriend}},
        {"/managercontroller/clearmanagerevents", {"POST", &GameImpl::clearEvents}},
        {"/managercontroller/rewardforrate", {"POST", &GameImpl::rewardForRate}},
        {"/managercontroller/gethistory", {"GET", &GameImpl::history}},
        {"/managercontroller/getepicrookie", {"GET", &GameImpl::epicRookie}},
        {"/managercontroller/recovermanager", {"POST", &GameImpl::recoverManager}},
        {"/managercontroller/alltimeweeklycreditrecord", {"POST", list("weeks")}},
        {"/managercontroller/getworldleaders_topmanagers", {"GET", list("managers")}},
        {"/managercontroller/getworldleaders_topwrestlers", {"GET", list("top")}},
        {"/managercontroller/getworldleaders_topfriendwrestlers", {"GET", list("friends")}},
        {"/managercontroller/getworldleaders_topskillwrestlers", {"GET", list("skills")}},
        {"/managercontroller/getworldleaders_topunder22wrestlers", {"GET", list("under22")}},
        {"/managercontroller/getworldleaders_topstreakwrestlers", {"GET", list("streaks")}},
        {"/managercontroller/gettourneyopponent", {"GET", &GameImpl::tourneyOpponent}},
        {"/managercontroller/gettourneyresults",
         {"GET", [](GameImpl& g, const Query&) { return g.tourneyResults(); }}},
        {"/managercontroller/gettourneywrestlersremaining",
         {"GET", [](GameImpl& g, const Query&) { return g.tourneyRemaining(); }}},
        {"/managercontroller/assignquorvaneenergy", {"POST", &GameImpl::attachEnergy}},
        {"/managercontroller/resetmanager", {"POST", &GameImpl::resetManager}},
        {"/managercontroller/getrecruits", {"GET", &GameImpl::getRecruits}},
        {"/managercontroller/firerecruits", {"POST", &GameImpl::fireRecruits}},
        {"/managercontroller/usebucks", {"POST", &GameImpl::useBucks}},
        {"/wrestlerpackcontroller/openwrestlerpack", {"POST", &GameImpl::openWrestlerPack}},
        {"/managerpackcontroller/openmanagerpack", {"POST", &GameImpl::openManagerPack}},
        {"/managercontroller/getrecord_alltimewins", {"GET", book("wins")}},
        {"/managercontroller/getrecord_alltimequorvaniawins", {"GET", book("qwins")}},
        {"/managercontroller/getrecord_numberoneranked", {"GET", book("number1")}},
        {"/managercontroller/getrecord_quorvaniachampions", {"GET", book("champions")}},
        {"/managercontroller/getrecord_twentykcreditweeks", {"GET", book("20k")}},
        {"/managercontroller/getrecord_hundredkcreditweeks", {"GET", book("100k")}},
        {"/managercontroller/getrecord_500winwrestlers", {"GET", book("500")}},
    };
    auto it = routes.find(lower(path));
    if (it == routes.end()) return jsonReply(errorJson("Unknown path"), 404);
    if (method != it->second.method)
        return jsonReply(errorJson(std::string("Use ") + it->second.method), 405);
    return it->second.run(*this, q);
}

Reply GameImpl::handle(const std::string& method, const std::string& rawPath, const Params& params) {
    if (lower(rawPath).rfind("/api/", 0) != 0) return jsonReply(errorJson("Unknown path"), 404);
    std::string path = rawPath.substr(4);
    now_ = std::max(now_, clock_());  // the world's clock never runs backwards
    db_.begin();
    nextRng();
    tick();
    // A refused request changes nothing: only the clock's own work is kept.
    db_.exec("SAVEPOINT request");
    Reply r = route(method, path, params);
    if (r.status >= 400) db_.exec("ROLLBACK TO request");
    db_.exec("RELEASE request");
    db_.resetAll();
    db_.commit();
    return r;
}

Game::Game(GameOptions options, std::function<int64_t()> clock)
    : impl_(std::make_unique<GameImpl>(std::move(options),
                                       clock ? std::move(clock) : std::function<int64_t()>(SystemClock))) {}
Game::~Game() = default;

bool Game::open(std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->open(error);
}

Reply Game::handle(const std::string& method, const std::string& path, const Params& params) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (busy_ || !queue_.empty()) {
            Waiter me;
            queue_.push_back(&me);
            me.cv.wait(lock, [&] { return me.go; });  // handed the turn by the request before
        }
        busy_ = true;
    }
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
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) {
        busy_ = false;
    } else {
        Waiter* next = queue_.front();
        queue_.pop_front();
        next->go = true;
        next->cv.notify_one();
    }
    return reply;
}

}  // namespace grapple_server
