/*
 * Turns a finished match into the figures and reward cards of the summary and draws them over the
 * match screen. WorkOutMatchSummary and MatchRewardCards only compute, and ShowMatchSummary draws
 * what they return. A replay derives its figures from the kept match alone, while a fresh match
 * compares the kept match, which holds the values from before it, with the reloaded manager
 * record. ShowMatchSummary therefore has to run after the reload has filled CurrentManager.
 * Leaving through DONE puts the kept wrestler back into CurrentManager before the hub opens.
 */
#include "game/classes/MatchSummary.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObject.h"
#include "game/classes/MysteryBonusCard.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchRules.h"
#include "game/libs/MatchStrength.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"

namespace game {

namespace {

// At full size neighbouring cards stand 12 apart (160 - 148) and the two rows 14 apart (660 - 480
// - 166). MysteryBonusCard scales its texts by height over 166, so a different height here also
// changes their size.
constexpr double kCardWidth = 148;
constexpr double kCardHeight = 166;
constexpr double kCardSpacing = 160;
constexpr double kBonusRowY = 480;
constexpr double kTrainingRowY = 660;
constexpr double kRowMargin = 4;  // between the outer cards and the screen's edges

// A ranking row: a smaller number is the better ranking.
MatchSummaryRow rankingRow(int after, int before) {
    // An equal ranking keeps this state: arrow 0 and no change text. Going from 15 to 12 gives
    // "12", arrow 1 and "3", since the smaller number is the gain.
    MatchSummaryRow row{std::to_string(after), 0, ""};
    if (after < before) {
        row.Arrow = 1;
        row.Change = std::to_string(before - after);
    } else if (after > before) {
        row.Arrow = -1;
        row.Change = std::to_string(after - before);
    }
    return row;
}

// The perfect-match bonus is appended as text and not added to the sum, so 20 credits for a win
// read "20 + 100". A match that was not won starts from 0.
MatchSummaryRow creditsRow(bool won, double ratingPoints, bool clean) {
    std::string text = std::to_string(won ? rules::WinCredits(ratingPoints) : 0);
    if (clean) text += " + 100";
    return {text, 0, ""};
}

// Returns a pointer borrowed from the reloaded record, good only while its list keeps that
// wrestler. A match without a wrestler id, or an id the list no longer has, gives null, which the
// caller treats as a case of its own.
const Wrestler* reloadedWrestler(const Match& match, const Manager& reloaded) {
    if (!match.WrestlerID) return nullptr;
    for (const WrestlerPtr& w : reloaded.Wrestlers)
        if (w && w->WrestlerID == match.WrestlerID) return w.get();
    return nullptr;
}

// Each comma ends one page, and neighbouring literals without a comma join into a single page. The
// credit amounts are written out here and not taken from the rules, so a change to the rules needs
// a change to this text too.
std::vector<std::string> helpPages() {
    return {
        "The Match Summary shows your wrestler's new World Ranking and his Fame after the match.",
        "A win earns credits by your wrestler's Fame: 600 and more earns 100 credits, 300 and more 50, "
        "100 and more 20, and less than 100 earns 5. ~ A perfect match, finished at full health, earns "
        "100 credits more.",
        "Manager Ranking is your own new world ranking as a manager.",
        "A win may bring bonuses, more often for a wrestler with a high Charisma skill: sponsorships, "
        "which he keeps for as long as he keeps winning, single-use match bonuses, coin bonuses that "
        "give you credits, and the rarest of all, anti-aging, which takes two years off his age.",
        "The instant recovery bonus lets your wrestler wrestle again at once. A high Recovery skill "
        "makes it more likely.",
        "Training improvements are shown under the bonuses. They are as likely after a loss as after a "
        "win, and depend on your wrestler's hidden potential and on your Trainer staff.",
    };
}

using GroupPtr = std::shared_ptr<eng::Group>;

// Label box on the left, value to its right, and the arrow with the change where it moved.
void drawRow(const GroupPtr& g, double y, const std::string& label, const MatchSummaryRow& row,
             bool withCoin = false, bool withStar = false) {
    const double boxX = 165, boxW = 270, boxH = 46;
    GUIModule::DrawRectangle(boxX, y, boxW, boxH, 8, Palette::GreyPanelFill, 2, Palette::GreyPanelEdge, g);
    GUIModule::DisplayEmbossedText(
        {.text = label, .x = boxX, .y = y, .fontSize = 22, .maxWidth = boxW - 16, .DisplayGroup = g});
    // The label ends in extra blanks that reserve room for the star. With the whole label 100 wide
    // and "Fame " 60, the text starts at 165 - 50 = 115 and the star is centred at 115 + 60 + 20 =
    // 195. The measuring size has to stay equal to the label's font size of 22.
    if (withStar) {
        // The star stands in the blanks after "Fame".
        const double whole = eng::measureText("Lato-Bold", 22, label).width;
        const double word = eng::measureText("Lato-Bold", 22, "Fame ").width;
        const double left = boxX - whole / 2;
        GUIModule::DisplayImage("images/LittleStar.png", 26, 26, left + word + (whole - word) / 2, y - 1, g);
    }

    double valueX = 320;
    // The coin takes 320 to 352, so the value moves to 360 and stays 8 clear of it.
    if (withCoin) {
        GUIModule::DisplayImage("images/SimpleCoin.png", 32, 32, valueX + 16, y, g);
        valueX += 40;
    }
    GUIModule::DisplayEmbossedText({.text = row.Value,
                                    .x = valueX,
                                    .y = y,
                                    .fontSize = 24,
                                    .maxWidth = 150,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = g});
    // A change text without an arrow is not drawn.
    if (row.Arrow != 0) {
        const double arrowX = 520;
        GUIModule::DisplayImage(row.Arrow > 0 ? "images/UpArrow.png" : "images/DownArrow.png", 26, 30, arrowX,
                                y, g);
        GUIModule::DisplayEmbossedText({.text = row.Change,
                                        .x = arrowX + 20,
                                        .y = y,
                                        .fontSize = 20,
                                        .align = eng::TextAlign::Left,
                                        .DisplayGroup = g});
    }
}

}  // namespace

MatchSummaryValues WorkOutMatchSummary(const MatchSummaryInput& input, const Manager& reloaded) {
    const Match& m = input.Match;
    // These come from the match's text fields and date from before the match, which is what lets
    // the reloaded record be compared with them below.
    const double wins = MatchTextNumber(m.Wrestler1.Wins);
    const double r1 = MatchTextNumber(m.Wrestler1.RatingPoints);
    const bool clean = CleanMatch(input.OpponentDamageDealt == 0, m.Wrestler1);

    MatchSummaryValues v;
    if (input.Replay) {
        const double r2 = MatchTextNumber(m.Wrestler2.RatingPoints);
        v.WorldRanking = rankingRow(input.PostMatchRanking, input.WrestlerRankingBefore);
        const bool won = m.Winner == 1;
        // The replayed fame moves by 1 unless the result was an upset, when it moves by the square
        // root of the rating gap, never less than 1. A win with 100 points against 500 gives
        // sqrt(400) = 20, so the row shows the figure for 120. The same win with 500 against 100
        // gives 1.
        double c = 1;
        if (won && r1 < r2) c = std::max(1.0, std::sqrt(r2 - r1));
        if (!won && r1 > r2) c = std::max(1.0, std::sqrt(r1 - r2));
        v.Fame = {std::to_string(FameFigure(won ? r1 + c : r1 - c)), won ? 1 : -1,
                  std::to_string(FameFigure(c))};
        v.Credits = creditsRow(won, r1, clean);
        // ManagerRanking stays empty on this path, and so its row is not drawn.
        return v;
    }

    if (const Wrestler* w = reloadedWrestler(m, reloaded)) {
        v.WorldRanking = rankingRow(w->Ranking, input.WrestlerRankingBefore);
        v.Fame.Value = std::to_string(FameFigure(w->RatingPoints));
        // Equal points leave the row without an arrow. Otherwise the change shown is at least 10,
        // even where the figure for the real difference is smaller, so it need not equal the gap
        // between the old and the new value.
        if (w->RatingPoints > r1) {
            v.Fame.Arrow = 1;
            v.Fame.Change = std::to_string(std::max(10LL, FameFigure(w->RatingPoints - r1)));
        } else if (w->RatingPoints < r1) {
            v.Fame.Arrow = -1;
            v.Fame.Change = std::to_string(std::max(10LL, FameFigure(r1 - w->RatingPoints)));
        }
        // The win is recognised by the reloaded win count having grown past the one from before
        // the match. The credits go by r1, the rating he entered with, not by his new one.
        v.Credits = creditsRow(w->Wins > wins, r1, clean);
    } else {
        // The reload no longer lists him (fired or retired meanwhile): show the match's own
        // outcome with nothing moved rather than figures of another wrestler.
        v.WorldRanking = {std::to_string(input.WrestlerRankingBefore), 0, ""};
        v.Fame = {std::to_string(FameFigure(r1)), 0, ""};
        v.Credits = creditsRow(m.Winner == 1, r1, clean);
    }
    // Both fresh cases reach this line, so the manager's row appears even when the wrestler is
    // gone.
    v.ManagerRanking = rankingRow(reloaded.Ranking, input.ManagerRankingBefore);
    return v;
}

std::vector<RewardCardPlace> MatchRewardCards(const Match& match, double rowWidth) {
    if (rowWidth <= 0) rowWidth = xMax - xMin;
    std::vector<RewardCardPlace> bonus;
    for (const std::string& entry : match.BonusCards) {
        // Of the comma-separated fields the third is the card type, the second the quality and the
        // fourth the parameter; the first is not used. "7,2,5,100" becomes a card of type 5,
        // quality 2 and parameter 100.
        std::vector<std::string> f = split(entry, ",");
        if (f.size() < 4) continue;  // not a card the summary can show
        bonus.push_back({0, kBonusRowY, f[2], f[1], f[3], 1});
    }
    // Each row gets a placeholder card when it has nothing to show, so neither is ever empty when
    // it is placed.
    if (bonus.empty()) bonus.push_back({0, kBonusRowY, "-1", "0", "0", 1});

    std::vector<RewardCardPlace> training;
    // Repeated improvements of one skill share a card: a count of 3 at index 4 gives a single card
    // with parameter "4" and stack 3.
    const std::array<int, 12> counts = CountTrainingImprovements(match.Wrestler1TrainingBonus);
    for (int i = 0; i < 12; ++i)
        if (counts[size_t(i)] > 0)
            training.push_back({0, kTrainingRowY, "0", "1", std::to_string(i), counts[size_t(i)]});
    if (training.empty()) training.push_back({0, kTrainingRowY, "-2", "0", "0", 1});

    // A strong trainer can improve many skills at once; past four cards the row would run off
    // the screen, where no card can be turned.
    const double room = rowWidth - 2 * kRowMargin;
    // Centres a row on 320 and shrinks it only when it is too long. Five cards span 4 * 160 + 148
    // = 788; in a width of 640 the room is 632, so the scale is about 0.802, the first card's
    // centre about 63 and its left edge 4. Three cards keep scale 1 and stand at 160, 320 and 480.
    // Each row gets its own scale.
    auto place = [room](std::vector<RewardCardPlace>& row) {
        const double n = double(row.size());
        const double span = (n - 1) * kCardSpacing + kCardWidth;
        const double scale = span > room ? room / span : 1.0;
        for (size_t i = 0; i < row.size(); ++i) {
            row[i].x = 320 + (double(i + 1) - (n + 1) / 2) * kCardSpacing * scale;
            row[i].Scale = scale;
        }
    };
    place(bonus);
    place(training);
    bonus.insert(bonus.end(), training.begin(), training.end());
    return bonus;
}

void ShowMatchSummary(eng::Group& viewRef, const MatchSummaryInput& input) {
    // Needs a view already owned by a shared_ptr, since shared_from_this throws otherwise.
    auto view = std::static_pointer_cast<eng::Group>(viewRef.shared_from_this());
    auto g = eng::Group::create();
    g->name = "MatchSummary";
    view->insert(g);

    // Goes in before everything else of the summary, so that the cards and the button lie above
    // it.
    GUIModule::DrawModalBlocker(g, 0.8);

    for (const RewardCardPlace& c : MatchRewardCards(input.Match)) {
        // The card object ends with each pass of the loop. What it drew stays in the group, which
        // also holds the state the reveal needs.
        MysteryBonusCard card(c.x, c.y, kCardWidth * c.Scale, kCardHeight * c.Scale, c.CardType,
                              c.CardQuality, c.CardParams, c.StackAmount);
        card.create(g);
    }

    GUIModule::DrawRectangle(300, yMin + 48, 440, 66, 10, {0.4f, 0.4f, 0.4f, 1}, 2, Palette::GreyPanelEdge,
                             g);
    GUIModule::DisplayEmbossedText({.text = "Match Summary",
                                    .x = 300,
                                    .y = yMin + 48,
                                    .fontSize = 36,
                                    .maxWidth = 420,
                                    .DisplayGroup = g});
    GUIModule::DisplayHelpIcon(g, "Match Summary Help", helpPages(), 560, yMin + 48, g);

    const MatchSummaryValues v = WorkOutMatchSummary(input, CurrentManager);
    drawRow(g, yMin + 140, "World Ranking", v.WorldRanking);
    drawRow(g, yMin + 200, "Fame      ", v.Fame, false, true);
    drawRow(g, yMin + 260, "Credits Earned", v.Credits, true);
    if (v.ManagerRanking) drawRow(g, yMin + 320, "Manager Ranking", *v.ManagerRanking);

    // The button's listener outlives this call, so it captures its own shared pointer and not the
    // input reference.
    WrestlerPtr kept = input.CurrentWrestler;
    GUIModule::DisplayRoundButton(g, "Next", "DONE", 320, [kept](const eng::TouchEvent& e) {
        if (e.phase != eng::TouchPhase::Ended) return;
        CurrentManager.CurrentWrestler = kept;
        OpenScene(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
    });
}

}  // namespace game
