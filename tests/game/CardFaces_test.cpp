/*
 * Builds bonus and staff cards from chosen arguments, adds them to the fixture's view and checks
 * what they are made of. A face is read as a list of names in child order, images by file and
 * texts in quotes, so one table row states a whole card; the layout tests look up single pieces by
 * the same names. The listener tests send touches to the card's current background image. A card
 * must be created before its DisplayGroup is read. BonusCard places that group at the card's
 * point, whereas StaffCard leaves it at the origin and places the pieces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Tester.h"
#include "game/classes/BonusCard.h"
#include "game/classes/StaffCard.h"
#include "tests/game/support/WidgetFixture.h"

using game::BonusCard;
using game::StaffCard;

namespace {

class CardFaceTest : public game::testing::WidgetFixture {
  protected:
    eng::Tester& tester = t;
};

std::vector<std::string> faceOf(const eng::Group& g) { return game::testing::FaceOf(g, true); }
const eng::DisplayObject* find(const eng::Group& g, const std::string& name) {
    return game::testing::FindIn(g, name);
}

// The name is searched in quotes, which is how a text appears in a face list; image names carry
// none, so the cast below holds. A missing text fails the test but yields an empty one, letting
// the remaining checks run without a null dereference.
const eng::Text& textOf(const eng::Group& g, const std::string& text) {
    const auto* o = find(g, "'" + text + "'");
    EXPECT_TRUE(o) << text;
    // Static because a reference to it leaves the function.
    static eng::Text none("", "Lato-Bold", 10);
    return o ? static_cast<const eng::Text&>(*o) : none;
}

void expectColor(const eng::Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

}  // namespace

// The rows fix how a face is chosen. Qualities 1 to 4 give bronze, silver, gold and diamond, while
// 0 and 5 give the plain background; type 0 ignores quality. An empty slot carries its legend at
// font size 16 but not at 10 or 12, and the number of available cards decides between "Touch to
// Select" and "None Available".
TEST_F(CardFaceTest, BonusCardFaces) {
    struct Case {
        const char* what;
        int type, quality;
        // The meaning depends on the type: for 2 and 3 it is a percentage, so 7.5 reads "+7.5%"
        // and 15 reads "+15%"; for 6 it is the role, with 1 to 3 picking whistle, airplane or
        // binoculars and 4 giving no icon.
        double params;
        int available;
        double fontSize;
        bool manager;
        std::vector<std::string> face;
    };
    const Case cases[] = {
        {"empty slot with cards",
         0,
         0,
         0,
         3,
         16,
         false,
         {"images/SponsorNone.png", "'Touch to'", "'Select'"}},
        {"empty slot without cards",
         0,
         0,
         0,
         0,
         16,
         false,
         {"images/SponsorNone.png", "'None'", "'Available'"}},
        {"small empty slot", 0, 0, 0, 3, 10, false, {"images/SponsorNone.png"}},
        {"empty slot ignores quality", 0, 4, 0, 0, 12, false, {"images/SponsorNone.png"}},
        {"manager's gold sponsorship",
         2,
         3,
         15,
         0,
         16,
         true,
         {"images/SponsorGold.png", "images/SponsorOverlay.png", "'SPONSOR'", "'Manager'", "'+15%'"}},
        {"wrestler's gold sponsorship",
         2,
         3,
         15,
         0,
         16,
         false,
         {"images/SponsorGold.png", "images/SponsorOverlay.png", "'SPONSOR'", "'+15%'"}},
        {"match bonus of unknown quality", 3, 5, 7.5, 0, 16, false, {"images/SponsorNone.png", "'+7.5%'"}},
        {"bronze match bonus", 3, 1, 10, 0, 10, false, {"images/SponsorBronze.png", "'+10%'"}},
        {"No-DQ", 5, 2, 0, 0, 16, false, {"images/SponsorSilver.png", "images/NoDQ.png"}},
        {"staff Trainer", 6, 4, 1, 0, 16, false, {"images/SponsorDiamond.png", "images/Whistle.png"}},
        {"staff Recruiter", 6, 1, 2, 0, 16, false, {"images/SponsorBronze.png", "images/airplane.png"}},
        {"staff Scout", 6, 2, 3, 0, 16, false, {"images/SponsorSilver.png", "images/Binoculars.png"}},
        {"staff of no role", 6, 3, 4, 5, 16, false, {"images/SponsorGold.png"}},
        {"roster spot, small",
         8,
         1,
         0,
         0,
         10,
         false,
         {"images/SponsorBronze.png", "images/Unlocked.png", "'Unlock'", "'Roster Spot'"}},
        {"roster spot, cards at hand",
         8,
         1,
         0,
         4,
         16,
         false,
         {"images/SponsorBronze.png", "images/Unlocked.png", "'Unlock'", "'Roster Spot'"}},
        {"scout pack card", 100, 2, 0, 0, 16, false, {"images/SponsorSilver.png", "images/Binoculars.png"}},
        {"type 100 of quality 0",
         100,
         0,
         0,
         2,
         16,
         false,
         {"images/SponsorNone.png", "'Touch to'", "'Select'"}},
        {"instant recovery", 1, 2, 0, 0, 16, false, {"images/SponsorSilver.png", "'None'", "'Available'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BonusCard card(100, 200, 120, 160, c.fontSize, 30, c.type, c.quality, c.params, c.available,
                       c.manager);
        card.create(view);
        EXPECT_EQ(faceOf(*card.DisplayGroup), c.face);
        EXPECT_EQ(card.DisplayGroup->parent(), view.get());
        EXPECT_FLOAT_EQ(card.DisplayGroup->x, 100);
        EXPECT_FLOAT_EQ(card.DisplayGroup->y, 200);
        card.DisplayGroup->removeSelf();
    }
}

// Offsets count from the group's origin, negative being higher: on this card of height 200,
// SPONSOR sits at -56 and the owner at 56. Of the two font sizes passed in, 16 goes to the title
// and 28 to the percentage. Title and owner swap fill and outline: white outlined in black against
// black outlined in white.
TEST_F(CardFaceTest, BonusCardLayout) {
    BonusCard sponsor(0, 0, 100, 200, 16, 28, 2, 3, 15, 0, true);
    sponsor.create(view);
    const eng::Group& g = *sponsor.DisplayGroup;
    EXPECT_FLOAT_EQ(sponsor.CardBackgroundImage->width, 100);
    EXPECT_FLOAT_EQ(sponsor.CardBackgroundImage->height, 200);
    const eng::Text& title = textOf(g, "SPONSOR");
    EXPECT_FLOAT_EQ(title.y, -56);
    EXPECT_FLOAT_EQ(title.fontSize(), 16);
    expectColor(title.fill, 1, 1, 1, 1);
    EXPECT_TRUE(title.hasStroke());
    expectColor(title.strokeColor(), 0, 0, 0, 1);
    const eng::Text& owner = textOf(g, "Manager");
    EXPECT_FLOAT_EQ(owner.y, 56);
    expectColor(owner.fill, 0, 0, 0, 1);
    expectColor(owner.strokeColor(), 1, 1, 1, 1);
    const eng::Text& bonus = textOf(g, "+15%");
    EXPECT_FLOAT_EQ(bonus.fontSize(), 28);
    expectColor(bonus.fill, 0, 0, 0, 1);
    EXPECT_FALSE(bonus.hasStroke());

    BonusCard none(0, 0, 100, 200, 16, 28, 0, 0, 0, 0);
    none.create(view);
    const eng::Text& n = textOf(*none.DisplayGroup, "None");
    EXPECT_FLOAT_EQ(n.y, -12);
    expectColor(n.fill, 0.8f, 0.8f, 0.8f, 0.8f);
    EXPECT_TRUE(n.hasStroke());
    EXPECT_FLOAT_EQ(textOf(*none.DisplayGroup, "Available").y, 12);

    BonusCard roster(0, 0, 100, 200, 16, 28, 8, 1, 0, 0);
    roster.create(view);
    const auto* lock = find(*roster.DisplayGroup, "images/Unlocked.png");
    ASSERT_TRUE(lock);
    EXPECT_FLOAT_EQ(lock->width, 50);
    EXPECT_FLOAT_EQ(lock->y, -20);
    EXPECT_FLOAT_EQ(lock->alpha, 0.9f);
    EXPECT_FLOAT_EQ(textOf(*roster.DisplayGroup, "Unlock").y, 36);
    EXPECT_FLOAT_EQ(textOf(*roster.DisplayGroup, "Roster Spot").y, 54);
    EXPECT_FLOAT_EQ(textOf(*roster.DisplayGroup, "Roster Spot").fontSize(), 18);

    BonusCard whistle(0, 0, 100, 200, 16, 28, 6, 1, 1, 0);
    whistle.create(view);
    const auto* w = find(*whistle.DisplayGroup, "images/Whistle.png");
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->width, 80);
    EXPECT_FLOAT_EQ(w->height, 50);
}

// An update swaps the drawn pieces inside the group, so listeners and children added by callers
// outlive it, while CardBackgroundImage becomes a new object. Callers must read that field again
// after each update, as the touches below do.
TEST_F(CardFaceTest, BonusCardUpdateReplacesTheFaceAndKeepsListeners) {
    BonusCard slot(320, 480, 120, 160, 16, 30, 2, 3, 15, 0, true);
    // A listener added before the face is drawn, as the match setup does for an empty slot.
    int touches = 0;
    slot.addEventListener("touch", [&touches](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended) ++touches;
        return true;
    });
    slot.create(view);
    auto marker = eng::Rect::create(10, 10);  // something a caller put on the card
    slot.DisplayGroup->insert(marker);
    slot.DisplayGroup->x = 50;  // a caller moved it

    auto oldBackground = slot.CardBackgroundImage;
    slot.update(3, 1, 20);  // no fourth argument: not the manager's
    EXPECT_EQ(faceOf(*slot.DisplayGroup),
              (std::vector<std::string>{"images/SponsorBronze.png", "'+20%'", "rect"}));
    EXPECT_TRUE(oldBackground->isRemoved());
    // The update also puts the group back at the constructor's point: x was moved to 50 and
    // returns to 320.
    EXPECT_FLOAT_EQ(slot.DisplayGroup->x, 320);
    // The marker stays last, so the new face goes in below whatever callers put on the card.
    EXPECT_EQ(slot.DisplayGroup->child(slot.DisplayGroup->numChildren() - 1), marker);

    slot.update(2, 2, 5, true);
    // The owner flag isn't remembered: the first call sets it, the second leaves it out, and
    // "Manager" must disappear although type and quality stay the same.
    slot.update(2, 2, 5);
    EXPECT_FALSE(find(*slot.DisplayGroup, "'Manager'"));

    // One touch reaches the listener once, through the real hit test.
    tester.touch(slot.CardBackgroundImage, eng::TouchPhase::Began);
    tester.touch(slot.CardBackgroundImage, eng::TouchPhase::Ended);
    EXPECT_EQ(touches, 1);

    // A listener added after drawing, and a tap listener, work the same way.
    int taps = 0;
    slot.addEventListener("tap", [&taps](const eng::TapEvent&) { return ++taps, true; });
    slot.update(0, 0, 0);
    tester.tap(slot.CardBackgroundImage);
    EXPECT_EQ(taps, 1);
}

TEST_F(CardFaceTest, StaffCardFaces) {
    const std::vector<game::Card> two(2);
    struct Case {
        const char* what;
        std::string type;
        int quality;
        // Three states matter here: no list, an empty list and a filled one. On an empty post the
        // first two both give "None Available"; only a filled list gives "Touch to Select".
        std::optional<std::vector<game::Card>> cards;
        std::vector<std::string> face;
    };
    // The legend hangs on level 0, not on the plain background: level 7 also gets SponsorNone.png
    // but no legend. For a filled post the card list changes nothing. An unknown role keeps its
    // background and simply lacks the icon.
    const Case cases[] = {
        {"empty Trainer post, cards owned",
         "Trainer",
         0,
         two,
         {"images/SponsorNone.png", "images/Whistle.png", "'Touch to'", "'Select'"}},
        {"empty Scout post, no cards",
         "Scout",
         0,
         std::vector<game::Card>{},
         {"images/SponsorNone.png", "images/Binoculars.png", "'None'", "'Available'"}},
        {"empty post, no list",
         "Recruiter",
         0,
         std::nullopt,
         {"images/SponsorNone.png", "images/airplane.png", "'None'", "'Available'"}},
        {"gold Recruiter, no list",
         "Recruiter",
         3,
         std::nullopt,
         {"images/SponsorGold.png", "images/airplane.png"}},
        {"gold Recruiter, cards owned",
         "Recruiter",
         3,
         two,
         {"images/SponsorGold.png", "images/airplane.png"}},
        {"bronze", "Trainer", 1, std::nullopt, {"images/SponsorBronze.png", "images/Whistle.png"}},
        {"silver", "Scout", 2, std::nullopt, {"images/SponsorSilver.png", "images/Binoculars.png"}},
        {"diamond", "Scout", 4, std::nullopt, {"images/SponsorDiamond.png", "images/Binoculars.png"}},
        {"unknown level", "Scout", 7, std::nullopt, {"images/SponsorNone.png", "images/Binoculars.png"}},
        {"unknown role", "Janitor", 2, std::nullopt, {"images/SponsorSilver.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaffCard card(200, 300, c.type, c.quality, std::nullopt, c.cards);
        card.create(view);
        EXPECT_EQ(faceOf(*card.DisplayGroup), c.face);
        EXPECT_EQ(card.DisplayGroup->parent(), view.get());
        card.DisplayGroup->removeSelf();
    }
}

TEST_F(CardFaceTest, StaffCardLayout) {
    // The group stays at the parent's origin; the card stands at its own point inside it.
    StaffCard empty(200, 300, "Trainer", 0, std::string("2026-12-30T10:00:00"), std::vector<game::Card>(1));
    empty.create(view);
    EXPECT_FLOAT_EQ(empty.DisplayGroup->x, 0);
    EXPECT_FLOAT_EQ(empty.DisplayGroup->y, 0);
    EXPECT_FLOAT_EQ(empty.CardBackgroundImage->x, 200);
    EXPECT_FLOAT_EQ(empty.CardBackgroundImage->y, 300);
    EXPECT_FLOAT_EQ(empty.CardBackgroundImage->width, 190);
    EXPECT_FLOAT_EQ(empty.CardBackgroundImage->height, 212);
    ASSERT_TRUE(empty.Icon);
    EXPECT_FLOAT_EQ(empty.Icon->y, 270);  // raised over the legend
    EXPECT_FLOAT_EQ(empty.Icon->alpha, 0.3f);
    EXPECT_FLOAT_EQ(empty.Icon->width, 160);
    EXPECT_FLOAT_EQ(empty.Icon->height, 90);
    const eng::Text& touch = textOf(*empty.DisplayGroup, "Touch to");
    EXPECT_FLOAT_EQ(touch.y, 336);
    EXPECT_FLOAT_EQ(touch.x, 200);
    EXPECT_FLOAT_EQ(touch.fontSize(), 22);
    expectColor(touch.fill, 1, 1, 0, 1);
    EXPECT_TRUE(touch.hasStroke());
    EXPECT_FLOAT_EQ(textOf(*empty.DisplayGroup, "Select").y, 360);

    StaffCard none(200, 300, "Scout", 0, std::nullopt, std::vector<game::Card>{});
    none.create(view);
    expectColor(textOf(*none.DisplayGroup, "None").fill, 0.8f, 0.8f, 0.8f, 0.8f);

    // Same point, but a filled post: the icon stands at the card's centre, 300 instead of 270, is
    // nearly opaque and is 100 high instead of 90, as there is no legend to make room for.
    StaffCard hired(200, 300, "Recruiter", 3);
    hired.create(view);
    EXPECT_FLOAT_EQ(hired.Icon->y, 300);
    EXPECT_FLOAT_EQ(hired.Icon->alpha, 0.9f);
    EXPECT_FLOAT_EQ(hired.Icon->height, 100);

    // Scaling the group scales the card about the parent's origin, as the news card does.
    hired.DisplayGroup->xScale = hired.DisplayGroup->yScale = 0.7f;
    // 200 x 0.7 = 140. Were the group placed at the card's own point, the centre would stay at 200
    // under scaling, so callers that scale a staff card have to allow for the shift.
    EXPECT_NEAR(hired.CardBackgroundImage->contentBounds().centerX(), 140, 0.01);
}

// The id from addEventListener is what removal needs, so a caller who wants to drop the listener
// later must keep it. A result of 0 is no id but the sign of a refused listener.
TEST_F(CardFaceTest, StaffCardListenersComeAndGo) {
    StaffCard card(320, 480, "Trainer", 0, std::nullopt, std::vector<game::Card>(2));
    card.create(view);
    int touches = 0;
    int id = card.addEventListener("touch", [&touches](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended) ++touches;
        return true;
    });
    EXPECT_NE(id, 0);
    tester.touch(card.CardBackgroundImage, eng::TouchPhase::Began);
    tester.touch(card.CardBackgroundImage, eng::TouchPhase::Ended);
    EXPECT_EQ(touches, 1);

    // The post is filled: the listener goes.
    card.removeEventListener("touch", id);
    tester.touch(card.CardBackgroundImage, eng::TouchPhase::Began);
    tester.touch(card.CardBackgroundImage, eng::TouchPhase::Ended);
    EXPECT_EQ(touches, 1);
    // Asks the image as well, since a count that stays at 1 doesn't tell whether some listener is
    // still attached and taking the touches.
    EXPECT_FALSE(card.CardBackgroundImage->hasTouchListeners());

    // A listener that takes touch events is refused under the name "tap".
    EXPECT_EQ(card.addEventListener("tap", [](const eng::TouchEvent&) { return true; }), 0);
}
