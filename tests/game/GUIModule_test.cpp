/*
 * Drives the widget toolkit on a simulated screen and reads the results back from the display
 * tree. Each test builds objects, usually inside the fixture's view group, then sends touches or
 * lets time pass through the tester t, and finally checks positions, scales, colours, parents or
 * counts. Time moves on only where a test pumps it, so the animation tests depend on their pumps
 * adding up to the moment being checked. The background tests also set two globals, Smoky and
 * CurrentManager, before they call SetupBackground, which reads them.
 */
#include "game/libs/GUIModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/particles/Emitter.h"
#include "engine/testing/Tester.h"
#include "engine/time/Runtime.h"
#include "game/classes/HelpPanel.h"
#include "game/classes/SmokyBackground.h"
#include "game/config.h"
#include "game/libs/AnimationHelper.h"
#include "tests/game/support/WidgetFixture.h"

using namespace game;
namespace GM = game::GUIModule;

namespace {

// The default arguments give TEST_F the parameterless constructor it needs, on a screen as large
// as the 640 by 960 canvas. A derived fixture passes another height to get margins.
class Toolkit : public game::testing::WidgetFixture {
  protected:
    explicit Toolkit(int w = 640, int h = 960) : WidgetFixture(w, h) {}
};

// Measures the string in the bold font so that expected edges and scales come from the font itself
// rather than from fixed numbers. This holds only while the toolkit draws its text in that same
// font by default.
float naturalWidth(const std::string& text, float size) {
    return eng::measureText("Lato-Bold", size, text).width;
}

}  // namespace

// ---- Text --------------------------------------------------------------------------------

TEST_F(Toolkit, TextShrinksOnlyWhenWiderThanMaxWidthAndAnchorsAfterScaling) {
    const std::string s = "SHRINK ME PLEASE";
    const float natural = naturalWidth(s, 30);
    // A width near zero would make the ratios below meaningless, so the test stops here if the
    // measurement gave nothing useful.
    ASSERT_GT(natural, 50);

    // The boundary case: a limit equal to the text's own width must leave the scale at exactly 1.
    auto exact = GM::DisplayText({.text = s, .fontSize = 30, .maxWidth = natural, .DisplayGroup = view});
    EXPECT_FLOAT_EQ(exact->xScale, 1);
    EXPECT_FLOAT_EQ(exact->yScale, 1);

    // 1.5 times as wide as allowed: two thirds on both axes, and the right edge still on x.
    auto wide = GM::DisplayText({.text = s,
                                 .x = 600,
                                 .y = 100,
                                 .fontSize = 30,
                                 .maxWidth = natural / 1.5,
                                 .align = eng::TextAlign::Right,
                                 .DisplayGroup = view});
    // The scale is the allowed width over the natural one: (natural / 1.5) / natural = 2/3. The
    // height shrinks by the same factor, so the letters keep their shape.
    EXPECT_NEAR(wide->xScale, 2.0 / 3.0, 1e-4);
    EXPECT_NEAR(wide->yScale, 2.0 / 3.0, 1e-4);
    // Bounds are taken after scaling. An anchor worked out from the unscaled width would put the
    // right edge away from 600.
    auto b = wide->contentBounds();
    EXPECT_NEAR(b.xMax, 600, 0.5);
    EXPECT_NEAR(b.width(), natural / 1.5, 0.5);
    EXPECT_NEAR(b.centerY(), 100, 0.5);

    // The default 1000 never shrinks a line that fits the canvas.
    auto plain = GM::DisplayText({.text = s, .DisplayGroup = view});
    EXPECT_FLOAT_EQ(plain->xScale, 1);
}

