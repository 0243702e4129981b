#pragma once
// The records the game server sends and the client keeps. Plain structs: a field the server
// left out or sent with the wrong type holds its default (or is an empty std::optional where
// absence means something to a screen). Decoders from reply text live at the bottom; they
// never throw and never crash on any reply.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A manager card (ManagerCardID set) or a wrestler card (WrestlerCardID and WrestlerID set).
// Cards parsed from a match text hold only CardType, CardQuality and Params.
struct Card {
    std::optional<long long> WrestlerCardID;
    std::optional<long long> WrestlerID;
    std::optional<long long> ManagerCardID;
    int CardType =
        0;  // 0 empty, 1 instant recovery, 2 sponsorship, 3 match bonus, 5 No-DQ, 6 staff, 8 roster spot
    int CardQuality = 0;  // 1 bronze .. 4 diamond
    double Params = 0;    // bonus percent, or staff role 1 Trainer, 2 Recruiter, 3 Scout
};

// The twelve skills in skill-code order (1 Aerial .. 12 Wrestling), each with the value before
// ageing. A record that carries no Original gets the skill's own value there.
struct SkillSet {
    double SkillAerial = 0, SkillAgility = 0, SkillCharisma = 0, SkillConsistency = 0;
    double SkillDefense = 0, SkillEndurance = 0, SkillFinishing = 0, SkillIllegal = 0;
    double SkillPower = 0, SkillRecovery = 0, SkillWillPower = 0, SkillWrestling = 0;
    double SkillAerialOriginal = 0, SkillAgilityOriginal = 0, SkillCharismaOriginal = 0,
           SkillConsistencyOriginal = 0;
    double SkillDefenseOriginal = 0, SkillEnduranceOriginal = 0, SkillFinishingOriginal = 0,
           SkillIllegalOriginal = 0;
    double SkillPowerOriginal = 0, SkillRecoveryOriginal = 0, SkillWillPowerOriginal = 0,
           SkillWrestlingOriginal = 0;

    // Skill by code 1..12 (0 for any other code); Original likewise.
    double Skill(int code) const;
    double SkillOriginal(int code) const;
    // Writable slot by code 1..12, nullptr for any other code.
    double* SkillSlot(int code);
    double* SkillOriginalSlot(int code);
};

// One past match of a wrestler (newest first in MatchHistoryDetailed).
struct MatchHistoryEntry {
    long long MatchHistoryID = 0;
    std::string MatchStart;  // YYYY-MM-DDTHH:MM:SS
    std::string OpponentName;
    std::optional<std::string> OpponentPicture;  // may be null
    double OpponentRating = 0;                   // fame shown is floor(x 10)
    std::string MiniDetails;                     // comma list; fields 2 and 3: opponent's wins, losses
    int Result = 0;                              // -2 DQ loss, -1 loss, 1 win, 2 DQ win
    long long LookingForMatchID = 0;             // negative values mark the row
    int MatchLength = 0;                         // in 10-second units
    int WrestlerRanking = 0;                     // own ranking just before the match
};

// A wrestler as the manager load, the history, the world lists, the tournament replies and the
// rookie of the week bring it. Records that screens share and change in place travel as
// WrestlerPtr.
struct Wrestler : SkillSet {
    std::optional<long long>
        WrestlerID;            // absent in some lists; a tournament opponent's holds its BracketNumber
    std::string WrestlerName;  // empty for the empty side of a bye
    std::string ManagerName;
    std::string Picture;  // PictureString
    int Age = 0;          // felt age; real age is Age + CryoCount
    int CryoCount = 0;
    double AgingPenalty = 0;  // percent off skills and hit points
    double HitPoints = 0;
    int Wins = 0;
    int Losses = 0;
    int Streak = 0;                     // >0 wins in a row, <0 losses in a row
    std::string Results;                // one letter per match, oldest first
    int Ranking = 0;                    // world rank; 1000 unranked
    double RatingPoints = 0;            // fame shown is floor(x 10)
    std::optional<std::string> Traits;  // comma list of trait codes 1..10
    int WrestlerAffinity = 0;           // 1 red, 2 green, 3 blue, 4 yellow, 5 wild
    std::optional<double> Training;
    std::optional<bool> IsRetired;
    std::optional<bool> IllegalEnabled;
    long long CurrentSponsorshipID = 0;  // >0 WrestlerCardID, <0 minus a ManagerCardID, 0 none
    int TimeEnergy = 0;
    std::string LastMatchDateTime;
    bool IgnoreEnergy = false;  // a Quorvane energy is attached
    int EnergyMatches = 0;
    std::string LastNameChange;
    int MaxQuorvaneTraining = 0;
    int CurrentQuorvaneTraining = 0;
    int QuorvaneTrainingThisYear = 0;
    int ComebackCount = 0;
    int PreviousRanking = 0;  // world lists: rank at the start of the day, 0 none
    double OverallSkill = 0;  // rookie of the week: sum of the twelve skills

