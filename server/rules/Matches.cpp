/*
 * Runs bouts from the choice of opponent to the stored result. A request has its cards checked and
 * its energy paid, then requestedMatch picks an opponent, calls fight, settles the cards and
 * saves. fight copies both wrestlers into sides, simulates, decides rewards and writes the texts
 * before it changes ratings and records. It saves the manager's credits itself but leaves both
 * wrestlers for its caller to save. wrestleAll takes the same path for each wrestler able to
 * fight, with one shared pool of the manager's cards.
 */
#include "server/rules/Matches.h"

#include <algorithm>
#include <cmath>

#include "game/libs/MatchRules.h"
#include "server/Content.h"

namespace grapple_server {

namespace {

using game::rules::AffinityBonusForCount;

// Traits in force, and their +5 / -5 effect on every skill.
void ApplyTraits(MatchSide& s, const Wrestler& self, const Wrestler& other, bool bigMatch) {
    // A trait whose condition fails is left out of the side's list as well as out of the bonus.
    // The rating comparisons are strict, so equal ratings put 5, 7 and 9 out of force. Against a
    // higher rated opponent, 5 and 9 together cancel out to 0.
    for (int t : TraitList(self.traits)) {
        bool inForce = true;
        switch (t) {
            case 2:
                inForce = bigMatch;
                if (inForce) s.traitSkillBonus += 5;
                break;
            case 5:
                inForce = other.ratingPoints > self.ratingPoints;
                if (inForce) s.traitSkillBonus += 5;
                break;
            case 7:
                inForce = other.ratingPoints < self.ratingPoints;
                if (inForce) s.traitSkillBonus += 5;
                break;
            case 9:
                inForce = other.ratingPoints > self.ratingPoints;
                if (inForce) s.traitSkillBonus -= 5;
                break;
            // Other traits are listed as in force without a skill effect; those with another
            // effect are asked for by HasTrait where it applies.
            default:
                break;
        }
        if (inForce) s.traits.push_back(t);
    }
}

}  // namespace

void RecordResult(Wrestler& w, bool won, bool dq) {
    if (won) {
        ++w.wins;
        // The sign tells wins from losses, and a change of fortune starts again at one: after a
        // streak of 3 a loss gives -1, and the next one -2.
        w.streak = w.streak > 0 ? w.streak + 1 : 1;
    } else {
        ++w.losses;
        w.streak = w.streak < 0 ? w.streak - 1 : -1;
    }
    // W and L are plain results, D a win and Q a loss by disqualification. The newest stands last,
    // so trimming to 20 drops the oldest from the front.
    w.results += won ? (dq ? 'D' : 'W') : (dq ? 'Q' : 'L');
    if (w.results.size() > 20) w.results.erase(0, w.results.size() - 20);
}

int WinCredits(double ratingBefore) { return game::rules::WinCredits(ratingBefore); }

// The count the app also shows: wrestlers of his colour in the stable, wild ones matching every colour.
int Matches::affinityCount(int64_t managerId, int affinity) {
    std::array<int, 6> counts = w_.store.affinityCounts(managerId);
    // Slot 5 holds the wild ones. With counts 2, 3, 0, 1 for the colours and 1 wild, colour 1 gets
    // 3 and colour 2 gets 4. A wild wrestler joins the largest colour, which gives 4 too.
    int w = counts[5];
    if (affinity >= 1 && affinity <= 4) return counts[static_cast<size_t>(affinity)] + w;
    return std::max({counts[1], counts[2], counts[3], counts[4]}) + w;
}

MatchSide Matches::sideOf(const Wrestler& w, const std::string& manager, int affinityBonus) {
    MatchSide s;
    s.name = w.name;
    s.wins = w.wins;
    s.losses = w.losses;
    s.streak = w.streak;
    s.age = w.age;
    s.cryoCount = w.cryoCount;
    // Follows from the id, so a wrestler keeps the same move in every bout: id 45 gives 6. A free
    // agent has id 0 and gets 1.
    s.finishingMove = static_cast<int>(w.id % 20) + 1;
    s.hitPoints = w.hitPoints;
    s.picture = w.picture;
    s.ratingPoints = w.ratingPoints;
    s.skills = w.skills;
    // A wrestler who is not active is shown without a ranking, whatever number is still stored on
    // him.
    s.ranking = w.status == kActive ? w.ranking : 0;
    // The record keeps up to 20 results, but a side carries the last 10.
    s.results = w.results.size() > 10 ? w.results.substr(w.results.size() - 10) : w.results;
    s.managerName = manager;
    s.agingPenalty = w.agingPenalty;
    s.affinityBonus = affinityBonus;
    s.illegalEnabled = w.illegalEnabled;
    s.noDq = HasTrait(w, 3);
    s.doubleDqChance = HasTrait(w, 8);
    return s;
}

Wrestler Matches::generatedOpponent(const Wrestler& a) {
    // Centred on the average skill: a sum of 600 over 12 skills is 50, so the target lies from 45
    // to 54. The clamp keeps it between 25 and 90 for very weak or very strong wrestlers.
    double avg = std::clamp(a.skillSum() / 12.0 + w_.rng.range(-5, 4), 25.0, 90.0);
    Wrestler w = GenerateWrestler(w_.rng, avg, w_.rng.range(19, 34));
    // An id of 0 marks him as stored nowhere; fight and requestedMatch test it before writing
    // anything for him.
    w.id = 0;
    // Against a beginner he gets at most two wins and two losses; later his record is drawn within
    // 10 of the wrestler's own, never below 0.
    bool rookie = a.matches() < 5;
    w.wins = rookie ? w_.rng.range(0, 2) : std::max(0, a.wins + w_.rng.range(-10, 10));
    w.losses = rookie ? w_.rng.range(0, 2) : std::max(0, a.losses + w_.rng.range(-10, 10));
    w.ratingPoints = std::max(0.0, a.ratingPoints + w_.rng.range(-8, 8));
    // A free agent stands below every ranked wrestler (a ranking of 0 would read as the best).
    w.ranking = w_.store.activeWrestlerCount() + 1;
    w.results = RecentResults(w_.rng, w.wins, w.losses);
    return w;
}

// Another stable's wrestler of the same division and a similar fame, or a free agent.
Wrestler Matches::pickOpponent(const Wrestler& a) {
    std::vector<Wrestler> c = w_.store.opponentsFor(a, 6);
    // Even when rivals are found, one bout in five goes to a free agent. An empty list must end
    // here, as the draw below needs at least one entry.
    if (c.empty() || w_.rng.chance(0.2)) return generatedOpponent(a);
    return c[static_cast<size_t>(w_.rng.range(0, static_cast<int>(c.size()) - 1))];
}

// Bonus cards after a win, by Charisma; an instant recovery by Recovery; training by potential and the
// Trainer.
void Matches::decideRewards(const Wrestler& w, const Manager& m, bool won, MatchOutcome& out, int side) {
    auto quality = [&]() {
        // Qualities 1 to 4 come up in 55, 30, 12 and 3 of 100 draws.
        int q = w_.rng.range(1, 100);
        return q <= 55 ? 1 : q <= 85 ? 2 : q <= 97 ? 3 : 4;
    };
    if (won) {
        int rolls = 0;
        // A Charisma of 80 gives 0.4 for a first card and, if it came, 0.4 again for a second. The
        // loop ends at the first miss or after two cards.
        double p = w.skills[kCharisma] / 200.0;
        while (rolls < 2 && w_.rng.chance(p)) {
            ++rolls;
            int q = quality();
            int k = w_.rng.range(1, 100);
            double antiAging = HasTrait(w, 4) ? 0.04 : 0.02;
            // Drawn before the other kinds, which share what is left: 30 in 100 sponsorships, 40
            // match bonuses and 30 credits. A credit card of quality 3 is worth 150 to 200.
            if (w_.rng.unit() < antiAging)
                out.bonusCards[side].push_back({q, 4, 2});
            else if (k <= 30)
                out.bonusCards[side].push_back({q, 2, BonusPercent(w_.rng, q)});
            else if (k <= 70)
                out.bonusCards[side].push_back({q, 3, BonusPercent(w_.rng, q)});
            else
                out.bonusCards[side].push_back({q, 5, q * 50 + w_.rng.range(0, 5) * 10});
        }
    }
    // Outside the win branch, so a loser can get it too: a Recovery of 80 gives 0.16.
    if (w_.rng.chance(w.skills[kRecovery] / 500.0)) out.bonusCards[side].push_back({1, 1, 0});
    // Trait 6 counts as level 4 and replaces the manager's own Trainer level.
    int trainer = HasTrait(w, 6) ? 4 : m.trainerLevel;
    for (int k = 0; k < kSkillCount; ++k) {
        // With training 50 and level 2 the base is 0.5 * 0.10 = 0.05. A skill of 75 halves that to
        // 0.025. The clamp leaves a tenth of the base near 100 and gives at most one and a half
        // times the base to low skills.
        double base = (w.training / 100.0) * (0.04 + 0.03 * trainer);
        double low = std::clamp((100.0 - w.skillsOriginal[k]) / 50.0, 0.1, 1.5);
        if (w_.rng.chance(base * low)) out.training[side].push_back(k);
    }
}

void Matches::applyRewards(Wrestler& w, Manager& m, const MatchOutcome& out, int side, bool won,
                           double ratingBefore, bool clean) {
    int64_t credits = won ? WinCredits(ratingBefore) : 0;
    bool doubled = HasTrait(w, 1);
    // Paid whether he won or lost, and doubled by trait 1, as the credit cards are; the win
    // credits are not.
    if (clean) credits += doubled ? 200 : 100;
    for (const auto& b : out.bonusCards[side]) {
        int q = b[0], type = b[1], value = b[2];
        // The same type numbers that decideRewards puts into the cards. Types 1 to 3 become stored
        // cards of the wrestler, while 4 and 5 take effect at once and are not kept.
        switch (type) {
            case 1:
                w_.store.addWrestlerCard(w.id, kCardRecovery, q, 0);
                break;
            case 2:
                w_.store.addWrestlerCard(w.id, kCardSponsorship, q, value);
                break;
            case 3:
                w_.store.addWrestlerCard(w.id, kCardMatchBonus, q, value);
                break;
            case 4:
                if (w.age > 18) {
                    // Takes off two years but never goes below 18: at 19 he loses one. The years
                    // are added to `cryoCount`, which sets the price in Care::lowerAge.
                    int years = std::min(2, w.age - 18);
                    w.age -= years;
                    w.cryoCount += years;
                    stables_.addHistory(w.id, kHistoryAntiAgeing, "");
                }
                break;
            case 5:
                credits += doubled ? value * 2 : value;
                break;
            default:
                break;
        }
    }
    for (int k : out.training[side]) {
        // The cap is needed here, since decideRewards can also pick a skill that already stands at
        // 99.
        w.skillsOriginal[k] = std::min(99, w.skillsOriginal[k] + 1);
        w.skills[k] = w.skillsOriginal[k];
    }
    m.credits += credits;
    m.weeklyCredits += credits;
}

int64_t Matches::insertMatchRow(int64_t wrestlerId, int64_t requestId, const std::string& text, int length,
                                int result, int rankingBefore, const Wrestler& opp) {
    MatchRow row;
    row.wrestlerId = wrestlerId;
    row.requestId = requestId;
    row.details = text;
    row.start = w_.time.now;
    row.length = length;
    row.result = result;
    row.rankingBefore = rankingBefore;
    row.opponentName = opp.name;
    row.opponentPicture = opp.picture;
    row.opponentRating = opp.ratingPoints;
    // A short line about the opponent: name, wins, losses and rating. fight passes a copy taken
    // before the bout, so this one is not yet counted in it.
    row.miniDetails = opp.name + "," + std::to_string(opp.wins) + "," + std::to_string(opp.losses) + "," +
                      ShortNumber(opp.ratingPoints);
    return w_.store.addMatch(row);
}

// Fights a bout between a (side 0) and b; b.id 0 is a generated free agent, kept nowhere.
Fought Matches::fight(Wrestler& a, Wrestler& b, const SideCards& cards, MatchKind kind) {
    bool tournament = kind == MatchKind::kTournament;
    std::optional<Manager> ma = w_.store.managerById(a.managerId);
    // A free agent has no manager, so he fights as Independent and without an affinity bonus.
    std::optional<Manager> mb = b.id ? w_.store.managerById(b.managerId) : std::nullopt;
    std::string nameA = ma ? ma->name : "";
    std::string nameB = mb ? mb->name : "Independent";
    bool superstar = a.ratingPoints > 60 && b.ratingPoints > 60;
    std::array<MatchSide, 2> sides{
        sideOf(a, nameA, AffinityBonusForCount(affinityCount(a.managerId, a.affinity))),
        sideOf(b, nameB, b.id ? AffinityBonusForCount(affinityCount(b.managerId, b.affinity)) : 0)};
    ApplyTraits(sides[0], a, b, tournament || superstar);
    ApplyTraits(sides[1], b, a, tournament || superstar);
    // Tournament bouts use no cards and no scouts; traits and affinity still count.
    if (!tournament) {
        if (cards.sponsorship)
            sides[0].cards.push_back({'P', cards.sponsorship->quality, 2, cards.sponsorship->params});
        if (cards.wrestlerCard)
            sides[0].cards.push_back({'W', cards.wrestlerCard->quality, 3, cards.wrestlerCard->params});
        if (cards.managerCard) {
            const Card& c = *cards.managerCard;
            // A no-disqualification card carries no bonus, so its value is sent as 0 and the flag
            // below does the work.
            sides[0].cards.push_back({'M', c.quality, c.type, c.type == kCardNoDq ? 0 : c.params});
            if (c.type == kCardNoDq) sides[0].noDq = true;
        }
        // Trait 6 stands in for a level 4 scout here, as it does for the Trainer in decideRewards.
        int scoutA = HasTrait(a, 6) ? 4 : (ma ? ma->scoutLevel : 0);
        if (scoutA > 0) sides[0].cards.push_back({'S', scoutA, 0, scoutA});
        sides[1].opponentScoutLevel = scoutA;
        // The opponent's manager takes no part in choosing, so of his cards just the sponsorship
        // already attached is used.
        if (b.id && b.sponsorshipId != 0) {
            Card sp = sponsorshipCard(b);
            if (sp.type == kCardSponsorship)
                sides[1].cards.push_back({'P', sp.quality, kCardSponsorship, sp.params});
        }
    }
    MatchOutcome out = SimulateMatch(sides, w_.rng);
    int w = out.winner, l = 1 - w;
    Wrestler* ws[2] = {&a, &b};
    double rw = ws[w]->ratingPoints, rl = ws[l]->ratingPoints;
    // An upset moves the square root of the rating gap: 20 beating 36 gives +4 and -4. When the
    // favourite wins, or the ratings are equal, the change is 1 each way.
    double wc = rw < rl ? std::max(1.0, std::sqrt(rl - rw)) : 1.0;
    double lc = rl > rw ? std::max(1.0, std::sqrt(rl - rw)) : 1.0;
    // Nobody loses more than he has: a loser at 0.4 drops by 0.4, while the winner still gains at
    // least 1.
    lc = std::min(lc, rl);
    out.winnerChange = std::round(wc * 100) / 100;
    out.loserChange = -std::round(lc * 100) / 100;
    // Taken before the rating changes, because the win credits go by the old rating. The match
    // count below must also be read before RecordResult adds this bout.
    double ratingBeforeA = a.ratingPoints;
    bool cleanA = out.damageDealt[1] == 0 && a.matches() >= 5;
    // Comes before the texts are written, so that the outcome passed to them already holds the
    // cards and training. House stables get neither, but applyRewards still pays their credits.
    if (!tournament && ma && !ma->isHouse) decideRewards(a, *ma, w == 0, out, 0);

    std::string textA = WriteMatchText(sides, out, 0);
    std::string textB = b.id ? WriteMatchText(sides, out, 1) : std::string();
    int rankA = a.ranking, rankB = b.ranking;
    Wrestler oppViewA = b, oppViewB = a;  // as they stood before the bout

    ws[w]->ratingPoints += out.winnerChange;
    ws[l]->ratingPoints = std::max(0.0, ws[l]->ratingPoints + out.loserChange);
    RecordResult(a, w == 0, out.byDq);
    if (b.id) RecordResult(b, w == 1, out.byDq);
    for (Wrestler* x : {&a, &b}) {
        if (!x->id) continue;
        // Every fifth win or loss in a row is noted: 5, 10, -5. Free agents have no history to add
        // to.
        if (x->streak != 0 && std::abs(x->streak) % 5 == 0)
            stables_.addHistory(x->id, kHistoryStreak, std::to_string(x->streak));
    }
    if (tournament) {
        if (w == 0)
            ++a.quorvaniaWins;
        else if (b.id)
            ++b.quorvaniaWins;
    }
    if (!tournament && ma) {
        applyRewards(a, *ma, out, 0, w == 0, ratingBeforeA, cleanA);
        // This is a manager record read at the start of the bout, so a caller holding its own copy
        // must read it again, as requestedMatch does.
        w_.store.saveManager(*ma);
    }
    // 1 is a win and 2 a win by disqualification; the negative values are the same for the loser.
    auto resultCode = [&](int side) { return side == w ? (out.byDq ? 2 : 1) : (out.byDq ? -2 : -1); };
    Fought f;
    f.winner = w;
    f.byDq = out.byDq;
    f.rowId = insertMatchRow(a.id, tournament ? -1 : 0, textA, out.length, resultCode(0), rankA, oppViewA);
    // The row's id is known only after it is stored, so a requested bout is added with 0 and then
    // given its own id. requestedRow relies on that match to tell it from tournament rows (-1) and
    // the opponent's rows (-100).
    if (!tournament) w_.store.setMatchRequestId(f.rowId, f.rowId);
    if (b.id) insertMatchRow(b.id, tournament ? -1 : -100, textB, out.length, resultCode(1), rankB, oppViewB);
    if (superstar && !tournament && mb && !mb->isHouse && b.id) {
        // Built after the records were updated, so both wrestlers appear with this bout counted.
        // The last field is 1 when the defender won.
        std::string d = b.name + "," + std::to_string(b.wins) + "," + std::to_string(b.losses) + "," +
                        ShortNumber(b.ratingPoints) + "," + std::to_string(b.ranking) + ",0," +
                        NewsPicture(b) + "," + a.name + "," + std::to_string(a.wins) + "," +
                        std::to_string(a.losses) + "," + ShortNumber(a.ratingPoints) + "," +
                        std::to_string(a.ranking) + ",0," + NewsPicture(a) + "," + nameA + "," +
                        (w == 1 ? "1" : "0");
        stables_.addEvent(*mb, kNewsSuperstarDefence, d);
    }
    return f;
}

// Only the cards a bout uses are read: a wrestler may hold thousands.
Card Matches::sponsorshipCard(const Wrestler& w) {
    // The sign of `sponsorshipId` says whose card it is: 12 is the wrestler's card 12, -12 the
    // manager's card 12, and 0 is none.
    if (w.sponsorshipId > 0) {
        if (auto c = w_.store.wrestlerCard(w.id, w.sponsorshipId)) return *c;
    } else if (w.sponsorshipId < 0) {
        if (auto c = w_.store.managerCard(w.managerId, -w.sponsorshipId); c && !c->used) return *c;
    }
    // An empty card stands for no sponsorship, so callers must check the type before using it.
    return Card{};
}

// ---- matches asked for by the manager ----
bool Matches::hasRecoveryCard(const Wrestler& w, int64_t* cardId) {
    std::optional<Card> c = w_.store.firstWrestlerCardOfType(w.id, kCardRecovery);
    if (c && cardId) *cardId = c->id;
    return c.has_value();
}

std::optional<SideCards> Matches::chosenCards(const Manager& m, const Wrestler& w, int64_t sponsorship,
                                              int64_t wrestlerCard, int64_t managerCard) {
    SideCards cards;
    // The type is checked along with the owner, so a card cannot be played in a slot meant for
    // another kind.
    auto own = [&](int64_t id, int type) -> std::optional<Card> {
        std::optional<Card> c = w_.store.wrestlerCard(w.id, id);
        if (c && c->type == type) return c;
        return std::nullopt;
    };
    auto inHand = [&](int64_t id, int type, int otherType) -> std::optional<Card> {
        std::optional<Card> c = w_.store.managerCard(m.id, id);
        if (c && !c->used && (c->type == type || c->type == otherType)) return c;
        return std::nullopt;
    };
    if (sponsorship > 0) {
        if (!(cards.sponsorship = own(sponsorship, kCardSponsorship))) return std::nullopt;
    } else if (sponsorship < 0) {
        if (!(cards.sponsorship = inHand(-sponsorship, kCardSponsorship, kCardSponsorship)))
            return std::nullopt;
    }
    // 0 means that no card was chosen. Any other id must be found with the right type, or the
    // whole choice is refused.
    if (wrestlerCard != 0 && !(cards.wrestlerCard = own(wrestlerCard, kCardMatchBonus))) return std::nullopt;
    if (managerCard != 0 && !(cards.managerCard = inHand(managerCard, kCardMatchBonus, kCardNoDq)))
        return std::nullopt;
    return cards;
}

std::vector<int64_t> Matches::wrestleAll(Manager& m) {
    std::vector<Card> pool = w_.store.managerCards(m.id);
    std::vector<int64_t> rows;
    for (Wrestler& w : w_.store.activeWrestlersOf(m.id)) {
        AccrueEnergy(w, w_.time.now);
        // Asked before bestCards, which takes cards out of the shared pool: a wrestler who cannot
        // fight must not use up a card that a later one could play.
        if (!(w.ignoreEnergy || w.timeEnergy > 0 || hasRecoveryCard(w))) continue;
        SideCards cards = bestCards(w, pool);
        if (!spendEnergy(w, m, false)) continue;
        if (cards.sponsorship) {
            const Card& c = *cards.sponsorship;
            // Turns the chosen card into the signed form, which settleCards needs to delete it
            // from the right owner after a loss.
            std::optional<Card> ownCard = w_.store.wrestlerCard(w.id, c.id);
            w.sponsorshipId = ownCard && ownCard->type == kCardSponsorship ? c.id : -c.id;
        }
        rows.push_back(requestedMatch(m, w, cards).rowId);
    }
    return rows;
}

// Takes what lets the wrestler into the ring now: attached energy, an energy point, his own
// recovery card, or (single matches only) one of the manager's instant recoveries.
bool Matches::spendEnergy(Wrestler& w, Manager& m, bool allowManagerRecovery) {
    AccrueEnergy(w, w_.time.now);
    if (w.ignoreEnergy) {
        // Attached energy costs no points, but the 75th bout on it makes him a year older and
        // starts the count again.
        if (++w.energyMatches >= 75) {
            w.energyMatches = 0;
            ++w.age;
        }
        return true;
    }
    if (w.timeEnergy > 0) {
        // Full energy has nothing to regain, so the waiting time starts with the point that breaks
        // the full store. Below full the reference stays, and time already waited is kept.
        if (w.timeEnergy >= kMaxEnergy) w.energyRef = w_.time.now;
        --w.timeEnergy;
        return true;
    }
    int64_t cardId = 0;
    if (hasRecoveryCard(w, &cardId)) {
        // Deleted at once, unlike the energy point, which is stored when the bout is saved.
        w_.store.deleteWrestlerCard(cardId);
        return true;
    }
    if (allowManagerRecovery && m.instantRecoveries > 0) {
        // Changes the object in memory; requestedMatch saves it before fight reads the manager, or
        // the count would be lost.
        --m.instantRecoveries;
        return true;
    }
    return false;
}

// After the bout: single-use cards are gone, a sponsorship stays while he keeps winning.
void Matches::settleCards(Wrestler& w, const SideCards& cards, bool won) {
    if (cards.wrestlerCard) w_.store.deleteWrestlerCard(cards.wrestlerCard->id);
    if (cards.managerCard) w_.store.deleteManagerCard(cards.managerCard->id);
    if (cards.sponsorship && !won) {
        // Goes by the wrestler's `sponsorshipId`, so callers must set it before the bout. Clearing
        // it afterwards keeps him from pointing at a deleted card.
        if (w.sponsorshipId > 0)
            w_.store.deleteWrestlerCard(w.sponsorshipId);
        else if (w.sponsorshipId < 0)
            w_.store.deleteManagerCard(-w.sponsorshipId);
        w.sponsorshipId = 0;
    }
}

Fought Matches::requestedMatch(Manager& m, Wrestler& w, const SideCards& cards) {
    w_.store.saveManager(m);  // the bout reads the manager afresh
    Wrestler opp = pickOpponent(w);
    Fought f = fight(w, opp, cards, MatchKind::kRequested);
    // Without this the save below would write the old balance over the credits just earned.
    m = w_.store.managerById(m.id).value_or(m);  // fight() paid the credits
    // Must come before the wrestler is saved, so that a cleared sponsorship is stored with him.
    settleCards(w, cards, f.winner == 0);
    if (w.matches() >= 10 && m.rookie) {
        m.rookie = false;
    }
    w_.store.saveWrestler(w);
    if (opp.id) w_.store.saveWrestler(opp);
    w_.store.saveManager(m);
    // Last, when both wrestlers' new ratings are in the store.
    w_.store.updateRankings();
    return f;
}

Matches::Request Matches::requestMatch(Manager& m, Wrestler& w, int64_t sponsorship, int64_t wrestlerCard,
                                       int64_t managerCard, Fought& fought) {
    // The cards are checked before any energy is taken, so a bad choice costs nothing.
    std::optional<SideCards> cards = chosenCards(m, w, sponsorship, wrestlerCard, managerCard);
    if (!cards) return Request::kBadCards;
    if (!spendEnergy(w, m, true)) return Request::kNoEnergy;
    // Set after both refusals; a 0 takes off the sponsorship he had.
    w.sponsorshipId = sponsorship;
    fought = requestedMatch(m, w, *cards);
    return Request::kFought;
}

std::optional<MatchRow> Matches::requestedRow(int64_t requestId) {
    std::optional<MatchRow> row = w_.store.matchById(requestId);
    // The id of a tournament row or an opponent's row finds nothing here, even though such a row
    // exists.
    if (!row || row->requestId != row->id) return std::nullopt;
    return row;
}

SideCards Matches::bestCards(const Wrestler& w, std::vector<Card>& managerPool) {
    SideCards s;
    Card current = sponsorshipCard(w);
    // A sponsorship he already has is kept even if a better one is at hand. Otherwise his own best
    // card comes first, and the manager's pool is searched only when he has none.
    if (current.type == kCardSponsorship) {
        s.sponsorship = current;
    } else {
        s.sponsorship = w_.store.bestWrestlerCardOfType(w.id, kCardSponsorship);
        if (!s.sponsorship)
            for (const Card& c : managerPool)
                if (c.type == kCardSponsorship && (!s.sponsorship || c.params > s.sponsorship->params))
                    s.sponsorship = c;
    }
    s.wrestlerCard = w_.store.bestWrestlerCardOfType(w.id, kCardMatchBonus);
    // The pool's size stands for nothing found. Equal values keep the earlier card, and
    // no-disqualification cards are not chosen by themselves.
    size_t best = managerPool.size();
    for (size_t i = 0; i < managerPool.size(); ++i)
        if (managerPool[i].type == kCardMatchBonus &&
            (best == managerPool.size() || managerPool[i].params > managerPool[best].params))
            best = i;
    if (best < managerPool.size()) {
        s.managerCard = managerPool[best];
        // Taken out of the pool at once, as the card is deleted after this bout and the next
        // wrestler must not be given it.
        managerPool.erase(managerPool.begin() + static_cast<long>(best));
    }
    if (s.sponsorship && s.sponsorship->ownerId == w.managerId && current.type != kCardSponsorship) {
        // A manager's sponsorship goes to one wrestler only.
        int64_t id = s.sponsorship->id;
        managerPool.erase(
            std::remove_if(managerPool.begin(), managerPool.end(), [&](const Card& c) { return c.id == id; }),
            managerPool.end());
    }
    return s;
}

}  // namespace grapple_server
