#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

union SDL_Event;

namespace eng {

struct Canvas;

struct KeyEvent {
    std::string phase;    // "down" or "up"
    std::string keyName;  // "back", "return", "backspace", or SDL's key name in lower case
};
// Returns true when the key was handled (the platform's own action is then skipped).
using KeyHandler = std::function<bool(const KeyEvent&)>;

// What a text field offers to receive typed text and editing keys.
class TextInputTarget {
  public:
    virtual ~TextInputTarget() = default;
    virtual void onTextInput(const std::string& utf8) = 0;
    // "return", "backspace"; return true when used.
    virtual bool onTextKey(const std::string& keyName) = 0;
    // Keyboard focus moved away.
    virtual void onTextFocusLost() {}
};

// Turns mouse, finger and key events into touch, tap and key events on the display tree.
class Input {
  public:
    explicit Input(std::shared_ptr<Group> root) : root_(std::move(root)) {}

    // Touches at content units; these go through the real hit test.
    void touchBegan(float x, float y, int id = 0);
    void touchMoved(float x, float y, int id = 0);
    void touchEnded(float x, float y, int id = 0);
    void touchCancelled(int id = 0);
    // A whole tap: down, up and the tap itself at one point.
    void tapAt(float x, float y);

    // Key events (the back key is named "back"); a text field with focus gets "return" and
    // "backspace" first.
    bool key(const std::string& keyName, bool down);
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

    // Moves and the end of a touch go to the focused object even off it; null clears.
    void setFocus(const std::shared_ptr<DisplayObject>& obj, int id = 0);
    DisplayObject* focus(int id = 0) const;

    // Keyboard focus for text fields; starts/stops SDL text input in a window.
    void setTextFocus(const std::shared_ptr<TextInputTarget>& target);
    std::shared_ptr<TextInputTarget> focusedTextTarget() const { return textFocus_.lock(); }
    void typeText(const std::string& utf8);

    // While blocked (a scene change running) new touches are ignored and running ones cancelled.
    void setBlocked(bool blocked);
    bool blocked() const { return blocked_; }

    // Feeds an SDL event; returns true when it was an input event.
    bool handleSdlEvent(const SDL_Event& e, const Canvas& canvas);

    // Objects under the point, front to back, with touch (or tap) listeners.
    std::vector<DisplayObject*> hitList(float x, float y, bool forTap) const;
    // Topmost object of any kind under the point (for tests).
    DisplayObject* topmostAt(float x, float y) const;

    double tapIntervalMs = 350;  // two taps closer than this count as one double tap
    float tapSlop = 12;          // a touch that moves further is a drag, not a tap
    bool textInputActive = false;

  private:
    struct Active {
        int id = 0;
        float xStart = 0, yStart = 0;
        bool moved = false;
        std::weak_ptr<DisplayObject> focus;
        bool owned = false;  // an object took this touch (its focus may since have gone)
        bool live = false;
    };
    Active* active(int id, bool create);
    void deliver(TouchPhase phase, float x, float y, Active& a);
    void collect(DisplayObject* obj, float x, float y, bool forTap, bool anyKind,
                 std::vector<DisplayObject*>& out) const;

    std::shared_ptr<Group> root_;
    std::vector<Active> actives_;
    KeyHandler keyHandler_;
    std::weak_ptr<TextInputTarget> textFocus_;
    bool blocked_ = false;
    double lastTapAt_ = -1e9;
    float lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
};

}  // namespace eng
