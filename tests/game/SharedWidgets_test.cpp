// The shared widgets: nine-slice panel, help panel, results strip, trait legend, skill bar and
// a manager's wrestler list.
#include <gtest/gtest.h>

#include <map>

#include "engine/testing/Tester.h"
#include "engine/widgets/ScrollView.h"
#include "game/classes/HelpPanel.h"
#include "game/classes/ResultsGraphic.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerDetailsSkill.h"
#include "game/classes/WrestlerListPopup.h"
#include "game/libs/GUIModule.h"
#include "tests/game/support/WidgetFixture.h"

using namespace game;
namespace GM = game::GUIModule;

namespace {

// Shared base for the tests below. It adds a full-screen button that counts what reaches it, and
// taps followed by a pause, so a test can ask both whether a widget reacted and whether anything
// leaked past it.
class Widgets : public game::testing::WidgetFixture {
  protected:
    // A button under everything, to prove that a modal layer lets nothing through.
    void buttonBeneath() {
        // The button is 640 x 960 around (320, 480), so it lies under every point the tests tap.
        // Its listener counts touch events rather than finished taps. One tap may therefore add
        // more than one, which is why the tests compare with 0 or "greater than 0" and not with an
        // exact number.
        GM::DisplayButtonWidget("images/Button.png", "images/ButtonDown.png", 640, 960, 320, 480, view,
                                [this](const eng::TouchEvent&) { ++buttonEvents; });
    }
    // Taps far enough apart in time that none counts as a double tap.
    void tapAt(float x, float y) {
        t.tap(x, y);
        t.pump(400);
    }
    // Returns whether the tester could tap the object. The callers here ignore the result, so a
    // tap that did not land shows up in the expectations that follow it.
    bool tapOn(const std::shared_ptr<eng::DisplayObject>& obj) {
        bool ok = t.tap(obj);
        t.pump(400);
        return ok;
    }

    int buttonEvents = 0;
};

// Looks at direct children only, in child order; texts inside nested groups are not found.
std::vector<std::shared_ptr<eng::Text>> textsIn(const eng::Group& g) {
    std::vector<std::shared_ptr<eng::Text>> out;
    for (auto& c : g.children())
        if (c->kind() == eng::ObjectKind::Text) out.push_back(std::static_pointer_cast<eng::Text>(c));
    return out;
}

// Gives the first direct child image with exactly this path, or null if there is none. Two images
// drawn from the same file cannot be told apart this way, so the arrow test below walks the
// children itself.
std::shared_ptr<eng::Image> imageIn(const eng::Group& g, const std::string& path) {
    for (auto& c : g.children())
        if (c->kind() == eng::ObjectKind::Image) {
            auto img = std::static_pointer_cast<eng::Image>(c);
            if (img->path() == path) return img;
        }
    return nullptr;
}

}  // namespace

// ---- SlicePanel ------------------------------------------------------------------------------

