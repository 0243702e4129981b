/*
 * Handles what a manager does with a single wrestler: release, rename, train, allow illegal moves,
 * bring back from retirement and lower the age, plus a history lookup by name. The changing
 * handlers share one path: find the caller, find his wrestler, check the values, then let
 * api.rules.care do the work. Each has its own form of refusal, so the early returns are not
 * interchangeable.
 */
#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

Reply FireWrestler(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"));
    if (!w) return JsonReply(ErrorJson("Unknown wrestler"), 404);
    api.rules.care.release(*m, *w);
    return Done(true);
}

Reply RenameWrestler(Api& api, const Query& q) {
    // Every refusal sends the same text, quotation marks included, with 409, even for an unknown
    // manager. Success is a JSON true.
    const Reply refused = TextReply("\"Notable\"", 409);
    auto m = api.caller(q);
    if (!m) return refused;
    auto w = api.ownWrestler(*m, q.integer("Wrestlerid"));
    if (!w) return refused;
    if (!api.rules.care.rename(*w, q.get("NewName"))) return refused;
    return Done(true);
}

Reply HistoryByName(Api& api, const Query& q) {
    auto owner = api.store().managerByName(q.get("ManagerName"));
    json list = json::array();
    // This lookup goes by names and needs no ManagerID. An unknown manager or wrestler gives an
    // empty list with 200, just like a wrestler without history.
    if (!owner) return JsonReply(list);
    auto w = api.store().careerWrestlerByName(owner->id, q.get("WrestlerName"));
    if (!w) return JsonReply(list);
    for (const HistoryItem& h : api.store().history(w->id, 200))
        list.push_back(
            json{{"EventID", h.eventId}, {"EventDate", FormatDate(h.date)}, {"Details", h.details}});
    return JsonReply(list);
}

Reply TrainWrestler(Api& api, const Query& q) {
    // Has 13 numbers like a successful answer, so both have the same length; the leading -1 marks
    // the refusal.
    json refused = json::array({-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto m = api.caller(q);
    if (!m) return JsonReply(refused, 404);
    // The last argument lets retired wrestlers through, so they reach the training rules as well.
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"), true);
    auto n = q.integer("TrainCount");
    // Only batches of 1, 2, 5 or 10 pass, so the later narrowing to int cannot lose anything.
    if (!w || !n || (*n != 1 && *n != 2 && *n != 5 && *n != 10)) return JsonReply(refused, 400);
    std::array<int, 13> gains{};
    if (!api.rules.care.train(*m, *w, static_cast<int>(*n), gains)) return JsonReply(refused, 409);
    json out = json::array();
    for (int g : gains) out.push_back(g);
    return JsonReply(out);
}

Reply UpdateIllegal(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"));
    std::string v = q.get("NewValue");
    // The value is compared as text, so "01" or "true" is refused along with an empty one.
    if (!w || (v != "0" && v != "1")) return JsonReply(ErrorJson("Unknown wrestler or value"), 400);
    api.rules.care.allowIllegal(*w, v == "1");
    return Done(true);
}

Reply UnRetire(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    auto id = q.integer("WrestlerID");
    // Looks the wrestler up directly because ownWrestler would also let an active one through, and
    // only a retired one can make a comeback. Ownership therefore has to be checked here.
    auto w = id ? api.store().wrestlerById(*id) : std::nullopt;
    if (!w || w->managerId != m->id || w->status != kRetired)
        return JsonReply(ErrorJson("No such retired wrestler"), 404);
    return Done(api.rules.care.comeback(*m, *w), 409);
}

// Every refusal is a bare false, the one answer the app takes for one.
Reply AntiAge(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return Done(false, 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"), true);
    if (!w) return Done(false, 404);
    // The rules' verdict becomes the body: true with 200, or false with 409.
    return Done(api.rules.care.lowerAge(*m, *w), 409);
}

}  // namespace

void AddWrestlerRoutes(RouteTable& t) {
    t["/wrestler/firewrestler"] = {"POST", FireWrestler};
    t["/wrestler/renamewrestler"] = {"POST", RenameWrestler};
    t["/wrestler/gethistorybyname"] = {"GET", HistoryByName};
    t["/wrestler/trainwrestler"] = {"POST", TrainWrestler};
    t["/wrestler/updateillegal"] = {"POST", UpdateIllegal};
    t["/wrestler/unretirewrestler"] = {"POST", UnRetire};
    t["/wrestler/antiagewrestler"] = {"POST", AntiAge};
}

}  // namespace grapple_server
