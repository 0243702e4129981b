#pragma once
// What every handler gets: the request's parameters, the world and its rules, and the reply
// forms. A handler reads its parameters, refuses in the form the app recognises for that
// operation, asks the rules to do the work and answers with a view (Views.h).
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/Model.h"
#include "server/api/Reply.h"
#include "server/rules/Accounts.h"
#include "server/rules/Care.h"
#include "server/rules/Matches.h"
#include "server/rules/Packs.h"
#include "server/rules/Rivals.h"
#include "server/rules/Season.h"
#include "server/rules/Stables.h"
#include "server/rules/Tournament.h"
#include "server/rules/World.h"

namespace grapple_server {

using json = nlohmann::json;

// Request parameters; names are matched without regard to letter case, as the app varies it.
struct Query {
    const Params& p;
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const;
    // A whole decimal number, or nothing when the text is not one.
    std::optional<int64_t> integer(const std::string& key) const { return WholeNumber(get(key)); }
};

// Every rule of the game, built over one world.
struct Rules {
    explicit Rules(World& world)
        : stables(world),
          matches(world, stables),
          tournaments(world, stables, matches),
          season(world, stables, tournaments),
          rivals(world, stables, matches, season),
          packs(world, stables),
          care(world, stables),
          accounts(world, stables, matches) {}
    Stables stables;
    Matches matches;
    Tournaments tournaments;
    Season season;
    Rivals rivals;
    Packs packs;
    Care care;
    Accounts accounts;
};

struct Api {
    World& world;
    Rules& rules;
    Store& store() { return world.store; }
    int64_t now() const { return world.time.now; }

    // The signed-in manager named by "ManagerID", or nothing.
    std::optional<Manager> caller(const Query& q);
    // One of the manager's active wrestlers (or retired ones too), or nothing.
    std::optional<Wrestler> ownWrestler(const Manager& m, std::optional<int64_t> id,
                                        bool allowRetired = false);
};

bool ValidKey(const std::string& key);

json ErrorJson(const std::string& message);
Reply JsonReply(const json& j, int status = 200);
Reply TextReply(const std::string& text, int status = 200);
// `true`, or `false` with the status of the refusal.
Reply Done(bool ok, int failStatus = 400);

// The route table: lower-case path after "/api" -> the method the app uses and the handler.
using Handler = std::function<Reply(Api&, const Query&)>;
struct Route {
    const char* method;
    Handler run;
};
using RouteTable = std::map<std::string, Route>;

// Each area adds its paths (api/<Area>Api.cpp); Routes.cpp lists the areas.
void AddManagerRoutes(RouteTable& t);
void AddMatchRoutes(RouteTable& t);
void AddWrestlerRoutes(RouteTable& t);
void AddWorldRoutes(RouteTable& t);
void AddTournamentRoutes(RouteTable& t);
void AddStoreRoutes(RouteTable& t);

// The reply to one request; `path` is the part after "/api".
Reply Dispatch(Api& api, const std::string& method, const std::string& path, const Params& params);

}  // namespace grapple_server
