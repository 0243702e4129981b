#pragma once
// Generated content: wrestler names, portraits, skills, cards.
#include <string>

#include "server/Model.h"
#include "server/Rng.h"

namespace grapple_server {

std::string RandomWrestlerName(Rng& rng);
std::string RandomPicture(Rng& rng);
std::string RandomRecoveryId(Rng& rng);

// A new wrestler whose skills centre on `average` (hit points, traits, affinity, potential too).
Wrestler GenerateWrestler(Rng& rng, double average, int age);

// Skill average a pack of this grade aims at (0 bronze .. 3 diamond), improved by the recruiter.
double PackAverage(Rng& rng, int grade, int recruiterLevel);

// The last results (at most `most` letters, oldest first) of a generated record of `wins` wins and
// `losses` losses: a letter W or L for each of its last matches, so the two always agree.
std::string RecentResults(Rng& rng, int wins, int losses, int most = 10);

// Manager-card bonus value in percent for a card quality 1-4.
int BonusPercent(Rng& rng, int quality);

}  // namespace grapple_server
