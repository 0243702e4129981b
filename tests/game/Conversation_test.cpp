/*
 * Plays short conversations in a bare view and checks how bubbles, taps and the shared
 * ConversationStage move together. Time passes only when the tester pumps it, so each expectation
 * belongs to an exact moment of a slide. The stage starts at 1, rises as later bubbles finish
 * sliding in, and rises once more when the last bubble is tapped away. The helpers find the bubble
 * through the view's child order, so they depend on the cover being the topmost child. The last
 * test leaves the talk aside and measures the bubble drawing alone.
 */
#include "game/libs/Conversation.h"

#include <gtest/gtest.h>

#include "engine/testing/Tester.h"
#include "game/libs/GUIModule.h"
#include "tests/game/support/WidgetFixture.h"

using namespace game;
namespace GM = game::GUIModule;

namespace {

class Conversation : public game::testing::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The stage lives outside the fixture, so a value left by an earlier test has to be
        // cleared before each talk.
        ConversationStage = 0;
    }

    void tap() {
        t.tap(320, 900);  // well away from the bubbles
        t.pump(50);
    }
    // The group of the bubble on show, inside the cover.
    std::shared_ptr<eng::Group> bubble() {
        // The cover is taken to be the view's last child and the current bubble the cover's last
        // child. A cover with fewer than two children holds no bubble, which gives null.
        auto cover = std::dynamic_pointer_cast<eng::Group>(view->child(view->numChildren() - 1));
        if (!cover || cover->numChildren() < 2) return nullptr;
        return std::dynamic_pointer_cast<eng::Group>(cover->child(cover->numChildren() - 1));
    }

    // The first line of the bubble on show, on screen or still sliding in.
    std::string bubbleText() {
        auto b = bubble();
        if (!b) return "";
        for (auto& c : b->children())
            if (c->kind() == eng::ObjectKind::Text) return std::static_pointer_cast<eng::Text>(c)->text();
        return "";
    }
};

}  // namespace

TEST_F(Conversation, StagesFollowTheBubblesAsTheySlideInAndAreTappedAway) {
    PlayConversation({"First line", "Second line", "Third line"}, view, true);
    EXPECT_EQ(ConversationStage, 1);
    auto first = bubble();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->x, -500);
    t.pump(200);
    EXPECT_FLOAT_EQ(first->x, -500);  // waits 200 ms, then slides for 600
    t.pump(600);
    EXPECT_FLOAT_EQ(first->x, 0);
    EXPECT_TRUE(t.findText("First line"));

    tap();
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(bubbleText(), "Second line");
    EXPECT_EQ(ConversationStage, 1);
    // The stage follows the end of the slide, not the tap: it is still 1 after the first bubble
    // goes and becomes 2 only during these 800 ms.
    t.pump(800);
    EXPECT_EQ(ConversationStage, 2);

    tap();
    t.pump(800);
    EXPECT_EQ(ConversationStage, 3);  // a caller waiting for "above 2" acts now
    EXPECT_TRUE(t.findText("Third line"));

    tap();
    // No further bubble has to slide in, so the last tap raises the stage at once, to the number
    // of bubbles plus one: 3 + 1 = 4.
    EXPECT_EQ(ConversationStage, 4);
    EXPECT_EQ(view->numChildren(), 0);  // cover and bubble gone
    tap();
    EXPECT_EQ(ConversationStage, 4);
}

TEST_F(Conversation, TapsWhileALaterBubbleSlidesInDoNotSkipIt) {
    PlayConversation({"One", "Two", "Three"}, view, true);
    t.pump(800);
    tap();  // bubble two starts sliding
    // These two taps land during the slide. If they counted, "Two" would be gone and "Three" on
    // show or dismissed too.
    tap();
    tap();
    EXPECT_EQ(bubbleText(), "Two");
    t.pump(800);
    EXPECT_EQ(ConversationStage, 2);
    tap();
    EXPECT_EQ(bubbleText(), "Three");
}

TEST_F(Conversation, TapsInTheFirst200MsAreSwallowedButNotCounted) {
    PlayConversation({"One", "Two"}, view, true);
    // This tap comes at 0 ms and tap() pumps only 50 ms, so the first bubble is still in its 200
    // ms wait.
    tap();
    EXPECT_EQ(bubbleText(), "One");
}

