#pragma once
// Server operations on one wrestler, the match request with its result poll, and Wrestle All.
// Conventions as in ManagerWebFunctions.h. "The current wrestler" is
// CurrentManager.CurrentWrestler, which the caller sets before the call.
#include <string>

#include "game/libs/Answer.h"

namespace game {

// Asks for a match for the current wrestler. A positive answer starts a poll (first after
// 4001..8000 ms, then 2000 ms after each answer, at most 8). The wrestler and the request id are
// taken when the request is sent, so a reload in between does not disturb the poll; a newer
// match request supersedes the running one, whose answers are then ignored.
// "WrestlerCompletedMatchNetworkListener_Completed" once, when the request ends.
Answer WrestlerLookingForMatch(long long sponsorshipID, long long wrestlerCardID, long long managerCardID);

Answer ServiceFireWrestler(const std::string& managerID,
                           long long wrestlerID);          // "WrestlerFiredNetworkListener_Completed"
Answer ServiceGetMatchesWrestler();                        // "WrestlerGetMatchesNetworkListener_Completed"
Answer ServiceGetMatch(long long matchHistoryID);          // "WrestlerGetMatchNetworkListener_Completed"
Answer ServiceRenameWrestler(const std::string& newName);  // "RenameWrestlerListener_Completed"
Answer ServiceGetHistoryWrestlerByName(
    const std::string& wrestlerName,
    const std::string& managerName);                 // "WrestlerGetHistoryNetworkListener_Completed"
Answer ServiceEnterQuorvania(long long wrestlerID);  // "EnterQuorvaniaListener_Completed"
Answer ServiceQuorvaneTraining(int count);           // "QuorvaneTrainingListener_Completed"
Answer ServiceUpdateIllegal(const std::string& managerID, long long wrestlerID,
                            bool enabled);  // "ToggleIllegalNetworkListener_Completed"
Answer ServiceUnRetireWrestler(const std::string& managerID,
                               long long wrestlerID);  // "UnRetireWrestlerNetworkListener_Completed"
// A bare false from the server is a refusal (ServerError).
Answer ServiceAntiAgeWrestler(long long wrestlerID);  // "AntiAgeWrestlernetworkListener_Completed"

// Wrestle All.
Answer ServiceBulkWrestle();     // "BulkWrestleNetworkListener_Completed"
Answer ServiceBulkCompletion();  // "BulkCompletionNetworkListener_Completed"

}  // namespace game
