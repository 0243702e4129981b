/*
 * Answers the app's requests about a manager: sign-up, the full load, friends, news, history,
 * recovery and reset. Handlers that act for a signed-in manager find it through api.caller and
 * refuse early in the form of that operation, be it an error object, an empty list or the bare
 * text false. The rules then do the work, and the reply is built from the store afterwards.
 */
#include <algorithm>
#include <cctype>

#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

constexpr double kMinimumClientVersion = 1.47;

Reply LoadManager(Api& api, const Query& q) {
    std::string key = q.get("ManagerID");
    if (!ValidKey(key)) return JsonReply(ErrorJson("ManagerID is missing or malformed"), 400);
    json reply;
    reply["MinimumClientVersion"] = kMinimumClientVersion;
    reply["Meta"] = "grapple-server";
    reply["ServerDateTime"] = FormatDate(api.now());
    auto m = api.store().managerByKey(key);
    // A valid key without a manager is no error: the reply is a 200 whose manager is named
    // CREATE_NEW, and it carries none of the lists below.
    if (!m) {
        reply["Manager"] = json{{"ManagerName", "CREATE_NEW"}};
        return JsonReply(reply);
    }
    // Runs before the lists are read, so whatever it changes in the store shows in the reply.
    api.rules.accounts.load(*m);
    reply["Manager"] = ManagerJson(api, *m);
    json wrestlers = json::array(), cards = json::array();
    for (Wrestler& w : api.store().activeWrestlersOf(m->id)) {
        // Must come before WrestlerJson, so the view shows the wrestler as of this second; no call
        // here saves w.
        AccrueEnergy(w, api.now());
        wrestlers.push_back(WrestlerJson(w, m->name, api.now()));
        for (const Card& c : api.store().wrestlerCards(w.id)) cards.push_back(CardJson(c, true));
    }
    reply["Wrestlers"] = wrestlers;
    reply["AllWrestlerCards"] = cards;
    json mcards = json::array();
    for (const Card& c : api.store().managerCards(m->id)) mcards.push_back(CardJson(c, false));
    reply["AllManagerCards"] = mcards;
    reply["AllManagerFriends"] = FriendsList(api, *m);
    json events = json::array();
    for (const ManagerEvent& e : api.store().unreadEvents(m->id)) events.push_back(EventJson(e));
    reply["ManagerEvents"] = events;
    json results = json::array();
    if (auto t = api.rules.tournaments.current()) {
        reply["ActiveTournament"] = TournamentJson(api, *t);
        for (const Entry& e : api.store().entriesOf(t->id, m->id)) results.push_back(EntryJson(e, *m));
    } else {
        // With no current tournament the key is still sent, as null, and TournamentResults is an
        // empty array.
        reply["ActiveTournament"] = nullptr;
    }
    reply["TournamentResults"] = results;
    reply["RecruitedWrestlerCount"] = api.store().countWrestlers(m->id, kRecruit);
    return JsonReply(reply);
}

// A repeated sign-up answers true just like a new one, so sending it again does no harm to the
// client's flow. A taken name is the one refusal sent with status 200, its body being false; a bad
// key or name gives 400 and a taken key 409.
Reply CreateManager(Api& api, const Query& q) {
    std::string key = q.get("ManagerID");
    if (!ValidKey(key)) return JsonReply(false, 400);
    switch (api.rules.accounts.signUp(key, q.get("ManagerName"))) {
        case Accounts::SignUp::kCreated:
        case Accounts::SignUp::kRepeated:
            return JsonReply(true);
        case Accounts::SignUp::kBadName:
            return JsonReply(false, 400);
        case Accounts::SignUp::kKeyTaken:
            return JsonReply(false, 409);
        case Accounts::SignUp::kNameTaken:
            break;
    }
    return JsonReply(false);
}

// ---- manager, friends, history ----
Reply WrestlersFromManager(Api& api, const Query& q) {
    json list = json::array();
    auto owner = api.store().managerByName(q.get("ManagerName"));
    // An unknown name gets the same empty list as a manager without active wrestlers.
    if (!owner) return JsonReply(list);
    for (const Wrestler& w : api.store().activeWrestlersOf(owner->id))
        list.push_back(WrestlerJson(w, owner->name, api.now()));
    return JsonReply(list);
}

