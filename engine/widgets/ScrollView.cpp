/*
 * Shows a clipped window onto a content group and moves that group as the finger drags. A
 * transparent rectangle on top receives each touch, offers its start to the content objects
 * beneath, and remembers in row_ the one that took it. Until the finger passes the threshold,
 * events are forwarded to that object; after it, the object hears Cancelled and the movement goes
 * to scrollTo(), which keeps the position within the content.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/widgets/WidgetInput.h"

namespace eng {

ScrollView::ScrollView(Options options) : options_(options) {}

std::shared_ptr<ScrollView> ScrollView::create(Options options) {
    auto v = std::make_shared<ScrollView>(options);
    v->build();
    return v;
}

void ScrollView::build() {
    const float w = options_.width, h = options_.height;
    setClip(0, 0, w, h);
    if (options_.hasBackground) {
        auto bg = Rect::create(w, h);
        bg->anchorX = bg->anchorY = 0;
        bg->fill = options_.background;
        insert(bg);
    }
    content_ = Group::create();
    insert(content_);
    // Lies over the content so every touch in the window comes here first; it draws nothing.
    touchArea_ = Rect::create(w, h);
    touchArea_->anchorX = touchArea_->anchorY = 0;
    touchArea_->fill = {0, 0, 0, 0};
    insert(touchArea_);
    // Needs the shared_ptr made in create(). The weak reference keeps the view's own child from
    // holding the view alive.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    touchArea_->addTouchListener([weak](const TouchEvent& e) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        return self ? self->onTouch(e) : false;
    });
}

void ScrollView::setContentSize(float width, float height) {
    contentW_ = width;
    contentH_ = height;
    // Scrolls to the current position again so that it is clamped to the new size, for instance
    // when the content got shorter.
    scrollTo(scrollX(), scrollY());
}

namespace {
// The content's drawn extent in the content group's own units, from its origin.
Bounds localExtent(const Group& content) {
    // Starts at zero and only grows right and down, so an empty group measures 0 and anything left
    // of or above the origin adds nothing.
    Bounds b{0, 0, 0, 0};
    for (const auto& c : content.children()) {
        Bounds cb = c->contentBounds();
        Point p0, p1;
        if (!content.contentToLocal(cb.xMin, cb.yMin, p0) || !content.contentToLocal(cb.xMax, cb.yMax, p1))
            continue;
        // Both corners are compared because the conversion can swap them, as when the group is
        // mirrored.
        b.xMax = std::max({b.xMax, p0.x, p1.x});
        b.yMax = std::max({b.yMax, p0.y, p1.y});
    }
    return b;
}
}  // namespace

// A negative stored size means unset, for each axis separately; the children are then measured
// anew at each call, so rows added later count.
float ScrollView::contentWidth() const { return contentW_ >= 0 ? contentW_ : localExtent(*content_).xMax; }
float ScrollView::contentHeight() const { return contentH_ >= 0 ? contentH_ : localExtent(*content_).yMax; }

void ScrollView::scrollTo(float x, float y) {
    // Content 1000 high in a window of 300 gives maxY 700, so asking for 900 puts the group at y
    // -700. Content smaller than the window gives 0, which pins it and keeps the clamp's upper
    // limit from falling below its lower one.
    float maxX = std::max(0.0f, contentWidth() - options_.width);
    float maxY = std::max(0.0f, contentHeight() - options_.height);
    content_->x = options_.horizontal ? -std::clamp(x, 0.0f, maxX) : 0;
    content_->y = options_.vertical ? -std::clamp(y, 0.0f, maxY) : 0;
}

// Walks up the parents. The content group itself does not count, nor do the background and the
// touch area, which are its siblings.
bool ScrollView::inContent(const DisplayObject* o) const {
    for (const DisplayObject* p = o; p; p = p->parent())
        if (p == content_.get()) return p != o;
    return false;
}

// Sends a copy with the row as target. The row may have been removed since the touch began, and
// then the event is dropped.
void ScrollView::forward(const TouchEvent& e) {
    auto row = row_.lock();
    if (!row || row->isRemoved()) return;
    TouchEvent ev = e;
    ev.target = row.get();
    row->dispatchTouch(ev);
}

bool ScrollView::onTouch(const TouchEvent& e) {
    auto keep = shared_from_this();
    Input* in = widgetInput(options_.input);
    switch (e.phase) {
        case TouchPhase::Began: {
            tracking_ = true;
            dragging_ = false;
            touchId_ = e.id;
            startX_ = e.x;
            startY_ = e.y;
            startScrollX_ = scrollX();
            startScrollY_ = scrollY();
            row_.reset();
            // Offer the touch to what lies under the finger in the content, front to back,
            // as the input would have without us on top.
            if (in) {
                // Weak references, since a handler offered the touch may remove objects further
                // down the list.
                std::vector<std::weak_ptr<DisplayObject>> under;
                for (DisplayObject* o : in->hitList(e.x, e.y, false))
                    if (inContent(o)) under.push_back(o->weak_from_this());
                for (auto& w : under) {
                    auto o = w.lock();
                    if (!o || o->isRemoved()) continue;
                    TouchEvent ev = e;
                    ev.target = o.get();
                    bool handled = o->dispatchTouch(ev);
                    // An object that took the focus counts as the taker even if its handler
                    // returned false.
                    if (handled || in->focus(e.id)) {
                        row_ = o;
                        break;
                    }
                }
                // Keep the touch here, whoever asked for it, so a drag can still take it over.
                in->setFocus(touchArea_, e.id);
            }
            return true;
        }
        case TouchPhase::Moved: {
            // Events of another finger are swallowed without moving the content.
            if (!tracking_ || e.id != touchId_) return true;
            if (!dragging_) {
                float dx = e.x - startX_, dy = e.y - startY_;
                // Only travel along a scrolling axis counts: with a threshold of 12 in a vertical
                // view, 12 down is still a tap, 13 starts the drag, and sideways travel never
                // does.
                bool far = (options_.vertical && std::fabs(dy) > options_.dragThreshold) ||
                           (options_.horizontal && std::fabs(dx) > options_.dragThreshold);
                if (!far) {
                    forward(e);
                    return true;
                }
                dragging_ = true;
                TouchEvent cancel = e;
                cancel.phase = TouchPhase::Cancelled;
                // Must come before the reset below, or the row would never hear that its touch is
                // over and would stay pressed.
                forward(cancel);
                row_.reset();
                // Scroll from here on, so the content does not jump by the threshold.
                startX_ = e.x;
                startY_ = e.y;
            }
            // Measured from the drag's start, not the last event: from scroll 100 with the finger
            // going from y 200 to 170, the new scroll is 130. A finger that overshot the end must
            // come back before the content moves again.
            scrollTo(startScrollX_ - (e.x - startX_), startScrollY_ - (e.y - startY_));
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!tracking_ || e.id != touchId_) return true;
            tracking_ = false;
            // After a drag the row has already heard Cancelled, so it must not get a release that
            // would count as a press.
            if (!dragging_) forward(e);
            dragging_ = false;
            row_.reset();
            return true;
    }
    return true;
}

}  // namespace eng
