/*
 * Takes match requests, serves their results singly or in bulk, and lists a wrestler's past
 * matches. A request answers with row ids, which the app sends back to the completion handlers to
 * read the results. Those look rows up with requestedRow, while GetMatch uses matchById on a
 * history id, so the two kinds of id must not be mixed.
 */
#include <sstream>

#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

Reply LookingForMatch(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return TextReply("-1", 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"));
    if (!w) return TextReply("-1", 404);
    auto sp = q.integer("SponsorshipID"), wc = q.integer("WrestlerCardID"), mc = q.integer("ManagerCardID");
    // A card parameter that is present but not a whole number stops here, while one left out goes
    // on as 0: SponsorshipID=x is refused, no SponsorshipID is not.
    if ((q.has("SponsorshipID") && !sp) || (q.has("WrestlerCardID") && !wc) ||
        (q.has("ManagerCardID") && !mc))
        return TextReply("-2", 400);
    Fought f;
    // f.rowId is read only after kFought; both refusals send -2 and differ in status alone.
    switch (api.rules.matches.requestMatch(*m, *w, sp.value_or(0), wc.value_or(0), mc.value_or(0), f)) {
        case Matches::Request::kFought:
            break;
        case Matches::Request::kBadCards:
            return TextReply("-2", 400);
        case Matches::Request::kNoEnergy:
            return TextReply("-2", 409);
    }
    return TextReply(std::to_string(f.rowId));
}

Reply LookingForCompletedMatch(Api& api, const Query& q) {
    auto wid = q.integer("WrestlerID"), rid = q.integer("LookingForMatchID");
    if (!wid || !rid || *rid <= 0) return JsonReply(nullptr, 400);
    auto row = api.rules.matches.requestedRow(*rid);
    // A row of another wrestler gets the same 404 as an unknown id.
    if (!row || row->wrestlerId != *wid) return JsonReply(nullptr, 404);
    return JsonReply(json{{"MatchResult", MatchResultJson(*row)}});
}

Reply BulkMatch(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    std::string ids;
    // Each id is followed by a comma, the last too: rows 7 and 9 give "7,9,", a form
    // BulkCompletion can read. No matches give an empty string.
    for (int64_t rowId : api.rules.matches.wrestleAll(*m)) ids += std::to_string(rowId) + ",";
    return JsonReply(ids);
}

Reply BulkCompletion(Api& api, const Query& q) {
    json list = json::array();
    std::stringstream ss(q.get("IDList"));
    std::string piece;
    int count = 0;
    while (std::getline(ss, piece, ',') && count < 64) {
        // Eighteen digits fit in 64 bits, so atoll cannot overflow. Skipped pieces do not count
        // towards the 64, but a well-formed id does even when no row is found.
        if (piece.empty() || piece.size() > 18 || piece.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++count;
        if (auto row = api.rules.matches.requestedRow(std::atoll(piece.c_str())))
            list.push_back(MatchResultJson(*row));
    }
    return JsonReply(list);
}

Reply GetMatches(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(json::array(), 404);
    // The true admits retired wrestlers, here and in GetMatch, so their matches can still be read.
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"), true);
    if (!w) return JsonReply(json::array(), 404);
    json list = json::array();
    for (const MatchRow& r : api.store().matchesOf(w->id, 20))
        list.push_back(json{{"MatchHistoryID", r.id},
                            {"MatchStart", FormatDate(r.start)},
                            {"OpponentName", r.opponentName},
                            {"OpponentPicture", r.opponentPicture},
                            {"OpponentRating", r.opponentRating},
                            {"MiniDetails", r.miniDetails},
                            {"Result", r.result},
                            {"LookingForMatchID", r.requestId},
                            {"MatchLength", r.length},
                            {"WrestlerRanking", r.rankingBefore}});
    return JsonReply(list);
}

Reply GetMatch(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"), true);
    auto id = q.integer("MatchHistoryID");
    if (!w || !id) return JsonReply(ErrorJson("Unknown match"), 404);
    auto row = api.store().matchById(*id);
    // Ties the match to the caller's own wrestler; another wrestler's match answers as unknown.
    if (!row || row->wrestlerId != w->id) return JsonReply(ErrorJson("Unknown match"), 404);
    return JsonReply(json{{"MatchResult", MatchResultJson(*row)}});
}

}  // namespace

void AddMatchRoutes(RouteTable& t) {
    t["/wrestler/lookingformatch2"] = {"POST", LookingForMatch};
    t["/wrestler/lookingforcompletedmatch"] = {"POST", LookingForCompletedMatch};
    t["/wrestler/lookingforbulkmatch"] = {"POST", BulkMatch};
    t["/wrestler/lookingforcompletedbulkmatch"] = {"POST", BulkCompletion};
    t["/wrestler/getmatches"] = {"GET", GetMatches};
    t["/wrestler/getmatch"] = {"GET", GetMatch};
}

}  // namespace grapple_server
