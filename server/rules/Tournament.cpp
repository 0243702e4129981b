/*
 * Runs a weekly knockout: entries are collected until a cutoff, shuffled into a bracket, fought
 * round by round as time passes, and paid by how far they got. progressTournament drives it,
 * calling drawBracket once and then fightRound for each round that is due. An entry's bracket
 * number stays fixed after the draw, and its wins tell which round it has reached. Shifting
 * bracket - 1 right by round - 1 gives the entry's block, and flipping the lowest bit gives the
 * block it meets. fightRound, opponent and pairings all rely on this arithmetic and must change
 * together.
 */
#include "server/rules/Tournament.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace grapple_server {

namespace {

// Shares of the pool by how far an entry got: the champion, the runner-up, the semi-finalists...
const double kBandShare[] = {0.1,      0.05,      0.025,       0.0125,   0.00625,    0.003125,
                             0.001875, 0.0015625, 0.001015625, 0.000625, 0.000390625};

// The prize field is there only when a prize is passed, even one of 0, so it shifts the fields
// behind it by one. The BYE text fills the same seven fields as a real opponent, the last two
// empty, which keeps the field count equal in both cases.
std::string TourneyDetails(int round, int rounds, std::optional<int> prize, const Wrestler& w,
                           const Wrestler* o, const std::string& oppManager) {
    std::string d = std::to_string(round) + "," + std::to_string(rounds);
    if (prize) d += "," + std::to_string(*prize);
    d += "," + w.name + "," + std::to_string(w.wins) + "," + std::to_string(w.losses) + "," +
         ShortNumber(w.ratingPoints) + ",0," + NewsPicture(w);
    if (o)
        d += "," + o->name + "," + std::to_string(o->wins) + "," + std::to_string(o->losses) + "," +
             ShortNumber(o->ratingPoints) + ",0," + NewsPicture(*o) + "," + oppManager;
    else
        d += ",BYE,0,0,0,0,,";
    return d;
}

}  // namespace

Tournament Tournaments::createTournament(int64_t week) {
    Tournament t;
    t.week = week;
    t.startDate = w_.time.weekStart(week) + 2 * w_.time.daySeconds;
    // Entries close a twenty-fourth of a day before the start: 3600 seconds for a day of 86400.
    // Very short days still leave one second.
    t.cutoff = t.startDate - std::max<int64_t>(1, w_.time.daySeconds / 24);
    t.entryFee = kEntryFee;
    // The save comes before the entries because they carry t.id.
    w_.store.saveTournament(t);
    // The computer stables enter every wrestler they have.
    for (const Wrestler& w : w_.store.houseWrestlers()) addEntry(t, w);
    return t;
}

void Tournaments::drawBracket(Tournament& t) {
    std::vector<Entry> es = w_.store.entries(t.id);
    // The bracket comes from the seed and the tournament alone: however many requests came
    // before, the same entries meet the same opponents.
    Rng draw(w_.seed * 0x100000001B3ull ^ static_cast<uint64_t>(t.id) * 0xD6E8FEB86659FD93ull ^ 0xB7AC7E7ull);
    // A shuffle from the back: each place swaps with itself or an earlier one. The result depends
    // on the order the store returns the entries in, so that order must be stable too.
    for (size_t i = es.size(); i > 1; --i)
        std::swap(es[i - 1], es[static_cast<size_t>(draw.range(0, static_cast<int>(i) - 1))]);
    int n = static_cast<int>(es.size());
    // The smallest bracket that holds everybody, with at least one round. Five entries need 3
    // rounds, so 8 slots in 4 pairs.
    int rounds = 1;
    while ((1 << rounds) < n) ++rounds;
    int pairs = (1 << rounds) / 2;
    // One entry in every pair first, so no first-round match is empty on both sides.
    for (int i = 0; i < n; ++i) {
        // With five entries the first four take slots 0, 2, 4 and 6 and the fifth takes slot 1.
        // That makes one real match and three byes. The stored bracket number is the slot plus
        // one.
        int slot = i < pairs ? 2 * i : 2 * (i - pairs) + 1;
        es[static_cast<size_t>(i)].bracket = slot + 1;
        es[static_cast<size_t>(i)].winsForFirst = rounds;
        w_.store.saveEntry(es[static_cast<size_t>(i)]);
        if (auto w = w_.store.wrestlerById(es[static_cast<size_t>(i)].wrestlerId)) {
            ++w->tourneyCount;
            w_.store.saveWrestler(*w);
        }
    }
    t.winsForFirst = rounds;
    t.currentRound = 1;
    t.lastRoundTime = t.startDate;
    if (n == 0) t.stillActive = false;
    w_.store.saveTournament(t);
}

