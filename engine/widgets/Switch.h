#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"

namespace eng {

class Input;

// An on-off toggle (a checkbox). Drawn either from two images, or from one sheet holding the
// off frame and then the on frame side by side (or one above the other when the sheet is
// taller than wide). A press (touch released over it) flips the state and reports it.
class Switch : public Group {
  public:
    struct Options {
        std::string offFile{}, onFile{};  // two images...
        std::string sheetFile{};          // ...or one two-frame sheet
        float width = 50, height = 50;
        bool on = false;
        std::function<void(Switch&, bool on)> onChange{};
        Input* input = nullptr;  // null: the app's
    };

    explicit Switch(Options options);
    static std::shared_ptr<Switch> create(Options options);

    bool isOn() const { return on_; }
    // Sets the state without reporting it.
    void setState(bool on);
    void setHandler(std::function<void(Switch&, bool)> onChange) { options_.onChange = std::move(onChange); }

    // What is on show: the two pictures, or the sheet and which frame of it.
    const std::shared_ptr<Image>& offImage() const { return offImage_; }
    const std::shared_ptr<Image>& onImage() const { return onImage_; }
    const std::shared_ptr<Image>& sheetImage() const { return sheet_; }
    int frame() const { return on_ ? 2 : 1; }

  private:
    void build();
    bool onTouch(const TouchEvent& e);
    void show();

    Options options_;
    bool on_ = false;
    bool pressed_ = false;
    bool verticalSheet_ = false;
    std::shared_ptr<Image> offImage_, onImage_, sheet_;
    std::shared_ptr<Rect> area_;
};

}  // namespace eng
