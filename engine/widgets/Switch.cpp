/*
 * Shows an on or off picture and flips between them when a touch that began on the switch is
 * released over it. The pictures are either two images of which one is visible, or one sheet that
 * slides behind a clip of one frame's size. onTouch() goes through setState(), which redraws by
 * show(), and then calls the handler itself, so a handler may call setState() without being called
 * again.
 */
#include "engine/widgets/Switch.h"

#include "engine/widgets/WidgetInput.h"

namespace eng {

// on_ reads the member options_, which is declared first and so already filled, not the moved-from
// parameter.
Switch::Switch(Options options) : options_(std::move(options)), on_(options_.on) {}

std::shared_ptr<Switch> Switch::create(Options options) {
    auto s = std::make_shared<Switch>(std::move(options));
    s->build();
    return s;
}

void Switch::build() {
    const float w = options_.width, h = options_.height;
    if (!options_.sheetFile.empty()) {
        sheet_ = Image::create(options_.sheetFile);
        verticalSheet_ = sheet_->loaded() && sheet_->naturalHeight() > sheet_->naturalWidth();
        // Sized so that one frame fills the switch: a 50 by 50 switch stretches a side-by-side
        // sheet to 100 by 50. A sheet that did not load is treated as side by side.
        sheet_->width = verticalSheet_ ? w : 2 * w;
        sheet_->height = verticalSheet_ ? 2 * h : h;
        // The switch's own box shows one frame of the sheet and cuts the other away.
        setClip(-w / 2, -h / 2, w, h);
        insert(sheet_);
    } else {
        offImage_ = Image::create(options_.offFile, w, h);
        onImage_ = Image::create(options_.onFile, w, h);
        insert(offImage_);
        insert(onImage_);
    }
    area_ = Rect::create(w, h);
    area_->fill = {0, 0, 0, 0};
    insert(area_);
    show();
    // The touch area, not the whole group: the sheet's hidden frame must not take touches.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    area_->addTouchListener([weak](const TouchEvent& e) {
        auto self = std::static_pointer_cast<Switch>(weak.lock());
        return self ? self->onTouch(e) : false;
    });
}

void Switch::show() {
    if (sheet_) {
        // Slide the sheet so the wanted frame sits on the switch.
        const int k = on_ ? 1 : 0;
        const float w = options_.width, h = options_.height;
        // With width 50 the off frame's centre is at -25 in the sheet, so the sheet moves to x 25
        // and covers -25 to 75; the clip from -25 to 25 shows its left half. For on, x is -25 and
        // the right half shows.
        float frameCentre = verticalSheet_ ? (-h / 2 + k * h) : (-w / 2 + k * w);
        sheet_->x = verticalSheet_ ? 0 : -frameCentre;
        sheet_->y = verticalSheet_ ? -frameCentre : 0;
    } else {
        onImage_->isVisible = on_;
        offImage_->isVisible = !on_;
    }
}

void Switch::setState(bool on) {
    on_ = on;
    show();
}

bool Switch::onTouch(const TouchEvent& e) {
    auto keep = shared_from_this();
    Input* in = widgetInput(options_.input);
    switch (e.phase) {
        case TouchPhase::Began:
            pressed_ = true;
            // Focus on the area brings the release here even when the finger has left the switch.
            if (in) in->setFocus(area_, e.id);
            break;
        case TouchPhase::Moved:
            break;
        case TouchPhase::Ended: {
            if (!pressed_) break;
            pressed_ = false;
            if (in) in->setFocus(nullptr, e.id);
            // Released elsewhere: the press has ended and the focus is given back, but the state
            // stays.
            if (!area_->hitTest(e.x, e.y)) break;
            setState(!on_);
            if (options_.onChange && !isRemoved()) {
                // Called through a copy, since the handler may replace itself with setHandler().
                auto handler = options_.onChange;
                handler(*this, on_);
            }
            break;
        }
        case TouchPhase::Cancelled:
            // Forgets the press, so a later Ended without a new Began changes nothing.
            pressed_ = false;
            break;
    }
    return true;
}

}  // namespace eng
