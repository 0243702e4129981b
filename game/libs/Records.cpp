#include "game/libs/Records.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

using json = nlohmann::json;

// ---- SkillSet -------------------------------------------------------------------------

double* SkillSet::SkillSlot(int code) {
    switch (code) {
        case 1:
            return &SkillAerial;
        case 2:
            return &SkillAgility;
        case 3:
            return &SkillCharisma;
        case 4:
            return &SkillConsistency;
        case 5:
            return &SkillDefense;
        case 6:
            return &SkillEndurance;
        case 7:
            return &SkillFinishing;
        case 8:
            return &SkillIllegal;
        case 9:
            return &SkillPower;
        case 10:
            return &SkillRecovery;
        case 11:
            return &SkillWillPower;
        case 12:
            return &SkillWrestling;
        default:
            return nullptr;
    }
}

double* SkillSet::SkillOriginalSlot(int code) {
    switch (code) {
        case 1:
            return &SkillAerialOriginal;
        case 2:
            return &SkillAgilityOriginal;
        case 3:
            return &SkillCharismaOriginal;
        case 4:
            return &SkillConsistencyOriginal;
        case 5:
            return &SkillDefenseOriginal;
        case 6:
            return &SkillEnduranceOriginal;
        case 7:
            return &SkillFinishingOriginal;
        case 8:
            return &SkillIllegalOriginal;
        case 9:
            return &SkillPowerOriginal;
        case 10:
            return &SkillRecoveryOriginal;
        case 11:
            return &SkillWillPowerOriginal;
        case 12:
            return &SkillWrestlingOriginal;
        default:
            return nullptr;
    }
}

double SkillSet::Skill(int code) const {
    const double* p = const_cast<SkillSet*>(this)->SkillSlot(code);
    return p ? *p : 0;
}

double SkillSet::SkillOriginal(int code) const {
    const double* p = const_cast<SkillSet*>(this)->SkillOriginalSlot(code);
    return p ? *p : 0;
}

namespace {

const char* const kSkillNames[12] = {"SkillAerial",  "SkillAgility",   "SkillCharisma",  "SkillConsistency",
                                     "SkillDefense", "SkillEndurance", "SkillFinishing", "SkillIllegal",
                                     "SkillPower",   "SkillRecovery",  "SkillWillPower", "SkillWrestling"};

// ---- Field readers: a missing or mistyped field leaves the target as it is ------------

json parse(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return json();  // not JSON: same as null
    return j;
}

const json* field(const json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// Figures past this are absent: screens turn them (and ten times them) into whole numbers.
constexpr double kFigureLimit = 1e15;

std::optional<double> asNumber(const json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kFigureLimit) return std::nullopt;
    return d;
}

std::optional<long long> asInteger(const json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > (unsigned long long)std::numeric_limits<long long>::max())
            return std::nullopt;
        return v.get<long long>();
    }
    // A whole number sent in decimal form; past the figure limit it is no figure at all.
    auto d = asNumber(v);
    if (!d) return std::nullopt;
    return (long long)std::trunc(*d);
}

void read(const json& o, const char* key, double& out) {
    if (const json* f = field(o, key))
        if (auto d = asNumber(*f)) out = *d;
}

void read(const json& o, const char* key, long long& out) {
    if (const json* f = field(o, key))
        if (auto n = asInteger(*f)) out = *n;
}

void read(const json& o, const char* key, int& out) {
    if (const json* f = field(o, key))
        if (auto n = asInteger(*f))
            if (*n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) out = int(*n);
}

// Booleans may come as 0/1 from a store without a boolean type.
std::optional<bool> asBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return std::nullopt;
}

void read(const json& o, const char* key, bool& out) {
    if (const json* f = field(o, key))
        if (auto b = asBool(*f)) out = *b;
}

void read(const json& o, const char* key, std::string& out) {
    if (const json* f = field(o, key))
        if (f->is_string()) out = f->get<std::string>();
}

