/*
 * Takes a request from its path to the handler that answers it, and holds the helpers the handlers
 * share. Dispatch looks the path up in one table, which the Add...Routes functions fill on first
 * use, checks the method and runs the handler with the parameters wrapped in a Query. A handler
 * can then find the calling manager through caller, narrow to one of his wrestlers through
 * ownWrestler, and answer through JsonReply, TextReply or Done.
 */
#include "server/api/Api.h"

namespace grapple_server {

namespace {
const RouteTable& Routes() {
    static const RouteTable table = [] {
        RouteTable t;
        AddManagerRoutes(t);
        AddMatchRoutes(t);
        AddWrestlerRoutes(t);
        AddWorldRoutes(t);
        AddTournamentRoutes(t);
        AddStoreRoutes(t);
        return t;
    }();
    return table;
}
}  // namespace

// An exact key wins over one that differs only in case. A missing key and an empty value both give
// an empty string, so has is what tells them apart.
std::string Query::get(const std::string& key) const {
    auto it = p.find(key);
    if (it != p.end()) return it->second;
    std::string lk = Lower(key);
    for (const auto& [k, v] : p)
        if (Lower(k) == lk) return v;
    return {};
}

bool Query::has(const std::string& key) const {
    if (p.count(key)) return true;
    std::string lk = Lower(key);
    for (const auto& kv : p)
        if (Lower(kv.first) == lk) return true;
    return false;
}

// Accepts 1 to 128 printable ASCII characters without spaces. Bytes above 0x7F fail whether char
// is signed (they turn negative) or unsigned.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 128) return false;
    for (char c : key)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

std::optional<Manager> Api::caller(const Query& q) {
    std::string key = q.get("ManagerID");
    if (!ValidKey(key)) return std::nullopt;
    return store().managerByKey(key);
}

// A missing id, an unknown wrestler, another manager's wrestler and a disallowed status all give
// nullopt, so the handler cannot tell them apart.
std::optional<Wrestler> Api::ownWrestler(const Manager& m, std::optional<int64_t> id, bool allowRetired) {
    if (!id) return std::nullopt;
    auto w = store().wrestlerById(*id);
    if (!w || w->managerId != m.id) return std::nullopt;
    if (w->status == kActive || (allowRetired && w->status == kRetired)) return w;
    return std::nullopt;
}

json ErrorJson(const std::string& message) { return json{{"Error", message}}; }

Reply JsonReply(const json& j, int status) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw from dump.
    return Reply{status, j.dump(-1, ' ', false, json::error_handler_t::replace), "application/json"};
}

Reply TextReply(const std::string& text, int status) { return Reply{status, text, "text/plain"}; }

Reply Done(bool ok, int failStatus) { return JsonReply(ok, ok ? 200 : failStatus); }

Reply Dispatch(Api& api, const std::string& method, const std::string& path, const Params& params) {
    const RouteTable& routes = Routes();
    // The path is folded before the lookup, so route keys must be registered in lower case to be
    // found.
    auto it = routes.find(Lower(path));
    if (it == routes.end()) return JsonReply(ErrorJson("Unknown path"), 404);
    if (method != it->second.method)
        return JsonReply(ErrorJson(std::string("Use ") + it->second.method), 405);
    return it->second.run(api, Query{params});
}

}  // namespace grapple_server
