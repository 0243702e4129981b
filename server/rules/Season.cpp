/*
 * Brings the stored world up to the clock whenever tick finds a new second. Finished weeks are
 * closed one after another, each with its tournament decided before the results are paid, and then
 * come the running tournament, the day's work, staff terms and birthdays. The week and day reached
 * are kept as meta values in the store, so the catching up resumes from there after a restart.
 * Within a week's close the order matters: rankings set the bonuses, and the best managers then
 * compete for the rookie.
 */
#include "server/rules/Season.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/MatchText.h"

namespace grapple_server {

void Season::tick() {
    if (w_.time.now == lastTick_) return;  // the world's clock moves in whole seconds
    tickImpl();
    // Set only once the work is through, so if tickImpl throws, the same second can be tried
    // again.
    lastTick_ = w_.time.now;
}

std::optional<Wrestler> Season::epicRookie() { return w_.store.epicRookie(); }

void Season::weeklyResults(int64_t week) {
    int64_t end = w_.time.weekStart(week + 1);
    // Rankings must be fresh here, as the bonus, the news and the saved week all read them.
    w_.store.updateRankings();
    // The computer stables take part like players; the rookie of the week joins a player.
    std::vector<Manager> ms = w_.store.managersByRanking();
    std::vector<Manager> top;
    for (Manager& m : ms) {
        if (m.weeklyCredits <= 0) continue;
        static const int kBonus[] = {10000, 5000, 3000, 2000, 1000};
        int bonus = m.ranking >= 1 && m.ranking <= 5 ? kBonus[m.ranking - 1]
                    : m.ranking <= 10                ? 500
                    : m.ranking <= 50                ? 250
                    : m.ranking <= 250               ? 100
                                                     : 0;
        stables_.addEvent(m, kNewsWeekResults,
                          std::to_string(m.weeklyCredits) + "," + std::to_string(m.ranking));
        w_.store.saveWeek(m.id, week, m.weeklyCredits, m.ranking, end);
        m.bestWeek = std::max(m.bestWeek, m.weeklyCredits);
        m.credits += bonus;
        // These are copies taken before the weekly credits are cleared, good for reading id and
        // name; saving one later would bring the old weekly credits back.
        if (top.size() < 5 && !m.isHouse) top.push_back(m);
    }
    for (Manager& m : ms) {
        m.weeklyCredits = 0;
        w_.store.saveManager(m);
    }
    signEpicRookie(top);
    // Bonuses were paid and weekly credits cleared since the first ranking, so it is worked out
    // anew.
    w_.store.updateRankings();
}

// The week's EPIC ROOKIE joins one of the five best managers: 55, 25, 12, 6 and 2 in 100.
void Season::signEpicRookie(const std::vector<Manager>& top) {
    auto rookie = w_.store.epicRookie();
    if (!rookie || top.empty()) return;
    static const int kOdds[] = {55, 25, 12, 6, 2};
    // Only the odds of the managers present count. With three the total is 92: a roll of 1 to 55
    // picks the first, 56 to 80 the second and 81 to 92 the third.
    int total = 0;
    for (size_t i = 0; i < top.size(); ++i) total += kOdds[i];
    int roll = w_.rng.range(1, total);
    size_t pick = 0;
    for (int acc = 0; pick < top.size(); ++pick) {
        acc += kOdds[pick];
        if (roll <= acc) break;
    }
    pick = std::min(pick, top.size() - 1);
    Wrestler r = *rookie;
    r.status = kRecruit;
    r.managerId = top[pick].id;
    // Restarts his age as a recruit, since dailyTick removes recruits by this time and he may have
    // been made a week ago.
    r.created = w_.time.now;
    w_.store.saveWrestler(r);
    char avg[16];
    std::snprintf(avg, sizeof avg, "%.1f", r.skillSum() / 12.0);
    std::string base = r.name + "," + std::to_string(r.age) + "," + avg + "," + NewsPicture(r);
    for (size_t i = 0; i < top.size(); ++i) {
        if (i == pick)
            stables_.addEvent(top[i], kNewsEpicRookieJoins, base);
        else
            stables_.addEvent(top[i], kNewsEpicRookieElsewhere, base + "," + top[pick].name);
    }
}

// A rookie nobody could take, because no player earned credits that week, stays on and blocks a
// new one.
void Season::ensureEpicRookie() {
    if (w_.store.epicRookie()) return;
    int age = w_.rng.range(18, 20);  // one draw a statement: the same order from any compiler
    Wrestler w = stables_.newWrestler(0, 62 + w_.rng.range(0, 4), age);
    w.status = kEpicRookie;
    w_.store.saveWrestler(w);
}

void Season::dailyTick() {
    w_.store.keepYesterdaysRanks();
    // Recruits not hired within a week leave.
    w_.store.deleteRecruitsCreatedBefore(w_.time.now - 7 * w_.time.daySeconds);
}

void Season::expireStaff() {
    for (Manager& m : w_.store.managersWithStaffEnded(w_.time.now)) {
        // The pointers reach into m, so clearing a level below changes the manager that is saved
        // after the loop. Each post is tested by itself, and one whose term still runs is kept.
        struct Post {
            int* level;
            int64_t* expiry;
            const char* role;
        };
        Post posts[] = {{&m.trainerLevel, &m.trainerExpiry, "Trainer"},
                        {&m.recruiterLevel, &m.recruiterExpiry, "Recruiter"},
                        {&m.scoutLevel, &m.scoutExpiry, "Scout"}};
        for (Post& p : posts) {
            if (*p.level > 0 && *p.expiry <= w_.time.now) {
                stables_.addEvent(m, kNewsStaffLeft, std::string(p.role) + "," + std::to_string(*p.level));
                *p.level = 0;
            }
        }
        w_.store.saveManager(m);
    }
}

// Changes the wrestler in memory; tickImpl saves him. The next birthday moves on from the old one,
// not from now, so several missed years are lived through one by one.
void Season::birthday(Wrestler& w) {
    ++w.age;
    w.qtThisYear = 0;
    w.nextBirthday += w_.time.yearSeconds();
    Manager owner = w_.store.managerById(w.managerId).value_or(Manager{});
    if (w.age >= 34) {
        int drop = w_.rng.range(1, 3);
        w.agingPenalty = std::min(60.0, w.agingPenalty + drop);
        stables_.addHistory(w.id, kHistoryAgeing, ShortNumber(w.agingPenalty));
        // The news shows age plus cryoCount, while the rules here go by age alone.
        stables_.addEvent(owner, kNewsAgeing,
                          w.name + "," + std::to_string(w.age + w.cryoCount) + "," + std::to_string(drop) +
                              ",0,0,0," + NewsPicture(w));
    }
    // Taken after the ageing penalty but before a skill jump or loss, which get history lines of
    // their own.
    stables_.addHistory(w.id, kHistoryBirthday, Snapshot(w));
    if (w_.rng.chance(0.06)) {
        int k = w_.rng.range(0, kSkillCount - 1);
        // From 30 to 32 the draw changes nothing. A jump raises the original skill and sets the
        // current one to it; a loss lowers only the current one. Skills count from 0 here and from
        // 1 in the texts.
        if (w.age < 30) {
            int amount = w_.rng.range(3, 10);
            w.skillsOriginal[k] = std::min(99, w.skillsOriginal[k] + amount);
            w.skills[k] = w.skillsOriginal[k];
            stables_.addHistory(w.id, kHistorySkillJump,
                                std::to_string(k + 1) + "," + std::to_string(amount));
            stables_.addEvent(
                owner, kNewsSkillJump,
                w.name + "," + std::to_string(k + 1) + "," + NewsPicture(w) + "," + std::to_string(amount));
        } else if (w.age > 32) {
            int amount = w_.rng.range(3, 10);
            w.skills[k] = std::max(1, w.skills[k] - amount);
            stables_.addHistory(w.id, kHistorySkillLoss,
                                std::to_string(k + 1) + ",-" + std::to_string(amount));
            stables_.addEvent(
                owner, kNewsSkillLoss,
                w.name + "," + std::to_string(k + 1) + "," + NewsPicture(w) + ",-" + std::to_string(amount));
        }
    }
    // Grows by 12 in 100 a year from 36: at 38 it is 0.36, or 0.72 with trait 10. Below
    // noRetireUntilAge it is 0, and then no random number is drawn.
    double chance = w.age >= 36 && w.age >= w.noRetireUntilAge ? (w.age - 35) * 0.12 : 0;
    if (HasTrait(w, 10)) chance *= 2;
    if (chance > 0 && w_.rng.chance(chance)) stables_.retire(w, owner);
}

void Season::tickImpl() {
    int64_t k = w_.time.weekIndex(w_.time.now);
    std::string ws = w_.store.metaGet("week");
    // With no week stored yet, the current week and day become the starting point and nothing
    // earlier is closed.
    if (ws.empty()) {
        if (!w_.store.tournamentOfWeek(k)) tournaments_.createTournament(k);
        w_.store.metaSet("week", std::to_string(k));
        w_.store.metaSet("day", std::to_string(w_.time.dayIndex(w_.time.now)));
        ensureEpicRookie();
        ws = std::to_string(k);
    }
    int64_t week = std::atoll(ws.c_str());
    int guard = 0;
    while (week < k) {
        if (auto t = w_.store.tournamentOfWeek(week)) {
            // Rounds are played as of the closing week's last second, not the present time.
            tournaments_.progressTournament(*t, w_.time.weekStart(week + 1) - 1);
            while (t->stillActive) {  // a week always ends with its tournament decided
                if (t->currentRound == 0)
                    tournaments_.drawBracket(*t);
                else
                    tournaments_.fightRound(*t, w_.time.weekStart(week + 1) - 1);
            }
        }
        weeklyResults(week);
        ensureEpicRookie();
        stables_.replenishHouseStables();
        ++week;
        // With week 10 stored and week 20 now, weeks 10, 11 and 12 are closed, then the count
        // jumps to 20.
        if (++guard >= 3 && week < k) week = k;  // after a long pause the empty weeks are skipped
        if (!w_.store.tournamentOfWeek(week)) tournaments_.createTournament(week);
        w_.store.metaSet("week", std::to_string(week));
    }
    if (auto t = w_.store.tournamentOfWeek(k)) tournaments_.progressTournament(*t, w_.time.now);
    int64_t d = w_.time.dayIndex(w_.time.now);
    int64_t ds = std::atoll(w_.store.metaGet("day").c_str());
    // Runs once however many days have passed; the cutoff for recruits is measured from now, so
    // one run covers them all.
    if (ds < d) {
        dailyTick();
        w_.store.metaSet("day", std::to_string(d));
    }
    expireStaff();
    for (int64_t id : w_.store.birthdaysDue(w_.time.now, 500)) {
        auto w = w_.store.wrestlerById(id);
        if (!w) continue;
        // More than 20 years behind, he gets a single birthday instead of dozens: the date is set
        // to a year ago plus one second, and one year on lies just past now.
        if (w->nextBirthday + 20 * w_.time.yearSeconds() < w_.time.now)
            w->nextBirthday = w_.time.now - w_.time.yearSeconds() + 1;
        while (w->status == kActive && w->nextBirthday <= w_.time.now) birthday(*w);
        w_.store.saveWrestler(*w);
    }
}

}  // namespace grapple_server
