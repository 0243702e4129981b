#pragma once
// A row of items that the player swipes through, one of them centred: the home hub's wrestlers,
// the energy-attach tiles, the hall of fame, the recruits.
//
// Items stand in list order 210 units apart around x 320; the centred one at the centre scale,
// its neighbours at the neighbour scale, the rest at the other scale. An invisible band over the
// row takes every touch (taps, a separate kind of event, still reach the items under it); a
// touch ending more than 20 units right of where it began centres the previous item, more than
// 20 left the next. Moves take 300 ms and never wrap.
//
// The carousel draws into a group of its own: the items first, the centred one last, then the
// band. Whatever else is put into that group later (a popup a tile opens beside its slot) stays
// above both.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Transition.h"

namespace game {

class SwipeCarousel {
  public:
    struct Scales {
        float centre = 0.8f;
        float neighbour = 0.5f;
        float other = 0.25f;
    };
    // Where the items stand before the first move.
    enum class FirstLayout {
        // Centre at 320, neighbours at 110 and 530, the rest parked off screen at -300 / 900.
        Parked,
        // Every item along the row at 210-unit spacing from the centre.
        Row,
    };
    struct Options {
        Scales scales;
        float y = 450;  // the row's height
        FirstLayout firstLayout = FirstLayout::Parked;
        // The band: 640 wide (the whole screen), bandHeight high, centred on (320, bandY).
        float bandY = 450;
        float bandHeight = 320;
        // The band is put back on top after every release.
        bool restackBandOnRelease = true;
    };

    static constexpr float kSpacing = 210;
    static constexpr double kMoveMs = 300;
    static constexpr float kSwipeMin = 20;

    // group: the carousel's own group, empty, already in the screen.
    SwipeCarousel(std::shared_ptr<eng::Group> group, Options options);
    ~SwipeCarousel();
    SwipeCarousel(const SwipeCarousel&) = delete;
    SwipeCarousel& operator=(const SwipeCarousel&) = delete;

    // Adds the next item's group (list order) to draw into. Call before start.
    std::shared_ptr<eng::Group> addItem();
    // Lays the items out around centre (1-based, clamped into the list) and lays the band over
    // them. With no items nothing is laid, not even the band.
    void start(int centre);

    // Centres item index with the 300 ms move; false (nothing moves) outside 1..size or when it
    // is already centred.
    bool moveTo(int index);

    int centre() const { return centre_; }
    int size() const { return int(items_.size()); }
    const std::shared_ptr<eng::Group>& group() const { return group_; }
    const std::shared_ptr<eng::Group>& item(int index) const { return items_[size_t(index - 1)]; }
    const std::shared_ptr<eng::Rect>& band() const { return band_; }

    // Called after every move, with the new centre.
    std::function<void(int)> onMove;

    // The scale of an item `distance` places from the centre.
    float scaleAt(int distance) const;

  private:
    void restack();
    void swiped(float travel);

    std::shared_ptr<eng::Group> group_;
    Options options_;
    std::vector<std::shared_ptr<eng::Group>> items_;
    std::vector<eng::TransitionHandle> moves_;  // each item's running move
    std::shared_ptr<eng::Rect> band_;
    int centre_ = 1;
};

}  // namespace game