Reply AddFriend(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(json::array(), 404);
    // A refused follow is a 200 with an empty list, unlike the 404 of an unknown caller; on
    // success the list is read after the follow.
    if (!api.rules.accounts.follow(*m, q.get("FriendName"))) return JsonReply(json::array());
    return JsonReply(FriendsList(api, *m));
}

Reply ClearEvents(Api& api, const Query& q) {
    auto m = api.caller(q);
    auto last = q.integer("LastMessageRead");
    // Text that is not a whole number is refused like an unknown manager, before any news is
    // marked read.
    if (!m || !last) return JsonReply(ErrorJson("Unknown manager or event"), 400);
    api.rules.stables.markNewsRead(*m, *last);
    return Done(true);
}

Reply RewardForRate(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    return Done(api.rules.accounts.rewardForRate(*m), 409);
}

Reply History(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    json weeks = json::array();
    for (const ManagerEvent& e : api.store().eventsOfKind(m->id, kNewsWeekResults, 200))
        weeks.push_back(EventJson(e));
    json hall = json::array();
    for (const Wrestler& w : api.store().hallOfFame(m->id, 20))
        hall.push_back(WrestlerJson(w, m->name, api.now()));
    return JsonReply(json{{"ManagerEvents", weeks}, {"HallOfFameWrestlers", hall}});
}

Reply EpicRookie(Api& api, const Query&) {
    // Called first so that the read below can find a rookie; the 404 is for when there is still
    // none.
    api.rules.season.ensureEpicRookie();
    auto r = api.rules.season.epicRookie();
    if (!r) return JsonReply(nullptr, 404);
    json j = WrestlerJson(*r, "Undecided...", api.now());
    // Overwrites whatever id the view gave, so the app gets 0 here and not the id of a stored
    // wrestler.
    j["WrestlerID"] = 0;
    return JsonReply(j);
}

Reply RecoverManager(Api& api, const Query& q) {
    std::string id;
    // Keeps only the ASCII letters, in upper case, so separators and digits typed with the code do
    // not matter: "abcde-12 fghij" becomes ABCDEFGHIJ, ten letters, and is looked up. Any other
    // length answers null without asking the store.
    for (char c : q.get("RecoveryID"))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            id += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (id.size() != 10) return JsonReply(nullptr);
    auto m = api.store().managerByRecovery(id);
    if (!m) return JsonReply(nullptr);
    // Hands back the key that LoadManager looks managers up by; the null replies above also have
    // status 200, so the body alone tells them apart.
    return JsonReply(m->key);
}

Reply ResetManager(Api& api, const Query& q) {
    auto m = api.caller(q);
    // RecoveryID goes to the rules as sent, without the letter filter of RecoverManager. An
    // unknown manager and a refused reset share the 403.
    if (!m || !api.rules.accounts.reset(*m, q.get("RecoveryID"))) return TextReply("false", 403);
    return TextReply("true");
}

Reply AttachEnergy(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return TextReply("false", 404);
    auto w = api.ownWrestler(*m, q.integer("WrestlerID"));
    // A wrestler that is not one of the manager's active ones and a refusal by the rules both give
    // 409; 404 is for the manager alone.
    if (!w || !api.rules.care.attachEnergy(*m, *w)) return TextReply("false", 409);
    return TextReply("true");
}

}  // namespace

// Entries are assigned by path, so a path already in the table is replaced, whichever area added
// it.
void AddManagerRoutes(RouteTable& t) {
    t["/manager"] = {"GET", LoadManager};
    t["/managercontroller/createmanager2"] = {"POST", CreateManager};
    t["/managercontroller/getwrestlersfrommanager"] = {"GET", WrestlersFromManager};
    t["/managercontroller/addfriendbyname"] = {"POST", AddFriend};
    t["/managercontroller/clearmanagerevents"] = {"POST", ClearEvents};
    t["/managercontroller/rewardforrate"] = {"POST", RewardForRate};
    t["/managercontroller/gethistory"] = {"GET", History};
    t["/managercontroller/getepicrookie"] = {"GET", EpicRookie};
    t["/managercontroller/recovermanager"] = {"POST", RecoverManager};
    t["/managercontroller/resetmanager"] = {"POST", ResetManager};
    t["/managercontroller/assignquorvaneenergy"] = {"POST", AttachEnergy};
}

}  // namespace grapple_server
