/*
 * Plays a bout between two wrestlers as a random simulation and turns the result into the match
 * text. SimulateMatch folds cards, age and traits into working skills, then loops turn by turn,
 * adding play lines to a MatchOutcome and keeping both damage tallies, until a pin or a
 * disqualification. WriteMatchText reads that outcome with the same two sides and writes it from
 * one side's view. The simulation leaves rating changes, bonus cards and training at their
 * defaults, so they must be filled in between the two calls to show in the text.
 */
#include "server/MatchText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace grapple_server {

std::string ShortNumber(double v) {
    double r = std::round(v * 100.0) / 100.0;
    // -0.001 rounds to negative zero, which compares equal to 0 and is replaced by a plain one.
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Stripping zeros stops at the point, so 100.00 becomes "100." and then "100"; 12.50 stops at
    // "12.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

namespace {

struct Fighter {
    std::array<double, kSkillCount> base{};  // skills after ageing, cards, affinity, traits
    int hp = 0;
    double consistency = 0;  // percent
    double fatigue = 0;      // endurance penalty value
    bool warned = false;

    // With consistency 5 and fatigue 10 the penalty is 5 + floor(4.5) = 9 percent, so a base of 80
    // counts as 72.8. The floor of 1 keeps the divisors in the hit chances above zero.
    double skill(int k) const {
        double pen = consistency + std::floor(0.5 + 0.4 * fatigue);
        return std::max(1.0, base[k] * (1.0 - pen / 100.0));
    }
};

// Limits first and converts after, so the fraction is cut off, not rounded.
int clampInt(double v, int lo, int hi) {
    return static_cast<int>(std::max<double>(lo, std::min<double>(hi, v)));
}

}  // namespace

// The bout depends on the sequence of draws from rng: adding, dropping or reordering one changes
// the bouts a given seed produces.
MatchOutcome SimulateMatch(const std::array<MatchSide, 2>& sides, Rng& rng) {
    MatchOutcome m;
    std::array<Fighter, 2> f;
    for (int i = 0; i < 2; ++i) {
        const MatchSide& s = sides[i];
        double cardBonus = 0;
        for (const MatchCard& c : s.cards)
            if (c.kind == 'P' || c.kind == 'W' || (c.kind == 'M' && c.type == 3)) cardBonus += c.value;
        // Age and cards scale the skill, affinity and traits are added flat: 60 with a 10 percent
        // ageing penalty, 15 percent of cards and +5 gives 60 * 0.9 * 1.15 + 5 = 67.1.
        double ageFactor = 1.0 - s.agingPenalty / 100.0;
        for (int k = 0; k < kSkillCount; ++k)
            f[i].base[k] =
                s.skills[k] * ageFactor * (1.0 + cardBonus / 100.0) + s.affinityBonus + s.traitSkillBonus;
        f[i].hp = std::max(10, static_cast<int>(std::lround(s.hitPoints * ageFactor)));
        m.startHp[i] = f[i].hp;
        // A weak Consistency, or a good scout on the other side, brings an off day.
        double p = std::max(0.05, (70.0 - s.skills[kConsistency]) / 100.0) + 0.05 * s.opponentScoutLevel;
        // Consistency 50 against a level 2 scout gives p = 0.20 + 0.10 = 0.30. The penalty is
        // drawn once and holds for the whole bout.
        if (rng.chance(p)) f[i].consistency = rng.range(3, 12);
        m.consistencyPenalty[i] = f[i].consistency;
    }

    // damageDealt is indexed by who dealt it, so a wrestler's hit points left come from the other
    // side's tally.
    auto shown = [&](int i) { return m.startHp[i] - m.damageDealt[1 - i]; };
    // Fatigue lines take no time on the match clock; the other kinds, END included, count one
    // each.
    auto add = [&](PlayLine::Kind kind, int actor, int code, std::string amount) {
        m.lines.push_back(PlayLine{kind, actor, code, std::move(amount)});
        if (kind != PlayLine::kFatigue) ++m.length;
    };
    auto move = [&](int actor, int code, int amount) {
        add(PlayLine::kMove, actor, code, std::to_string(amount));
        // Healing (1) lowers the opponent's tally. A missed aerial move (3) arrives as a negative
        // amount and hurts the actor, so -6 adds 6 to the opponent's tally. For a pin (5) the
        // amount is the count, not damage.
        if (code == 1)
            m.damageDealt[1 - actor] -= amount;
        else if (code == 3 && amount <= 0)
            m.damageDealt[1 - actor] += -amount;
        else if (code != 5)
            m.damageDealt[actor] += amount;
    };
    auto finish = [&](int winner, bool dq) {
        m.winner = winner;
        m.byDq = dq;
        add(PlayLine::kEnd, 0, 0, "");
    };

    int turn = 0;
    for (;;) {
        // Someone is down: the other pins him for the three count.
        for (int i = 0; i < 2; ++i) {
            // Checked for both sides because a missed aerial move can bring down the one who tried
            // it.
            if (shown(i) <= 0) {
                add(PlayLine::kMove, 1 - i, 5, "PIN");
                finish(1 - i, false);
                return m;
            }
        }
        ++turn;
        if (turn >= 20 && turn % 10 == 0) {
            for (int i = 0; i < 2; ++i) {
                double endurance = sides[i].skills[kEndurance];
                // Worked out afresh from the turn, not added up: endurance 40 at turn 30 gives 2 *
                // 60 / 15 = 8, which skill() turns into 3 percent.
                f[i].fatigue = std::round((turn - 10) / 10.0 * std::max(0.0, 100.0 - endurance) / 15.0);
                add(PlayLine::kFatigue, i, 0, ShortNumber(f[i].fatigue));
            }
        }
        bool overtime = turn > 120;  // long bouts wind down: no healing, heavier blows
        bool late = turn > 200;      // and at last only plain blows, so every bout ends
        double init0 =
            (f[0].skill(kAgility) + f[0].skill(kWrestling) + f[0].skill(kPower)) / 3.0 + rng.range(0, 40);
        double init1 =
            (f[1].skill(kAgility) + f[1].skill(kWrestling) + f[1].skill(kPower)) / 3.0 + rng.range(0, 40);
        // The higher roll acts this turn; a tie goes to side 0.
        int a = init0 >= init1 ? 0 : 1;
        int d = 1 - a;
        Fighter& A = f[a];
        Fighter& D = f[d];
        const MatchSide& SA = sides[a];
        int defHp = shown(d);
        int ownHp = shown(a);
        double defense = D.skill(kDefense);

        // Recovery: rest and heal what was taken, never more.
        int taken = m.damageDealt[d];
        // Each of these turns takes at least 5 hit points and none are healed, which is what
        // guarantees an end to the loop.
        if (late) {
            move(a, 31, std::max(5, clampInt(3 + A.skill(kPower) / 10, 1, 30)));
            continue;
        }
        if (!overtime && taken > 0 && ownHp < m.startHp[a] * 0.6 && rng.chance(A.skill(kRecovery) / 300.0)) {
            // Recovery 80 heals 3 to 10. The inner max keeps the range valid for low skills, and
            // the cap at taken keeps the tally from going below zero.
            int heal = std::min(taken, rng.range(3, std::max(4, static_cast<int>(A.skill(kRecovery) / 8))));
            move(a, 1, heal);
            continue;
        }
        // Illegal move: a chair, if he dares and the referee looks away.
        if (SA.illegalEnabled && rng.chance(A.skill(kIllegal) / 400.0)) {
            // Illegal skill 60 gives 0.25 * 0.4 + 0.05 = 0.15, or 0.30 when doubled. The roll
            // comes after the move, so even a "NOPE" can be caught.
            double caught = 0.25 * (100.0 - A.skill(kIllegal)) / 100.0 + 0.05;
            if (SA.doubleDqChance) caught *= 2;
            if (rng.chance(0.15)) {
                add(PlayLine::kMove, a, 2, "NOPE");
            } else {
                bool hit = rng.chance(A.skill(kIllegal) / (A.skill(kIllegal) + defense));
                int dmg = hit ? clampInt(6 + A.skill(kIllegal) / 6 + rng.range(-2, 4), 1, 40) : 0;
                move(a, 2, dmg);
            }
            if (rng.chance(caught)) {
                // The first catch only warns. A later one loses the bout, even if the blow has
                // just brought the opponent down; with noDq it is one more warning.
                if (A.warned && !SA.noDq) {
                    add(PlayLine::kDq, a, 0, "");
                    finish(d, true);
                    return m;
                }
                add(PlayLine::kWarning, a, 0, "");
                A.warned = true;
            }
            continue;
        }
        // Finishing move on a worn-down opponent, always followed by a pin attempt.
        if (defHp < m.startHp[d] * 0.4 && rng.chance(A.skill(kFinishing) / 200.0)) {
            // Finishing 80 against defense 40 hits with 80 / 112, about 0.71, for 30 to 38 damage.
            bool hit = rng.chance(A.skill(kFinishing) / (A.skill(kFinishing) + defense * 0.8));
            int dmg =
                hit ? clampInt(15 + A.skill(kFinishing) / 4 + rng.range(-3, 5) - defense / 20, 5, 60) : 0;
            move(a, 4, dmg);
            // Tested at once so that the pin belongs to this move; otherwise the two count below
            // would be written for a beaten man.
            if (shown(d) <= 0) {
                add(PlayLine::kMove, a, 5, "PIN");
                finish(a, false);
                return m;
            }
            move(a, 5, 2);  // kicked out at two
            continue;
        }
        // A pin attempt on a groggy opponent; Will Power kicks out.
        if (defHp < m.startHp[d] * 0.25 && rng.chance(0.3)) {
            move(a, 5, 2);
            continue;
        }
        // Aerial move: high risk, high reward.
        if (rng.chance(A.skill(kAerial) / 500.0)) {
            // The sign tells move() who is hurt: a hit is at least 3, a miss is -3 to -8.
            if (rng.chance(A.skill(kAerial) / (A.skill(kAerial) + defense * 0.8)))
                move(a, 3, clampInt(10 + A.skill(kAerial) / 5 + rng.range(-3, 5) - defense / 25, 3, 50));
            else
                move(a, 3, -rng.range(3, 8));
            continue;
        }
        // Ordinary move, by his strongest style.
        double ag = A.skill(kAgility), pw = A.skill(kPower), wr = A.skill(kWrestling);
        int code;
        double s;
        // One time in four a mixed move on the average of three skills, otherwise the best skill,
        // ties going to agility, then power.
        int style = rng.range(0, 3);
        if (style == 0) {
            int tens = rng.range(0, 1);  // one draw a statement: the same order from any compiler
            code = 10 + 10 * tens + rng.range(0, 2);  // 10-12, 20-22
            s = (ag + pw + wr) / 3.0;
        } else if (ag >= pw && ag >= wr) {
            code = 30;
            s = ag;
        } else if (pw >= wr) {
            code = 31;
            s = pw;
        } else {
            code = 32;
            s = wr;
        }
        bool hit = rng.chance(std::min(0.95, s / (s + defense * 0.7)));
        int dmg = 0;
        // Skill 70 against defense 50 gives 3 + 7 - 1.67 plus 0 to 4, so 8 to 12.
        if (hit) dmg = clampInt(3 + s / 10 + rng.range(0, 4) - defense / 30, 1, 30);
        // In overtime even a miss costs 5.
        if (overtime) dmg = std::max(dmg, 5);
        move(a, code, dmg);
    }
}

std::string WriteMatchText(const std::array<MatchSide, 2>& sides, const MatchOutcome& m, int self) {
    auto side = [&](int viewIndex) { return viewIndex == 0 ? self : 1 - self; };  // view -> real
    auto view = [&](int real) { return real == self ? 0 : 1; };                   // real -> view
    std::string out;
    // Puts the break before each line but the first, so the text has no trailing one and later
    // empty lines keep their place.
    auto line = [&](const std::string& s) {
        if (!out.empty()) out += "\r\n";
        out += s;
    };
    for (int v = 0; v < 2; ++v) {
        const MatchSide& s = sides[side(v)];
        std::string pic = s.picture;
        // A comma would split the picture into two fields.
        std::replace(pic.begin(), pic.end(), ',', '-');
        std::string l = s.name + "," + std::to_string(s.wins) + "," + std::to_string(s.losses) + "," +
                        std::to_string(s.streak) + "," + std::to_string(s.age) + "," +
                        std::to_string(s.finishingMove) + "," + std::to_string(m.startHp[side(v)]) + ",0," +
                        pic + "," + ShortNumber(s.ratingPoints);
        // These are the skills as passed in, without ageing or cards, while the hit points above
        // are the ones the bout started with.
        for (int k = 0; k < kSkillCount; ++k) l += "," + std::to_string(s.skills[k]);
        l += "," + std::to_string(s.ranking) + "," + s.results + "," + s.managerName + "," +
             ShortNumber(s.agingPenalty) + "," + std::to_string(s.cryoCount);
        line(l);
    }
    // A side without cards still gets its line, left empty; a card reads like "W,2,3,10~".
    for (int v = 0; v < 2; ++v) {
        std::string l;
        for (const MatchCard& c : sides[side(v)].cards) {
            if (!c.kind) continue;
            l += std::string(1, c.kind) + "," + std::to_string(c.quality) + "," + std::to_string(c.type) +
                 "," + std::to_string(c.value) + "~";
        }
        line(l);
    }
    for (int v = 0; v < 2; ++v) line(ShortNumber(m.consistencyPenalty[side(v)]));
    for (size_t i = 0; i < m.lines.size(); ++i) {
        const PlayLine* pp = &m.lines[i];
        // A fatigue pair is written own side first, whichever side the text is written for.
        if (pp->kind == PlayLine::kFatigue && i + 1 < m.lines.size() &&
            m.lines[i + 1].kind == PlayLine::kFatigue && view(pp->actor) == 1) {
            // The simulation adds side 0's fatigue before side 1's, so for self 1 the pair is
            // swapped here and the second entry skipped.
            line(std::string("T0,") + m.lines[i + 1].amount);
            line(std::string("T1,") + pp->amount);
            ++i;
            continue;
        }
        const PlayLine& p = *pp;
        switch (p.kind) {
            case PlayLine::kMove:
                line(std::to_string(view(p.actor)) + ",0," + std::to_string(p.code) + ",0," + p.amount);
                break;
            case PlayLine::kFatigue:
                line(std::string(view(p.actor) == 0 ? "T0," : "T1,") + p.amount);
                break;
            case PlayLine::kWarning:
                line("WARNING");
                break;
            case PlayLine::kDq:
                line("DQ");
                break;
            case PlayLine::kEnd:
                line("END");
                break;
        }
    }
    // The winner is given as 0 for own side or 1; the changes stay in winner, loser order in both
    // views.
    line(std::to_string(view(m.winner)) + "," + ShortNumber(m.winnerChange) + "," +
         ShortNumber(m.loserChange));
    std::string bonus;
    // Bonus cards and training are written for own side only, so the two texts of one bout differ
    // here.
    for (const auto& b : m.bonusCards[self])
        bonus += "0," + std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]) + "~";
    line(bonus);
    std::string train;
    for (int idx : m.training[self]) train += std::to_string(idx) + "~";
    line(train);
    for (int v = 0; v < 2; ++v) {
        std::string l = v == 0 ? "Traits1:" : "Traits2:";
        for (int t : sides[side(v)].traits) l += std::to_string(t) + "~";
        line(l);
    }
    line("Affinity1:" + std::to_string(sides[side(0)].affinityBonus));
    line("Affinity2:" + std::to_string(sides[side(1)].affinityBonus));
    return out;
}

}  // namespace grapple_server
