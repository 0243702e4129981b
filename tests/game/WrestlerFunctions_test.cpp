/*
 * Checks the functions that answer questions about a wrestler's cards, league, names and picture
 * text. The card tests share a fixture that fills the global CurrentManager and one wrestler
 * before a test and resets the global afterwards, because the manager's cards are read from that
 * global rather than passed in. The league and name tests walk small tables of inputs and expected
 * texts. The picture tests split generated text back into fields, check them against their ranges
 * and count the colours over many draws.
 */
#include "game/libs/WrestlerFunctions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <set>

#include "game/libs/GameState.h"
#include "game/libs/UtilityFunctions.h"

using namespace game;

namespace {

// Sets WrestlerCardID and leaves ManagerCardID alone, so a test can tell from the IDs which list a
// returned card came from.
Card wrestlerCard(long long id, int type, int quality = 1, double params = 10) {
    Card c;
    c.WrestlerCardID = id;
    c.WrestlerID = 1;
    c.CardType = type;
    c.CardQuality = quality;
    c.Params = params;
    return c;
}

// Takes params before quality, the reverse of wrestlerCard: managerCard(10, 6, 2) is a card with
// Params 2 and quality 1.
Card managerCard(long long id, int type, double params = 10, int quality = 1) {
    Card c;
    c.ManagerCardID = id;
    c.CardType = type;
    c.CardQuality = quality;
    c.Params = params;
    return c;
}

bool isEmptyCard(const Card& c) {
    return c.CardType == 0 && c.CardQuality == 0 && c.Params == 0 && !c.WrestlerCardID && !c.ManagerCardID &&
           !c.WrestlerID;
}

// Type 2 cards are sponsorships, type 3 match bonuses, type 5 the No-DQ card and type 6 staff,
// with the staff role in Params. The counts expected below follow from these two lists, so adding
// a card here changes them.
class CardQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        CurrentManager = Manager{};
        CurrentManager.ManagerCards = {managerCard(7, 2, 25), managerCard(8, 3),     managerCard(9, 5),
                                       managerCard(10, 6, 2), managerCard(11, 6, 1), managerCard(12, 2, 30),
                                       managerCard(13, 3, 2), managerCard(14, 6, 2), managerCard(15, 6, 3)};
        // ID 7 is in this list and in the manager's, so a lookup that searched the wrong owner
        // would return a card with the other kind of ID.
        w.WrestlerCards = std::vector<Card>{wrestlerCard(7, 2), wrestlerCard(20, 3), wrestlerCard(21, 1),
                                            wrestlerCard(22, 2), wrestlerCard(23, 3)};
    }
    // The global outlives the fixture; without the reset these cards would still be there for the
    // tests that run next.
    void TearDown() override { CurrentManager = Manager{}; }
    Wrestler w;
};

}  // namespace

// Rating counts only from five matches on: 3 wins and 1 loss make 4, so even 500 points stay
// Rookie. With 4 and 1 the upper bounds are inclusive: 10 is still Amateur while 10.5 is Semi Pro,
// and 60 is still Pro while 61 is Superstar.
TEST(League, ByMatchesAndRatingPoints) {
    struct Case {
        int wins, losses;
        double rating;
        const char* league;
    } cases[] = {
        {3, 1, 500, "Rookie"},    {0, 0, 0, "Rookie"},      {4, 1, 0, "Amateur"}, {4, 1, 10, "Amateur"},
        {4, 1, 10.5, "Semi Pro"}, {10, 10, 30, "Semi Pro"}, {4, 1, 60, "Pro"},    {4, 1, 61, "Superstar"},
    };
    for (const auto& c : cases) {
        Wrestler w;
        w.Wins = c.wins;
        w.Losses = c.losses;
        w.RatingPoints = c.rating;
        EXPECT_EQ(GetWrestlerLeagueAsText(w), c.league) << c.wins << "-" << c.losses << " " << c.rating;
    }
}

TEST(League, ParsedMatchSideReadsTexts) {
    MatchWrestler m;
    m.Wins = "4";
    m.Losses = "1";
    m.RatingPoints = "25";
    EXPECT_EQ(GetWrestlerLeagueAsText(m), "Semi Pro");
    m.RatingPoints = "61";
    EXPECT_EQ(GetWrestlerLeagueAsText(m), "Superstar");
    // The rating text is still "61" here; dropping to 3 + 1 = 4 matches alone brings the league
    // back to Rookie.
    m.Wins = "3";
    EXPECT_EQ(GetWrestlerLeagueAsText(m), "Rookie");
    m.Wins = "";  // unreadable counts as 0 rather than crashing
    EXPECT_EQ(GetWrestlerLeagueAsText(m), "Rookie");
}

