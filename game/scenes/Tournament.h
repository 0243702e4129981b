#pragma once
// "scenes.Tournament": the weekly Quorvania tournament as the last manager load describes it
// (state, countdown to the next round, prize pool, the manager's own entries) and, once the
// bracket is drawn, the next opponent of each own entry still in it.
#include <string>

#include "game/libs/Records.h"

namespace game {

// The screen's own reading of the tournament: running, finished or not started.
enum class TournamentPhase { NotStarted, Running, Finished };
TournamentPhase TournamentPhaseOf(const ActiveTournament& t);

// The status line of one entry.
std::string EntryStatusText(const TournamentResult& entry, const ActiveTournament& t);

// Minutes to the next round: six hours after `reference`, as of the server time of the last
// load plus the device time passed since (not clamped).
long long TournamentMinutesLeft(const std::string& serverDateTime, const std::string& reference,
                                const std::string& lastGrabTime, const std::string& deviceNow);
// "999 Minutes", "16 Hours".
std::string TournamentCountdownText(long long minutes);

// One prize band: its help label, the places it covers and each place's share of the pool.
struct PayoutBand {
    const char* label;
    int places;
    double share;
};
extern const PayoutBand kPayoutBands[11];
long long BandPayout(long long pool, double share);

}  // namespace game