TEST_F(Widgets, SlicePanelKeepsCornersAndStretchesEdgesAndCentre) {
    // Width and height come first, then the centre. The group's origin is the panel's top-left
    // corner: 320 - 600 / 2 = 20 and 480 - 320 / 2 = 320.
    SlicePanel panel(600, 320, 320, 480, "Blue");
    EXPECT_FLOAT_EQ(panel.DisplayGroup->x, 20);
    EXPECT_FLOAT_EQ(panel.DisplayGroup->y, 320);
    EXPECT_EQ(panel.DisplayGroup->numChildren(), 0);  // nothing until create
    panel.create(view);
    EXPECT_EQ(panel.DisplayGroup->parent(), view.get());

    // Size and centre of one part, measured inside the panel's group.
    struct Part {
        float w, h, x, y;
    };
    // Corners are 32 square, so the edges get what is left: 600 - 64 = 536 wide and 320 - 64 = 256
    // high. Centres follow from that: the right column sits at 600 - 16 = 584, the bottom row at
    // 320 - 16 = 304 and the middle at 300 and 160. The keys are the endings of the image file
    // names.
    const std::map<std::string, Part> expected = {
        {"TL", {32, 32, 16, 16}},   {"ML", {32, 256, 16, 160}},   {"BL", {32, 32, 16, 304}},
        {"TC", {536, 32, 300, 16}}, {"MC", {536, 256, 300, 160}}, {"BC", {536, 32, 300, 304}},
        {"TR", {32, 32, 584, 16}},  {"MR", {32, 256, 584, 160}},  {"BR", {32, 32, 584, 304}},
    };
    // Nine children together with nine different paths found below means that no part is missing,
    // doubled or extra.
    ASSERT_EQ(panel.DisplayGroup->numChildren(), 9);
    for (const auto& [code, part] : expected) {
        auto img = imageIn(*panel.DisplayGroup, "images/PanelBlue" + code + ".png");
        ASSERT_TRUE(img) << code;
        EXPECT_FLOAT_EQ(img->width, part.w) << code;
        EXPECT_FLOAT_EQ(img->height, part.h) << code;
        EXPECT_FLOAT_EQ(img->x, part.x) << code;
        EXPECT_FLOAT_EQ(img->y, part.y) << code;
    }
    // Placed by their centres, the parts must add up to a whole that is centred on the requested
    // point again.
    auto b = panel.DisplayGroup->contentBounds();
    EXPECT_NEAR(b.centerX(), 320, 0.01);
    EXPECT_NEAR(b.centerY(), 480, 0.01);
}

TEST_F(Widgets, SlicePanelSmallerThanTwoCornersDrawsNoEdges) {
    // A zero-sized image would fall back to the file's own size: such parts must not be drawn.
    SlicePanel panel(100, 40, 100, 100, "Grey");
    // Height leaves 40 - 64 = -24 for the middle row, so its three parts are skipped. Width leaves
    // 100 - 64 = 36, so the top and bottom centres are still drawn: four corners and two centres
    // make 6.
    panel.create(view);
    for (auto& c : panel.DisplayGroup->children()) {
        EXPECT_GT(c->width, 0);
        EXPECT_GT(c->height, 0);
    }
    EXPECT_EQ(panel.DisplayGroup->numChildren(), 6);  // no middle row
}

// ---- HelpPanel -------------------------------------------------------------------------------

namespace {
// Top edge and height of a help page in screen units, the base for the positions checked below.
struct PageLayout {
    double top = 0, h = 0;
};
// Relies on the panel being centred on y = 480, so a height of 250 gives a top of 480 - 125 = 355.
// Call it only after create, because it reads the built panel.
PageLayout layoutOf(const HelpPanel& help) {
    auto panel = help.Panel();
    return {480 - panel->Height / 2, panel->Height};
}
}  // namespace

TEST_F(Widgets, HelpPageSizesItselfToItsLines) {
    // A word too wide for a line stands alone, the next word starts line 2, then a paragraph break.
    const std::string longWord(26, 'W');
    // Expected lines are the long word, "Two", an empty one and "Three". Each line adds 30 to a
    // fixed 130, hence 130 + 4 x 30 = 250.
    HelpPanel help("Setup Match Help", {longWord + " Two ~ Three"});
    help.create(view);
    auto page = help.PanelDisplayGroup();
    ASSERT_TRUE(page);
    const auto layout = layoutOf(help);
    EXPECT_DOUBLE_EQ(layout.h, 250);  // 4 lines
    EXPECT_DOUBLE_EQ(help.Panel()->Width, 500);
    EXPECT_EQ(help.Panel()->Color, "Grey");

    auto title = t.findText("Setup Match Help");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->y, float(layout.top + 30));
    EXPECT_EQ(title->fontSize(), 30);
    EXPECT_TRUE(title->hasStroke());
    auto footer = t.findText("1 of 1");
    ASSERT_TRUE(footer);
    EXPECT_FLOAT_EQ(footer->y, float(layout.top + layout.h - 30));

    // Lines at top + 50 + 30 i; the empty third line is there too.
    std::map<std::string, float> lineY;
    // Keyed by the text itself, which works because the texts on this page all differ. A line that
    // was not drawn reads as 0 through operator[] and so fails its comparison.
    for (auto& text : textsIn(*page)) lineY[text->text()] = text->y;
    // Line numbers start at 1, so the first line is at 50 + 30 = 80 below the top and the fourth
    // at 50 + 120 = 170.
    EXPECT_FLOAT_EQ(lineY[longWord], float(layout.top + 80));
    EXPECT_FLOAT_EQ(lineY["Two"], float(layout.top + 110));
    EXPECT_FLOAT_EQ(lineY["Three"], float(layout.top + 170));
    ASSERT_TRUE(lineY.count(""));
    EXPECT_FLOAT_EQ(lineY[""], float(layout.top + 140));

    // The close mark 10 in from the top-right corner.
    auto x = imageIn(*page, "images/X.png");
    ASSERT_TRUE(x);
    // The panel is 500 wide around 320, so its right edge is at 570, and 10 in from there is 560.
    EXPECT_FLOAT_EQ(x->x, 560);
    EXPECT_FLOAT_EQ(x->y, float(layout.top + 10));
}

