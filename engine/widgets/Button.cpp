/*
 * Builds a button from a default picture, an optional pressed picture, an optional label and an
 * invisible touch area on top, then turns touches into ButtonEvents. create() must be used rather
 * than the constructor alone, because build() adds the children and the listener. A press runs
 * from Began to Ended or Cancelled with pressed_ set in between, and later phases without a Began
 * are swallowed unreported.
 */
#include "engine/widgets/Button.h"

#include "engine/widgets/WidgetInput.h"

namespace eng {

Button::Button(Options options) : options_(std::move(options)) {}

std::shared_ptr<Button> Button::create(Options options) {
    auto b = std::make_shared<Button>(std::move(options));
    b->build();
    return b;
}

void Button::build() {
    defaultImage_ = Image::create(options_.defaultFile, options_.width, options_.height);
    // Width and height fall back to the default picture separately; the pressed picture and the
    // touch area then share the resulting box.
    float w = options_.width > 0 ? options_.width : defaultImage_->width;
    float h = options_.height > 0 ? options_.height : defaultImage_->height;
    insert(defaultImage_);
    if (!options_.overFile.empty()) {
        overImage_ = Image::create(options_.overFile, w, h);
        overImage_->isVisible = false;
        insert(overImage_);
    }
    if (!options_.label.empty()) setLabel(options_.label);
    // The touch area is the button's whole box, even where its picture is transparent or the
    // file is missing; it draws nothing.
    area_ = Rect::create(w, h);
    area_->fill = {0, 0, 0, 0};
    insert(area_);
    // Needs a shared_ptr to exist already, so this cannot run in the constructor. The weak
    // reference keeps the listener from holding its own button alive.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    addTouchListener([weak](const TouchEvent& e) {
        auto self = std::static_pointer_cast<Button>(weak.lock());
        return self ? self->onTouch(e) : false;
    });
}

// The first call creates the text, with font and colour from the options; later calls only change
// its wording. During build() the area does not exist yet, so the label is appended and the area
// goes over it.
void Button::setLabel(const std::string& text) {
    if (!label_) {
        label_ = Text::create(text, options_.font, options_.fontSize);
        label_->setTextColor(options_.labelColor);
        // Below the touch area, so the area stays the topmost child.
        insert(area_ ? indexOf(area_.get()) : numChildren(), label_);
    } else {
        label_->setText(text);
    }
}

bool Button::contains(float x, float y) const { return area_ && area_->hitTest(x, y); }

void Button::showPressed(bool down) {
    // Without a pressed picture the default one must stay visible.
    if (!overImage_) return;
    overImage_->isVisible = down;
    defaultImage_->isVisible = !down;
}

bool Button::onTouch(const TouchEvent& e) {
    // The handler may remove the button (closing its popup): hold it until we are done.
    auto keep = shared_from_this();
    ButtonEvent be;
    be.phase = e.phase;
    be.x = e.x;
    be.y = e.y;
    be.id = e.id;
    switch (e.phase) {
        case TouchPhase::Began:
            pressed_ = true;
            // The touch has just arrived on the button, so no hit test is made.
            be.inside = true;
            if (Input* in = widgetInput(options_.input)) in->setFocus(keep, e.id);
            showPressed(true);
            break;
        case TouchPhase::Moved:
            if (!pressed_) return true;
            be.inside = contains(e.x, e.y);
            showPressed(be.inside);
            break;
        case TouchPhase::Ended:
            if (!pressed_) return true;
            // Cleared before the handler runs, so pressed() is already false when it hears of the
            // release.
            pressed_ = false;
            be.inside = contains(e.x, e.y);
            showPressed(false);
            if (Input* in = widgetInput(options_.input)) in->setFocus(nullptr, e.id);
            break;
        case TouchPhase::Cancelled:
            if (!pressed_) return true;
            pressed_ = false;
            be.inside = false;
            showPressed(false);
            break;
    }
    // Tested last, so a button that is already removed still resets its state and pictures but
    // reports nothing.
    if (options_.onEvent && !isRemoved()) {
        auto handler = options_.onEvent;  // the handler may replace itself
        handler(be);
    }
    return true;
}

}  // namespace eng
