/*
 * Turns the finished matches of a bulk run into totals and one block per match, and draws both in
 * a scroll view. WorkOutWrestleAllSummary does the reckoning without drawing: it parses each match
 * text into the shared CurrentManager.Match, copies what a block needs and adds to the totals. The
 * scene runs it on BulkCompletionResponse; drawTotals then draws the totals and returns where the
 * blocks start, and drawBlock draws each match at a fixed height. One match text that cannot be
 * parsed discards the whole summary.
 */
#include "game/scenes/WrestleAllSummary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchParser.h"
#include "game/libs/MatchRules.h"
#include "game/libs/MatchStrength.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/RecruitFunctions.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

// Cuts the prefix off only when the text starts with it, so "Traits1:4~7" and "4~7" both pass
// "4~7" on. A text shorter than the prefix does not match, so substr is never asked to start
// beyond its end.
std::vector<int> traitIds(const std::string& traitText, const std::string& prefix) {
    std::string t = traitText;
    if (t.compare(0, prefix.size(), prefix) == 0) t = t.substr(prefix.size());
    return DrawableTraitIds(t, "~");
}

// Decimal figures of the middle rows; blank where a side has nothing of the kind.
std::string figureOrBlank(double v) { return v == 0 ? "" : OneDecimal(v); }

// own and opp are the texts to draw, a and b the numbers that decide. A tie goes to the own side,
// so drawBlock highlights exactly one side in each row.
SummaryComparison higherWins(const std::string& label, std::string own, std::string opp, double a, double b) {
    return {label, std::move(own), std::move(opp), a >= b};
}
// The mirror image, for figures where less is better: age 22 beats 25, and a tie again goes to the
// own side.
SummaryComparison lowerWins(const std::string& label, std::string own, std::string opp, double a, double b) {
    return {label, std::move(own), std::move(opp), a <= b};
}

// Takes the match as non-const because it also stores the CardBonuses of both sides in it. The
// order of the rows matters to drawBlock, which places the trait icons by row number.
std::vector<SummaryComparison> comparisonRows(Match& m) {
    const MatchWrestler& a = m.Wrestler1;
    const MatchWrestler& b = m.Wrestler2;
    const StrengthFigure fa = MatchSideStrength(m, 1);
    const StrengthFigure fb = MatchSideStrength(m, 2);
    m.Wrestler1.CardBonuses = fa.CardBonuses;
    m.Wrestler2.CardBonuses = fb.CardBonuses;

    // These figures arrive as text. The rows print the text where it can be shown as it is and use
    // the numbers for the comparison.
    const double aw = MatchTextNumber(a.Wins), al = MatchTextNumber(a.Losses);
    const double bw = MatchTextNumber(b.Wins), bl = MatchTextNumber(b.Losses);
    const double arp = MatchTextNumber(a.RatingPoints), brp = MatchTextNumber(b.RatingPoints);
    const FormFigure formA = WorkOutForm(a.Results, MatchTextNumber(a.Streak), true);
    const FormFigure formB = WorkOutForm(b.Results, MatchTextNumber(b.Streak), false);

    std::vector<SummaryComparison> rows;
    rows.push_back(lowerWins("Age", a.Age, b.Age, MatchTextNumber(a.Age), MatchTextNumber(b.Age)));
    rows.push_back(
        higherWins("Fame", std::to_string(FameFigure(arp)), std::to_string(FameFigure(brp)), arp, brp));
    rows.push_back(lowerWins("World Rank", "#" + NumberText(a.Ranking), "#" + NumberText(b.Ranking),
                             a.Ranking, b.Ranking));
    // The 0.01 keeps the division defined for a record of 0 - 0, which scores 0. It also puts the
    // longer of two unbeaten records ahead: 10 - 0 gives about 0.999 and 1 - 0 about 0.990.
    rows.push_back(higherWins("Record", a.Wins + " - " + a.Losses, b.Wins + " - " + b.Losses,
                              aw / (aw + al + 0.01), bw / (bw + bl + 0.01)));
    rows.push_back(higherWins("Last 10", formA.Text, formB.Text, formA.Score, formB.Score));
    rows.push_back(higherWins("Skill Average", OneDecimal(fa.BaseAverage), OneDecimal(fb.BaseAverage),
                              fa.BaseAverage, fb.BaseAverage));
    // When both figures are 0 both texts are blank, so the tie that goes to the own side is not
    // seen.
    rows.push_back(higherWins("Bonuses", figureOrBlank(fa.CardBonus), figureOrBlank(fb.CardBonus),
                              fa.CardBonus, fb.CardBonus));
    rows.push_back(
        higherWins("Traits", figureOrBlank(fa.Traits), figureOrBlank(fb.Traits), fa.Traits, fb.Traits));
    // This is row index 8, the one the trait icons are level with; a row inserted above it has to
    // be matched by the 8 in drawBlock.
    rows.push_back(higherWins("Affinity", figureOrBlank(fa.Affinity), figureOrBlank(fb.Affinity), fa.Affinity,
                              fb.Affinity));
    // drawBlock recognises this row by the exact label "TOTAL" and draws it larger.
    rows.push_back(
        higherWins("TOTAL", OneDecimal(fa.Adjusted), OneDecimal(fb.Adjusted), fa.Adjusted, fb.Adjusted));
    return rows;
}

}  // namespace