TEST_F(Widgets, ParagraphBreakAddsAnEmptyLineAndGrowsThePanel) {
    HelpPanel one("T", {"One Two"});
    one.create(view);
    const double plain = one.Panel()->Height;
    // One line: 130 + 30. With the break there are three lines, 130 + 90 = 220, which is the 60
    // more expected below.
    EXPECT_DOUBLE_EQ(plain, 160);
    HelpPanel two("T", {"One ~ Two"});
    two.create(view);
    EXPECT_DOUBLE_EQ(two.Panel()->Height, plain + 60);  // a second line and the empty one
}

TEST_F(Widgets, HelpArrowsShowOnlyWhereThereIsAPageToGoTo) {
    struct Case {
        int pages, page;
        bool left, right;
    };
    // Covers a single page, then the first, middle and last of three. Pages are numbered from 1.
    for (const Case c : {Case{1, 1, false, false}, Case{3, 1, false, true}, Case{3, 2, true, true},
                         Case{3, 3, true, false}}) {
        HelpPanel help("Help", std::vector<std::string>(size_t(c.pages), "Some text"));
        help.create(view);
        help.ShowPage(c.page);
        auto page = help.PanelDisplayGroup();
        bool left = false, right = false;
        // Both arrows use the same image. The left one is unrotated at x = 240, the right one is
        // turned by 180 degrees at x = 400, so position and rotation together identify them.
        for (auto& child : page->children()) {
            if (child->kind() != eng::ObjectKind::Image) continue;
            auto img = std::static_pointer_cast<eng::Image>(child);
            if (img->path() != "images/Back.png") continue;
            if (img->x == 240 && img->rotation == 0) left = true;
            if (img->x == 400 && img->rotation == 180) right = true;
        }
        EXPECT_EQ(left, c.left) << c.page << " of " << c.pages;
        EXPECT_EQ(right, c.right) << c.page << " of " << c.pages;
        EXPECT_TRUE(t.findText(std::to_string(c.page) + " of " + std::to_string(c.pages)));
        // Takes this panel off the screen before the next case, so that findText cannot match the
        // footer of an earlier one.
        help.DisplayGroup->removeSelf();
    }
}