int64_t Tournaments::prizePool(const Tournament& t) { return w_.store.entryCount(t.id) * t.entryFee; }

// Band 0 is the champion, 1 the runner-up, 2 a losing semi-finalist. With 64 entries at 200 the
// pool is 12800, and these bands get 1280, 640 and 320. Bands past 10 get nothing, so in a bracket
// of 13 rounds the losers of the first three go unpaid.
int Tournaments::prizeFor(const Tournament& t, int band) {
    if (band < 0 || band > 10) return 0;
    return static_cast<int>(std::floor(static_cast<double>(prizePool(t)) * kBandShare[band]));
}

// Saves the manager but not the entry, so the caller must save e afterwards or creditsWon is lost.
// The manager is loaded anew for each payment, so several prizes to the same one add up.
void Tournaments::payPrize(Entry& e, int prize) {
    if (prize <= 0) return;
    e.creditsWon += prize;
    if (auto m = w_.store.managerById(e.managerId)) {
        m->credits += prize;
        m->weeklyCredits += prize;
        w_.store.saveManager(*m);
    }
}

void Tournaments::fightRound(Tournament& t, int64_t when) {
    int r = t.currentRound;
    int W = t.winsForFirst;
    std::vector<Entry> active = w_.store.activeEntriesWithWins(t.id, r - 1);
    std::map<int, size_t> byBlock;  // block of size 2^(r-1) -> index into active
    // In round 2, brackets 5 and 7 fall into blocks 2 and 3, which are siblings. A block sends at
    // most one entry into the round, so no index overwrites another.
    for (size_t i = 0; i < active.size(); ++i) byBlock[(active[i].bracket - 1) >> (r - 1)] = i;
    std::set<int> done;
    for (auto& [block, idx] : byBlock) {
        if (done.count(block)) continue;
        int sibling = block ^ 1;
        done.insert(block);
        done.insert(sibling);
        Entry* a = &active[idx];
        auto it = byBlock.find(sibling);
        Entry* b = it != byBlock.end() ? &active[it->second] : nullptr;
        std::optional<Wrestler> wa = w_.store.wrestlerById(a->wrestlerId);
        std::optional<Wrestler> wb = b ? w_.store.wrestlerById(b->wrestlerId) : std::nullopt;
        // An entry whose wrestler is gone goes out, and the other side goes through.
        bool walkover = false;
        // The pairs hold the addresses of a and b, so clearing *entry here clears a or b itself
        // for the checks below. A side that was empty from the start is skipped and does not count
        // as a walkover.
        for (auto [entry, wrestler] : {std::pair{&a, &wa}, std::pair{&b, &wb}}) {
            if (!*entry || *wrestler) continue;
            (*entry)->stillActive = false;
            w_.store.saveEntry(**entry);
            *entry = nullptr;
            walkover = true;
        }
        // With both sides gone nobody moves on, and whoever would have met the winner finds an
        // empty block in the next round.
        if (!a && !b) continue;
        if (!a || !b) {
            Entry& e = a ? *a : *b;
            Wrestler& we = a ? *wa : *wb;
            ++e.wins;
            // A bye is announced here except in the final, where the champion's news covers it.
            if (!walkover && r < W)
                stables_.addEventFor(e.managerId, kNewsTourneyThrough,
                                     TourneyDetails(r, W, std::nullopt, we, nullptr, ""));
            w_.store.saveEntry(e);
            continue;
        }
        Entry& e = *a;
        Entry& o = *b;
        std::optional<Wrestler>& we = wa;
        std::optional<Wrestler>& wo = wb;
        Fought f = matches_.fight(*we, *wo, SideCards{}, MatchKind::kTournament);
        w_.store.saveWrestler(*we);
        w_.store.saveWrestler(*wo);
        Entry& winE = f.winner == 0 ? e : o;
        Entry& loseE = f.winner == 0 ? o : e;
        Wrestler& winW = f.winner == 0 ? *we : *wo;
        Wrestler& loseW = f.winner == 0 ? *wo : *we;
        ++winE.wins;
        loseE.stillActive = false;
        // With 6 rounds, the loser of round 6 gets band 1 and the loser of round 5 band 2.
        int loserPrize = prizeFor(t, W - r + 1);
        payPrize(loseE, loserPrize);
        std::string winMgr = w_.store.managerName(winW.managerId),
                    loseMgr = w_.store.managerName(loseW.managerId);
        if (r < W) {
            stables_.addEventFor(winE.managerId, kNewsTourneyThrough,
                                 TourneyDetails(r, W, std::nullopt, winW, &loseW, loseMgr));
            stables_.addEventFor(loseE.managerId, kNewsTourneyOut,
                                 TourneyDetails(r, W, loserPrize, loseW, &winW, winMgr));
        } else {
            stables_.addEventFor(loseE.managerId, kNewsTourneyFinalLost,
                                 TourneyDetails(r, W, loserPrize, loseW, &winW, winMgr));
        }
        stables_.addHistory(loseW.id, kHistoryTourneyOut,
                            std::to_string(r) + "," + std::to_string(W) + "," + std::to_string(loserPrize));
        // Saved after payPrize, which has changed the loser's creditsWon.
        w_.store.saveEntry(winE);
        w_.store.saveEntry(loseE);
    }
    t.lastRoundTime = when;
    if (r >= W) {
        t.stillActive = false;
        // Empty when neither finalist's wrestler was left; the tournament then ends without a
        // champion.
        std::vector<Entry> champs = w_.store.activeEntriesWithWins(t.id, W);
        if (!champs.empty()) {
            Entry& c = champs.front();
            int prize = prizeFor(t, 0);
            payPrize(c, prize);
            w_.store.saveEntry(c);
            t.champion = c.wrestlerId;
            if (auto cw = w_.store.wrestlerById(c.wrestlerId)) {
                stables_.addHistory(
                    cw->id, kHistoryTourneyChampion,
                    std::to_string(r) + "," + std::to_string(W) + "," + std::to_string(prize));
                // The final's loser, for the champion's news card.
                std::optional<Wrestler> runnerUp;
                for (const Entry& x : w_.store.entriesWithWins(t.id, W - 1))
                    if (x.wrestlerId != cw->id && !x.stillActive)
                        runnerUp = w_.store.wrestlerById(x.wrestlerId);
                stables_.addEventFor(
                    c.managerId, kNewsTourneyChampion,
                    TourneyDetails(r, W, prize, *cw, runnerUp ? &*runnerUp : nullptr,
                                   runnerUp ? w_.store.managerName(runnerUp->managerId) : ""));
            }
        }
    } else {
        t.currentRound = r + 1;
    }
    w_.store.saveTournament(t);
    w_.store.updateRankings();
}

