/*
 * Checks how the server's match text becomes a Match, and that a damaged text is refused whole.
 * MatchText holds a valid text in parts; a test changes one part, text() joins them, and
 * ParseMatchText() fills a Match and reports success. The lines come in a fixed order: two
 * wrestlers, two bonus lines, two penalties, the plays up to "END", then the results. ParseMatch()
 * does the same work but stores its match in the global CurrentManager.
 */
#include "game/libs/MatchParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/libs/GameState.h"

using namespace game;
using Fields = std::vector<std::string>;

namespace {

// Puts the separator between the parts only, so a joined text has no line break at its end and its
// last line is complete as it stands.
std::string join(const Fields& f, const std::string& sep) {
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? sep : "") + f[i];
    return s;
}

// A wrestler line of 25 fields; skills run base, base + 1, ... in skill-code order.
Fields wrestlerFields(const std::string& name, double hp, int base, const std::string& manager) {
    // Other tests overwrite fields by index: 3 is the streak, 6 the hit points, 9 the rating
    // points, 10 to 21 the skills and 22 the ranking. The portrait parts its fields with "-" here,
    // and the parser turns those into commas.
    Fields f = {name,
                "12",
                "3",
                "-2",
                "31",
                "7",
                std::to_string(static_cast<int>(hp)),
                "mgr-55",
                "3-2-1-{0.5~0~0~1}-{ 1~1~1~1}-50-22-2-61",
                "25.5"};
    // Skill code n gets base + n - 1, so with base 10 code 1 is 10 and code 12 is 21. No two
    // skills are equal, which makes a swapped pair visible.
    for (int i = 0; i < 12; ++i) f.push_back(std::to_string(base + i));
    f.push_back("42");
    f.push_back("WLW-W");
    f.push_back(manager);
    return f;
}

// The defaults parse cleanly and describe a win for side 1, so a test that breaks one part knows
// what caused the refusal.
struct MatchText {
    Fields w1 = wrestlerFields("Big Joe", 100, 10, "Lou");
    Fields w2 = wrestlerFields("Jean-Luc", 90, 40, "");
    // A bonus entry is a letter, the quality, the type and a value, closed by "~". "M,4,5,0~" is
    // therefore a manager card of type 5 and quality 4.
    std::string bonus1 = "W,2,2,15~W,3,3,10~M,4,5,0~";
    std::string bonus2 = "";
    std::string penalty1 = "5", penalty2 = "0.5";
    // A play has five fields: the acting side (0 or 1), a name, the play's code, a name and the
    // amount. "T1,30" is a fatigue line with two.
    std::vector<std::string> plays = {"0,a,10,b,12", "T1,30", "0,a,4,b,20", "END"};
    // The first three lines are required: winner with both star changes, bonus cards, and
    // training. The four trait and affinity lines are optional but count only together.
    std::vector<std::string> after = {"0,1.5,-0.75", "x,2,3,10~x,1,5,500~", "0~0~11~",    "Traits1:3~7~",
                                      "Traits2:",    "Affinity1:2.5",       "Affinity2:0"};

    std::string text() const {
        Fields lines = {join(w1, ","), join(w2, ","), bonus1, bonus2, penalty1, penalty2};
        lines.insert(lines.end(), plays.begin(), plays.end());
        lines.insert(lines.end(), after.begin(), after.end());
        return join(lines, "\r\n");
    }
};

Match parse(const MatchText& t) {
    Match m;
    EXPECT_TRUE(ParseMatchText(t.text(), m)) << t.text();
    return m;
}

// Cards read from a match text carry no ids; those three fields must stay unset, also for an empty
// slot.
void expectCard(const Card& c, int type, int quality, double params) {
    EXPECT_EQ(c.CardType, type);
    EXPECT_EQ(c.CardQuality, quality);
    EXPECT_EQ(c.Params, params);
    EXPECT_FALSE(c.WrestlerCardID || c.ManagerCardID || c.WrestlerID);
}

}  // namespace

