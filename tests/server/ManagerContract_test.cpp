// The manager load as the two sides agree on it: the client's decoders read a real reply of the
// local server with no field the server sent dropped or left at its default, and the server
// sends every field the client reads.
#include <functional>
#include <map>

#include "game/libs/Records.h"
#include "server/Model.h"
#include "tests/server/ServerFixture.h"

namespace {

template <class T>
using Fields = std::map<std::string, std::function<json(const T&)>>;

template <class T>
json opt(const std::optional<T>& v) {
    return v ? json(*v) : json(nullptr);
}

// Every key the server sent is read into an equal value, and every key read was sent.
template <class T>
void expectAgree(const json& sent, const T& decoded, const Fields<T>& fields, const std::string& where) {
    ASSERT_TRUE(sent.is_object()) << where;
    for (const auto& [key, value] : sent.items()) {
        auto f = fields.find(key);
        if (f == fields.end()) {
            ADD_FAILURE() << where << ": the server sends " << key << ", which the client does not read";
            continue;
        }
        EXPECT_EQ(f->second(decoded), value) << where << "." << key;
    }
    for (const auto& [key, read] : fields)
        EXPECT_TRUE(sent.contains(key))
            << where << ": the client reads " << key << ", which the server does not send";
}

Fields<game::Card> cardFields(bool wrestlerCard) {
    Fields<game::Card> f = {{"CardType", [](const game::Card& c) { return json(c.CardType); }},
                            {"CardQuality", [](const game::Card& c) { return json(c.CardQuality); }},
                            {"Params", [](const game::Card& c) { return json(c.Params); }}};
    if (wrestlerCard) {
        f["WrestlerCardID"] = [](const game::Card& c) { return opt(c.WrestlerCardID); };
        f["WrestlerID"] = [](const game::Card& c) { return opt(c.WrestlerID); };
    } else {
        f["ManagerCardID"] = [](const game::Card& c) { return opt(c.ManagerCardID); };
    }
    return f;
}

Fields<game::Wrestler> wrestlerFields() {
    using W = game::Wrestler;
    Fields<W> f = {
        {"WrestlerID", [](const W& w) { return opt(w.WrestlerID); }},
        {"WrestlerName", [](const W& w) { return json(w.WrestlerName); }},
        {"ManagerName", [](const W& w) { return json(w.ManagerName); }},
        {"Picture", [](const W& w) { return json(w.Picture); }},
        {"Age", [](const W& w) { return json(w.Age); }},
        {"CryoCount", [](const W& w) { return json(w.CryoCount); }},
        {"AgingPenalty", [](const W& w) { return json(w.AgingPenalty); }},
        {"HitPoints", [](const W& w) { return json(w.HitPoints); }},
        {"Wins", [](const W& w) { return json(w.Wins); }},
        {"Losses", [](const W& w) { return json(w.Losses); }},
        {"Streak", [](const W& w) { return json(w.Streak); }},
        {"Results", [](const W& w) { return json(w.Results); }},
        {"Ranking", [](const W& w) { return json(w.Ranking); }},
        {"RatingPoints", [](const W& w) { return json(w.RatingPoints); }},
        {"Traits", [](const W& w) { return opt(w.Traits); }},
        {"WrestlerAffinity", [](const W& w) { return json(w.WrestlerAffinity); }},
        {"Training", [](const W& w) { return opt(w.Training); }},
        {"IsRetired", [](const W& w) { return opt(w.IsRetired); }},
        {"IllegalEnabled", [](const W& w) { return opt(w.IllegalEnabled); }},
        {"CurrentSponsorshipID", [](const W& w) { return json(w.CurrentSponsorshipID); }},
        {"TimeEnergy", [](const W& w) { return json(w.TimeEnergy); }},
        {"LastMatchDateTime", [](const W& w) { return json(w.LastMatchDateTime); }},
        {"IgnoreEnergy", [](const W& w) { return json(w.IgnoreEnergy); }},
        {"EnergyMatches", [](const W& w) { return json(w.EnergyMatches); }},
        {"LastNameChange", [](const W& w) { return json(w.LastNameChange); }},
        {"MaxQuorvaneTraining", [](const W& w) { return json(w.MaxQuorvaneTraining); }},
        {"CurrentQuorvaneTraining", [](const W& w) { return json(w.CurrentQuorvaneTraining); }},
        {"QuorvaneTrainingThisYear", [](const W& w) { return json(w.QuorvaneTrainingThisYear); }},
        {"ComebackCount", [](const W& w) { return json(w.ComebackCount); }},
        {"PreviousRanking", [](const W& w) { return json(w.PreviousRanking); }},
        {"OverallSkill", [](const W& w) { return json(w.OverallSkill); }},
    };
    // WrestlerCards, WrestlerCard, ManagerCard and MatchHistoryDetailed are the client's own:
    // it files the load's AllWrestlerCards under each wrestler and keeps its choices there.
    for (int code = 1; code <= grapple_server::kSkillCount; ++code) {
        std::string key = grapple_server::kSkillKeys[code - 1];
        f[key] = [code](const W& w) { return json(w.Skill(code)); };
        f[key + "Original"] = [code](const W& w) { return json(w.SkillOriginal(code)); };
    }
    return f;
}

Fields<game::Manager> managerFields() {
    using M = game::Manager;
    return {
        {"ManagerID", [](const M& m) { return opt(m.ManagerID); }},
        {"ManagerName", [](const M& m) { return json(m.ManagerName); }},
        {"Credits", [](const M& m) { return json(m.Credits); }},
        {"Bucks", [](const M& m) { return json(m.Bucks); }},
        {"InstantRecoveries", [](const M& m) { return json(m.InstantRecoveries); }},
        {"QuorvaneEnergy", [](const M& m) { return json(m.QuorvaneEnergy); }},
        {"TrainerLevel", [](const M& m) { return json(m.TrainerLevel); }},
        {"RecruiterLevel", [](const M& m) { return json(m.RecruiterLevel); }},
        {"ScoutLevel", [](const M& m) { return json(m.ScoutLevel); }},
        {"TrainerExpiry", [](const M& m) { return json(m.TrainerExpiry); }},
        {"RecruiterExpiry", [](const M& m) { return json(m.RecruiterExpiry); }},
        {"ScoutExpiry", [](const M& m) { return json(m.ScoutExpiry); }},
        {"AffinityRed", [](const M& m) { return json(m.AffinityRed); }},
        {"AffinityGreen", [](const M& m) { return json(m.AffinityGreen); }},
        {"AffinityBlue", [](const M& m) { return json(m.AffinityBlue); }},
        {"AffinityYellow", [](const M& m) { return json(m.AffinityYellow); }},
        {"AffinityWild", [](const M& m) { return json(m.AffinityWild); }},
        {"BestWeek", [](const M& m) { return json(m.BestWeek); }},
        {"WeeklyCredits", [](const M& m) { return json(m.WeeklyCredits); }},
        {"Ranking", [](const M& m) { return json(m.Ranking); }},
        {"RatedApp", [](const M& m) { return opt(m.RatedApp); }},
        {"RecoveryID", [](const M& m) { return json(m.RecoveryID); }},
        {"MaxWrestlers", [](const M& m) { return json(m.MaxWrestlers); }},
        {"Rookie", [](const M& m) { return json(m.Rookie); }},
    };
}

const Fields<game::ManagerFriend> kFriendFields = {
    {"ManagerName", [](const game::ManagerFriend& f) { return json(f.ManagerName); }},
    {"WeeklyCredits", [](const game::ManagerFriend& f) { return json(f.WeeklyCredits); }},
    {"Ranking", [](const game::ManagerFriend& f) { return json(f.Ranking); }},
    {"MinutesSinceLastLogin", [](const game::ManagerFriend& f) { return json(f.MinutesSinceLastLogin); }},
};

const Fields<game::ManagerEvent> kEventFields = {
    {"ManagerEventID", [](const game::ManagerEvent& e) { return json(e.ManagerEventID); }},
    {"EventID", [](const game::ManagerEvent& e) { return json(e.EventID); }},
    {"Details", [](const game::ManagerEvent& e) { return json(e.Details); }},
    {"EventDate", [](const game::ManagerEvent& e) { return json(e.EventDate); }},
};

const Fields<game::ActiveTournament> kTournamentFields = {
    {"TournamentID", [](const game::ActiveTournament& t) { return json(t.TournamentID); }},
    {"Entries", [](const game::ActiveTournament& t) { return json(t.Entries); }},
    {"EntryFee", [](const game::ActiveTournament& t) { return json(t.EntryFee); }},
    {"CurrentRound", [](const game::ActiveTournament& t) { return json(t.CurrentRound); }},
    {"WinsForFirst", [](const game::ActiveTournament& t) { return json(t.WinsForFirst); }},
    {"StillActive", [](const game::ActiveTournament& t) { return opt(t.StillActive); }},
    {"StartDate", [](const game::ActiveTournament& t) { return json(t.StartDate); }},
    {"EntryCutoffDate", [](const game::ActiveTournament& t) { return json(t.EntryCutoffDate); }},
    {"LastRoundTime", [](const game::ActiveTournament& t) { return json(t.LastRoundTime); }},
};

const Fields<game::TournamentResult> kEntryFields = {
    {"TournamentResultID", [](const game::TournamentResult& r) { return json(r.TournamentResultID); }},
    {"TournamentID", [](const game::TournamentResult& r) { return json(r.TournamentID); }},
    {"WrestlerID", [](const game::TournamentResult& r) { return json(r.WrestlerID); }},
    {"ManagerID", [](const game::TournamentResult& r) { return json(r.ManagerID); }},
    {"Wins", [](const game::TournamentResult& r) { return json(r.Wins); }},
    {"WinsForFirst", [](const game::TournamentResult& r) { return json(r.WinsForFirst); }},
    {"CreditsWon", [](const game::TournamentResult& r) { return json(r.CreditsWon); }},
    {"StillActive", [](const game::TournamentResult& r) { return json(r.StillActive); }},
    {"BracketNumber", [](const game::TournamentResult& r) { return json(r.BracketNumber); }},
};

template <class T, class U>
void expectListAgrees(const json& sent, const std::vector<U>& decoded, const Fields<T>& fields,
                      const std::string& where, std::function<const T&(const U&)> get) {
    ASSERT_TRUE(sent.is_array()) << where;
    ASSERT_EQ(sent.size(), decoded.size()) << where;
    ASSERT_FALSE(sent.empty()) << where << ": the fixture should fill it";
    for (size_t i = 0; i < sent.size(); ++i)
        expectAgree(sent[i], get(decoded[i]), fields, where + "[" + std::to_string(i) + "]");
}

template <class T>
const T& self(const T& v) {
    return v;
}

}  // namespace

