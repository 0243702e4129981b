#pragma once
// The stores: wrestler and manager packs, staff cards and the Bucks offers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Model.h"
#include "server/rules/Stables.h"
#include "server/rules/World.h"

namespace grapple_server {

class Packs {
  public:
    Packs(World& world, Stables& stables) : w_(world), stables_(stables) {}

    // 0 bronze .. 3 diamond, -1 for an unknown pack type.
    static int grade(const std::string& packType);
    static int price(int grade);

    // Five recruits for the manager, paid; the manager is saved. Nothing when he cannot pay.
    std::optional<std::vector<Wrestler>> openWrestlerPack(Manager& m, int grade);
    // The cards dealt, paid; a roster spot is applied at once and its card only tells of it.
    // Nothing when he cannot pay.
    std::optional<std::vector<Card>> openManagerPack(Manager& m, int grade);
    // Hires the role of a staff card the manager holds (and spends the card); false when none.
    // kHired: the card's post is filled and the card marked used. kUsed: that card was used
    // before. kNotStaff: the manager's card, but no staff card for a post. kNoCard: none of his.
    enum class StaffCardResult { kHired, kUsed, kNotStaff, kNoCard };
    StaffCardResult useStaffCard(Manager& m, int64_t cardId);
    void hireStaff(Manager& m, int role, int level);

    enum class BucksResult { kDone = 0, kTooFewBucks = 1, kUnknownProduct = 2 };
    // An accepted spend is entered in the purchases; a refused one changes and enters nothing.
    BucksResult useBucks(Manager& m, const std::string& product);
    // Bucks given to the manager (there are no payments), entered in the purchases alike.
    void grantBucks(Manager& m, int64_t amount);

  private:
    int cardQuality(int grade);
    World& w_;
    Stables& stables_;
};

}  // namespace grapple_server