TEST(MatchParser, WellFormedMatch) {
    Match m = parse(MatchText{});

    const MatchWrestler& a = m.Wrestler1;
    EXPECT_EQ(a.WrestlerName, "Big Joe");
    EXPECT_EQ(a.Wins, "12");
    EXPECT_EQ(a.Losses, "3");
    EXPECT_EQ(a.Streak, "-2");
    EXPECT_EQ(a.Age, "31");
    EXPECT_EQ(a.HitPoints, 100);
    EXPECT_EQ(a.Picture, "3,2,1,{0.5~0~0~1},{ 1~1~1~1},50,22,2,61");
    EXPECT_EQ(a.RatingPoints, "25.5");
    for (int code = 1; code <= 12; ++code) {
        EXPECT_EQ(a.Skill(code), 9 + code) << code;
        EXPECT_EQ(a.SkillOriginal(code), a.Skill(code)) << code;
    }
    EXPECT_EQ(a.SkillAerial, 10);
    EXPECT_EQ(a.SkillWrestling, 21);
    EXPECT_EQ(a.Ranking, 42);
    EXPECT_EQ(a.Results, "WLW-W");  // only the portrait's "-" are commas
    EXPECT_EQ(a.ManagerName, "Lou");
    EXPECT_EQ(a.AgingPenalty, 0);
    EXPECT_EQ(a.CryoCount, 0);
    EXPECT_EQ(m.Wrestler2.WrestlerName, "Jean-Luc");
    EXPECT_EQ(m.Wrestler2.SkillIllegal, 47);
    EXPECT_EQ(m.Wrestler2.ManagerName, "");

    expectCard(m.Wrestler1SponsorshipCard, 2, 2, 15);
    expectCard(m.Wrestler1WrestlerCard, 3, 3, 10);
    expectCard(m.Wrestler1ManagerCard, 5, 4, 0);
    expectCard(m.Wrestler2SponsorshipCard, 0, 0, 0);
    expectCard(m.Wrestler2WrestlerCard, 0, 0, 0);
    expectCard(m.Wrestler2ManagerCard, 0, 0, 0);
    EXPECT_EQ(m.Wrestler1ConsistencyPenalty, 5);
    EXPECT_EQ(m.Wrestler2ConsistencyPenalty, 0.5);

    ASSERT_EQ(m.PlayByPlay.size(), 4u);
    EXPECT_EQ(m.PlayByPlay[0], (Fields{"0", "a", "10", "b", "12"}));
    EXPECT_EQ(m.PlayByPlay[1], (Fields{"T1", "30"}));
    EXPECT_EQ(m.PlayByPlay.back(), (Fields{"END"}));

    // The text counts sides from 0 and Match from 1, so "0" becomes 1 and "1" becomes 2. That
    // leaves 0 to mean no result.
    EXPECT_EQ(m.Winner, 1);
    EXPECT_EQ(m.WinnerStarChange, 1.5);
    EXPECT_EQ(m.LoserStarChange, -0.75);
    // The "~" closes an entry instead of parting two, so no empty entry follows the last one.
    EXPECT_EQ(m.BonusCards, (Fields{"x,2,3,10", "x,1,5,500"}));
    EXPECT_EQ(m.Wrestler1TrainingBonus, (Fields{"0", "0", "11"}));
    // Trait lines are kept with their label, while affinities are stored without it.
    EXPECT_EQ(m.Wrestler1Traits, "Traits1:3~7~");
    EXPECT_EQ(m.Wrestler2Traits, "Traits2:");
    EXPECT_EQ(m.Wrestler1Affinity, "2.5");
    EXPECT_EQ(m.Wrestler2Affinity, "0");
    EXPECT_TRUE(m.PerfectMatch);
    EXPECT_FALSE(m.WrestlerID);
}

TEST(MatchParser, OptionalWrestlerFields) {
    MatchText t;
    t.w1.push_back("12.5");  // 26 fields: ageing penalty only
    t.w2.push_back("20");
    t.w2.push_back("3");  // 27 fields
    Match m = parse(t);
    EXPECT_EQ(m.Wrestler1.AgingPenalty, 12.5);
    EXPECT_EQ(m.Wrestler1.CryoCount, 0);
    EXPECT_EQ(m.Wrestler2.AgingPenalty, 20);
    EXPECT_EQ(m.Wrestler2.CryoCount, 3);

    // A stray final comma leaves an empty 26th field: read as absent, not as malformed.
    MatchText trailing;
    trailing.w1.push_back("");
    EXPECT_EQ(parse(trailing).Wrestler1.AgingPenalty, 0);
}

