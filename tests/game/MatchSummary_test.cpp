// The match summary: its figures after a fresh match and after a replay, the reward rows, and
// the view with DONE back to the hub.
#include "game/classes/MatchSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using namespace game;
using game::testing::GameTester;

namespace {

// A match as the screen keeps it: own wrestler `wins`-`losses` with `rating` before the match.
Match keptMatch(const std::string& wins, const std::string& losses, const std::string& rating,
                const std::string& opponentRating = "30", int winner = 1) {
    Match m;
    m.Wrestler1.WrestlerName = "Iron Mike Vale";
    m.Wrestler1.Wins = wins;
    m.Wrestler1.Losses = losses;
    m.Wrestler1.RatingPoints = rating;
    m.Wrestler2.WrestlerName = "The Wall";
    m.Wrestler2.RatingPoints = opponentRating;
    m.Winner = winner;
    m.WrestlerID = 101;
    return m;
}

Manager reloadedWith(int ranking, int wins, double rating, int managerRanking) {
    Manager mgr;
    mgr.Ranking = managerRanking;
    auto w = std::make_shared<Wrestler>();
    w->WrestlerID = 101;
    w->Ranking = ranking;
    w->Wins = wins;
    w->RatingPoints = rating;
    auto other = std::make_shared<Wrestler>();
    other->WrestlerID = 102;
    other->Wins = 999;
    mgr.Wrestlers = {other, w};
    return mgr;
}

void expectRow(const MatchSummaryRow& row, const std::string& value, int arrow, const std::string& change) {
    EXPECT_EQ(row.Value, value);
    EXPECT_EQ(row.Arrow, arrow);
    EXPECT_EQ(row.Change, change);
}

}  // namespace

TEST(MatchSummaryValues, AfterAFreshMatchTheReloadedWrestlerAndManagerGiveTheRows) {
    MatchSummaryInput in;
    in.Match = keptMatch("12", "3", "25.5");
    in.WrestlerRankingBefore = 50;
    in.ManagerRankingBefore = 9;
    in.OpponentDamageDealt = 14;

    // A win (Wins went up) that moved him up and added half a rating point: shown as 10.
    MatchSummaryValues v = WorkOutMatchSummary(in, reloadedWith(40, 13, 26.0, 7));
    expectRow(v.WorldRanking, "40", 1, "10");
    expectRow(v.Fame, "260", 1, "10");
    expectRow(v.Credits, "20", 0, "");
    ASSERT_TRUE(v.ManagerRanking);
    expectRow(*v.ManagerRanking, "7", 1, "2");

    // A loss: the ranking and fame fall, nothing is earned.
    v = WorkOutMatchSummary(in, reloadedWith(55, 12, 23.0, 12));
    expectRow(v.WorldRanking, "55", -1, "5");
    expectRow(v.Fame, "230", -1, "25");
    expectRow(v.Credits, "0", 0, "");
    expectRow(*v.ManagerRanking, "12", -1, "3");

    // Nothing moved: no arrows.
    v = WorkOutMatchSummary(in, reloadedWith(50, 12, 25.5, 9));
    expectRow(v.WorldRanking, "50", 0, "");
    expectRow(v.Fame, "255", 0, "");
    expectRow(*v.ManagerRanking, "9", 0, "");
}

TEST(MatchSummaryValues, TheLargestFiguresTheTextAndTheRepliesMayCarryStillFit) {
    // A match text takes figures up to 1e9, a reply up to 1e15; ten times either is exact.
    MatchSummaryInput in;
    in.Match = keptMatch("12", "3", "1000000000", "-1000000000");
    MatchSummaryValues v = WorkOutMatchSummary(in, reloadedWith(40, 13, 1e15, 7));
    expectRow(v.Fame, "10000000000000000", 1, "9999990000000000");
    v = WorkOutMatchSummary(in, reloadedWith(40, 13, -1e15, 7));
    expectRow(v.Fame, "-10000000000000000", -1, "10000010000000000");
    in.Replay = true;
    v = WorkOutMatchSummary(in, Manager{});
    expectRow(v.Fame, "10000000010", 1, "10");
}