void Tournaments::progressTournament(Tournament& t, int64_t upTo) {
    if (!t.stillActive) return;
    if (t.currentRound == 0) {
        if (upTo < t.startDate) return;
        drawBracket(t);
    }
    // Round k is due k round lengths after the start. With rounds of 3600 seconds and upTo 8000
    // seconds past the start, rounds 1 and 2 are both fought, timed at 3600 and 7200. The loop
    // ends because fightRound either raises currentRound or closes the tournament.
    while (t.stillActive && upTo >= t.startDate + t.currentRound * w_.time.roundSeconds())
        fightRound(t, std::min(upTo, t.startDate + t.currentRound * w_.time.roundSeconds()));
}

// Names and picture are copied as they are at entry; the bracket number comes with the draw.
void Tournaments::addEntry(const Tournament& t, const Wrestler& w) {
    Entry e;
    e.tournamentId = t.id;
    e.wrestlerId = w.id;
    e.managerId = w.managerId;
    e.wrestlerName = w.name;
    e.wrestlerPicture = w.picture;
    e.managerName = w_.store.managerName(w.managerId);
    w_.store.saveEntry(e);
}

std::optional<Tournament> Tournaments::lastWithBracket() {
    auto t = current();
    if (t && t->currentRound > 0) return t;
    return w_.store.tournamentOfWeek(w_.time.thisWeek() - 1);
}

