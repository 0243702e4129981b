/*
 * Runs a one-line text box: keyboard input changes text_, refresh() brings the label and caret in
 * line with it, and report() passes the change to the program's handler. Editing lasts while
 * focused_ is true: focus() sets it and onTextFocusLost() clears it, which blur() reaches through
 * the Input or directly. Limits and backspace work on UTF-8 characters, not bytes. Fields must
 * come from create(), since the constructor alone makes neither label nor caret.
 */
#include "engine/widgets/TextField.h"

#include <algorithm>

#include "engine/time/Runtime.h"
#include "engine/widgets/WidgetInput.h"

namespace eng {

const char* textFieldPhaseName(TextFieldPhase phase) {
    switch (phase) {
        case TextFieldPhase::Began:
            return "began";
        case TextFieldPhase::Editing:
            return "editing";
        case TextFieldPhase::Ended:
            return "ended";
        case TextFieldPhase::Submitted:
            return "submitted";
    }
    return "";
}

size_t utf8Length(const std::string& text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character, so only the others count: "é" is the two
    // bytes C3 A9 and adds 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

namespace {

// The text's first n characters.
std::string utf8Prefix(const std::string& text, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls where character n + 1 starts, so no character is split: "héllo" with n
            // = 2 stops at byte 3 and gives "hé".
            if (count == n) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

// One line only: line breaks and tabs typed or pasted are dropped.
std::string singleLine(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\n' && c != '\r' && c != '\t') out += c;
    return out;
}

}  // namespace

TextField::TextField(Options options) : options_(std::move(options)) {}

std::shared_ptr<TextField> TextField::create(Options options) {
    auto f = std::make_shared<TextField>(std::move(options));
    f->build();
    return f;
}

void TextField::build() {
    const float w = options_.width, h = options_.height;
    box_ = Rect::create(w, h);
    box_->fill = options_.boxColor;
    box_->strokeWidth = 1;
    box_->strokeColor = options_.borderColor;
    insert(box_);
    // A height of 30 gives size 18; a height of 12 would give 7.2 and is raised to 10.
    float size = options_.fontSize > 0 ? options_.fontSize : std::max(10.0f, h * 0.6f);
    label_ = Text::create("", options_.font, size);
    label_->setAlign(TextAlign::Left);
    label_->x = -w / 2 + 6;
    label_->setMaxWidth(w - 14);
    insert(label_);
    caret_ = Rect::create(2, size);
    caret_->fill = options_.textColor;
    caret_->isVisible = false;
    insert(caret_);
    // The listener belongs to the field itself, so a strong reference here would keep the field
    // alive for good.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    addTapListener([weak](const TapEvent&) {
        if (auto self = std::static_pointer_cast<TextField>(weak.lock())) self->focus();
        return true;
    });
    // Must come after the label and caret exist, as refresh() uses both. setText() does not strip
    // line breaks, so the starting text is stripped here.
    setText(singleLine(options_.text));
}

void TextField::setText(const std::string& text) {
    text_ = options_.maxLength ? utf8Prefix(text, options_.maxLength) : text;
    refresh();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    options_.placeholder = placeholder;
    refresh();
}

void TextField::refresh() {
    bool empty = text_.empty();
    label_->setText(empty ? options_.placeholder : text_);
    label_->setTextColor(empty ? options_.placeholderColor : options_.textColor);
    // The placeholder's width is left out, so the caret of an empty field stands at the start of
    // the line.
    float shown = empty ? 0 : label_->width * label_->xScale;
    caret_->x = label_->x + shown + 2;
}

void TextField::report(TextFieldPhase phase, const std::string& added) {
    if (!options_.onEvent || isRemoved()) return;
    TextFieldEvent e;
    e.phase = phase;
    e.text = text_;
    e.newCharacters = added;
    auto handler = options_.onEvent;  // it may replace itself or remove the field
    auto keep = shared_from_this();
    handler(*this, e);
}

void TextField::focus() {
    if (focused_ || isRemoved()) return;
    Input* in = widgetInput(options_.input);
    // Set before the Input is told, so a nested focus() call returns at once.
    focused_ = true;
    if (in) in->setTextFocus(std::static_pointer_cast<TextField>(shared_from_this()));
    caret_->isVisible = true;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    blink_ = runtime().timers.performWithDelay(
        500,
        [weak] {
            if (auto self = std::static_pointer_cast<TextField>(weak.lock()))
                self->caret_->isVisible = self->focused_ && !self->caret_->isVisible;
        },
        0, this);
    report(TextFieldPhase::Began);
}

void TextField::blur() {
    if (!focused_) return;
    Input* in = widgetInput(options_.input);
    // The focus is cleared only if this field still holds it; otherwise blurring would take the
    // keyboard from another field.
    if (in && in->focusedTextTarget().get() == static_cast<TextInputTarget*>(this))
        in->setTextFocus(nullptr);  // comes back through onTextFocusLost
    else
        onTextFocusLost();
}

void TextField::onTextFocusLost() {
    if (!focused_) return;
    // Cleared before the report, so a handler that calls blur() does not cause a second "ended".
    focused_ = false;
    blink_.cancel();
    caret_->isVisible = false;
    report(TextFieldPhase::Ended);
}

void TextField::onTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string add = singleLine(utf8);
    if (options_.maxLength) {
        size_t have = utf8Length(text_);
        // With a limit of 10 and 8 characters present, "abc" is cut to "ab", and the handler is
        // told "ab". A full field drops the input without an event.
        add = have >= options_.maxLength ? std::string() : utf8Prefix(add, options_.maxLength - have);
    }
    if (add.empty()) return;
    text_ += add;
    refresh();
    report(TextFieldPhase::Editing, add);
}

bool TextField::onTextKey(const std::string& keyName) {
    if (!focused_) return false;
    if (keyName == "backspace") {
        if (text_.empty()) return true;
        // Steps back over continuation bytes to the character's first byte: in "hé" i goes from 2
        // to 1, and erasing from there leaves "h".
        size_t i = text_.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
        text_.erase(i);
        refresh();
        report(TextFieldPhase::Editing);
        return true;
    }
    if (keyName == "return") {
        // The handler may drop the last reference to the field, and blur() still has to run on it
        // afterwards.
        auto keep = shared_from_this();
        report(TextFieldPhase::Submitted);
        blur();
        return true;
    }
    return false;
}

void TextField::tearDown() {
    // Removed while typing: give the keyboard back without calling anyone.
    options_.onEvent = nullptr;
    // Ending the focus also stops the blink timer and hides the caret, so it runs before the base
    // class takes the group apart.
    if (focused_) blur();
    Group::tearDown();
}

}  // namespace eng