// Wrestler1 is taken as the player's side throughout, so a Winner of 1 is a win and any other
// value counts as a loss. Each call overwrites CurrentManager.Match.
WrestleAllSummaryData WorkOutWrestleAllSummary(const std::vector<MatchResult>& results) {
    WrestleAllSummaryData d;
    for (const MatchResult& result : results) {
        if (!ParseMatch(result.MatchDetails) || !CurrentManager.Match) {
            // Returns a fresh object, so no totals from the matches already counted reach the
            // caller along with the Malformed mark.
            WrestleAllSummaryData bad;
            bad.Malformed = true;
            return bad;
        }
        // Refers to the shared match that the next pass parses anew, which is why the block takes
        // copies and keeps no reference.
        Match& m = *CurrentManager.Match;
        WrestleAllMatchBlock block;
        // Has to run before the two copies below, because it writes CardBonuses into the wrestlers
        // that are copied.
        block.Rows = comparisonRows(m);
        block.Own = m.Wrestler1;
        block.Opponent = m.Wrestler2;
        block.Won = m.Winner == 1;
        // A clean match counts only when it was won, so a perfect block is also a won one.
        block.Perfect = block.Won && CleanMatch(m.PerfectMatch, m.Wrestler1);
        block.OwnTraits = traitIds(m.Wrestler1Traits, "Traits1:");
        block.OpponentTraits = traitIds(m.Wrestler2Traits, "Traits2:");
        const std::string& name = m.Wrestler1.WrestlerName;

        if (block.Won) {
            ++d.Wins;
            // Win credits follow from the wrestler's fame, and a perfect win adds 100 on top. A
            // lost match earns neither.
            block.Credits = rules::WinCredits(MatchTextNumber(m.Wrestler1.RatingPoints));
            if (block.Perfect) {
                block.Credits += 100;
                d.CreditBonuses.push_back(name + " +100 credits");
            }
        } else {
            ++d.Losses;
        }
        // Credits from bonus cards are added to the total further down and not to the block, which
        // shows them in a slot of their own. With 50 win credits, a perfect match and a card worth
        // 20, the block reads 150 and the total grows by 170.
        d.Credits += block.Credits;
        block.FameChange = FameFigure(block.Won ? m.WinnerStarChange : m.LoserStarChange);

        // Each entry is comma-separated text, with the quality in field 1, the type in field 2 and
        // the value in field 3, counting from 0. So "9,3,2,15" becomes a gold sponsorship listed
        // as +15%.
        for (const std::string& entry : m.BonusCards) {
            std::vector<std::string> f = split(entry, ",");
            SummarySlot slot;
            if (f.size() >= 4) {
                slot.Quality = f[1];
                slot.Value = f[3];
                const std::string& type = f[2];
                if (type == "1") {
                    slot.kind = SummarySlot::Kind::Recovery;
                } else if (type == "2") {
                    slot.kind = SummarySlot::Kind::Sponsorship;
                    d.Sponsorships.push_back(name + " +" + slot.Value + "%");
                } else if (type == "3") {
                    slot.kind = SummarySlot::Kind::MatchBonus;
                    d.MatchBonuses.push_back(name + " +" + slot.Value + "%");
                } else if (type == "4") {
                    slot.kind = SummarySlot::Kind::AntiAging;
                    d.AntiAging.push_back(name);
                } else if (type == "5") {
                    slot.kind = SummarySlot::Kind::Credits;
                    d.CreditBonuses.push_back(name + " +" + slot.Value + " credits");
                    // The value is text and may hold a fraction; llround takes it to the nearest
                    // whole number, with halves going away from zero, so 12.5 adds 13.
                    d.Credits += (long long)std::llround(MatchTextNumber(slot.Value));
                }
            }
            // Runs for short entries and other types too. Such a slot keeps its default kind and
            // still takes a place in the bar.
            block.Slots.push_back(slot);
        }

        // The counts are indexed from 0 while GetSkillName numbers the skills from 1, hence the i
        // + 1. Skills without an improvement get neither a slot nor a line in the totals.
        const std::array<int, 12> counts = CountTrainingImprovements(m.Wrestler1TrainingBonus);
        for (int i = 0; i < 12; ++i) {
            if (counts[size_t(i)] == 0) continue;
            SummarySlot slot;
            slot.kind = SummarySlot::Kind::Training;
            slot.Skill = GetSkillName(i + 1).value_or("");
            slot.Count = counts[size_t(i)];
            block.Slots.push_back(slot);
            d.Training.push_back(name + " +" + std::to_string(slot.Count) + " " + slot.Skill);
        }
        // The block is moved, so it must not be read after this point.
        d.Blocks.push_back(std::move(block));
    }
    return d;
}

