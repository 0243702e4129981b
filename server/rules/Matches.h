#pragma once
// Bouts: the opponent, the cards in force, the fight itself and what it pays and costs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/MatchText.h"
#include "server/Model.h"
#include "server/rules/Stables.h"
#include "server/rules/World.h"

namespace grapple_server {

// A bout's result in the wrestler's record: wins or losses, streak and the recent results.
void RecordResult(Wrestler& w, bool won, bool dq);
// Credits a win pays by the winner's fame before the bout.
int WinCredits(double ratingBefore);

enum class MatchKind { kRequested, kTournament };

struct SideCards {
    std::optional<Card> sponsorship;  // wrestler's own or the manager's
    std::optional<Card> wrestlerCard;
    std::optional<Card> managerCard;
};

struct Fought {
    int64_t rowId = 0;  // side 0's match row
    int winner = 0;
    bool byDq = false;
};

class Matches {
  public:
    Matches(World& world, Stables& stables) : w_(world), stables_(stables) {}

    // Fights a bout between a (side 0) and b; b.id 0 is a generated free agent, kept nowhere.
    // Both wrestlers are changed in place; the caller saves them.
    Fought fight(Wrestler& a, Wrestler& b, const SideCards& cards, MatchKind kind);
    // A match the manager asked for: an opponent, the bout, the cards settled, all saved.
    Fought requestedMatch(Manager& m, Wrestler& w, const SideCards& cards);
    // A match the app asks for with the cards it names (as chosenCards takes them), the
    // sponsorship then in force: fought, or refused for cards not his or no energy.
    enum class Request { kFought, kBadCards, kNoEnergy };
    Request requestMatch(Manager& m, Wrestler& w, int64_t sponsorship, int64_t wrestlerCard,
                         int64_t managerCard, Fought& fought);
    // The row of the match asked for under that request id, once fought; nothing for any other
    // row (a tournament bout, the opponent's side).
    std::optional<MatchRow> requestedRow(int64_t requestId);

    // Takes what lets the wrestler into the ring now: attached energy, an energy point, his own
    // recovery card, or (single matches only) one of the manager's instant recoveries.
    bool spendEnergy(Wrestler& w, Manager& m, bool allowManagerRecovery);
    bool hasRecoveryCard(const Wrestler& w, int64_t* cardId = nullptr);
    // The sponsorship card the wrestler has in force (type 0 when none).
    Card sponsorshipCard(const Wrestler& w);
    // The cards the manager named for a match (ids as the app sends them: a sponsorship < 0 is
    // one of the manager's, 0 none), or nothing when one is not his or not of its kind.
    std::optional<SideCards> chosenCards(const Manager& m, const Wrestler& w, int64_t sponsorship,
                                         int64_t wrestlerCard, int64_t managerCard);
    // Wrestle All: every wrestler with energy fights, each with the best cards; the match rows.
    std::vector<int64_t> wrestleAll(Manager& m);
    // Cards Wrestle All picks for each wrestler: his sponsorship in force or the best one, his
    // best match bonus, and the best of the manager's bonuses still unused (taken from the pool).
    SideCards bestCards(const Wrestler& w, std::vector<Card>& managerPool);

  private:
    int affinityCount(int64_t managerId, int affinity);
    MatchSide sideOf(const Wrestler& w, const std::string& manager, int affinityBonus);
    Wrestler generatedOpponent(const Wrestler& a);
    Wrestler pickOpponent(const Wrestler& a);
    void decideRewards(const Wrestler& w, const Manager& m, bool won, MatchOutcome& out, int side);
    void applyRewards(Wrestler& w, Manager& m, const MatchOutcome& out, int side, bool won,
                      double ratingBefore, bool clean);
    int64_t insertMatchRow(int64_t wrestlerId, int64_t requestId, const std::string& text, int length,
                           int result, int rankingBefore, const Wrestler& opp);
    void settleCards(Wrestler& w, const SideCards& cards, bool won);

    World& w_;
    Stables& stables_;
};

}  // namespace grapple_server
