#pragma once
#include <memory>

#include "engine/display/DisplayObject.h"

namespace eng {

class Input;

// A window onto a larger content group that the player drags. The view's origin is its
// top-left corner; content is laid out in the content group from (0, 0) down and across.
//
// Touches on the content reach its rows as usual until the finger travels past the drag
// threshold along a scrolling axis: then the row's touch is cancelled (it hears "cancelled")
// and the drag scrolls the content. Taps on rows work as long as the finger stays put.
//
// The window clips exactly: whatever of the content lies outside it is neither drawn nor
// touched, and a row across the edge is cut at the edge, texts included.
class ScrollView : public Group {
  public:
    struct Options {
        float width = 300, height = 300;
        bool vertical = true, horizontal = false;
        float dragThreshold = 12;  // content units of travel before a touch becomes a drag
        bool hasBackground = false;
        Color background{1, 1, 1, 1};
        Input* input = nullptr;  // null: the app's
    };

    explicit ScrollView(Options options);
    static std::shared_ptr<ScrollView> create(Options options);

    const std::shared_ptr<Group>& content() const { return content_; }
    void insertContent(const DisplayObjectPtr& obj) { content_->insert(obj); }

    // The scrollable size of the content; without it, the content's drawn extent is used.
    void setContentSize(float width, float height);
    float contentWidth() const;
    float contentHeight() const;

    // Shows the content from (x, y) at the window's top-left corner (clamped to the content).
    void scrollTo(float x, float y);
    float scrollX() const { return -content_->x; }
    float scrollY() const { return -content_->y; }
    bool dragging() const { return dragging_; }

    float viewWidth() const { return options_.width; }
    float viewHeight() const { return options_.height; }

    // Nothing left to do by hand: the window clips as it draws and hit-tests. Kept for callers
    // that refreshed the clip after moving rows.
    void updateClip() {}

  private:
    void build();
    bool onTouch(const TouchEvent& e);
    void forward(const TouchEvent& e);
    bool inContent(const DisplayObject* o) const;

    Options options_;
    std::shared_ptr<Rect> touchArea_;
    std::shared_ptr<Group> content_;
    float contentW_ = -1, contentH_ = -1;

    // The touch under way.
    bool tracking_ = false, dragging_ = false;
    int touchId_ = 0;
    float startX_ = 0, startY_ = 0, startScrollX_ = 0, startScrollY_ = 0;
    std::weak_ptr<DisplayObject> row_;  // the content object that has the touch
};

}  // namespace eng
