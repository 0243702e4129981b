#pragma once
// Small read-only rule queries on wrestler and card records, shared by many screens.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace game {

// "Rookie" (under 5 matches), "Amateur", "Semi Pro", "Pro" or "Superstar" by rating points.
std::string GetWrestlerLeagueAsText(const Wrestler& wrestler);
std::string GetWrestlerLeagueAsText(const MatchWrestler& wrestler);

// The opponent of a parsed match as a wrestler record, for the screens that show wrestlers: his
// numbers read from the match text, his traits as a comma list. What a match text does not
// carry (id, training, retirement) stays absent.
WrestlerPtr OpponentAsWrestler(const Match& match);

// The ranking unchanged; screens write it after "#".
template <class T>
T GetRankingString(T ranking) {
    return ranking;
}

// The wrestler's sponsorship cards, then the manager's, each in their order.
std::vector<Card> GetSponsorships(const Wrestler& wrestler);
int NumberOfSponsorships(const Wrestler& wrestler);
int NumberOfWrestlerBonusCards(const Wrestler& wrestler);
// Match bonuses and No-DQ cards of CurrentManager.
int NumberOfManagerBonusCards();
// Staff cards of CurrentManager for one role (1 Trainer, 2 Recruiter, 3 Scout).
std::vector<Card> ManagerStaffCards(int staffRole);

// The card named by CurrentSponsorshipID (negative: a manager card), or the empty card.
Card GetCurrentSponsorship(const Wrestler& wrestler);
Card GetCurrentSelectedCard(const Wrestler& wrestler, long long wrestlerCardID);
Card GetCurrentSelectedManagerCard(long long managerCardID);

// "BRONZE", "SILVER", "GOLD", "DIAMOND" for 1..4; none otherwise.
std::optional<std::string> CardQualityTextFromValue(int quality);

// A fresh card of type 0, quality 0, params 0 and no id.
Card GetEmptyCard();

// Skill names by code 1..12 ("Aerial" .. "Wrestling"); none otherwise.
std::optional<std::string> GetSkillName(int skillCode);

// A random portrait string of ten comma-separated fields (see WrestlerPicture).
std::string RandomWrestlerPictureString();
std::string RandomWrestlerPictureString(std::mt19937& rng);
// Reseeds the generator behind the no-argument form (tests, reproducible demos).
void SeedWrestlerPictureRandom(unsigned seed);

}  // namespace game