TEST_F(Widgets, HelpPagesTurnByTappingTheArrowsAndTheDragIsKept) {
    HelpPanel help("Help", {"Page one", "Page two", "Page three"});
    help.create(view);
    // Read before the drag. The drag is purely horizontal, so this height still hits the arrows
    // afterwards.
    const float footerY = t.findText("1 of 3")->y;

    // Drag the panel 100 to the left by its body.
    auto& in = t.app().input();
    // Raw touches, with a move in between, make this a drag and not a tap. The finger goes from
    // 320 to 220, so the panel must end up at -100.
    in.touchBegan(320, 480);
    in.touchMoved(270, 480);
    in.touchMoved(220, 480);
    in.touchEnded(220, 480);
    t.pump(400);
    EXPECT_FLOAT_EQ(help.DisplayGroup->x, -100);

    // Arrow positions shift by the same -100: the right one from 400 to 300, the left one from 240
    // to 140.
    tapAt(300, footerY);  // the right arrow, moved with the panel
    EXPECT_EQ(help.Page(), 2);
    EXPECT_TRUE(t.findText("Page two"));
    EXPECT_FALSE(t.findText("Page one"));
    // Turning a page replaces the page's contents, while the drag offset sits on the outer
    // DisplayGroup and must survive. The new page's text is therefore centred on 320 - 100 = 220.
    EXPECT_FLOAT_EQ(help.DisplayGroup->x, -100);
    EXPECT_NEAR(t.findText("Page two")->contentBounds().centerX(), 220, 0.5);

    tapAt(140, footerY);  // back
    EXPECT_EQ(help.Page(), 1);
    // One page group at a time.
    EXPECT_EQ(help.DisplayGroup->numChildren(), 1);
}

TEST_F(Widgets, HelpPanelSwallowsTapsUntilClosedAndClosingRemovesTheDimming) {
    buttonBeneath();
    const int before = view->numChildren();
    HelpPanel help("Help", {"Text"});
    help.create(view);
    EXPECT_EQ(view->numChildren(), before + 2);  // blocker and panel
    // The blocker went in first, at the old child count, which puts it above the button and below
    // the panel.
    auto blocker = std::dynamic_pointer_cast<eng::Rect>(view->child(before));
    ASSERT_TRUE(blocker);
    EXPECT_FLOAT_EQ(blocker->fill.a, 0.6f);

    tapAt(50, 50);    // on the dimming
    tapAt(320, 480);  // on the panel's body
    EXPECT_EQ(buttonEvents, 0);
    EXPECT_TRUE(t.findText("Text"));

    tapOn(imageIn(*help.PanelDisplayGroup(), "images/X.png"));
    EXPECT_FALSE(t.findText("Text"));
    // Both added children must go. A blocker left behind would keep swallowing taps, which the
    // last tap of this test checks from the other side.
    EXPECT_EQ(view->numChildren(), before);
    tapAt(320, 480);
    EXPECT_GT(buttonEvents, 0);  // the screen works again
}

TEST_F(Widgets, HelpPanelOutlivesTheObjectThatMadeIt) {
    { HelpPanel("Help", {"One", "Two"}).create(view); }
    // The HelpPanel object was a temporary and is already destroyed here, while its display
    // objects live on in the view. Turning the page must therefore work without that object.
    const float footerY = t.findText("1 of 2")->y;
    tapAt(400, footerY);
    EXPECT_TRUE(t.findText("2 of 2"));
}

// ---- ResultsGraphic --------------------------------------------------------------------------

TEST_F(Widgets, ResultsStripShowsTheNewestTenNewestFirst) {
    // Results are stored oldest first and read from the end. Twelve letters give the last ten
    // reversed, W L L W W W L Q D L, and the first two W's are dropped.
    ResultsGraphic strip(std::string("WWLDQLWWWLLW"), 1);
    strip.create(view);
    struct Slot {
        std::string circle, letter;
    };
    // Q is drawn as a loss circle and D as a win circle, both with the letter X in place of their
    // own.
    const std::vector<Slot> expected = {
        {"Win", "W"}, {"Loss", "L"}, {"Loss", "L"}, {"Win", "W"}, {"Win", "W"},
        {"Win", "W"}, {"Loss", "L"}, {"Loss", "X"}, {"Win", "X"}, {"Loss", "L"},
    };
    const auto& kids = strip.DisplayGroup->children();
    // Each result adds two children, the circle and then its letter, so result i is found at 2i
    // and 2i + 1.
    ASSERT_EQ(kids.size(), 2 * expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        auto circle = std::dynamic_pointer_cast<eng::Image>(kids[2 * i]);
        auto letter = std::dynamic_pointer_cast<eng::Text>(kids[2 * i + 1]);
        ASSERT_TRUE(circle && letter) << i;
        EXPECT_EQ(circle->path(), "images/" + expected[i].circle + "Circle.png") << i;
        EXPECT_EQ(letter->text(), expected[i].letter) << i;
        EXPECT_FLOAT_EQ(circle->x, 20.0f * float(i));
        EXPECT_FLOAT_EQ(circle->width, 20);
        EXPECT_FLOAT_EQ(letter->x, 20.0f * float(i) + 1);
        EXPECT_EQ(letter->fontSize(), 11);
    }
}