template <class T>
void readOpt(const json& o, const char* key, std::optional<T>& out) {
    T v{};
    const json* f = field(o, key);
    if (!f) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (auto b = asBool(*f)) out = *b;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (f->is_string()) out = f->get<std::string>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto d = asNumber(*f)) out = *d;
    } else {
        if (auto n = asInteger(*f)) out = T(*n);
    }
    (void)v;
}

// Ids are texts (device ids); a number is taken in its decimal form.
void readIdText(const json& o, const char* key, std::optional<std::string>& out) {
    const json* f = field(o, key);
    if (!f) return;
    if (f->is_string())
        out = f->get<std::string>();
    else if (f->is_number_integer())
        out = f->dump();
}

void readSkills(const json& o, SkillSet& s) {
    for (int code = 1; code <= 12; ++code) {
        double* skill = s.SkillSlot(code);
        double* original = s.SkillOriginalSlot(code);
        read(o, kSkillNames[code - 1], *skill);
        *original = *skill;
        read(o, (std::string(kSkillNames[code - 1]) + "Original").c_str(), *original);
    }
}

template <class T, class F>
std::vector<T> readList(const json& v, F decodeOne) {
    std::vector<T> out;
    if (!v.is_array()) return out;
    for (const json& e : v)
        if (e.is_object()) out.push_back(decodeOne(e));
    return out;
}

// Absent unless the field is there and a list.
template <class T, class F>
std::optional<std::vector<T>> readOptListField(const json& o, const char* key, F decodeOne) {
    const json* f = field(o, key);
    if (!f || !f->is_array()) return std::nullopt;
    return readList<T>(*f, decodeOne);
}

template <class T, class F>
std::vector<T> readListField(const json& o, const char* key, F decodeOne) {
    const json* f = field(o, key);
    return f ? readList<T>(*f, decodeOne) : std::vector<T>{};
}

// ---- Record decoders ------------------------------------------------------------------

Card card(const json& o) {
    Card c;
    readOpt(o, "WrestlerCardID", c.WrestlerCardID);
    readOpt(o, "WrestlerID", c.WrestlerID);
    readOpt(o, "ManagerCardID", c.ManagerCardID);
    read(o, "CardType", c.CardType);
    read(o, "CardQuality", c.CardQuality);
    read(o, "Params", c.Params);
    return c;
}

MatchHistoryEntry matchHistoryEntry(const json& o) {
    MatchHistoryEntry m;
    read(o, "MatchHistoryID", m.MatchHistoryID);
    read(o, "MatchStart", m.MatchStart);
    read(o, "OpponentName", m.OpponentName);
    readOpt(o, "OpponentPicture", m.OpponentPicture);
    read(o, "OpponentRating", m.OpponentRating);
    read(o, "MiniDetails", m.MiniDetails);
    read(o, "Result", m.Result);
    read(o, "LookingForMatchID", m.LookingForMatchID);
    read(o, "MatchLength", m.MatchLength);
    read(o, "WrestlerRanking", m.WrestlerRanking);
    return m;
}