TEST_F(Toolkit, AlignPutsTheAnchorOnTheNamedEdgeAndCentresByDefault) {
    struct Case {
        const char* name;
        std::optional<eng::TextAlign> align;  // empty: the default
        // The edges follow from x = 200 and the measured width w: a left-aligned line runs from
        // 200 to 200 + w, a centred one reaches w / 2 to either side.
        double expectedLeft, expectedRight;
    };
    const float w = naturalWidth("Aligned", 24);
    const std::vector<Case> cases = {
        {"left", eng::TextAlign::Left, 200, 200 + w},
        {"right", eng::TextAlign::Right, 200 - w, 200},
        {"centre", eng::TextAlign::Center, 200 - w / 2, 200 + w / 2},
        {"default", std::nullopt, 200 - w / 2, 200 + w / 2},
    };
    for (const auto& c : cases) {
        GM::TextOptions options{.text = "Aligned", .x = 200, .y = 50, .fontSize = 24, .DisplayGroup = view};
        // The field is assigned only when the case names an alignment, so the last case runs on
        // the default of the options record itself.
        if (c.align) options.align = *c.align;
        auto b = GM::DisplayText(options)->contentBounds();
        EXPECT_NEAR(b.xMin, c.expectedLeft, 0.5) << c.name;
        EXPECT_NEAR(b.xMax, c.expectedRight, 0.5) << c.name;
    }
    // The short forms hand their alignment on.
    auto right =
        GM::PlainLine(view, "Aligned", 200, 50, 24, {1, 1, 1, 1}, eng::TextAlign::Right)->contentBounds();
    EXPECT_NEAR(right.xMax, 200, 0.5);
    auto left =
        GM::EmbossedLine(view, "Aligned", 200, 50, 24, {1, 1, 1, 1}, eng::TextAlign::Left)->contentBounds();
    EXPECT_NEAR(left.xMin, 200, 0.5);
}