TEST_F(ServerTest, TheClientReadsEveryFieldOfTheManagerLoadAndTheServerSendsEveryFieldItReads) {
    start();
    json m = create("k1", "Contract Boss");
    create("k2", "Contract Friend");
    long long wid = m["Wrestlers"][0]["WrestlerID"];
    // A stable with something in every field, so a field read as its default shows.
    post("/ManagerController/UseBucks", {{"ManagerID", "k1"}, {"ProductIdentifier", "DiamondStaff"}});
    post("/ManagerController/UseBucks", {{"ManagerID", "k1"}, {"ProductIdentifier", "QuorvaneEnergy"}});
    post("/ManagerController/AddFriendByName", {{"ManagerID", "k1"}, {"FriendName", "Contract Friend"}});
    post("/ManagerController/RewardForRate", {{"ManagerID", "k1"}});
    post("/WrestlerPackController/OpenWrestlerPack", {{"ManagerID", "k1"}, {"PackType", "BRONZE"}});
    ASSERT_EQ(
        post("/wrestler/enterQuorvania", {{"ManagerID", "k1"}, {"WrestlerID", std::to_string(wid)}}).body,
        "0");
    sql("INSERT INTO wrestler_cards(wrestler_id, type, quality, params) VALUES(" + std::to_string(wid) +
        ", 3, 2, 7)");
    sql("UPDATE wrestlers SET cryo = 1, aging_penalty = 2.5, wins = 12, losses = 3, streak = 2, results = "
        "'WLW', "
        "prev_ranking = 4, rating = 14.25, traits = '1,5', sponsorship = -1, energy = 3, ignore_energy = 1, "
        "energy_matches = 2, illegal = 0, qt_current = 4, qt_year = 2, last_name_change = 1772000000, "
        "comebacks = 1 "
        "WHERE id = " +
        std::to_string(wid));
    sql("UPDATE managers SET best_week = 900, weekly = 350 WHERE mkey = 'k1'");

    Resp r = get("/manager", {{"ManagerID", "k1"}, {"AppVersion", "1.4.7"}});
    ASSERT_EQ(r.status, 200);
    std::optional<game::ManagerDetailsReply> d = game::DecodeManagerDetailsReply(r.body);
    ASSERT_TRUE(d);
    const json& j = r.j;

    using R = game::ManagerDetailsReply;
    Fields<R> top = {
        {"Manager", [](const R&) { return json(); }},  // compared field by field below
        {"MinimumClientVersion", [](const R& x) { return opt(x.MinimumClientVersion); }},
        {"Meta", [](const R& x) { return json(x.Meta); }},
        {"RecruitedWrestlerCount", [](const R& x) { return json(x.RecruitedWrestlerCount); }},
        {"ServerDateTime", [](const R& x) { return json(x.ServerDateTime); }},
    };
    for (const char* list : {"Wrestlers", "AllWrestlerCards", "AllManagerCards", "AllManagerFriends",
                             "ManagerEvents", "ActiveTournament", "TournamentResults"})
        top[list] = [](const R&) { return json(); };
    json scalars = j;
    for (const char* nested : {"Manager", "Wrestlers", "AllWrestlerCards", "AllManagerCards",
                               "AllManagerFriends", "ManagerEvents", "ActiveTournament", "TournamentResults"})
        if (scalars.contains(nested)) scalars[nested] = nullptr;
    expectAgree(scalars, *d, top, "reply");
    EXPECT_GT(d->RecruitedWrestlerCount, 0);

    expectAgree(j["Manager"], d->Manager, managerFields(), "Manager");
    expectListAgrees<game::Wrestler, game::WrestlerPtr>(
        j["Wrestlers"], d->Wrestlers, wrestlerFields(), "Wrestlers",
        [](const game::WrestlerPtr& w) -> const game::Wrestler& { return *w; });
    expectListAgrees<game::Card, game::Card>(j["AllWrestlerCards"], d->AllWrestlerCards, cardFields(true),
                                             "AllWrestlerCards", self<game::Card>);
    expectListAgrees<game::Card, game::Card>(j["AllManagerCards"], d->AllManagerCards, cardFields(false),
                                             "AllManagerCards", self<game::Card>);
    expectListAgrees<game::ManagerFriend, game::ManagerFriend>(j["AllManagerFriends"], d->AllManagerFriends,
                                                               kFriendFields, "AllManagerFriends",
                                                               self<game::ManagerFriend>);
    expectListAgrees<game::ManagerEvent, game::ManagerEvent>(
        j["ManagerEvents"], d->ManagerEvents, kEventFields, "ManagerEvents", self<game::ManagerEvent>);
    ASSERT_TRUE(d->ActiveTournament);
    expectAgree(j["ActiveTournament"], *d->ActiveTournament, kTournamentFields, "ActiveTournament");
    expectListAgrees<game::TournamentResult, game::TournamentResult>(
        j["TournamentResults"], d->TournamentResults, kEntryFields, "TournamentResults",
        self<game::TournamentResult>);
}