namespace {

using GroupPtr = std::shared_ptr<eng::Group>;

constexpr const eng::Color& kWhite = Palette::White;
constexpr const eng::Color& kGrey = Palette::Grey;
constexpr const eng::Color& kYellow = Palette::Gold;
constexpr const eng::Color& kGreen = Palette::Green;
constexpr const eng::Color& kRed = Palette::Red;
constexpr const eng::Color& kBlack = Palette::Black;

// drawBlock lays its contents out for this height and onCreate steps by it, so both rely on the
// one value. kSlotSpacing is the widest spacing of the slots, used while they fit.
constexpr double kContentWidth = 590;
constexpr double kBlockHeight = 320;
constexpr double kSlotSpacing = 80;

// An unknown quality gives an empty path, which drawSlot takes as a sign to draw the label without
// a card behind it.
std::string qualityCard(const std::string& quality) {
    if (quality == "1") return "images/SponsorBronze.png";
    if (quality == "2") return "images/SponsorSilver.png";
    if (quality == "3") return "images/SponsorGold.png";
    if (quality == "4") return "images/SponsorDiamond.png";
    return "";
}

class WrestleAllSummaryScene : public GameScene {
  private:
    void onCreate() override {
        GUIModule::SetupBackground(view());

        // Measured from yMin and yMax, so the panel and the scroll view inside it grow with the
        // height of the screen.
        const double panelTop = yMin + 82;
        const double panelBottom = yMax - 168;
        SlicePanel panel(620, panelBottom - panelTop, 320, (panelTop + panelBottom) / 2, "Grey");
        panel.create(view());

        GUIModule::DrawRectangle(320, yMin + 42, 440, 62, 14, {0.4f, 0.4f, 0.4f, 1}, 2, {0.7f, 0.7f, 0.7f, 1},
                                 view());
        GUIModule::EmbossedLine(view(), "Match Summaries", 320, yMin + 42, 34, kWhite, eng::TextAlign::Center,
                                420);

        eng::ScrollView::Options options;
        options.width = float(kContentWidth);
        // The view starts 14 below the panel's top and is 28 shorter, which leaves the same 14 at
        // the bottom.
        options.height = float(panelBottom - panelTop - 28);
        options.vertical = true;
        options.horizontal = false;
        options.hasBackground = false;
        scroll_ = eng::ScrollView::create(options);
        scroll_->x = float(320 - kContentWidth / 2);
        scroll_->y = float(panelTop + 14);
        view()->insert(scroll_);

        GUIModule::DisplayRoundButton(view(), "Next", "NEXT", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended) goTo(scene::GameMainMenu);
                                      });

