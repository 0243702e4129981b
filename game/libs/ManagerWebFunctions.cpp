#include "game/libs/ManagerWebFunctions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/UtilityFunctions.h"

namespace game {

// ---- Plumbing ---------------------------------------------------------------------------

std::string urlEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BuildAddress(const std::string& path, const QueryList& query) {
    std::string address = APIUrl() + path;
    for (size_t i = 0; i < query.size(); ++i) {
        address += i == 0 ? "?" : "&";
        address += query[i].first;
        address += "=";
        address += urlEncode(query[i].second);
    }
    return address;
}

namespace {

const char* const kSecretKeys[] = {"ManagerID", "RecoveryID"};
const char* const kMask = "********";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Blanks the JSON values of the secret keys: "ManagerID": "abc" -> "ManagerID": "********".
std::string maskJsonValues(const std::string& text) {
    std::string out = text;
    for (const char* key : kSecretKeys) {
        const std::string quoted = std::string("\"") + key + "\"";
        size_t from = 0;
        while ((from = out.find(quoted, from)) != std::string::npos) {
            size_t p = from + quoted.size();
            from = p;
            while (p < out.size() && isSpace(out[p])) ++p;
            if (p >= out.size() || out[p] != ':') continue;
            ++p;
            while (p < out.size() && isSpace(out[p])) ++p;
            if (p >= out.size()) break;
            size_t start = p, end = p;
            if (out[p] == '"') {
                ++start;
                end = start;
                while (end < out.size() && out[end] != '"') end += out[end] == '\\' ? 2 : 1;
                end = std::min(end, out.size());
            } else {
                while (end < out.size() && out[end] != ',' && out[end] != '}' && out[end] != ']' &&
                       !isSpace(out[end]))
                    ++end;
                if (out.compare(start, end - start, "null") == 0) continue;
            }
            out.replace(start, end - start, kMask);
            from = start + std::char_traits<char>::length(kMask);
        }
    }
    return out;
}

}  // namespace

std::string MaskAddress(const std::string& address) {
    std::string out = address;
    for (const char* key : kSecretKeys) {
        const std::string param = std::string(key) + "=";
        size_t from = 0;
        while ((from = out.find(param, from)) != std::string::npos) {
            // Only a whole key ("XManagerID=" is another key).
            bool whole = from == 0 || !(std::isalnum((unsigned char)out[from - 1]) || out[from - 1] == '_');
            size_t start = from + param.size();
            if (!whole) {
                from = start;
                continue;
            }
            size_t end = start;
            while (end < out.size() && out[end] != '&' && out[end] != '"' && !isSpace(out[end])) ++end;
            out.replace(start, end - start, kMask);
            from = start + std::char_traits<char>::length(kMask);
        }
    }
    return out;
}

std::string MaskSecrets(const std::string& replyText) { return MaskAddress(maskJsonValues(replyText)); }

void LogReply(const eng::HttpResponse& response, const std::string& prefix) {
    if (!response.transferOk)
        eng::debugLog(prefix + "Error");
    else
        eng::debugLog(prefix + "RESPONSE: " + MaskSecrets(response.body));
}

eng::HttpResponse AsReceived(const eng::HttpResponse& response) {
    if (!response.transferOk || response.status < 500) return response;
    eng::HttpResponse failed;
    failed.status = response.status;
    failed.error = "server error " + std::to_string(response.status);
    return failed;
}

void SendRequest(const std::string& method, const std::string& address, ReplyHandler handler) {
    eng::HttpClient* client = GetHttpClient();
    if (!client) {
        eng::debugLog("SendRequest: no web client set");
        eng::HttpResponse failed;
        failed.error = "no web client";
        if (handler) handler(failed);
        return;
    }
    client->request(method, address, [handler = std::move(handler)](const eng::HttpResponse& r) {
        if (handler) handler(AsReceived(r));
    });
}

void Conclude(const Answer& answer, const std::string& event, bool lost) {
    // The outcome is taken before the event: a listener may start another request.
    const Outcome outcome{CurrentManager.ServerError, lost};
    if (!event.empty()) broadcaster.dispatchEvent(event);
    answer.complete(outcome);
}

Answer SendStandard(const std::string& method, const std::string& address, const std::string& event,
                    std::function<void(const std::string& body)> onReply, std::function<void()> onFail) {
    Answer answer = Answer::Pending();
    SendRequest(method, address,
                [answer, event, onReply = std::move(onReply),
                 onFail = std::move(onFail)](const eng::HttpResponse& r) {
                    LogReply(r);
                    if (!r.transferOk) {
                        CurrentManager.ServerError = true;
                        if (onFail) onFail();
                    } else {
                        CurrentManager.ServerError = false;
                        if (onReply) onReply(r.body);
                    }
                    Conclude(answer, event, !r.transferOk);
                });
    return answer;
}

std::string RecordManagerID() { return CurrentManager.ManagerID.value_or(""); }

void RankFriends(Manager& m) {
    m.FriendsListRanking = -99;
    std::stable_sort(m.AllManagerFriends.begin(), m.AllManagerFriends.end(),
                     [](const ManagerFriend& a, const ManagerFriend& b) { return a.Ranking < b.Ranking; });
    if (m.AllManagerFriends.size() > 1) {
        for (size_t i = 0; i < m.AllManagerFriends.size(); ++i) {
            if (m.AllManagerFriends[i].ManagerName == m.ManagerName) {
                m.FriendsListRanking = int(i) + 1;
                break;
            }
        }
    }
}

std::string utcNowText() {
    std::time_t t = std::time_t(std::floor(eng::wallClockNow()));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

namespace {

const char* const kLoadEvent = event::LoadManagerDetailsNetworkListener_Completed;

// Steps 3 to 10 of the manager load, on a decoded reply.
void applyManagerDetails(ManagerDetailsReply& reply) {
    Manager m = std::move(reply.Manager);
    m.ServerError = false;
    m.MinimumClientVersion = reply.MinimumClientVersion;
    m.Meta = reply.Meta;
    m.CanWrestleAll = false;
    if (m.ManagerName == "CREATE_NEW" || m.ManagerName == "DISABLED") {
        CurrentManager = std::move(m);
        return;
    }

    m.Wrestlers = std::move(reply.Wrestlers);
    for (const WrestlerPtr& w : m.Wrestlers) {
        if (!w->WrestlerID || WrestlerPictures.count(*w->WrestlerID) || !WrestlerPictureFactory) continue;
        if (auto picture = WrestlerPictureFactory(w->Picture)) WrestlerPictures[*w->WrestlerID] = picture;
    }

    m.ManagerCards = std::move(reply.AllManagerCards);
    m.ServerDateTime = reply.ServerDateTime;
    m.AllManagerFriends = std::move(reply.AllManagerFriends);
    m.ManagerEvents = std::move(reply.ManagerEvents);
    m.ActiveTournament = reply.ActiveTournament;
    m.ActiveTournamentDetails = GetTourneyState(m.ActiveTournament, m.ServerDateTime);
    m.TournamentResults = std::move(reply.TournamentResults);
    m.RecruitedWrestlerCount = reply.RecruitedWrestlerCount;

    LastGrabTime = utcNowText();

    for (const Card& c : reply.AllWrestlerCards) {
        if (!c.WrestlerID) continue;
        for (const WrestlerPtr& w : m.Wrestlers) {
            if (w->WrestlerID == c.WrestlerID) {
                if (!w->WrestlerCards) w->WrestlerCards.emplace();
                w->WrestlerCards->push_back(c);
                break;
            }
        }
    }

    RankFriends(m);
    CurrentManager = std::move(m);
}

}  // namespace

// ---- Manager load and account ---------------------------------------------------------

Answer LoadManagerDetailsFromServer() {
    CurrentManager = Manager{};
    std::string address = BuildAddress("/manager", {{"ManagerID", ManagerID}, {"AppVersion", Version}});
    Answer answer = Answer::Pending();
    SendRequest("GET", address, [answer](const eng::HttpResponse& r) {
        LogReply(r);
        if (r.transferOk) {
            if (auto reply = DecodeManagerDetailsReply(r.body))
                applyManagerDetails(*reply);
            else
                CurrentManager.ServerError = true;  // not a manager record: as a failed transfer
        } else {
            CurrentManager.ServerError = true;
        }
        Conclude(answer, kLoadEvent, !r.transferOk);
    });
    return answer;
}

Answer ServiceCreateManager(const std::string& name) {
    CurrentManager = Manager{};
    return SendStandard("POST",
                        BuildAddress("/ManagerController/CreateManager2",
                                     {{"ManagerName", name}, {"ManagerID", ManagerID}}),
                        event::ServerCreateManagerListener_Completed,
                        [](const std::string& body) { CurrentManager.UniqueName = DecodeBool(body); })
        .asAction();
}

Answer ManagerHireRecruit(const std::string& recruitName) {
    std::string address = BuildAddress("/RecruitController/HireRecruit",
                                       {{"ManagerID", RecordManagerID()}, {"RecruitName", recruitName}});
    eng::debugLog(MaskAddress(address));
    Answer answer = Answer::Pending();
    SendRequest("POST", address, [answer](const eng::HttpResponse& r) {
        LogReply(r);
        if (r.transferOk && r.body != "false") {
            // The reload's event and outcome end the hire.
            LoadManagerDetailsFromServer().then([answer](const Outcome& o) { answer.complete(o); });
            return;
        }
        CurrentManager.ServerError = true;
        Conclude(answer, kLoadEvent, !r.transferOk);
    });
    return answer.asAction();
}

Answer ServiceUseStaffCard(long long managerCardID) {
    return SendStandard("POST",
                        BuildAddress("/ManagerPackController/UseStaffCard",
                                     {{"ManagerID", RecordManagerID()},
                                      {"ManagerCardID", std::to_string(managerCardID)}}),
                        event::UseStaffCardNetworkListener_Completed,
                        [](const std::string& body) {
                            auto s = DecodeStaffLevels(body);
                            if (!s) {
                                CurrentManager.ServerError = true;
                                return;
                            }
                            CurrentManager.TrainerLevel = s->TrainerLevel;
                            CurrentManager.RecruiterLevel = s->RecruiterLevel;
                            CurrentManager.ScoutLevel = s->ScoutLevel;
                            CurrentManager.TrainerExpiry = s->TrainerExpiry;
                            CurrentManager.RecruiterExpiry = s->RecruiterExpiry;
                            CurrentManager.ScoutExpiry = s->ScoutExpiry;
                        })
        .asAction();
}

// ---- Manager, friends and history -------------------------------------------------------

Answer ServiceGetWrestlersFromManager(const std::string& managerName) {
    return SendStandard(
        "GET", BuildAddress("/ManagerController/GetWrestlersFromManager", {{"ManagerName", managerName}}),
        event::ServerGetWrestlersFromManagerListener_Completed, [](const std::string& body) {
            auto list = DecodeWrestlerList(body);
            if (!list || list->empty())
                CurrentManager.ServerError = true;
            else
                CurrentManager.WrestlersFromManager = std::move(*list);
        });
}

Answer ServiceAddFriend(const std::string& friendName) {
    return SendStandard("POST",
                        BuildAddress("/ManagerController/AddFriendByName",
                                     {{"ManagerID", RecordManagerID()}, {"FriendName", friendName}}),
                        event::ServerAddFriendListener_Completed,
                        [](const std::string& body) {
                            auto list = DecodeFriendList(body);
                            if (!list || list->empty()) {
                                CurrentManager.ServerError = true;
                                return;
                            }
                            // Ranked here, not by the screen: an answer after the player left
                            // must still leave the list sorted and the hub's rank right.
                            CurrentManager.AllManagerFriends = std::move(*list);
                            RankFriends(CurrentManager);
                        })
        .asAction();
}

Answer ServiceClearManagerEvents(long long lastReadID) {
    return SendStandard(
        "POST",
        BuildAddress("/ManagerController/ClearManagerEvents",
                     {{"ManagerID", RecordManagerID()}, {"LastMessageRead", std::to_string(lastReadID)}}),
        "", {});
}

Answer ServiceRatedApp() {
    Answer answer = Answer::Pending();
    SendRequest("POST", BuildAddress("/ManagerController/RewardForRate", {{"ManagerID", RecordManagerID()}}),
                [answer](const eng::HttpResponse& r) {
                    LogReply(r);
                    broadcaster.dispatchEvent(event::ServiceRatedAppListener_Completed);
                    answer.complete({!r.transferOk});
                });
    return answer;
}

Answer ServiceGetHistory() {
    return SendStandard("GET",
                        BuildAddress("/ManagerController/GetHistory", {{"ManagerID", RecordManagerID()}}),
                        event::GetHistoryNetworkListener_Completed, [](const std::string& body) {
                            auto h = DecodeManagerHistory(body);
                            if (!h)
                                CurrentManager.ServerError = true;
                            else
                                CurrentManager.History = std::move(*h);
                        });
}

Answer ServiceGetEpicRookie() {
    return SendStandard("GET", BuildAddress("/ManagerController/GetEpicRookie"),
                        event::GetEpicRookieNetworkListener_Completed,
                        [](const std::string& body) { EpicRookie = DecodeWrestler(body); });
}

Answer ServiceRecoverManager(const std::string& recoveryID) {
    std::string address = BuildAddress("/ManagerController/RecoverManager", {{"RecoveryID", recoveryID}});
    Answer answer = Answer::Pending();
    SendRequest("POST", address, [answer](const eng::HttpResponse& r) {
        // The answer is an account key itself: never log it.
        if (!r.transferOk) {
            eng::debugLog("Error");
            CurrentManager.ServerError = true;
        } else {
            eng::debugLog(std::string("RESPONSE: ") +
                          (ReplyKind(r.body) == JsonKind::String ? kMask : MaskSecrets(r.body)));
            CurrentManager.ServerError = false;
            CurrentManager.ManagerID = DecodeString(r.body);
        }
        Conclude(answer, event::ServerRecoverManagerListener_Completed, !r.transferOk);
    });
    return answer;
}

namespace {
Answer worldLeaders(const std::string& method, const std::string& path, bool withManager) {
    QueryList q;
    if (withManager) q.push_back({"ManagerID", RecordManagerID()});
    return SendStandard(
        method, BuildAddress(path, q), event::GetWorldLeadersNetworkListener_Completed,
        [](const std::string& body) { CurrentManager.WorldLeaders = DecodeWorldLeaderRows(body); });
}
}  // namespace

Answer ServiceGetWorldLeaders_AllTimeWeeklyCreditRecord() {
    return worldLeaders("POST", "/ManagerController/AllTimeWeeklyCreditRecord", false);
}
Answer ServiceGetWorldLeaders_TopManagers() {
    return worldLeaders("GET", "/ManagerController/GetWorldLeaders_TopManagers", true);
}
Answer ServiceGetWorldLeaders_TopWrestlers() {
    return worldLeaders("GET", "/ManagerController/GetWorldLeaders_TopWrestlers", true);
}
Answer ServiceGetWorldLeaders_TopWrestlersFriends() {
    return worldLeaders("GET", "/ManagerController/GetWorldLeaders_TopFriendWrestlers", true);
}
Answer ServiceGetWorldLeaders_TopWrestlersSkills() {
    return worldLeaders("GET", "/ManagerController/GetWorldLeaders_TopSkillWrestlers", true);
}
Answer ServiceGetWorldLeaders_TopWrestlersUnder22() {
    return worldLeaders("GET", "/ManagerController/GetWorldLeaders_TopUnder22Wrestlers", true);
}
Answer ServiceGetWorldLeaders_TopWrestlersStreaks() {
    return worldLeaders("GET", "/ManagerController/GetWorldLeaders_TopStreakWrestlers", true);
}

// ---- Tournament -------------------------------------------------------------------------

namespace {
long long& opponentBatch() {
    static long long batch = 0;
    return batch;
}
}  // namespace

void BeginTourneyOpponents(int count) {
    ++opponentBatch();
    CurrentManager.TourneyOpponents.clear();
    CurrentManager.OpponentsToGet = count;
}

Answer ServiceGetTourneyOpponent(long long bracketNumber, long long wrestlerID, long long tournamentID,
                                 int currentRound) {
    std::string address = BuildAddress("/ManagerController/GetTourneyOpponent",
                                       {{"BracketNumber", std::to_string(bracketNumber)},
                                        {"WrestlerID", std::to_string(wrestlerID)},
                                        {"TournamentID", std::to_string(tournamentID)},
                                        {"CurrentRound", std::to_string(currentRound)}});
    Answer answer = Answer::Pending();
    SendRequest("GET", address, [answer, batch = opponentBatch()](const eng::HttpResponse& r) {
        if (batch != opponentBatch()) {
            // An answer of an earlier visit's lookup: it must not count down or fill this one.
            eng::debugLog("Opponent answer of an earlier lookup ignored");
            return;
        }
        LogReply(r);
        CurrentManager.OpponentsToGet -= 1;
        if (!r.transferOk) {
            CurrentManager.ServerError = true;
        } else {
            CurrentManager.ServerError = false;
            if (WrestlerPtr opponent = DecodeWrestler(r.body))
                CurrentManager.TourneyOpponents.push_back(opponent);
        }
        Conclude(answer,
                 CurrentManager.OpponentsToGet == 0 ? event::ServerGetTourneyOpponentListener_Completed : "",
                 !r.transferOk);
    });
    return answer;
}

Answer ServiceGetTourneyResults() {
    return SendStandard("GET", BuildAddress("/ManagerController/GetTourneyResults"),
                        event::ServerGetTourneyResultsListener_Completed, [](const std::string& body) {
                            CurrentManager.TourneyResults = DecodeWrestlerList(body);
                        });
}

Answer ServiceGetTourneyWrestlersRemaining() {
    return SendStandard(
        "GET", BuildAddress("/ManagerController/GetTourneyWrestlersRemaining"),
        event::ServerGetTourneyWrestlersRemainingListener_Completed,
        [](const std::string& body) { CurrentManager.TourneyResults = DecodeWrestlerList(body); });
}

// ---- Energy, account reset, record book, recruits, Bucks ----------------------------------

Answer ServiceAttachWrestler() {
    std::string wrestlerID = CurrentManager.CurrentWrestler && CurrentManager.CurrentWrestler->WrestlerID
                                 ? std::to_string(*CurrentManager.CurrentWrestler->WrestlerID)
                                 : "";
    return SendStandard("POST",
                        BuildAddress("/ManagerController/AssignQuorvaneEnergy",
                                     {{"ManagerID", RecordManagerID()}, {"WrestlerID", wrestlerID}}),
                        event::WrestlerAttachedNetworkListener_Completed,
                        [](const std::string& body) { CurrentManager.ServerError = body == "false"; })
        .asAction();
}

Answer ServiceResetManager() {
    return SendStandard(
               "POST",
               BuildAddress("/ManagerController/ResetManager",
                            {{"ManagerID", RecordManagerID()}, {"RecoveryID", CurrentManager.RecoveryID}}),
               event::ManagerResetNetworkListener_Completed,
               [](const std::string& body) { CurrentManager.ServerError = body == "false"; })
        .asAction();
}

Answer ServiceGetWorldRecord() {
    static const std::pair<const char*, const char*> routes[] = {
        {"Career Wins", "/ManagerController/GetRecord_AllTimeWins"},
        {"Career Quorvania Wins", "/ManagerController/GetRecord_AllTimeQuorvaniaWins"},
        {"Top Ranked Quorvane Wrestler", "/ManagerController/GetRecord_NumberOneRanked"},
        {"Quorvania Champions", "/ManagerController/GetRecord_QuorvaniaChampions"},
        {"10,000 Credit Weeks", "/ManagerController/GetRecord_TenKCreditWeeks"},
        {"20,000 Credit Weeks", "/ManagerController/GetRecord_TwentyKCreditWeeks"},
        {"100,000 Credit Weeks", "/ManagerController/GetRecord_HundredKCreditWeeks"},
        {"500 Win Wrestlers", "/ManagerController/GetRecord_500WinWrestlers"},
    };
    if (!WorldOption) return {};
    for (const auto& [title, path] : routes) {
        if (*WorldOption != title) continue;
        return SendStandard(
            "GET", BuildAddress(path), event::GetWorldRecordListener_Completed,
            [](const std::string& body) { CurrentManager.LastResponse = DecodeStringList(body); },
            [] { CurrentManager.LastResponse.reset(); });
    }
    return {};
}

Answer ServiceGetRecruits() {
    return SendStandard("GET",
                        BuildAddress("/ManagerController/GetRecruits", {{"ManagerID", RecordManagerID()}}),
                        event::GetRecruitsNetworkListener_Completed, [](const std::string& body) {
                            auto list = DecodeRecruitList(body);
                            if (!list || list->empty())
                                CurrentManager.ServerError = true;
                            else
                                CurrentManager.RecruitedWrestlers = std::move(*list);
                        });
}

Answer ServiceFireRecruits() {
    std::string list;
    for (const RecruitedWrestler& r : FiredWrestlers) list += std::to_string(r.RecruitedWrestlerID) + "~";
    return SendStandard("POST",
                        BuildAddress("/ManagerController/FireRecruits",
                                     {{"ManagerID", RecordManagerID()}, {"RecruitList", list}}),
                        event::FireRecruitsNetworkListener_Completed, {})
        .asAction();
}

Answer ServiceUseBucks(const std::string& productIdentifier) {
    eng::debugLog("ProductIdentifier: " + productIdentifier);
    return SendStandard(
               "POST",
               BuildAddress("/ManagerController/UseBucks",
                            {{"ManagerID", RecordManagerID()}, {"ProductIdentifier", productIdentifier}}),
               event::UseBucksNetworkListener_Completed,
               [](const std::string& body) {
                   auto n = DecodeNumber(body);
                   CurrentManager.ServerError = !(n && *n == 0);
               })
        .asAction();
}

}  // namespace game
