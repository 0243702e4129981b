/*
 * Turns mouse, finger and key events into calls on the display tree and the text field. SDL
 * positions become content units, then a touch runs through began, moved and ended, tied together
 * by its id in actives_, which keeps the start point, the drag flag and the focus. Each step goes
 * straight to the object holding focus, or else down a front-to-back hit list until a listener
 * stops it. A touch that ends without having moved too far is then sent again as a tap. Began must
 * come first: a move or end with an unknown id is ignored.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/time/Runtime.h"

namespace eng {
namespace {
// Listeners may remove or destroy objects further down the list, so the raw pointers become weak
// ones before the first dispatch and each is locked again just before its turn.
std::vector<std::weak_ptr<DisplayObject>> toWeak(const std::vector<DisplayObject*>& list) {
    std::vector<std::weak_ptr<DisplayObject>> out;
    out.reserve(list.size());
    for (auto* o : list) out.push_back(o->weak_from_this());
    return out;
}
}  // namespace

// Front to back: later children first, a group's own listeners after its children's.
void Input::collect(DisplayObject* obj, float x, float y, bool forTap, bool anyKind,
                    std::vector<DisplayObject*>& out) const {
    // Walk from the root, carrying visibility and alpha, so hidden branches are skipped whole.
    struct Walker {
        const Input& in;
        float x, y;
        bool forTap, anyKind;
        std::vector<DisplayObject*>& out;
        // Returns true when something visible lies under the point inside obj.
        bool visit(DisplayObject* o, float parentAlpha) {
            if (!o->isVisible) return false;
            // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25, and a parent at 0 makes
            // its whole branch unhittable except for objects marked isHitTestable.
            float a = parentAlpha * o->alpha;
            bool hittable = a > 0.0f || o->isHitTestable;
            bool wants = anyKind || (forTap ? o->hasTapListeners() : o->hasTouchListeners());
            if (o->kind() == ObjectKind::Group) {
                Bounds clip;
                // A point outside the clip can't hit the children, even where their own shapes
                // reach beyond it.
                if (static_cast<Group*>(o)->clipBounds(clip) && !clip.contains(x, y)) return false;
                auto& kids = static_cast<Group*>(o)->children();
                bool under = false;
                // The visit stands before the || so that it runs for each child; the other way
                // round, the first hit would short-circuit and the siblings behind it would be
                // left out of the list.
                for (size_t i = kids.size(); i-- > 0;) under = visit(kids[i].get(), a) || under;
                if (under && wants && hittable && !anyKind) out.push_back(o);
                return under;
            }
            if (!hittable || !o->hitTest(x, y)) return false;
            // A leaf without listeners is not listed but still returns true, which is how a group
            // with a listener is hit through its plain pictures.
            if (wants) out.push_back(o);
            return true;
        }
    };
    Walker w{*this, x, y, forTap, anyKind, out};
    w.visit(obj, 1.0f);
}

std::vector<DisplayObject*> Input::hitList(float x, float y, bool forTap) const {
    std::vector<DisplayObject*> out;
    if (root_) collect(root_.get(), x, y, forTap, false, out);
    return out;
}

// Groups are not listed when any kind is wanted, so the front entry is a leaf object.
DisplayObject* Input::topmostAt(float x, float y) const {
    std::vector<DisplayObject*> out;
    if (root_) collect(root_.get(), x, y, false, true, out);
    return out.empty() ? nullptr : out.front();
}

// Finds the live slot of a touch, or with create reuses a dead slot before growing the vector. The
// pointer is good only until actives_ grows or is cleared, so callers copy the slot before running
// listeners.
Input::Active* Input::active(int id, bool create) {
    for (auto& a : actives_)
        if (a.live && a.id == id) return &a;
    if (!create) return nullptr;
    for (auto& a : actives_)
        if (!a.live) {
            a = Active{};
            a.id = id;
            a.live = true;
            return &a;
        }
    actives_.push_back(Active{});
    actives_.back().id = id;
    actives_.back().live = true;
    return &actives_.back();
}

void Input::deliver(TouchPhase phase, float x, float y, Active& a) {
    TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.xStart = a.xStart;
    ev.yStart = a.yStart;
    ev.id = a.id;
    const int id = a.id;
    std::weak_ptr<DisplayObject> focused = a.focus;  // a may move while listeners run
    const bool owned = a.owned;
    // A focused object gets the event without a hit test, which lets a drag go on outside its
    // shape.
    if (auto f = focused.lock()) {
        if (!f->isRemoved()) {
            ev.target = f.get();
            f->dispatchTouch(ev);
            return;
        }
    }
    // The object that took the touch went away mid-touch: the rest of it reaches nobody.
    if (owned && phase != TouchPhase::Began) return;
    for (auto& w : toWeak(hitList(x, y, false))) {
        auto o = w.lock();
        if (!o || o->isRemoved()) continue;
        ev.target = o.get();
        if (o->dispatchTouch(ev)) break;
        // A listener that took focus owns the rest of this touch.
        if (phase != TouchPhase::Ended && focus(id)) break;
    }
}

void Input::touchBegan(float x, float y, int id) {
    if (blocked_) return;
    Active* a = active(id, true);
    a->xStart = x;
    a->yStart = y;
    a->moved = false;
    a->focus.reset();
    // The listeners' setFocus writes to the slot in actives_, not to this copy; deliver notices it
    // by asking focus(id).
    Active copy = *a;
    deliver(TouchPhase::Began, x, y, copy);
}

void Input::touchMoved(float x, float y, int id) {
    if (blocked_) return;
    Active* a = active(id, false);
    if (!a) return;
    // Once set, the flag stays for the rest of the touch. With a slop of 12, going from (100,100)
    // to (109,112) is a distance of 15 and a drag, even if the finger then returns to its start.
    if (std::hypot(x - a->xStart, y - a->yStart) > tapSlop) a->moved = true;
    Active copy = *a;
    deliver(TouchPhase::Moved, x, y, copy);
}

void Input::touchEnded(float x, float y, int id) {
    if (blocked_) return;
    Active* a = active(id, false);
    if (!a) return;
    if (std::hypot(x - a->xStart, y - a->yStart) > tapSlop) a->moved = true;
    Active copy = *a;
    // Retired before delivery, so during the Ended event focus(id) is null and setFocus for this
    // id does nothing.
    a->live = false;
    // The strong reference keeps the owner alive through delivery, so that isRemoved can still be
    // asked afterwards.
    auto owner = copy.focus.lock();
    deliver(TouchPhase::Ended, x, y, copy);
    if (copy.moved || blocked_) return;
    // The object that owned this touch went away during it (a button that closed its popup):
    // what lay under it must not get a tap from the same finger.
    if (copy.owned && (!owner || owner->isRemoved())) return;
    // A touch that stayed put is also a tap; taps close in time and place count up.
    double now = runtime().clock.now();
    // Each tap is compared with the one before, not with the first: at the default 350, taps at
    // one place at 0, 300 and 600 count 1, 2, 3. The place may differ by three slops, 36 units by
    // default.
    if (now - lastTapAt_ <= tapIntervalMs && std::hypot(x - lastTapX_, y - lastTapY_) <= 3 * tapSlop)
        ++tapCount_;
    else
        tapCount_ = 1;
    lastTapAt_ = now;
    lastTapX_ = x;
    lastTapY_ = y;
    TapEvent tap{x, y, tapCount_, nullptr};
    // Hit-tested afresh, since the Ended listeners may have changed the tree.
    for (auto& w : toWeak(hitList(x, y, true))) {
        auto o = w.lock();
        if (!o || o->isRemoved()) continue;
        tap.target = o.get();
        if (o->dispatchTap(tap)) break;
        if (blocked_) break;
    }
}

// Only a focused object hears of the cancel. No position is passed in, so the event carries the
// start point; no tap follows.
void Input::touchCancelled(int id) {
    Active* a = active(id, false);
    if (!a) return;
    Active copy = *a;
    a->live = false;
    if (auto f = copy.focus.lock()) {
        TouchEvent ev;
        ev.phase = TouchPhase::Cancelled;
        ev.xStart = ev.x = copy.xStart;
        ev.yStart = ev.y = copy.yStart;
        ev.id = id;
        ev.target = f.get();
        f->dispatchTouch(ev);
    }
}

void Input::tapAt(float x, float y) {
    touchBegan(x, y, 0);
    touchEnded(x, y, 0);
}

// Works only while the touch is live. The owned flag outlasts the weak focus, which is how deliver
// tells an owner that vanished from a touch nobody took; passing null clears both and returns the
// touch to hit testing.
void Input::setFocus(const std::shared_ptr<DisplayObject>& obj, int id) {
    if (Active* a = active(id, false)) {
        a->focus = obj;
        a->owned = obj != nullptr;
    }
}

DisplayObject* Input::focus(int id) const {
    for (auto& a : actives_)
        if (a.live && a.id == id) return a.focus.lock().get();
    return nullptr;
}

void Input::setBlocked(bool blocked) {
    if (blocked == blocked_) return;
    if (blocked) {
        for (auto& a : actives_)
            if (a.live) touchCancelled(a.id);
        // Forgotten touches don't resume after unblocking: a finger still down has no slot, so its
        // moves and end are ignored until it is pressed again.
        actives_.clear();
    }
    blocked_ = blocked;
}

bool Input::key(const std::string& keyName, bool down) {
    if (down && (keyName == "return" || keyName == "backspace")) {
        if (auto t = textFocus_.lock())
            if (t->onTextKey(keyName)) return true;
    }
    if (!keyHandler_) return false;
    KeyEvent ev{down ? "down" : "up", keyName};
    auto handler = keyHandler_;  // the handler may replace itself
    return handler(ev);
}

void Input::setTextFocus(const std::shared_ptr<TextInputTarget>& target) {
    auto old = textFocus_.lock();
    if (old == target) return;
    // Stored before the old field is told, so its callback already sees the new focus.
    textFocus_ = target;
    if (old) old->onTextFocusLost();
    bool want = target != nullptr;
    // SDL is called only when text input turns on or off, not when focus passes between two
    // fields, and not at all without a video subsystem.
    if (want != textInputActive && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (want)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    textInputActive = want;
}

void Input::typeText(const std::string& utf8) {
    if (auto t = textFocus_.lock()) t->onTextInput(utf8);
}

bool Input::handleSdlEvent(const SDL_Event& e, const Canvas& c) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports fingers as a synthetic mouse; those events are swallowed here
            // because the finger events below already deliver the same touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            touchBegan(c.toContentX(float(e.button.x)), c.toContentY(float(e.button.y)), 0);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return true;
            touchMoved(c.toContentX(float(e.motion.x)), c.toContentY(float(e.motion.y)), 0);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            touchEnded(c.toContentX(float(e.button.x)), c.toContentY(float(e.button.y)), 0);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: 0.25 in a window 800 wide is
            // 200 before conversion to content units.
            float x = c.toContentX(e.tfinger.x * float(c.windowW));
            float y = c.toContentY(e.tfinger.y * float(c.windowH));
            int id = int(e.tfinger.fingerId % 1000000) + 1;  // 0 is the mouse
            if (e.type == SDL_FINGERDOWN)
                touchBegan(x, y, id);
            else if (e.type == SDL_FINGERMOTION)
                touchMoved(x, y, id);
            else
                touchEnded(x, y, id);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one down and one up.
            if (e.key.repeat) return true;
            SDL_Keycode k = e.key.keysym.sym;
            std::string name;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                name = "back";
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                name = "return";
            else if (k == SDLK_BACKSPACE)
                name = "backspace";
            else {
                name = SDL_GetKeyName(k);
                // The cast matters: tolower is undefined for negative values, which bytes of a
                // non-ASCII key name can be where char is signed.
                for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            }
            key(name, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            typeText(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace eng
