#pragma once
// Records of the game as the server keeps them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace grapple_server {

// Skill codes 1-12 in this order; index = code - 1.
enum Skill {
    kAerial,
    kAgility,
    kCharisma,
    kConsistency,
    kDefense,
    kEndurance,
    kFinishing,
    kIllegal,
    kPower,
    kRecovery,
    kWillPower,
    kWrestling,
    kSkillCount
};
inline const char* const kSkillKeys[kSkillCount] = {"SkillAerial",      "SkillAgility",   "SkillCharisma",
                                                    "SkillConsistency", "SkillDefense",   "SkillEndurance",
                                                    "SkillFinishing",   "SkillIllegal",   "SkillPower",
                                                    "SkillRecovery",    "SkillWillPower", "SkillWrestling"};

// Wrestler status in the store; the week's EPIC ROOKIE waits unsigned as kEpicRookie.
enum WrestlerStatus { kActive = 0, kRetired = 1, kRecruit = 2, kEpicRookie = 3 };

// Kinds of news for a manager (the app's event ids).
enum NewsKind {
    kNewsRetired = 1,
    kNewsStaffLeft = 3,
    kNewsAgeing = 4,
    kNewsSkillJump = 5,
    kNewsSkillLoss = 6,
    kNewsLoginBonus = 7,
    kNewsWeekResults = 8,
    kNewsEpicRookieJoins = 9,
    kNewsWelcome = 10,
    kNewsEpicRookieElsewhere = 11,
    kNewsTourneyThrough = 12,
    kNewsTourneyOut = 13,
    kNewsTourneyChampion = 14,
    kNewsTourneyFinalLost = 15,
    kNewsSuperstarDefence = 17,
};

// Kinds of a wrestler's history items (the app's event ids).
enum HistoryKind {
    kHistorySigned = 0,
    kHistoryBirthday = 1,
    kHistoryRetired = 2,
    kHistoryStreak = 3,
    kHistoryAntiAgeing = 5,
    kHistorySkillJump = 6,
    kHistorySkillLoss = 7,
    kHistoryTourneyOut = 8,
    kHistoryTourneyChampion = 9,
    kHistoryAgeing = 10,
    kHistoryTraining = 11,
    kHistoryComeback = 12,
    kHistoryLowerAge = 13,
};

struct Wrestler {
    int64_t id = 0;
    int64_t managerId = 0;
    int status = kActive;
    std::string name;
    std::string picture;
    int age = 20;       // felt age
    int cryoCount = 0;  // years taken off; real age = age + cryoCount
    double agingPenalty = 0;
    int hitPoints = 100;
    std::array<int, kSkillCount> skills{};
    std::array<int, kSkillCount> skillsOriginal{};  // highest value each skill ever had
    int wins = 0, losses = 0, streak = 0;
    std::string results;  // W, L, D (won by DQ), Q (lost by DQ); oldest first
    int ranking = 0, previousRanking = 0;
    double ratingPoints = 0;
    std::string traits;  // trait ids separated by ","
    int affinity = 1;
    int training = 50;
    int64_t sponsorshipId = 0;  // > 0 own card, < 0 minus a manager card
    int timeEnergy = 5;
    int64_t energyRef = 0;  // energy clock: one point 3600 s after this
    bool ignoreEnergy = false;
    int energyMatches = 0;
    bool illegalEnabled = true;
    int currentQt = 0, maxQt = 30, qtThisYear = 0;
    int64_t lastNameChange = 0;
    int comebackCount = 0;
    int64_t nextBirthday = 0;
    int noRetireUntilAge = 0;
    int quorvaniaWins = 0;  // tournament matches won
    int tourneyCount = 0;   // tournaments entered
    int daysNumberOne = 0;
    int64_t created = 0;

    int skillSum() const {
        int s = 0;
        for (int v : skills) s += v;
        return s;
    }
    int matches() const { return wins + losses; }
};