TEST_F(CardQueries, SponsorshipsAndCounts) {
    // The wrestler's own sponsorships come first, then the manager's, each group in the order of
    // its list: 7, 22, then 7, 12.
    std::vector<Card> s = GetSponsorships(w);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].WrestlerCardID, 7);
    EXPECT_EQ(s[1].WrestlerCardID, 22);
    EXPECT_EQ(s[2].ManagerCardID, 7);
    EXPECT_EQ(s[3].ManagerCardID, 12);
    EXPECT_EQ(NumberOfSponsorships(w), 4);
    EXPECT_EQ(NumberOfWrestlerBonusCards(w), 2);
    EXPECT_EQ(NumberOfManagerBonusCards(), 3);  // two match bonuses and the No-DQ card

    Wrestler bare;  // no cards at all: only the manager's sponsorships
    s = GetSponsorships(bare);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].ManagerCardID, 7);
    EXPECT_EQ(NumberOfWrestlerBonusCards(bare), 0);

    CurrentManager.ManagerCards.clear();
    EXPECT_TRUE(GetSponsorships(bare).empty());
    EXPECT_EQ(NumberOfManagerBonusCards(), 0);
}

TEST_F(CardQueries, StaffCardsOfOneRole) {
    // Cards 10 and 14 match both conditions, type 6 and Params 2. A role that no card has gives an
    // empty list.
    std::vector<Card> recruiters = ManagerStaffCards(2);
    ASSERT_EQ(recruiters.size(), 2u);
    EXPECT_EQ(recruiters[0].ManagerCardID, 10);
    EXPECT_EQ(recruiters[1].ManagerCardID, 14);  // card 13 has Params 2 but is no staff card
    EXPECT_EQ(ManagerStaffCards(1).size(), 1u);
    EXPECT_EQ(ManagerStaffCards(3).size(), 1u);
    EXPECT_TRUE(ManagerStaffCards(4).empty());
}

// The sign of the ID picks the owner: -7 is the manager's card 7 with Params 25, and 7 is the
// wrestler's own card 7.
TEST_F(CardQueries, CurrentSponsorshipBySign) {
    w.CurrentSponsorshipID = -7;
    EXPECT_EQ(GetCurrentSponsorship(w).ManagerCardID, 7);
    EXPECT_EQ(GetCurrentSponsorship(w).Params, 25);
    w.CurrentSponsorshipID = 7;
    Card own = GetCurrentSponsorship(w);
    EXPECT_EQ(own.WrestlerCardID, 7);
    EXPECT_FALSE(own.ManagerCardID);
    // Zero stands for no sponsorship, and 99 and -99 match no card in either list; all three give
    // an empty card.
    for (long long gone : {0LL, 99LL, -99LL}) {
        w.CurrentSponsorshipID = gone;
        EXPECT_TRUE(isEmptyCard(GetCurrentSponsorship(w))) << gone;
    }
    // A positive ID is not looked up among the manager's cards, although card 7 exists there.
    Wrestler bare;
    bare.CurrentSponsorshipID = 7;
    EXPECT_TRUE(isEmptyCard(GetCurrentSponsorship(bare)));
}

TEST_F(CardQueries, SelectedCards) {
    EXPECT_EQ(GetCurrentSelectedCard(w, 20).CardType, 3);
    EXPECT_TRUE(isEmptyCard(GetCurrentSelectedCard(w, 0)));
    // Card 8 belongs to the manager only, so the wrestler's lookup must miss it.
    EXPECT_TRUE(isEmptyCard(GetCurrentSelectedCard(w, 8)));
    EXPECT_TRUE(isEmptyCard(GetCurrentSelectedCard(Wrestler{}, 20)));
    EXPECT_EQ(GetCurrentSelectedManagerCard(9).CardType, 5);
    EXPECT_TRUE(isEmptyCard(GetCurrentSelectedManagerCard(0)));
    // Unlike the sponsorship ID, this lookup gives the sign no meaning: -9 does not find card 9.
    EXPECT_TRUE(isEmptyCard(GetCurrentSelectedManagerCard(-9)));
    EXPECT_TRUE(isEmptyCard(GetCurrentSelectedManagerCard(20)));
}

TEST(Names, QualityAndSkillNames) {
    EXPECT_EQ(CardQualityTextFromValue(1), "BRONZE");
    EXPECT_EQ(CardQualityTextFromValue(2), "SILVER");
    EXPECT_EQ(CardQualityTextFromValue(3), "GOLD");
    EXPECT_EQ(CardQualityTextFromValue(4), "DIAMOND");
    EXPECT_EQ(CardQualityTextFromValue(0), std::nullopt);
    EXPECT_EQ(CardQualityTextFromValue(5), std::nullopt);

    const char* names[] = {"Aerial",    "Agility", "Charisma", "Consistency", "Defense",    "Endurance",
                           "Finishing", "Illegal", "Power",    "Recovery",    "Will Power", "Wrestling"};
    // Skill codes start at 1, hence the shift by one into the array.
    for (int code = 1; code <= 12; ++code) EXPECT_EQ(GetSkillName(code), names[code - 1]);
    EXPECT_EQ(GetSkillName(0), std::nullopt);
    EXPECT_EQ(GetSkillName(13), std::nullopt);
}

