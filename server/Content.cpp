/*
 * Makes up the game's random content: wrestlers with their names, looks, skills and traits,
 * recovery ids, and the figures for packs, bonuses and past results. The functions keep no state
 * of their own and draw everything from the generator the caller passes in. GenerateWrestler is
 * the largest user, taking name and picture first and the skills and other values after. An extra
 * or missing draw therefore shifts everything drawn later from the same generator.
 */
#include "server/Content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace grapple_server {

namespace {
// Both tables hold 30 names, matching the 0 to 29 drawn in RandomWrestlerName; a change in length
// must be made there too, and a new order changes the names a seed gives.
const char* const kFirst[] = {"Rex",  "Duke",  "Brock", "Titan", "Ace",   "Blaze", "Bruno", "Cobra",
                              "Dash", "Flint", "Gage",  "Hawk",  "Ivan",  "Jax",   "Knox",  "Lobo",
                              "Max",  "Nitro", "Otis",  "Pike",  "Quade", "Rocco", "Slade", "Tank",
                              "Vito", "Wolf",  "Zeke",  "Moose", "Bear",  "Diesel"};
const char* const kLast[] = {"Hammer",  "Steel",   "Stone",  "Fury",    "Thunder",  "Cannon",
                             "Crusher", "Breaker", "Havoc",  "Rampage", "Savage",   "Storm",
                             "Vandal",  "Wrecker", "Blitz",  "Bronson", "Colossus", "Dynamo",
                             "Goliath", "Kong",    "Mauler", "Nomad",   "Outlaw",   "Python",
                             "Riot",    "Viper",   "Warden", "Yeti",    "Zephyr",   "Grizzly"};

// Hundredths without trailing zeros: 0 gives "0", 40 gives "0.4" and 7 gives "0.07". The value 1
// never comes up.
std::string Fraction(Rng& rng) {
    int h = rng.range(0, 99);
    char buf[16];
    if (h == 0) return "0";
    if (h % 10 == 0)
        std::snprintf(buf, sizeof buf, "0.%d", h / 10);
    else
        std::snprintf(buf, sizeof buf, "0.%02d", h);
    return buf;
}

std::string Colour(Rng& rng) {
    int k = rng.range(1, 100);
    if (k < 40) return "{ 0~0~0~1}";
    if (k < 60) return "{ 1~1~1~1}";
    if (k < 80) {
        std::string g = Fraction(rng);
        return "{" + g + "~" + g + "~" + g + "~1}";
    }
    // These commas separate declarations, not arguments, so the draws run left to right for
    // certain.
    std::string r = Fraction(rng), g = Fraction(rng), b = Fraction(rng);
    return "{" + r + "~" + g + "~" + b + "~1}";
}
}  // namespace

// Draws are made one statement at a time: compilers order a call's arguments differently, and
// the same seed must give the same game from any build. The order is the one the first builds had.
std::string RandomWrestlerName(Rng& rng) {
    int last = rng.range(0, 29);
    int first = rng.range(0, 29);
    return std::string(kFirst[first]) + " " + kLast[last];
}

std::string RandomPicture(Rng& rng) {
    std::string secondColour = Colour(rng);
    std::string firstColour = Colour(rng);
    int c = rng.range(1, 2);
    int b = rng.range(1, 3);
    int a = rng.range(1, 12);
    std::string s = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                    firstColour + "," + secondColour;
    for (int i = 0; i < 5; ++i) s += "," + std::to_string(rng.range(1, 100));
    return s;
}

std::string RandomRecoveryId(Rng& rng) {
    std::string s;
    for (int i = 0; i < 10; ++i) s += static_cast<char>('A' + rng.range(0, 25));
    return s;
}

Wrestler GenerateWrestler(Rng& rng, double average, int age) {
    Wrestler w;
    w.name = RandomWrestlerName(rng);
    w.picture = RandomPicture(rng);
    w.age = age;
    for (int k = 0; k < kSkillCount; ++k) {
        int v = static_cast<int>(std::lround(average + rng.range(-12, 12)));
        w.skills[k] = std::clamp(v, 15, 99);
    }
    // Nudge the sum so the average lands where it was asked.
    int target = static_cast<int>(std::lround(average * static_cast<double>(kSkillCount)));
    // Tries that hit a skill already at its limit change nothing but still count. The guard ends
    // the loop when the target can't be reached, for example with an average above 99.
    for (int guard = 0; guard < 400 && w.skillSum() != target; ++guard) {
        int k = rng.range(0, kSkillCount - 1);
        if (w.skillSum() < target && w.skills[k] < 99)
            ++w.skills[k];
        else if (w.skillSum() > target && w.skills[k] > 15)
            --w.skills[k];
    }
    // Copied only after the nudging, so the originals equal the skills the wrestler starts with.
    w.skillsOriginal = w.skills;
    w.hitPoints = std::clamp(static_cast<int>(std::lround(80 + average / 2 + rng.range(-10, 10))), 60, 160);
    w.affinity = rng.chance(0.05) ? 5 : rng.range(1, 4);
    w.training = std::clamp(50 + rng.range(-25, 25), 10, 99);
    int potential = rng.range(1, 100);
    // Rolls of 1 to 88 give at most 60, 89 to 98 give 61 to 120, and only 99 and 100 go higher.
    w.maxQt = potential <= 88 ? rng.range(1, 60) : potential <= 98 ? rng.range(61, 120) : rng.range(121, 180);
    int traitCount = rng.chance(0.5) ? (rng.chance(0.3) ? 2 : 1) : 0;
    std::vector<int> traits;
    while (static_cast<int>(traits.size()) < traitCount) {
        int t = rng.range(1, 10);
        // A repeated trait is thrown away and drawn again; with at most two wanted out of ten, the
        // loop soon ends.
        if (std::find(traits.begin(), traits.end(), t) == traits.end()) traits.push_back(t);
    }
    std::sort(traits.begin(), traits.end());
    for (size_t i = 0; i < traits.size(); ++i) w.traits += (i ? "," : "") + std::to_string(traits[i]);
    w.illegalEnabled = true;
    return w;
}

// Grade 2 with recruiter level 4 gives 52 + 6 = 58, so 52 to 64 after the draw. A grade outside 0
// to 3 counts as the nearest one.
double PackAverage(Rng& rng, int grade, int recruiterLevel) {
    static const double base[] = {42, 47, 52, 57};
    return base[std::clamp(grade, 0, 3)] + 1.5 * recruiterLevel + rng.range(-6, 6);
}

// The steps of three keep the qualities apart: 1 gives 3 to 5, 2 gives 6 to 8, and 4 ends at 14.
int BonusPercent(Rng& rng, int quality) { return std::clamp(quality, 1, 4) * 3 + rng.range(0, 2); }

std::string RecentResults(Rng& rng, int wins, int losses, int most) {
    std::string out;
    wins = std::max(0, wins);
    losses = std::max(0, losses);
    // Each letter drawn from the matches not yet placed, so no more W than wins nor L than losses.
    while (static_cast<int>(out.size()) < most && wins + losses > 0) {
        // With 3 wins and 1 loss left, 1 to 3 out of 4 is a win. Once one kind has run out, the
        // draw can only give the other.
        bool won = rng.range(1, wins + losses) <= wins;
        out += won ? 'W' : 'L';
        --(won ? wins : losses);
    }
    return out;
}

}  // namespace grapple_server
