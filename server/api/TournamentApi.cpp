/*
 * Answers the tournament requests: entering a wrestler, finding an opponent, and listing the final
 * places and the pairings. The handlers check the parameters, leave the decision to
 * api.rules.tournaments and turn its outcome into JSON and a status. Opponents and final places go
 * through EntryWrestlerJson and so outlive the wrestler's own record, while the list of those
 * remaining shows an empty object for him.
 */
#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

Reply EnterQuorvania(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(-1, 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"));
    auto t = api.rules.tournaments.current();
    // No eligible wrestler and no current tournament both answer -1 with 404; 409 is kept for a
    // refusal by enter itself.
    if (!w || !t) return JsonReply(-1, 404);
    if (!api.rules.tournaments.enter(*m, *w, *t)) return JsonReply(-1, 409);
    return JsonReply(0);
}

// The entry's wrestler as he is, or as the entry kept him once he is gone.
json EntryWrestlerJson(Api& api, const Entry& e) {
    if (auto w = api.store().wrestlerById(e.wrestlerId))
        return WrestlerJson(*w, api.store().managerName(w->managerId), api.now());
    // Only these four fields and the manager's name come from the entry; the rest of the JSON
    // shows the defaults of a new Wrestler.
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
    Tournaments::Opponent o = api.rules.tournaments.opponent(*tid, *wid, *bracket, *round);
    switch (o.kind) {
        case Tournaments::Opponent::kUnknown:
            return JsonReply(nullptr, 404);
        case Tournaments::Opponent::kNobody:
            // Having no opponent is a valid answer, so this null goes out with 200, unlike the
            // nulls for bad or unknown input.
            return JsonReply(nullptr);
        case Tournaments::Opponent::kBye:
            // A bye carries nothing but the bracket number that was asked for: bracket 5 answers
            // {"WrestlerID":5}.
            return JsonReply(json{{"WrestlerID", *bracket}});
        case Tournaments::Opponent::kOpponent:
            break;
    }
    json j = EntryWrestlerJson(api, o.entry);
    // Replaces the wrestler's real id, which EntryWrestlerJson has just written, with the
    // requested bracket number, so it must come after that call.
    j["WrestlerID"] = *bracket;
    return JsonReply(j);
}

Reply TourneyResults(Api& api, const Query&) {
    json list = json::array();
    // The app labels the rows by place, so a wrestler gone since keeps his.
    for (const Entry& e : api.rules.tournaments.finalPlaces()) list.push_back(EntryWrestlerJson(api, e));
    return JsonReply(list);
}

Reply TourneyRemaining(Api& api, const Query&) {
    json list = json::array();
    for (const std::optional<Entry>& e : api.rules.tournaments.pairings()) {
        // An empty slot and an entry whose wrestler is gone both become {}. Skipping them would
        // shift the later rows out of their pairs.
        std::optional<Wrestler> w = e ? api.store().wrestlerById(e->wrestlerId) : std::nullopt;
        list.push_back(w ? WrestlerJson(*w, api.store().managerName(w->managerId), api.now())
                         : json::object());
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