TEST_F(Widgets, ResultsStripOfNoResultsIsEmpty) {
    // A missing results string and an empty one must behave alike: the group is still put into the
    // view, only without children.
    for (const auto& results : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        ResultsGraphic strip(results, 0);
        strip.create(view);
        EXPECT_EQ(strip.DisplayGroup->numChildren(), 0);
        EXPECT_EQ(strip.DisplayGroup->parent(), view.get());
    }
}

// ---- TraitPopup ------------------------------------------------------------------------------

TEST_F(Widgets, TraitLegendCoversTheScreenAndAnyTapClosesItWithoutPressingBeneath) {
    buttonBeneath();
    // Opened from a card drawn at half size: the legend goes into the screen's group.
    auto card = eng::Group::create();
    // The scale would show if the legend were inserted into the card: its 120-wide images would
    // then measure 60 on screen.
    card->xScale = card->yScale = 0.5f;
    view->insert(card);
    auto square = GM::DisplayImage("images/Trait3.png", 60, 60, 100, 100, card,
                                   eng::TapListener([this](const eng::TapEvent&) {
                                       // The popup object is a temporary that is gone once create
                                       // returns, so the legend must stay open and close itself
                                       // without it.
                                       TraitPopup().create(view);
                                       return true;
                                   }));

    tapOn(square);  // the square itself lets touches through to the button: count from here
    buttonEvents = 0;
    ASSERT_TRUE(t.findText("TRAIT DESCRIPTIONS"));
    EXPECT_TRUE(t.findText("Tap to Close"));
    EXPECT_TRUE(t.findText("of retirement"));
    for (int i = 1; i <= 10; ++i) {
        auto img = t.findImage("images/Trait" + std::to_string(i) + ".png");
        ASSERT_TRUE(img) << i;
        EXPECT_NEAR(img->contentBounds().width(), 120, 0.5) << i;  // full size
    }

    // This tap lands on one of the legend's own texts, the later one at y = 5 near the top edge.
    // Both must close the legend, so no spot may keep the tap to itself.
    tapOn(t.findText("Double Credits"));
    EXPECT_FALSE(t.findText("TRAIT DESCRIPTIONS"));
    EXPECT_EQ(buttonEvents, 0);

    tapOn(square);  // a fresh legend each time
    buttonEvents = 0;
    EXPECT_TRUE(t.findText("TRAIT DESCRIPTIONS"));
    tapAt(320, 5);
    EXPECT_FALSE(t.findText("TRAIT DESCRIPTIONS"));
    EXPECT_EQ(buttonEvents, 0);
}

TEST_F(Widgets, TraitLegendSwallowsTouches) {
    buttonBeneath();
    TraitPopup().create(view);
    auto& in = t.app().input();
    // Touch events are sent directly because the button beneath listens to those. Stopping taps
    // alone would not be enough to keep the count at 0.
    in.touchBegan(320, 480);
    in.touchEnded(320, 480);
    EXPECT_EQ(buttonEvents, 0);
}

// ---- WrestlerDetailsSkill --------------------------------------------------------------------

