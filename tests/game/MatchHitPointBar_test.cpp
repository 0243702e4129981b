/*
 * Checks the pair of hit point bars shown in a match, as create() lays them out and as update()
 * changes them. Both tests draw a bar for 100 and 80 points around 320, 640 into a group on the
 * stage and measure its parts in screen coordinates. A point is 1.8 units long. The red bars
 * follow the current points, while the grey ones keep the starting length for comparison.
 */
#include "game/classes/MatchHitPointBar.h"

#include <gtest/gtest.h>

#include "engine/display/DisplayObject.h"
#include "tests/game/support/GameTester.h"

namespace game {
namespace {

using testing::GameTester;

// The tester is declared before the group because the constructor needs its stage.
struct Fixture {
    Fixture() : group(eng::Group::create()) { t.tester().stage()->insert(group); }
    GameTester t{false};
    std::shared_ptr<eng::Group> group;
};

TEST(MatchHitPointBar, BarsReachOutwardFromTheCentreOverGreyBarsOfTheStartingLength) {
    Fixture f;
    MatchHitPointBar bar(100, 80, 320, 640);
    EXPECT_FALSE(bar.DisplayGroup);  // the constructor draws nothing
    bar.create(f.group);
    EXPECT_EQ(bar.DisplayGroup, f.group);

    const eng::Bounds frame = bar.HitPointBarImage->contentBounds();
    EXPECT_FLOAT_EQ(frame.width(), 598);
    EXPECT_FLOAT_EQ(frame.centerX(), 320);
    EXPECT_FLOAT_EQ(frame.centerY(), 640);

    struct Side {
        std::shared_ptr<eng::Rect> red, grey;
        float xMin, xMax;
    };
    // The inner ends stand 32 either side of the centre. 100 points make 180 units, from 108 to
    // 288; 80 points make 144, from 352 to 496.
    const Side sides[] = {{bar.RectangleWrestler1, bar.OriginalRectangleWrestler1, 320 - 32 - 180, 320 - 32},
                          {bar.RectangleWrestler2, bar.OriginalRectangleWrestler2, 320 + 32, 320 + 32 + 144}};
    for (const Side& s : sides) {
        for (const auto& r : {s.red, s.grey}) {
            const eng::Bounds b = r->contentBounds();
            EXPECT_FLOAT_EQ(b.xMin, s.xMin);
            EXPECT_FLOAT_EQ(b.xMax, s.xMax);
            EXPECT_FLOAT_EQ(b.height(), 24);
            EXPECT_FLOAT_EQ(b.centerY(), 636);
        }
        EXPECT_GT(f.group->indexOf(s.grey.get()), f.group->indexOf(s.red.get()));  // grey over red
        EXPECT_FLOAT_EQ(s.grey->gradientTop().a, 0.5f);
    }
    EXPECT_EQ(bar.TextValueWrestler1->text(), "100");
    EXPECT_EQ(bar.TextValueWrestler2->text(), "80");
    // The numbers face the middle too, ending or starting 40 from it. Text width is measured,
    // hence the looser tolerance.
    EXPECT_NEAR(bar.TextValueWrestler1->contentBounds().xMax, 280, 0.5);
    EXPECT_NEAR(bar.TextValueWrestler2->contentBounds().xMin, 360, 0.5);
}

// A red bar never gets shorter than 2 units: 1 point would be 1.8 and is drawn as 2, as is -7.
// There is no upper limit, so 120 points reach 216. Only the length is limited; the stored value
// and the printed number stay as given.
TEST(MatchHitPointBar, UpdateResizesTheRedBarsFromTheirInnerEnds) {
    struct Case {
        double own, opponent;
        float ownLength, opponentLength;
        const char *ownText, *opponentText;
    };
    const Case cases[] = {
        {50, 80, 90, 144, "50", "80"},
        {0, -7, 2, 2, "0", "-7"},                 // a sliver, and the number as it is
        {1, 0.5, 2, 2, "1", "0.5"},               // 1.8 and 0.9 are below the sliver too
        {120, 80.5, 216, 144.9f, "120", "80.5"},  // healed past the start: past the grey bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownText);
        Fixture f;
        MatchHitPointBar bar(100, 80, 320, 640);
        bar.create(f.group);
        bar.update(c.own, c.opponent);
        EXPECT_EQ(bar.Wrestler1HitPoints, c.own);
        EXPECT_EQ(bar.Wrestler2HitPoints, c.opponent);
        EXPECT_EQ(bar.Wrestler1MaxHitPoints, 100);
        const eng::Bounds own = bar.RectangleWrestler1->contentBounds();
        const eng::Bounds opp = bar.RectangleWrestler2->contentBounds();
        EXPECT_NEAR(own.width(), c.ownLength, 1e-3);
        EXPECT_NEAR(opp.width(), c.opponentLength, 1e-3);
        // Whatever the length, the inner ends stay at 288 and 352, so the bars shrink towards the
        // middle.
        EXPECT_FLOAT_EQ(own.xMax, 288);
        EXPECT_FLOAT_EQ(opp.xMin, 352);
        EXPECT_FLOAT_EQ(bar.OriginalRectangleWrestler1->contentBounds().width(), 180);
        EXPECT_EQ(bar.TextValueWrestler1->text(), c.ownText);
        EXPECT_EQ(bar.TextValueWrestler2->text(), c.opponentText);
    }
}

}  // namespace
}  // namespace game
