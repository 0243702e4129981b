/*
 * Shows a finished match on a ring screen and then leads to its summary. The scene makes one
 * MatchScreen node per visit, whose build() copies the hand-off from CurrentManager, draws the
 * stage, collects the parts that move in a MatchStage and gives them to a MatchPlayback. After a
 * fresh match the playback and the reload of the manager record run side by side, and the NEXT
 * button waits for both; endReached and reloadArrived are the flags where they meet. The hand-off
 * has to be copied before the reload starts. Leaving drops the playback and the screen, then stops
 * the crowd and resumes the music.
 */
#include "game/scenes/WrestlingMatch.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/classes/HelpPanel.h"
#include "game/classes/MatchHitPointBar.h"
#include "game/classes/MatchSummary.h"
#include "game/classes/ResultsGraphic.h"
#include "game/classes/SmokyBackground.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Node.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/sounds.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

// The crowd loop and the cheering that replaces it share this channel, so the one stop in leave()
// silences whichever of them is playing.
constexpr int kCrowdChannel = 2;
// The ring and its ropes: the stage's largest pictures.
constexpr const char* kRing = "images/Ring2.jpg";
constexpr const char* kRopes = "images/Ring3.png";

constexpr const eng::Color& kLightGrey = Palette::LightGrey;

// Weak, so CurrentMatchPlayback() can hand the playback out without this variable keeping it alive
// after leave() has let it go.
std::weak_ptr<MatchPlayback> gPlayback;

// Built on the first call and kept, so each opening of the help reads the same list.
const std::vector<std::string>& MatchHelpPages() {
    static const std::vector<std::string> pages = {
        "There are three playback speeds: regular, double and maximum. Pick one at any time with "
        "the buttons at the bottom of the ring. ~ The speed changes only how fast the match is "
        "shown: the outcome was settled before the bell.",
        "The match clock stands under the ring, between the two wrestlers. ~ The bar below it shows "
        "each wrestler's remaining health: red is what is left, grey what has been lost.",
        "The Charisma row is each wrestler's total bonus, in percent, from his sponsorship, his "
        "wrestler card and his manager's card.",
        "The Consistency row is the penalty for poor Consistency, or for the opponent's scouting.",
        "The Endurance row is the fatigue penalty. It grows as the match goes on, and more slowly "
        "for a wrestler with a good Endurance skill.",
    };
    return pages;
}

// Everything the screen keeps and draws for one visit: a node in the screen's view, so nothing
// of it runs once the screen begins to leave.
struct MatchScreen : Node {
    // Copies of the hand-off: the background reload empties CurrentManager as it starts.
    Match match;
    WrestlerPtr wrestler;
    // Both "before" rankings are read in build(), ahead of the reload, because the record holds
    // newer figures by the time the summary opens.
    int wrestlerRankingBefore = 0;
    int managerRankingBefore = 0;
    bool replay = false;
    // Filled for a replay; stays 0 after a fresh match.
    int postMatchRanking = 0;

    // True from the start for a replay, otherwise set when the reload answers without a server
    // error. The scene's back key stays blocked until then.
    bool reloadArrived = false;
    bool endReached = false;
    // Set once by showNext(), which several paths can reach; it keeps a second button from being
    // drawn.
    bool nextShown = false;
    // Set only while the match is over and the reload is still awaited; onReload() takes a
    // non-null value as the sign that NEXT is due at once.
    std::shared_ptr<eng::Group> waitingOverlay;

    std::shared_ptr<MatchPlayback> playback;
    std::shared_ptr<MatchHitPointBar> hitPointBar;
    // Kept here so that the picture objects outlive drawStage(), where they are made.
    std::vector<std::unique_ptr<WrestlerPicture>> pictures;
    // Indexed by speed. The plain and the selected picture of a button lie on the same spot, and
    // one of the two is visible.
    std::shared_ptr<eng::Image> speedPlain[3], speedSelected[3];
    eng::SoundHandle cheering = 0;

    // Where the screen draws: the node itself, while it is live.
    std::shared_ptr<eng::Group> viewGroup() {
        // Null once the node is no longer live, so code run by a timer or a touch checks the
        // result before it draws.
        return live() ? std::static_pointer_cast<eng::Group>(shared_from_this()) : nullptr;
    }

