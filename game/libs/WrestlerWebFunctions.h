#pragma once
// Server operations on one wrestler, the match request with its result poll, and Wrestle All.
// Conventions as in ManagerWebFunctions.h. "The current wrestler" is
// CurrentManager.CurrentWrestler, which the caller sets before the call.
#include <string>

namespace game {

// Asks for a match for the current wrestler. A positive answer starts a poll (first after
// 4001..8000 ms, then 2000 ms after each answer, at most 8). The wrestler and the request id are
// taken when the request is sent, so a reload in between does not disturb the poll; a newer
// match request supersedes the running one, whose answers are then ignored.
// "WrestlerCompletedMatchNetworkListener_Completed" once, when the request ends.
void WrestlerLookingForMatch(long long sponsorshipID, long long wrestlerCardID, long long managerCardID);

void ServiceFireWrestler(const std::string& managerID,
                         long long wrestlerID);          // "WrestlerFiredNetworkListener_Completed"
void ServiceGetMatchesWrestler();                        // "WrestlerGetMatchesNetworkListener_Completed"
void ServiceGetMatch(long long matchHistoryID);          // "WrestlerGetMatchNetworkListener_Completed"
void ServiceRenameWrestler(const std::string& newName);  // "RenameWrestlerListener_Completed"
void ServiceGetHistoryWrestlerByName(
    const std::string& wrestlerName,
    const std::string& managerName);               // "WrestlerGetHistoryNetworkListener_Completed"
void ServiceEnterQuorvania(long long wrestlerID);  // "EnterQuorvaniaListener_Completed"
void ServiceQuorvaneTraining(int count);           // "QuorvaneTrainingListener_Completed"
void ServiceUpdateIllegal(const std::string& managerID, long long wrestlerID,
                          bool enabled);  // "ToggleIllegalNetworkListener_Completed"
void ServiceUnRetireWrestler(const std::string& managerID,
                             long long wrestlerID);  // "UnRetireWrestlerNetworkListener_Completed"
// A bare false from the server is a refusal (ServerError).
void ServiceAntiAgeWrestler(long long wrestlerID);  // "AntiAgeWrestlernetworkListener_Completed"

// Wrestle All.
void ServiceBulkWrestle();     // "BulkWrestleNetworkListener_Completed"
void ServiceBulkCompletion();  // "BulkCompletionNetworkListener_Completed"

}  // namespace game