TEST(MatchParser, BonusEntries) {
    // The last row mixes all cases: "W,1,2,5" is a sponsorship of quality 1, "M,3,5,0" a manager
    // card of type 5, "W,2,3,8" the wrestler card, and the "S" entry is dropped. A second entry
    // for the same slot replaces the first.
    struct Case {
        const char* line;
        int sponsorType, sponsorQuality;
        double sponsorParams;
        int wrestlerType, managerType, managerQuality;
        double managerParams;
    } cases[] = {
        {"", 0, 0, 0, 0, 0, 0, 0},
        {"W,2,2,15", 0, 0, 0, 0, 0, 0, 0},             // no closing "~": ignored
        {"W,2,2,15~W,3,3", 2, 2, 15, 0, 0, 0, 0},      // the unclosed second entry is ignored
        {"W,1,2,10~W,4,2,25~", 2, 4, 25, 0, 0, 0, 0},  // the later sponsorship wins
        {"XM,1,2,30~", 0, 0, 0, 0, 2, 1, 30},          // "M" anywhere makes it the manager card
        {"M,2,3,20~", 0, 0, 0, 0, 3, 2, 20},
        {"S,1,2,99~S,1,3,99~", 0, 0, 0, 0, 0, 0, 0},  // scouting fills no slot
        {"W,1,3,5~", 0, 0, 0, 3, 0, 0, 0},
        {"W,1,7,5~W,1,,5~", 0, 0, 0, 0, 0, 0, 0},  // other types are ignored
        {"W,1,2,5~M,3,5,0~W,2,3,8~S,1,1,1~", 2, 1, 5, 3, 5, 3, 0},
    };
    for (const auto& c : cases) {
        MatchText t;
        // The line goes to side 2, whose bonus line is empty by default, so only the row's entries
        // can fill its slots.
        t.bonus2 = c.line;
        Match m = parse(t);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(m.Wrestler2SponsorshipCard.CardType, c.sponsorType);
        EXPECT_EQ(m.Wrestler2SponsorshipCard.CardQuality, c.sponsorQuality);
        EXPECT_EQ(m.Wrestler2SponsorshipCard.Params, c.sponsorParams);
        EXPECT_EQ(m.Wrestler2WrestlerCard.CardType, c.wrestlerType);
        EXPECT_EQ(m.Wrestler2ManagerCard.CardType, c.managerType);
        EXPECT_EQ(m.Wrestler2ManagerCard.CardQuality, c.managerQuality);
        EXPECT_EQ(m.Wrestler2ManagerCard.Params, c.managerParams);
    }
}

TEST(MatchParser, OptionalTraitAndAffinityLinesComeAsASet) {
    struct Case {
        // With three to six lines after "END" the traits stay empty and the affinities "0", even
        // when three of the four optional lines are there. From seven on all four are read, and
        // further lines are ignored.
        std::vector<std::string> after;
        const char *traits1, *traits2, *aff1, *aff2;
    } cases[] = {
        {{"1,1,-1", "", ""}, "", "", "0", "0"},
        // An empty piece after a final line break counts as the third line.
        {{"1,1,-1", "x,1,1,1~", ""}, "", "", "0", "0"},
        {{"1,1,-1", "", "", "Traits1:1~", "Traits2:2~", "Affinity1:3"}, "", "", "0", "0"},
        {{"1,1,-1", "", "", "Traits1:1~", "Traits2:2~", "Affinity1:3", "Affinity2:-1"},
         "Traits1:1~",
         "Traits2:2~",
         "3",
         "-1"},
        {{"1,1,-1", "", "", "Traits1:", "Traits2:", "Affinity1:0", "Affinity2:1.25", "ignored", "END"},
         "Traits1:",
         "Traits2:",
         "0",
         "1.25"},
    };
    for (const auto& c : cases) {
        MatchText t;
        t.after = c.after;
        SCOPED_TRACE(t.text());
        Match m = parse(t);
        EXPECT_EQ(m.Winner, 2);
        EXPECT_EQ(m.Wrestler1Traits, c.traits1);
        EXPECT_EQ(m.Wrestler2Traits, c.traits2);
        EXPECT_EQ(m.Wrestler1Affinity, c.aff1);
        EXPECT_EQ(m.Wrestler2Affinity, c.aff2);
        EXPECT_EQ(m.PlayByPlay.back(), Fields{"END"});  // nothing after END is a play line
    }
}