TEST_F(Toolkit, OptionsRecordIsFilledWithDefaultsAndTextGoesIntoItsGroupOnlyWhenGiven) {
    // A named record instead of a temporary, so that its fields can still be read after the call.
    GM::TextOptions options;
    auto loose = GM::DisplayText(options);
    EXPECT_EQ(options.maxWidth, 1000);
    EXPECT_EQ(options.color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(loose->text(), "");
    // With no group given the text has no parent, and the caller has to insert it somewhere before
    // it can show on the screen.
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(loose->fill, (eng::Color{1, 1, 1, 1}));

    auto placed = GM::DisplayText({.text = "in", .color = {0.2f, 0.3f, 0.4f, 1}, .DisplayGroup = view});
    EXPECT_EQ(placed->parent(), view.get());
    EXPECT_EQ(placed->fill, (eng::Color{0.2f, 0.3f, 0.4f, 1}));
}

// The two functions take the same options record but treat strokeColor differently: one outlines
// with it, black unless told otherwise, while the other ignores it even when it is set.
TEST_F(Toolkit, EmbossedTextIsOutlinedInStrokeColourAndPlainTextNever) {
    auto embossed = GM::DisplayEmbossedText({.text = "BACK", .strokeColor = {0.5f, 0, 0, 1}});
    ASSERT_TRUE(embossed->hasStroke());
    EXPECT_EQ(embossed->strokeColor(), (eng::Color{0.5f, 0, 0, 1}));

    auto defaultOutline = GM::DisplayEmbossedText({.text = "NEXT"});
    ASSERT_TRUE(defaultOutline->hasStroke());
    EXPECT_EQ(defaultOutline->strokeColor(), (eng::Color{0, 0, 0, 1}));

    auto plain = GM::DisplayText({.text = "plain", .strokeColor = {1, 0, 0, 1}});
    EXPECT_FALSE(plain->hasStroke());
}

TEST_F(Toolkit, ShadowTextIsAPairWithTheShadowBelowAndOffset) {
    auto pair = GM::DisplayTextShadow({.text = "Name",
                                       .x = 100,
                                       .y = 200,
                                       .color = {0, 0, 0, 1},
                                       .DisplayGroup = view,
                                       .ShadowColor = {1, 1, 1, 1}});
    ASSERT_TRUE(pair.shadow && pair.face);
    // The default depth is 2 and is added to both axes: 100 + 2 = 102 and 200 + 2 = 202. The face
    // stays exactly on the given point.
    EXPECT_FLOAT_EQ(pair.shadow->x, 102);
    EXPECT_FLOAT_EQ(pair.shadow->y, 202);
    EXPECT_FLOAT_EQ(pair.face->x, 100);
    EXPECT_FLOAT_EQ(pair.face->y, 200);
    EXPECT_EQ(pair.shadow->fill, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(pair.face->fill, (eng::Color{0, 0, 0, 1}));
    // Children are drawn in index order, so the shadow needs the lower index. The other way round
    // it would cover the face.
    EXPECT_LT(view->indexOf(pair.shadow.get()), view->indexOf(pair.face.get()));

    // ShadowDepth replaces the default offset: 10 + 1 = 11 on both axes.
    auto deep =
        GM::DisplayTextShadow({.text = "x", .x = 10, .y = 10, .DisplayGroup = view, .ShadowDepth = 1});
    EXPECT_FLOAT_EQ(deep.shadow->x, 11);
    EXPECT_FLOAT_EQ(deep.shadow->y, 11);

    // A rename has to go through the pair. Setting only the face would leave the old word showing
    // behind the new one.
    pair.setText("Renamed");
    EXPECT_EQ(pair.shadow->text(), "Renamed");
    EXPECT_EQ(pair.face->text(), "Renamed");
}

// ---- Shapes and images -----------------------------------------------------------------

TEST_F(Toolkit, RectangleCornersAndBorderFollowTheirArguments) {
    // The arguments run x, y, width, height, corner radius, fill, border width, border colour,
    // group. A border width of 0 means no border, whatever colour follows it.
    auto square = GM::DrawRectangle(10, 20, 30, 40, 0, {1, 0, 0, 1}, 0, {0, 1, 0, 1}, view);
    EXPECT_EQ(square->cornerRadius, 0);
    EXPECT_EQ(square->strokeWidth, 0);
    // A radius of 0 yields a plain rectangle object, not a rounded one with flat corners, so code
    // that casts to RoundedRect gets null here.
    EXPECT_EQ(dynamic_cast<eng::RoundedRect*>(square.get()), nullptr);
    EXPECT_FLOAT_EQ(square->x, 10);
    EXPECT_FLOAT_EQ(square->width, 30);
    EXPECT_EQ(square->fill, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(square->parent(), view.get());

    auto rounded =
        GM::DrawRectangle(0, 0, 400, 40, 8, {0.12f, 0.16f, 0.17f, 1}, 2, {0.8f, 0.8f, 0.8f, 1}, view);
    EXPECT_EQ(rounded->cornerRadius, 8);
    EXPECT_EQ(rounded->strokeWidth, 2);
    EXPECT_EQ(rounded->strokeColor, (eng::Color{0.8f, 0.8f, 0.8f, 1}));
}

TEST_F(Toolkit, ImageListenersAreRegisteredForTheirEvent) {
    int taps = 0, touches = 0;
    // The wrapper type around the lambda decides which event is listened for: TapListener here,
    // TouchListener for the second image. Both lambdas return true to mark the event as handled.
    auto tapImage = GM::DisplayImage("images/Help.png", 40, 40, 100, 100, view,
                                     eng::TapListener([&](const eng::TapEvent&) {
                                         ++taps;
                                         return true;
                                     }));
    auto touchImage = GM::DisplayImage("images/Help.png", 40, 40, 300, 100, view,
                                       eng::TouchListener([&](const eng::TouchEvent&) {
                                           ++touches;
                                           return true;
                                       }));
    EXPECT_FLOAT_EQ(tapImage->width, 40);
    t.tap(100, 100);
    t.pump(500);
    t.tap(300, 100);
    // One tap landed on each image. The tap listener counts it once, while the touch listener is
    // called for each phase.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(touches, 2);  // began and ended
}

// ---- Buttons -----------------------------------------------------------------------------

TEST_F(Toolkit, ButtonHandlerHearsEveryPhaseAndActsOncePerPress) {
    // The handler is called for each phase, so a caller that wants one action per press must test
    // for Ended itself, as this one does.
    std::vector<eng::TouchPhase> phases;
    int presses = 0;
    auto button = GM::DisplayButtonWidget("images/Button.png", "images/ButtonDown.png", 200, 80, 320, 480,
                                          view, [&](const eng::TouchEvent& e) {
                                              phases.push_back(e.phase);
                                              if (e.phase == eng::TouchPhase::Ended) ++presses;
                                          });
    // Input is fed phase by phase instead of through t.tap, because the pressed look can only be
    // seen between the touch and its release.
    auto& in = t.app().input();
    in.touchBegan(320, 480);
    EXPECT_FALSE(button->defaultImage()->isVisible);  // pressed look while down
    EXPECT_TRUE(button->overImage()->isVisible);
    // Still on the button: 200 by 80 around (320, 480) covers x 220 to 420 and y 440 to 520.
    in.touchMoved(330, 485);
    in.touchEnded(330, 485);
    EXPECT_TRUE(button->defaultImage()->isVisible);
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                    eng::TouchPhase::Ended}));
    EXPECT_EQ(presses, 1);
}