TEST_F(Widgets, SkillBarLengthAndColourFollowTheValue) {
    enum Hue { Green, Red, Blue, Grey };
    struct Case {
        std::string name;
        double value, length;
        Hue hue;
    };
    // Skill lengths are 0.9 x value - 9, held between 20 and 70: 50 gives 36, 15 gives 4.5 and
    // becomes 20, 95 gives 76.5 and becomes 70. The hit point lengths fit 1.1 x value - 66 with
    // the same limits, so 120 gives 66, and they stay red at every value tried. 59.6 is still
    // blue, so the value is not rounded up to 60 before the colour is chosen.
    const std::vector<Case> cases = {
        {"Aerial", 50, 36, Blue},        {"Power", 60, 45, Green},     {"Defense", 40, 27, Red},
        {"Agility", 15, 20, Red},        {"Illegal", 0, 20, Grey},     {"Wrestling", 95, 70, Green},
        {"Charisma", 59.6, 44.64, Blue}, {"Hit Points", 120, 66, Red}, {"Hit Points", 60, 20, Red},
        {"Hit Points", 30, 20, Red},     {"Hit Points", 200, 70, Red},
    };
    // Top and bottom colour of the gradient for each hue.
    const std::map<Hue, WrestlerDetailsSkill::Gradient> hues = {
        {Green, {{0, 0.5f, 0, 1}, {0, 0.8f, 0, 1}}},
        {Red, {{0.5f, 0, 0, 1}, {0.8f, 0, 0, 1}}},
        {Blue, {{0, 0, 0.5f, 1}, {0, 0, 0.8f, 1}}},
        {Grey, {{0.7f, 0.7f, 0.7f, 1}, {0.4f, 0.4f, 0.4f, 1}}},
    };
    for (const auto& c : cases) {
        WrestlerDetailsSkill bar(c.name, "XXX", c.value, std::nullopt, false, 100, 100);
        bar.create(view);
        ASSERT_TRUE(bar.Rectangle);
        EXPECT_NEAR(bar.Rectangle->width, c.length, 1e-3) << c.name << " " << c.value;
        ASSERT_TRUE(bar.Rectangle->hasGradient());
        EXPECT_EQ(bar.Rectangle->gradientTop(), hues.at(c.hue).top) << c.name << " " << c.value;
        EXPECT_EQ(bar.Rectangle->gradientBottom(), hues.at(c.hue).bottom) << c.name << " " << c.value;
        EXPECT_FLOAT_EQ(bar.Rectangle->alpha, 0.5f);
        // The faint second bar is drawn only on request, and the flag is false here.
        EXPECT_FALSE(bar.OriginalRectangle);
    }
}

TEST_F(Widgets, SkillBarShowsTheWholeValueAndSitsFromItsCorrectedCorner) {
    WrestlerDetailsSkill bar("Charisma", "CHA", 59.6, std::nullopt, false, 100, 200);
    bar.create(view);
    // The fraction is cut off for display, not rounded, although the bar's length does use it. The
    // label shows the full name, not the short form.
    EXPECT_EQ(bar.TextValue->text(), "59");
    EXPECT_EQ(bar.TextLabel->text(), "Charisma");
    // Frame from its top-left corner; the bar grows right from X + 55.
    auto frame = bar.SkillWidget->contentBounds();
    // The unqualified xMin and yMin are not the frame's own bounds but values shared by the game.
    // Note the signs: one is subtracted, the other added.
    EXPECT_NEAR(frame.xMin, 100 - xMin, 0.01);
    EXPECT_NEAR(frame.yMin, 200 + yMin, 0.01);
    EXPECT_NEAR(frame.width(), 145, 0.01);
    EXPECT_NEAR(frame.height(), 63, 0.01);
    auto rect = bar.Rectangle->contentBounds();
    // The bar starts at 100 + 55, without the corner correction that the frame gets.
    EXPECT_NEAR(rect.xMin, 155, 0.01);
    EXPECT_NEAR(rect.centerY(), 226, 0.01);
    EXPECT_NEAR(rect.height(), 25, 0.01);
}

