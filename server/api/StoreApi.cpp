#include <sstream>
#include <vector>

#include "server/api/Api.h"
#include "server/api/Views.h"

namespace grapple_server {

namespace {

Reply GetRecruits(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(json::array(), 404);
    return JsonReply(RecruitsOf(api, m->id));
}

Reply FireRecruits(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(ErrorJson("Unknown manager"), 404);
    std::stringstream ss(q.get("RecruitList"));
    std::string piece;
    std::vector<int64_t> ids;
    while (std::getline(ss, piece, '~')) {
        if (piece.empty() || piece.size() > 18 || piece.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ids.push_back(std::atoll(piece.c_str()));
    }
    return JsonReply(api.rules.stables.fireRecruits(*m, ids));
}

Reply HireRecruit(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return TextReply("false", 404);
    if (!api.rules.stables.hireRecruit(*m, q.get("RecruitName"))) return TextReply("false", 409);
    return TextReply("true");
}

Reply OpenWrestlerPack(Api& api, const Query& q) {
    auto m = api.caller(q);
    // The app takes any object for an opened pack: a refusal answers null.
    if (!m) return JsonReply(json(nullptr), 404);
    int grade = Packs::grade(q.get("PackType"));
    if (grade < 0) return JsonReply(json(nullptr), 400);
    auto recruits = api.rules.packs.openWrestlerPack(*m, grade);
    if (!recruits) return JsonReply(json(nullptr), 409);
    json fresh = json::array();
    for (const Wrestler& w : *recruits) fresh.push_back(RecruitJson(w));
    return JsonReply(json{{"RecruitedWrestlers", fresh}, {"AllRecruitedWrestlers", RecruitsOf(api, m->id)}});
}

Reply OpenManagerPack(Api& api, const Query& q) {
    auto m = api.caller(q);
    // The app takes any object for an opened pack: a refusal answers null.
    if (!m) return JsonReply(json(nullptr), 404);
    int grade = Packs::grade(q.get("PackType"));
    if (grade < 0) return JsonReply(json(nullptr), 400);
    auto dealt = api.rules.packs.openManagerPack(*m, grade);
    if (!dealt) return JsonReply(json(nullptr), 409);
    json cards = json::array();
    for (const Card& c : *dealt) cards.push_back(CardJson(c, false));
    return JsonReply(json{{"ManagerCards", cards}});
}

Reply UseStaffCard(Api& api, const Query& q) {
    auto m = api.caller(q);
    // The app copies the staff levels of any object it gets and shows it as a hire. So a card
    // used before (a second tap) or one that fills no post answers the levels in force, which
    // changes nothing; a card that is not his, or no card at all, is refused with null.
    if (!m) return JsonReply(json(nullptr), 404);
    auto id = q.integer("ManagerCardID");
    if (!id) return JsonReply(json(nullptr), 400);
    switch (api.rules.packs.useStaffCard(*m, *id)) {
        case Packs::StaffCardResult::kHired:
        case Packs::StaffCardResult::kUsed:
            return JsonReply(StaffJson(*m));
        case Packs::StaffCardResult::kNotStaff:
            return JsonReply(StaffJson(*m), 409);
        case Packs::StaffCardResult::kNoCard:
            break;
    }
    return JsonReply(json(nullptr), 404);
}

Reply UseBucks(Api& api, const Query& q) {
    auto m = api.caller(q);
    if (!m) return JsonReply(3, 404);
    switch (api.rules.packs.useBucks(*m, q.get("ProductIdentifier"))) {
        case Packs::BucksResult::kDone:
            return JsonReply(0);
        case Packs::BucksResult::kTooFewBucks:
            return JsonReply(1, 409);
        case Packs::BucksResult::kUnknownProduct:
            break;
    }
    return JsonReply(2, 400);
}

}  // namespace

void AddStoreRoutes(RouteTable& t) {
    t["/managercontroller/getrecruits"] = {"GET", GetRecruits};
    t["/managercontroller/firerecruits"] = {"POST", FireRecruits};
    t["/recruitcontroller/hirerecruit"] = {"POST", HireRecruit};
    t["/wrestlerpackcontroller/openwrestlerpack"] = {"POST", OpenWrestlerPack};
    t["/managerpackcontroller/openmanagerpack"] = {"POST", OpenManagerPack};
    t["/managerpackcontroller/usestaffcard"] = {"POST", UseStaffCard};
    t["/managercontroller/usebucks"] = {"POST", UseBucks};
}

}  // namespace grapple_server
