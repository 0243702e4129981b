#include "server/rules/Accounts.h"

#include <algorithm>

#include "server/rules/Stables.h"

namespace grapple_server {

namespace {
constexpr int kLoginBonus = 50;
constexpr int kRateReward = 500;
}  // namespace

void Accounts::load(Manager& m) {
    int64_t today = w_.time.dayIndex(w_.time.now);
    bool changed = m.lastUsed != w_.time.now;
    if (m.lastDailyDay < today) {
        m.lastDailyDay = today;
        m.credits += kLoginBonus;
        m.weeklyCredits += kLoginBonus;
        stables_.addEvent(m, kNewsLoginBonus, "");
        changed = true;
    }
    m.lastUsed = w_.time.now;
    if (changed) w_.store.saveManager(m);
}

bool Accounts::rewardForRate(Manager& m) {
    if (m.ratedApp) return false;
    m.ratedApp = true;
    m.credits += kRateReward;
    m.weeklyCredits += kRateReward;
    w_.store.saveManager(m);
    return true;
}

void Accounts::reset(Manager& m) {
    w_.store.clearStable(m.id);
    m.credits = std::max<int64_t>(2000, (m.bestWeek + 1) / 2);
    m.instantRecoveries = 0;
    m.quorvaneEnergy = 0;
    m.trainerLevel = m.recruiterLevel = m.scoutLevel = 0;
    m.trainerExpiry = m.recruiterExpiry = m.scoutExpiry = 0;
    m.maxWrestlers = 5;
    m.rookie = true;
    w_.store.saveManager(m);
    w_.store.updateRankings();
}

}  // namespace grapple_server