TEST_F(Toolkit, ButtonReleasedOffItIsNotAPress) {
    std::vector<eng::TouchPhase> phases;
    auto button = GM::DisplayButtonWidget("images/Button.png", "images/ButtonDown.png", 200, 80, 320, 480,
                                          view, [&](const eng::TouchEvent& e) { phases.push_back(e.phase); });
    auto& in = t.app().input();
    in.touchBegan(320, 480);
    // The button's lower edge is at 520, so 700 is well outside it.
    in.touchMoved(320, 700);  // slid off: the button keeps the touch but looks released
    EXPECT_TRUE(button->defaultImage()->isVisible);
    in.touchEnded(320, 700);
    // Began, Moved and the closing phase. It is an assertion because back() on an empty vector is
    // undefined.
    ASSERT_EQ(phases.size(), 3u);
    // Released outside, the touch closes with Cancelled in place of Ended, so a handler that acts
    // on Ended does nothing.
    EXPECT_EQ(phases.back(), eng::TouchPhase::Cancelled);
}

// A popup closed by its own button, over something that answers taps where the finger is.
TEST_F(Toolkit, PopupClosedByItsButtonKeepsThatTouchsTapOffWhatLiesBeneath) {
    // Two ways to close: at the end of the press, or at the first phase, while the finger is still
    // down. In both, the remainder of that touch must stay off the rectangle below.
    for (const bool actAtTouch : {false, true}) {
        int tapsBeneath = 0;
        auto beneath = GM::DrawRectangle(320, 480, 640, 960, 0, {0, 0, 0, 1}, 0, {0, 0, 0, 1}, view);
        beneath->addTapListener([&](const eng::TapEvent&) {
            ++tapsBeneath;
            return true;
        });
        auto popup = eng::Group::create();
        view->insert(popup);
        // The blocker goes in before the button, so the button lies over it and still receives the
        // touch.
        GM::DrawModalBlocker(popup);
        // The handler is kept by a button inside the popup. Holding the popup strongly there would
        // make a cycle of owners that keeps it alive after removal.
        std::weak_ptr<eng::Group> weak = popup;
        auto button = GM::DisplayButtonWidget("images/Button.png", "images/ButtonDown.png", 200, 80, 320, 480,
                                              popup, [&, weak](const eng::TouchEvent& e) {
                                                  // With actAtTouch set there is no filter on the
                                                  // phase, so the first call to ClosePopupOnTouch
                                                  // already comes with Began.
                                                  if (!actAtTouch && e.phase != eng::TouchPhase::Ended)
                                                      return;
                                                  if (auto p = weak.lock()) GM::ClosePopupOnTouch(p, e.phase);
                                              });
        auto& in = t.app().input();
        in.touchBegan(320, 480);
        // Acting at the touch, the popup is gone from sight while the finger is still down.
        EXPECT_EQ(button->effectivelyVisible(), !actAtTouch) << actAtTouch;
        in.touchEnded(320, 480);
        // The lift happens at a point the rectangle covers, with the popup already closing. A
        // count of 1 here would mean the closing touch had fallen through as a tap.
        EXPECT_EQ(tapsBeneath, 0) << actAtTouch;
        // The popup is required to be gone only after this short wait, not at the moment of the
        // lift.
        t.pump(40);
        EXPECT_TRUE(popup->isRemoved()) << actAtTouch;
        // The same point now reaches the rectangle, which shows that it was the popup that kept
        // the first tap away.
        t.app().input().tapAt(320, 480);
        EXPECT_EQ(tapsBeneath, 1) << actAtTouch;
        // The rectangle's listener refers to tapsBeneath, which ends with this round, so the
        // rectangle must not outlive the round.
        beneath->removeSelf();
    }
}