    void build(const std::shared_ptr<eng::Group>& v);
    void drawStage(const std::shared_ptr<eng::Group>& v, MatchStage& stage);
    void drawTitleBar(const std::shared_ptr<eng::Group>& v);
    void drawSpeedRow(const std::shared_ptr<eng::Group>& v);
    void drawSide(const std::shared_ptr<eng::Group>& v, const MatchWrestler& w, int side);
    void drawBonusTable(const std::shared_ptr<eng::Group>& v, MatchStage& stage);
    void selectSpeed(int index);
    void startSound();

    void onReload();
    void showMatchEnd();
    void showNext();
    void showWaitingOverlay();
    bool cleanMatch() const;
    MatchSummaryInput summaryInput() const;
};

// The parameter v is this node itself, passed as a shared pointer. The steps fill a local
// MatchStage which MatchPlayback::create takes by value, so every part the playback moves or
// writes on must be in it before step 7.
void MatchScreen::build(const std::shared_ptr<eng::Group>& v) {
    // 1. The hand-off.
    if (CurrentManager.Match) match = *CurrentManager.Match;
    wrestler = CurrentManager.CurrentWrestler;
    // Without an earlier match in the record there is no ranking to compare with, and 0 stands for
    // that.
    wrestlerRankingBefore =
        CurrentManager.LastMatchHistory ? CurrentManager.LastMatchHistory->WrestlerRanking : 0;
    managerRankingBefore = CurrentManager.Ranking;
    replay = CurrentManager.ReplayingMatch;
    if (replay) {
        // Read only for a replay, where no reload follows that could bring the ranking after the
        // match.
        postMatchRanking = CurrentManager.PostMatchRanking;
        CurrentManager.ReplayingMatch = false;  // the next match is a fresh one unless told again
    }

    // 2. The stage and its controls.
    MatchStage stage;
    // The playback counts its y positions from here, so its props line up with pictures drawn at
    // yMin plus an offset.
    stage.top = yMin;
    GUIModule::DisplayImage("images/ScreenBackground.png", VisibleWidth(), VisibleHeight(), _W / 2, _H / 2,
                            v);
    drawStage(v, stage);
    drawTitleBar(v);
    drawSpeedRow(v);

    // 3. The reload (asked by the scene): a fresh match changed what only the server knows.
    reloadArrived = replay;  // a replay changed nothing on the server: nothing to reload

    // 4. Under the ring: both wrestlers and the clock between them.
    drawSide(v, match.Wrestler1, 0);
    drawSide(v, match.Wrestler2, 1);
    GUIModule::DisplayEmbossedText({.text = "TIMER",
                                    .x = 320,
                                    .y = yMin + 556,
                                    .font = "Lato-Bold",
                                    .fontSize = 14,
                                    .color = kLightGrey,
                                    .DisplayGroup = v});
    // The text object is kept in the stage because the playback rewrites it at each step.
    stage.clock = GUIModule::DisplayEmbossedText(
        {.text = "0:00", .x = 320, .y = yMin + 584, .font = "Lato-Bold", .fontSize = 30, .DisplayGroup = v});

    // 5. The hit-point bar.
    hitPointBar = std::make_shared<MatchHitPointBar>(match.Wrestler1.HitPoints, match.Wrestler2.HitPoints,
                                                     320, yMin + 640);
    // A layer of its own: the bar keeps the group it is drawn into, which must not be this node.
    auto barLayer = eng::Group::create();
    v->insert(barLayer);
    hitPointBar->create(barLayer);
    stage.hitPointBar = hitPointBar;

    // 6. Bonuses and penalties.
    drawBonusTable(v, stage);

    // 7. The playback.
    // The playback is the screen's own: its end comes only while both are there.
    playback = MatchPlayback::create(match, stage, [this] { showMatchEnd(); });
    gPlayback = playback;
    // The first step falls due 1000 ms from now, so the sound set up below is ready before a line
    // is played.
    playback->Start();

    // 8. Sound.
    if (eng::Audio* audio = GameAudio()) cheering = audio->loadStream("sounds/Cheering.mp3");
    startSound();
}