WrestlerPtr wrestler(const json& o) {
    auto w = std::make_shared<Wrestler>();
    readSkills(o, *w);
    readOpt(o, "WrestlerID", w->WrestlerID);
    read(o, "WrestlerName", w->WrestlerName);
    read(o, "ManagerName", w->ManagerName);
    read(o, "Picture", w->Picture);
    read(o, "Age", w->Age);
    read(o, "CryoCount", w->CryoCount);
    read(o, "AgingPenalty", w->AgingPenalty);
    read(o, "HitPoints", w->HitPoints);
    read(o, "Wins", w->Wins);
    read(o, "Losses", w->Losses);
    read(o, "Streak", w->Streak);
    read(o, "Results", w->Results);
    read(o, "Ranking", w->Ranking);
    read(o, "RatingPoints", w->RatingPoints);
    readOpt(o, "Traits", w->Traits);
    read(o, "WrestlerAffinity", w->WrestlerAffinity);
    readOpt(o, "Training", w->Training);
    readOpt(o, "IsRetired", w->IsRetired);
    readOpt(o, "IllegalEnabled", w->IllegalEnabled);
    read(o, "CurrentSponsorshipID", w->CurrentSponsorshipID);
    read(o, "TimeEnergy", w->TimeEnergy);
    read(o, "LastMatchDateTime", w->LastMatchDateTime);
    read(o, "IgnoreEnergy", w->IgnoreEnergy);
    read(o, "EnergyMatches", w->EnergyMatches);
    read(o, "LastNameChange", w->LastNameChange);
    read(o, "MaxQuorvaneTraining", w->MaxQuorvaneTraining);
    read(o, "CurrentQuorvaneTraining", w->CurrentQuorvaneTraining);
    read(o, "QuorvaneTrainingThisYear", w->QuorvaneTrainingThisYear);
    read(o, "ComebackCount", w->ComebackCount);
    read(o, "PreviousRanking", w->PreviousRanking);
    read(o, "OverallSkill", w->OverallSkill);
    if (const json* f = field(o, "WrestlerCards"); f && f->is_array())
        w->WrestlerCards = readList<Card>(*f, card);
    read(o, "WrestlerCard", w->WrestlerCard);
    read(o, "ManagerCard", w->ManagerCard);
    if (const json* f = field(o, "MatchHistoryDetailed"); f && f->is_array())
        w->MatchHistoryDetailed = readList<MatchHistoryEntry>(*f, matchHistoryEntry);
    return w;
}

MatchResult matchResult(const json& o) {
    MatchResult m;
    read(o, "MatchDetails", m.MatchDetails);
    readOpt(o, "WrestlerID", m.WrestlerID);
    read(o, "WrestlerRanking", m.WrestlerRanking);
    return m;
}

ManagerEvent managerEvent(const json& o) {
    ManagerEvent e;
    read(o, "ManagerEventID", e.ManagerEventID);
    read(o, "EventID", e.EventID);
    read(o, "Details", e.Details);
    read(o, "EventDate", e.EventDate);
    return e;
}

WrestlerHistoryEvent historyEvent(const json& o) {
    WrestlerHistoryEvent e;
    read(o, "EventID", e.EventID);
    read(o, "EventDate", e.EventDate);
    read(o, "Details", e.Details);
    return e;
}

ActiveTournament activeTournament(const json& o) {
    ActiveTournament t;
    read(o, "TournamentID", t.TournamentID);
    read(o, "Entries", t.Entries);
    read(o, "EntryFee", t.EntryFee);
    read(o, "CurrentRound", t.CurrentRound);
    read(o, "WinsForFirst", t.WinsForFirst);
    readOpt(o, "StillActive", t.StillActive);
    read(o, "StartDate", t.StartDate);
    read(o, "EntryCutoffDate", t.EntryCutoffDate);
    read(o, "LastRoundTime", t.LastRoundTime);
    return t;
}

TournamentResult tournamentResult(const json& o) {
    TournamentResult r;
    read(o, "TournamentResultID", r.TournamentResultID);
    read(o, "TournamentID", r.TournamentID);
    read(o, "WrestlerID", r.WrestlerID);
    std::optional<std::string> id;
    readIdText(o, "ManagerID", id);
    r.ManagerID = id.value_or("");
    read(o, "Wins", r.Wins);
    read(o, "WinsForFirst", r.WinsForFirst);
    read(o, "CreditsWon", r.CreditsWon);
    read(o, "StillActive", r.StillActive);
    read(o, "BracketNumber", r.BracketNumber);
    return r;
}

ManagerFriend managerFriend(const json& o) {
    ManagerFriend f;
    read(o, "ManagerName", f.ManagerName);
    read(o, "WeeklyCredits", f.WeeklyCredits);
    read(o, "Ranking", f.Ranking);
    read(o, "MinutesSinceLastLogin", f.MinutesSinceLastLogin);
    return f;
}

