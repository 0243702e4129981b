/*
 * Turns the server's records into the JSON objects and lists that the handlers send. The
 * single-record functions mostly copy fields under fixed keys, converting times to text and unset
 * times to kNoDate where a date may be absent. The functions that take an Api also fetch what the
 * record lacks, such as manager names, counts or the current time. Larger views build on smaller
 * ones: ManagerJson extends StaffJson, and the list functions call the row functions for each
 * element.
 */
#include "server/api/Views.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace grapple_server {

namespace {
json FriendRow(const Manager& m, int64_t now) {
    // Whole minutes, rounded down: 150 seconds since lastUsed gives 2. The floor of 0 covers a
    // lastUsed that lies ahead of now.
    return json{{"ManagerName", m.name},
                {"WeeklyCredits", m.weeklyCredits},
                {"Ranking", m.ranking},
                {"MinutesSinceLastLogin", std::max<int64_t>(0, (now - m.lastUsed) / 60)}};
}

}  // namespace

// The wrestler is taken by value, so bringing his energy up to now affects only this view and not
// the caller's record. Callers pass the manager's name themselves, because a wrestler holds only
// the manager's id.
json WrestlerJson(Wrestler w, const std::string& manager, int64_t now) {
    AccrueEnergy(w, now);
    json j;
    j["WrestlerID"] = w.id;
    j["WrestlerName"] = w.name;
    j["ManagerName"] = manager;
    j["Picture"] = w.picture;
    j["Age"] = w.age;
    j["CryoCount"] = w.cryoCount;
    j["AgingPenalty"] = w.agingPenalty;
    j["HitPoints"] = w.hitPoints;
    // Each skill is written twice, as its current value under the plain key and as its original
    // value under the same key with "Original" appended.
    for (int k = 0; k < kSkillCount; ++k) {
        j[kSkillKeys[k]] = w.skills[k];
        j[std::string(kSkillKeys[k]) + "Original"] = w.skillsOriginal[k];
    }
    j["OverallSkill"] = w.skillSum();
    j["Wins"] = w.wins;
    j["Losses"] = w.losses;
    j["Streak"] = w.streak;
    j["Results"] = w.results;
    // Only an active wrestler shows his stored ranking; any other status reports 100000, whatever
    // the record still holds.
    j["Ranking"] = w.status == kActive ? w.ranking : 100000;
    j["PreviousRanking"] = w.previousRanking;
    // Rounds to two decimals: 1234.567 becomes 123456.7, rounds to 123457 and is sent as 1234.57.
    j["RatingPoints"] = std::round(w.ratingPoints * 100) / 100;
    j["Traits"] = w.traits;
    j["WrestlerAffinity"] = w.affinity;
    j["Training"] = w.training;
    j["IsRetired"] = w.status == kRetired;
    j["CurrentSponsorshipID"] = w.sponsorshipId;
    j["TimeEnergy"] = w.timeEnergy;
    // With no energy reference time set, the current time is sent, so this key holds a real date
    // where LastNameChange may hold kNoDate.
    j["LastMatchDateTime"] = FormatDate(w.energyRef > 0 ? w.energyRef : now);
    j["IgnoreEnergy"] = w.ignoreEnergy;
    j["EnergyMatches"] = w.energyMatches;
    j["IllegalEnabled"] = w.illegalEnabled;
    j["LastNameChange"] = w.lastNameChange > 0 ? FormatDate(w.lastNameChange) : kNoDate;
    j["CurrentQuorvaneTraining"] = w.currentQt;
    j["MaxQuorvaneTraining"] = w.maxQt;
    j["QuorvaneTrainingThisYear"] = w.qtThisYear;
    j["ComebackCount"] = w.comebackCount;
    return j;
}

// The id goes out as RecruitedWrestlerID here, not as WrestlerID as in WrestlerJson. Energy,
// record and ranking are left out, so no current time is needed.
json RecruitJson(const Wrestler& w) {
    json j;
    j["RecruitedWrestlerID"] = w.id;
    j["WrestlerName"] = w.name;
    j["Age"] = w.age;
    j["Training"] = w.training;
    j["MaxQuorvaneTraining"] = w.maxQt;
    for (int k = 0; k < kSkillCount; ++k) j[kSkillKeys[k]] = w.skills[k];
    j["HitPoints"] = w.hitPoints;
    j["WrestlerAffinity"] = w.affinity;
    j["Traits"] = w.traits;
    j["Picture"] = w.picture;
    return j;
}

// The flag picks the id keys: a wrestler's card also names its owner, while a manager's card
// carries its own id alone. It must match the kind of card passed, since nothing here checks it.
json CardJson(const Card& c, bool wrestlerCard) {
    json j;
    if (wrestlerCard) {
        j["WrestlerCardID"] = c.id;
        j["WrestlerID"] = c.ownerId;
    } else {
        j["ManagerCardID"] = c.id;
    }
    j["CardType"] = c.type;
    j["CardQuality"] = c.quality;
    j["Params"] = c.params;
    return j;
}

