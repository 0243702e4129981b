#pragma once
// Managers and their wrestlers: sign-up, new talent, news and history, retirement, and the
// computer-run stables that fill the ring.
#include <cstdint>
#include <string>
#include <vector>

#include "server/Model.h"
#include "server/rules/World.h"

namespace grapple_server {

// Energy the wrestler has now: stored points plus one per hour on the clock, at most five.
void AccrueEnergy(Wrestler& w, int64_t now);
// Age, record, fame and best skills, as the history's snapshot lines carry them.
std::string Snapshot(const Wrestler& w);
// The portrait as news details carry it (commas there would split the field).
std::string NewsPicture(const Wrestler& w);

class Stables {
  public:
    explicit Stables(World& world) : w_(world) {}

    // A new wrestler of the manager (not yet saved), his name unique in the world.
    Wrestler newWrestler(int64_t managerId, double average, int age);
    std::string uniqueWrestlerName(const std::string& base);
    // A new manager of the app with his starting stable; the name is checked by the caller.
    Manager signUp(const std::string& key, const std::string& name);

    void addHistory(int64_t wrestlerId, HistoryKind kind, const std::string& details);
    // News for a player (the computer stables get none).
    void addEvent(const Manager& m, NewsKind kind, const std::string& details);
    void addEventFor(int64_t managerId, NewsKind kind, const std::string& details);
    // The manager's news up to the one of id `upTo` reads as read.
    void markNewsRead(const Manager& m, int64_t upTo);
    void retire(Wrestler& w, const Manager& owner);
    // Signs the manager's recruit of that name (any letter case) into an open roster spot;
    // false when he has no such recruit or no room.
    bool hireRecruit(const Manager& m, const std::string& name);
    // Lets go those of the ids that are his recruits; how many went.
    int fireRecruits(const Manager& m, const std::vector<int64_t>& ids);
    // His recruits, best skill sum first.
    std::vector<Wrestler> recruitsBySkill(int64_t managerId);
    // The world's active wrestlers of the best skill sums, at most `limit`.
    std::vector<Wrestler> mostSkilled(int limit);

    void createHouseStables();
    // Computer stables sign new talent as their wrestlers retire.
    void replenishHouseStables();

  private:
    void starterStable(Manager& m);
    World& w_;
};

}  // namespace grapple_server