    // Client fields.
    std::optional<std::vector<Card>> WrestlerCards;  // absent when the wrestler has no cards
    long long WrestlerCard = 0;                      // chosen wrestler bonus for the next match, 0 none
    long long ManagerCard = 0;                       // chosen manager card for the next match, 0 none
    double CardBonuses = 0;
    std::optional<std::vector<MatchHistoryEntry>> MatchHistoryDetailed;
};
using WrestlerPtr = std::shared_ptr<Wrestler>;
using WrestlerList = std::vector<WrestlerPtr>;

// One side of a parsed match. Wins, Losses, Streak, Age and RatingPoints stay as received.
struct MatchWrestler : SkillSet {
    std::string WrestlerName;
    std::string ManagerName;
    std::string Picture;
    std::string Age;
    double CryoCount = 0;
    double AgingPenalty = 0;
    double HitPoints = 0;
    std::string Wins;
    std::string Losses;
    std::string Streak;
    std::string Results;
    double Ranking = 0;
    std::string RatingPoints;
    double CardBonuses = 0;  // added by the screens that work out the strength figure
};

// A parsed match text (see MatchParser).
struct Match {
    MatchWrestler Wrestler1;  // own side
    MatchWrestler Wrestler2;
    Card Wrestler1SponsorshipCard, Wrestler1WrestlerCard, Wrestler1ManagerCard;
    Card Wrestler2SponsorshipCard, Wrestler2WrestlerCard, Wrestler2ManagerCard;
    double Wrestler1ConsistencyPenalty = 0;
    double Wrestler2ConsistencyPenalty = 0;
    std::vector<std::vector<std::string>> PlayByPlay;  // up to and including {"END"}
    int Winner = 0;                                    // 1 or 2
    double WinnerStarChange = 0;
    double LoserStarChange = 0;
    std::vector<std::string> BonusCards;              // entries "x,quality,type,value"
    std::vector<std::string> Wrestler1TrainingBonus;  // skill indexes 0..11 as texts
    std::string Wrestler1Traits;                      // "Traits1:..." as received, "" when absent
    std::string Wrestler2Traits;
    std::string Wrestler1Affinity = "0";  // prefix removed
    std::string Wrestler2Affinity = "0";
    bool PerfectMatch = false;
    std::optional<long long> WrestlerID;  // set by the caller from the MatchResult
};

// A finished match as the server delivers it.
struct MatchResult {
    std::string MatchDetails;  // the match text
    std::optional<long long> WrestlerID;
    int WrestlerRanking = 0;  // ranking before the match
};

struct ManagerEvent {
    long long ManagerEventID = 0;
    int EventID = 0;      // kind 1..17
    std::string Details;  // comma-separated fields
    std::string EventDate;
};

// One entry of a wrestler's career history, newest first.
struct WrestlerHistoryEvent {
    int EventID = 0;  // kind 0..13
    std::string EventDate;
    std::string Details;
};

struct ActiveTournament {
    long long TournamentID = 0;
    int Entries = 0;  // 8192 at most
    long long EntryFee = 0;
    int CurrentRound = 0;             // 0 before the draw
    int WinsForFirst = 0;             // number of rounds
    std::optional<bool> StillActive;  // absent: the server did not say it has ended
    std::string StartDate;
    std::string EntryCutoffDate;
    std::string LastRoundTime;
};

struct TournamentResult {
    long long TournamentResultID = 0;
    long long TournamentID = 0;
    long long WrestlerID = 0;
    std::string ManagerID;
    int Wins = 0;
    int WinsForFirst = 0;
    long long CreditsWon = 0;
    bool StillActive = false;
    long long BracketNumber = 0;
};

