/*
 * Sends the server requests for wrestlers and for bulk matches, and puts the decoded replies into
 * CurrentManager or BulkCompletionResponse. The match request drives SendRequest itself: its reply
 * gives an id, a timer starts sendPoll, and sendPoll repeats through further timers until a result
 * comes or the count runs out. currentMatchRequest ties those steps together, so a step left over
 * from an older request changes nothing. The other operations hand SendStandard an address, an
 * event name and callbacks. ServiceBulkCompletion sends the ids that ServiceBulkWrestle stored, so
 * the bulk reply has to be in first.
 */
#include "game/libs/WrestlerWebFunctions.h"

#include <charconv>
#include <random>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"

namespace game {

namespace {

// Gives an empty string when no wrestler is chosen or the chosen one has no id, so an address can
// still be built; an id of 42 gives "42".
std::string currentWrestlerID() {
    const WrestlerPtr& w = CurrentManager.CurrentWrestler;
    return w && w->WrestlerID ? std::to_string(*w->WrestlerID) : "";
}

// ---- Match request and poll -------------------------------------------------------------

const char* const kMatchEvent = "WrestlerCompletedMatchNetworkListener_Completed";
// Counts answers, failed transfers included, so a dead connection also ends the request after
// eight.
const int kMaxPolls = 8;

// The running match request; answers of any older one are ignored.
unsigned long long currentMatchRequest = 0;

// The draw is 1..4000 inclusive, added to 4000: a draw of 250 gives 4250 ms. The generator is
// static, so it is seeded once, on the first call, and later calls continue its sequence.
int firstPollDelay() {
    static std::mt19937 rng{std::random_device{}()};
    return 4000 + std::uniform_int_distribution<int>(1, 4000)(rng);
}

// One step of the poll: ask, then either conclude or schedule the next step with the same values.
// They are captured by copy, because the call that passed them has returned by the time an answer
// or a timer runs.
void sendPoll(const Answer& answer, unsigned long long request, const std::string& wrestlerID,
              const std::string& lookingForMatchID) {
    // A waiting timer is not cancelled when a newer request starts; it ends here, before anything
    // is sent.
    if (request != currentMatchRequest) return;
    std::string address =
        BuildAddress("/wrestler/lookingForCompletedMatch",
                     {{"WrestlerID", wrestlerID}, {"LookingForMatchID", lookingForMatchID}});
    SendRequest(
        "POST", address, [answer, request, wrestlerID, lookingForMatchID](const eng::HttpResponse& r) {
            if (!r.transferOk)
                eng::debugLog("WrestlerLookingForCompletedMatchListener.Error " + r.error);
            else
                eng::debugLog("WrestlerLookingForCompletedMatchListener.RESPONSE: " + MaskSecrets(r.body));
            // Checked again because a newer request may have started while this poll was under
            // way. It stands before the count, since MatchCheckCount is shared and an old answer
            // would use up one of the newer request's polls.
            if (request != currentMatchRequest) return;
            MatchCheckCount += 1;
            // A body that is not a JSON object means no result so far. It is treated like a failed
            // transfer: both go on to the count below.
            if (r.transferOk && ReplyKind(r.body) == JsonKind::Object) {
                // A finished match. An object without its MatchResult is no match: report it.
                if (auto result = DecodeMatchResultHolder(r.body)) {
                    CurrentManager.ServerError = false;
                    CurrentManager.LastMatchHistory = std::move(*result);
                } else {
                    // This also ends the poll. LastMatchHistory keeps its former value, so a
                    // listener must look at ServerError before reading it.
                    CurrentManager.ServerError = true;
                }
                Conclude(answer, kMatchEvent);
                return;
            }
            // The count was raised above, so answers 1 to 7 schedule another poll and answer 8
            // falls through to the error. Scheduling from inside the answer keeps two polls of one
            // request from overlapping.
            if (MatchCheckCount < kMaxPolls) {
                ScheduleTimer(2000, [answer, request, wrestlerID, lookingForMatchID] {
                    sendPoll(answer, request, wrestlerID, lookingForMatchID);
                });
                return;
            }
            // Running out of polls is reported as a server error, under the same event as a
            // finished match.
            CurrentManager.ServerError = true;
            Conclude(answer, kMatchEvent);
        });
}

}  // namespace

Answer WrestlerLookingForMatch(long long sponsorshipID, long long wrestlerCardID, long long managerCardID) {
    // Raising the number first supersedes a running request at once, even if this one fails later.
    // The lambdas keep their own copy to compare with.
    const unsigned long long request = ++currentMatchRequest;
    const std::string wrestlerID = currentWrestlerID();
    std::string address =
        BuildAddress("/wrestler/lookingForMatch2", {{"ManagerID", RecordManagerID()},
                                                    {"WrestlerID", wrestlerID},
                                                    {"SponsorshipID", std::to_string(sponsorshipID)},
                                                    {"WrestlerCardID", std::to_string(wrestlerCardID)},
                                                    {"ManagerCardID", std::to_string(managerCardID)}});
    Answer answer = Answer::Pending();
    SendRequest("POST", address, [answer, request, wrestlerID](const eng::HttpResponse& r) {
        LogReply(r, "WrestlerLookingForMatchNetworkListener.");
        if (request != currentMatchRequest) return;
        if (!r.transferOk) {
            CurrentManager.ServerError = true;
            Conclude(answer, kMatchEvent, true);
            return;
        }
        // The raw body is stored before it is checked, so when no poll follows, a listener finds
        // the server's text here with ServerError false.
        CurrentManager.LookingForMatchID = r.body;
        CurrentManager.ServerError = false;
        auto id = ReadNumber(r.body);
        // A body that is no number and one such as 0 or -1 both end the request here without a
        // poll; 57 goes on to one.
        if (!id || *id <= 0) {
            Conclude(answer, kMatchEvent);
            return;
        }
        // Reset before the first poll is scheduled, so counts left by an earlier request do not
        // shorten this one.
        MatchCheckCount = 0;
        std::string lookingForMatchID = r.body;
        // The poll's address gets the reply text itself, not the parsed number.
        ScheduleTimer(firstPollDelay(), [answer, request, wrestlerID, lookingForMatchID] {
            sendPoll(answer, request, wrestlerID, lookingForMatchID);
        });
    });
    return answer.asAction();
}

// ---- Operations on one wrestler -------------------------------------------------------

Answer ServiceFireWrestler(const std::string& managerID, long long wrestlerID) {
    // The list is changed in the callback, not here, so the wrestler stays listed until the reply
    // is handled.
    return SendStandard("POST",
                        BuildAddress("/wrestler/fireWrestler",
                                     {{"ManagerID", managerID}, {"WrestlerID", std::to_string(wrestlerID)}}),
                        "WrestlerFiredNetworkListener_Completed",
                        [wrestlerID](const std::string&) {
                            // By id, not by name: two wrestlers may share a name.
                            auto& list = CurrentManager.Wrestlers;
                            // The loop stops at the first hit, since erase invalidates the
                            // iterator. An entry without an id never equals wrestlerID and is
                            // stepped over; if none matches, the list stays as it is.
                            for (auto it = list.begin(); it != list.end(); ++it) {
                                if ((*it)->WrestlerID == wrestlerID) {
                                    list.erase(it);
                                    break;
                                }
                            }
                            // Cleared whichever wrestler was fired, so one must be chosen again
                            // before an operation that works on the current wrestler.
                            CurrentManager.CurrentWrestler.reset();
                        })
        .asAction();
}

Answer ServiceGetMatchesWrestler() {
    // Taken at the time of the call, so the history goes to the wrestler it was asked for even if
    // CurrentWrestler has changed when the reply comes.
    WrestlerPtr wrestler = CurrentManager.CurrentWrestler;
    return SendStandard("GET",
                        BuildAddress("/wrestler/getMatches",
                                     {{"ManagerID", RecordManagerID()}, {"WrestlerID", currentWrestlerID()}}),
                        "WrestlerGetMatchesNetworkListener_Completed", [wrestler](const std::string& body) {
                            // With no current wrestler the request still goes out, with an empty
                            // WrestlerID, and the body is dropped.
                            if (wrestler) wrestler->MatchHistoryDetailed = DecodeMatchHistoryList(body);
                        });
}

Answer ServiceGetMatch(long long matchHistoryID) {
    return SendStandard(
        "GET",
        BuildAddress("/wrestler/getMatch", {{"ManagerID", RecordManagerID()},
                                            {"WrestlerID", currentWrestlerID()},
                                            {"MatchHistoryID", std::to_string(matchHistoryID)}}),
        "WrestlerGetMatchNetworkListener_Completed", [](const std::string& body) {
            // A body that does not decode leaves the earlier match in LastMatchHistory;
            // ServerError is what tells the two cases apart.
            if (auto result = DecodeMatchResultHolder(body))
                CurrentManager.LastMatchHistory = std::move(*result);
            else
                CurrentManager.ServerError = true;
        });
}

Answer ServiceRenameWrestler(const std::string& newName) {
    // Kept for the same reason as in ServiceGetMatchesWrestler: the stamp below must land on the
    // wrestler that was renamed.
    WrestlerPtr wrestler = CurrentManager.CurrentWrestler;
    return SendStandard("POST",
                        BuildAddress("/wrestler/renameWrestler", {{"ManagerID", RecordManagerID()},
                                                                  {"Wrestlerid", currentWrestlerID()},
                                                                  {"NewName", newName}}),
                        event::RenameWrestlerListener_Completed,
                        [wrestler](const std::string& body) {
                            // The comparison is with the raw JSON text, quotes included; the bare
                            // word would not match. Any other body counts as success and sets
                            // ServerError to false.
                            CurrentManager.ServerError = body == "\"Notable\"";
                            // The server stamps the rename with its own clock; without the stamp
                            // here RENAME stays offered and a second try meets the one-week rule.
                            if (!CurrentManager.ServerError && wrestler)
                                wrestler->LastNameChange = CurrentManager.ServerDateTime;
                        })
        .asAction();
}

Answer ServiceGetHistoryWrestlerByName(const std::string& wrestlerName, const std::string& managerName) {
    // Works from the two names alone, so CurrentWrestler need not be set; the decoded list
    // replaces the one shown for the previous lookup.
    return SendStandard("GET",
                        BuildAddress("/wrestler/getHistoryByName",
                                     {{"WrestlerName", wrestlerName}, {"ManagerName", managerName}}),
                        "WrestlerGetHistoryNetworkListener_Completed", [](const std::string& body) {
                            CurrentManager.DetailWrestlerHistory = DecodeHistoryEventList(body);
                        });
}

Answer ServiceEnterQuorvania(long long wrestlerID) {
    // LastWebRequest is shared with ServiceQuorvaneTraining, so a listener has to read its numbers
    // before the other operation answers. The last callback empties it, so old numbers are not
    // taken for a new reply.
    return SendStandard(
               "POST",
               BuildAddress("/wrestler/EnterQuorvania",
                            {{"ManagerID", RecordManagerID()}, {"WrestlerID", std::to_string(wrestlerID)}}),
               event::EnterQuorvaniaListener_Completed,
               [](const std::string& body) { CurrentManager.LastWebRequest = DecodeNumbers(body); },
               [] { CurrentManager.LastWebRequest.reset(); })
        .asAction();
}

Answer ServiceQuorvaneTraining(int count) {
    // Unlike ServiceEnterQuorvania this takes no id: without a current wrestler, WrestlerID goes
    // out empty.
    return SendStandard(
               "POST",
               BuildAddress("/wrestler/TrainWrestler", {{"ManagerID", RecordManagerID()},
                                                        {"WrestlerID", currentWrestlerID()},
                                                        {"TrainCount", std::to_string(count)}}),
               event::QuorvaneTrainingListener_Completed,
               [](const std::string& body) { CurrentManager.LastWebRequest = DecodeNumbers(body); },
               [] { CurrentManager.LastWebRequest.reset(); })
        .asAction();
}

Answer ServiceUpdateIllegal(const std::string& managerID, long long wrestlerID, bool enabled) {
    // The flag travels as 1 or 0. No body callback is given, so this function leaves the local
    // wrestler's own setting as it was.
    return SendStandard("POST",
                        BuildAddress("/wrestler/updateIllegal", {{"ManagerID", managerID},
                                                                 {"WrestlerID", std::to_string(wrestlerID)},
                                                                 {"NewValue", enabled ? "1" : "0"}}),
                        "ToggleIllegalNetworkListener_Completed", {})
        .asAction();
}

Answer ServiceUnRetireWrestler(const std::string& managerID, long long wrestlerID) {
    // As in ServiceUpdateIllegal the reply body is not used, and the local wrestler list is not
    // touched here.
    return SendStandard("POST",
                        BuildAddress("/wrestler/UnRetireWrestler",
                                     {{"ManagerID", managerID}, {"WrestlerID", std::to_string(wrestlerID)}}),
                        "UnRetireWrestlerNetworkListener_Completed", {})
        .asAction();
}

Answer ServiceAntiAgeWrestler(long long wrestlerID) {
    // Only the exact text false sets ServerError; a different body clears it.
    return SendStandard(
               "POST",
               BuildAddress("/wrestler/AntiAgeWrestler",
                            {{"ManagerID", RecordManagerID()}, {"WrestlerID", std::to_string(wrestlerID)}}),
               event::AntiAgeWrestlernetworkListener_Completed,
               // A bare false is the server's refusal: nothing was taken off.
               [](const std::string& body) { CurrentManager.ServerError = body == "false"; })
        .asAction();
}

// ---- Wrestle All ------------------------------------------------------------------------

Answer ServiceBulkWrestle() {
    // First of two steps: the reply's ids are kept in BulkResponse for ServiceBulkCompletion to
    // send.
    return SendStandard("POST",
                        BuildAddress("/Wrestler/lookingForBulkMatch", {{"ManagerID", RecordManagerID()}}),
                        event::BulkWrestleNetworkListener_Completed,
                        [](const std::string& body) {
                            auto ids = DecodeString(body);
                            // BulkResponse keeps its earlier ids in this case, so ServerError has
                            // to be looked at before ServiceBulkCompletion is called.
                            if (!ids) {
                                // Anything but a text of ids is no answer to ask completions with.
                                CurrentManager.ServerError = true;
                                return;
                            }
                            // One trailing comma is cut: "12,15," becomes "12,15". Emptiness is
                            // tested first because back() on an empty string is undefined; an
                            // empty text is stored as it is.
                            if (!ids->empty() && ids->back() == ',') ids->pop_back();
                            CurrentManager.BulkResponse = std::move(*ids);
                        })
        .asAction();
}

Answer ServiceBulkCompletion() {
    // The ids are read when this is called, and with none stored IDList goes out empty. The two
    // callbacks either replace or clear BulkCompletionResponse, so results of an earlier round do
    // not linger in it.
    return SendStandard(
        "POST",
        BuildAddress("/Wrestler/lookingForCompletedBulkMatch",
                     {{"IDList", CurrentManager.BulkResponse.value_or("")}}),
        "BulkCompletionNetworkListener_Completed",
        [](const std::string& body) { BulkCompletionResponse = DecodeMatchResultList(body); },
        [] { BulkCompletionResponse.reset(); });
}

}  // namespace game
