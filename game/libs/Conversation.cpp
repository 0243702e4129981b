/*
 * Draws speech bubbles and plays a list of lines as a tap-through talk over a shaded cover.
 * PlayConversation builds the cover and a shared Talk, showBubble slides in one bubble, and each
 * accepted tap goes through onTap to the next bubble or the end. Progress leaves only through the
 * global ConversationStage, so two talks running at once would overwrite each other's numbers.
 */
#include "game/libs/Conversation.h"

#include "engine/time/Runtime.h"
#include "game/libs/GUIModule.h"
#include "game/libs/UtilityFunctions.h"

namespace game {
namespace {

// Built once and returned by reference, so the wrapping in DrawSpeechBubble measures with the
// engine's own text widths.
const TextMeasureFn& engineMeasure() {
    static const TextMeasureFn fn = [](const std::string& text, const std::string& font, double size) {
        return double(eng::measureText(font, float(size), text).width);
    };
    return fn;
}

constexpr double kSlideFrom = -500;
constexpr double kSlideDelayMs = 200;
constexpr double kSlideMs = 600;

struct Talk {
    std::vector<std::string> lines;
    bool removeWhenDone = true;
    // Weak because the cover's shade owns the tap listener and that listener owns the talk; a
    // strong pointer would close the ring and keep them all alive.
    std::weak_ptr<eng::Group> cover;
    std::weak_ptr<eng::Group> bubble;
    size_t shown = 0;        // 1-based number of the bubble on show
    bool listening = false;  // taps count from 200 ms after the start
    bool sliding = false;
    bool done = false;
};

// number counts from 1 and must not exceed lines.size(), as it indexes lines[number - 1]. The old
// bubble vanishes at once; only the new one is animated.
void showBubble(const std::shared_ptr<Talk>& talk, size_t number) {
    auto cover = talk->cover.lock();
    if (!cover || cover->isRemoved()) return;
    if (auto old = talk->bubble.lock()) old->removeSelf();
    auto bubble = eng::Group::create();
    bubble->x = float(kSlideFrom);
    cover->insert(bubble);
    talk->bubble = bubble;
    talk->shown = number;
    talk->sliding = true;
    DrawSpeechBubble(30, yMin + 190, 400, bubble, talk->lines[number - 1], "Lato-Bold", 24);

    eng::TweenProps slide;
    slide.x = 0;
    slide.time = kSlideMs;
    slide.delay = kSlideDelayMs;
    std::weak_ptr<Talk> weak = talk;
    eng::Transition::to(bubble, slide, eng::easing::outQuad, [weak, number] {
        auto t = weak.lock();
        if (!t || t->done) return;
        t->sliding = false;
        ConversationStage = int(number);
    });
}

void onTap(const std::shared_ptr<Talk>& talk) {
    if (!talk->listening || talk->done) return;
    // A later bubble must arrive before it can be tapped away; taps meanwhile are lost.
    if (talk->sliding && talk->shown > 1) return;
    if (talk->shown >= talk->lines.size()) {
        // Set before anything else because a single-line talk can be tapped away while its bubble
        // still slides; the slide's callback checks done and so cannot put the stage back from 2
        // to 1.
        talk->done = true;
        ConversationStage = int(talk->lines.size()) + 1;
        if (talk->removeWhenDone)
            if (auto cover = talk->cover.lock()) cover->removeSelf();
        return;
    }
    showBubble(talk, talk->shown + 1);
}

}  // namespace

double DrawSpeechBubble(double x, double y, double width, const std::shared_ptr<eng::Group>& group,
                        const std::string& text, const std::string& font, double fontSize) {
    const auto lines = TextToLines(text, font, fontSize, width - 50, engineMeasure());
    // The fixed 145 is the top piece's 40 plus the bottom's 105, and each text line stretches the
    // middle by 30. Three lines give h = 235 and a middle of 90 centred at y + 85.
    const double h = 145 + 30.0 * double(lines.size());
    const double cx = x + width / 2;
    GUIModule::DisplayImage("images/SpeechBubbleTop.png", width, 40, cx, y + 20, group);
    GUIModule::DisplayImage("images/SpeechBubbleMiddle.png", width, h - 145, cx, y + 40 + (h - 145) / 2,
                            group);
    GUIModule::DisplayImage("images/SpeechBubbleBottom.png", width, 105, cx, y + h - 53, group);
    for (size_t i = 0; i < lines.size(); ++i) {
        GUIModule::DisplayEmbossedText({.text = lines[i],
                                        .x = x + 30,
                                        .y = y + 41 + 30.0 * double(i),
                                        .font = font,
                                        .fontSize = fontSize,
                                        .color = {0, 0, 0, 1},
                                        .align = eng::TextAlign::Left,
                                        .DisplayGroup = group,
                                        .strokeColor = {0.8f, 0.8f, 0.8f, 1}});
    }
    return h;
}

void PlayConversation(const std::vector<std::string>& lines, const std::shared_ptr<eng::Group>& group,
                      bool removeWhenDone) {
    // Comes before the null check, so even a call without a group clears the stage left by an
    // earlier talk.
    ConversationStage = 1;
    if (!group) return;
    auto talk = std::make_shared<Talk>();
    talk->lines = lines;
    talk->removeWhenDone = removeWhenDone;

    auto cover = eng::Group::create();
    group->insert(cover);  // on top of all that is there
    talk->cover = cover;
    auto shade = GUIModule::DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0, {0, 0, 0, 0.5f},
                                          0, {0, 0, 0, 1}, cover);
    shade->addTouchListener([](const eng::TouchEvent&) { return true; });
    // Holds the talk for as long as the cover is on screen; the talk holds the cover weakly.
    shade->addTapListener([talk](const eng::TapEvent&) {
        onTap(talk);
        return true;
    });

    if (lines.empty()) {
        // Nothing to say: finish at once rather than leave a cover nobody can tap away.
        talk->done = true;
        ConversationStage = 1;
        if (removeWhenDone) cover->removeSelf();
        return;
    }

    showBubble(talk, 1);
    std::weak_ptr<Talk> weak = talk;
    eng::performWithDelay(
        kSlideDelayMs,
        [weak] {
            if (auto t = weak.lock()) t->listening = true;
        },
        1, cover.get());
}

}  // namespace game
