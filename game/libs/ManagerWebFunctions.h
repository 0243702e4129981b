#pragma once
// The game-server client: the manager load and the operations on the manager, his friends,
// the tournament, the world lists, recruits and Bucks. Every operation builds its address from
// APIUrl(), sends one request through the app's HttpClient and returns at once; its reply
// handler stores the outcome in CurrentManager (or a named app-wide value), sets
// CurrentManager.ServerError and then dispatches the operation's "_Completed" event on
// broadcaster. Each also returns the caller's Answer, completing with that request's own
// outcome after the event. Also the shared plumbing of WrestlerWebFunctions and CardWebFunctions.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/libs/Answer.h"
#include "game/libs/Records.h"

namespace eng {
struct HttpResponse;
}

namespace game {

// ---- Plumbing ---------------------------------------------------------------------------

// Percent-encodes every byte other than letters, digits, '-', '.', '_' and '~' (upper-case hex).
std::string urlEncode(const std::string& value);

using QueryList = std::vector<std::pair<std::string, std::string>>;
// APIUrl() + path, then "?" and key=value pairs joined by "&" in the given order, values encoded.
std::string BuildAddress(const std::string& path, const QueryList& query = {});

// The account keys must never reach the debug output in the clear: these blank the values of
// "ManagerID" and "RecoveryID" in a reply text (JSON or not) or in a request address.
std::string MaskSecrets(const std::string& replyText);
std::string MaskAddress(const std::string& address);

// A 5xx reply is the server (or a proxy before it) failing, often with an HTML page for a body:
// it reads as a failed transfer, so no operation takes it for an answer. 4xx replies stay
// replies: the server answers its refusals with 409 and a body that says which.
eng::HttpResponse AsReceived(const eng::HttpResponse& response);

using ReplyHandler = std::function<void(const eng::HttpResponse&)>;
// Sends through the app's web client; every handler sees the reply as AsReceived reads it, and
// without a client a failed transfer.
void SendRequest(const std::string& method, const std::string& address, ReplyHandler handler);
// "RESPONSE: " + the masked reply text, or "Error" for a failed transfer (each after prefix).
void LogReply(const eng::HttpResponse& response, const std::string& prefix = "");

// Sends with the standard reply handling: the reply is logged; a failed transfer sets
// ServerError and calls onFail; a reply clears ServerError and goes to onReply, which stores it
// and may set ServerError for a refusal. Then the event is dispatched (none when empty) and the
// returned answer completes, failed when ServerError is set.
Answer SendStandard(const std::string& method, const std::string& address, const std::string& event,
                    std::function<void(const std::string& body)> onReply, std::function<void()> onFail = {});
// The end of a request: dispatches the event (none when empty), then completes the answer with
// CurrentManager.ServerError as it stood before the event.
void Conclude(const Answer& answer, const std::string& event, bool lost = false);

// The device's UTC time as a server date text, "YYYY-MM-DDTHH:MM:SSZ" (as LastGrabTime).
std::string utcNowText();

// ManagerID of CurrentManager, or "" when the record has none.
std::string RecordManagerID();

// Orders AllManagerFriends by Ranking (lowest first, ties in received order) and works out
// FriendsListRanking: the own row's place, or -99 with fewer than two rows or no own row.
void RankFriends(Manager& manager);

// ---- Manager load and account ---------------------------------------------------------

Answer LoadManagerDetailsFromServer();                      // "LoadManagerDetailsNetworkListener_Completed"
Answer ServiceCreateManager(const std::string& name);       // "ServerCreateManagerListener_Completed"
Answer ManagerHireRecruit(const std::string& recruitName);  // "LoadManagerDetailsNetworkListener_Completed"
Answer ServiceUseStaffCard(long long managerCardID);        // "UseStaffCardNetworkListener_Completed"

// ---- Manager, friends and history -------------------------------------------------------

Answer ServiceGetWrestlersFromManager(
    const std::string& managerName);                     // "ServerGetWrestlersFromManagerListener_Completed"
Answer ServiceAddFriend(const std::string& friendName);  // "ServerAddFriendListener_Completed"
Answer ServiceClearManagerEvents(long long lastReadID);  // no event
Answer ServiceRatedApp();                                // "ServiceRatedAppListener_Completed"
Answer ServiceGetHistory();                              // "GetHistoryNetworkListener_Completed"
Answer ServiceGetEpicRookie();                           // "GetEpicRookieNetworkListener_Completed"
Answer ServiceRecoverManager(const std::string& recoveryID);  // "ServerRecoverManagerListener_Completed"

// World lists: each stores WorldLeaders and dispatches "GetWorldLeadersNetworkListener_Completed".
Answer ServiceGetWorldLeaders_AllTimeWeeklyCreditRecord();
Answer ServiceGetWorldLeaders_TopManagers();
Answer ServiceGetWorldLeaders_TopWrestlers();
Answer ServiceGetWorldLeaders_TopWrestlersFriends();
Answer ServiceGetWorldLeaders_TopWrestlersSkills();
Answer ServiceGetWorldLeaders_TopWrestlersUnder22();
Answer ServiceGetWorldLeaders_TopWrestlersStreaks();

// ---- Tournament -------------------------------------------------------------------------

// Starts a lookup of `count` opponents: empties TourneyOpponents and sets OpponentsToGet. Answers
// of requests sent before are ignored from then on.
void BeginTourneyOpponents(int count);
// One request of a batch begun by BeginTourneyOpponents;
// "ServerGetTourneyOpponentListener_Completed" comes once, with the answer that brings the
// count to 0.
Answer ServiceGetTourneyOpponent(long long bracketNumber, long long wrestlerID, long long tournamentID,
                                 int currentRound);
Answer ServiceGetTourneyResults();             // "ServerGetTourneyResultsListener_Completed"
Answer ServiceGetTourneyWrestlersRemaining();  // "ServerGetTourneyWrestlersRemainingListener_Completed"

// ---- Energy, account reset, record book, recruits, Bucks ----------------------------------

Answer ServiceAttachWrestler();  // "WrestlerAttachedNetworkListener_Completed"
Answer ServiceResetManager();    // "ManagerResetNetworkListener_Completed"
// Path by WorldOption; any other title sends nothing and dispatches nothing.
Answer ServiceGetWorldRecord();                                // "GetWorldRecordListener_Completed"
Answer ServiceGetRecruits();                                   // "GetRecruitsNetworkListener_Completed"
Answer ServiceFireRecruits();                                  // "FireRecruitsNetworkListener_Completed"
Answer ServiceUseBucks(const std::string& productIdentifier);  // "UseBucksNetworkListener_Completed"

}  // namespace game