// A perfect match needs a win by side 1 with no damage left standing against it. Its own heal of 3
// cancels a hit of 3, but its own failed aerial move (-4) counts against it. Misses, fatigue,
// keywords and unknown codes such as 7 or 2.5 change nothing.
TEST(MatchParser, DamageTalliesDecidePerfectMatch) {
    struct Case {
        const char* name;
        std::vector<std::string> plays;
        const char* winner;
        bool perfect;
    } cases[] = {
        {"clean win", {"0,a,10,b,12", "0,a,31,b,8"}, "0", true},
        {"side 2 struck", {"0,a,10,b,12", "1,a,20,b,1"}, "0", false},
        {"own aerial crash hurts side 1", {"0,a,3,b,-4", "0,a,4,b,30"}, "0", false},
        {"opponent's aerial crash", {"1,a,3,b,-5", "1,a,3,b,0"}, "0", true},
        {"opponent's aerial hit", {"1,a,3,b,5"}, "0", false},
        {"opponent's chair not used", {"1,a,2,b,NOPE", "0,a,11,b,5"}, "0", true},
        {"opponent's chair hits", {"1,a,2,b,6"}, "0", false},
        {"opponent heals: side 1's tally drops", {"0,a,10,b,5", "1,a,1,b,40"}, "0", true},
        {"own heal cancels side 2's damage", {"1,a,12,b,3", "0,a,1,b,3"}, "0", true},
        {"opponent misses", {"1,a,21,b,0", "1,a,4,b,0"}, "0", true},
        {"fatigue and keywords", {"T0,20", "T1,40", "0,a,2,b,4", "WARNING", "DQ", "PIN", "junk"}, "0", true},
        {"unknown code", {"1,a,7,b,50", "1,a,x,b,50", "1,a,2.5,b,50"}, "0", true},
        {"pin attempts", {"0,a,5,b,TWO", "0,a,5,b,PIN"}, "0", true},
        {"opponent wins", {"0,a,10,b,12"}, "1", false},
    };
    for (const auto& c : cases) {
        MatchText t;
        t.plays = c.plays;
        t.plays.push_back("END");
        // Only the winner varies between rows. The last row has the same kind of one-sided plays
        // as a clean win and still fails, because side 1 lost.
        t.after[0] = std::string(c.winner) + ",1,-1";
        SCOPED_TRACE(c.name);
        Match m = parse(t);
        EXPECT_EQ(m.PerfectMatch, c.perfect);
        EXPECT_EQ(m.Winner, c.winner[0] == '0' ? 1 : 2);
        // The closing "END" is kept as a play line of its own, hence one more than the row lists.
        // Unknown words are kept as well.
        EXPECT_EQ(m.PlayByPlay.size(), c.plays.size() + 1);
    }
}

// Two fields are enough for fatigue, while an ordinary play without its amount is refused; the
// leading "T" makes the difference.
TEST(MatchParser, FatigueLinesAreTwoFieldPlayLines) {
    MatchText t;
    t.plays = {"T0,55", "END"};
    Match m = parse(t);
    ASSERT_EQ(m.PlayByPlay.size(), 2u);
    EXPECT_EQ(m.PlayByPlay[0], (Fields{"T0", "55"}));
}

