/*
 * Builds the game's common screen pieces from engine objects: rectangles, images, buttons, texts,
 * scroll areas, popup blockers and the busy overlay. Most builders create an object, set its place
 * and looks, and pass it through insertInto, while the larger ones are put together from the
 * smaller. Insertion order decides what lies on top, so shadows and blockers are made before what
 * they belong under. Endless animations and deferred callbacks hold their objects weakly, so
 * removing an object from the screen is enough to end them.
 */
#include "game/libs/GUIModule.h"

#include "engine/app/App.h"
#include "engine/time/Runtime.h"

namespace game::GUIModule {
namespace {

// A null group is allowed: the object is then not inserted here, and the caller has to place it.
void insertInto(const GroupPtr& group, const std::shared_ptr<eng::DisplayObject>& object) {
    if (group) group->insert(object);
}

// The common base of plain, embossed and shadowed text, which therefore share placing, shrinking
// and alignment.
TextPtr makeText(TextOptions& o) {
    auto text = eng::Text::create(o.text, o.font, float(o.fontSize));
    text->setTextColor(o.color);
    // Kept on the text so a later setText shrinks again instead of overflowing.
    text->setMaxWidth(float(o.maxWidth));
    text->setAlign(o.align);
    text->x = float(o.x);
    text->y = float(o.y);
    insertInto(o.DisplayGroup, text);
    return text;
}

// Runs one leg and starts the opposite one from its completion callback, so a full cycle takes
// twice timeMs. With scales 1.1 and 1.0, 500 ms and towardsA true, the object reaches 1.1 after
// 500 ms and 1.0 after 1000 ms. The loop ends when the object is gone or removed.
void pulse(std::weak_ptr<eng::DisplayObject> weak, double scaleA, double scaleB, double timeMs,
           bool towardsA) {
    auto object = weak.lock();
    if (!object || object->isRemoved()) return;
    eng::TweenProps props;
    props.time = timeMs;
    props.xScale = props.yScale = float(towardsA ? scaleA : scaleB);
    eng::Transition::to(object, props, eng::easing::linear, [weak, scaleA, scaleB, timeMs, towardsA] {
        pulse(weak, scaleA, scaleB, timeMs, !towardsA);
    });
}

void spin(std::weak_ptr<eng::DisplayObject> weak, bool counterClockwise, double timeMs) {
    auto object = weak.lock();
    if (!object || object->isRemoved()) return;
    eng::TweenProps props;
    props.time = timeMs;
    props.rotation = counterClockwise ? -360.0f : 360.0f;
    // Makes the 360 degrees relative to the present rotation. With an absolute target the second
    // turn would start at 360, already be there, and stand still.
    props.delta = true;
    eng::Transition::to(object, props, eng::easing::linear,
                        [weak, counterClockwise, timeMs] { spin(weak, counterClockwise, timeMs); });
}

}  // namespace

// Both halves must change together or the old text would show behind the new. Each is checked for
// null, so an empty pair can be called without effect.
void ShadowText::setText(const std::string& text) {
    if (shadow) shadow->setText(text);
    if (face) face->setText(text);
}

void ShadowText::setVisible(bool visible) {
    if (shadow) shadow->isVisible = visible;
    if (face) face->isVisible = visible;
}

void ShadowText::removeSelf() {
    if (shadow) shadow->removeSelf();
    if (face) face->removeSelf();
}

// The caption is a separate object in the group, not a child of the button, so it has to be hidden
// and removed along with it.
void RoundButton::setVisible(bool visible) {
    if (button) button->isVisible = visible;
    if (caption) caption->isVisible = visible;
}

void RoundButton::removeSelf() {
    if (button) button->removeSelf();
    if (caption) caption->removeSelf();
}

RectPtr DrawRectangle(double x, double y, double width, double height, double cornerRadius,
                      const eng::Color& fillColor, double strokeWidth, const eng::Color& strokeColor,
                      const GroupPtr& group) {
    // A radius of zero or less gives a plain rectangle. Likewise strokeColor has no effect unless
    // strokeWidth is above zero.
    RectPtr rect = cornerRadius > 0
                       ? eng::RoundedRect::create(float(width), float(height), float(cornerRadius))
                       : eng::Rect::create(float(width), float(height));
    rect->x = float(x);
    rect->y = float(y);
    rect->setFillColor(fillColor);
    if (strokeWidth > 0) {
        rect->strokeWidth = float(strokeWidth);
        rect->strokeColor = strokeColor;
    }
    insertInto(group, rect);
    return rect;
}

ImagePtr DisplayImage(const std::string& path, double width, double height, double x, double y,
                      const GroupPtr& group) {
    auto image = eng::Image::create(path, float(width), float(height));
    image->x = float(x);
    image->y = float(y);
    insertInto(group, image);
    return image;
}

ImagePtr DisplayImage(const std::string& path, double width, double height, double x, double y,
                      const GroupPtr& group, eng::TapListener onTap) {
    auto image = DisplayImage(path, width, height, x, y, group);
    // An empty listener is not registered, so the image then behaves like one from the plain
    // overload.
    if (onTap) image->addTapListener(std::move(onTap));
    return image;
}

ImagePtr DisplayImage(const std::string& path, double width, double height, double x, double y,
                      const GroupPtr& group, eng::TouchListener onTouch) {
    auto image = DisplayImage(path, width, height, x, y, group);
    if (onTouch) image->addTouchListener(std::move(onTouch));
    return image;
}

ButtonPtr DisplayButtonWidget(const std::string& defaultFile, const std::string& overFile, double width,
                              double height, double x, double y, const GroupPtr& group,
                              ButtonHandler onEvent) {
    eng::Button::Options options;
    options.defaultFile = defaultFile;
    options.overFile = overFile;
    options.width = float(width);
    options.height = float(height);
    ButtonPtr button = eng::Button::create(std::move(options));
    button->x = float(x);
    button->y = float(y);
    // The button stores this handler, so a strong pointer inside it would make the button own
    // itself and never be freed.
    std::weak_ptr<eng::Button> weak = button;
    button->setHandler([weak, onEvent = std::move(onEvent)](const eng::ButtonEvent& be) {
        if (!onEvent) return;
        eng::TouchEvent e;
        // Let go off the button: not a press, so it reaches the handler as a cancelled touch.
        e.phase = be.phase == eng::TouchPhase::Ended && !be.inside ? eng::TouchPhase::Cancelled : be.phase;
        e.x = be.x;
        e.y = be.y;
        e.id = be.id;
        // The local shared pointer keeps the button alive until onEvent returns, even if the
        // handler removes it from the screen; target is null if the button is already gone.
        auto self = weak.lock();
        e.target = self.get();
        onEvent(e);
    });
    insertInto(group, button);
    return button;
}

TextPtr DisplayText(TextOptions& options) { return makeText(options); }
// Lets callers pass a braced temporary, which could not bind to the non-const reference of the
// overload above.
TextPtr DisplayText(TextOptions&& options) { return makeText(options); }

TextPtr DisplayEmbossedText(TextOptions& options) {
    auto text = makeText(options);
    // The outline takes the stroke colour's red, green and blue; it is always opaque.
    const eng::Color& c = options.strokeColor;
    text->setStroke({c.r, c.g, c.b, 1});
    return text;
}
// A named rvalue reference is itself an lvalue, so this calls the overload above and not itself.
TextPtr DisplayEmbossedText(TextOptions&& options) { return DisplayEmbossedText(options); }

// Scrolls vertically only. The view is returned without being inserted in a group, so the caller
// must do that.
std::shared_ptr<eng::ScrollView> ScrollArea(double x, double y, double width, double height) {
    eng::ScrollView::Options options;
    options.width = float(width);
    options.height = float(height);
    options.vertical = true;
    options.horizontal = false;
    options.hasBackground = false;
    auto list = eng::ScrollView::create(options);
    list->x = float(x);
    list->y = float(y);
    // The clip is in the view's own coordinates, hence it starts at 0, 0 and not at x, y.
    list->setClip(0, 0, float(width), float(height));
    return list;
}

// onText gets the text on each edit and again when editing ends, so it must cope with repeats and
// half-typed names. It must not be empty, as calling an empty std::function throws. Submitting
// only takes the focus away.
std::function<void(eng::TextField&, const eng::TextFieldEvent&)> NameFieldHandler(
    std::function<void(const std::string&)> onText) {
    return [onText = std::move(onText)](eng::TextField& field, const eng::TextFieldEvent& e) {
        switch (e.phase) {
            case eng::TextFieldPhase::Editing:
            case eng::TextFieldPhase::Ended:
                onText(e.text);
                break;
            case eng::TextFieldPhase::Submitted:
                field.blur();
                break;
            default:
                break;
        }
    };
}

// Qualities 1 to 4 have their own picture; 0, negative and larger values all fall back to the
// plain one.
std::string CardQualityBackground(int quality) {
    switch (quality) {
        case 1:
            return "images/SponsorBronze.png";
        case 2:
            return "images/SponsorSilver.png";
        case 3:
            return "images/SponsorGold.png";
        case 4:
            return "images/SponsorDiamond.png";
        default:
            return "images/SponsorNone.png";
    }
}

// Sets no font, so the default of TextOptions applies, whereas EmbossedLine fixes Lato-Bold.
TextPtr PlainLine(const GroupPtr& group, const std::string& text, double x, double y, double size,
                  const eng::Color& color, eng::TextAlign align, double maxWidth) {
    return DisplayText({.text = text,
                        .x = x,
                        .y = y,
                        .fontSize = size,
                        .color = color,
                        .maxWidth = maxWidth,
                        .align = align,
                        .DisplayGroup = group});
}

TextPtr EmbossedLine(const GroupPtr& group, const std::string& text, double x, double y, double size,
                     const eng::Color& color, eng::TextAlign align, double maxWidth) {
    return DisplayEmbossedText({.text = text,
                                .x = x,
                                .y = y,
                                .font = "Lato-Bold",
                                .fontSize = size,
                                .color = color,
                                .maxWidth = maxWidth,
                                .align = align,
                                .DisplayGroup = group});
}

// Works on a copy, so the caller's options keep their position and colour. The shadow is made
// first and so lies under the face; with ShadowDepth 2, a face at (100, 50) gets its shadow at
// (102, 52).
ShadowText DisplayTextShadow(TextOptions& options) {
    TextOptions shadow = options;
    shadow.x = options.x + options.ShadowDepth;
    shadow.y = options.y + options.ShadowDepth;
    shadow.color = options.ShadowColor;
    ShadowText pair;
    pair.shadow = makeText(shadow);
    pair.face = makeText(options);
    return pair;
}
ShadowText DisplayTextShadow(TextOptions&& options) { return DisplayTextShadow(options); }

// towardsA picks the scale of the first leg, which starts from whatever scale the object has now.
void growAndShrinkForever(const std::shared_ptr<eng::DisplayObject>& object, double scaleA, double scaleB,
                          double timeMs, bool towardsA) {
    if (!object) return;
    pulse(object, scaleA, scaleB, timeMs, towardsA);
}

void spinForever(const std::shared_ptr<eng::DisplayObject>& object, bool counterClockwise, double timeMs) {
    if (!object) return;
    spin(object, counterClockwise, timeMs);
}

// Returning true from both listeners stops taps and touches here. Popup content must be inserted
// after the blocker, or it would lie beneath it and get neither.
RectPtr DrawModalBlocker(const GroupPtr& group, double alpha, double strokeWidth) {
    auto blocker = DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0, {0, 0, 0, float(alpha)},
                                 strokeWidth, {0, 0, 0, 1}, group);
    // A dark enough blocker hides the screen beneath well enough to keep it as one picture.
    blocker->isCover = true;
    blocker->addTapListener([](const eng::TapEvent&) { return true; });
    blocker->addTouchListener([](const eng::TouchEvent&) { return true; });
    return blocker;
}

