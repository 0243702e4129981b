#pragma once
// The match summary: the last view of the match screen, built over it when NEXT is released.
// It shows what the match changed (rankings, fame, credits) and the face-down reward cards,
// and its DONE returns to the hub.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace eng {
class Group;
}

namespace game {

// What the match screen kept at its creation; the background reload empties CurrentManager,
// so the summary never reads the hand-off fields again.
struct MatchSummaryInput {
    game::Match Match;               // the kept match (WrestlerID set by the caller)
    WrestlerPtr CurrentWrestler;     // restored by DONE
    int WrestlerRankingBefore = 0;   // WrestlerRanking of LastMatchHistory at creation
    int ManagerRankingBefore = 0;    // Ranking of CurrentManager at creation
    bool Replay = false;             // replay mode: nothing was reloaded
    int PostMatchRanking = 0;        // replay only: the ranking after the replayed match
    double OpponentDamageDealt = 0;  // DamageDealt of side 2 at "END"
};

// Builds the summary into `view` (the match screen's view group). After a fresh match it reads
// the reloaded CurrentManager for the wrestler's and the manager's new values.
void ShowMatchSummary(eng::Group& view, const MatchSummaryInput& input);

// ---- The figures the summary shows, worked out apart from drawing -------------------------

struct MatchSummaryRow {
    std::string Value;
    int Arrow = 0;       // 1 up, -1 down, 0 none
    std::string Change;  // beside the arrow; empty without one
};

struct MatchSummaryValues {
    MatchSummaryRow WorldRanking;
    MatchSummaryRow Fame;
    MatchSummaryRow Credits;                        // no arrow
    std::optional<MatchSummaryRow> ManagerRanking;  // fresh matches only
};

// `reloaded` is the manager record after the match (ignored in replay mode).
MatchSummaryValues WorkOutMatchSummary(const MatchSummaryInput& input, const Manager& reloaded);

// One face-down card of the two reward rows, as MysteryBonusCard takes it.
struct RewardCardPlace {
    double x = 0, y = 0;
    std::string CardType, CardQuality, CardParams;
    int StackAmount = 1;
    double Scale = 1;  // of the 148 x 166 card and of its 160 spacing
};
// The bonus row (y 480) then the training row (y 660), each centred on x 320, 160 apart. A row
// too long for `rowWidth` (the visible width; 0: the screen's) shrinks, cards and spacing
// alike, until every card of it can be seen and turned.
std::vector<RewardCardPlace> MatchRewardCards(const Match& match, double rowWidth = 0);

}  // namespace game
