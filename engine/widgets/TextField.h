#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/input/Input.h"
#include "engine/time/Timer.h"

namespace eng {

enum class TextFieldPhase { Began, Editing, Ended, Submitted };
const char* textFieldPhaseName(TextFieldPhase phase);  // "began", "editing", "ended", "submitted"

struct TextFieldEvent {
    TextFieldPhase phase = TextFieldPhase::Began;
    std::string text;           // the whole text after the change
    std::string newCharacters;  // editing: what was typed ("" for a deletion)
    const char* phaseName() const { return textFieldPhaseName(phase); }
};

// A one-line text entry box. A tap gives it the keyboard focus ("began"); typed text is added
// and backspace removes the last character ("editing" each time); return reports "submitted"
// and ends the editing; losing the focus in any way reports "ended". Text set by the program
// reports nothing.
class TextField : public Group, public TextInputTarget {
  public:
    struct Options {
        float width = 240, height = 30;
        std::string text{};
        std::string placeholder{};
        size_t maxLength = 0;  // in characters; 0: no limit
        std::string font = "Lato-Bold";
        float fontSize = 0;  // 0: fitted to the height
        Color textColor{0, 0, 0, 1};
        Color placeholderColor{0.6f, 0.6f, 0.6f, 1};
        Color boxColor{1, 1, 1, 1};
        Color borderColor{0.5f, 0.5f, 0.5f, 1};
        std::function<void(TextField&, const TextFieldEvent&)> onEvent;
        Input* input = nullptr;  // null: the app's
    };

    explicit TextField(Options options);
    static std::shared_ptr<TextField> create(Options options);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setPlaceholder(const std::string& placeholder);
    void setHandler(std::function<void(TextField&, const TextFieldEvent&)> onEvent) {
        options_.onEvent = std::move(onEvent);
    }

    // Takes the keyboard focus (the keyboard opens) or gives it up.
    void focus();
    void blur();
    bool focused() const { return focused_; }

    // What is drawn: the letters (or the placeholder) and the caret.
    const std::shared_ptr<Text>& label() const { return label_; }
    const std::shared_ptr<Rect>& caret() const { return caret_; }

    void onTextInput(const std::string& utf8) override;
    bool onTextKey(const std::string& keyName) override;
    void onTextFocusLost() override;

  protected:
    void tearDown() override;

  private:
    void build();
    void refresh();
    void report(TextFieldPhase phase, const std::string& added = "");

    Options options_;
    std::string text_;
    bool focused_ = false;
    std::shared_ptr<Rect> box_, caret_;
    std::shared_ptr<Text> label_;
    TimerHandle blink_;
};

// Characters (UTF-8 code points) in the text.
size_t utf8Length(const std::string& text);

}  // namespace eng