TEST_F(Toolkit, PopupWhoseTouchNeverEndsGivesWayToTheNextTouch) {
    int touchesBeneath = 0;
    auto beneath = GM::DrawRectangle(320, 480, 640, 960, 0, {0, 0, 0, 1}, 0, {0, 0, 0, 1}, view);
    beneath->addTouchListener([&](const eng::TouchEvent& e) {
        touchesBeneath += e.phase == eng::TouchPhase::Began;
        return true;
    });
    auto popup = eng::Group::create();
    view->insert(popup);
    GM::DrawModalBlocker(popup);
    // Called by hand with Began and no real touch behind it, so the end that would normally
    // complete the removal never arrives.
    GM::ClosePopupOnTouch(popup, eng::TouchPhase::Began);
    // Time alone does not remove the popup: a full second later it is still in the tree, waiting
    // for its touch to end.
    t.pump(1000);
    ASSERT_FALSE(popup->isRemoved());
    // A new touch stands in for the missing end. The popup is removed first and the same touch
    // then goes on to the rectangle, so the player does not lose it.
    t.app().input().touchBegan(100, 100, 7);
    EXPECT_TRUE(popup->isRemoved());
    EXPECT_EQ(touchesBeneath, 1);
}

TEST_F(Toolkit, RoundButtonUsesItsNamedImagesAndCaptionUnderIt) {
    int presses = 0;
    // The second argument picks the pictures: "Back" gives ButtonCircleBack.png and, for the
    // pressed look, ButtonCircleBackDown.png. The third is only the caption.
    auto rb =
        GM::DisplayRoundButton(view, "Back", "BACK", GM::kRoundButtonRightX, [&](const eng::TouchEvent& e) {
            if (e.phase == eng::TouchPhase::Ended) ++presses;
        });
    EXPECT_EQ(rb.button->defaultImage()->path(), "images/ButtonCircleBack.png");
    EXPECT_EQ(rb.button->overImage()->path(), "images/ButtonCircleBackDown.png");
    EXPECT_FLOAT_EQ(rb.button->x, 560);
    // Heights are counted up from yMax, the bottom of the visible screen, so button and caption
    // keep to that edge on taller devices.
    EXPECT_FLOAT_EQ(rb.button->y, float(yMax - 100));
    EXPECT_EQ(rb.caption->text(), "BACK");
    EXPECT_FLOAT_EQ(rb.caption->y, float(yMax - 30));
    EXPECT_TRUE(rb.caption->hasStroke());
    // The caption does not stand in the way of a tap.
    t.tap(t.findText("BACK"));
    // The caption's y is 70 units below the button's centre, and a tap there does not count as a
    // press.
    EXPECT_EQ(presses, 0);
    t.tap(560, float(yMax - 100));
    EXPECT_EQ(presses, 1);
}

// ---- Endless animations and paths ---------------------------------------------------------

TEST_F(Toolkit, SpinTurnsOnFromWhereverItStands) {
    auto image = GM::DisplayImage("images/Processing.png", 72, 72, 320, 480, view);
    image->rotation = 90;
    // The flag chooses the direction and the number is the time for one full turn. Half of 2500 ms
    // adds 180 degrees to the starting 90, giving 270.
    GM::spinForever(image, false, 2500);
    t.pump(1250);
    EXPECT_NEAR(image->rotation, 270, 1);
    t.pump(1250);
    EXPECT_NEAR(image->rotation, 450, 1);
    // Two full turns after the start the angle is 90 + 720 = 810. It keeps growing and is not
    // folded back into 0 to 360.
    t.pump(2500);
    EXPECT_NEAR(image->rotation, 810, 15);  // a frame of slack per turn

    auto back = GM::DisplayImage("images/Processing.png", 72, 72, 320, 480, view);
    // With the flag set the turn goes the other way: half of 1000 ms takes the angle from 0 to
    // -180.
    GM::spinForever(back, true, 1000);
    t.pump(500);
    EXPECT_NEAR(back->rotation, -180, 1);
}

