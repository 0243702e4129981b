/*
 * Serves the world leader lists and the record book. AddWorldRoutes binds each path to a short
 * name, and WorldList or Record uses that name to choose the query and the row format. WorldList
 * mostly answers with JSON objects, while Record answers with comma-separated text rows under a
 * time stamp. Apart from the friends list, which needs a known manager, the lists are the same for
 * every caller.
 */
#include <cmath>

#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

// Each known name returns from its own branch, and whatever is left falls through to the friends
// list. A new name therefore needs a branch above that point, or it will be answered as friends.
Reply WorldList(Api& api, const std::string& which, const Query& q) {
    if (which == "weeks") {
        json list = json::array();
        // Each row is one string with "~,~" between the fields and the date cut to its first ten
        // characters, as in "Ann~,~2024-05-01~,~1200".
        for (auto& [name, date, credits] : api.store().bestWeeks(20))
            list.push_back(name + "~,~" + FormatDate(date).substr(0, 10) + "~,~" + std::to_string(credits));
        return JsonReply(list);
    }
    if (which == "managers") {
        json list = json::array();
        for (const Manager& m : api.store().managersByRanking(50))
            list.push_back(json{{"ManagerName", m.name},
                                {"WeeklyCredits", m.weeklyCredits},
                                {"Ranking", m.ranking},
                                {"LastUsed", FormatDate(m.lastUsed)}});
        return JsonReply(list);
    }
    if (which == "top") return JsonReply(WrestlerRows(api, api.store().topWrestlers(50)));
    if (which == "under22") return JsonReply(WrestlerRows(api, api.store().topUnder(22, 20)));
    if (which == "streaks") return JsonReply(WrestlerRows(api, api.store().topStreaks(20)));
    if (which == "skills") return JsonReply(WrestlerRows(api, api.rules.stables.mostSkilled(20)));
    // friends: the wrestlers of the manager and of his friends
    auto m = api.caller(q);
    if (!m) return JsonReply(json::array(), 404);
    return JsonReply(WrestlerRows(api, api.store().topOfFriends(m->id, 20)));
}