// The tournament's state as the client works it out (GetTourneyState).
struct TourneyState {
    std::string State = "None";  // None, Registration, EntryCutoff, Full, Started, Completed
    bool HasStarted = false;
    bool HasEnded = false;
    double EntryCutoffInMinutes = 0;  // in seconds, despite the name
    double StartInMinutes = 0;        // in seconds, despite the name
};

// One row of the friend list (the manager's own row included).
struct ManagerFriend {
    std::string ManagerName;
    long long WeeklyCredits = 0;
    int Ranking = 0;
    double MinutesSinceLastLogin = 0;
};

// A recruit on offer to the stable.
struct RecruitedWrestler : SkillSet {
    long long RecruitedWrestlerID = 0;
    std::string WrestlerName;
    int Age = 0;
    double Training = 0;
    int MaxQuorvaneTraining = 0;
    double HitPoints = 0;
    int WrestlerAffinity = 0;
    std::string Traits;
    std::string Picture;
};

// A row of the manager leaderboard.
struct WorldLeaderManager {
    std::string ManagerName;
    long long WeeklyCredits = 0;
    std::string LastUsed;  // YYYY-MM-DDTHH:MM:SS
};

// A row of WorldLeaders: a text (best-week list) or an object read both as a manager row and
// as a wrestler record; the list screen picks the reading it needs.
struct WorldLeaderRow {
    bool IsText = false;
    std::string Text;
    WorldLeaderManager Manager;
    WrestlerPtr Wrestler;  // set for object rows
};

// The reply of ServiceGetHistory.
struct ManagerHistory {
    std::vector<ManagerEvent> ManagerEvents;  // weekly results: Details "credits,rank"
    WrestlerList HallOfFameWrestlers;
};

// An opened wrestler pack. A list the reply left out (or sent as something else) is absent,
// which fails the reveal; an empty list is a pack dealt empty.
struct WrestlerPackContents {
    std::optional<std::vector<RecruitedWrestler>> RecruitedWrestlers;     // the pack's new recruits
    std::optional<std::vector<RecruitedWrestler>> AllRecruitedWrestlers;  // every recruit now waiting
};

// An opened manager pack; ManagerCards absent as above.
struct ManagerPackContents {
    std::optional<std::vector<Card>> ManagerCards;
};

// The signed-in manager (CurrentManager): the server's manager object, what the manager load
// adds, client hand-off fields and one slot per server reply. Every manager load replaces it
// whole.
struct Manager {
    // From the server's manager object.
    std::optional<std::string> ManagerID;  // absent after a recovery that found no account
    std::string ManagerName;
    long long Credits = 0;
    long long Bucks = 0;
    int InstantRecoveries = 0;
    int QuorvaneEnergy = 0;
    int TrainerLevel = 0, RecruiterLevel = 0, ScoutLevel = 0;  // 0 none, 1..4
    std::string TrainerExpiry, RecruiterExpiry, ScoutExpiry;
    int AffinityRed = 0, AffinityGreen = 0, AffinityBlue = 0, AffinityYellow = 0, AffinityWild = 0;
    long long BestWeek = 0;
    long long WeeklyCredits = 0;
    int Ranking = 0;
    std::optional<bool> RatedApp;
    std::string RecoveryID;
    int MaxWrestlers = 0;
    bool Rookie = false;

    // Added by the manager load.
    WrestlerList Wrestlers;
    std::vector<Card> ManagerCards;
    std::vector<ManagerFriend> AllManagerFriends;
    std::vector<ManagerEvent> ManagerEvents;
    std::optional<game::ActiveTournament> ActiveTournament;
    std::vector<TournamentResult> TournamentResults;
    std::string ServerDateTime;
    std::optional<double> MinimumClientVersion;
    std::string Meta;
    int RecruitedWrestlerCount = 0;
    TourneyState ActiveTournamentDetails;
    int FriendsListRanking = -99;
    bool CanWrestleAll = false;
    bool ServerError = false;

    // Hand-offs between screens.
    WrestlerPtr CurrentWrestler;
    WrestlerPtr UnRetireWrestler;
    WrestlerList WrestleAllList;
    int TournamentWinnerView = 0;   // 1 final results, else the remaining brackets
    std::string PackTypePurchased;  // BRONZE, SILVER, GOLD, DIAMOND
    std::optional<game::Match> Match;
    bool ReplayingMatch = false;
    int PostMatchRanking = 0;

