// The manager load as the two sides agree on it: the client's decoders read a real reply of the
// local server with no field the server sent dropped or left at its default, and the server
// sends every field the client reads.
#include <functional>
#include <map>

#include "game/libs/RecordFields.h"
#include "tests/server/ServerFixture.h"

namespace {

// Compares the JSON the server sent with the structs the client's decoder made of it, using the
// client's own field tables. The test fills one manager's data through requests and direct SQL,
// fetches it once, decodes the body, then walks raw and decoded forms side by side. fieldsOf turns
// a table into a map of names to readers, expectAgree checks one record in both directions, and
// expectListAgrees does so for the elements of a list. Values inside nested objects and arrays are
// skipped within a record, so each needs its own call from the test.
template <class T>
using Fields = std::map<std::string, std::function<json(const T&)>>;

// The client's field table as the test's list: the fields a server reply carries.
template <class T>
Fields<T> fieldsOf(const game::records::FieldTable<T>& table,
                   std::initializer_list<const char*> leftOut = {}) {
    Fields<T> f;
    // Fields marked clientOwn stay out because expectAgree demands that every key in the map was
    // sent.
    for (const game::records::Field<T>& field : table)
        if (!field.clientOwn) f[field.name] = field.value;
    for (const char* name : leftOut) f.erase(name);
    return f;
}

// Every key the server sent is read into an equal value, and every key read was sent. Nested
// records and lists are compared by their own tables.
template <class T>
void expectAgree(const json& sent, const T& decoded, const Fields<T>& fields, const std::string& where) {
    // A fatal assertion here returns from this helper only; the test goes on to its next
    // comparison.
    ASSERT_TRUE(sent.is_object()) << where;
    for (const auto& [key, value] : sent.items()) {
        auto f = fields.find(key);
        if (f == fields.end()) {
            ADD_FAILURE() << where << ": the server sends " << key << ", which the client does not read";
            continue;
        }
        // For a nested value only the presence of its key is checked here.
        if (value.is_object() || value.is_array()) continue;
        EXPECT_EQ(f->second(decoded), value) << where << "." << key;
    }
    for (const auto& [key, read] : fields)
        EXPECT_TRUE(sent.contains(key))
            << where << ": the client reads " << key << ", which the server does not send";
}

// A lambda does not let T and U be deduced through std::function, so callers name both. The get
// argument turns a list element into the record, which lets a list of pointers use the same code.
template <class T, class U>
void expectListAgrees(const json& sent, const std::vector<U>& decoded, const Fields<T>& fields,
                      const std::string& where, std::function<const T&(const U&)> get) {
    ASSERT_TRUE(sent.is_array()) << where;
    // The loop indexes both lists by one i, so a size mismatch has to stop here.
    ASSERT_EQ(sent.size(), decoded.size()) << where;
    // An empty list would pass the loop without comparing anything.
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
    // Distinct values matter: a dropped field is noticed only if its decoded default differs from
    // what was sent, as 12 wins would from zero.
    sql("UPDATE wrestlers SET cryo = 1, aging_penalty = 2.5, wins = 12, losses = 3, streak = 2, results = "
        "'WLW', "
        "prev_ranking = 4, rating = 14.25, traits = '1,5', sponsorship = -1, energy = 3, ignore_energy = 1, "
        "energy_matches = 2, illegal = 0, qt_current = 4, qt_year = 2, last_name_change = 1772000000, "
        "comebacks = 1 "
        "WHERE id = " +
        std::to_string(wid));
    sql("UPDATE managers SET best_week = 900, weekly = 350 WHERE mkey = 'k1'");

    // Fetched after all the setup, and r.body and r.j come from this one response, so both sides
    // of the comparison describe the same state.
    Resp r = get("/manager", {{"ManagerID", "k1"}, {"AppVersion", "1.4.7"}});
    ASSERT_EQ(r.status, 200);
    std::optional<game::ManagerDetailsReply> d = game::DecodeManagerDetailsReply(r.body);
    ASSERT_TRUE(d);
    const json& j = r.j;

    using namespace game::records;
    expectAgree(j, *d, fieldsOf(ManagerDetailsReplyFields()), "reply");
    // Two zeros would agree, so the count must also be above zero.
    EXPECT_GT(d->RecruitedWrestlerCount, 0);

    expectAgree(j["Manager"], d->Manager, fieldsOf(ManagerFields()), "Manager");
    // The lambda spells out its reference return type; a deduced one would return a copy, and get
    // would hand back a dangling reference.
    expectListAgrees<game::Wrestler, game::WrestlerPtr>(
        j["Wrestlers"], d->Wrestlers, fieldsOf(WrestlerFields()), "Wrestlers",
        [](const game::WrestlerPtr& w) -> const game::Wrestler& { return *w; });
    // Both card lists share one table, and each call drops the ids its list does not carry. Since
    // unknown keys fail too, this also requires that ManagerCardID is absent here.
    expectListAgrees<game::Card, game::Card>(j["AllWrestlerCards"], d->AllWrestlerCards,
                                             fieldsOf(CardFields(), {"ManagerCardID"}), "AllWrestlerCards",
                                             self<game::Card>);
    expectListAgrees<game::Card, game::Card>(j["AllManagerCards"], d->AllManagerCards,
                                             fieldsOf(CardFields(), {"WrestlerCardID", "WrestlerID"}),
                                             "AllManagerCards", self<game::Card>);
    expectListAgrees<game::ManagerFriend, game::ManagerFriend>(
        j["AllManagerFriends"], d->AllManagerFriends, fieldsOf(ManagerFriendFields()), "AllManagerFriends",
        self<game::ManagerFriend>);
    expectListAgrees<game::ManagerEvent, game::ManagerEvent>(j["ManagerEvents"], d->ManagerEvents,
                                                             fieldsOf(ManagerEventFields()), "ManagerEvents",
                                                             self<game::ManagerEvent>);
    ASSERT_TRUE(d->ActiveTournament);
    expectAgree(j["ActiveTournament"], *d->ActiveTournament, fieldsOf(ActiveTournamentFields()),
                "ActiveTournament");
    expectListAgrees<game::TournamentResult, game::TournamentResult>(
        j["TournamentResults"], d->TournamentResults, fieldsOf(TournamentResultFields()), "TournamentResults",
        self<game::TournamentResult>);
}