TEST_F(Toolkit, PulseStartsTowardsTheNamedScaleAndAlternates) {
    auto towardsB = GM::DisplayImage("images/Help.png", 40, 40, 0, 0, view);
    // The flag chooses which scale comes first: false heads for the second one (0.9), true for the
    // first. Each swing takes the given 600 ms.
    GM::growAndShrinkForever(towardsB, 1, 0.9, 600, false);
    auto towardsA = GM::DisplayImage("images/Help.png", 40, 40, 0, 0, view);
    GM::growAndShrinkForever(towardsA, 1.1, 0.9, 600, true);
    t.pump(600);
    EXPECT_NEAR(towardsB->xScale, 0.9, 1e-3);
    EXPECT_NEAR(towardsB->yScale, 0.9, 1e-3);
    EXPECT_NEAR(towardsA->xScale, 1.1, 1e-3);
    // The second swing ends at the other scale: 0.9 back to 1 for the one, 1.1 down to 0.9 for the
    // other.
    t.pump(600);
    EXPECT_NEAR(towardsB->xScale, 1.0, 0.01);
    EXPECT_NEAR(towardsA->xScale, 0.9, 0.01);
}

TEST_F(Toolkit, EndlessAnimationsStopWithTheirObject) {
    auto image = GM::DisplayImage("images/Processing.png", 72, 72, 320, 480, view);
    GM::spinForever(image, false, 2500);
    GM::growAndShrinkForever(image, 1, 0.8, 600, false);
    t.pump(100);
    image->removeSelf();
    // Longer than a full turn and several pulses, so an animation that started itself again after
    // the removal would show up in the count.
    t.pump(3000);
    EXPECT_EQ(eng::runtime().transitions.liveCount(), 0u);
}

TEST_F(Toolkit, PathLegsStartOneAfterAnotherWithTheirDelays) {
    auto obj = GM::DrawRectangle(0, 0, 10, 10, 0, {1, 1, 1, 1}, 0, {0, 0, 0, 1}, view);
    obj->rotation = 30;
    // Each delay counts from the end of the leg before. Leg 1 waits until 300 ms and runs to 700,
    // leg 2 waits until 1000 and runs to 1400.
    setPath(obj,
            {{.x = 100, .y = 0, .time = 400, .rotation = 90, .delay = 300},
             {.x = 100, .y = 200, .time = 400, .delay = 300}},
            {.tag = "MoveObject"});
    t.pump(300);
    EXPECT_NEAR(obj->x, 0, 0.01);  // leg 1 waits its delay
    // At 500 ms leg 1 is halfway: x is 50, and the rotation is midway between 30 and 90, which is
    // 60.
    t.pump(200);
    EXPECT_NEAR(obj->x, 50, 1);
    EXPECT_NEAR(obj->rotation, 60, 1);
    t.pump(200);
    EXPECT_NEAR(obj->x, 100, 0.01);
    t.pump(300);  // 1000 ms: leg 2 starts now
    EXPECT_NEAR(obj->y, 0, 0.01);
    EXPECT_NEAR(obj->rotation, 90, 0.01);
    // At 1200 ms leg 2 is halfway: y is 100 of 200, and the rotation has come down from 90 to 45.
    t.pump(200);
    EXPECT_NEAR(obj->y, 100, 1);
    EXPECT_NEAR(obj->rotation, 45, 1);  // a point without rotation turns it upright
    t.pump(200);
    EXPECT_NEAR(obj->y, 200, 0.01);
    EXPECT_NEAR(obj->rotation, 0, 0.01);
}

TEST_F(Toolkit, EmptyPathSchedulesNothing) {
    auto obj = GM::DrawRectangle(5, 6, 10, 10, 0, {1, 1, 1, 1}, 0, {0, 0, 0, 1}, view);
    // The count is compared with its value before the call, so transitions that were already
    // running do not matter.
    const size_t before = eng::runtime().transitions.liveCount();
    setPath(obj, {});
    EXPECT_EQ(eng::runtime().transitions.liveCount(), before);
    t.pump(1000);
    EXPECT_FLOAT_EQ(obj->x, 5);
}

