/*
 * Applies a manager's decisions about one wrestler: each method checks the limits and the price,
 * changes the objects passed in and saves them. The refusing methods return false before any field
 * or stored record changes. Methods that change who is active also have the rankings computed
 * again, after the wrestler is stored or deleted.
 */
#include "server/rules/Care.h"

#include <algorithm>

#include "server/rules/Names.h"

namespace grapple_server {

namespace {
// Chance that one session raises a skill (by its best value) or the hit points.
double SkillTrainChance(int v) {
    // Upper bounds are inclusive: a skill of 60 still trains at 0.55, one of 61 at 0.4.
    return v <= 50 ? 0.7 : v <= 60 ? 0.55 : v <= 70 ? 0.4 : v <= 80 ? 0.3 : v <= 90 ? 0.2 : 0.1;
}
double HpTrainChance(int v) {
    return v <= 95 ? 1.0 : v <= 105 ? 0.65 : v <= 115 ? 0.3 : v <= 125 ? 0.15 : v <= 135 ? 0.04 : 0.01;
}
}  // namespace

bool Care::train(Manager& m, Wrestler& w, int sessions, std::array<int, 13>& gains) {
    gains = {};
    int careerLeft = w.maxQt - w.currentQt;
    // The year's allowance of 30 is cut to what the career has left. With 90 of 100 career
    // sessions used and 25 this year, 10 and 5 remain, so a request for 6 is refused whole.
    int yearLeft = std::min(30 - w.qtThisYear, careerLeft);
    if (sessions > careerLeft || sessions > yearLeft ||
        m.credits < static_cast<int64_t>(kSessionPrice) * sessions)
        return false;
    for (int s = 0; s < sessions; ++s) {
        for (int k = 0; k < kSkillCount; ++k) {
            // The chance is read again in each session, so a gain in one lowers the odds in the
            // next once a bound is passed. A skill stops at 99.
            if (w_.rng.chance(SkillTrainChance(w.skillsOriginal[k])) && w.skillsOriginal[k] < 99) {
                ++w.skillsOriginal[k];
                // The trained value is kept in `skillsOriginal`, and `skills` is set to it on each
                // gain.
                w.skills[k] = w.skillsOriginal[k];
                ++gains[static_cast<size_t>(k)];
            }
        }
        // Hit points have no upper limit here, just a chance that falls to 0.01 above 135.
        if (w_.rng.chance(HpTrainChance(w.hitPoints))) {
            ++w.hitPoints;
            ++gains[12];
        }
    }
    w.currentQt += sessions;
    w.qtThisYear += sessions;
    m.credits -= static_cast<int64_t>(kSessionPrice) * sessions;
    // The history text is the session count, then the 12 skill gains and the hit point gain,
    // separated by commas.
    std::string d = std::to_string(sessions);
    for (int g : gains) d += "," + std::to_string(g);
    stables_.addHistory(w.id, kHistoryTraining, d);
    w_.store.saveWrestler(w);
    w_.store.saveManager(m);
    return true;
}

bool Care::rename(Wrestler& w, const std::string& name) {
    if (!CheckName(name, 4, 30).empty()) return false;
    if (w.ratingPoints < 10 || w_.time.now - w.lastNameChange < kRenameSeconds) return false;
    // His own id is passed along with the name, and the lookup comes last, after the checks that
    // need no store.
    if (w_.store.wrestlerNameTaken(name, w.id)) return false;
    w.name = name;
    w.lastNameChange = w_.time.now;
    w_.store.saveWrestler(w);
    return true;
}

bool Care::lowerAge(Manager& m, Wrestler& w) {
    // The price grows with each year taken off: 25000 first, 75000 when `cryoCount` is 2.
    // Anti-ageing cards won in bouts raise that count too.
    int64_t price = 25000 + static_cast<int64_t>(w.cryoCount) * 25000;
    if (w.age <= 18 || m.credits < price) return false;
    m.credits -= price;
    --w.age;
    ++w.cryoCount;
    stables_.addHistory(w.id, kHistoryLowerAge, "");
    w_.store.saveWrestler(w);
    w_.store.saveManager(m);
    return true;
}

int64_t Care::comebackPrice(int n) {
    if (n < 1) return 25000;
    if (n == 1) return 50000;
    if (n == 2) return 100000;
    // From the fourth comeback on it grows evenly: n = 3 costs 200000, n = 5 costs 400000.
    return 200000 + static_cast<int64_t>(n - 3) * 100000;
}

bool Care::comeback(Manager& m, Wrestler& w) {
    int64_t price = comebackPrice(w.comebackCount);
    if (m.credits < price || w_.store.countWrestlers(m.id, kActive) >= m.maxWrestlers) return false;
    m.credits -= price;
    w.status = kActive;
    ++w.comebackCount;
    // He returns with full energy and a whole wrestler year before his next birthday; time spent
    // away is not made up.
    w.noRetireUntilAge = w.age + 2;
    w.timeEnergy = kMaxEnergy;
    w.energyRef = w_.time.now;
    w.nextBirthday = w_.time.now + w_.time.yearSeconds();
    stables_.addHistory(w.id, kHistoryComeback, "");
    w_.store.saveWrestler(w);
    w_.store.saveManager(m);
    w_.store.updateRankings();
    return true;
}

void Care::release(Manager& m, Wrestler& w) {
    if (w.matches() >= 200) {
        stables_.retire(w, m);
        w_.store.saveWrestler(w);
    } else {
        w_.store.deleteWrestler(w.id);
    }
    w_.store.updateRankings();
}

bool Care::attachEnergy(Manager& m, Wrestler& w) {
    if (m.quorvaneEnergy <= 0) return false;
    w.ignoreEnergy = true;
    // Matches::spendEnergy counts bouts on this energy from here and ages him by a year at the
    // 75th.
    w.energyMatches = 0;
    --m.quorvaneEnergy;
    w_.store.saveWrestler(w);
    w_.store.saveManager(m);
    return true;
}

void Care::allowIllegal(Wrestler& w, bool allowed) {
    w.illegalEnabled = allowed;
    w_.store.saveWrestler(w);
}

}  // namespace grapple_server