TEST(MatchSummaryValues, AWinEarnsByTheFameHeHadBeforeTheMatch) {
    struct Case {
        std::string rating;
        std::string credits;
    };
    for (const Case& c : std::vector<Case>{{"59.9", "50"},
                                           {"60", "100"},
                                           {"75", "100"},
                                           {"30", "50"},
                                           {"29.99", "20"},
                                           {"10", "20"},
                                           {"9.9", "5"},
                                           {"0", "5"}}) {
        SCOPED_TRACE(c.rating);
        MatchSummaryInput in;
        in.Match = keptMatch("2", "1", c.rating);
        in.OpponentDamageDealt = 3;
        EXPECT_EQ(WorkOutMatchSummary(in, reloadedWith(10, 3, 70, 1)).Credits.Value, c.credits);
        in.Replay = true;  // a replayed win earns the same
        EXPECT_EQ(WorkOutMatchSummary(in, Manager{}).Credits.Value, c.credits);
    }
}

TEST(MatchSummaryValues, ACleanMatchAddsAHundredWhateverTheResultButOnlyWithFiveMatchesBehindHim) {
    struct Case {
        std::string wins, losses;
        double damage;
        int winsAfter;
        std::string credits;
    };
    const std::vector<Case> cases = {
        {"3", "2", 0, 3, "0 + 100"},   // a loss in which the opponent dealt no net damage
        {"3", "2", 0, 4, "20 + 100"},  // a flawless win
        {"3", "1", 0, 4, "20"},        // only four matches before this one
        {"3", "2", -2, 4, "20"},       // a recovery left the tally below zero
        {"3", "2", 1, 4, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins + "-" + c.losses + " damage " + std::to_string(c.damage));
        MatchSummaryInput in;
        in.Match = keptMatch(c.wins, c.losses, "15");
        in.OpponentDamageDealt = c.damage;
        EXPECT_EQ(WorkOutMatchSummary(in, reloadedWith(10, c.winsAfter, 16, 1)).Credits.Value, c.credits);
    }
}

TEST(MatchSummaryValues, AReplayEstimatesTheFameChangeAndShowsNoManagerRanking) {
    MatchSummaryInput in;
    in.Replay = true;
    in.WrestlerRankingBefore = 80;
    in.PostMatchRanking = 71;
    in.OpponentDamageDealt = 5;
    // The reloaded record plays no part in a replay.
    const Manager unrelated = reloadedWith(1, 500, 99, 1);

    // A win over a far more famous wrestler: c = sqrt(56 - 20) = 6.
    in.Match = keptMatch("8", "4", "20", "56", 1);
    MatchSummaryValues v = WorkOutMatchSummary(in, unrelated);
    expectRow(v.WorldRanking, "71", 1, "9");
    expectRow(v.Fame, "260", 1, "60");
    expectRow(v.Credits, "20", 0, "");
    EXPECT_FALSE(v.ManagerRanking);

    // A loss to a more famous wrestler costs the least: c = 1.
    in.Match = keptMatch("8", "4", "30", "40", 2);
    in.PostMatchRanking = 90;
    v = WorkOutMatchSummary(in, unrelated);
    expectRow(v.WorldRanking, "90", -1, "10");
    expectRow(v.Fame, "290", -1, "10");
    expectRow(v.Credits, "0", 0, "");

    // A loss to a lesser wrestler: c = sqrt(50 - 41) = 3; a win over a lesser one: c = 1.
    in.Match = keptMatch("8", "4", "50", "41", 2);
    expectRow(WorkOutMatchSummary(in, unrelated).Fame, "470", -1, "30");
    in.Match = keptMatch("8", "4", "50", "41", 1);
    expectRow(WorkOutMatchSummary(in, unrelated).Fame, "510", 1, "10");
}

TEST(MatchSummaryValues, AWrestlerMissingFromTheReloadShowsTheMatchWithNothingMoved) {
    MatchSummaryInput in;
    in.Match = keptMatch("12", "3", "25.5");
    in.WrestlerRankingBefore = 50;
    in.ManagerRankingBefore = 9;
    in.OpponentDamageDealt = 2;
    Manager reloaded = reloadedWith(40, 13, 26, 8);
    reloaded.Wrestlers.pop_back();
    const MatchSummaryValues v = WorkOutMatchSummary(in, reloaded);
    expectRow(v.WorldRanking, "50", 0, "");
    expectRow(v.Fame, "255", 0, "");
    expectRow(v.Credits, "20", 0, "");
    ASSERT_TRUE(v.ManagerRanking);
    expectRow(*v.ManagerRanking, "8", 1, "1");
}