TEST(Names, EmptyCardIsFresh) {
    Card a = GetEmptyCard();
    EXPECT_TRUE(isEmptyCard(a));
    // Changing one returned card must not show in the next, so the function may not hand out a
    // shared object.
    a.CardType = 3;
    EXPECT_TRUE(isEmptyCard(GetEmptyCard()));
    EXPECT_EQ(GetRankingString(123), 123);
}

namespace {

// Reads the whole string as an int. Text with other characters, such as "12a" or " 1", and numbers
// too large for int give -1, which lies outside the ranges tested below.
int wholeField(const std::string& s) {
    int v = -1;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : -1;
}

// A colour component: "0" or "0." followed by one or two digits, no trailing zero.
bool isHundredth(const std::string& s) {
    if (s == "0" || s == "1") return true;
    // Three or four characters allow "0.5" and "0.07"; the last line then rejects "0.50" and
    // "0.0".
    if (s.size() < 3 || s.size() > 4 || s.compare(0, 2, "0.") != 0) return false;
    for (std::size_t i = 2; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return s.back() != '0';
}

}  // namespace

TEST(RandomPicture, EveryFieldWithinItsRange) {
    // A fixed seed repeats the same pictures on every run, so the counts at the end do not vary
    // from run to run.
    std::mt19937 rng(12345);
    std::map<std::string, int> colourKinds;
    std::set<int> bodies;
    for (int i = 0; i < 3000; ++i) {
        std::string pic = RandomWrestlerPictureString(rng);
        std::vector<std::string> f = split(pic, ",");
        ASSERT_EQ(f.size(), 10u) << pic;
        int body = wholeField(f[0]);
        ASSERT_TRUE(body >= 1 && body <= 12) << pic;
        bodies.insert(body);
        ASSERT_TRUE(wholeField(f[1]) >= 1 && wholeField(f[1]) <= 3) << pic;
        ASSERT_TRUE(wholeField(f[2]) >= 1 && wholeField(f[2]) <= 2) << pic;
        for (int k : {3, 4}) {
            const std::string& c = f[k];
            ASSERT_TRUE(c.size() > 2 && c.front() == '{' && c.back() == '}') << pic;
            // The components are joined by "~" and not by commas, so the split above leaves a
            // colour in one piece.
            std::vector<std::string> parts = split(c.substr(1, c.size() - 2), "~");
            ASSERT_EQ(parts.size(), 4u) << pic;
            ASSERT_EQ(parts[3], "1") << pic;
            // Black and white are written with a space after the brace. Their first part would be
            // " 0" or " 1" and fail isHundredth, so they are counted and skipped before that
            // check.
            if (c == "{ 0~0~0~1}" || c == "{ 1~1~1~1}") {
                ++colourKinds[c];
                continue;
            }
            for (int j = 0; j < 3; ++j) ASSERT_TRUE(isHundredth(parts[j])) << pic;
            ++colourKinds[parts[0] == parts[1] && parts[1] == parts[2] ? "grey" : "rgb"];
        }
        for (int k = 5; k < 10; ++k) ASSERT_TRUE(wholeField(f[k]) >= 1 && wholeField(f[k]) <= 100) << pic;
    }
    EXPECT_EQ(bodies.size(), 12u);
    // 6000 colours: about 39% black, 20% white, 20% grey (plus rare equal rgb), 21% rgb.
    EXPECT_NEAR(colourKinds["{ 0~0~0~1}"], 2340, 200);
    // The margins are about five standard deviations: for 6000 draws at 20%, the square root of
    // 6000 x 0.2 x 0.8 is about 31, against 160 allowed.
    EXPECT_NEAR(colourKinds["{ 1~1~1~1}"], 1200, 160);
    EXPECT_NEAR(colourKinds["grey"], 1200, 160);
    EXPECT_NEAR(colourKinds["rgb"], 1260, 160);
}

TEST(RandomPicture, SeedingRepeats) {
    SeedWrestlerPictureRandom(99);
    std::string a = RandomWrestlerPictureString();
    std::string b = RandomWrestlerPictureString();
    // Seeding again must restart the shared generator, so the same two pictures come back in the
    // same order.
    SeedWrestlerPictureRandom(99);
    EXPECT_EQ(RandomWrestlerPictureString(), a);
    EXPECT_EQ(RandomWrestlerPictureString(), b);
}