struct Manager {
    int64_t id = 0;
    std::string key;  // the ManagerID the app sends
    std::string name;
    std::string recoveryId;
    int64_t credits = 0, bucks = 0;
    int instantRecoveries = 0, quorvaneEnergy = 0;
    int trainerLevel = 0, recruiterLevel = 0, scoutLevel = 0;
    int64_t trainerExpiry = 0, recruiterExpiry = 0, scoutExpiry = 0;
    int64_t bestWeek = 0, weeklyCredits = 0;
    int ranking = 0;
    bool ratedApp = false;
    int maxWrestlers = 4;
    bool rookie = true;
    bool isHouse = false;
    int64_t lastUsed = 0;
    int64_t lastDailyDay = -1;
    int64_t created = 0;
};

// Kinds of card (the app's CardType). Wrestler cards: recovery, sponsorship, match bonus;
// manager cards: sponsorship, match bonus, No-DQ, staff and the roster spot's.
enum CardType {
    kCardRecovery = 1,
    kCardSponsorship = 2,
    kCardMatchBonus = 3,
    kCardNoDq = 5,
    kCardStaff = 6,
    kCardRosterSpot = 8,
};

struct Card {
    int64_t id = 0;
    int64_t ownerId = 0;  // wrestler for wrestler cards, manager for manager cards
    int type = 0, quality = 0;
    int params = 0;
    bool used = false;  // manager cards: a used staff card is kept, marked, and left out of the lists
};

// One bout as one side saw it.
struct MatchRow {
    int64_t id = 0;
    int64_t wrestlerId = 0;
    int64_t requestId = 0;  // the row's own id for a requested match, -1 tournament, -100 the other side
    std::string details;    // the match text
    int64_t start = 0;
    int length = 0;
    int result = 0;  // 1 won, 2 won by DQ, -1 lost, -2 lost by DQ
    int rankingBefore = 0;
    std::string opponentName, opponentPicture;
    double opponentRating = 0;
    std::string miniDetails;
};

struct HistoryItem {
    int64_t id = 0;
    int64_t wrestlerId = 0;
    int eventId = 0;
    int64_t date = 0;
    std::string details;
};

// One accepted spend of Bucks, or a grant of them: the ledger of the Bucks offers.
struct Purchase {
    int64_t id = 0;
    int64_t managerId = 0;
    std::string product;  // the offer's product identifier; "BucksGrant" for a grant
    int64_t bucks = 0;    // Bucks paid; a grant is recorded as the Bucks received, negative
    std::string granted;  // what the manager got, in words
    int64_t date = 0;
};

// News for a manager.
struct ManagerEvent {
    int64_t id = 0;
    int64_t managerId = 0;
    int eventId = 0;
    int64_t date = 0;
    std::string details;
    bool isRead = false;
};

struct Tournament {
    int64_t id = 0, week = 0, startDate = 0, cutoff = 0;
    int entryFee = 0, currentRound = 0, winsForFirst = 0;
    bool stillActive = true;
    int64_t lastRoundTime = 0, champion = 0;
};

struct Entry {
    int64_t id = 0, tournamentId = 0, wrestlerId = 0, managerId = 0;
    int wins = 0, winsForFirst = 0, creditsWon = 0;
    bool stillActive = true;
    int bracket = 0;
    // Who the entry was, kept for the results once the wrestler is gone (fired, or a reset).
    std::string wrestlerName, wrestlerPicture, managerName;
};

inline std::vector<int> TraitList(const std::string& s) {
    std::vector<int> out;
    std::stringstream ss(s);
    std::string piece;
    while (std::getline(ss, piece, ','))
        if (!piece.empty()) out.push_back(std::atoi(piece.c_str()));
    return out;
}

inline bool HasTrait(const Wrestler& w, int t) {
    auto v = TraitList(w.traits);
    return std::find(v.begin(), v.end(), t) != v.end();
}

inline std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A whole decimal number of at most 18 characters, or nothing when the text is not one.
inline std::optional<int64_t> WholeNumber(const std::string& v) {
    if (v.empty() || v.size() > 18) return std::nullopt;
    size_t i = v[0] == '-' ? 1 : 0;
    if (i == v.size()) return std::nullopt;
    for (size_t k = i; k < v.size(); ++k)
        if (v[k] < '0' || v[k] > '9') return std::nullopt;
    return std::atoll(v.c_str());
}

}  // namespace grapple_server