// Later children lie in front of earlier ones, so the order here is the depth: ring picture,
// smoke, both wrestlers, ropes.
void MatchScreen::drawStage(const std::shared_ptr<eng::Group>& v, MatchStage& stage) {
    // The ring layer holds everything the playback moves, so an actor brought to the front
    // still passes under the title bar and the controls.
    auto ring = eng::Group::create();
    v->insert(ring);
    stage.ring = ring;
    GUIModule::DisplayImage(kRing, 640, 480, 320, yMin + 300, ring);
    // The smoke is a shared object that may not exist or may not be drawn yet, so both pointers
    // are tested before it is moved into the ring layer.
    if (Smoky && Smoky->DisplayGroup) {
        ring->insert(Smoky->DisplayGroup);
        Smoky->DisplayGroup->y = 100;
    }
    const MatchWrestler* sides[2] = {&match.Wrestler1, &match.Wrestler2};
    for (int side = 0; side < 2; ++side) {
        auto group = eng::Group::create();
        // The two spots mirror each other about the middle of the 640-wide stage: 640 - 160 = 480.
        // The playback mirrors its own x positions by the same rule.
        group->x = side == 0 ? 160 : 480;
        group->y = float(yMin + 286);
        group->name = side == 0 ? "Wrestler1" : "Wrestler2";
        ring->insert(group);
        auto picture = std::make_unique<WrestlerPicture>(240, 240, sides[side]->Picture, false, false);
        picture->create(group);
        pictures.push_back(std::move(picture));
        stage.wrestlers[side] = group;
    }
    // Same size and centre as the ring picture, so the two fit together. The playback gets the
    // ropes as well, to keep them in front when it reorders the wrestlers.
    stage.ropes = GUIModule::DisplayImage(kRopes, 640, 480, 320, yMin + 300, ring);
}

void MatchScreen::drawTitleBar(const std::shared_ptr<eng::Group>& v) {
    GUIModule::DrawRectangle(_W / 2, yMin + 27, VisibleWidth(), 54, 0, {0.4f, 0.4f, 0.4f, 1}, 0, {0, 0, 0, 1},
                             v);
    GUIModule::DisplayImage("images/QuorvaneWrestling.png", 600, 50, _W / 2 - 20, yMin + 25, v);
    GUIModule::DisplayImage("images/TopLine.png", VisibleWidth(), 20, _W / 2, yMin + 58, v);
    // The help opens lower than elsewhere, so the ring stays in sight above it.
    std::weak_ptr<eng::Group> weakView = v;
    // The icon is a child of the view, so a listener holding the view strongly would form a cycle
    // and keep both alive; it locks a weak pointer at each tap instead.
    GUIModule::DisplayImage("images/Help.png", 42, 46, 620, yMin + 25, v,
                            eng::TapListener([weakView](const eng::TapEvent& e) {
                                // The second tap of a double tap is swallowed here, so it does not
                                // open another panel.
                                if (e.numTaps != 1) return true;
                                auto parent = weakView.lock();
                                if (!parent) return true;
                                HelpPanel panel("Match Help", MatchHelpPages());
                                panel.create(parent);
                                // Moved after create(), once the panel's group has been drawn.
                                panel.DisplayGroup->y += 200;
                                return true;
                            }));
}