TEST_F(Toolkit, PathLegStartsFromWhereTheObjectStandsWhenTheLegBegins) {
    auto obj = GM::DrawRectangle(0, 0, 10, 10, 0, {1, 1, 1, 1}, 0, {0, 0, 0, 1}, view);
    // Leg 1 runs from 0 to 100 ms and leg 2 from 600 to 700. The object is moved by hand at 300,
    // inside the gap.
    setPath(obj, {{.x = 100, .y = 0, .time = 100}, {.x = 200, .y = 0, .time = 100, .delay = 500}});
    t.pump(300);
    obj->x = 0;  // something else moved it between the legs
    // 650 ms in all, the middle of leg 2. From 0 to 200 that is x = 100; a start remembered from
    // the end of leg 1 would give 150.
    t.pump(350);
    EXPECT_NEAR(obj->x, 100, 1);  // halfway from 0, not from 100
}

// ---- Standard compositions ------------------------------------------------------------------

TEST_F(Toolkit, BusyOverlaySpinsOverTheScreenWithItsCaption) {
    auto overlay = GM::ShowBusyOverlay(view, "Contacting Server...");
    auto spinner = t.findImage("images/Processing.png");
    ASSERT_TRUE(spinner);
    EXPECT_FLOAT_EQ(spinner->x, 320);
    EXPECT_FLOAT_EQ(spinner->y, 480);
    EXPECT_FLOAT_EQ(spinner->width, 72);
    auto caption = t.findText("Contacting Server...");
    ASSERT_TRUE(caption);
    EXPECT_FLOAT_EQ(caption->y, 540);
    EXPECT_EQ(caption->fontSize(), 18);
    // One full turn of the spinner takes 2500 ms.
    t.pump(2500);
    EXPECT_NEAR(spinner->rotation, 360, 1);
    // The returned group is the handle for closing the overlay: removing it takes the caption
    // along.
    overlay->removeSelf();
    EXPECT_FALSE(t.findText("Contacting Server..."));
}

// The screen is 240 units taller than the 960 canvas, so the visible area reaches beyond the
// canvas and yMin falls below 0.
class LetterboxedToolkit : public Toolkit {
  protected:
    LetterboxedToolkit() : Toolkit(640, 1200) {}
};

TEST_F(LetterboxedToolkit, BlockerCoversTheWholeVisibleScreenAndSwallowsEverything) {
    ASSERT_LT(yMin, 0);  // a tall device: margins above and below the canvas
    int presses = 0;
    // Created before the blocker and therefore under it. Its handler counts each phase, so even a
    // bare touch that got through would be noticed.
    GM::DisplayButtonWidget("images/Button.png", "images/ButtonDown.png", 200, 80, 320, 480, view,
                            [&](const eng::TouchEvent&) { ++presses; });
    int taps = 0;
    view->addTapListener([&](const eng::TapEvent&) {
        ++taps;
        return true;
    });
    // The two numbers are the opacity of the fill and the width of the border.
    auto blocker = GM::DrawModalBlocker(view, 0.8, 3);
    auto b = blocker->contentBounds();
    // The blocker is measured against the visible screen, not the canvas. One of 640 by 960 would
    // leave the margins open to taps.
    EXPECT_NEAR(b.xMin, xMin, 0.5);
    EXPECT_NEAR(b.yMin, yMin, 0.5);
    EXPECT_NEAR(b.xMax, xMax, 0.5);
    EXPECT_NEAR(b.yMax, yMax, 0.5);
    EXPECT_FLOAT_EQ(blocker->fill.a, 0.8f);
    EXPECT_EQ(blocker->strokeWidth, 3);

    t.tap(320, 480);
    t.tap(320, float(yMin) + 5);  // in the letterbox margin
    EXPECT_EQ(presses, 0);
    // The view's own listener hears taps on any child; the blocker handled them first.
    EXPECT_EQ(taps, 0);
}

TEST_F(Toolkit, HelpIconOpensItsPanelOnASingleTap) {
    auto icon = GM::DisplayHelpIcon(view, "Home View Help", {"First page", "Second page"});
    EXPECT_FLOAT_EQ(icon->x, 620);
    EXPECT_FLOAT_EQ(icon->y, float(yMin + 25));
    EXPECT_FLOAT_EQ(icon->width, 42);
    EXPECT_FLOAT_EQ(icon->height, 46);
    EXPECT_FALSE(t.findText("Home View Help"));
    t.tap(620, float(yMin + 25));
    ASSERT_TRUE(t.findText("Home View Help"));
    // Two pages of help were passed in, and the panel opens on the first of them.
    EXPECT_TRUE(t.findText("1 of 2"));
}

