#include "game/classes/SwipeCarousel.h"

#include <algorithm>
#include <utility>

#include "engine/time/Runtime.h"
#include "game/libs/GUIModule.h"

namespace game {

SwipeCarousel::SwipeCarousel(std::shared_ptr<eng::Group> group, Options options)
    : group_(std::move(group)), options_(options) {}

SwipeCarousel::~SwipeCarousel() {
    // The band's listener calls back into the carousel; it must not outlive it.
    if (band_) band_->removeAllListeners();
}

std::shared_ptr<eng::Group> SwipeCarousel::addItem() {
    auto item = eng::Group::create();
    item->y = options_.y;
    group_->insert(item);
    items_.push_back(item);
    moves_.emplace_back();
    return item;
}

float SwipeCarousel::scaleAt(int distance) const {
    if (distance == 0) return options_.scales.centre;
    if (distance == 1 || distance == -1) return options_.scales.neighbour;
    return options_.scales.other;
}

void SwipeCarousel::start(int centre) {
    const int n = size();
    if (n == 0) return;
    centre_ = std::clamp(centre, 1, n);
    for (int i = 1; i <= n; ++i) {
        auto& item = items_[size_t(i - 1)];
        const int d = i - centre_;
        if (options_.firstLayout == FirstLayout::Row)
            item->x = 320 + float(d) * kSpacing;
        else
            item->x = d == 0 ? 320.f : d == -1 ? 110.f : d == 1 ? 530.f : d < 0 ? -300.f : 900.f;
        item->xScale = item->yScale = scaleAt(d);
    }

    band_ = GUIModule::DrawRectangle(320, options_.bandY, 640, options_.bandHeight, 0, {0, 0, 0, 0}, 0,
                                     {0, 0, 0, 1}, group_);
    band_->isHitTestable = true;
    band_->addTouchListener([this](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended) swiped(e.x - e.xStart);
        return true;
    });
    restack();
}

void SwipeCarousel::swiped(float travel) {
    if (travel > kSwipeMin)
        moveTo(centre_ - 1);
    else if (travel < -kSwipeMin)
        moveTo(centre_ + 1);
    if (options_.restackBandOnRelease) restack();
}

bool SwipeCarousel::moveTo(int index) {
    if (index < 1 || index > size() || index == centre_) return false;
    centre_ = index;
    for (int i = 1; i <= size(); ++i) {
        auto& item = items_[size_t(i - 1)];
        eng::TweenProps p;
        p.time = kMoveMs;
        p.x = 320 + float(i - centre_) * kSpacing;
        p.xScale = p.yScale = scaleAt(i - centre_);
        // A quick second swipe takes over from the move still running. By its handle: a search
        // by target for every item costs the square of a long row.
        moves_[size_t(i - 1)].cancel();
        moves_[size_t(i - 1)] = eng::Transition::to(item, p);
    }
    restack();
    if (onMove) onMove(centre_);
    return true;
}

// The centred item above the other items and the band right above them, both below anything
// added to the group after the carousel was laid out.
void SwipeCarousel::restack() {
    if (items_.empty()) return;
    const int n = size();
    auto& top = items_[size_t(centre_ - 1)];
    group_->remove(top.get());
    group_->insert(n - 1, top);
    if (!band_) return;
    group_->remove(band_.get());
    group_->insert(n, band_);
}

}  // namespace game