RecruitedWrestler recruit(const json& o) {
    RecruitedWrestler r;
    readSkills(o, r);
    read(o, "RecruitedWrestlerID", r.RecruitedWrestlerID);
    read(o, "WrestlerName", r.WrestlerName);
    read(o, "Age", r.Age);
    read(o, "Training", r.Training);
    read(o, "MaxQuorvaneTraining", r.MaxQuorvaneTraining);
    read(o, "HitPoints", r.HitPoints);
    read(o, "WrestlerAffinity", r.WrestlerAffinity);
    read(o, "Traits", r.Traits);
    read(o, "Picture", r.Picture);
    return r;
}

void managerFields(const json& o, Manager& m) {
    readIdText(o, "ManagerID", m.ManagerID);
    read(o, "ManagerName", m.ManagerName);
    read(o, "Credits", m.Credits);
    read(o, "Bucks", m.Bucks);
    read(o, "InstantRecoveries", m.InstantRecoveries);
    read(o, "QuorvaneEnergy", m.QuorvaneEnergy);
    read(o, "TrainerLevel", m.TrainerLevel);
    read(o, "RecruiterLevel", m.RecruiterLevel);
    read(o, "ScoutLevel", m.ScoutLevel);
    read(o, "TrainerExpiry", m.TrainerExpiry);
    read(o, "RecruiterExpiry", m.RecruiterExpiry);
    read(o, "ScoutExpiry", m.ScoutExpiry);
    read(o, "AffinityRed", m.AffinityRed);
    read(o, "AffinityGreen", m.AffinityGreen);
    read(o, "AffinityBlue", m.AffinityBlue);
    read(o, "AffinityYellow", m.AffinityYellow);
    read(o, "AffinityWild", m.AffinityWild);
    read(o, "BestWeek", m.BestWeek);
    read(o, "WeeklyCredits", m.WeeklyCredits);
    read(o, "Ranking", m.Ranking);
    readOpt(o, "RatedApp", m.RatedApp);
    read(o, "RecoveryID", m.RecoveryID);
    read(o, "MaxWrestlers", m.MaxWrestlers);
    read(o, "Rookie", m.Rookie);
}

}  // namespace

// ---- Public decoders ------------------------------------------------------------------

JsonKind ReplyKind(const std::string& text) {
    json j = parse(text);
    switch (j.type()) {
        case json::value_t::boolean:
            return JsonKind::Boolean;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return JsonKind::Number;
        case json::value_t::string:
            return JsonKind::String;
        case json::value_t::array:
            return JsonKind::Array;
        case json::value_t::object:
            return JsonKind::Object;
        default:
            return JsonKind::Absent;
    }
}

std::optional<size_t> ReplyListSize(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return j.size();
}

std::optional<bool> DecodeBool(const std::string& text) {
    json j = parse(text);
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}

std::optional<double> DecodeNumber(const std::string& text) { return asNumber(parse(text)); }

std::optional<std::string> DecodeString(const std::string& text) {
    json j = parse(text);
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

std::optional<std::vector<double>> DecodeNumbers(const std::string& text) {
    json j = parse(text);
    if (auto d = asNumber(j)) return std::vector<double>{*d};
    if (!j.is_array()) return std::nullopt;
    std::vector<double> out;
    for (const json& e : j) out.push_back(asNumber(e).value_or(0));
    return out;
}

std::optional<std::vector<std::string>> DecodeStringList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const json& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

std::optional<ManagerDetailsReply> DecodeManagerDetailsReply(const std::string& text) {
    json j = parse(text);
    const json* manager = field(j, "Manager");
    if (!manager || !manager->is_object()) return std::nullopt;
    ManagerDetailsReply r;
    managerFields(*manager, r.Manager);
    readOpt(j, "MinimumClientVersion", r.MinimumClientVersion);
    read(j, "Meta", r.Meta);
    r.Wrestlers = readListField<WrestlerPtr>(j, "Wrestlers", wrestler);
    r.AllWrestlerCards = readListField<Card>(j, "AllWrestlerCards", card);
    r.AllManagerCards = readListField<Card>(j, "AllManagerCards", card);
    r.AllManagerFriends = readListField<ManagerFriend>(j, "AllManagerFriends", managerFriend);
    r.ManagerEvents = readListField<ManagerEvent>(j, "ManagerEvents", managerEvent);
    if (const json* t = field(j, "ActiveTournament"); t && t->is_object())
        r.ActiveTournament = activeTournament(*t);
    r.TournamentResults = readListField<TournamentResult>(j, "TournamentResults", tournamentResult);
    read(j, "RecruitedWrestlerCount", r.RecruitedWrestlerCount);
    read(j, "ServerDateTime", r.ServerDateTime);
    return r;
}

WrestlerPtr DecodeWrestler(const std::string& text) {
    json j = parse(text);
    return j.is_object() ? wrestler(j) : nullptr;
}

std::optional<WrestlerList> DecodeWrestlerList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return readList<WrestlerPtr>(j, wrestler);
}

