/*
 * Takes the player from the setup screen to the match with one server request. The wrestler's own
 * column is drawn at once, while the opponent's waits behind a spinner until onCompleted has
 * parsed the answer into CurrentManager.Match. Both record types are first turned into a Column,
 * so one routine draws either side. Strength figures come in two steps, because the traits are
 * known only from the match; showMatch therefore completes the own side as well as drawing the
 * other. A failed answer shows the server error, and the answer -3 shows a notice with a way back.
 */
#include "game/scenes/GetMatchup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/time/Runtime.h"
#include "game/classes/BonusCard.h"
#include "game/classes/ResultsGraphic.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchParser.h"
#include "game/libs/MatchStrength.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/RecruitFunctions.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/WrestlingMatch.h"

namespace game {

namespace {

constexpr const eng::Color& kGrey = Palette::LabelGrey;
constexpr const eng::Color& kWhite = Palette::White;

// Column centres: own wrestler, labels, opponent.
constexpr double kOwnX = 170, kLabelX = 320, kOpponentX = 470;

// Row heights, from the top of the visible screen.
constexpr double kNameY = 92, kManagerY = 120, kPanelY = 248;
// These heights are shared by drawLabels and the value rows, so a label and its two figures move
// together.
constexpr double kAgeY = 392, kFameY = 422, kRankY = 452, kRecordY = 482, kLast10Y = 512;
// The gap around kCardsY is wider than the usual 30 because the card faces are 83 high.
constexpr double kBaseY = 542, kBonusesY = 572, kCardsY = 627, kAffinityY = 694, kTraitsY = 724,
                 kAdjustedY = 764;

std::string upper(std::string s) {
    // toupper is defined only for unsigned char values and EOF, and a plain char may be negative,
    // hence the cast.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What one column shows, whichever side it is.
struct Column {
    // Decides the column's x, the outer edge for the trait icons, the side of the streak count and
    // whose details a tap opens.
    bool own = true;
    std::string name, managerName, picture;
    std::string age, fame, rank, record;
    // One character per circle in the strip; drawColumn centres it for ten at the most.
    std::string results;
    // May be negative, so drawColumn tests its size without the sign.
    double streak = 0;
    std::array<Card, 3> cards;  // sponsorship, wrestler bonus, manager card
    std::vector<int> traits;
};

class GetMatchupScene : public GameScene {
  private:
    // The own column needs nothing from the server, so it is complete except for traits and total
    // before the request goes out.
    void onCreate() override {
        standardFrame(
            {.helpTitle = "Get Matchup Help",
             .helpPages = {
                 "Here your wrestler meets his opponent head to head. Each side shows the wrestler's "
                 "record, his recent form, his skill average and the bonuses he brings to this match.",
                 "The figures include every bonus used for this match: sponsorship, wrestler and "
                 "manager bonuses, affinity and traits. The Adjusted Skill Average adds them all up.",
                 "Tap your opponent's picture to find out more about him."}});
        drawLabels();
        // The match screen comes next, most of the time, once the match is known.
        PreloadMatchPictures();

        // Held for the whole visit, so the request, the figures and the details popup all speak of
        // the same wrestler.
        wrestler_ = CurrentManager.CurrentWrestler;
        if (wrestler_) {
            ownFigure_ = OwnStrengthBeforeMatch(*wrestler_, CurrentManager);
            // Written to the record itself, because openDetails hands that same record to the
            // popup.
            wrestler_->CardBonuses = ownFigure_.CardBonuses;
            drawColumn(ownColumn(*wrestler_));
            // False leaves out the traits and adjusted rows; showMatch draws them later.
            drawFigureRows(kOwnX, ownFigure_, false);
        }

        // Stands where the opponent's portrait will come. The handle is kept so that showMatch can
        // take it away.
        spinner_ = GUIModule::ShowBusyOverlay(view(), "Finding Worthy Opponent...", 0, kOpponentX,
                                              yMin + kPanelY - 20);

        // The match is asked 200 ms after opening; leaving before then asks nothing, and a poll
        // of an earlier visit that ends meanwhile is not this screen's answer.
        request([this] { return sendRequest(); }, [this](const Outcome& o) { onCompleted(o); }, 200);

        // Created after the own column so that popups lie above it. What showMatch inserts later
        // would cover it, so the layer is raised again there.
        popupLayer_ = eng::Group::create();
        view()->insert(popupLayer_);
    }

    // Taken by the match screen if it opened; otherwise no longer held apart.
    void onDestroy() override { ReleaseMatchPictures(); }

    // Reads the three chosen cards from wrestler_ when the request is sent, not when the screen
    // opens.
    Answer sendRequest() {
        if (!wrestler_) {
            // Nothing to ask a match for: the record this screen relies on is gone.
            showServerError();
            return {};
        }
        return WrestlerLookingForMatch(wrestler_->CurrentSponsorshipID, wrestler_->WrestlerCard,
                                       wrestler_->ManagerCard);
    }

    // Each test guards the next step: the request must have succeeded, the ID must be positive,
    // the history must hold match text and that text must parse. Only then may showMatch run,
    // since it uses CurrentManager.Match without a test of its own.
    void onCompleted(const Outcome& o) {
        if (o.failed) return fail();
        const double answer = MatchTextNumber(CurrentManager.LookingForMatchID.value_or(""));
        // Must come before the test for a positive number, which would turn this case into a plain
        // server error.
        if (answer == -3) return showRingNotice();
        // Written as a negation so that a NaN fails too, along with zero and the other negative
        // numbers.
        if (!(answer > 0)) return fail();
        const auto& result = CurrentManager.LastMatchHistory;
        if (!result || result->MatchDetails.empty()) return fail();
        if (!ParseMatch(result->MatchDetails) || !CurrentManager.Match) return fail();
        // Set after the parse, so the ID from the history record is the one that stands.
        CurrentManager.Match->WrestlerID = result->WrestlerID;
        showMatch();
    }

    void fail() { showServerError(); }

    void drawLabels() {
        struct Label {
            const char* text;
            double y;
        };
        const Label labels[] = {
            {"Age", kAgeY},         {"Fame", kFameY},         {"World Rank", kRankY},
            {"Record", kRecordY},   {"Last 10", kLast10Y},    {"Base Skill Average", kBaseY},
            {"Bonuses", kBonusesY}, {"Affinity", kAffinityY}, {"Traits", kTraitsY}};
        for (const Label& l : labels)
            GUIModule::DisplayText({.text = l.text,
                                    .x = kLabelX,
                                    .y = yMin + l.y,
                                    .fontSize = 17,
                                    .color = kGrey,
                                    .maxWidth = 150,
                                    .DisplayGroup = view()});
        // Apart from the table above because it is larger, white and wider than the other labels.
        GUIModule::DisplayText({.text = "Adjusted Skill Average",
                                .x = kLabelX,
                                .y = yMin + kAdjustedY,
                                .fontSize = 18,
                                .color = kWhite,
                                .maxWidth = 180,
                                .DisplayGroup = view()});
    }

    // Builds the column from the live record, whose age, wins and losses are numbers;
    // opponentColumn gets most of the same facts as text.
    Column ownColumn(const Wrestler& w) const {
        Column c;
        c.own = true;
        c.name = w.WrestlerName;
        c.managerName = CurrentManager.ManagerName;
        c.picture = w.Picture;
        // With Age 30 and CryoCount 2 this reads "32  (feels 30)"; with a count of zero just "30".
        c.age = w.CryoCount > 0
                    ? std::to_string(w.Age + w.CryoCount) + "  (feels " + std::to_string(w.Age) + ")"
                    : std::to_string(w.Age);
        // Cut down, not rounded: 12.37 points give 123.
        c.fame = NumberText(std::floor(w.RatingPoints * 10));
        c.rank = "#" + std::to_string(GetRankingString(w.Ranking));
        c.record = std::to_string(w.Wins) + " - " + std::to_string(w.Losses);
        c.results = w.Results;
        c.streak = w.Streak;
        // The order must match Column::cards, since drawColumn places the cards by index and
        // treats the first one differently.
        c.cards = {GetCurrentSponsorship(w), GetCurrentSelectedCard(w, w.WrestlerCard),
                   GetCurrentSelectedManagerCard(w.ManagerCard)};
        c.traits = DrawableTraitIds(w.Traits.value_or(""), ",");
        return c;
    }

    // Needs only the parsed match, so it is static. Its results must have the same form as those
    // of ownColumn, because drawColumn does not tell the two apart except by the own flag.
    static Column opponentColumn(const Match& m) {
        const MatchWrestler& w = m.Wrestler2;
        Column c;
        c.own = false;
        c.name = w.WrestlerName;
        c.managerName = w.ManagerName;
        c.picture = w.Picture;
        // Age is text here and has to become a number before the count can be added; the "feels"
        // part uses the text as it came.
        c.age = w.CryoCount > 0 ? NumberText(MatchTextNumber(w.Age) + w.CryoCount) + "  (feels " + w.Age + ")"
                                : w.Age;
        c.fame = NumberText(std::floor(MatchTextNumber(w.RatingPoints) * 10));
        c.rank = "#" + NumberText(GetRankingString(w.Ranking));
        c.record = w.Wins + " - " + w.Losses;
        c.results = w.Results;
        c.streak = MatchTextNumber(w.Streak);
        c.cards = {m.Wrestler2SponsorshipCard, m.Wrestler2WrestlerCard, m.Wrestler2ManagerCard};
        std::string traits = m.Wrestler2Traits;
        // Drops the eight characters of the tag only when they stand at the start: "Traits2:4~9"
        // becomes "4~9". The opponent's list is split at "~", the own one at a comma.
        if (traits.rfind("Traits2:", 0) == 0) traits.erase(0, 8);
        c.traits = DrawableTraitIds(traits, "~");
        return c;
    }

    // Adds a new text on each call and replaces nothing, so a row may be drawn only once per side.
    void value(double x, double y, const std::string& text, double size = 20) {
        GUIModule::DisplayText({.text = text,
                                .x = x,
                                .y = yMin + y,
                                .fontSize = size,
                                .color = kWhite,
                                .maxWidth = 230,
                                .DisplayGroup = view()});
    }

    // Draws everything but the strength figures, for either side. The column passed in may be a
    // temporary, so nothing that outlives this call may refer to it.
    void drawColumn(const Column& c) {
        const double x = c.own ? kOwnX : kOpponentX;
        GUIModule::DisplayEmbossedText({.text = upper(c.name),
                                        .x = x,
                                        .y = yMin + kNameY,
                                        .fontSize = 26,
                                        .maxWidth = 270,
                                        .DisplayGroup = view()});
        GUIModule::DisplayText({.text = c.managerName,
                                .x = x,
                                .y = yMin + kManagerY,
                                .fontSize = 17,
                                .color = kGrey,
                                .maxWidth = 250,
                                .DisplayGroup = view()});

        SlicePanel panel(232, 232, x, yMin + kPanelY, "Blue");
        panel.create(view());
        // Sits at the panel's centre, so the picture and its tap area can both use 0, 0.
        auto holder = eng::Group::create();
        holder->x = float(x);
        holder->y = float(yMin + kPanelY);
        view()->insert(holder);
        auto picture = std::make_unique<WrestlerPicture>(220, 220, c.picture, false, true);
        picture->create(holder);
        pictures_.push_back(std::move(picture));
        // The whole panel takes the tap, so a bald spot of the portrait is no dead zone.
        auto tapArea = GUIModule::DrawRectangle(0, 0, 232, 232, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, holder);
        // The rectangle is fully transparent, so it is told expressly to take taps.
        tapArea->isHitTestable = true;
        // Copied because the listener runs long after the column is gone.
        const bool own = c.own;
        tapArea->addTapListener([this, own](const eng::TapEvent& e) {
            // The further taps of a double tap are swallowed, so they don't open a second popup.
            if (e.numTaps != 1) return true;
            openDetails(own);
            return true;
        });

        value(x, kAgeY, c.age);
        value(x, kFameY, c.fame);
        value(x, kRankY, c.rank);
        value(x, kRecordY, c.record);
        if (!c.results.empty()) {
            // The strip runs right from its first circle; centre up to ten of them.
            const int shown = int(std::min<size_t>(c.results.size(), 10));
            // Circles stand 20 apart, so half the span is 10 for each one after the first. Ten
            // circles around x 170 start at 80 and end at 260.
            const double first = x - 10.0 * (shown - 1);
            ResultsGraphic strip(c.results, int(c.streak));
            strip.create(view());
            strip.DisplayGroup->x = float(first);
            strip.DisplayGroup->y = float(yMin + kLast10Y);
            if (std::fabs(c.streak) > 9) {
                // The count goes on the outer side of the strip. With ten circles the own one ends
                // at 80 - 16 = 64, and the opponent's starts at 380 + 180 + 16 = 576.
                const double edge = c.own ? first - 16 : first + 20.0 * (shown - 1) + 16;
                GUIModule::DisplayText({.text = "x" + NumberText(c.streak),
                                        .x = edge,
                                        .y = yMin + kLast10Y,
                                        .fontSize = 16,
                                        .color = kWhite,
                                        .align = c.own ? eng::TextAlign::Right : eng::TextAlign::Left,
                                        .DisplayGroup = view()});
            }
        }

        for (int i = 0; i < 3; ++i) {
            const Card& card = c.cards[size_t(i)];
            // Centres lie at x - 80, x and x + 80; faces 74 wide leave a gap of 6.
            BonusCard face(x + (i - 1) * 80.0, yMin + kCardsY, 74, 83, i == 0 ? 10 : 0, 22, card.CardType,
                           card.CardQuality, card.Params, 0);
            face.create(view());
        }

        // Trait icons down the screen's outer edge, from beside the portrait down: the name and
        // manager lines above it may run out that far.
        const double iconX = c.own ? xMin + 29 : xMax - 29;
        // Icons start at 248 - 83 = 165 below the top and step by 75, which leaves 25 between
        // squares of 50.
        double iconY = yMin + kPanelY - 83;
        for (int trait : c.traits) {
            auto icon = eng::Group::create();
            icon->x = float(iconX);
            icon->y = float(iconY);
            view()->insert(icon);
            auto square = GUIModule::DrawRectangle(0, 0, 50, 50, 8, kWhite, 0, kWhite, icon);
            GUIModule::DisplayImage(TraitImage(trait), 42, 42, 0, 0, icon);
            // The legend is the same for every icon, so the listener does not capture the trait.
            square->addTapListener([this](const eng::TapEvent&) {
                TraitPopup legend;
                legend.create(view());
                return true;
            });
            iconY += 75;
        }
    }

    // Base average, card bonus and affinity; traits and the total only once the match is known.
    void drawFigureRows(double x, const StrengthFigure& f, bool complete) {
        value(x, kBaseY, OneDecimal(f.BaseAverage));
        value(x, kBonusesY, OneDecimal(f.CardBonus, true));
        value(x, kAffinityY, OneDecimal(f.Affinity, true));
        if (complete) drawTotals(x, f);
    }

    // Separate from drawFigureRows so that showMatch can add these two rows to the own column
    // without drawing the first three again on top of themselves.
    void drawTotals(double x, const StrengthFigure& f) {
        value(x, kTraitsY, OneDecimal(f.Traits, true));
        GUIModule::DisplayEmbossedText({.text = OneDecimal(f.Adjusted),
                                        .x = x,
                                        .y = yMin + kAdjustedY,
                                        .fontSize = 32,
                                        .color = {1, 0.86f, 0.2f, 1},
                                        .DisplayGroup = view()});
    }

    // Runs once the match is parsed. The spinner goes first, since the opponent's column takes its
    // place.
    void showMatch() {
        Match& m = *CurrentManager.Match;
        if (spinner_) spinner_->removeSelf();
        spinner_.reset();

        StrengthFigure opponent = MatchSideStrength(m, 2);
        // Stored in the match before any tap can come, because openDetails builds the opponent's
        // record from it.
        m.Wrestler2.CardBonuses = opponent.CardBonuses;
        drawColumn(opponentColumn(m));
        drawFigureRows(kOpponentX, opponent, true);

        if (wrestler_) {
            // Works on a copy, so ownFigure_ stays the figure without traits.
            StrengthFigure own = ownFigure_;
            own.Traits = TraitAdjustment(m.Wrestler1Traits);
            // The total made before the match lacks the traits, so they are added here: 61.5 with
            // traits of 2 becomes 63.5.
            own.Adjusted += own.Traits;
            drawTotals(kOwnX, own);
        }

        // Created only here, so this button can't lead to the match screen before a match is
        // there.
        auto wrestle = GUIModule::DisplayButtonWidget("images/ButtonCircleMatches.png",
                                                      "images/ButtonCircleMatches.png", 120, 120, 320,
                                                      yMax - 100, view(), [this](const eng::TouchEvent& e) {
                                                          if (e.phase == eng::TouchPhase::Ended)
                                                              goTo(scene::WrestlingMatch);
                                                      });
        GUIModule::growAndShrinkForever(wrestle, 1, 0.9, 600, false);
        GUIModule::DisplayEmbossedText(
            {.text = "WRESTLE", .x = 320, .y = yMax - 30, .fontSize = 18, .DisplayGroup = view()});

        // The opponent's column and the button were inserted after this layer; without the raise
        // they would cover a popup.
        popupLayer_->DisplayObject::toFront();
    }

    // Inserted after the popup layer, so it also covers details opened during the wait. The
    // spinner is left running beneath the blocker.
    void showRingNotice() {
        auto notice = eng::Group::create();
        view()->insert(notice);
        GUIModule::DrawModalBlocker(notice, 0.9);
        SlicePanel panel(580, 330, 320, yMin + 480, "Grey");
        panel.create(notice);
        const char* const lines[] = {"Your wrestler is waiting for a match but",
                                     "there may be some issues with the ring.", "Please check back later."};
        double y = yMin + 370;
        for (const char* line : lines) {
            GUIModule::DisplayEmbossedText(
                {.text = line, .x = 320, .y = y, .fontSize = 24, .maxWidth = 530, .DisplayGroup = notice});
            y += 36;
        }
        GUIModule::DisplayButtonWidget("images/ButtonCircleBack.png", "images/ButtonCircleBackDown.png", 100,
                                       100, 320, yMin + 545, notice, [this](const eng::TouchEvent& e) {
                                           if (e.phase == eng::TouchPhase::Ended) goTo(scene::GameMainMenu);
                                       });
        GUIModule::DisplayEmbossedText(
            {.text = "BACK", .x = 320, .y = yMin + 610, .fontSize = 18, .DisplayGroup = notice});
    }

    // The opponent's panel exists only after showMatch, so a match left from an earlier visit
    // can't be opened by a tap during the wait.
    void openDetails(bool own) {
        if (own) {
            if (!wrestler_) return;
            // The popup is given only the wrestler, so the manager's name has to travel on the
            // record.
            wrestler_->ManagerName = CurrentManager.ManagerName;
            WrestlerDetailPopup::Open(wrestler_, false, {}, popupLayer_);
        } else if (CurrentManager.Match) {
            // The popup takes a Wrestler, so the opponent's side of the match is converted first.
            WrestlerDetailPopup::Open(OpponentAsWrestler(*CurrentManager.Match), false, {}, popupLayer_);
        }
    }

    std::shared_ptr<eng::Group> popupLayer_;
    // Set only while the answer is awaited.
    std::shared_ptr<eng::Group> spinner_;
    WrestlerPtr wrestler_;
    // Figured before the match, without traits; showMatch completes a copy.
    StrengthFigure ownFigure_;
    // One for each drawn column, held as long as the scene.
    std::vector<std::unique_ptr<WrestlerPicture>> pictures_;
};

}  // namespace

// The class is hidden in the unnamed namespace, so other files create the scene through this
// function.
std::unique_ptr<eng::Scene> MakeScene_GetMatchup() { return std::make_unique<GetMatchupScene>(); }

}  // namespace game