// Meant to be called for each phase of the closing touch. The first call hides the popup and lays
// the catcher over the screen; the call with Ended or Cancelled schedules the removal. If the
// first call already carries Ended, both happen in that one call.
void ClosePopupOnTouch(const GroupPtr& popup, eng::TouchPhase phase) {
    static const std::string kClosingName = "ClosingPopup";  // marks a popup already on its way
    if (!popup || popup->isRemoved()) return;
    std::weak_ptr<eng::Group> weak = popup;
    if (popup->name != kClosingName) {
        // Overwrites the popup's own name, so nothing may look the popup up by name from here on.
        // Later calls see the mark and do not add a second catcher.
        popup->name = kClosingName;
        // Runs before the catcher is added, otherwise the catcher would be hidden with the rest.
        for (const auto& child : popup->children()) child->isVisible = false;
        // Invisible, yet still the first thing under the finger. It eats the one tap it is there
        // for; should the end of the touch never arrive, the next touch takes it away and goes on
        // to what lies beneath, so the screen can never stay blocked.
        auto catcher = DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0, {0, 0, 0, 0}, 0,
                                     {0, 0, 0, 0}, popup);
        catcher->isHitTestable = true;
        catcher->addTapListener([weak](const eng::TapEvent&) {
            if (auto p = weak.lock()) p->removeSelf();
            return true;
        });
        catcher->addTouchListener([weak](const eng::TouchEvent& e) {
            if (e.phase != eng::TouchPhase::Began) return true;
            if (auto p = weak.lock()) p->removeSelf();
            return false;
        });
    }
    // Began and Moved stop here: the popup is hidden but stays in place until the finger lifts.
    if (phase != eng::TouchPhase::Ended && phase != eng::TouchPhase::Cancelled) return;
    // A zero delay moves the removal out of the running touch handler, so the popup is not taken
    // apart while one of its children may still be handling the event.
    eng::performWithDelay(0, [weak] {
        if (auto p = weak.lock()) p->removeSelf();
    });
}

