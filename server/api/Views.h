#pragma once
// The records as the app reads them (JSON). Every key the app looks up is written here.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/Model.h"
#include "server/api/Api.h"

namespace grapple_server {

constexpr const char* kNoDate = "0001-01-01T00:00:00";
std::string DateOrNone(int64_t t);

json WrestlerJson(Wrestler w, const std::string& manager, int64_t now);
json RecruitJson(const Wrestler& w);
json CardJson(const Card& c, bool wrestlerCard);
json StaffJson(const Manager& m);
json ManagerJson(Api& api, const Manager& m);
json FriendsList(Api& api, const Manager& m);
json TournamentJson(Api& api, const Tournament& t);
json EntryJson(const Entry& e, const Manager& owner);
json EventJson(const ManagerEvent& e);
json MatchResultJson(const MatchRow& m);
json RecruitsOf(Api& api, int64_t managerId);  // best skill sum first
// Wrestlers of a world list, each with his manager's name.
json WrestlerRows(Api& api, const std::vector<Wrestler>& wrestlers);

}  // namespace grapple_server
