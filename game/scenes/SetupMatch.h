#pragma once
// "scenes.SetupMatch": the wrestler about to wrestle and the three bonus-card slots of his next
// match (sponsorship, wrestler bonus, manager card). Works on CurrentManager.CurrentWrestler;
// the choice stays on that record for the matchup to send.
#include <vector>

#include "game/libs/Records.h"

namespace game {

enum class BonusSlot { Sponsorship, Wrestler, Manager };

// The cards a slot offers, in the order its picker shows them: sponsorships of the wrestler
// then of the manager; the wrestler's match bonuses; the manager's No-DQ cards (newest listed
// first) followed by his match bonuses.
std::vector<Card> BonusSlotCandidates(BonusSlot slot, const Wrestler& wrestler);

}  // namespace game