TEST_F(Widgets, FaintBarShowsTheValueBeforeAgeing) {
    // The value now is 64 and was 80. The skill rule gives 0.9 x 64 - 9 = 48.6 for the solid bar
    // and 0.9 x 80 - 9 = 63 for the faint one.
    WrestlerDetailsSkill aged("Power", "POW", 64, 80.0, true, 0, 0);
    aged.create(view);
    ASSERT_TRUE(aged.OriginalRectangle);
    EXPECT_NEAR(aged.Rectangle->width, 48.6, 1e-3);
    EXPECT_EQ(aged.Rectangle->gradientTop(), (eng::Color{0, 0.5f, 0, 1}));
    EXPECT_NEAR(aged.OriginalRectangle->width, 63, 1e-3);
    EXPECT_FLOAT_EQ(aged.OriginalRectangle->alpha, 0.2f);
    EXPECT_EQ(aged.OriginalRectangle->fill, (eng::Color{1, 1, 1, 1}));
    EXPECT_FALSE(aged.OriginalRectangle->hasGradient());
    // Both bars share their left edge, so the loss appears as the 14.4 by which the faint one
    // sticks out on the right.
    EXPECT_NEAR(aged.OriginalRectangle->contentBounds().xMin, aged.Rectangle->contentBounds().xMin, 1e-3);
    // Drawn after the name and before the value.
    EXPECT_LT(view->indexOf(aged.TextLabel.get()), view->indexOf(aged.OriginalRectangle.get()));
    EXPECT_LT(view->indexOf(aged.OriginalRectangle.get()), view->indexOf(aged.TextValue.get()));

    // Without an earlier value the faint bar falls back on the present one, so both are equally
    // long.
    WrestlerDetailsSkill unaged("Power", "POW", 64, std::nullopt, true, 0, 0);
    unaged.create(view);
    EXPECT_NEAR(unaged.OriginalRectangle->width, unaged.Rectangle->width, 1e-3);

    // The faint bar uses the skill rule even for hit points.
    WrestlerDetailsSkill hp("Hit Points", "HP", 100, 100.0, true, 0, 0);
    hp.create(view);
    // The solid bar follows the hit point rule, 110 - 66 = 44. The faint one follows the skill
    // rule, 90 - 9 = 81, which is cut to 70.
    EXPECT_NEAR(hp.Rectangle->width, 44, 1e-3);
    EXPECT_NEAR(hp.OriginalRectangle->width, 70, 1e-3);
}

TEST_F(Widgets, SkillIconIsLeftOutWhenThereIsNoSuchImage) {
    WrestlerDetailsSkill bar("No Such Skill", "NSS", 50, std::nullopt, false, 0, 0);
    bar.create(view);
    // A missing image file must only leave the icon null; the frame and the rest are still built.
    EXPECT_FALSE(bar.SkillIcon);
    EXPECT_TRUE(bar.SkillWidget);
}

// ---- WrestlerListPopup -----------------------------------------------------------------------

namespace {
// Builds a wrestler with the fields the list shows. Only name, age, cryo count, streak and results
// vary; record, rating and picture are the same for all.
WrestlerPtr wrestler(const std::string& name, int age, int cryo, int streak,
                     const std::string& results = "WLWLWLWLWLWL") {
    auto w = std::make_shared<Wrestler>();
    w->WrestlerName = name;
    w->ManagerName = "Rival";
    w->Age = age;
    w->CryoCount = cryo;
    w->Streak = streak;
    w->Results = results;
    w->Wins = 12;
    w->Losses = 7;
    w->RatingPoints = 4.56;
    w->Picture = "1,1,1,{1~0~0~1},{0~0~1~1},0,20,1,60,0";
    return w;
}
}  // namespace

TEST_F(Widgets, EmptyWrestlerListShowsThePanelTitleAndCloseMark) {
    WrestlerListPopup popup("Rival", {});
    popup.create(view);
    EXPECT_TRUE(t.findText("Rival Wrestlers"));
    EXPECT_TRUE(t.findImage("images/X.png"));
    EXPECT_FALSE(t.findText("Age: "));
}

