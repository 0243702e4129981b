/*
 * Checks account requests against the store, then changes the Manager passed in and writes it
 * back. A refused request returns before anything is changed. Credits paid as bonus or reward also
 * count towards the week's total, while starting over sets the balance alone.
 */
#include "server/rules/Accounts.h"

#include <algorithm>

#include "server/rules/Names.h"
#include "server/rules/Showcase.h"
#include "server/rules/Stables.h"

namespace grapple_server {

namespace {
constexpr int kLoginBonus = 50;
constexpr int kRateReward = 500;
}  // namespace

Accounts::SignUp Accounts::signUp(const std::string& key, const std::string& name) {
    if (!CheckName(name, 4, 20).empty()) return SignUp::kBadName;
    // The key is looked up before the name: a repeated sign-up would otherwise find its own name
    // and be told it is taken.
    if (auto own = w_.store.managerByKey(key))
        return own->name == name ? SignUp::kRepeated : SignUp::kKeyTaken;
    if (w_.store.managerByName(name)) return SignUp::kNameTaken;
    Manager m = stables_.signUp(key, name);
    if (showcaseStart) ShowcaseStart(w_, stables_, matches_, m);
    return SignUp::kCreated;
}

void Accounts::load(Manager& m) {
    int64_t today = w_.time.dayIndex(w_.time.now);
    bool changed = m.lastUsed != w_.time.now;
    // Compares day numbers, so five days away still pay one bonus, not five.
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

bool Accounts::reset(Manager& m, const std::string& recoveryId) {
    if (recoveryId != m.recoveryId) return false;
    w_.store.clearStable(m.id);
    // Half the best week, rounded up, but at least 2000: a best week of 5001 gives 2501, one of
    // 3000 gives 2000. `ratedApp` and `lastDailyDay` stay, so starting over does not pay those
    // again.
    m.credits = std::max<int64_t>(2000, (m.bestWeek + 1) / 2);
    m.instantRecoveries = 0;
    m.quorvaneEnergy = 0;
    m.trainerLevel = m.recruiterLevel = m.scoutLevel = 0;
    m.trainerExpiry = m.recruiterExpiry = m.scoutExpiry = 0;
    m.maxWrestlers = 5;
    m.rookie = true;
    w_.store.saveManager(m);
    w_.store.updateRankings();
    return true;
}

bool Accounts::follow(const Manager& m, const std::string& name) {
    // The computer stables are rivals like any other manager and can be followed too.
    auto f = w_.store.managerByName(name);
    if (!f || f->id == m.id) return false;
    w_.store.addFriend(m.id, f->id);
    return true;
}

}  // namespace grapple_server