// Draws the three speed buttons and their touch areas. It runs before the playback exists, so it
// sets only the pictures and leaves the speed itself alone.
void MatchScreen::drawSpeedRow(const std::shared_ptr<eng::Group>& v) {
    const double y = yMin + 510;
    GUIModule::DrawRectangle(320, y, 540, 54, 10, Palette::PanelFill, 2, Palette::PanelEdge, v);
    GUIModule::DisplayEmbossedText({.text = "Match Replay Speed: ",
                                    .x = 250,
                                    .y = y,
                                    .font = "Lato-Bold",
                                    .fontSize = 18,
                                    .color = kLightGrey,
                                    .align = eng::TextAlign::Right,
                                    .DisplayGroup = v});
    struct Speed {
        const char* plain;
        const char* selected;
        double x, areaWidth;
    };
    // The touch areas are centred on x and must not overlap. They now cover 258 to 322, 328 to 432
    // and 437 to 587, so a wider area or a moved button has to be checked against its neighbours.
    const Speed speeds[3] = {{"images/MatchPlay.png", "images/MatchPlaySelect.png", 290, 64},
                             {"images/MatchDoubleSpeed.png", "images/MatchDoubleSpeedSelect.png", 380, 104},
                             {"images/MatchTripleSpeed.png", "images/MatchTripleSpeedSelect.png", 512, 150}};
    for (int i = 0; i < 3; ++i) {
        speedPlain[i] = GUIModule::DisplayImage(speeds[i].plain, 0, 0, speeds[i].x, y, v);
        speedSelected[i] = GUIModule::DisplayImage(speeds[i].selected, 0, 0, speeds[i].x, y, v);
        // The buttons are small for a thumb: a larger clear area around each takes the touch.
        auto area = GUIModule::DrawRectangle(speeds[i].x, y, speeds[i].areaWidth, 90, 0, {0, 0, 0, 0}, 0,
                                             {0, 0, 0, 1}, v);
        area->alpha = 0;
        // With alpha 0 the area is not drawn; this flag is what lets it still take touches.
        area->isHitTestable = true;
        // Reacts when the finger goes down, not when it lifts. Returning true marks the touch as
        // handled, so it does not go on to what lies beneath.
        area->addTouchListener([this, i](const eng::TouchEvent& e) {
            if (e.phase == eng::TouchPhase::Began) selectSpeed(i);
            return true;
        });
    }
    // Double speed until the player picks another.
    for (int i = 0; i < 3; ++i) {
        // Index 1 has to agree with the starting value of PlaybackSpeed, 0.4, which is factors[1]
        // in selectSpeed(). Changing one without the other would highlight the wrong button.
        speedPlain[i]->isVisible = i != 1;
        speedSelected[i]->isVisible = i == 1;
    }
}

// Swaps the highlighted picture and hands the new factor to the playback, which uses it from the
// next line on.
void MatchScreen::selectSpeed(int index) {
    // These multiply durations, so a smaller factor is faster: a 300 ms movement takes 240, 120 or
    // 0 ms. The order must match the buttons in drawSpeedRow().
    static const double factors[3] = {0.8, 0.4, 0};
    for (int i = 0; i < 3; ++i) {
        speedPlain[i]->isVisible = i != index;
        speedSelected[i]->isVisible = i == index;
    }
    if (playback) playback->PlaybackSpeed = factors[index];
}

// Draws one wrestler's name, record, fame and last results under the ring. The side decides only
// where things go; the figures all come from w.
void MatchScreen::drawSide(const std::shared_ptr<eng::Group>& v, const MatchWrestler& w, int side) {
    const double cx = side == 0 ? 160 : 480;
    GUIModule::DisplayEmbossedText({.text = w.WrestlerName,
                                    .x = cx,
                                    .y = yMin + 556,
                                    .font = "Lato-Bold",
                                    .fontSize = 24,
                                    .maxWidth = 320,
                                    .DisplayGroup = v});

    // The record and, beside it, the fame after its star, centred as one line.
    const std::string record = w.Wins + "W - " + w.Losses + "L       #" + NumberText(w.Ranking);
    // Fame is shown as ten times the rating points, rounded down: 12.37 points read 123.
    const std::string fame = NumberText(std::floor(NumberOr0(w.RatingPoints) * 10));
    const double size = 16, star = 20, gap = 12;
    const double recordWidth = eng::measureText("Lato-Bold", float(size), record).width;
    const double fameWidth = eng::measureText("Lato-Bold", float(size), fame).width;
    // The line is as wide as record, gap, star, 4 units of space and fame together, and half of
    // that lies left of cx. With a record 150 wide and a fame 40 wide the total is 226, so for cx
    // 160 the line runs from 47 to 273.
    const double left = cx - (recordWidth + gap + star + 4 + fameWidth) / 2;
    const double lineY = yMin + 581;
    GUIModule::DisplayEmbossedText({.text = record,
                                    .x = left,
                                    .y = lineY,
                                    .font = "Lato-Bold",
                                    .fontSize = size,
                                    .color = kLightGrey,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = v});
    // Pictures are placed by their centre and these texts by their left edge, hence the extra half
    // star here and the whole star for the fame.
    GUIModule::DisplayImage("images/LittleStar.png", star, star, left + recordWidth + gap + star / 2, lineY,
                            v);
    GUIModule::DisplayEmbossedText({.text = fame,
                                    .x = left + recordWidth + gap + star + 4,
                                    .y = lineY,
                                    .font = "Lato-Bold",
                                    .fontSize = size,
                                    .color = Palette::FameYellow,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = v});

    // The last results, centred under the name; a long streak is written out beside them.
    const int streak = int(NumberOr0(w.Streak));
    // At most ten results count for the width, however long the list is.
    const int shown = int(std::min<size_t>(w.Results.size(), 10));
    const double stripY = yMin + 601;
    ResultsGraphic strip(w.Results, streak);
    strip.create(v);
    // The centring counts on marks 20 units apart with the first at the group's origin: ten of
    // them around cx 160 run from 70 to 250.
    strip.DisplayGroup->x = float(cx - (shown - 1) * 10.0);
    strip.DisplayGroup->y = float(stripY);
    // Applies from ten in a row, in either direction, since a streak can be negative. The text
    // stands on the outer side of the strip, away from the clock: with ten results it ends at x 54
    // on the left and starts at 586 on the right.
    if (std::abs(streak) > 9) {
        const double halfWidth = shown * 10.0;
        GUIModule::DisplayEmbossedText({.text = "x" + NumberText(streak),
                                        .x = side == 0 ? cx - halfWidth - 6 : cx + halfWidth + 6,
                                        .y = stripY,
                                        .font = "Lato-Bold",
                                        .fontSize = 14,
                                        .align = side == 0 ? eng::TextAlign::Right : eng::TextAlign::Left,
                                        .DisplayGroup = v});
    }
}