        // Used when there is no response, so the calculation runs on an empty list and the pointer
        // is not dereferenced.
        static const std::vector<MatchResult> none;
        const WrestleAllSummaryData d =
            WorkOutWrestleAllSummary(BulkCompletionResponse ? *BulkCompletionResponse : none);
        if (d.Malformed) {
            // A match text we cannot read: the reload from the splash brings the account back whole.
            showServerError();
            return;
        }
        double y = drawTotals(d);
        for (const WrestleAllMatchBlock& block : d.Blocks) {
            drawBlock(block, y);
            y += kBlockHeight;
        }
        // Set last, when y has run past the final block: with no sections the blocks start at 104,
        // so two of them give a height of 744.
        scroll_->setContentSize(float(kContentWidth), float(y));
    }

    GroupPtr content() const { return scroll_->content(); }

    // Returns where the first match block begins.
    double drawTotals(const WrestleAllSummaryData& d) {
        const double cx = kContentWidth / 2;
        auto g = content();
        GUIModule::EmbossedLine(g,
                                std::to_string(d.Wins) + " Wins and " + std::to_string(d.Losses) + " Losses",
                                cx, 30, 28, kWhite);
        GUIModule::EmbossedLine(g, std::to_string(d.Credits) + " Credits Earned", cx, 66, 26, kYellow);
        // The height of the lowest line so far. The lambda moves it on by 50 for a heading and by
        // 30 for each line.
        double last = 66;
        auto section = [&](const std::string& heading, const eng::Color& colour,
                           const std::vector<std::string>& lines) {
            // A section without lines draws no heading and takes up no room.
            if (lines.empty()) return;
            last += 50;
            GUIModule::EmbossedLine(g, heading, cx, last, 24, colour, eng::TextAlign::Center,
                                    kContentWidth - 20);
            for (const std::string& line : lines) {
                last += 30;
                GUIModule::EmbossedLine(g, line, cx, last, 20, kWhite, eng::TextAlign::Center,
                                        kContentWidth - 20);
            }
        };
        section("Anti Aging Experienced By", kYellow, d.AntiAging);
        section("Training Improvements", kYellow, d.Training);
        section("Sponsorships Earned", kGrey, d.Sponsorships);
        section("Single Match Bonuses Earned", kGrey, d.MatchBonuses);
        section("Credit Bonuses Earned", kGrey, d.CreditBonuses);
        // One section with two lines has its heading at 116 and its lines at 146 and 176, so the
        // first block starts at 214.
        return last + 60 - 22;  // blocks are laid out from their top edge
    }

    void drawBlock(const WrestleAllMatchBlock& b, double top) {
        // Everything in the block hangs in this group, so the coordinates below count from the
        // block's own top edge.
        auto g = eng::Group::create();
        g->y = float(top);
        content()->insert(g);
        const double W = kContentWidth, cx = W / 2;

        // 306 high and centred in 320, which leaves 7 free above and below, so neighbouring blocks
        // stand 14 apart.
        GUIModule::DrawRectangle(cx, kBlockHeight / 2, W - 6, kBlockHeight - 14, 12, {0, 0, 0, 0.35f}, 1,
                                 {0.5f, 0.5f, 0.5f, 0.8f}, g);

        // Names and result.
        GUIModule::EmbossedLine(g, b.Own.WrestlerName, 14, 24, 20, kWhite, eng::TextAlign::Left, 220);
        GUIModule::EmbossedLine(g, b.Opponent.WrestlerName, W - 14, 24, 20, kWhite, eng::TextAlign::Right,
                                220);
        GUIModule::EmbossedLine(g, b.Won ? (b.Perfect ? "PERFECT" : "WIN") : "LOSS", cx, 24, 24,
                                b.Won ? kGreen : kRed);

        // Portraits; the loser's eyes are shut for good.
        auto portrait = [&](const MatchWrestler& w, double x, bool lost) {
            SlicePanel frame(134, 134, x, 116, "Blue");
            frame.create(g);
            // The picture gets a group of its own, already moved to the middle of the frame, so it
            // needs no coordinates itself.
            auto holder = eng::Group::create();
            holder->x = float(x);
            holder->y = 116;
            g->insert(holder);
            WrestlerPicture picture(120, 120, w.Picture, false, false);
            picture.create(holder);
            if (lost) picture.closeEyes(0);
        };
        portrait(b.Own, 80, !b.Won);
        portrait(b.Opponent, W - 80, b.Won);

        // Comparison rows.
        const double ownX = 200, oppX = W - 200, rowTop = 50, rowStep = 21.5;
        for (size_t i = 0; i < b.Rows.size(); ++i) {
            const SummaryComparison& r = b.Rows[i];
            const double y = rowTop + double(i) * rowStep;
            const bool total = r.Label == "TOTAL";
            const double size = total ? 19 : 16;
            GUIModule::EmbossedLine(g, r.Label, cx, y, total ? 17 : 15, total ? kWhite : kGrey,
                                    eng::TextAlign::Center, 110);
            auto own = GUIModule::EmbossedLine(g, r.Own, ownX, y, size, r.OwnBetter ? kYellow : kWhite,
                                               eng::TextAlign::Center, 96);
            auto opp = GUIModule::EmbossedLine(g, r.Opponent, oppX, y, size, r.OwnBetter ? kWhite : kYellow,
                                               eng::TextAlign::Center, 96);
            // Side and label together, such as "Own.Age", give each figure in the block its own
            // name.
            own->name = "Own." + r.Label;
            opp->name = "Opponent." + r.Label;
        }

        // Trait icons, level with the Affinity row, from each outer edge inwards.
        const double traitY = rowTop + 8 * rowStep;
        // The tap callbacks belong to objects inside the view. A strong pointer in them would make
        // the view keep itself alive, so they hold a weak one and do nothing once it is gone.
        std::weak_ptr<eng::Group> weakView = view();
        auto traits = [&](const std::vector<int>& ids, double startX, double step) {
            for (size_t i = 0; i < ids.size(); ++i) {
                const double x = startX + double(i) * step;
                auto square = GUIModule::DrawRectangle(x, traitY, 40, 40, 6, kWhite, 0, kBlack, g);
                auto icon = GUIModule::DisplayImage(TraitImage(ids[i]), 34, 34, x, traitY, g);
                auto open = [weakView](const eng::TapEvent&) {
                    if (auto v = weakView.lock()) TraitPopup().create(v);
                    return true;
                };
                // The square is 40 wide and the icon 34, so both listen and a tap on the rim opens
                // the popup as well.
                square->addTapListener(open);
                icon->addTapListener(open);
            }
        };
        // The own icons stand at 28, 98, 168 and so on; the opponent's negative step puts his at
        // 562, 492, 422.
        traits(b.OwnTraits, 28, 70);
        traits(b.OpponentTraits, W - 28, -70);

        // Results bar.
        const double barY = 288;
        GUIModule::DrawRectangle(cx, barY, W - 20, 44, 6,
                                 b.Won ? eng::Color{0, 0.32f, 0.05f, 1} : eng::Color{0.38f, 0.02f, 0.02f, 1},
                                 0, kBlack, g);
        GUIModule::DisplayImage("images/SimpleCoin.png", 26, 26, 28, barY, g);
        GUIModule::EmbossedLine(g, std::to_string(b.Credits), 46, barY, 18, kWhite, eng::TextAlign::Left, 60);
        GUIModule::DisplayImage("images/LittleStar.png", 26, 26, 116, barY, g);
        GUIModule::EmbossedLine(g, std::to_string(b.FameChange), 134, barY, 18, kWhite, eng::TextAlign::Left,
                                50);

        const size_t n = b.Slots.size();
        // Leaves 350 for the slots. Five need 320 and keep the spacing of 80; eight close up to
        // 350 / 7 = 50, with the last one at 560. The test for n > 1 avoids dividing by zero for a
        // single slot.
        const double first = 210, room = W - 30 - first;
        // Crowded bars close up so that every slot stays inside the block.
        const double step = n > 1 ? std::min(kSlotSpacing, room / double(n - 1)) : kSlotSpacing;
        for (size_t i = 0; i < n; ++i) drawSlot(g, b.Slots[i], first + double(i) * step, barY);
    }

    void drawSlot(const GroupPtr& g, const SummarySlot& s, double x, double y) {
        using K = SummarySlot::Kind;
        // Sponsorships and match bonuses share this card and differ only in the overlay image laid
        // over the sponsorship.
        auto smallCard = [&](const std::string& label, bool overlay) {
            const std::string bg = qualityCard(s.Quality);
            if (!bg.empty()) GUIModule::DisplayImage(bg, 34, 38, x, y, g);
            if (overlay) GUIModule::DisplayImage("images/SponsorOverlay.png", 34, 38, x, y, g);
            GUIModule::DisplayEmbossedText({.text = label,
                                            .x = x,
                                            .y = y,
                                            .fontSize = 14,
                                            .color = kBlack,
                                            .maxWidth = 30,
                                            .DisplayGroup = g,
                                            .strokeColor = kWhite});
        };
        switch (s.kind) {
            case K::Empty:
                break;
            case K::Recovery:
                GUIModule::DisplayImage("images/Recovery.png", 16, 38, x, y, g);
                break;
            case K::Sponsorship:
                smallCard(s.Value, true);
                break;
            case K::MatchBonus:
                smallCard(s.Value, false);
                break;
            case K::AntiAging: {
                // Uses the diamond card whatever the slot's Quality says, and marks it with a
                // fixed text in place of a value.
                GUIModule::DisplayImage("images/SponsorDiamond.png", 34, 38, x, y, g);
                GUIModule::DisplayEmbossedText({.text = "AA",
                                                .x = x,
                                                .y = y,
                                                .fontSize = 14,
                                                .color = kBlack,
                                                .DisplayGroup = g,
                                                .strokeColor = kWhite});
                break;
            }
            case K::Credits:
                GUIModule::DisplayImage("images/SimpleCoin.png", 20, 20, x, y - 8, g);
                GUIModule::EmbossedLine(g, s.Value, x, y + 11, 12, kWhite, eng::TextAlign::Center, 70);
                break;
            case K::Training:
                // The file name is built from the skill name, so the names GetSkillName returns
                // and the names of the icon images have to agree.
                GUIModule::DisplayImage("images/SkillIcon" + s.Skill + ".png", 30, 30, x - 14, y, g);
                GUIModule::EmbossedLine(g, "x" + std::to_string(s.Count), x + 4, y, 16, kYellow,
                                        eng::TextAlign::Left, 40);
                break;
        }
    }

    // Created in onCreate before the first drawing call, because content() uses it without a test
    // for null.
    std::shared_ptr<eng::ScrollView> scroll_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_WrestleAllSummary() {
    return std::make_unique<WrestleAllSummaryScene>();
}

}  // namespace game
