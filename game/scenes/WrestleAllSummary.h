#pragma once
// "scenes.WrestleAllSummary": every match of the last Wrestle All (BulkCompletionResponse) on
// one scrolling page: the totals and what the stable won, then one block per match setting the
// own wrestler against his opponent. NEXT opens the hub. No server call, no game state changed
// (each match text is parsed into CurrentManager.Match in turn, which keeps the last).
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace game {

// ---- The page's contents, worked out apart from drawing ----------------------------------

// One comparison row of a match block; the better value is marked (the own one on a tie).
struct SummaryComparison {
    std::string Label, Own, Opponent;
    bool OwnBetter = true;
};

// One slot of a block's results bar.
struct SummarySlot {
    enum class Kind { Empty, Recovery, Sponsorship, MatchBonus, AntiAging, Credits, Training };
    Kind kind = Kind::Empty;
    std::string Quality, Value;  // cards
    std::string Skill;           // training: skill name
    int Count = 0;               // training: improvements
};

struct WrestleAllMatchBlock {
    MatchWrestler Own, Opponent;
    bool Won = false;
    bool Perfect = false;
    long long Credits = 0;                       // the win and the perfect bonus; credits cards not included
    long long FameChange = 0;                    // rating-point change x 10, rounded down
    std::vector<SummaryComparison> Rows;         // Age .. TOTAL
    std::vector<int> OwnTraits, OpponentTraits;  // trait numbers 1..10
    std::vector<SummarySlot> Slots;              // bonus cards, then improved skills
};

struct WrestleAllSummaryData {
    int Wins = 0, Losses = 0;
    long long Credits = 0;  // every won match, perfect bonuses and credits cards
    // The lines of the totals section, as shown.
    std::vector<std::string> AntiAging, Training, Sponsorships, MatchBonuses, CreditBonuses;
    std::vector<WrestleAllMatchBlock> Blocks;
    bool Malformed = false;  // a match text that did not parse; nothing else is filled then
};

// Parses every match text in turn (ParseMatch) and adds it up.
WrestleAllSummaryData WorkOutWrestleAllSummary(const std::vector<MatchResult>& results);

}  // namespace game