// Draws four rows of figures, one column per side. The first two rows stay as drawn, while the
// texts of the last two go into the stage for the playback to update.
void MatchScreen::drawBonusTable(const std::shared_ptr<eng::Group>& v, MatchStage& stage) {
    const double rowY[4] = {yMin + 704, yMin + 762, yMin + 820, yMin + 878};
    const double valueX[2] = {200, 440};
    // Draws one boxed figure and returns its text object, so the caller can keep those that change
    // during the match.
    auto value = [&](int row, int side, const std::string& text) {
        GUIModule::DrawRectangle(valueX[side], rowY[row], 110, 46, 8, Palette::PanelFill, 2,
                                 Palette::PanelEdge, v);
        return GUIModule::DisplayEmbossedText({.text = text,
                                               .x = valueX[side],
                                               .y = rowY[row],
                                               .font = "Lato-Bold",
                                               .fontSize = 30,
                                               .DisplayGroup = v});
    };
    GUIModule::DisplayImage("images/SkillIconCharisma.png", 60, 60, 320, rowY[0], v);
    GUIModule::DisplayImage("images/SkillIconConsistency.png", 60, 60, 320, rowY[1], v);
    GUIModule::DisplayImage("images/SkillIconEndurance.png", 60, 60, 320, rowY[2], v);
    GUIModule::DisplayEmbossedText({.text = "TOTAL",
                                    .x = 320,
                                    .y = rowY[3],
                                    .font = "Lato-Bold",
                                    .fontSize = 20,
                                    .color = kLightGrey,
                                    .DisplayGroup = v});

    for (int side = 0; side < 2; ++side) {
        const Card* cards[3] = {
            side == 0 ? &match.Wrestler1WrestlerCard : &match.Wrestler2WrestlerCard,
            side == 0 ? &match.Wrestler1ManagerCard : &match.Wrestler2ManagerCard,
            side == 0 ? &match.Wrestler1SponsorshipCard : &match.Wrestler2SponsorshipCard};
        const double cardSum = cards[0]->Params + cards[1]->Params + cards[2]->Params;
        const long long consistency = MatchPlayback::ConsistencyPercent(match, side);
        // The three cards are added first and the sum is rounded once, halves upward, so a sum of
        // 2.5 reads "+3%". A sum of 0 or less reads "0%".
        value(0, side, cardSum > 0 ? "+" + std::to_string(MatchPlayback::RoundHalfUp(cardSum)) + "%" : "0%");
        // The penalty comes back as a positive number, so the minus sign is added here.
        value(1, side, consistency != 0 ? "-" + std::to_string(consistency) + "%" : "0%");
        // No fatigue has built up before the first step, so this starts at 0% and the total below
        // is worked out with fatigue 0.
        stage.endurance[side] = value(2, side, "0%");
        stage.totals[side] =
            value(3, side, std::to_string(MatchPlayback::TotalPercent(match, side, 0)) + "%");
    }
}