    // Reply slots.
    std::optional<bool> UniqueName;                // ServiceCreateManager
    std::optional<std::string> LookingForMatchID;  // match request answer, as text
    std::optional<MatchResult> LastMatchHistory;   // poll or ServiceGetMatch
    std::optional<std::vector<WrestlerHistoryEvent>> DetailWrestlerHistory;
    std::optional<std::vector<double>> LastWebRequest;  // entry: one number; training: 13
    std::optional<WrestlerList> WrestlersFromManager;
    std::optional<ManagerHistory> History;
    std::optional<std::vector<WorldLeaderRow>> WorldLeaders;
    WrestlerList TourneyOpponents;
    int OpponentsToGet = 0;
    std::optional<WrestlerList> TourneyResults;
    std::optional<std::string> BulkResponse;               // "12,13"
    std::optional<std::vector<std::string>> LastResponse;  // record-book list
    std::optional<std::vector<RecruitedWrestler>> RecruitedWrestlers;
    std::optional<WrestlerPackContents> NewRecruits;
    std::optional<ManagerPackContents> NewManagerPack;
};

// The reply of the manager load.
struct ManagerDetailsReply {
    game::Manager Manager;  // only the server's manager fields are filled
    std::optional<double> MinimumClientVersion;
    std::string Meta;
    WrestlerList Wrestlers;
    std::vector<Card> AllWrestlerCards;
    std::vector<Card> AllManagerCards;
    std::vector<ManagerFriend> AllManagerFriends;
    std::vector<ManagerEvent> ManagerEvents;
    std::optional<game::ActiveTournament> ActiveTournament;
    std::vector<TournamentResult> TournamentResults;
    int RecruitedWrestlerCount = 0;
    std::string ServerDateTime;
};

// ---- Tolerant decoding of reply texts ---------------------------------------------------
// A JSON null and a text that is not JSON both decode to "absent".

enum class JsonKind { Absent, Boolean, Number, String, Array, Object };
JsonKind ReplyKind(const std::string& text);
// Number of elements when the reply is a JSON list; nullopt otherwise.
std::optional<size_t> ReplyListSize(const std::string& text);

std::optional<bool> DecodeBool(const std::string& text);
std::optional<double> DecodeNumber(const std::string& text);
std::optional<std::string> DecodeString(const std::string& text);
// A JSON number becomes a one-element list; a list keeps its numeric entries (others read 0).
std::optional<std::vector<double>> DecodeNumbers(const std::string& text);
// A list of texts; non-text entries are left out.
std::optional<std::vector<std::string>> DecodeStringList(const std::string& text);

// Nullopt unless the reply is an object holding a "Manager" object.
std::optional<ManagerDetailsReply> DecodeManagerDetailsReply(const std::string& text);
WrestlerPtr DecodeWrestler(const std::string& text);  // nullptr unless an object
std::optional<WrestlerList> DecodeWrestlerList(const std::string& text);
std::optional<std::vector<MatchHistoryEntry>> DecodeMatchHistoryList(const std::string& text);
// The "MatchResult" object inside the reply object; nullopt when either is missing.
std::optional<MatchResult> DecodeMatchResultHolder(const std::string& text);
std::optional<std::vector<MatchResult>> DecodeMatchResultList(const std::string& text);
std::optional<std::vector<WrestlerHistoryEvent>> DecodeHistoryEventList(const std::string& text);
std::optional<ManagerHistory> DecodeManagerHistory(const std::string& text);
std::optional<std::vector<ManagerFriend>> DecodeFriendList(const std::string& text);
std::optional<std::vector<RecruitedWrestler>> DecodeRecruitList(const std::string& text);
std::optional<WrestlerPackContents> DecodeWrestlerPack(const std::string& text);
std::optional<ManagerPackContents> DecodeManagerPack(const std::string& text);
std::optional<std::vector<WorldLeaderRow>> DecodeWorldLeaderRows(const std::string& text);

// The six staff fields of a staff-card reply; nullopt unless an object.
struct StaffLevels {
    int TrainerLevel = 0, RecruiterLevel = 0, ScoutLevel = 0;
    std::string TrainerExpiry, RecruiterExpiry, ScoutExpiry;
};
std::optional<StaffLevels> DecodeStaffLevels(const std::string& text);

}  // namespace game
