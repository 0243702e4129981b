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
    t.cutoff = t.startDate - std::max<int64_t>(1, w_.time.daySeconds / 24);
    t.entryFee = kEntryFee;
    w_.store.saveTournament(t);
    // The computer stables enter every wrestler they have.
    for (const Wrestler& w : w_.store.wrestlers("WHERE status = 0 AND manager_id IN (SELECT id FROM managers "
                                                "WHERE is_house = 1) ORDER BY id",
                                                {}))
        addEntry(t, w);
    return t;
}

void Tournaments::drawBracket(Tournament& t) {
    std::vector<Entry> es = w_.store.entries(t.id);
    for (size_t i = es.size(); i > 1; --i)
        std::swap(es[i - 1], es[static_cast<size_t>(w_.rng.range(0, static_cast<int>(i) - 1))]);
    int n = static_cast<int>(es.size());
    int rounds = 1;
    while ((1 << rounds) < n) ++rounds;
    int pairs = (1 << rounds) / 2;
    // One entry in every pair first, so no first-round match is empty on both sides.
    for (int i = 0; i < n; ++i) {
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

int Tournaments::prizeFor(const Tournament& t, int band) {
    if (band < 0 || band > 10) return 0;
    return static_cast<int>(std::floor(static_cast<double>(prizePool(t)) * kBandShare[band]));
}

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
    for (size_t i = 0; i < active.size(); ++i) byBlock[(active[i].bracket - 1) >> (r - 1)] = i;
    std::set<int> done;
    for (auto& [block, idx] : byBlock) {
        if (done.count(block)) continue;
        int sibling = block ^ 1;
        done.insert(block);
        done.insert(sibling);
        Entry& e = active[idx];
        auto it = byBlock.find(sibling);
        std::optional<Wrestler> we = w_.store.wrestlerById(e.wrestlerId);
        if (it == byBlock.end() || !we) {
            // A bye, or the other side is gone: the entry goes through.
            if (!we) {
                e.stillActive = false;
                w_.store.saveEntry(e);
                continue;
            }
            ++e.wins;
            if (r < W)
                stables_.addEventFor(e.managerId, 12, TourneyDetails(r, W, std::nullopt, *we, nullptr, ""));
            w_.store.saveEntry(e);
            continue;
        }
        Entry& o = active[it->second];
        std::optional<Wrestler> wo = w_.store.wrestlerById(o.wrestlerId);
        if (!wo) {
            o.stillActive = false;
            w_.store.saveEntry(o);
            ++e.wins;
            w_.store.saveEntry(e);
            continue;
        }
        Fought f = matches_.fight(*we, *wo, SideCards{}, MatchKind::kTournament);
        w_.store.saveWrestler(*we);
        w_.store.saveWrestler(*wo);
        Entry& winE = f.winner == 0 ? e : o;
        Entry& loseE = f.winner == 0 ? o : e;
        Wrestler& winW = f.winner == 0 ? *we : *wo;
        Wrestler& loseW = f.winner == 0 ? *wo : *we;
        ++winE.wins;
        loseE.stillActive = false;
        int loserPrize = prizeFor(t, W - r + 1);
        payPrize(loseE, loserPrize);
        std::string winMgr = w_.store.managerName(winW.managerId),
                    loseMgr = w_.store.managerName(loseW.managerId);
        if (r < W) {
            stables_.addEventFor(winE.managerId, 12,
                                 TourneyDetails(r, W, std::nullopt, winW, &loseW, loseMgr));
            stables_.addEventFor(loseE.managerId, 13, TourneyDetails(r, W, loserPrize, loseW, &winW, winMgr));
        } else {
            stables_.addEventFor(loseE.managerId, 15, TourneyDetails(r, W, loserPrize, loseW, &winW, winMgr));
        }
        stables_.addHistory(loseW.id, 8,
                            std::to_string(r) + "," + std::to_string(W) + "," + std::to_string(loserPrize));
        w_.store.saveEntry(winE);
        w_.store.saveEntry(loseE);
    }
    t.lastRoundTime = when;
    if (r >= W) {
        t.stillActive = false;
        std::vector<Entry> champs = w_.store.activeEntriesWithWins(t.id, W);
        if (!champs.empty()) {
            Entry& c = champs.front();
            int prize = prizeFor(t, 0);
            payPrize(c, prize);
            w_.store.saveEntry(c);
            t.champion = c.wrestlerId;
            if (auto cw = w_.store.wrestlerById(c.wrestlerId)) {
                stables_.addHistory(
                    cw->id, 9, std::to_string(r) + "," + std::to_string(W) + "," + std::to_string(prize));
                // The final's loser, for the champion's news card.
                std::optional<Wrestler> runnerUp;
                for (const Entry& x : w_.store.entriesWithWins(t.id, W - 1))
                    if (x.wrestlerId != cw->id && !x.stillActive)
                        runnerUp = w_.store.wrestlerById(x.wrestlerId);
                stables_.addEventFor(
                    c.managerId, 14,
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
    while (t.stillActive && upTo >= t.startDate + t.currentRound * w_.time.roundSeconds())
        fightRound(t, std::min(upTo, t.startDate + t.currentRound * w_.time.roundSeconds()));
}

void Tournaments::addEntry(const Tournament& t, const Wrestler& w) {
    Entry e;
    e.tournamentId = t.id;
    e.wrestlerId = w.id;
    e.managerId = w.managerId;
    w_.store.saveEntry(e);
}

std::optional<Tournament> Tournaments::lastWithBracket() {
    auto t = current();
    if (t && t->currentRound > 0) return t;
    return w_.store.tournamentOfWeek(w_.time.thisWeek() - 1);
}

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

}  // namespace grapple_server
