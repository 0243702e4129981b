/*
 * Sends touches, taps, keys and typing into a Tester's app and checks which objects receive them
 * and in what order. Objects inserted later lie in front and are asked first; a listener that
 * returns true claims the event, and one that returns false lets it go on to what lies beneath. An
 * object that takes the focus at the start of a touch gets the rest of it, wherever the finger
 * goes. Several tests remove objects from inside their own listeners, so those capture weak
 * pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Tester.h"

using namespace eng;

namespace {
// Inserted last, so it lies in front of what the group already holds. The group keeps its own
// reference, so a test may drop the returned pointer and the rectangle lives on until it is
// removed.
std::shared_ptr<Rect> rectAt(Group& g, float x, float y, float w, float h) {
    auto r = Rect::create(w, h);
    r->x = x;
    r->y = y;
    g.insert(r);
    return r;
}

// Records what a focused text target is sent. It claims each key, and guards the backspace because
// pop_back on an empty string is undefined. It removes one byte, which is enough for the plain
// letters typed here.
struct Field : TextInputTarget {
    std::string text;
    int returns = 0;
    bool lost = false;
    void onTextInput(const std::string& s) override { text += s; }
    bool onTextKey(const std::string& k) override {
        if (k == "return") ++returns;
        if (k == "backspace" && !text.empty()) text.pop_back();
        return true;
    }
    void onTextFocusLost() override { lost = true; }
};
}  // namespace

class InputTest : public ::testing::Test {
  protected:
    Tester t;
    Group& stage() { return *t.stage(); }
};

TEST_F(InputTest, HitTestRunsFrontToBackAndStopsAtTheFirstHandler) {
    std::vector<std::string> log;
    // Three rectangles of the same place and size, so draw order alone decides who is asked first.
    auto bottom = rectAt(stage(), 100, 100, 100, 100);
    auto middle = rectAt(stage(), 100, 100, 100, 100);
    auto top = rectAt(stage(), 100, 100, 100, 100);
    bottom->addTouchListener([&](const TouchEvent& e) {
        log.push_back(std::string("bottom ") + e.phaseName());
        return true;
    });
    middle->addTouchListener([&](const TouchEvent& e) {
        log.push_back(std::string("middle ") + e.phaseName());
        return false;  // lets it through
    });
    top->addTouchListener([&](const TouchEvent&) {
        log.push_back("top");
        return true;
    });
    top->isVisible = false;  // hidden objects never hit

    // A text and an image without listeners on top do not stop the touch.
    auto label = Text::create("LABEL", "Lato-Bold", 30);
    label->x = 100;
    label->y = 100;
    stage().insert(label);
    auto pic = Image::create("images/Missing.png", 100, 100);
    pic->x = 100;
    pic->y = 100;
    stage().insert(pic);

    t.app().input().touchBegan(100, 100);
    t.app().input().touchEnded(100, 100);
    // Each phase goes through the stack anew: the middle one sees it and passes it on, then the
    // bottom one claims it. Nothing takes the focus here, so the end is hit-tested like the start.
    std::vector<std::string> want = {"middle began", "bottom began", "middle ended", "bottom ended"};
    EXPECT_EQ(log, want);

    log.clear();
    t.app().input().touchBegan(300, 300);  // nothing there
    EXPECT_TRUE(log.empty());

    // Fully transparent objects do not hit, unless marked hit-testable.
    log.clear();
    middle->alpha = 0;
    t.tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"bottom began", "bottom ended"}));
    log.clear();
    // The mark outweighs the zero alpha, so the middle one is asked first again.
    middle->isHitTestable = true;
    t.tap(100, 100);
    EXPECT_EQ(log.front(), "middle began");
}

TEST_F(InputTest, GroupsWithListenersCatchTouchesOnTheirChildren) {
    auto g = Group::create();
    g->x = 200;
    g->y = 200;
    stage().insert(g);
    rectAt(*g, 0, 0, 50, 50);
    int hits = 0;
    g->addTapListener([&](const TapEvent&) {
        ++hits;
        return true;
    });
    // The child is centred on the group's origin and covers 175 to 225 on the stage. So 210 hits
    // the group through its child and 300 misses: a group is only as large as what it holds.
    t.tap(210, 210);
    t.tap(300, 300);
    EXPECT_EQ(hits, 1);
}

TEST_F(InputTest, FocusSendsMovesAndTheEndToTheFocusedObjectEvenOffIt) {
    std::vector<std::string> log;
    std::shared_ptr<Rect> button = rectAt(stage(), 100, 100, 50, 50);
    // The listener is stored in the button itself. A strong pointer in it would make the button
    // own itself, and it would not be freed.
    std::weak_ptr<Rect> weak = button;
    button->addTouchListener([&, weak](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) t.app().input().setFocus(weak.lock());
        log.push_back(e.phaseName());
        return true;
    });
    int tapped = 0;
    auto other = rectAt(stage(), 400, 400, 50, 50);
    // The move and the end land right on this rectangle, so an entry from it would mean that the
    // focus was not respected.
    other->addTouchListener([&](const TouchEvent&) {
        log.push_back("other");
        return true;
    });
    other->addTapListener([&](const TapEvent&) {
        ++tapped;
        return true;
    });
    Input& in = t.app().input();
    in.touchBegan(100, 100);
    in.touchMoved(400, 400);
    in.touchEnded(400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(tapped, 0);  // moved far: a drag, not a tap
    // The end of the touch gives the focus up without a call from the listener.
    EXPECT_EQ(in.focus(), nullptr);

    // A cancelled touch reaches the focused object.
    log.clear();
    in.touchBegan(100, 100);
    // Cancelling takes no position, so there is nothing to hit-test and the focus alone decides
    // who hears of it.
    in.touchCancelled();
    EXPECT_EQ(log, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(InputTest, AButtonThatClosesItsPopupOnReleaseLetsNoTapThrough) {
    int tappedBelow = 0;
    auto below = rectAt(stage(), 320, 480, 200, 200);
    below->addTapListener([&](const TapEvent&) {
        ++tappedBelow;
        return true;
    });
    auto popup = Group::create();
    stage().insert(popup);
    auto button = rectAt(*popup, 320, 480, 100, 50);
    std::weak_ptr<Group> weakPopup = popup;
    std::weak_ptr<Rect> weakButton = button;
    // Removes the popup while the button's own listener is still running. The tap that follows the
    // release then finds the button gone, and must not fall through to the rectangle beneath.
    button->addTouchListener([&, weakPopup, weakButton](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) t.app().input().setFocus(weakButton.lock());
        if (e.phase == TouchPhase::Ended)
            if (auto p = weakPopup.lock()) p->removeSelf();
        return true;
    });
    // Leaves the stage as the popup's owner and the popup as the button's, so that removing the
    // popup really destroys both.
    popup.reset();
    button.reset();
    t.app().input().tapAt(320, 480);
    EXPECT_EQ(tappedBelow, 0);
    // The next tap, with the popup gone, reaches what lies below.
    t.pump(1000);
    t.app().input().tapAt(320, 480);
    EXPECT_EQ(tappedBelow, 1);
}

TEST_F(InputTest, ATouchWhoseOwnerWentAwayAtItsStartReachesNothingElse) {
    // A button that acts at the first touch and closes its popup then (the owner is destroyed
    // at once): the rest of that touch and its tap must not land on what lay beneath.
    std::vector<std::string> below;
    auto under = rectAt(stage(), 320, 480, 200, 200);
    under->addTouchListener([&](const TouchEvent& e) {
        below.push_back(e.phaseName());
        return true;
    });
    under->addTapListener([&](const TapEvent&) {
        below.push_back("tap");
        return true;
    });
    auto popup = Group::create();
    stage().insert(popup);
    auto button = rectAt(*popup, 320, 480, 100, 50);
    std::weak_ptr<Group> weakPopup = popup;
    std::weak_ptr<Rect> weakButton = button;
    button->addTouchListener([&, weakPopup, weakButton](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) {
            // The focus is set first and its owner destroyed right after. The touch must stay
            // bound to that lost owner; hit-testing it anew would deliver the move and the end to
            // what lies beneath.
            t.app().input().setFocus(weakButton.lock());
            if (auto p = weakPopup.lock()) p->removeSelf();
        }
        return true;
    });
    popup.reset();
    button.reset();
    Input& in = t.app().input();
    in.touchBegan(320, 480);
    // A shift of two units across and one down, over the lower rectangle: small enough to make a
    // tap, so a tap slipping through would show as well.
    in.touchMoved(322, 481);
    in.touchEnded(322, 481);
    EXPECT_TRUE(below.empty()) << below.front();
    // A fresh touch reaches it as usual.
    t.pump(1000);
    in.tapAt(320, 480);
    // The order shows that the tap is sent after the touch has ended.
    EXPECT_EQ(below, (std::vector<std::string>{"began", "ended", "tap"}));
}

TEST_F(InputTest, TapsCountDoubleTapsAndAFullScreenBlockerSwallowsInput) {
    auto under = rectAt(stage(), 320, 480, 100, 100);
    std::vector<int> counts;
    under->addTapListener([&](const TapEvent& e) {
        counts.push_back(e.numTaps);
        return true;
    });
    // The second tap comes 100 ms after the first and a few units off, so it counts as 2. After a
    // pause of 1000 ms the count starts again at 1.
    t.tap(320, 480);
    t.pump(100);
    t.tap(322, 481);
    t.pump(1000);
    t.tap(320, 480);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));

    // A popup's dimming rect with touch and tap listeners that claim the events.
    auto blocker = rectAt(stage(), 320, 480, 640, 960);
    blocker->setFillColor(0, 0, 0, 0.8f);
    // Touches and taps are offered separately, so both need a claiming listener; with one of them
    // missing, that kind would reach the rectangle under it.
    blocker->addTouchListener([](const TouchEvent&) { return true; });
    blocker->addTapListener([](const TapEvent&) { return true; });
    int touchesUnder = 0;
    under->addTouchListener([&](const TouchEvent&) {
        ++touchesUnder;
        return true;
    });
    counts.clear();
    t.tap(320, 480);
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(touchesUnder, 0);
    blocker->removeSelf();
    t.pump(1000);
    t.tap(320, 480);
    EXPECT_EQ(counts.size(), 1u);
}

TEST_F(InputTest, ListenerRemovingObjectsMidDispatchIsSafe) {
    auto a = rectAt(stage(), 100, 100, 50, 50);
    auto b = rectAt(stage(), 100, 100, 50, 50);
    std::weak_ptr<Rect> wa = a;
    int aCalls = 0;
    a->addTapListener([&](const TapEvent&) {
        ++aCalls;
        return true;
    });
    // Lies in front, so it runs first. With the test's own pointer reset, removing the other
    // rectangle destroys it in the middle of the tap. Returning false then sends the tap on to
    // where it was, and its listener must not be called.
    b->addTapListener([wa](const TapEvent&) {
        if (auto x = wa.lock()) x->removeSelf();  // removes the one beneath, then passes
        return false;
    });
    a.reset();
    t.tap(100, 100);
    EXPECT_EQ(aCalls, 0);
}

TEST_F(InputTest, BackKeyReachesTheAppHandlerAndTextFieldsTakeTyping) {
    std::vector<std::string> keys;
    // Sees both phases but claims just the release of the back key, which is enough for t.key to
    // report the key as handled.
    t.app().setKeyHandler([&](const KeyEvent& e) {
        keys.push_back(e.keyName + " " + e.phase);
        return e.keyName == "back" && e.phase == "up";
    });
    EXPECT_TRUE(t.key("back"));
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));

    auto field = std::make_shared<Field>();
    t.app().input().setTextFocus(field);
    EXPECT_EQ(t.app().input().focusedTextTarget(), field);
    t.typeText("Max");
    t.app().input().key("backspace", true);
    // A press sends down and up, as the back key showed, yet the target must count one return, so
    // it hears of one phase.
    t.key("return");
    EXPECT_EQ(field->text, "Ma");
    EXPECT_EQ(field->returns, 1);
    // Taking the focus away has to tell the old target, and later typing must no longer reach it.
    t.app().input().setTextFocus(nullptr);
    EXPECT_TRUE(field->lost);
    t.typeText("ignored");
    EXPECT_EQ(field->text, "Ma");
}