std::optional<std::vector<MatchHistoryEntry>> DecodeMatchHistoryList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return readList<MatchHistoryEntry>(j, matchHistoryEntry);
}

std::optional<MatchResult> DecodeMatchResultHolder(const std::string& text) {
    json j = parse(text);
    const json* m = field(j, "MatchResult");
    if (!m || !m->is_object()) return std::nullopt;
    return matchResult(*m);
}

std::optional<std::vector<MatchResult>> DecodeMatchResultList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return readList<MatchResult>(j, matchResult);
}

std::optional<std::vector<WrestlerHistoryEvent>> DecodeHistoryEventList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return readList<WrestlerHistoryEvent>(j, historyEvent);
}

std::optional<ManagerHistory> DecodeManagerHistory(const std::string& text) {
    json j = parse(text);
    if (!j.is_object()) return std::nullopt;
    ManagerHistory h;
    h.ManagerEvents = readListField<ManagerEvent>(j, "ManagerEvents", managerEvent);
    h.HallOfFameWrestlers = readListField<WrestlerPtr>(j, "HallOfFameWrestlers", wrestler);
    return h;
}

std::optional<std::vector<ManagerFriend>> DecodeFriendList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return readList<ManagerFriend>(j, managerFriend);
}

std::optional<std::vector<RecruitedWrestler>> DecodeRecruitList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    return readList<RecruitedWrestler>(j, recruit);
}

std::optional<WrestlerPackContents> DecodeWrestlerPack(const std::string& text) {
    json j = parse(text);
    if (!j.is_object()) return std::nullopt;
    WrestlerPackContents p;
    p.RecruitedWrestlers = readOptListField<RecruitedWrestler>(j, "RecruitedWrestlers", recruit);
    p.AllRecruitedWrestlers = readOptListField<RecruitedWrestler>(j, "AllRecruitedWrestlers", recruit);
    return p;
}

std::optional<ManagerPackContents> DecodeManagerPack(const std::string& text) {
    json j = parse(text);
    if (!j.is_object()) return std::nullopt;
    ManagerPackContents p;
    p.ManagerCards = readOptListField<Card>(j, "ManagerCards", card);
    return p;
}

std::optional<std::vector<WorldLeaderRow>> DecodeWorldLeaderRows(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    std::vector<WorldLeaderRow> rows;
    for (const json& e : j) {
        WorldLeaderRow row;
        if (e.is_string()) {
            row.IsText = true;
            row.Text = e.get<std::string>();
        } else if (e.is_object()) {
            read(e, "ManagerName", row.Manager.ManagerName);
            read(e, "WeeklyCredits", row.Manager.WeeklyCredits);
            read(e, "LastUsed", row.Manager.LastUsed);
            row.Wrestler = wrestler(e);
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<StaffLevels> DecodeStaffLevels(const std::string& text) {
    json j = parse(text);
    if (!j.is_object()) return std::nullopt;
    StaffLevels s;
    read(j, "TrainerLevel", s.TrainerLevel);
    read(j, "RecruiterLevel", s.RecruiterLevel);
    read(j, "ScoutLevel", s.ScoutLevel);
    read(j, "TrainerExpiry", s.TrainerExpiry);
    read(j, "RecruiterExpiry", s.RecruiterExpiry);
    read(j, "ScoutExpiry", s.ScoutExpiry);
    return s;
}

}  // namespace game
