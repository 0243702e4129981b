/*
 * Sells packs for credits and offers for Bucks, and puts staff in their posts. Each purchase runs
 * the same way: the price is checked first, a refusal leaves the manager untouched, and an
 * accepted one takes the price, hands out the goods and saves the manager. Pack grades feed both
 * the price and the quality of what is drawn. Staff cards and the DiamondStaff offer meet in
 * hireStaff, which changes the manager in memory and leaves saving to its caller.
 */
#include "server/rules/Packs.h"

#include <algorithm>
#include <optional>

#include "server/Content.h"

namespace grapple_server {

int Packs::grade(const std::string& type) {
    if (type == "BRONZE") return 0;
    if (type == "SILVER") return 1;
    if (type == "GOLD") return 2;
    if (type == "DIAMOND") return 3;
    return -1;
}

// Indexes the table unchecked, so the -1 that grade gives for an unknown type must be turned away
// before it gets here.
int Packs::price(int grade) {
    static const int kPrice[] = {100, 250, 500, 2500};
    return kPrice[grade];
}

std::optional<std::vector<Wrestler>> Packs::openWrestlerPack(Manager& m, int grade) {
    if (m.credits < price(grade)) return std::nullopt;
    m.credits -= price(grade);
    m.rookie = false;
    w_.store.saveManager(m);
    std::vector<Wrestler> fresh;
    for (int i = 0; i < 5; ++i) {
        // One draw a statement, so every compiler draws in the same order.
        int age = w_.rng.range(18, 24);
        Wrestler w = stables_.newWrestler(m.id, PackAverage(w_.rng, grade, m.recruiterLevel), age);
        w.status = kRecruit;
        w_.store.saveWrestler(w);
        fresh.push_back(w);
    }
    return fresh;
}

// The grade shifts the roll by 18 a step against fixed limits. Bronze rolls 1 to 100: quality 1 in
// 60 cases, 2 in 30, 3 in 10 and never 4. Diamond rolls 55 to 154, which gives quality 4 in 44
// cases of 100 and quality 1 in only 6.
int Packs::cardQuality(int grade) {
    // Better packs lean to better cards.
    int roll = w_.rng.range(1, 100) + grade * 18;
    return roll <= 60 ? 1 : roll <= 90 ? 2 : roll <= 110 ? 3 : 4;
}

std::optional<std::vector<Card>> Packs::openManagerPack(Manager& m, int grade) {
    if (m.credits < price(grade)) return std::nullopt;
    m.credits -= price(grade);
    std::vector<Card> cards;
    auto deal = [&](int type, int quality, int params) {
        Card c{0, m.id, type, quality, params};
        c.id = w_.store.addManagerCard(m.id, type, quality, params);
        cards.push_back(c);
    };
    // All three qualities are drawn before any bonus percent; moving a draw changes what a given
    // random sequence deals.
    int q1 = cardQuality(grade), q2 = cardQuality(grade), q3 = cardQuality(grade);
    deal(kCardSponsorship, q1, BonusPercent(w_.rng, q1));
    deal(kCardMatchBonus, q2, BonusPercent(w_.rng, q2));
    deal(kCardMatchBonus, q3, BonusPercent(w_.rng, q3));
    int fourth = w_.rng.range(1, 100);
    int q4 = cardQuality(grade);
    // At 8 roster spots a roll of 1 to 12 falls through to the staff card, whose share then grows
    // from 28 to 40 in 100.
    if (fourth <= 12 && m.maxWrestlers < 8) {
        // A roster spot opens at once; the card only tells of it, and is kept as used so its
        // id is never dealt again.
        ++m.maxWrestlers;
        Card c{0, m.id, kCardRosterSpot, q4, 0};
        c.id = w_.store.addManagerCard(m.id, kCardRosterSpot, q4, 0);
        cards.push_back(c);
        w_.store.markManagerCardUsed(c.id);
    } else if (fourth <= 40) {
        deal(kCardStaff, q4, w_.rng.range(1, 3));
    } else if (fourth <= 50) {
        deal(kCardNoDq, q4, 0);
    } else {
        deal(kCardMatchBonus, q4, BonusPercent(w_.rng, q4));
    }
    w_.store.saveManager(m);
    return cards;
}

// A hire replaces the level and restarts the term at one week from now; time left on an earlier
// term is not added. A role outside 1 to 3 changes nothing.
void Packs::hireStaff(Manager& m, int role, int level) {
    int64_t expiry = w_.time.now + w_.time.weekSeconds;
    if (role == 1) {
        m.trainerLevel = level;
        m.trainerExpiry = expiry;
    }
    if (role == 2) {
        m.recruiterLevel = level;
        m.recruiterExpiry = expiry;
    }
    if (role == 3) {
        m.scoutLevel = level;
        m.scoutExpiry = expiry;
    }
}

Packs::StaffCardResult Packs::useStaffCard(Manager& m, int64_t cardId) {
    std::optional<Card> card = w_.store.managerCard(m.id, cardId);
    if (!card) return StaffCardResult::kNoCard;
    if (card->used) return StaffCardResult::kUsed;
    // For a staff card params holds the role, 1 to 3, and quality becomes the level hired.
    if (card->type != kCardStaff || card->params < 1 || card->params > 3) return StaffCardResult::kNotStaff;
    hireStaff(m, card->params, std::clamp(card->quality, 1, 4));
    w_.store.markManagerCardUsed(card->id);
    w_.store.saveManager(m);
    return StaffCardResult::kHired;
}

Packs::BucksResult Packs::useBucks(Manager& m, const std::string& product) {
    struct Offer {
        const char* id;
        int price;
        int64_t credits;
    };
    static const Offer kOffers[] = {{"Credits_1000", 3, 1000},     {"Credits_10000", 30, 10000},
                                    {"Credits_50000", 150, 50000}, {"Credits_250000", 750, 250000},
                                    {"DiamondStaff", 50, 0},       {"QuorvaneEnergy", 50, 0}};
    const Offer* offer = nullptr;
    for (const Offer& o : kOffers)
        if (product == o.id) offer = &o;
    std::optional<Wrestler> capped;
    if (!offer && product.rfind("TrainingCap", 0) == 0) {
        // "TrainingCap<WrestlerID>": a whole decimal number of one of his wrestlers.
        if (auto id = WholeNumber(product.substr(11))) capped = w_.store.wrestlerById(*id);
        // The cap is tested before the raise, so 119 may still go to 129, while 120 is refused.
        if (!capped || capped->managerId != m.id ||
            (capped->status != kActive && capped->status != kRetired) || capped->maxQt >= 120)
            return BucksResult::kUnknownProduct;
        // Static because offer still points to it after this block ends.
        static const Offer kCap{"TrainingCap", 5, 0};
        offer = &kCap;
    }
    if (!offer) return BucksResult::kUnknownProduct;
    if (m.bucks < offer->price) return BucksResult::kTooFewBucks;
    m.bucks -= offer->price;
    m.credits += offer->credits;
    if (product == "DiamondStaff")
        for (int role = 1; role <= 3; ++role) hireStaff(m, role, 4);
    if (product == "QuorvaneEnergy") ++m.quorvaneEnergy;
    std::string granted;
    if (offer->credits > 0) granted = std::to_string(offer->credits) + " credits";
    if (product == "DiamondStaff") granted = "Diamond Trainer, Recruiter and Scout for a week";
    if (product == "QuorvaneEnergy") granted = "1 Quorvane energy";
    if (capped) {
        capped->maxQt += 10;
        w_.store.saveWrestler(*capped);
        granted = "training cap of wrestler " + std::to_string(capped->id) + " raised to " +
                  std::to_string(capped->maxQt);
    }
    w_.store.saveManager(m);
    Purchase p{0, m.id, product, offer->price, granted, w_.time.now};
    w_.store.addPurchase(p);
    return BucksResult::kDone;
}

void Packs::grantBucks(Manager& m, int64_t amount) {
    m.bucks += amount;
    w_.store.saveManager(m);
    // The price is entered negative, the reverse of a spend: a grant of 50 Bucks is entered as
    // -50.
    Purchase p{0, m.id, "BucksGrant", -amount, std::to_string(amount) + " Bucks granted", w_.time.now};
    w_.store.addPurchase(p);
}

}  // namespace grapple_server