TEST(MatchParser, MalformedTextsFail) {
    struct Case {
        const char* name;
        // Each function alters a fresh valid text, so rows cannot influence one another.
        std::function<void(MatchText&)> breakIt;
    } cases[] = {
        {"no END",
         [](MatchText& t) {
             t.plays = {"0,a,10,b,1"};
             t.after.clear();
         }},
        {"END without result lines", [](MatchText& t) { t.after = {}; }},
        {"only two lines after END",
         [](MatchText& t) {
             t.after = {"0,1,-1", "x,1,1,1~"};
         }},
        {"short wrestler line", [](MatchText& t) { t.w1.pop_back(); }},
        {"hit points not a number", [](MatchText& t) { t.w2[6] = "lots"; }},
        {"skill not a number", [](MatchText& t) { t.w1[15] = "1,5"; }},
        {"skill empty", [](MatchText& t) { t.w1[21] = ""; }},
        {"ranking not a number", [](MatchText& t) { t.w2[22] = "#4"; }},
        {"ageing penalty not a number", [](MatchText& t) { t.w1.push_back("x"); }},
        {"cryo count not a number",
         [](MatchText& t) {
             t.w1.push_back("1");
             t.w1.push_back("two");
         }},
        {"consistency penalty not a number", [](MatchText& t) { t.penalty2 = ""; }},
        {"manager card quality not a number", [](MatchText& t) { t.bonus2 = "M,gold,3,10~"; }},
        {"manager card too short", [](MatchText& t) { t.bonus2 = "M,2,3~"; }},
        {"sponsorship without value", [](MatchText& t) { t.bonus1 = "W,2,2~"; }},
        {"winner neither side", [](MatchText& t) { t.after[0] = "2,1,-1"; }},
        {"winner not a number", [](MatchText& t) { t.after[0] = "me,1,-1"; }},
        {"star change not a number", [](MatchText& t) { t.after[0] = "0,1,"; }},
        {"result line too short", [](MatchText& t) { t.after[0] = "0,1"; }},
        {"actor neither side",
         [](MatchText& t) {
             t.plays = {"2,a,10,b,5", "END"};
         }},
        {"pin attempt by no side",
         [](MatchText& t) {
             t.plays = {",a,5,b,PIN", "END"};
         }},
        {"amount not a number",
         [](MatchText& t) {
             t.plays = {"0,a,4,b,big", "END"};
         }},
        {"amount missing",
         [](MatchText& t) {
             t.plays = {"0,a,4,b", "END"};
         }},
        {"five-field pin naming nobody",
         [](MatchText& t) {
             t.plays = {"0,a,10,b,12", "PIN,,,,", "END"};
         }},
        // Numbers past the limit would overflow the whole numbers the screens make of them.
        {"consistency penalty past the limit", [](MatchText& t) { t.penalty1 = "3000000000"; }},
        {"play type past the limit",
         [](MatchText& t) {
             // 4e51 is a well-formed number, so the row fails for its size and not for its
             // spelling.
             t.plays = {"0,a,4e51,b,5", "END"};
         }},
        {"amount past the limit",
         [](MatchText& t) {
             // The limit applies to both signs; large negative amounts are refused as well.
             t.plays = {"1,a,10,b,-2e18", "END"};
         }},
        {"fatigue past the limit",
         [](MatchText& t) {
             t.plays = {"T1,1e300", "END"};
         }},
        {"winner's star change past the limit", [](MatchText& t) { t.after[0] = "0,2e18,-1"; }},
        {"loser's star change past the limit", [](MatchText& t) { t.after[0] = "0,1,-2e18"; }},
        {"fame past the limit", [](MatchText& t) { t.w2[9] = "2e18"; }},
        {"streak past the limit", [](MatchText& t) { t.w1[3] = "-9e15"; }},
        {"hit points past the limit", [](MatchText& t) { t.w1[6] = "1e10"; }},
        {"card bonus past the limit", [](MatchText& t) { t.bonus1 = "W,2,2,1e12~"; }},
        {"card quality past the limit", [](MatchText& t) { t.bonus2 = "M,3e9,3,10~"; }},
        {"bonus card credits past the limit", [](MatchText& t) { t.after[1] = "x,1,5,2e18~"; }},
        {"training entry past the limit", [](MatchText& t) { t.after[2] = "0~4e51~"; }},
        {"affinity past the limit", [](MatchText& t) { t.after[5] = "Affinity1:1e20"; }},
        {"NOPE only counts for chairs",
         [](MatchText& t) {
             t.plays = {"1,a,3,b,NOPE", "END"};
         }},
    };
    for (const auto& c : cases) {
        MatchText t;
        c.breakIt(t);
        Match m;
        // Old contents are put in on purpose. A refused text must clear them, or a caller could go
        // on to show the previous match as the new one.
        m.Winner = 2;
        m.PlayByPlay = {{"stale"}};
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseMatchText(t.text(), m));
        EXPECT_EQ(m.Winner, 0);
        EXPECT_TRUE(m.PlayByPlay.empty());
    }
}

