/*
 * Turns the JSON text of server replies into typed records. A public decoder parses the text,
 * checks that its outer shape is the expected one and hands it to decode, which walks the record's
 * field table; the entry's reader then checks type and range before it writes the member. A wrong
 * outer shape gives none (or a null pointer), while a bad single field only leaves that member at
 * its default. The tables are built on first use and shared from then on.
 */
#include "game/libs/Records.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/libs/RecordFields.h"

namespace game {

using json = nlohmann::json;

// ---- SkillSet -------------------------------------------------------------------------

double* SkillSet::SkillSlot(int code) {
    // Codes 1 to 12 follow the order of kSkillNames, where code c is entry c - 1: code 9 is
    // SkillPower, entry 8. Both lists must change together, or a reply's figure lands in the wrong
    // skill. Other codes give a null pointer, which callers must test unless they know the code is
    // in range.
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
    // Same codes as SkillSlot, so one code reaches a skill and its value before ageing. A case
    // swapped here alone would pair a skill with another skill's original.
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

// The cast only borrows the lookup of the non-const method; nothing is written through the
// pointer. An unknown code reads as 0, which a caller cannot tell from a skill that is 0.
double SkillSet::Skill(int code) const {
    const double* p = const_cast<SkillSet*>(this)->SkillSlot(code);
    return p ? *p : 0;
}

// Works as Skill does, with 0 for an unknown code.
double SkillSet::SkillOriginal(int code) const {
    const double* p = const_cast<SkillSet*>(this)->SkillOriginalSlot(code);
    return p ? *p : 0;
}

namespace records {

namespace {

// These are the keys looked up in the reply, in skill code order. addSkills also adds "Original"
// to each to get the second key, as in "SkillPowerOriginal".
const char* const kSkillNames[12] = {"SkillAerial",  "SkillAgility",   "SkillCharisma",  "SkillConsistency",
                                     "SkillDefense", "SkillEndurance", "SkillFinishing", "SkillIllegal",
                                     "SkillPower",   "SkillRecovery",  "SkillWillPower", "SkillWrestling"};

// ---- Plausible ranges ------------------------------------------------------------------
// A figure outside its field's range is absent. The ranges are wide for any real game but
// narrow enough that the screens' sums, differences and products of them fit their types.

struct Bounds {
    // Both ends belong to the range: an age of 999 passes, 1000 does not.
    double lo, hi;
};
// Stands for no limit on that side.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Screens turn figures (and ten times them) into whole numbers.
constexpr Bounds kFigure{-1e15, 1e15};
// Also the default for texts and booleans, whose readers ignore the range.
constexpr Bounds kId{-kInf, kInf};  // whole numbers that fit are kept as sent
constexpr Bounds kAge{0, 999};
constexpr Bounds kCount{0, 1e6};
// The default for int members, so an int field that can pass a million needs a range of its own in
// the table.
constexpr Bounds kSigned{-1e6, 1e6};  // codes, ranks, streaks
constexpr Bounds kMoney{-1e12, 1e12};

// Comparisons with NaN are false, so NaN lies in no range.
bool within(double v, Bounds b) { return v >= b.lo && v <= b.hi; }

// ---- Value readers: false leaves the target as it is -----------------------------------

std::optional<double> asNumber(const json& v) {
    // The JSON type decides: the text "5" is not a number here, and neither is true.
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // The general limit applies before a field's own range, so a table entry with wider bounds
    // still cannot let a double beyond 1e15 through.
    if (!std::isfinite(d) || !within(d, kFigure)) return std::nullopt;
    return d;
}

std::optional<long long> asInteger(const json& v) {
    // True for signed and unsigned storage alike. The parser keeps non-negative whole numbers as
    // unsigned, so the upper limit needs its own test: 9223372036854775808 would otherwise turn
    // negative in a long long.
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > (unsigned long long)std::numeric_limits<long long>::max())
            return std::nullopt;
        return v.get<long long>();
    }
    // A whole number sent in decimal form; past the figure limit it is no figure at all.
    auto d = asNumber(v);
    if (!d) return std::nullopt;
    // Cuts towards zero: 7.0 gives 7, 7.9 gives 7 and -7.9 gives -7. The cast cannot overflow,
    // because asNumber has already held the value within 1e15.
    return (long long)std::trunc(*d);
}

// Booleans may come as 0/1 from a store without a boolean type.
std::optional<bool> asBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Any number other than 0 counts as true, so 2 and -1 do as well.
    if (v.is_number()) return v.get<double>() != 0;
    return std::nullopt;
}

// The readValue overloads are chosen by the type of the target, which lets member() serve fields
// of different types with one call. They write to the target only after the checks have passed, so
// a refused value cannot leave it half changed.
bool readValue(const json& v, double& out, Bounds b) {
    auto d = asNumber(v);
    if (!d || !within(*d, b)) return false;
    out = *d;
    return true;
}

bool readValue(const json& v, long long& out, Bounds b) {
    auto n = asInteger(v);
    // The comparison is made in double, which is exact for the finite ranges above, as they stay
    // far below 2^53.
    if (!n || !within(double(*n), b)) return false;
    out = *n;
    return true;
}

bool readValue(const json& v, int& out, Bounds b) {
    long long n = 0;
    // Two tests, since a field's range may be wider than an int: 3000000000 lies within kMoney but
    // would not survive the conversion below.
    if (!readValue(v, n, b) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    out = int(n);
    return true;
}

// The range has no meaning for a boolean; the parameter is there so that all the overloads are
// called alike.
bool readValue(const json& v, bool& out, Bounds) {
    auto f = asBool(v);
    if (!f) return false;
    out = *f;
    return true;
}

// Only a JSON string is taken. A number is not turned into text here; fields that need that use
// readIdText.
bool readValue(const json& v, std::string& out, Bounds) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

template <class T>
bool readValue(const json& v, std::optional<T>& out, Bounds b) {
    // Read into a temporary first, so that a refused value leaves an absent field absent instead
    // of present with a zero. JSON null is refused too and so does not clear a field.
    T t{};
    if (!readValue(v, t, b)) return false;
    out = t;
    return true;
}

template <class T>
json valueOf(const T& v) {
    // Gives the decoded member back as JSON for the table's value function.
    return json(v);
}
template <class T>
json valueOf(const std::optional<T>& v) {
    // An absent field comes back as JSON null, a present one as its plain value, so 0 and absent
    // stay apart.
    return v ? json(*v) : json();
}

template <class M>
constexpr Bounds defaultBounds() {
    // Settled at compile time from the member's type, optional or not. A long long member falls to
    // the last branch and gets no limit, so large ids pass whole.
    if constexpr (std::is_same_v<M, int> || std::is_same_v<M, std::optional<int>>)
        return kSigned;
    else if constexpr (std::is_same_v<M, double> || std::is_same_v<M, std::optional<double>>)
        return kFigure;
    else
        return kId;
}

// ---- Field makers ----------------------------------------------------------------------

template <class R, class M>
Field<R> member(const char* name, M R::*m, Bounds b = defaultBounds<M>()) {
    // The reader drops readValue's result on purpose: false already means that the member was left
    // alone. The member pointer and range are captured by value, because the entry outlives this
    // call. The two flags not given here stay false.
    return {name, [m, b](const json& v, R& r) { readValue(v, r.*m, b); },
            [m](const R& r) { return valueOf(r.*m); }};
}

// Ids are texts (device ids); a number is taken in its decimal form.
bool readIdText(const json& v, std::string& out) {
    // The number 12345 becomes "12345", so an id compares equal whichever way it was sent. A
    // number in decimal form such as 12345.0 is refused, as it would give a different text.
    if (v.is_string())
        out = v.get<std::string>();
    else if (v.is_number_integer())
        out = v.dump();
    else
        return false;
    return true;
}

template <class R>
Field<R> idText(const char* name, std::string R::*m) {
    // A refused id leaves the text as it was.
    return {name, [m](const json& v, R& r) { readIdText(v, r.*m); }, [m](const R& r) { return json(r.*m); }};
}

template <class R>
Field<R> idText(const char* name, std::optional<std::string> R::*m) {
    return {name,
            [m](const json& v, R& r) {
                // The temporary keeps an absent id absent when the value is refused.
                std::string id;
                if (readIdText(v, id)) r.*m = id;
            },
            [m](const R& r) { return valueOf(r.*m); }};
}

// Each skill and its value before ageing; a record that sends no Original gets the skill's own
// value there, so the skill is read first.
template <class R>
void addSkills(FieldTable<R>& t) {
    // Adds two entries per code, 24 in all. The codes run only from 1 to 12, which is why the slot
    // pointers can be used without a null test. R may be any record with the skill slots.
    for (int code = 1; code <= 12; ++code) {
        const std::string skill = kSkillNames[code - 1];
        // Must be added ahead of the Original entry: decodeInto follows the table's order, not the
        // reply's. The other way round, this reader would overwrite an Original that was sent.
        t.push_back({skill,
                     [code](const json& v, R& r) {
                         // SkillPower 61 alone gives 61 for both values; with SkillPowerOriginal
                         // 65 the next entry then changes the second to 65. A mistyped skill keeps
                         // its default, and that default is copied across.
                         double d = 0;
                         if (readValue(v, d, kFigure)) *r.SkillSlot(code) = d;
                         *r.SkillOriginalSlot(code) = *r.SkillSlot(code);
                     },
                     [code](const R& r) { return json(r.Skill(code)); }});
        // Runs only when the reply has this key, so the copy made by the skill's own entry stands
        // otherwise.
        t.push_back({skill + "Original",
                     [code](const json& v, R& r) { readValue(v, *r.SkillOriginalSlot(code), kFigure); },
                     [code](const R& r) { return json(r.SkillOriginal(code)); }});
    }
}

// Gives a null pointer when o is no object or lacks the key. A key sent as null does give a
// pointer, to a JSON null, and it is left to the field's reader to refuse it. The pointer looks
// into o and is good only while o lives unchanged.
const json* field(const json& o, const std::string& key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

template <class R>
void decodeInto(const json& o, R& r, const FieldTable<R>& table) {
    // Walks the table, not the reply: keys the table does not know are ignored, and a missing key
    // leaves its member untouched. The clientOwn flag is not looked at here, so such a field is
    // read too if the value carries it.
    for (const Field<R>& f : table)
        if (const json* v = field(o, f.name)) f.read(*v, r);
}

template <class R>
R decode(const json& o, const FieldTable<R>& table) {
    // Starts from the record's own defaults, and these remain for whatever is missing or refused.
    // Given something that is no object, it returns a record of defaults, so callers that must
    // tell the difference test first.
    R r;
    decodeInto(o, r, table);
    return r;
}

WrestlerPtr decodeWrestler(const json& o) {
    // Makes a new record on each call and does not return null, even for an object without usable
    // fields. Wrestlers are held by pointer, so copying a list shares the records in it.
    auto w = std::make_shared<Wrestler>();
    decodeInto(o, *w, WrestlerFields());
    return w;
}

// The object entries of a list; anything else in it is no record.
template <class T, class F>
std::vector<T> listOf(const json& v, F decodeOne) {
    std::vector<T> out;
    // Gives an empty list for anything but an array. Callers for whom "no list" differs from
    // "empty list" check is_array before they come here.
    if (!v.is_array()) return out;
    // Skipped entries leave no gap: [{}, 5, {}] gives two records, so a position in the result
    // need not match the one in the reply.
    for (const json& e : v)
        if (e.is_object()) out.push_back(decodeOne(e));
    return out;
}

// A list field: empty when the reply sends something else.
template <class R, class T, class F>
Field<R> list(const char* name, std::vector<T> R::*m, F decodeOne) {
    // Replaces the whole list and does not append. Only a missing key leaves the old contents,
    // since the reader does not run then. The closing true marks the field as nested, which is why
    // its value function gives null.
    return {name, [m, decodeOne](const json& v, R& r) { r.*m = listOf<T>(v, decodeOne); },
            [](const R&) { return json(); }, true};
}

// A list field that stays absent unless the reply sends a list.
template <class R, class T, class F>
Field<R> optList(const char* name, std::optional<std::vector<T>> R::*m, F decodeOne) {
    return {name,
            [m, decodeOne](const json& v, R& r) {
                // An empty array gives a list that is present but empty; null or another type
                // leaves the member absent, so screens can tell the two apart.
                if (v.is_array()) r.*m = listOf<T>(v, decodeOne);
            },
            [](const R&) { return json(); }, true};
}

// Shared by the tables that hold cards. It asks for CardFields() when a card is decoded, not when
// the surrounding table is built.
auto cardOf = [](const json& o) { return decode(o, CardFields()); };

}  // namespace

// ---- The tables ------------------------------------------------------------------------

const FieldTable<Card>& CardFields() {
    using C = Card;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. The other tables are made the same way.
    static const FieldTable<C> t = {
        member("WrestlerCardID", &C::WrestlerCardID), member("WrestlerID", &C::WrestlerID),
        member("ManagerCardID", &C::ManagerCardID),   member("CardType", &C::CardType),
        member("CardQuality", &C::CardQuality),       member("Params", &C::Params),
    };
    return t;
}

const FieldTable<MatchHistoryEntry>& MatchHistoryEntryFields() {
    using E = MatchHistoryEntry;
    // A match length outside 0 to 1e6 is treated as not sent; the other figures use the default
    // range of their type.
    static const FieldTable<E> t = {
        member("MatchHistoryID", &E::MatchHistoryID),
        member("MatchStart", &E::MatchStart),
        member("OpponentName", &E::OpponentName),
        member("OpponentPicture", &E::OpponentPicture),
        member("OpponentRating", &E::OpponentRating),
        member("MiniDetails", &E::MiniDetails),
        member("Result", &E::Result),
        member("LookingForMatchID", &E::LookingForMatchID),
        member("MatchLength", &E::MatchLength, kCount),
        member("WrestlerRanking", &E::WrestlerRanking),
    };
    return t;
}

const FieldTable<Wrestler>& WrestlerFields() {
    using W = Wrestler;
    // Filled by a function called on the spot, because the skills and the client's own fields are
    // added in loops, which a plain initialiser cannot do. It runs once.
    static const FieldTable<W> t = [] {
        FieldTable<W> f = {
            member("WrestlerID", &W::WrestlerID),
            member("WrestlerName", &W::WrestlerName),
            member("ManagerName", &W::ManagerName),
            member("Picture", &W::Picture),
            member("Age", &W::Age, kAge),
            member("CryoCount", &W::CryoCount, kAge),
            member("AgingPenalty", &W::AgingPenalty),
            member("HitPoints", &W::HitPoints),
            member("Wins", &W::Wins, kCount),
            member("Losses", &W::Losses, kCount),
            member("Streak", &W::Streak),
            member("Results", &W::Results),
            member("Ranking", &W::Ranking),
            member("RatingPoints", &W::RatingPoints),
            member("Traits", &W::Traits),
            member("WrestlerAffinity", &W::WrestlerAffinity),
            member("Training", &W::Training),
            member("IsRetired", &W::IsRetired),
            member("IllegalEnabled", &W::IllegalEnabled),
            member("CurrentSponsorshipID", &W::CurrentSponsorshipID, kFigure),
            member("TimeEnergy", &W::TimeEnergy),
            member("LastMatchDateTime", &W::LastMatchDateTime),
            member("IgnoreEnergy", &W::IgnoreEnergy),
            member("EnergyMatches", &W::EnergyMatches, kCount),
            member("LastNameChange", &W::LastNameChange),
            member("MaxQuorvaneTraining", &W::MaxQuorvaneTraining, kCount),
            member("CurrentQuorvaneTraining", &W::CurrentQuorvaneTraining, kCount),
            member("QuorvaneTrainingThisYear", &W::QuorvaneTrainingThisYear, kCount),
            member("ComebackCount", &W::ComebackCount, kCount),
            member("PreviousRanking", &W::PreviousRanking),
            member("OverallSkill", &W::OverallSkill),
        };
        // The skill keys come from the shared list, so wrestlers and recruits read them alike.
        addSkills(f);
        // The client files the load's cards under each wrestler and keeps its choices there.
        for (Field<W> own : {optList("WrestlerCards", &W::WrestlerCards, cardOf),
                             member("WrestlerCard", &W::WrestlerCard), member("ManagerCard", &W::ManagerCard),
                             optList("MatchHistoryDetailed", &W::MatchHistoryDetailed,
                                     [](const json& o) { return decode(o, MatchHistoryEntryFields()); })}) {
            // The loop variable is a copy: the elements of an initialiser list are const and could
            // be neither flagged nor moved from.
            own.clientOwn = true;
            f.push_back(std::move(own));
        }
        return f;
    }();
    return t;
}

const FieldTable<MatchResult>& MatchResultFields() {
    using M = MatchResult;
    static const FieldTable<M> t = {member("MatchDetails", &M::MatchDetails),
                                    member("WrestlerID", &M::WrestlerID),
                                    member("WrestlerRanking", &M::WrestlerRanking)};
    return t;
}

const FieldTable<ManagerEvent>& ManagerEventFields() {
    using E = ManagerEvent;
    static const FieldTable<E> t = {member("ManagerEventID", &E::ManagerEventID),
                                    member("EventID", &E::EventID), member("Details", &E::Details),
                                    member("EventDate", &E::EventDate)};
    return t;
}

const FieldTable<WrestlerHistoryEvent>& WrestlerHistoryEventFields() {
    using E = WrestlerHistoryEvent;
    static const FieldTable<E> t = {member("EventID", &E::EventID), member("EventDate", &E::EventDate),
                                    member("Details", &E::Details)};
    return t;
}

const FieldTable<ActiveTournament>& ActiveTournamentFields() {
    using T = ActiveTournament;
    // Entries times EntryFee is the prize pool.
    static const FieldTable<T> t = {
        member("TournamentID", &T::TournamentID),
        member("Entries", &T::Entries, kCount),
        member("EntryFee", &T::EntryFee, kMoney),
        member("CurrentRound", &T::CurrentRound, kCount),
        member("WinsForFirst", &T::WinsForFirst, kCount),
        member("StillActive", &T::StillActive),
        member("StartDate", &T::StartDate),
        member("EntryCutoffDate", &T::EntryCutoffDate),
        member("LastRoundTime", &T::LastRoundTime),
    };
    return t;
}

const FieldTable<TournamentResult>& TournamentResultFields() {
    using T = TournamentResult;
    // ManagerID goes through idText and so may arrive as text or as a whole number; the other ids
    // are read by the type of their member.
    static const FieldTable<T> t = {
        member("TournamentResultID", &T::TournamentResultID),
        member("TournamentID", &T::TournamentID),
        member("WrestlerID", &T::WrestlerID),
        idText("ManagerID", &T::ManagerID),
        member("Wins", &T::Wins, kCount),
        member("WinsForFirst", &T::WinsForFirst, kCount),
        member("CreditsWon", &T::CreditsWon, kMoney),
        member("StillActive", &T::StillActive),
        member("BracketNumber", &T::BracketNumber),
    };
    return t;
}

const FieldTable<ManagerFriend>& ManagerFriendFields() {
    using F = ManagerFriend;
    static const FieldTable<F> t = {
        member("ManagerName", &F::ManagerName),
        member("WeeklyCredits", &F::WeeklyCredits, kMoney),
        member("Ranking", &F::Ranking),
        member("MinutesSinceLastLogin", &F::MinutesSinceLastLogin),
    };
    return t;
}

const FieldTable<RecruitedWrestler>& RecruitedWrestlerFields() {
    using R = RecruitedWrestler;
    static const FieldTable<R> t = [] {
        FieldTable<R> f = {
            member("RecruitedWrestlerID", &R::RecruitedWrestlerID),
            member("WrestlerName", &R::WrestlerName),
            member("Age", &R::Age, kAge),
            member("Training", &R::Training),
            member("MaxQuorvaneTraining", &R::MaxQuorvaneTraining, kCount),
            member("HitPoints", &R::HitPoints),
            member("WrestlerAffinity", &R::WrestlerAffinity),
            member("Traits", &R::Traits),
            member("Picture", &R::Picture),
        };
        // The same 24 entries as for a wrestler, so a recruit without Original values gets its
        // current skills there.
        addSkills(f);
        return f;
    }();
    return t;
}

const FieldTable<WorldLeaderManager>& WorldLeaderManagerFields() {
    using M = WorldLeaderManager;
    // DecodeWorldLeaderRows reads the same object through this table and the wrestler table.
    // ManagerName is in both, so it fills both records.
    static const FieldTable<M> t = {member("ManagerName", &M::ManagerName),
                                    member("WeeklyCredits", &M::WeeklyCredits, kMoney),
                                    member("LastUsed", &M::LastUsed)};
    return t;
}

const FieldTable<ManagerHistory>& ManagerHistoryFields() {
    using H = ManagerHistory;
    static const FieldTable<H> t = {
        list("ManagerEvents", &H::ManagerEvents,
             [](const json& o) { return decode(o, ManagerEventFields()); }),
        list("HallOfFameWrestlers", &H::HallOfFameWrestlers, decodeWrestler),
    };
    return t;
}

const FieldTable<WrestlerPackContents>& WrestlerPackFields() {
    using P = WrestlerPackContents;
    // The table's entries keep their own copies of this function, so it may end with the call that
    // builds them.
    auto recruit = [](const json& o) { return decode(o, RecruitedWrestlerFields()); };
    static const FieldTable<P> t = {optList("RecruitedWrestlers", &P::RecruitedWrestlers, recruit),
                                    optList("AllRecruitedWrestlers", &P::AllRecruitedWrestlers, recruit)};
    return t;
}

const FieldTable<ManagerPackContents>& ManagerPackFields() {
    using P = ManagerPackContents;
    static const FieldTable<P> t = {optList("ManagerCards", &P::ManagerCards, cardOf)};
    return t;
}

const FieldTable<StaffLevels>& StaffLevelsFields() {
    using S = StaffLevels;
    // The same six names stand in ManagerFields, so a renamed or retyped staff field has to change
    // in both tables.
    static const FieldTable<S> t = {
        member("TrainerLevel", &S::TrainerLevel),       member("RecruiterLevel", &S::RecruiterLevel),
        member("ScoutLevel", &S::ScoutLevel),           member("TrainerExpiry", &S::TrainerExpiry),
        member("RecruiterExpiry", &S::RecruiterExpiry), member("ScoutExpiry", &S::ScoutExpiry),
    };
    return t;
}

const FieldTable<Manager>& ManagerFields() {
    using M = Manager;
    // Credits, Bucks and the weekly figures use the money range, as the default for an int would
    // stop at a million.
    static const FieldTable<M> t = {
        idText("ManagerID", &M::ManagerID),
        member("ManagerName", &M::ManagerName),
        member("Credits", &M::Credits, kMoney),
        member("Bucks", &M::Bucks, kMoney),
        member("InstantRecoveries", &M::InstantRecoveries, kCount),
        member("QuorvaneEnergy", &M::QuorvaneEnergy, kCount),
        member("TrainerLevel", &M::TrainerLevel),
        member("RecruiterLevel", &M::RecruiterLevel),
        member("ScoutLevel", &M::ScoutLevel),
        member("TrainerExpiry", &M::TrainerExpiry),
        member("RecruiterExpiry", &M::RecruiterExpiry),
        member("ScoutExpiry", &M::ScoutExpiry),
        member("AffinityRed", &M::AffinityRed),
        member("AffinityGreen", &M::AffinityGreen),
        member("AffinityBlue", &M::AffinityBlue),
        member("AffinityYellow", &M::AffinityYellow),
        member("AffinityWild", &M::AffinityWild),
        member("BestWeek", &M::BestWeek, kMoney),
        member("WeeklyCredits", &M::WeeklyCredits, kMoney),
        member("Ranking", &M::Ranking),
        member("RatedApp", &M::RatedApp),
        member("RecoveryID", &M::RecoveryID),
        member("MaxWrestlers", &M::MaxWrestlers, kCount),
        member("Rookie", &M::Rookie),
    };
    return t;
}

const FieldTable<ManagerDetailsReply>& ManagerDetailsReplyFields() {
    using R = ManagerDetailsReply;
    // Manager is filled in place. A value that is no object changes nothing, because field() finds
    // no keys in it.
    static const FieldTable<R> t = {
        {"Manager", [](const json& v, R& r) { decodeInto(v, r.Manager, ManagerFields()); },
         [](const R&) { return json(); }, true},
        member("MinimumClientVersion", &R::MinimumClientVersion),
        member("Meta", &R::Meta),
        list("Wrestlers", &R::Wrestlers, decodeWrestler),
        list("AllWrestlerCards", &R::AllWrestlerCards, cardOf),
        list("AllManagerCards", &R::AllManagerCards, cardOf),
        list("AllManagerFriends", &R::AllManagerFriends,
             [](const json& o) { return decode(o, ManagerFriendFields()); }),
        list("ManagerEvents", &R::ManagerEvents,
             [](const json& o) { return decode(o, ManagerEventFields()); }),
        {"ActiveTournament",
         [](const json& v, R& r) {
             // The test matters: decode would turn null into a tournament full of defaults, and
             // the reply would seem to carry one.
             if (v.is_object()) r.ActiveTournament = decode(v, ActiveTournamentFields());
         },
         [](const R&) { return json(); }, true},
        list("TournamentResults", &R::TournamentResults,
             [](const json& o) { return decode(o, TournamentResultFields()); }),
        member("RecruitedWrestlerCount", &R::RecruitedWrestlerCount, kCount),
        member("ServerDateTime", &R::ServerDateTime),
    };
    return t;
}

}  // namespace records

// ---- Public decoders ------------------------------------------------------------------

namespace {

using records::decode;
using records::decodeWrestler;
using records::field;
using records::listOf;

json parse(const std::string& text) {
    // The last argument turns exceptions off, so broken text gives a discarded value and does not
    // throw.
    json j = json::parse(text, nullptr, false);
    // As null it fails the type tests of the decoders below, so they need no separate case for
    // broken or empty text.
    if (j.is_discarded()) return json();  // not JSON: same as null
    return j;
}

// The reply as a list of records, or nullopt unless it is a list.
template <class T, class F>
std::optional<std::vector<T>> replyList(const std::string& text, F decodeOne) {
    json j = parse(text);
    // "[]" gives an empty list, while "null", an object or broken text gives none. Callers can
    // tell "nothing there" from a failed reply.
    if (!j.is_array()) return std::nullopt;
    return listOf<T>(j, decodeOne);
}

template <class R>
std::optional<R> replyObject(const std::string& text, const records::FieldTable<R>& table) {
    json j = parse(text);
    // "{}" passes and gives a record of defaults; only the outer shape is checked here, not
    // whether certain fields are present.
    if (!j.is_object()) return std::nullopt;
    return decode(j, table);
}

template <class R>
auto with(const records::FieldTable<R>& (*table)()) {
    // Wraps a table function as the decodeOne that listOf expects. The table is fetched when an
    // entry is decoded, so an empty list does not build it.
    return [table](const json& o) { return decode(o, table()); };
}

}  // namespace

JsonKind ReplyKind(const std::string& text) {
    json j = parse(text);
    // The parser stores numbers in three forms, and all of them answer Number. Null and text that
    // is not JSON both end in the default and answer Absent.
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
    // Counts all entries, also those a list decoder would skip: [{}, 5] is 2 here but gives one
    // record from replyList.
    return j.size();
}

std::optional<bool> DecodeBool(const std::string& text) {
    json j = parse(text);
    // Stricter than a boolean field inside a record: a bare 0 or 1 is not taken.
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}

// Keeps the figure limit, so a number beyond 1e15 gives none.
std::optional<double> DecodeNumber(const std::string& text) { return records::asNumber(parse(text)); }

std::optional<std::string> DecodeString(const std::string& text) {
    json j = parse(text);
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

std::optional<std::vector<double>> DecodeNumbers(const std::string& text) {
    json j = parse(text);
    // A bare number counts as a list of one: "7" gives the same as "[7]".
    if (auto d = records::asNumber(j)) return std::vector<double>{*d};
    if (!j.is_array()) return std::nullopt;
    std::vector<double> out;
    // An unreadable entry becomes 0 and is not dropped, so positions keep their meaning: [5, "x",
    // 7] gives 5, 0, 7.
    for (const json& e : j) out.push_back(records::asNumber(e).value_or(0));
    return out;
}

std::optional<std::vector<std::string>> DecodeStringList(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    std::vector<std::string> out;
    // Here entries of another type are dropped, so later ones move up: ["1", 2, "3"] gives "1" and
    // "3".
    for (const json& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

std::optional<ManagerDetailsReply> DecodeManagerDetailsReply(const std::string& text) {
    json j = parse(text);
    const json* manager = field(j, "Manager");
    // Tested before decoding, since decode alone would return a reply with a default manager. An
    // empty Manager object is enough to pass.
    if (!manager || !manager->is_object()) return std::nullopt;
    return decode(j, records::ManagerDetailsReplyFields());
}

WrestlerPtr DecodeWrestler(const std::string& text) {
    json j = parse(text);
    // Null means that the text held no object; an object without known fields still gives a
    // wrestler with defaults.
    return j.is_object() ? decodeWrestler(j) : nullptr;
}

std::optional<WrestlerList> DecodeWrestlerList(const std::string& text) {
    return replyList<WrestlerPtr>(text, decodeWrestler);
}

std::optional<std::vector<MatchHistoryEntry>> DecodeMatchHistoryList(const std::string& text) {
    return replyList<MatchHistoryEntry>(text, with(records::MatchHistoryEntryFields));
}

std::optional<MatchResult> DecodeMatchResultHolder(const std::string& text) {
    json j = parse(text);
    // The record sits one level down, under "MatchResult". field() also copes with a reply that is
    // no object, so one test covers both cases.
    const json* m = field(j, "MatchResult");
    if (!m || !m->is_object()) return std::nullopt;
    return decode(*m, records::MatchResultFields());
}

std::optional<std::vector<MatchResult>> DecodeMatchResultList(const std::string& text) {
    return replyList<MatchResult>(text, with(records::MatchResultFields));
}

std::optional<std::vector<WrestlerHistoryEvent>> DecodeHistoryEventList(const std::string& text) {
    return replyList<WrestlerHistoryEvent>(text, with(records::WrestlerHistoryEventFields));
}

std::optional<ManagerHistory> DecodeManagerHistory(const std::string& text) {
    return replyObject(text, records::ManagerHistoryFields());
}

std::optional<std::vector<ManagerFriend>> DecodeFriendList(const std::string& text) {
    return replyList<ManagerFriend>(text, with(records::ManagerFriendFields));
}

std::optional<std::vector<RecruitedWrestler>> DecodeRecruitList(const std::string& text) {
    return replyList<RecruitedWrestler>(text, with(records::RecruitedWrestlerFields));
}

std::optional<WrestlerPackContents> DecodeWrestlerPack(const std::string& text) {
    return replyObject(text, records::WrestlerPackFields());
}

std::optional<ManagerPackContents> DecodeManagerPack(const std::string& text) {
    return replyObject(text, records::ManagerPackFields());
}

std::optional<std::vector<WorldLeaderRow>> DecodeWorldLeaderRows(const std::string& text) {
    json j = parse(text);
    if (!j.is_array()) return std::nullopt;
    std::vector<WorldLeaderRow> rows;
    // Text rows and record rows stay in the order sent, so a text row keeps its place among the
    // records around it.
    for (const json& e : j) {
        WorldLeaderRow row;
        if (e.is_string()) {
            row.IsText = true;
            row.Text = e.get<std::string>();
        } else if (e.is_object()) {
            // Nothing here says whether the object is a manager or a wrestler, so both are decoded
            // from it. The caller picks the one it needs; fields the object lacks stay at their
            // defaults.
            row.Manager = decode(e, records::WorldLeaderManagerFields());
            row.Wrestler = decodeWrestler(e);
        } else {
            // Other entries, null among them, add no row.
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<StaffLevels> DecodeStaffLevels(const std::string& text) {
    // "{}" gives default levels, not none.
    return replyObject(text, records::StaffLevelsFields());
}

}  // namespace game
