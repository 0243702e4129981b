/*
 * Creates managers and wrestlers, keeps their history and news, and takes wrestlers from recruit
 * to active to retired. New wrestlers come from newWrestler as unsaved objects; its callers here
 * save them first and then write the signing to the history, which needs the id. Everything
 * lasting sits in the world's store, and random values come from the world's one generator, so the
 * order of draws decides what a seed produces. News goes through addEvent, which drops it for
 * computer stables.
 */
#include "server/rules/Stables.h"

#include <algorithm>
#include <cmath>

#include "server/Content.h"
#include "server/MatchText.h"

namespace grapple_server {

// Whole hours turn into points and the rest stays on the clock. With timeEnergy 2, energyRef 1000
// and now 9000, the 8000 seconds give 2 points: energy becomes 4 and energyRef 8200, so the last
// 800 seconds count toward the next point.
void AccrueEnergy(Wrestler& w, int64_t now) {
    if (w.timeEnergy >= kMaxEnergy) {
        w.timeEnergy = kMaxEnergy;
        return;
    }
    // Without a positive energyRef no clock is running and nothing is gained; a now before the
    // reference gives nothing either.
    int64_t gained = w.energyRef > 0 ? (now - w.energyRef) / kEnergySeconds : 0;
    if (gained <= 0) return;
    w.timeEnergy = static_cast<int>(std::min<int64_t>(kMaxEnergy, w.timeEnergy + gained));
    w.energyRef = w.timeEnergy >= kMaxEnergy ? now : w.energyRef + gained * kEnergySeconds;
}

// The fields are the age with cryoCount added, wins, losses, the rating times ten rounded down
// (12.37 becomes 123), the original skills and the aging penalty.
std::string Snapshot(const Wrestler& w) {
    std::string s = std::to_string(w.age + w.cryoCount) + "," + std::to_string(w.wins) + "," +
                    std::to_string(w.losses) + "," +
                    std::to_string(static_cast<int>(std::floor(w.ratingPoints * 10)));
    for (int v : w.skillsOriginal) s += "," + std::to_string(v);
    s += "," + ShortNumber(w.agingPenalty);
    return s;
}

std::string NewsPicture(const Wrestler& w) {
    std::string p = w.picture;
    std::replace(p.begin(), p.end(), ',', '_');
    return p;
}

// The name is checked against the store alone, so save one wrestler before making the next, or two
// could get the same name.
Wrestler Stables::newWrestler(int64_t managerId, double average, int age) {
    Wrestler w = GenerateWrestler(w_.rng, average, age);
    w.name = uniqueWrestlerName(w.name);
    w.managerId = managerId;
    w.created = w_.time.now;
    w.energyRef = w_.time.now;
    w.timeEnergy = kMaxEnergy;
    w.nextBirthday = w_.time.now + w_.time.yearSeconds();
    w.ratingPoints = 0;
    return w;
}

// If Bo and Bo Jr. are taken, the result is Bo II. After X come plain numbers from 2 upward, until
// one is free.
std::string Stables::uniqueWrestlerName(const std::string& base) {
    static const char* const kSuffix[] = {"Jr.", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (!w_.store.wrestlerNameTaken(base)) return base;
    for (const char* s : kSuffix) {
        std::string n = base + " " + s;
        if (!w_.store.wrestlerNameTaken(n)) return n;
    }
    for (int i = 2;; ++i) {
        std::string n = base + " " + std::to_string(i);
        if (!w_.store.wrestlerNameTaken(n)) return n;
    }
}

Manager Stables::signUp(const std::string& key, const std::string& name) {
    int64_t now = w_.time.now;
    Manager m;
    m.key = key;
    m.name = name;
    do {
        m.recoveryId = RandomRecoveryId(w_.rng);
    } while (w_.store.recoveryIdTaken(m.recoveryId));
    m.credits = 1000;
    m.bucks = 100;
    m.instantRecoveries = 1;
    m.maxWrestlers = 5;
    m.rookie = true;
    m.created = now;
    m.lastUsed = now;
    m.lastDailyDay = w_.time.dayIndex(now);
    // Saved before anything that carries m.id: the wrestlers, the cards and the news.
    w_.store.saveManager(m);
    starterStable(m);
    addEvent(m, kNewsWelcome,
             "Welcome to the ring!,Your three wrestlers are ready for their first matches.,"
             "Every win earns credits; the store turns them into recruits.,Good luck!");
    w_.store.updateRankings();
    return m;
}

// Three wrestlers, the first of Diamond quality, and a bonus of each kind to begin with.
void Stables::starterStable(Manager& m) {
    double averages[] = {61, 48, 45};
    for (double avg : averages) {
        int age = w_.rng.range(19, 23);  // one draw a statement: the same order from any compiler
        Wrestler w = newWrestler(m.id, avg + w_.rng.range(0, 2), age);
        w_.store.saveWrestler(w);
        addHistory(w.id, kHistorySigned, Snapshot(w));
    }
    w_.store.addManagerCard(m.id, kCardSponsorship, 1, BonusPercent(w_.rng, 1));
    w_.store.addManagerCard(m.id, kCardMatchBonus, 1, BonusPercent(w_.rng, 1));
    w_.store.addManagerCard(m.id, kCardMatchBonus, 2, BonusPercent(w_.rng, 2));
}

void Stables::addHistory(int64_t wrestlerId, HistoryKind kind, const std::string& details) {
    w_.store.addHistory(wrestlerId, kind, w_.time.now, details);
}

void Stables::addEvent(const Manager& m, NewsKind kind, const std::string& details) {
    if (m.isHouse) return;
    w_.store.addEvent(m.id, kind, w_.time.now, details);
}

void Stables::addEventFor(int64_t managerId, NewsKind kind, const std::string& details) {
    if (auto m = w_.store.managerById(managerId)) addEvent(*m, kind, details);
}

void Stables::markNewsRead(const Manager& m, int64_t upTo) { w_.store.markEventsRead(m.id, upTo); }

bool Stables::hireRecruit(const Manager& m, const std::string& name) {
    std::optional<Wrestler> recruit = w_.store.recruitByName(m.id, name);
    if (!recruit || w_.store.countWrestlers(m.id, kActive) >= m.maxWrestlers) return false;
    Wrestler& w = *recruit;
    w.status = kActive;
    // Energy, birthday and creation date start afresh at the signing, so time spent as a recruit
    // does not count.
    w.timeEnergy = kMaxEnergy;
    w.energyRef = w_.time.now;
    w.nextBirthday = w_.time.now + w_.time.yearSeconds();
    w.created = w_.time.now;
    w_.store.saveWrestler(w);
    addHistory(w.id, kHistorySigned, Snapshot(w));
    w_.store.updateRankings();
    return true;
}

int Stables::fireRecruits(const Manager& m, const std::vector<int64_t>& ids) {
    int fired = 0;
    for (int64_t id : ids) fired += w_.store.deleteRecruit(m.id, id);
    return fired;
}

namespace {
// Best skill sum first; ties keep the order they came in.
std::vector<Wrestler> BySkill(std::vector<Wrestler> ws) {
    std::stable_sort(ws.begin(), ws.end(),
                     [](const Wrestler& a, const Wrestler& b) { return a.skillSum() > b.skillSum(); });
    return ws;
}
}  // namespace

std::vector<Wrestler> Stables::recruitsBySkill(int64_t managerId) {
    return BySkill(w_.store.recruitsOf(managerId));
}

std::vector<Wrestler> Stables::mostSkilled(int limit) {
    std::vector<Wrestler> ws = BySkill(w_.store.activeWrestlers());
    // A shorter list is returned whole. The limit must not be negative: the cast would make it a
    // huge size and nothing would be cut.
    if (ws.size() > static_cast<size_t>(limit)) ws.resize(static_cast<size_t>(limit));
    return ws;
}

// Writes the history and the news at once but leaves w unsaved, so the caller has to store it for
// the retirement to last.
void Stables::retire(Wrestler& w, const Manager& owner) {
    w.status = kRetired;
    w.sponsorshipId = 0;
    w.ignoreEnergy = false;
    addHistory(w.id, kHistoryRetired, "");
    addEvent(owner, kNewsRetired,
             w.name + "," + std::to_string(w.age + w.cryoCount) + "," + ShortNumber(w.ratingPoints) + "," +
                 std::to_string(w.wins) + "," + std::to_string(w.losses) + "," + NewsPicture(w));
}

void Stables::replenishHouseStables() {
    for (const Manager& m : w_.store.houseManagers()) {
        int have = w_.store.countWrestlers(m.id, kActive);
        // A stable with 4 active wrestlers gets 2 more; one with 6 or more gets none.
        for (int i = have; i < 6; ++i) {
            int age = w_.rng.range(19, 24);  // one draw a statement: the same order from any compiler
            Wrestler w = newWrestler(m.id, 40 + w_.rng.range(0, 16), age);
            w_.store.saveWrestler(w);
            addHistory(w.id, kHistorySigned, Snapshot(w));
        }
    }
}

void Stables::createHouseStables() {
    static const char* const kHouse[] = {"Iron Federation", "Northside Grapplers", "Midnight Circuit",
                                         "Old Guard Gym"};
    for (int h = 0; h < 4; ++h) {
        Manager m;
        m.key = "house-" + std::to_string(w_.rng.next());
        m.name = kHouse[h];
        m.recoveryId = "HOUSE" + std::to_string(h);
        m.isHouse = true;
        m.rookie = false;
        m.maxWrestlers = 8;
        m.created = w_.time.now;
        w_.store.saveManager(m);
        for (int i = 0; i < 6; ++i) {
            // Later stables and later slots are stronger: the first slot of the first stable
            // averages 37 to 43, the last slot of the last one 59 to 65.
            double avg = 40 + h * 4 + i * 2 + w_.rng.range(-3, 3);
            Wrestler w = newWrestler(m.id, avg, w_.rng.range(19, 33));
            // Veterans come with a record, so rookies and pros both find opponents.
            if (i >= 2) {
                w.wins = w_.rng.range(5, 40) + h * 5;
                w.losses = w_.rng.range(5, 30);
                // The lowest avg that gets here is 41, which gives 7.2 and at worst 2.2 after the
                // draw, so the floor at zero matters only if the numbers above change.
                w.ratingPoints = std::max(0.0, (avg - 35) * 1.2 + w_.rng.range(-5, 5));
                w.results = RecentResults(w_.rng, w.wins, w.losses);
            }
            w_.store.saveWrestler(w);
            addHistory(w.id, kHistorySigned, Snapshot(w));
        }
    }
    w_.store.updateRankings();
}

}  // namespace grapple_server
