/*
 * Answers questions about wrestlers and their cards, and makes portrait strings. The card queries
 * walk the wrestler's own cards, those of CurrentManager or both, and compare types or ids; a
 * lookup that finds nothing returns the empty card, so callers always get a Card.
 * OpponentAsWrestler() converts match data into a new record. The portrait functions build their
 * text from random draws, by default from one shared generator.
 */
#include "game/libs/WrestlerFunctions.h"

#include <charconv>
#include <cmath>

#include "game/libs/GameState.h"
#include "game/libs/Numbers.h"

namespace game {

namespace {

// Matches come first, so 4 matches with 90 points is still "Rookie". Upper bounds are inclusive:
// 30 points is "Semi Pro", 30.5 is "Pro".
std::string leagueFor(double matches, double ratingPoints) {
    if (matches < 5) return "Rookie";
    if (ratingPoints <= 10) return "Amateur";
    if (ratingPoints <= 30) return "Semi Pro";
    if (ratingPoints <= 60) return "Pro";
    return "Superstar";
}

// Static, because cardsOf() returns a reference and a temporary list would be gone by then.
const std::vector<Card>& noCards() {
    static const std::vector<Card> empty;
    return empty;
}

// A wrestler without a card list reads as one with no cards. The reference is good only as long as
// the wrestler's list is.
const std::vector<Card>& cardsOf(const Wrestler& w) { return w.WrestlerCards ? *w.WrestlerCards : noCards(); }

int countOfType(const std::vector<Card>& cards, int type) {
    int n = 0;
    for (const Card& c : cards)
        if (c.CardType == type) ++n;
    return n;
}

// A random fraction below 1 cut down to hundredths, in its shortest form ("0", "0.5", "0.07").
std::string hundredths(std::mt19937& rng) {
    int k = std::uniform_int_distribution<int>(0, 99)(rng);
    if (k == 0) return "0";
    // Both digits are written before a trailing zero is cut: 7 gives "07" and so "0.07", while 50
    // gives "50", then "5" and so "0.5".
    std::string digits = {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10)};
    if (digits[1] == '0') digits.pop_back();
    return "0." + digits;
}

std::string randomColour(std::mt19937& rng) {
    // Of 100 draws, 1 to 39 and 40 to 59 give the two fixed colours, 60 to 79 a grey with one
    // fraction used three times, and 80 to 100 three separate fractions.
    int k = std::uniform_int_distribution<int>(1, 100)(rng);
    if (k < 40) return "{ 0~0~0~1}";
    if (k < 60) return "{ 1~1~1~1}";
    if (k < 80) {
        std::string g = hundredths(rng);
        return "{" + g + "~" + g + "~" + g + "~1}";
    }
    std::string r = hundredths(rng);
    std::string g = hundredths(rng);
    std::string b = hundredths(rng);
    return "{" + r + "~" + g + "~" + b + "~1}";
}

std::mt19937& pictureRng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace

std::string GetWrestlerLeagueAsText(const Wrestler& w) {
    // The cast comes before the sum, so the addition is done in double.
    return leagueFor(static_cast<double>(w.Wins) + w.Losses, w.RatingPoints);
}

std::string GetWrestlerLeagueAsText(const MatchWrestler& w) {
    return leagueFor(NumberOr0(w.Wins) + NumberOr0(w.Losses), NumberOr0(w.RatingPoints));
}

WrestlerPtr OpponentAsWrestler(const Match& match) {
    const MatchWrestler& m = match.Wrestler2;
    auto w = std::make_shared<Wrestler>();
    // Assigns only the SkillSet base; the fields below are copied or converted one by one.
    static_cast<SkillSet&>(*w) = m;
    w->WrestlerName = m.WrestlerName;
    w->ManagerName = m.ManagerName;
    w->Picture = m.Picture;
    // Whole years only: 27.8 becomes 27.
    w->Age = int(std::floor(NumberOr0(m.Age)));
    w->CryoCount = int(m.CryoCount);
    w->AgingPenalty = m.AgingPenalty;
    w->HitPoints = m.HitPoints;
    w->Wins = int(NumberOr0(m.Wins));
    w->Losses = int(NumberOr0(m.Losses));
    w->Streak = int(NumberOr0(m.Streak));
    w->Results = m.Results;
    w->Ranking = int(m.Ranking);
    w->RatingPoints = NumberOr0(m.RatingPoints);
    // Text up to the first colon is dropped and "~" becomes a comma: "x:3~7" gives "3,7". With
    // nothing left, Traits keeps its initial value.
    std::string traits = match.Wrestler2Traits;
    const auto colon = traits.find(':');
    if (colon != std::string::npos) traits.erase(0, colon + 1);
    if (!traits.empty()) {
        std::string list;
        for (char c : traits) list += c == '~' ? ',' : c;
        w->Traits = list;
    }
    return w;
}

std::vector<Card> GetSponsorships(const Wrestler& w) {
    std::vector<Card> list;
    for (const Card& c : cardsOf(w))
        if (c.CardType == 2) list.push_back(c);
    for (const Card& c : CurrentManager.ManagerCards)
        if (c.CardType == 2) list.push_back(c);
    return list;
}

int NumberOfSponsorships(const Wrestler& w) {
    // Counts without copying cards. It must use the same type and the same two lists as
    // GetSponsorships(), or the number and the list would differ.
    return countOfType(cardsOf(w), 2) + countOfType(CurrentManager.ManagerCards, 2);
}

int NumberOfWrestlerBonusCards(const Wrestler& w) { return countOfType(cardsOf(w), 3); }

int NumberOfManagerBonusCards() {
    // Types 3 and 5 both count for the manager, while the wrestler's count above takes type 3
    // alone.
    return countOfType(CurrentManager.ManagerCards, 3) + countOfType(CurrentManager.ManagerCards, 5);
}

std::vector<Card> ManagerStaffCards(int staffRole) {
    std::vector<Card> list;
    // For cards of type 6, Params holds the staff role.
    for (const Card& c : CurrentManager.ManagerCards)
        if (c.CardType == 6 && c.Params == staffRole) list.push_back(c);
    return list;
}

Card GetCurrentSponsorship(const Wrestler& w) {
    long long id = w.CurrentSponsorshipID;
    // The sign tells whose card it is: -42 looks for ManagerCardID 42, and 42 for WrestlerCardID
    // 42. Cards without an id are passed over.
    if (id < 0) {
        for (const Card& c : CurrentManager.ManagerCards)
            if (c.ManagerCardID && *c.ManagerCardID == -id) return c;
        return GetEmptyCard();
    }
    if (id == 0) return GetEmptyCard();
    for (const Card& c : cardsOf(w))
        if (c.WrestlerCardID && *c.WrestlerCardID == id) return c;
    return GetEmptyCard();
}

Card GetCurrentSelectedCard(const Wrestler& w, long long wrestlerCardID) {
    // Here a negative id does not mean a manager card: zero and below give the empty card.
    if (wrestlerCardID > 0)
        for (const Card& c : cardsOf(w))
            if (c.WrestlerCardID && *c.WrestlerCardID == wrestlerCardID) return c;
    return GetEmptyCard();
}

Card GetCurrentSelectedManagerCard(long long managerCardID) {
    if (managerCardID > 0)
        for (const Card& c : CurrentManager.ManagerCards)
            if (c.ManagerCardID && *c.ManagerCardID == managerCardID) return c;
    return GetEmptyCard();
}

std::optional<std::string> CardQualityTextFromValue(int quality) {
    switch (quality) {
        case 1:
            return "BRONZE";
        case 2:
            return "SILVER";
        case 3:
            return "GOLD";
        case 4:
            return "DIAMOND";
        default:
            return std::nullopt;
    }
}

Card GetEmptyCard() { return Card{}; }

std::optional<std::string> GetSkillName(int code) {
    // The position is the skill code less one, so reordering the names would rename skills: code 1
    // reads names[0] and code 12 names[11].
    static const char* const names[] = {"Aerial",  "Agility",   "Charisma",   "Consistency",
                                        "Defense", "Endurance", "Finishing",  "Illegal",
                                        "Power",   "Recovery",  "Will Power", "Wrestling"};
    if (code < 1 || code > 12) return std::nullopt;
    return std::string(names[code - 1]);
}

std::string RandomWrestlerPictureString(std::mt19937& rng) {
    auto whole = [&](int lo, int hi) {
        return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    std::string s = whole(1, 12) + "," + whole(1, 3) + "," + whole(1, 2);
    // Fields 4 and 5. A colour joins its parts with "~", never a comma, so the string still splits
    // into ten fields.
    s += "," + randomColour(rng);
    s += "," + randomColour(rng);
    for (int field = 6; field <= 10; ++field) s += "," + whole(1, 100);
    return s;
}

std::string RandomWrestlerPictureString() { return RandomWrestlerPictureString(pictureRng()); }

// Restarts the shared generator. Each draw makes its own distribution, so nothing from before the
// reseed carries over.
void SeedWrestlerPictureRandom(unsigned seed) { pictureRng().seed(seed); }

}  // namespace game