// Swaps the background music for the crowd. Each sound follows its own setting, and leave() undoes
// both under the same settings.
void MatchScreen::startSound() {
    eng::Audio* audio = GameAudio();
    if (!audio) return;
    if (MusicEnabled == "1") pauseMusic(gamebgmusic);
    if (SoundEnabled == "1") {
        audio->reserveChannels(2);
        audio->setVolume(kCrowdChannel, 0.4f);
        audio->play(gamecrowd, kCrowdChannel, -1, 500);
    }
}

// Runs when the reload answers. Before the playback has ended, or in the two seconds after it,
// this only records the arrival and showMatchEnd() or its timer brings up NEXT; once the overlay
// is up, the overlay is replaced by NEXT here.
void MatchScreen::onReload() {
    // On a server error the function returns with reloadArrived still false, so the back key stays
    // blocked while the error scene slides in.
    if (CurrentManager.ServerError) {
        OpenScene(scene::ServerError, eng::SceneEffect::SlideLeft, 300);
        return;
    }
    reloadArrived = true;
    if (endReached && waitingOverlay) {
        waitingOverlay->removeSelf();
        waitingOverlay.reset();
        showNext();
    }
}

// Decides whether the perfect bubble is shown. Wins and losses are added for the second test: 3
// wins and 1 loss are too few, 4 and 1 are enough. Without a playback the answer is false.
bool MatchScreen::cleanMatch() const {
    // The opponent landed nothing in net, and the wrestler had enough matches behind him.
    return playback && playback->DamageDealt[1] == 0 &&
           NumberOr0(match.Wrestler1.Wins) + NumberOr0(match.Wrestler1.Losses) >= 5;
}

// Called by the playback when it ends. It swaps the crowd for cheering, may show the perfect
// bubble, and then shows NEXT or waits for the reload; a replay has nothing to wait for and gets
// NEXT at once.
void MatchScreen::showMatchEnd() {
    if (SoundEnabled == "1") {
        if (eng::Audio* audio = GameAudio()) {
            audio->stop(kCrowdChannel);
            audio->play(cheering, kCrowdChannel, -1, 0);
        }
    }
    // Set before anything is drawn or scheduled, because onReload() reads it to tell whether the
    // match is over.
    endReached = true;
    auto v = viewGroup();
    if (v && cleanMatch()) {
        auto bubble = GUIModule::DisplayImage("images/PerfectBubble.png", 400, 258, 320, yMin + 440, v);
        // Starts at a tenth of its size and grows to 1.3 times within 600 ms.
        bubble->xScale = bubble->yScale = 0.1f;
        eng::TweenProps grow;
        grow.time = 600;
        grow.xScale = 1.3f;
        grow.yScale = 1.3f;
        eng::Transition::to(bubble, grow);
    }
    if (reloadArrived) {
        showNext();
        return;
    }
    // Two seconds of grace keep the overlay from flashing up for a short wait. A reload that
    // answers 500 ms after the end sets its flag, and NEXT appears when this timer fires. The
    // timer is on the node's scope, so it ends with the screen.
    scope().after(2000, [this] {
        if (reloadArrived)
            showNext();
        else
            showWaitingOverlay();
    });
}

void MatchScreen::showWaitingOverlay() {
    auto v = viewGroup();
    if (!v || waitingOverlay || nextShown) return;
    // The pointer is kept so that onReload() can take the overlay down again.
    waitingOverlay = GUIModule::ShowBusyOverlay(v, "Contacting Server...", 0.8);
}

// Reached straight from the end of the match, from its timer or from onReload(); the nextShown
// guard lets the first of them draw the button.
void MatchScreen::showNext() {
    auto v = viewGroup();
    if (!v || nextShown) return;
    nextShown = true;
    // The handler learns its own button afterwards, and holds it weakly.
    auto self = std::make_shared<std::pair<std::weak_ptr<eng::Button>, std::weak_ptr<eng::Text>>>();
    // The handler has to be passed in before the button exists, so it shares a pair that is filled
    // after the call. The pair holds weak pointers because the button owns the handler, and strong
    // ones would keep the button alive through itself.
    GUIModule::RoundButton next = GUIModule::DisplayRoundButton(
        v, "Next", "NEXT", GUIModule::kRoundButtonRightX, [this, self](const eng::TouchEvent& e) {
            if (e.phase != eng::TouchPhase::Ended) return;
            auto button = self->first.lock();
            auto group = viewGroup();
            // A hidden button has already been pressed, so a second release does not open a second
            // summary.
            if (!group || !button || !button->isVisible) return;
            button->isVisible = false;
            if (auto caption = self->second.lock()) caption->isVisible = false;
            ShowMatchSummary(*group, summaryInput());
        });
    self->first = next.button;
    self->second = next.caption;
}

