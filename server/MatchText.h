#pragma once
// The bout itself: a simulation from skills and cards, and the match text written from
// either wrestler's side.
#include <array>
#include <string>
#include <vector>

#include "server/Model.h"
#include "server/Rng.h"

namespace grapple_server {

struct MatchCard {
    char kind = 0;  // 'P' sponsorship, 'W' wrestler bonus, 'M' manager card, 'S' scouting; 0 none
    int quality = 0, type = 0, value = 0;
};

struct MatchSide {
    std::string name;
    int wins = 0, losses = 0, streak = 0, age = 20, cryoCount = 0;
    int finishingMove = 1;
    int hitPoints = 100;  // before the ageing penalty
    std::string picture;
    double ratingPoints = 0;
    std::array<int, kSkillCount> skills{};
    int ranking = 0;
    std::string results;
    std::string managerName;
    double agingPenalty = 0;
    std::vector<MatchCard> cards;  // at most one of each slot, plus scouting
    std::vector<int> traits;       // traits in force for this match
    int affinityBonus = 0;
    bool illegalEnabled = true;
    bool noDq = false;  // a No-DQ card or the never-DQ trait
    bool doubleDqChance = false;
    int opponentScoutLevel = 0;
    int traitSkillBonus = 0;  // sum of the +5 / -5 trait effects in force
};

struct PlayLine {
    enum Kind { kMove, kFatigue, kWarning, kDq, kEnd } kind = kMove;
    int actor = 0;  // side index 0 or 1 (fatigue: the side it is about)
    int code = 0;
    std::string amount;  // number or "NOPE" / "PIN"; fatigue value for kFatigue
};

struct MatchOutcome {
    std::vector<PlayLine> lines;  // up to and including END
    int winner = 0;               // side index
    bool byDq = false;
    std::array<double, 2> consistencyPenalty{0, 0};
    std::array<int, 2> damageDealt{0, 0};  // net, as the app tallies it
    std::array<int, 2> startHp{0, 0};      // hit points written in the text
    int length = 0;                        // play lines counted by the match clock (10 s each)
    double winnerChange = 0, loserChange = 0;
    // Filled in by the rules after the bout, per side.
    std::array<std::vector<std::array<int, 3>>, 2> bonusCards;  // quality, type, value
    std::array<std::vector<int>, 2> training;                   // skill indexes 0-11
};

// Fights the bout. Side 0 is the wrestler for whom the match was asked.
MatchOutcome SimulateMatch(const std::array<MatchSide, 2>& sides, Rng& rng);

// Writes the match text as side `self` sees it (that side is written as side 1, "0").
std::string WriteMatchText(const std::array<MatchSide, 2>& sides, const MatchOutcome& m, int self);

// Number in its shortest decimal form with at most two decimals (12.5, 3, -0.25).
std::string ShortNumber(double v);

}  // namespace grapple_server