// The caller keeps the returned group and removes it when the work is over, which also ends the
// spinner. With blockerAlpha at zero or below there is no blocker, and the screen beneath stays
// usable.
GroupPtr ShowBusyOverlay(const GroupPtr& group, const std::string& caption, double blockerAlpha, double x,
                         double y) {
    auto overlay = eng::Group::create();
    if (blockerAlpha > 0) DrawModalBlocker(overlay, blockerAlpha);
    auto spinner = DisplayImage("images/Processing.png", 72, 72, x, y, overlay);
    spinForever(spinner, false, 2500);
    DisplayEmbossedText({.text = caption,
                         .x = x,
                         .y = y + 60,
                         .font = "Lato-Bold",
                         .fontSize = 18,
                         .maxWidth = 300,
                         .DisplayGroup = overlay});
    insertInto(group, overlay);
    return overlay;
}

// name is a part of the picture's file name: "Ok" would load images/ButtonCircleOk.png and
// images/ButtonCircleOkDown.png. Both parts hang from yMax, so they follow the bottom edge, the
// caption 70 below the button's y.
RoundButton DisplayRoundButton(const GroupPtr& group, const std::string& name, const std::string& caption,
                               double x, ButtonHandler onEvent) {
    RoundButton rb;
    rb.button =
        DisplayButtonWidget("images/ButtonCircle" + name + ".png", "images/ButtonCircle" + name + "Down.png",
                            120, 120, x, yMax - 100, group, std::move(onEvent));
    rb.caption = DisplayEmbossedText({.text = caption,
                                      .x = x,
                                      .y = yMax - 30,
                                      .font = "Lato-Bold",
                                      .fontSize = 18,
                                      .DisplayGroup = group});
    return rb;
}

}  // namespace game::GUIModule