TEST(MatchSummaryRewards, ARowTooLongForTheScreenShrinksUntilEveryCardCanBeTurned) {
    // Four cards still fit a 640-wide screen at full size; five or more improved skills would
    // run off it. Each case: the visible width and the number of improved skills.
    for (auto [width, skills] :
         std::vector<std::pair<double, int>>{{640, 4}, {640, 5}, {640, 12}, {720, 5}}) {
        SCOPED_TRACE(std::to_string(int(width)) + " wide, " + std::to_string(skills) + " cards");
        Match m;
        for (int i = 0; i < skills; ++i) m.Wrestler1TrainingBonus.push_back(std::to_string(i));
        const auto cards = MatchRewardCards(m, width);
        ASSERT_EQ(cards.size(), size_t(1 + skills));
        std::vector<RewardCardPlace> row(cards.begin() + 1, cards.end());
        const double left = 320 - width / 2, right = 320 + width / 2;
        for (size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(i);
            const double half = 74 * row[i].Scale;
            EXPECT_GE(row[i].x - half, left);
            EXPECT_LE(row[i].x + half, right);
            if (i > 0) {
                EXPECT_GE(row[i].x - row[i - 1].x, 2 * half);  // side by side, never stacked
            }
        }
        EXPECT_NEAR((row.front().x + row.back().x) / 2, 320, 1e-9);
        if (skills <= 4) {
            EXPECT_EQ(row.front().Scale, 1.0);
            EXPECT_DOUBLE_EQ(row[1].x - row[0].x, 160);
        } else {
            EXPECT_LT(row.front().Scale, 1.0);
        }
        EXPECT_EQ(cards[0].Scale, 1.0);  // the lone "No Bonus" card keeps its size
    }
}

TEST(MatchSummaryRewards, CardsStandCentredInTwoRowsWithTheirCodesFromTheMatch) {
    struct Case {
        std::vector<std::string> bonus, training;
        // x, y, type, quality, params, stack per card
        std::vector<std::tuple<double, double, std::string, std::string, std::string, int>> cards;
    };
    const std::vector<Case> cases = {
        {{}, {}, {{320, 480, "-1", "0", "0", 1}, {320, 660, "-2", "0", "0", 1}}},
        {{"x,2,3,10", "x,1,5,250"},
         {"4", "4", "0", "4"},
         {{240, 480, "3", "2", "10", 1},
          {400, 480, "5", "1", "250", 1},
          {240, 660, "0", "1", "0", 1},
          {400, 660, "0", "1", "4", 3}}},
        {{"a,4,2,15", "b,3,1,0", "c,4,4,0"},
         {"11"},
         {{160, 480, "2", "4", "15", 1},
          {320, 480, "1", "3", "0", 1},
          {480, 480, "4", "4", "0", 1},
          {320, 660, "0", "1", "11", 1}}},
        // Indexes that name no skill, and entries too short to be a card, are left out.
        {{"x,2"}, {"12", "-1", "abc", "2"}, {{320, 480, "-1", "0", "0", 1}, {320, 660, "0", "1", "2", 1}}},
    };
    for (const Case& c : cases) {
        Match m;
        m.BonusCards = c.bonus;
        m.Wrestler1TrainingBonus = c.training;
        const auto cards = MatchRewardCards(m);
        ASSERT_EQ(cards.size(), c.cards.size());
        for (size_t i = 0; i < cards.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [x, y, type, quality, params, stack] = c.cards[i];
            EXPECT_DOUBLE_EQ(cards[i].x, x);
            EXPECT_DOUBLE_EQ(cards[i].y, y);
            EXPECT_EQ(cards[i].CardType, type);
            EXPECT_EQ(cards[i].CardQuality, quality);
            EXPECT_EQ(cards[i].CardParams, params);
            EXPECT_EQ(cards[i].StackAmount, stack);
        }
    }
}

