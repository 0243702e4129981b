/*
 * Draws both wrestlers' hit points as two bars that grow outward from the middle of one frame, and
 * resizes them during a match. On each side create draws a red bar for the current value and then
 * a half-transparent grey one at the starting length. Later calls of update change the red bars,
 * their outlines and the numbers, so the grey bars go on showing the starting value. Each bar is a
 * fill plus a separate outline, and edges_ finds the outlines by the order in which create made
 * them.
 */
#include "game/classes/MatchHitPointBar.h"

#include <algorithm>
#include <cstdio>

#include "game/libs/GUIModule.h"
#include "game/libs/Numbers.h"

namespace game {

namespace {

constexpr double kBarHeight = 24;
constexpr double kBarLift = 4;  // bars and numbers sit a little above the frame's centre
constexpr double kTextGap = 40;

// The length is proportional to the hit points but has a lower limit, so zero or negative values
// still leave a short bar. There is no upper limit.
double BarLength(double hitPoints) {
    return std::max(MatchHitPointBar::kMinBarLength, MatchHitPointBar::kUnitsPerHitPoint * hitPoints);
}

// A bar whose inner end stays put at innerX while its length changes: the anchor sits on that
// end (the right edge for the own side, the left edge for the opponent's).
std::shared_ptr<eng::Rect> DrawBar(const std::shared_ptr<eng::Group>& group, double innerX, double y,
                                   double length, bool reachesLeft, const eng::Color& fill, double edge,
                                   const eng::Color& edgeColor) {
    auto bar = GUIModule::DrawRectangle(innerX, y, length, kBarHeight, 0, fill, edge, edgeColor, group);
    // With the anchor at 1, x is the right edge. For an innerX of 100 a length of 50 covers 50 to
    // 100, and after a cut to 20 it covers 80 to 100. The opponent's bar, anchored at 0, shrinks
    // toward its left edge in the same way.
    bar->anchorX = reachesLeft ? 1.0f : 0.0f;
    return bar;
}

}  // namespace

// The starting values also become the maxima, and update does not touch those, so the object has
// to be made with the full hit points.
MatchHitPointBar::MatchHitPointBar(double wrestler1HitPoints, double wrestler2HitPoints, double x, double y)
    : Wrestler1HitPoints(wrestler1HitPoints),
      Wrestler2HitPoints(wrestler2HitPoints),
      Wrestler1MaxHitPoints(wrestler1HitPoints),
      Wrestler2MaxHitPoints(wrestler2HitPoints),
      XPosition(x),
      YPosition(y) {}

// Draws straight into the caller's group without making one of its own, and keeps that group in
// DisplayGroup.
void MatchHitPointBar::create(const std::shared_ptr<eng::Group>& group) {
    DisplayGroup = group;
    HitPointBarImage =
        GUIModule::DisplayImage("images/MatchHitPointBar.png", 598, 64, XPosition, YPosition, group);

    const double barY = YPosition - kBarLift;
    const eng::Color redTop{0.5f, 0, 0, 1}, redBottom{0.8f, 0, 0, 1}, redEdge{0.3f, 0, 0, 1};
    const eng::Color greyTop{0.9f, 0.9f, 0.9f, 0.5f}, greyBottom{0.6f, 0.6f, 0.6f, 0.5f}, black{0, 0, 0, 1};
    const eng::Color clear{0, 0, 0, 0};

    // The gradient fills the bar and its edge is a separate outline on top of it: a bordered
    // rectangle is drawn in one plain colour.
    int edge = 0;
    // Draws one bar and returns its fill. Each call also takes the next place in edges_, so the
    // order of the four calls below is fixed: 0 own current, 1 own starting, 2 opponent's current,
    // 3 opponent's starting.
    auto bar = [&](double innerX, double hp, bool left, const eng::Color& top, const eng::Color& bottom,
                   const eng::Color& edgeColor) {
        auto fill = DrawBar(group, innerX, barY, BarLength(hp), left, {1, 1, 1, 1}, 0, edgeColor);
        // The fill is created white and without a border, and the gradient then gives it its
        // colours.
        fill->setGradient(top, bottom);
        edges_[edge++] = DrawBar(group, innerX, barY, BarLength(hp), left, clear, 1, edgeColor);
        return fill;
    };
    RectangleWrestler1 = bar(XPosition - kInnerGap, Wrestler1HitPoints, true, redTop, redBottom, redEdge);
    OriginalRectangleWrestler1 =
        bar(XPosition - kInnerGap, Wrestler1MaxHitPoints, true, greyTop, greyBottom, black);
    RectangleWrestler2 = bar(XPosition + kInnerGap, Wrestler2HitPoints, false, redTop, redBottom, redEdge);
    OriginalRectangleWrestler2 =
        bar(XPosition + kInnerGap, Wrestler2MaxHitPoints, false, greyTop, greyBottom, black);

    // The own number ends at its x and the opponent's starts at its x, so both grow away from the
    // centre as digits are added.
    TextValueWrestler1 = GUIModule::DisplayEmbossedText({.text = NumberText(Wrestler1HitPoints),
                                                         .x = XPosition - kTextGap,
                                                         .y = barY,
                                                         .font = "Lato-Bold",
                                                         .fontSize = 18,
                                                         .align = eng::TextAlign::Right,
                                                         .DisplayGroup = group});
    TextValueWrestler2 = GUIModule::DisplayEmbossedText({.text = NumberText(Wrestler2HitPoints),
                                                         .x = XPosition + kTextGap,
                                                         .y = barY,
                                                         .font = "Lato-Bold",
                                                         .fontSize = 18,
                                                         .align = eng::TextAlign::Left,
                                                         .DisplayGroup = group});
}

// Takes new absolute values, not damage. Before create it only stores them, and create then draws
// the red bars from them and the grey ones from the maxima.
void MatchHitPointBar::update(double wrestler1HitPoints, double wrestler2HitPoints) {
    Wrestler1HitPoints = wrestler1HitPoints;
    Wrestler2HitPoints = wrestler2HitPoints;
    const float own = float(BarLength(wrestler1HitPoints)), opponent = float(BarLength(wrestler2HitPoints));
    // The outline is a rectangle of its own and must get the same width as its fill. Places 0 and
    // 2 belong to the red bars; 1 and 3, the grey ones, are left alone.
    if (RectangleWrestler1) RectangleWrestler1->width = edges_[0]->width = own;
    if (RectangleWrestler2) RectangleWrestler2->width = edges_[2]->width = opponent;
    if (TextValueWrestler1) TextValueWrestler1->setText(NumberText(wrestler1HitPoints));
    if (TextValueWrestler2) TextValueWrestler2->setText(NumberText(wrestler2HitPoints));
}

}  // namespace game
