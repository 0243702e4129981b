#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"

namespace eng {

class Input;

struct ButtonEvent {
    TouchPhase phase = TouchPhase::Began;
    // The finger is over the button (for "ended": it was released over it, a real press).
    bool inside = false;
    float x = 0, y = 0;
    int id = 0;
    const char* phaseName() const { return touchPhaseName(phase); }
    bool isPress() const { return phase == TouchPhase::Ended && inside; }
};

// A push button of two images: the default one, and its pressed twin while a finger is down
// on it. The handler hears every phase of the touch; a release away from the button arrives as
// "ended" with inside false and is not a press. The button keeps the touch once it began, so
// the rest of it comes here even when the finger wanders off.
class Button : public Group {
  public:
    struct Options {
        std::string defaultFile{};
        std::string overFile{};       // empty: the default image stays while pressed
        float width = 0, height = 0;  // 0: the image's own size
        std::string label{};
        std::string font = "Lato-Bold";
        float fontSize = 18;
        Color labelColor{1, 1, 1, 1};
        std::function<void(const ButtonEvent&)> onEvent;
        Input* input = nullptr;  // null: the app's
    };

    explicit Button(Options options);
    static std::shared_ptr<Button> create(Options options);

    bool pressed() const { return pressed_; }
    void setHandler(std::function<void(const ButtonEvent&)> onEvent) {
        options_.onEvent = std::move(onEvent);
    }
    void setLabel(const std::string& text);
    const std::shared_ptr<Image>& defaultImage() const { return defaultImage_; }
    const std::shared_ptr<Image>& overImage() const { return overImage_; }
    const std::shared_ptr<Text>& label() const { return label_; }
    // True when the content point lies on the button's area.
    bool contains(float x, float y) const;

  private:
    void build();
    bool onTouch(const TouchEvent& e);
    void showPressed(bool down);

    Options options_;
    std::shared_ptr<Rect> area_;
    std::shared_ptr<Image> defaultImage_, overImage_;
    std::shared_ptr<Text> label_;
    bool pressed_ = false;
};

}  // namespace eng