TEST(MatchParser, ShortAndForeignTextsFail) {
    Match m;
    MatchText t;
    std::string lf = t.text();
    // Removes each "\r" and leaves the "\n". The text is otherwise valid, so its refusal shows
    // that only the full "\r\n" ends a line.
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
    for (const std::string& text :
         {std::string(), std::string("END"), std::string("a\r\nb\r\nc\r\nd\r\ne\r\nf"), lf,
          std::string("false"), std::string("\r\n\r\n\r\n\r\n\r\n\r\nEND\r\n\r\n\r\n")})
        EXPECT_FALSE(ParseMatchText(text, m)) << text;
}

TEST(MatchParser, EveryCutOffTextIsHandled) {
    // A transfer cut short can end anywhere: every prefix must parse cleanly or fail cleanly.
    MatchText t;
    // The two optional numbers are added so that cuts also fall inside and right after them.
    t.w1.push_back("5");
    t.w1.push_back("1");
    const std::string full = t.text();
    std::size_t accepted = 0;
    // Stops one short of the full length, because the whole text is not a cut one; the count below
    // allows for that.
    for (std::size_t n = 0; n < full.size(); ++n) {
        Match m;
        if (ParseMatchText(full.substr(0, n), m)) {
            ++accepted;
            EXPECT_EQ(m.PlayByPlay.back(), Fields{"END"});
        } else {
            // A refused prefix must not leave the plays it had already read.
            EXPECT_TRUE(m.PlayByPlay.empty());
        }
    }
    // Complete from the line break that ends the bonus-card line on: three lines follow "END".
    const std::size_t firstComplete = full.find("500~\r\n") + 6;
    EXPECT_EQ(accepted, full.size() - firstComplete);
}

// Under a German locale strtod() stops at the point and reads "0.5" as 0. Match texts always use a
// point, so parsing must not follow the device's language.
TEST(MatchParser, NumbersIgnoreTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale() call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // Most build machines carry no compiled locales: make one where the sources exist.
        std::string dir = testing::TempDir() + "grapple-locales";
        std::string cmd =
            "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
        // glibc looks for compiled locales in the folder named by LOCPATH. If building one fails,
        // the second attempt fails too and the test is skipped.
        if (std::system(cmd.c_str()) == 0) setenv("LOCPATH", dir.c_str(), 1);
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no comma-decimal locale available";
    }
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale really reads commas now
    Match m;
    bool ok = ParseMatchText(MatchText{}.text(), m);
    // Put back before the next assertion, which would leave the test on failure and pass the comma
    // locale on to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(ok);
    EXPECT_EQ(m.WinnerStarChange, 1.5);
    EXPECT_EQ(m.Wrestler2ConsistencyPenalty, 0.5);
}

TEST(ParseMatchTest, StoresIntoCurrentManagerAndReplacesWhole) {
    // The manager is a global that other tests may have filled, so it starts afresh here.
    CurrentManager = Manager{};
    ASSERT_TRUE(ParseMatch(MatchText{}.text()));
    ASSERT_TRUE(CurrentManager.Match);
    // Marks the stored match. Nothing in the text sets this field, so finding it unset later
    // proves that the match was replaced and not merged into.
    CurrentManager.Match->WrestlerID = 77;

    MatchText second;
    second.w1[0] = "Other Guy";
    // Has no trait lines, so the "Traits1:3~7~" of the first match would show if anything of it
    // were carried over.
    second.after = {"1,2,-2", "", ""};
    ASSERT_TRUE(ParseMatch(second.text()));
    EXPECT_EQ(CurrentManager.Match->Wrestler1.WrestlerName, "Other Guy");
    EXPECT_FALSE(CurrentManager.Match->WrestlerID);
    EXPECT_EQ(CurrentManager.Match->Winner, 2);
    EXPECT_EQ(CurrentManager.Match->Wrestler1Traits, "");

    // A malformed text leaves a fresh empty match, never the earlier one.
    CurrentManager.Match->WrestlerID = 78;
    EXPECT_FALSE(ParseMatch("garbage"));
    // The match object exists even after a refusal, so screens find an empty match instead of
    // none.
    ASSERT_TRUE(CurrentManager.Match);
    EXPECT_FALSE(CurrentManager.Match->WrestlerID);
    EXPECT_TRUE(CurrentManager.Match->PlayByPlay.empty());
    EXPECT_EQ(CurrentManager.Match->Wrestler1.WrestlerName, "");
}
