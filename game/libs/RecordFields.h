#pragma once
// One field table per record. The decoders in Records.cpp read every reply through these
// tables, and the manager-load contract test checks the server's replies against the same
// names, so a field is named, typed and bounded in one place.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace game::records {

using json = nlohmann::json;

template <class R>
struct Field {
    std::string name;
    // Reads the field's value into the record; a mistyped or out-of-range value leaves it as it is.
    std::function<void(const json& value, R& record)> read;
    // The field as decoded (null when absent); nested records and lists give null, their own
    // tables cover them.
    std::function<json(const R& record)> value;
    bool nested = false;
    // Filed by the client into its copy of the record; no server reply carries it.
    bool clientOwn = false;
};

template <class R>
using FieldTable = std::vector<Field<R>>;

const FieldTable<Card>& CardFields();
const FieldTable<MatchHistoryEntry>& MatchHistoryEntryFields();
const FieldTable<Wrestler>& WrestlerFields();
const FieldTable<MatchResult>& MatchResultFields();
const FieldTable<ManagerEvent>& ManagerEventFields();
const FieldTable<WrestlerHistoryEvent>& WrestlerHistoryEventFields();
const FieldTable<ActiveTournament>& ActiveTournamentFields();
const FieldTable<TournamentResult>& TournamentResultFields();
const FieldTable<ManagerFriend>& ManagerFriendFields();
const FieldTable<RecruitedWrestler>& RecruitedWrestlerFields();
const FieldTable<WorldLeaderManager>& WorldLeaderManagerFields();
const FieldTable<ManagerHistory>& ManagerHistoryFields();
const FieldTable<WrestlerPackContents>& WrestlerPackFields();
const FieldTable<ManagerPackContents>& ManagerPackFields();
const FieldTable<StaffLevels>& StaffLevelsFields();
// The server's manager object inside the manager load.
const FieldTable<Manager>& ManagerFields();
// The manager load around it.
const FieldTable<ManagerDetailsReply>& ManagerDetailsReplyFields();

}  // namespace game::records