// The first element is the current time and the rows follow it, so a record without entries still
// answers a list of one. The field order differs by record, and each row is one string that has to
// be split by position.
Reply Record(Api& api, const std::string& which) {
    json list = json::array();
    // Position 10 holds the T between date and time, so "2024-05-01T12:30:00" is sent as
    // "2024-05-01 12:30:00".
    list.push_back(FormatDate(api.now()).replace(10, 1, " "));
    // Raised just before use, so the first numbered row is 1. The number1 and champions rows carry
    // no place.
    int place = 0;
    auto row = [&](const std::string& r) { list.push_back(r); };
    if (which == "wins" || which == "qwins") {
        // Only the chosen query runs. Both records share the first four fields; the last two are
        // career wins and losses for wins, and tournament wins and tournament count for qwins.
        for (const Wrestler& w :
             which == "wins" ? api.store().mostCareerWins(20) : api.store().mostTournamentWins(20)) {
            // "0" marks a retired wrestler and "1" any other status; number1 and champions use the
            // same flag.
            std::string flag = w.status == kRetired ? "0" : "1";
            if (which == "wins")
                row(std::to_string(++place) + "," + w.name + "," + flag + "," +
                    api.store().managerName(w.managerId) + "," + std::to_string(w.wins) + "," +
                    std::to_string(w.losses));
            else
                row(std::to_string(++place) + "," + w.name + "," + flag + "," +
                    api.store().managerName(w.managerId) + "," + std::to_string(w.quorvaniaWins) + "," +
                    std::to_string(w.tourneyCount));
        }
    } else if (which == "number1") {
        // The rating is sent as a whole number of tenths, rounded down: 1234.56 becomes 12345.
        for (const Wrestler& w : api.store().mostDaysAtNumberOne(20))
            row(w.name + "," + api.store().managerName(w.managerId) + "," +
                std::to_string(static_cast<int>(std::floor(w.ratingPoints * 10))) + "," +
                (w.status == kRetired ? "0" : "1") + "," + std::to_string(w.daysNumberOne));
    } else if (which == "champions") {
        for (auto& [date, wid] : api.store().champions(20)) {
            auto w = api.store().wrestlerById(wid);
            // A champion whose record is gone is left out, so fewer rows may come back than the
            // query found.
            if (!w) continue;
            row(FormatDate(date).substr(0, 10) + "," + w->name + "," + api.store().managerName(w->managerId) +
                "," + (w->status == kRetired ? "0" : "1"));
        }
    } else if (which == "10k" || which == "20k" || which == "100k") {
        // The last case needs no test of its own, since the branch admits only these three names:
        // "20k" gives 20000 and "100k" gives 100000.
        int64_t threshold = which == "10k" ? 10000 : which == "20k" ? 20000 : 100000;
        for (auto& [id, name, count, best] : api.store().creditWeekCounts(threshold, 20)) {
            int64_t titles = api.store().titlesOfManager(id);
            row(std::to_string(++place) + "," + name + "," + std::to_string(count) + "," +
                std::to_string(titles) + "," + std::to_string(best));
        }
    } else if (which == "500") {
        for (auto& [mid, count] : api.store().fiveHundredWinStables(20)) {
            auto best = api.store().mostWinsOf(mid);
            // Skipping comes before the place is raised, so the numbering stays without gaps: if
            // the second stable is skipped, the third gets place 2.
            if (!best) continue;
            row(std::to_string(++place) + "," + api.store().managerName(mid) + "," + std::to_string(count) +
                "," + best->name + "," + std::to_string(best->wins));
        }
    }
    return JsonReply(list);
}

}  // namespace

void AddWorldRoutes(RouteTable& t) {
    // The lists and records that share one handler, told apart by the path.
    auto list = [](const char* which) {
        // The lambda keeps only the pointer, which stays valid because the names passed below are
        // string literals. A name built at run time would have to be copied instead.
        return [which](Api& api, const Query& q) { return WorldList(api, which, q); };
    };
    auto book = [](const char* which) {
        return [which](Api& api, const Query&) { return Record(api, which); };
    };
    // The only route of this group registered as POST; Dispatch answers a GET on it with 405.
    t["/managercontroller/alltimeweeklycreditrecord"] = {"POST", list("weeks")};
    t["/managercontroller/getworldleaders_topmanagers"] = {"GET", list("managers")};
    t["/managercontroller/getworldleaders_topwrestlers"] = {"GET", list("top")};
    t["/managercontroller/getworldleaders_topfriendwrestlers"] = {"GET", list("friends")};
    t["/managercontroller/getworldleaders_topskillwrestlers"] = {"GET", list("skills")};
    t["/managercontroller/getworldleaders_topunder22wrestlers"] = {"GET", list("under22")};
    t["/managercontroller/getworldleaders_topstreakwrestlers"] = {"GET", list("streaks")};
    t["/managercontroller/getrecord_alltimewins"] = {"GET", book("wins")};
    t["/managercontroller/getrecord_alltimequorvaniawins"] = {"GET", book("qwins")};
    t["/managercontroller/getrecord_numberoneranked"] = {"GET", book("number1")};
    t["/managercontroller/getrecord_quorvaniachampions"] = {"GET", book("champions")};
    t["/managercontroller/getrecord_tenkcreditweeks"] = {"GET", book("10k")};
    t["/managercontroller/getrecord_twentykcreditweeks"] = {"GET", book("20k")};
    t["/managercontroller/getrecord_hundredkcreditweeks"] = {"GET", book("100k")};
    t["/managercontroller/getrecord_500winwrestlers"] = {"GET", book("500")};
}

}  // namespace grapple_server