namespace {

// A stand-in for the match screen: shows the summary over its view as NEXT would.
MatchSummaryInput gInput;
class SummaryHostScene : public eng::Scene {
  public:
    void create(eng::Group& view) override { ShowMatchSummary(view, gInput); }
};

std::vector<std::shared_ptr<eng::Image>> cardBacks(const eng::Group& g) {
    std::vector<std::shared_ptr<eng::Image>> out;
    for (const auto& c : g.children()) {
        if (c->kind() == eng::ObjectKind::Group) {
            auto inner = cardBacks(static_cast<const eng::Group&>(*c));
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (c->kind() == eng::ObjectKind::Image &&
                   static_cast<const eng::Image&>(*c).path() == "images/SponsorUnknown.png") {
            out.push_back(std::static_pointer_cast<eng::Image>(c));
        }
    }
    return out;
}

struct SummaryScreen : ::testing::Test {
    GameTester t;
    WrestlerPtr kept;

    void open(bool replay, std::vector<std::string> training = {"8", "8", "0"}) {
        t.loadToHub(game::testing::SampleManagerReply());
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        // The copy the match screen kept before the reload replaced the records.
        kept = std::make_shared<Wrestler>(*CurrentManager.Wrestlers.at(1));
        kept->Wins = 10;
        gInput = {};
        gInput.Match = keptMatch("10", "5", "12.0");
        gInput.Match.BonusCards = {"x,2,2,10", "x,1,5,250"};
        gInput.Match.Wrestler1TrainingBonus = std::move(training);
        gInput.CurrentWrestler = kept;
        gInput.WrestlerRankingBefore = 60;
        gInput.ManagerRankingBefore = 45;
        gInput.Replay = replay;
        gInput.PostMatchRanking = 66;
        CurrentManager.CurrentWrestler = nullptr;
        t.app().scenes().registerScene("scenes.SummaryHost",
                                       [] { return std::make_unique<SummaryHostScene>(); });
        OpenScene("scenes.SummaryHost", eng::SceneEffect::None, 0);
        t.pump(100);
        ASSERT_EQ(t.scene(), "scenes.SummaryHost");
    }
};

}  // namespace

TEST_F(SummaryScreen, AfterAFreshMatchShowsTheReloadedFiguresAndDoneGoesHomeWithTheWrestler) {
    open(false);
    // The sample record's second wrestler: ranked 57, 11 wins, 13.5 rating points; manager 42.
    for (const char* s : {"Match Summary", "World Ranking", "57", "Fame      ", "135", "15", "Credits Earned",
                          "20 + 100", "Manager Ranking", "42", "DONE"})
        EXPECT_TRUE(t.findText(s)) << s;
    EXPECT_EQ(t.tester().findTexts("3").size(), 2u);  // both rankings rose by three
    EXPECT_TRUE(t.findImage("images/LittleStar.png"));
    EXPECT_TRUE(t.findImage("images/SimpleCoin.png"));

    // Two bonus cards and two improved skills lie face down; each turns over at a touch.
    auto view = t.app().scenes().currentScene()->view();
    auto backs = cardBacks(*view);
    ASSERT_EQ(backs.size(), 4u);
    t.tester().screenshot("/tmp/matchC/summary-face-down.png");
    for (auto& back : backs) t.tester().touch(back, eng::TouchPhase::Began);
    for (const char* s : {"SPONSOR", "+10%", "250", "+ Power", "x2", "+ Aerial"})
        EXPECT_TRUE(t.findText(s)) << s;
    t.tester().screenshot("/tmp/matchC/summary-fresh.png");

    // The help icon opens its panel.
    ASSERT_TRUE(t.tapImage("images/Help.png"));
    t.pump(50);
    EXPECT_TRUE(t.findText("Match Summary Help"));
}

TEST_F(SummaryScreen, DoneRestoresTheKeptWrestlerAndOpensTheHubOnHim) {
    open(false);
    ASSERT_TRUE(t.tapImage("images/ButtonCircleNext.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(CurrentManager.CurrentWrestler, kept);
}

TEST_F(SummaryScreen, AReplayShowsItsOwnFiguresAndNoManagerRanking) {
    open(true);
    // R1 12 over R2 30: c = sqrt(18); ranking 66 after, 60 before.
    for (const char* s : {"66", "6", "162", "42", "20 + 100"}) EXPECT_TRUE(t.findText(s)) << s;
    EXPECT_FALSE(t.findText("Manager Ranking"));
    EXPECT_TRUE(t.findImage("images/DownArrow.png"));
    t.tester().screenshot("/tmp/matchC/summary-replay.png");
}

TEST_F(SummaryScreen, ManyImprovedSkillsStayOnScreenAndEachTurnsOverAtATouch) {
    open(false, {"0", "1", "2", "3", "4", "5", "6"});
    auto view = t.app().scenes().currentScene()->view();
    auto backs = cardBacks(*view);
    ASSERT_EQ(backs.size(), 9u);  // two bonus cards and seven skills
    for (auto& back : backs) {
        const eng::Bounds b = back->contentBounds();
        EXPECT_GE(b.xMin, xMin);
        EXPECT_LE(b.xMax, xMax);
        // Through the real hit test at its centre: no neighbour lies over it.
        EXPECT_TRUE(t.tester().touch(back, eng::TouchPhase::Began));
    }
    for (const char* s :
         {"+ Aerial", "+ Agility", "+ Charisma", "+ Consistency", "+ Defense", "+ Endurance", "+ Finishing"})
        EXPECT_TRUE(t.findText(s)) << s;
    t.tester().screenshot("/tmp/qa2/summary-seven-skills.png");
}