TEST_F(Widgets, WrestlerRowsShowAgeRecordFameAndLongStreaks) {
    // Cryo years are added to the age: 31 + 3 gives 34 with "(feels 31)", while a count of 0 shows
    // the plain age. Streaks of 10 and -10 are shown and one of 9 is not.
    WrestlerListPopup popup(
        "Rival", {wrestler("Alpha", 31, 3, 10), wrestler("Beta", 25, 0, -10), wrestler("Gamma", 40, 0, 9)});
    popup.create(view);
    EXPECT_TRUE(t.findText("#1) Alpha"));
    EXPECT_TRUE(t.findText("#2) Beta"));
    EXPECT_TRUE(t.findText("#3) Gamma"));
    EXPECT_TRUE(t.findText("34      (feels 31)"));
    EXPECT_TRUE(t.findText("25"));
    EXPECT_TRUE(t.findText("12 - 7"));
    EXPECT_TRUE(t.findText("45"));  // fame: floor(4.56 x 10)
    EXPECT_TRUE(t.findText("x10"));
    EXPECT_TRUE(t.findText("x-10"));
    EXPECT_FALSE(t.findText("x9"));

    // Rows 150 apart, in list order.
    auto first = t.findText("#1) Alpha")->contentBounds();
    auto second = t.findText("#2) Beta")->contentBounds();
    EXPECT_NEAR(second.centerY() - first.centerY(), 150, 0.01);
}

TEST_F(Widgets, TappingAPortraitOpensDetailsInsideTheListAndCloseRemovesBoth) {
    buttonBeneath();
    std::vector<std::string> opened;
    // This hook is a static member shared by all list popups. The replacement records the name and
    // draws one text into the group it is handed, which lets the end of the test check that
    // closing the list clears that group too.
    WrestlerListPopup::OpenWrestlerDetails = [&](const WrestlerPtr& w,
                                                 const std::shared_ptr<eng::Group>& group) {
        opened.push_back(w->WrestlerName);
        GM::DisplayText({.text = "Details of " + w->WrestlerName, .x = 320, .y = 480, .DisplayGroup = group});
    };
    auto alpha = wrestler("Alpha", 30, 0, 0);
    auto beta = wrestler("Beta", 30, 0, 0);
    WrestlerListPopup popup("Rival", {alpha, beta});
    popup.create(view);

    // Beta's portrait: left end of his row.
    const auto row = t.findText("#2) Beta")->contentBounds();
    // The portrait is at the left and 42 below the middle of the name. Checking for exactly "Beta"
    // proves that each row's listener is tied to its own wrestler.
    tapAt(120, row.centerY() + 42);
    ASSERT_EQ(opened, std::vector<std::string>{"Beta"});
    // Another stable's wrestler never becomes the one acted on; the details popup decides.
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
    ASSERT_TRUE(t.findText("Details of Beta"));

    // Taps that are not on a portrait open nothing and reach nothing beneath.
    tapAt(320, 900);
    tapAt(450, row.centerY());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(buttonEvents, 0);

    tapOn(t.findImage("images/X.png"));
    EXPECT_FALSE(t.findText("Rival Wrestlers"));
    EXPECT_FALSE(t.findText("Details of Beta"));
}

TEST_F(Widgets, LongWrestlerListScrolls) {
    WrestlerList many;
    for (int i = 1; i <= 8; ++i) many.push_back(wrestler("W" + std::to_string(i), 30, 0, 0));
    WrestlerListPopup popup("Rival", many);
    popup.create(view);
    std::shared_ptr<eng::ScrollView> list;
    // The scroll view is recognised by its type among the popup's direct children.
    for (auto& c : popup.DisplayGroup->children())
        if (auto s = std::dynamic_pointer_cast<eng::ScrollView>(c)) list = s;
    ASSERT_TRUE(list);
    EXPECT_FLOAT_EQ(list->viewWidth(), 560);
    EXPECT_FLOAT_EQ(list->viewHeight(), 700);
    // Eight rows of 150 make 1200 in a window of 700. The furthest scroll position is thus 500,
    // the one asked for below, so it must be reached in full.
    EXPECT_FLOAT_EQ(list->contentHeight(), 8 * 150);
    list->scrollTo(0, 500);
    EXPECT_FLOAT_EQ(list->scrollY(), 500);
}
