#pragma once
// The two-sided hit-point bar of the match screen: the own wrestler's red bar reaches left from
// the centre, the opponent's right, each over a grey bar of the starting length, so the part a
// wrestler has lost shows grey.
#include <memory>

#include "engine/display/DisplayObject.h"

namespace game {

class MatchHitPointBar {
  public:
    // Both shown and both starting values take the given hit points; draws nothing.
    MatchHitPointBar(double wrestler1HitPoints, double wrestler2HitPoints, double x, double y);

    // Draws the bar into group.
    void create(const std::shared_ptr<eng::Group>& group);
    // Shows new values (own first). A bar never shrinks below a 2-unit sliver; the numbers
    // show the values as they are, below zero too.
    void update(double wrestler1HitPoints, double wrestler2HitPoints);

    double Wrestler1HitPoints = 0;
    double Wrestler2HitPoints = 0;
    double Wrestler1MaxHitPoints = 0;
    double Wrestler2MaxHitPoints = 0;
    double XPosition = 0;
    double YPosition = 0;
    std::shared_ptr<eng::Group> DisplayGroup;
    std::shared_ptr<eng::Image> HitPointBarImage;
    std::shared_ptr<eng::Rect> RectangleWrestler1;
    std::shared_ptr<eng::Rect> OriginalRectangleWrestler1;
    std::shared_ptr<eng::Rect> RectangleWrestler2;
    std::shared_ptr<eng::Rect> OriginalRectangleWrestler2;
    std::shared_ptr<eng::Text> TextValueWrestler1;
    std::shared_ptr<eng::Text> TextValueWrestler2;

    static constexpr double kUnitsPerHitPoint = 1.8;
    static constexpr double kInnerGap = 32;     // from the centre to each bar's inner end
    static constexpr double kMinBarLength = 2;  // a wrestler at 0 or less keeps a sliver

  private:
    // The 1-unit edge of each bar, drawn as an outline over it (red 1, grey 1, red 2, grey 2).
    std::shared_ptr<eng::Rect> edges_[4];
};

}  // namespace game