// The checks all come before the fee is taken, so a refusal changes nothing. The fee is charged to
// m while the entry goes to w.managerId, so the caller must pass the manager's own wrestler.
bool Tournaments::enter(Manager& m, const Wrestler& w, Tournament& t) {
    bool open = t.currentRound == 0 && w_.time.now < t.cutoff && w_.store.entryCount(t.id) < kMaxEntries;
    bool entered = false;
    for (const Entry& e : w_.store.entries(t.id))
        if (e.wrestlerId == w.id) entered = true;
    if (!open || entered || m.credits < t.entryFee) return false;
    m.credits -= t.entryFee;
    w_.store.saveManager(m);
    addEntry(t, w);
    return true;
}

Tournaments::Opponent Tournaments::opponent(int64_t tournamentId, int64_t wrestlerId, int64_t bracket,
                                            int64_t round) {
    Opponent out;
    auto t = current();
    if (!t || t->id != tournamentId || round < 1 || round > t->winsForFirst) return out;
    std::vector<Entry> all = w_.store.entries(t->id);
    const Entry* self = nullptr;
    for (const Entry& e : all)
        if (e.wrestlerId == wrestlerId && e.bracket == bracket) self = &e;
    if (!self) return out;
    // Nobody is next once the tournament is over or the entry is out: a champion or a loser
    // must never read as having a bye. Nor is anybody known for a round still to be drawn.
    int r = static_cast<int>(round);
    out.kind = Opponent::kNobody;
    if (!t->stillActive || !self->stillActive || r > t->currentRound) return out;
    // The one entry of the sibling block that reached round r is the opponent, whether that
    // round is still to come or was fought (the app asks with the round of its last load).
    int sibling = ((self->bracket - 1) >> (r - 1)) ^ 1;
    out.kind = Opponent::kBye;
    for (const Entry& e : all) {
        // For bracket 3 in round 2 the sibling block is 0, which holds brackets 1 and 2; the one
        // with at least one win is the opponent.
        if (&e == self || ((e.bracket - 1) >> (r - 1)) != sibling || e.wins < r - 1) continue;
        out.kind = Opponent::kOpponent;
        out.entry = e;
        break;
    }
    return out;
}

std::vector<Entry> Tournaments::finalPlaces() {
    auto t = lastWithBracket();
    if (!t) return {};
    std::vector<Entry> es = w_.store.entries(t->id);
    // Equal wins keep the store's order.
    std::stable_sort(es.begin(), es.end(), [](const Entry& a, const Entry& b) { return a.wins > b.wins; });
    if (es.size() > 8) es.resize(8);
    return es;
}

std::vector<std::optional<Entry>> Tournaments::pairings() {
    std::vector<std::optional<Entry>> sides;
    auto t = current();
    if (!t || t->currentRound == 0 || !t->stillActive) return sides;
    int r = t->currentRound;
    std::map<int, Entry> byBlock;
    for (const Entry& e : w_.store.activeEntriesWithWins(t->id, r - 1))
        byBlock[(e.bracket - 1) >> (r - 1)] = e;
    std::set<int> done;
    for (auto& [block, e] : byBlock) {
        // Two sibling blocks share one pair number, so the second is skipped. Sides 2k and 2k + 1
        // of the result belong together, and a pair with nobody in it is left out.
        int pair = block >> 1;
        if (!done.insert(pair).second) continue;
        for (int b : {pair * 2, pair * 2 + 1}) {
            auto it = byBlock.find(b);
            sides.push_back(it != byBlock.end() ? std::optional<Entry>(it->second) : std::nullopt);
        }
    }
    return sides;
}

}  // namespace grapple_server