TEST_F(Conversation, CoverLetsNothingBeneathReact) {
    int events = 0;
    // The button is 640 by 960 about the point 320, 480, so it lies under every touch of this test
    // and would count any that got through.
    GM::DisplayButtonWidget("images/Button.png", "images/ButtonDown.png", 640, 960, 320, 480, view,
                            [&](const eng::TouchEvent&) { ++events; });
    PlayConversation({"Only line"}, view, true);
    t.pump(800);
    auto& in = t.app().input();
    // Began, moved and ended are sent one by one because the button's callback would count each
    // phase; a leak of just one would show.
    in.touchBegan(320, 700);
    in.touchMoved(300, 600);
    in.touchEnded(300, 600);
    EXPECT_EQ(events, 0);
    tap();
    EXPECT_EQ(ConversationStage, 2);
    tap();
    EXPECT_GT(events, 0);  // the screen works again once the talk is over
}

TEST_F(Conversation, KeptCoverStaysWhenNotRemovedWhenDone) {
    PlayConversation({"Only line"}, view, false);
    t.pump(800);
    tap();
    // The talk still ends at 1 + 1 = 2 with its bubble left in place, and the next tap must not
    // raise the stage again.
    EXPECT_EQ(ConversationStage, 2);
    EXPECT_TRUE(t.findText("Only line"));
    tap();
    EXPECT_EQ(ConversationStage, 2);
}

TEST_F(Conversation, EmptyTalkLeavesNoCoverBehind) {
    PlayConversation({}, view, true);
    // An empty list still sets the stage to 1, so a caller sees that the talk was started.
    EXPECT_EQ(ConversationStage, 1);
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(Conversation, SpeechBubbleGrowsWithItsLines) {
    auto one = eng::Group::create();
    const double h1 = DrawSpeechBubble(30, 100, 400, one, "Hello", "Lato-Bold", 24);
    // The height is 40 for the top, 30 per line and 105 for the bottom: 40 + 30 + 105 = 175 for
    // one line, and 40 + 90 + 105 = 235 for three.
    EXPECT_DOUBLE_EQ(h1, 175);
    auto three = eng::Group::create();
    // The "~" takes a line of its own between the two words, which makes three lines of text.
    const double h3 = DrawSpeechBubble(30, 100, 400, three, "Hello ~ there", "Lato-Bold", 24);
    EXPECT_DOUBLE_EQ(h3, 235);

    // Top, middle and bottom images the bubble's width wide, then the lines.
    ASSERT_EQ(three->numChildren(), 6);
    auto top = std::static_pointer_cast<eng::Image>(three->child(0));
    auto middle = std::static_pointer_cast<eng::Image>(three->child(1));
    auto bottom = std::static_pointer_cast<eng::Image>(three->child(2));
    EXPECT_EQ(top->path(), "images/SpeechBubbleTop.png");
    EXPECT_FLOAT_EQ(top->y, 120);
    EXPECT_FLOAT_EQ(top->width, 400);
    EXPECT_FLOAT_EQ(middle->height, 90);
    // Positions are centres: the top part covers 100 to 140, so the middle, 90 high, runs from 140
    // to 230 around 185.
    EXPECT_FLOAT_EQ(middle->y, 185);
    EXPECT_FLOAT_EQ(bottom->height, 105);
    EXPECT_FLOAT_EQ(bottom->y, 282);
    // The horizontal centre is the left edge plus half the width: 30 + 400 / 2 = 230.
    EXPECT_FLOAT_EQ(bottom->x, 230);

    auto line1 = std::static_pointer_cast<eng::Text>(three->child(3));
    auto line3 = std::static_pointer_cast<eng::Text>(three->child(5));
    EXPECT_EQ(line1->text(), "Hello");
    EXPECT_EQ(line3->text(), "there");
    EXPECT_FLOAT_EQ(line1->y, 141);
    // Two lines further down at 30 each: 141 + 60 = 201.
    EXPECT_FLOAT_EQ(line3->y, 201);
    EXPECT_NEAR(line1->contentBounds().xMin, 60, 0.5);
    EXPECT_EQ(line1->fill, (eng::Color{0, 0, 0, 1}));
    EXPECT_TRUE(line1->hasStroke());
}
