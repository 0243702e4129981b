#include <algorithm>
#include <map>
#include <set>

#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

Reply EnterQuorvania(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(-1, 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"));
    auto t = api.rules.tournaments.current();
    if (!w || !t) return JsonReply(-1, 404);
    if (!api.rules.tournaments.enter(*m, *w, *t)) return JsonReply(-1, 409);
    return JsonReply(0);
}

// The entry's wrestler as he is, or as the entry kept him once he is gone.
json EntryWrestlerJson(Api& api, const Entry& e) {
    if (auto w = api.store().wrestlerById(e.wrestlerId))
        return WrestlerJson(*w, api.store().managerName(w->managerId), api.now());
    Wrestler gone;
    gone.id = e.wrestlerId;
    gone.managerId = e.managerId;
    gone.name = e.wrestlerName;
    gone.picture = e.wrestlerPicture;
    return WrestlerJson(gone, e.managerName, api.now());
}

Reply TourneyOpponent(Api& api, const Query& q) {
    auto bracket = q.integer("BracketNumber"), wid = q.integer("WrestlerID"), tid = q.integer("TournamentID"),
         round = q.integer("CurrentRound");
    if (!bracket || !wid || !tid || !round) return JsonReply(nullptr, 400);
    auto t = api.rules.tournaments.current();
    if (!t || t->id != *tid || *round < 1 || *round > t->winsForFirst) return JsonReply(nullptr, 404);
    std::vector<Entry> all = api.store().entries(t->id);
    const Entry* self = nullptr;
    for (const Entry& e : all)
        if (e.wrestlerId == *wid && e.bracket == *bracket) self = &e;
    if (!self) return JsonReply(nullptr, 404);
    // Nobody is next once the tournament is over or the entry is out: a champion or a loser
    // must never read as having a bye. Nor is anybody known for a round still to be drawn.
    int r = static_cast<int>(*round);
    if (!t->stillActive || !self->stillActive || r > t->currentRound) return JsonReply(nullptr);
    // The one entry of the sibling block that reached round r is the opponent, whether that
    // round is still to come or was fought (the app asks with the round of its last load).
    int sibling = ((self->bracket - 1) >> (r - 1)) ^ 1;
    for (const Entry& e : all) {
        if (&e == self || ((e.bracket - 1) >> (r - 1)) != sibling || e.wins < r - 1) continue;
        json j = EntryWrestlerJson(api, e);
        j["WrestlerID"] = *bracket;
        return JsonReply(j);
    }
    return JsonReply(json{{"WrestlerID", *bracket}});  // a bye
}

Reply TourneyResults(Api& api, const Query&) {
    json list = json::array();
    auto t = api.rules.tournaments.lastWithBracket();
    if (!t) return JsonReply(list);
    std::vector<Entry> es = api.store().entries(t->id);
    std::stable_sort(es.begin(), es.end(), [](const Entry& a, const Entry& b) { return a.wins > b.wins; });
    // The app labels the rows by place, so a wrestler gone since keeps his.
    for (size_t i = 0; i < es.size() && i < 8; ++i) list.push_back(EntryWrestlerJson(api, es[i]));
    return JsonReply(list);
}

Reply TourneyRemaining(Api& api, const Query&) {
    json list = json::array();
    auto t = api.rules.tournaments.current();
    if (!t || t->currentRound == 0 || !t->stillActive) return JsonReply(list);
    int r = t->currentRound;
    std::map<int, Entry> byBlock;
    for (const Entry& e : api.store().activeEntriesWithWins(t->id, r - 1))
        byBlock[(e.bracket - 1) >> (r - 1)] = e;
    std::set<int> done;
    for (auto& [block, e] : byBlock) {
        int pair = block >> 1;
        if (done.count(pair)) continue;
        done.insert(pair);
        for (int b : {pair * 2, pair * 2 + 1}) {
            auto it = byBlock.find(b);
            std::optional<Wrestler> w =
                it != byBlock.end() ? api.store().wrestlerById(it->second.wrestlerId) : std::nullopt;
            list.push_back(w ? WrestlerJson(*w, api.store().managerName(w->managerId), api.now())
                             : json::object());
        }
    }
    return JsonReply(list);
}

}  // namespace

void AddTournamentRoutes(RouteTable& t) {
    t["/wrestler/enterquorvania"] = {"POST", EnterQuorvania};
    t["/managercontroller/gettourneyopponent"] = {"GET", TourneyOpponent};
    t["/managercontroller/gettourneyresults"] = {"GET", TourneyResults};
    t["/managercontroller/gettourneywrestlersremaining"] = {"GET", TourneyRemaining};
}

}  // namespace grapple_server