// Zero and negative times count as unset and give kNoDate instead of a date around 1970.
std::string DateOrNone(int64_t t) { return t > 0 ? FormatDate(t) : kNoDate; }

json StaffJson(const Manager& m) {
    return json{{"TrainerLevel", m.trainerLevel},
                {"RecruiterLevel", m.recruiterLevel},
                {"ScoutLevel", m.scoutLevel},
                {"TrainerExpiry", DateOrNone(m.trainerExpiry)},
                {"RecruiterExpiry", DateOrNone(m.recruiterExpiry)},
                {"ScoutExpiry", DateOrNone(m.scoutExpiry)}};
}

json ManagerJson(Api& api, const Manager& m) {
    std::array<int, 6> aff = api.store().affinityCounts(m.id);
    // Starts from the staff object, so the staff levels and expiry dates sit beside the manager's
    // own keys at the top level.
    json j = StaffJson(m);
    j["ManagerID"] = m.key;
    j["ManagerName"] = m.name;
    j["Credits"] = m.credits;
    j["Bucks"] = m.bucks;
    j["InstantRecoveries"] = m.instantRecoveries;
    j["QuorvaneEnergy"] = m.quorvaneEnergy;
    // Slots 1 to 5 are the colours in this order; slot 0 of the counts is not sent.
    j["AffinityRed"] = aff[1];
    j["AffinityGreen"] = aff[2];
    j["AffinityBlue"] = aff[3];
    j["AffinityYellow"] = aff[4];
    j["AffinityWild"] = aff[5];
    j["BestWeek"] = m.bestWeek;
    j["WeeklyCredits"] = m.weeklyCredits;
    j["Ranking"] = m.ranking;
    j["RatedApp"] = m.ratedApp;
    j["RecoveryID"] = m.recoveryId;
    j["MaxWrestlers"] = m.maxWrestlers;
    j["Rookie"] = m.rookie;
    return j;
}

json FriendsList(Api& api, const Manager& m) {
    json rows = json::array();
    // The manager himself is the first row, so the list has one row even when he has no friends.
    rows.push_back(FriendRow(m, api.now()));
    for (const Manager& f : api.store().friendsOf(m.id)) rows.push_back(FriendRow(f, api.now()));
    return rows;
}

json TournamentJson(Api& api, const Tournament& t) {
    return json{{"TournamentID", t.id},
                {"Entries", api.store().entryCount(t.id)},
                {"EntryFee", t.entryFee},
                {"CurrentRound", t.currentRound},
                {"WinsForFirst", t.winsForFirst},
                {"StillActive", t.stillActive},
                {"StartDate", FormatDate(t.startDate)},
                {"EntryCutoffDate", FormatDate(t.cutoff)},
                {"LastRoundTime", t.lastRoundTime > 0 ? FormatDate(t.lastRoundTime) : std::string(kNoDate)}};
}

// ManagerID is the owner's key, not the numeric managerId stored in the entry, so the caller must
// pass the manager the entry belongs to.
json EntryJson(const Entry& e, const Manager& owner) {
    return json{{"TournamentResultID", e.id},
                {"TournamentID", e.tournamentId},
                {"WrestlerID", e.wrestlerId},
                {"ManagerID", owner.key},
                {"Wins", e.wins},
                {"WinsForFirst", e.winsForFirst},
                {"CreditsWon", e.creditsWon},
                {"StillActive", e.stillActive},
                {"BracketNumber", e.bracket}};
}

json EventJson(const ManagerEvent& e) {
    return json{{"ManagerEventID", e.id},
                {"EventID", e.eventId},
                {"EventDate", FormatDate(e.date)},
                {"Details", e.details}};
}

// WrestlerRanking is the ranking from before the match, not the current one.
json MatchResultJson(const MatchRow& m) {
    return json{
        {"MatchDetails", m.details}, {"WrestlerID", m.wrestlerId}, {"WrestlerRanking", m.rankingBefore}};
}

json WrestlerRows(Api& api, const std::vector<Wrestler>& wrestlers) {
    json list = json::array();
    for (const Wrestler& w : wrestlers)
        list.push_back(WrestlerJson(w, api.store().managerName(w.managerId), api.now()));
    return list;
}

json RecruitsOf(Api& api, int64_t managerId) {
    json list = json::array();
    // The rows keep the order recruitsBySkill returns; nothing is sorted here.
    for (const Wrestler& r : api.rules.stables.recruitsBySkill(managerId)) list.push_back(RecruitJson(r));
    return list;
}

}  // namespace grapple_server