// Gathers what the summary needs from the copies made in build(), not from CurrentManager, which
// the reload has since refilled after a fresh match.
MatchSummaryInput MatchScreen::summaryInput() const {
    MatchSummaryInput input;
    input.Match = match;
    input.CurrentWrestler = wrestler;
    input.WrestlerRankingBefore = wrestlerRankingBefore;
    input.ManagerRankingBefore = managerRankingBefore;
    input.Replay = replay;
    input.PostMatchRanking = postMatchRanking;
    // The damage comes from the playback's running tally, so it is complete only once the match
    // has been played to its end; NEXT does not appear before that.
    input.OpponentDamageDealt = playback ? playback->DamageDealt[1] : 0;
    return input;
}

// Ties the screen to the scene's life: it is made in onCreate(), receives the reload's answer, and
// is dropped in leave().
class WrestlingMatchScene : public GameScene {
  public:
    // Until the reload has answered, the back key must not open a hub built from the record of
    // before the match (or from the record the reload empties while it runs).
    bool blocksBackKey() const override { return screen_ && !screen_->reloadArrived; }

  private:
    void onCreate() override {
        screen_ = std::make_shared<MatchScreen>();
        view()->insert(screen_);
        // The screen is both the object that draws and the group drawn into, so it is passed to
        // its own build(). That call also sets replay, which decides below whether to reload.
        screen_->build(screen_);
        // A fresh match changed rankings, fame and credits: reload 100 ms after opening.
        if (!screen_->replay)
            request([] { return LoadManagerDetailsFromServer(); },
                    [this](const Outcome&) {
                        // The outcome itself is not used, since onReload() looks at
                        // CurrentManager.ServerError. An answer that comes after leave() finds no
                        // screen and is dropped.
                        if (screen_) screen_->onReload();
                    },
                    100);
    }

    void onShow(eng::ScenePhase phase) override {
        // Waits until the scene is fully shown, so the hub is not removed while the change of
        // scenes is still running.
        if (phase != eng::ScenePhase::Did) return;
        // The hub is built afresh from the reloaded record when it opens next.
        if (eng::App* app = eng::App::current()) app->scenes().removeScene(scene::GameMainMenu);
    }

    void onLeave() override { leave(); }
    void onDestroy() override { leave(); }

    // Both onLeave() and onDestroy() come here. The first call empties screen_ and the second
    // returns at once, so the music is not resumed twice.
    void leave() {
        if (!screen_) return;
        // The screen's node has closed with the leave; letting the playback go stops its steps.
        // The drawing goes with the view.
        screen_->playback.reset();
        screen_.reset();
        if (eng::Audio* audio = GameAudio()) {
            if (SoundEnabled == "1") audio->stop(kCrowdChannel);
            if (MusicEnabled == "1") resumeMusic(gamebgmusic);
        }
    }

    // Empty before onCreate() and again after leave(); blocksBackKey() therefore stops blocking
    // once the screen is gone.
    std::shared_ptr<MatchScreen> screen_;
};

}  // namespace

// Gives a strong pointer, so a caller that keeps it also keeps the playback alive after the screen
// has gone.
std::shared_ptr<MatchPlayback> CurrentMatchPlayback() { return gPlayback.lock(); }

void PreloadMatchPictures() {
    for (const char* path : {kRopes, kRing}) eng::preloadImage(path);
}

// Must name the same pictures as PreloadMatchPictures(), or a preload would be left unreleased.
void ReleaseMatchPictures() {
    for (const char* path : {kRopes, kRing}) eng::releasePreload(path);
}

std::unique_ptr<eng::Scene> MakeScene_WrestlingMatch() { return std::make_unique<WrestlingMatchScene>(); }

}  // namespace game
