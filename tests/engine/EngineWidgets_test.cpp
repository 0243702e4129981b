/*
 * Drives buttons, scroll views, switches and text fields through a whole app held by a Tester,
 * with touches and keys going in and events, visibility and pixels read back. The fixture draws
 * its own small pictures, then starts a 640 x 960 app on that folder; each test puts widgets on
 * the stage and sends input in canvas units. Handlers append to logs local to the test, so both
 * the order and the number of events are checked. The last test ends the app itself to look at
 * what widgets can still reach while they are torn down.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/Tester.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Switch.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/WidgetInput.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// A resource folder of small pictures made for the test.
class WidgetTest : public ::testing::Test {
  protected:
    // The pictures are written before the Tester is built on their folder, so they are there
    // whenever a widget asks for one.
    void SetUp() override {
        setLogSink([](const std::string&) {});
        res = fs::temp_directory_path() / ("widgets_test_" + std::to_string(::getpid()));
        fs::create_directories(res / "images");
        solid("images/Btn.png", 40, 40, 0xFF808080);
        solid("images/BtnDown.png", 40, 40, 0xFF404040);
        // Two 20x20 frames side by side: off is red, on is green.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
        SDL_FillRect(s, &left, 0xFFFF0000);
        SDL_FillRect(s, &right, 0xFF00FF00);
        IMG_SavePNG(s, (res / "images/sheet.png").c_str());
        SDL_FreeSurface(s);
        t = std::make_unique<Tester>(640, 960, res.string());
    }
    // Ends the app before its resource folder is deleted and before the silent log sink is taken
    // away. A test that has already reset the Tester is fine, as resetting an empty unique_ptr
    // does nothing.
    void TearDown() override {
        t.reset();
        fs::remove_all(res);
        setLogSink({});
    }
    // Writes a one-colour PNG under the resource folder; a null rectangle makes SDL fill the whole
    // surface.
    void solid(const std::string& name, int w, int h, Uint32 argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        IMG_SavePNG(s, (res / name).c_str());
        SDL_FreeSurface(s);
    }
    Input& in() { return t->app().input(); }
    // Puts a 100 x 60 button centred on (x, y) on the stage, so one at (320, 480) covers x
    // 270..370 and y 450..510. The handler keeps a reference to the caller's log, which must
    // outlive every event the button can send.
    std::shared_ptr<Button> button(float x, float y, std::vector<ButtonEvent>& log) {
        auto b = Button::create({.defaultFile = "images/Btn.png",
                                 .overFile = "images/BtnDown.png",
                                 .width = 100,
                                 .height = 60,
                                 .label = "NEXT",
                                 .onEvent = [&log](const ButtonEvent& e) { log.push_back(e); }});
        b->x = x;
        b->y = y;
        t->stage()->insert(b);
        return b;
    }
    // Pixel colour of the last frame at canvas point (x, y).
    Uint32 pixel(int x, int y) {
        // The frame goes through a PNG file, whose pixel layout may differ, so it is converted to
        // ARGB8888 before indexing. The pitch is in bytes, hence the division by 4, and the mask
        // drops alpha: opaque red reads as 0xFF0000.
        std::string shot = (res / "shot.png").string();
        EXPECT_TRUE(t->screenshot(shot));
        SDL_Surface* raw = IMG_Load(shot.c_str());
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
        SDL_FreeSurface(s);
        SDL_FreeSurface(raw);
        return v;
    }

    fs::path res;
    std::unique_ptr<Tester> t;
};

}  // namespace

TEST_F(WidgetTest, ButtonPressShowsTheDownImageAndReportsEveryPhase) {
    std::vector<ButtonEvent> log;
    auto b = button(320, 480, log);
    in().touchBegan(320, 480);
    EXPECT_TRUE(b->pressed());
    EXPECT_TRUE(b->overImage()->isVisible);
    EXPECT_FALSE(b->defaultImage()->isVisible);
    // Ten units each way is still inside the button, so the release counts as a press.
    in().touchMoved(330, 490);
    in().touchEnded(330, 490);
    EXPECT_FALSE(b->overImage()->isVisible);
    EXPECT_TRUE(b->defaultImage()->isVisible);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_STREQ(log[0].phaseName(), "began");
    EXPECT_STREQ(log[1].phaseName(), "moved");
    EXPECT_STREQ(log[2].phaseName(), "ended");
    EXPECT_TRUE(log[2].isPress());
}

TEST_F(WidgetTest, ButtonReleaseOutsideIsNoPressAndTheTouchStaysWithTheButton) {
    std::vector<ButtonEvent> log;
    auto b = button(320, 480, log);
    std::vector<ButtonEvent> otherLog;
    // Covers y 670..730, well clear of the first button, which ends at 510.
    auto other = button(320, 700, otherLog);

    in().touchBegan(320, 480);
    in().touchMoved(320, 700);  // over the other button
    EXPECT_FALSE(b->overImage()->isVisible) << "the pressed look goes while the finger is off";
    in().touchMoved(320, 485);
    EXPECT_TRUE(b->overImage()->isVisible) << "and comes back when it returns";
    // Leaves again before the release, so the touch ends outside even though it had come back
    // once.
    in().touchMoved(320, 700);
    in().touchEnded(320, 700);
    EXPECT_TRUE(otherLog.empty()) << "the touch belonged to the first button";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().phase, TouchPhase::Ended);
    EXPECT_FALSE(log.back().inside);
    EXPECT_FALSE(log.back().isPress());
    EXPECT_FALSE(b->pressed());
}

TEST_F(WidgetTest, ButtonCancelledAndRemovedByItsOwnHandler) {
    std::vector<ButtonEvent> log;
    auto b = button(320, 480, log);
    in().touchBegan(320, 480);
    in().touchCancelled();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].phase, TouchPhase::Cancelled);
    EXPECT_TRUE(b->defaultImage()->isVisible);

    // A handler that closes the popup holding the button.
    int calls = 0;
    // The handler is stored in the button, so capturing the shared_ptr there would make the button
    // own itself and the expiry check at the end would fail.
    Button* raw = b.get();
    b->setHandler([&calls, raw](const ButtonEvent& e) {
        ++calls;
        // Only the release inside is a press, so the removal happens in the second call, while the
        // button's own handler is still running.
        if (e.isPress()) raw->removeSelf();
    });
    std::weak_ptr<Button> weak = b;
    // Gives up the test's share, leaving the stage to keep the button alive until it removes
    // itself.
    b.reset();
    t->tap(320, 480);
    // One call for the touch beginning and one for its end.
    EXPECT_EQ(calls, 2);
    t->tap(320, 480);
    EXPECT_EQ(calls, 2) << "a removed button hears nothing";
    EXPECT_TRUE(weak.expired());
}

TEST_F(WidgetTest, ButtonWithoutOverImageAndAtZeroAlpha) {
    int presses = 0;
    auto b = Button::create(
        {.defaultFile = "images/Btn.png", .width = 120, .height = 120, .onEvent = [&](const ButtonEvent& e) {
             // Adds 1 for a press and 0 for any other phase.
             presses += e.isPress();
         }});
    b->x = 100;
    b->y = 100;
    t->stage()->insert(b);
    t->tap(100, 100);
    EXPECT_EQ(presses, 1);
    b->alpha = 0;  // hidden buttons are not pressed
    t->tap(100, 100);
    EXPECT_EQ(presses, 1);
}

namespace {
// The list under test with its row objects; taps[i] counts the taps heard by row i.
struct Rows {
    std::shared_ptr<ScrollView> view;
    std::vector<std::shared_ptr<Rect>> rows;
    std::vector<int> taps;
};

// A 300 x 400 window at (100, 200) over twenty rows 100 high, each with a tap listener and a
// caption ("Row 7") that has none.
Rows makeList(Tester& t) {
    Rows r;
    r.view = ScrollView::create({.width = 300, .height = 400});
    r.view->x = 100;
    r.view->y = 200;
    r.taps.assign(20, 0);
    for (int i = 0; i < 20; ++i) {
        auto row = Rect::create(300, 90);
        // With a top-left anchor, y is the row's top edge: row i covers i * 100 to i * 100 + 90 in
        // the content, leaving a gap of 10 before the next.
        row->anchorX = row->anchorY = 0;
        row->y = float(i * 100);
        row->addTapListener([&r, i](const TapEvent&) {
            ++r.taps[size_t(i)];
            return true;
        });
        r.view->insertContent(row);
        r.rows.push_back(row);
        // Centred on its row, at 150 of 300 across and 45 of 90 down, and inserted after it so
        // that it lies on top. Having no listener, it must let taps through to the row.
        auto caption = Text::create("Row " + std::to_string(i), "Lato-Bold", 24);
        caption->x = 150;
        caption->y = float(i * 100 + 45);
        r.view->insertContent(caption);
    }
    t.stage()->insert(r.view);
    return r;
}
}  // namespace

TEST_F(WidgetTest, ScrollViewTapOnARowStillWorks) {
    Rows r = makeList(*t);
    t->tap(250, 350);  // row 1 (y 100..190 in the content, 300..390 on screen)
    EXPECT_EQ(r.taps[1], 1);
    in().touchBegan(250, 350);
    in().touchMoved(252, 356);  // a wobble under the threshold
    // Moved by 2 and 6 units, short of the 12 that start a drag, so the list stays put and the row
    // hears a second tap.
    in().touchEnded(252, 356);
    EXPECT_EQ(r.taps[1], 2);
    EXPECT_FLOAT_EQ(r.view->scrollY(), 0);
}

TEST_F(WidgetTest, ScrollViewDragScrollsWithoutJumpAndIsClamped) {
    Rows r = makeList(*t);
    in().touchBegan(250, 500);
    in().touchMoved(250, 480);  // past the 12-unit threshold: the drag starts here
    in().touchMoved(250, 330);
    EXPECT_TRUE(r.view->dragging());
    // Scrolling counts from where the drag started, not from where the finger went down: 480 - 330
    // = 150. Counting from 500 would give 170, a jump of 20.
    EXPECT_FLOAT_EQ(r.view->scrollY(), 150);
    in().touchEnded(250, 330);
    for (int n : r.taps) EXPECT_EQ(n, 0) << "a drag is not a tap";

    // Rows reach down to 1990 in a 400 window: at most 1590 down, never above the top.
    in().touchBegan(250, 590);
    in().touchMoved(250, 560);
    // Pulls the finger from 560 to -2140, far more travel than the content has, in steps of 300.
    for (int i = 0; i < 10; ++i) in().touchMoved(250, 560 - 300.0f * float(i));
    EXPECT_FLOAT_EQ(r.view->scrollY(), 1590);
    in().touchEnded(250, -2000);
    r.view->scrollTo(0, -50);
    EXPECT_FLOAT_EQ(r.view->scrollY(), 0);
    r.view->setContentSize(300, 2300);
    r.view->scrollTo(0, 5000);
    // The limit is content height less window height: 2300 - 400 = 1900.
    EXPECT_FLOAT_EQ(r.view->scrollY(), 1900);
}

TEST_F(WidgetTest, ScrollViewCancelsTheRowsTouchWhenADragStarts) {
    Rows r = makeList(*t);
    std::vector<ButtonEvent> log;
    auto b = Button::create({.defaultFile = "images/Btn.png",
                             .overFile = "images/BtnDown.png",
                             .width = 100,
                             .height = 60,
                             .onEvent = [&](const ButtonEvent& e) { log.push_back(e); }});
    // With the view at (100, 200) and no scroll, the button's centre is at (250, 345) on screen,
    // which is where the touches below land.
    b->x = 150;
    b->y = 145;  // content units: on row 1
    r.view->insertContent(b);

    // A short press on the button inside the list is an ordinary press.
    in().touchBegan(250, 345);
    EXPECT_TRUE(b->overImage()->isVisible);
    in().touchMoved(255, 350);
    in().touchEnded(255, 350);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log.back().isPress());

    // A drag that starts on it cancels it and scrolls.
    log.clear();
    in().touchBegan(250, 345);
    // 45 units up passes the threshold, so this move becomes the start of the drag and the button
    // gets a cancel in place of a move or a release.
    in().touchMoved(250, 300);
    in().touchMoved(250, 250);
    in().touchEnded(250, 250);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].phase, TouchPhase::Began);
    EXPECT_EQ(log[1].phase, TouchPhase::Cancelled);
    EXPECT_FALSE(b->overImage()->isVisible);
    // From the drag's start at 300 to 250.
    EXPECT_FLOAT_EQ(r.view->scrollY(), 50);
}

TEST_F(WidgetTest, ScrollViewSidewaysDragInAVerticalListIsNoScroll) {
    Rows r = makeList(*t);
    in().touchBegan(150, 350);
    // 150 units across but only 2 down: distance alone must not start a drag in a list whose
    // content is no wider than its window.
    in().touchMoved(300, 352);
    EXPECT_FALSE(r.view->dragging());
    in().touchEnded(300, 352);
    EXPECT_FLOAT_EQ(r.view->scrollY(), 0);
    EXPECT_FLOAT_EQ(r.view->scrollX(), 0);
}

TEST_F(WidgetTest, ScrollViewShowsAndTouchesOnlyWhatLiesInItsWindow) {
    Rows r = makeList(*t);
    // Numbers of the rows whose caption findText reports, which leaves out texts wholly outside
    // the window.
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            if (t->findText("Row " + std::to_string(i))) out.push_back(i);
        return out;
    };
    // Content y 0..400 is on show: rows 0-3; row 4 starts right at the bottom edge.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3}));
    // Row 10 now starts at the window's top, and row 14, at 1400, just at its bottom edge.
    r.view->scrollTo(0, 1000);
    EXPECT_EQ(shown(), (std::vector<int>{10, 11, 12, 13}));
    for (auto& line : t->dumpLines()) EXPECT_EQ(line.find("Row 9"), std::string::npos) << line;
    for (auto& row : r.rows) EXPECT_TRUE(row->isVisible) << "the game's own objects are left as they are";

    // Content y is screen y - 200 + 1000: 150 falls at 950 in row 9, 650 at 1450 in row 14, and
    // 250 at 1050 in row 10.
    struct Tap {
        float y;
        int row;  // -1: no row hears it
    } taps[] = {
        {150, -1},  // above the window, where row 9 lies
        {650, -1},  // below it, on row 14
        {250, 10},
    };
    for (auto& c : taps) {
        std::vector<int> before = r.taps;
        t->tap(250, c.y);
        t->pump(1000);  // no double taps
        // Every row is compared, so a tap that reached the wrong row shows up as well as one that
        // got lost; with row -1 no count may change.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(r.taps[size_t(i)], before[size_t(i)] + (i == c.row)) << c.y << " " << i;
    }

    // Row 10 across the top edge (screen y 150..240): only its part in the window is touched.
    r.view->scrollTo(0, 1050);
    EXPECT_NE(t->findText("Row 10"), nullptr);
    // Lands on row 10 but 10 units above the window, so its count stays at the 1 left by the table
    // above.
    t->tap(250, 190);
    t->pump(1000);
    EXPECT_EQ(r.taps[10], 1);
    t->tap(250, 230);
    EXPECT_EQ(r.taps[10], 2);
}

TEST_F(WidgetTest, ScrollViewCutsRowsAtItsEdgeExactlyTextsIncluded) {
    auto view = ScrollView::create({.width = 300, .height = 400});
    view->x = 100;
    view->y = 200;
    auto row = Group::create();
    auto pic = Image::create("images/Btn.png", 300, 100);
    pic->anchorX = pic->anchorY = 0;
    auto caption = Text::create("WWWW", "Lato-Bold", 60);
    caption->x = 150;
    caption->y = 50;
    row->insert(pic);
    row->insert(caption);
    view->insertContent(row);
    // The row alone is 100 high in a 400 window, which leaves nothing to scroll; the larger size
    // makes the offset of 60 reachable.
    view->setContentSize(300, 1000);
    t->stage()->insert(view);

    view->scrollTo(0, 60);  // the row now spans screen y 140..240; the window starts at 200
    t->pump(33);
    std::string shot = (res / "cut.png").string();
    ASSERT_TRUE(t->screenshot(shot));
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    // Reads from the converted surface, which is therefore freed only after the last call.
    auto at = [s](int x, int y) {
        return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(250, 199), 0x000000u) << "one pixel above the window the picture is cut away";
    EXPECT_EQ(at(250, 200), 0x808080u) << "on the edge it shows";
    // The caption spans the edge: its letters show below it and nothing of them above.
    Bounds b = caption->contentBounds();
    // Makes sure the caption, centred at screen y 190, really crosses the edge at 200; if it lay
    // on one side, the counts below would prove nothing.
    ASSERT_LT(b.yMin, 195);
    ASSERT_GT(b.yMax, 205);
    int lettersAbove = 0, lettersBelow = 0;
    for (int y = int(b.yMin); y < int(b.yMax); ++y)
        for (int x = int(b.xMin); x < int(b.xMax); ++x) {
            Uint32 p = at(x, y);
            // Any colour that is neither the black background nor the picture's grey belongs to a
            // letter, its smoothed edges included.
            bool letter = p != 0x000000u && p != 0x808080u;
            (y < 200 ? lettersAbove : lettersBelow) += letter;
        }
    SDL_FreeSurface(s);
    EXPECT_EQ(lettersAbove, 0);
    EXPECT_GT(lettersBelow, 50);
    EXPECT_NE(t->findText("WWWW"), nullptr) << "a text partly on show is found";
    EXPECT_TRUE(caption->isVisible);
    // The cutting must not show in the objects themselves: the game's visible flag and mask path
    // stay as they were.
    EXPECT_TRUE(pic->maskPath().empty());
}

TEST_F(WidgetTest, SwitchTogglesOnPressOnly) {
    std::vector<bool> changes;
    auto s = Switch::create({.offFile = "images/Btn.png",
                             .onFile = "images/BtnDown.png",
                             .onChange = [&](Switch&, bool on) { changes.push_back(on); }});
    s->x = 200;
    s->y = 200;
    t->stage()->insert(s);
    EXPECT_FALSE(s->isOn());
    EXPECT_TRUE(s->offImage()->isVisible);
    t->tap(200, 200);
    EXPECT_TRUE(s->isOn());
    EXPECT_TRUE(s->onImage()->isVisible);
    EXPECT_FALSE(s->offImage()->isVisible);
    t->tap(205, 195);
    EXPECT_FALSE(s->isOn());
    in().touchBegan(200, 200);
    in().touchEnded(400, 400);  // slid off: no change
    EXPECT_FALSE(s->isOn());
    s->setState(true);  // by the program: not reported
    // Just the two taps: neither the touch that slid off nor setState adds an entry.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, SwitchFromASheetShowsOneFrameOnly) {
    auto s = Switch::create({.sheetFile = "images/sheet.png", .width = 50, .height = 50});
    s->x = 320;
    s->y = 480;
    t->stage()->insert(s);
    t->pump(33);
    EXPECT_EQ(pixel(320, 480), 0xFF0000u) << "off: frame 1";
    // One frame is 50 wide and covers x 295..345. The second, if drawn beside it, would cover
    // 345..395, so 360 must be background.
    EXPECT_EQ(pixel(320 + 40, 480), 0x000000u) << "the other frame is cut away";
    t->tap(320, 480);
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->frame(), 2);
    EXPECT_EQ(pixel(320, 480), 0x00FF00u) << "on: frame 2";
    // Now frame 2 fills the box, and frame 1 would lie to its left at 245..295, so 280 must be
    // background.
    EXPECT_EQ(pixel(320 - 40, 480), 0x000000u);
    // Near the top-left corner of the 50 x 50 box: the frame is stretched to fill it.
    EXPECT_EQ(pixel(300, 460), 0x00FF00u);
    // The cut-away frame takes no touches: what lies beneath still gets them.
    int beneath = 0;
    // Covers x 230..330 and goes in at index 0, behind the switch; the tap at 280 hits it where
    // the hidden frame would be.
    auto under = Rect::create(100, 100);
    under->x = 320 - 40;
    under->y = 480;
    // Adds 1 on a beginning touch and returns the running count as a bool, so the touch is taken
    // from the first one on.
    under->addTouchListener([&](const TouchEvent& e) { return beneath += e.phase == TouchPhase::Began; });
    t->stage()->insert(0, under);
    t->tap(320 - 40, 480);
    EXPECT_EQ(beneath, 1);
    EXPECT_TRUE(s->isOn());
}

namespace {
// Keeps the phase name and text of each event, index for index. The function from fn() holds a
// pointer to this object, so the log must stay in place while a field can still call it.
struct FieldLog {
    std::vector<std::string> phases, texts;
    std::function<void(TextField&, const TextFieldEvent&)> fn() {
        return [this](TextField&, const TextFieldEvent& e) {
            phases.push_back(e.phaseName());
            texts.push_back(e.text);
        };
    }
};
}  // namespace

TEST_F(WidgetTest, TextFieldTypingBackspaceAndReturn) {
    FieldLog log;
    auto f = TextField::create({.width = 240, .height = 30, .placeholder = "Name", .onEvent = log.fn()});
    f->x = 320;
    f->y = 300;
    t->stage()->insert(f);
    EXPECT_EQ(f->label()->text(), "Name") << "placeholder while empty";
    t->typeText("ignored");  // no focus yet
    t->tap(320, 300);
    EXPECT_TRUE(f->focused());
    // The two escaped bytes are one letter in UTF-8.
    t->typeText("Zo\xC3\xAB");
    // A newline inside typed text is dropped: it neither enters the field nor submits it. Only the
    // return key does that.
    t->typeText("y\n");
    EXPECT_EQ(f->text(), "Zo\xC3\xABy");
    EXPECT_EQ(f->label()->text(), "Zo\xC3\xABy");
    t->key("backspace");
    t->key("backspace");  // the two-byte letter goes whole
    EXPECT_EQ(f->text(), "Zo");
    t->key("return");
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(in().focusedTextTarget(), nullptr);
    // The four edits are the two typed pieces and the two backspaces; each piece reports once,
    // however many letters it has.
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began", "editing", "editing", "editing", "editing",
                                                    "submitted", "ended"}));
    EXPECT_EQ(log.texts.back(), "Zo");
    t->typeText("x");
    EXPECT_EQ(f->text(), "Zo") << "typing after the editing ended goes nowhere";
}

TEST_F(WidgetTest, TextFieldMaxLengthAndProgramText) {
    FieldLog log;
    auto f = TextField::create({.maxLength = 5, .onEvent = log.fn()});
    t->stage()->insert(f);
    f->focus();
    t->typeText("abc");
    // Only two of the three letters fit in the limit of 5, and the piece is cut rather than
    // refused.
    t->typeText("def");
    EXPECT_EQ(f->text(), "abcde");
    t->typeText("g");
    // One began from focus() and one editing for each of the first two pieces.
    EXPECT_EQ(log.phases.size(), 3u) << "a key that adds nothing reports nothing";
    f->setText("ABCDEFGH");
    EXPECT_EQ(f->text(), "ABCDE");
    EXPECT_EQ(log.phases.size(), 3u) << "text set by the program is not reported";
}

TEST_F(WidgetTest, TextFieldFocusMovesAndRemovalGivesItBack) {
    FieldLog a, b;
    auto fa = TextField::create({.onEvent = a.fn()});
    auto fb = TextField::create({.onEvent = b.fn()});
    fa->y = 100;
    fb->y = 300;
    t->stage()->insert(fa);
    t->stage()->insert(fb);
    fa->focus();
    fb->focus();
    // Focusing the second field ends the first one's editing, though nothing was typed in it.
    EXPECT_EQ(a.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_FALSE(fa->focused());
    t->typeText("q");
    EXPECT_EQ(fb->text(), "q");
    // Removed while it has the focus: the input must let go of it, yet the field must not report
    // an end to a handler whose screen may be going away.
    fb->removeSelf();
    EXPECT_EQ(in().focusedTextTarget(), nullptr);
    EXPECT_EQ(b.phases.back(), "editing") << "no callback from a removed field";
    // The test's pointer keeps the removed field alive, so its text can show that later typing
    // does not reach it.
    t->typeText("z");
    EXPECT_EQ(fb->text(), "q");
}

namespace {
// Notes, as it is torn down, whether the app's input is still there to hand focus back to.
class ShutdownProbe : public Group {
  public:
    ShutdownProbe(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}

  protected:
    // Writes its note and uses the input before the base class tears the group down, so it sees
    // the app as a widget does at the start of its own teardown.
    void tearDown() override {
        Input* in = widgetInput(nullptr);
        log_.push_back(label_ + (in ? " reaches the input" : " finds no input"));
        if (in) in->setFocus(nullptr);  // uses it, as a widget giving back its touch does
        Group::tearDown();
    }

  private:
    // Refers to the test's vector, which must outlive the probe.
    std::vector<std::string>& log_;
    std::string label_;
};
}  // namespace

TEST_F(WidgetTest, WidgetsTornDownAtShutdownStillReachTheInput) {
    std::vector<std::string> log;
    // create() has a fixed signature, so the log is passed in through a member that the factory
    // sets before handing the scene over.
    struct ProbeScene : Scene {
        std::vector<std::string>* log;
        void create(Group& view) override { view.insert(std::make_shared<ShutdownProbe>(*log, "scene")); }
    };
    t->scenes().registerScene("probe", [&log] {
        auto s = std::make_unique<ProbeScene>();
        s->log = &log;
        return s;
    });
    t->scenes().gotoScene("probe");
    // Straight on the stage, outside any scene, so that both ways of owning an object are covered
    // at shutdown.
    t->stage()->insert(std::make_shared<ShutdownProbe>(log, "overlay"));
    auto field = TextField::create({});
    t->stage()->insert(field);
    // Leaves a focus to be given back while the app is closing.
    field->focus();

    // Done here rather than in TearDown so that the results can still be checked. The log and the
    // field belong to the test and outlive the app.
    t.reset();
    // The order matters too: the scene's objects go before those placed directly on the stage.
    EXPECT_EQ(log, (std::vector<std::string>{"scene reaches the input", "overlay reaches the input"}));
    EXPECT_FALSE(field->focused());
}