// ---- Standard background ----------------------------------------------------------------------

TEST_F(Toolkit, BackgroundTakesTheSmokeFromTheLastScreen) {
    Smoky = std::make_shared<SmokyBackground>();
    Smoky->create();
    // Parked far off the screen, so that the y of 100 checked below can only come from
    // SetupBackground.
    Smoky->DisplayGroup->y = -2000;

    auto first = eng::Group::create();
    view->insert(first);
    GM::SetupBackground(first);
    EXPECT_EQ(Smoky->DisplayGroup->parent(), first.get());
    EXPECT_FLOAT_EQ(Smoky->DisplayGroup->y, 100);

    auto second = eng::Group::create();
    view->insert(second);
    GM::SetupBackground(second);
    EXPECT_EQ(Smoky->DisplayGroup->parent(), second.get());
    // There is one smoke group for all screens. Inserting it into the second screen takes it out
    // of the first, and -1 means it is no longer found there.
    EXPECT_EQ(first->indexOf(Smoky->DisplayGroup.get()), -1);
    // Under the title bar: the background first, the smoke, then the bar and its images.
    EXPECT_EQ(second->indexOf(Smoky->DisplayGroup.get()), 1);
    EXPECT_TRUE(Smoky->Emitter()->emitting());
}

TEST_F(Toolkit, SmokeRemovedWithAScreenIsBuiltAgainForTheNext) {
    Smoky = std::make_shared<SmokyBackground>();
    Smoky->create();
    auto screen = eng::Group::create();
    view->insert(screen);
    GM::SetupBackground(screen);
    // A screen with no background of its own (the splash) opens and this one goes away.
    screen->removeSelf();
    ASSERT_TRUE(Smoky->DisplayGroup->isRemoved());

    auto next = eng::Group::create();
    view->insert(next);
    // SetupBackground has to notice that the group was removed and build it again. Inserting the
    // dead group would leave the new screen without smoke.
    GM::SetupBackground(next);
    ASSERT_FALSE(Smoky->DisplayGroup->isRemoved());
    EXPECT_EQ(Smoky->DisplayGroup->parent(), next.get());
    EXPECT_TRUE(Smoky->Emitter()->emitting());
    // Emitting is only a switch; after three seconds there must also be particles alive.
    t.pump(3000);
    EXPECT_GT(Smoky->Emitter()->liveParticles(), 0);
}

TEST_F(Toolkit, BackgroundDrawsTheStandardLayers) {
    GM::SetupBackground(view);
    // The grey with the arena light at half strength over it, as one picture.
    auto back = t.findImage("images/ScreenBackground.png");
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->width, 640);
    EXPECT_FLOAT_EQ(back->height, 960);
    EXPECT_FLOAT_EQ(back->alpha, 1.0f);
    auto title = t.findImage("images/QuorvaneWrestling.png");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->x, 300);
    // The title bar's pictures are placed from yMin, so they stay at the top of the visible
    // screen, not of the canvas.
    EXPECT_FLOAT_EQ(title->y, float(yMin + 25));
    auto line = t.findImage("images/TopLine.png");
    ASSERT_TRUE(line);
    EXPECT_FLOAT_EQ(line->y, float(yMin + 58));
}

TEST_F(Toolkit, MetaLineShowsOnlyForDiagnosticsManagers) {
    // front() below needs at least one name in the list.
    ASSERT_FALSE(config::DiagnosticsManagerNames.empty());
    CurrentManager.Meta = "srv-7 build 42";

    CurrentManager.ManagerName = "Somebody Else";
    GM::SetupBackground(view);
    EXPECT_FALSE(t.findText("srv-7 build 42"));

    // A fresh group for the second call. The first background stays in view, but it holds no meta
    // line that the search could find by mistake.
    auto dev = eng::Group::create();
    view->insert(dev);
    CurrentManager.ManagerName = config::DiagnosticsManagerNames.front();
    GM::SetupBackground(dev);
    auto meta = t.findText("srv-7 build 42");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->fill, (eng::Color{1, 1, 0, 1}));
    EXPECT_EQ(meta->fontSize(), 14);
    EXPECT_NEAR(meta->contentBounds().xMin, 20, 0.5);
}
