/*
 * Checks how a portrait is built from comma-separated picture text: which images and tinted mask
 * layers appear, in what order, size and colour, and which are left out when a field cannot be
 * read. Tests draw into an engine group and read its children back. Only a few portraits get their
 * masks in one frame, so tests that draw several pump a frame first to have the masks at once.
 * Pumping the tester a millisecond at a time also drives the blinking and eye closing, while
 * counts of live timers show whether portraits clean up after themselves.
 */
#include "game/classes/WrestlerPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/testing/Tester.h"
#include "engine/time/Runtime.h"
#include "game/libs/GameState.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"
#include "tests/game/support/WidgetFixture.h"

using game::WrestlerPicture;

namespace {

// Gives the base fixture's tester and view the names used in these tests.
class PortraitTest : public game::testing::WidgetFixture {
  protected:
    eng::Tester& tester = t;
    // A reference follows any later assignment to view; a copy would keep the pointer held when
    // the fixture was constructed.
    std::shared_ptr<eng::Group>& group = view;

    void TearDown() override {
        WidgetFixture::TearDown();
        // The map is global, so kept portraits and their blink timers would otherwise live on into
        // the next test.
        game::WrestlerPictures.clear();
    }

    // Advances the virtual clock one millisecond at a time.
    void stepMs(int ms) {
        for (int i = 0; i < ms; ++i) tester.pump(1);
    }
};

// "image path" for images, "mask path" for tinted areas, in drawing order.
std::vector<std::string> layerNames(const eng::Group& g) {
    std::vector<std::string> out;
    for (const auto& c : g.children()) {
        // Anything that is not an image is listed by its mask, so a plain shape without one would
        // show up as "mask " with nothing after it.
        if (c->kind() == eng::ObjectKind::Image)
            out.push_back("image " + static_cast<const eng::Image&>(*c).path());
        else
            out.push_back("mask " + c->maskPath());
    }
    return out;
}

// The mask picture a layer shows, whichever of its sizes was taken: "images/Hair5-288.png" is
// "images/Hair5.png".
std::string unsized(const std::string& mask) {
    // Only a dash and digits right before ".png" are cut off; a path without them comes back
    // unchanged. Being static, the pattern is compiled once.
    static const std::regex sized(R"((.*)-[0-9]+\.png)");
    std::smatch m;
    return std::regex_match(mask, m, sized) ? m[1].str() + ".png" : mask;
}

// Drops the images, the five characters of "mask " and the size suffix, so tests about which
// layers appear do not depend on the portrait's size.
std::vector<std::string> masksOf(const eng::Group& g) {
    std::vector<std::string> out;
    for (const auto& n : layerNames(g))
        if (n.rfind("mask ", 0) == 0) out.push_back(unsized(n.substr(5)));
    return out;
}

// The skip count goes down only on layers that show this mask, since the earlier conditions are
// tested first. In a hair stack, skip 0 finds the shadow, 1 the hair and 2 the grey overlay. The
// pointer belongs to the group and lasts no longer than the layer does; null means there are too
// few matches.
const eng::DisplayObject* firstWithMask(const eng::Group& g, const std::string& mask, int skip = 0) {
    for (const auto& c : g.children())
        if (!c->maskPath().empty() && unsized(c->maskPath()) == mask && skip-- == 0) return c.get();
    return nullptr;
}

void expectColor(const eng::Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

const std::string kRed = "{0.5~0~0~1}";
// Keeps the space after the brace that generated pictures have, so drawing with it also covers
// that form.
const std::string kWhite = "{ 1~1~1~1}";

// Field order is body, two pants types, their two colours, a fixed 50, hair style, hair colour,
// facial style and an optional grey marker. An empty tenth adds no comma, so the text then has
// nine fields.
std::string pic(const std::string& body, const std::string& p1, const std::string& p2,
                const std::string& hair, const std::string& hairColor, const std::string& facial,
                const std::string& tenth = "") {
    std::string s = body + "," + p1 + "," + p2 + "," + kRed + "," + kWhite + ",50," + hair + "," + hairColor +
                    "," + facial;
    if (!tenth.empty()) s += "," + tenth;
    return s;
}

}  // namespace

TEST_F(PortraitTest, FieldsChooseTheLayers) {
    struct Case {
        std::string picture;
        std::vector<std::string> masks;
    };
    // Style 20 gives 20 mod 16 + 1 = 5, so Hair5, and 35 gives 3 + 1 = 4. Facial style 99 gives 9
    // + 1 = 10. A mask listed twice is the shadow followed by the coloured layer.
    const Case cases[] = {
        // Hair from style 20 up, mask (style mod 16) + 1, under its shadow.
        {pic("1", "1", "1", "19", "0", "1"), {"images/Pants1.png"}},
        {pic("1", "1", "1", "20", "0", "1"), {"images/Pants1.png", "images/Hair5.png", "images/Hair5.png"}},
        {pic("1", "1", "1", "35", "0", "1"), {"images/Pants1.png", "images/Hair4.png", "images/Hair4.png"}},
        // Beard from facial style 60 up, mask (style mod 10) + 1.
        {pic("1", "1", "1", "1", "0", "59"), {"images/Pants1.png"}},
        {pic("1", "1", "1", "1", "0", "60"),
         {"images/Pants1.png", "images/FacialMask1.png", "images/FacialMask1.png"}},
        {pic("1", "1", "1", "1", "0", "99"),
         {"images/Pants1.png", "images/FacialMask10.png", "images/FacialMask10.png"}},
        // A second pants layer only on pants type 2.
        {pic("1", "2", "1", "1", "0", "1"), {"images/Pants2.png", "images/Pants1.png"}},
        {pic("1", "2", "0", "1", "0", "1"), {"images/Pants2.png"}},
        {pic("1", "1", "2", "1", "0", "1"), {"images/Pants1.png"}},
        {pic("1", "3", "1", "1", "0", "1"), {"images/Pants3.png"}},
        // Grey marker: a field starting with O adds a third hair layer; no hair, no grey.
        {pic("1", "1", "1", "22", "0", "1", "O"),
         {"images/Pants1.png", "images/Hair7.png", "images/Hair7.png", "images/Hair7.png"}},
        {pic("1", "1", "1", "19", "0", "1", "O"), {"images/Pants1.png"}},
        {pic("1", "1", "1", "22", "0", "1", "o"),
         {"images/Pants1.png", "images/Hair7.png", "images/Hair7.png"}},
        // Nine fields are as good as ten.
        {"1,1,1," + kRed + "," + kWhite + ",5,36,3,70",
         {"images/Pants1.png", "images/Hair5.png", "images/Hair5.png", "images/FacialMask1.png",
          "images/FacialMask1.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        tester.pump(1);  // a frame of its own, which masks it at once
        auto g = eng::Group::create();
        WrestlerPicture(280, 280, c.picture).create(g);
        auto names = layerNames(*g);
        // The body, mouth, open eyes and closed eyes are plain images and come before the masks,
        // so four layers are the least a portrait with a readable body has.
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(names[0], "image images/WrestlerBody1.png") << c.picture;
        EXPECT_EQ(masksOf(*g), c.masks);
    }
}

// A list of 40 arriving in one frame: a couple a frame get their masked layers, the others show
// their plain layers until then, and all are whole within a few frames, each as if drawn alone.
TEST_F(PortraitTest, AListOfFortyIsMaskedACoupleAFrame) {
    // This text asks for every kind of mask layer: two pants, hair shadow, hair, grey overlay,
    // beard shadow and beard, seven in all.
    const std::string picture = pic("3", "2", "1", "36", "4", "61", "O");
    tester.pump(1);
    // What a row draws over its portrait (a caption, a tap area) stays over it.
    auto drawOver = [](const std::shared_ptr<eng::Group>& row) {
        auto over = eng::Image::create("images/LittleStar.png");
        row->insert(over);
    };
    auto alone = eng::Group::create();
    WrestlerPicture(120, 120, picture).create(alone);
    drawOver(alone);
    // The reference order, with the star last. A row masked some frames later equals it only if
    // its masks go in beneath the star instead of on top.
    const std::vector<std::string> whole = layerNames(*alone);
    ASSERT_EQ(masksOf(*alone).size(), 7u);
    ASSERT_EQ(whole.back(), "image images/LittleStar.png");

    // The portrait drawn alone used up part of its frame's allowance, so the list starts in a new
    // frame.
    tester.pump(1);
    std::vector<std::shared_ptr<eng::Group>> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(eng::Group::create());
        group->insert(rows.back());
        // The picture object may go at once; its drawing still gets its turn.
        WrestlerPicture(120, 120, picture).create(rows.back());
        drawOver(rows.back());
    }
    // One row leaves before its turn and is never masked.
    rows[20]->removeSelf();
    // Counts the rows that match the reference, and checks on every call that each row, masked or
    // not, already shows its body.
    auto wholeCount = [&] {
        int n = 0;
        for (const auto& r : rows) {
            EXPECT_EQ(layerNames(*r)[0], "image images/WrestlerBody3.png");
            if (layerNames(*r) == whole) ++n;
        }
        return n;
    };
    int previous = wholeCount();
    // The first few rows are masked by create itself, before any frame has passed.
    EXPECT_EQ(previous, WrestlerPicture::kMaskedPerFrame);
    int frames = 0;
    // The goal is 39 because the removed row never becomes whole; the limit of 40 frames ends the
    // loop if the queue stalls.
    while (previous < 39 && frames < 40) {
        tester.pump(1);
        ++frames;
        const int now = wholeCount();
        EXPECT_LE(now - previous, WrestlerPicture::kMaskedPerFrame);
        previous = now;
    }
    EXPECT_EQ(previous, 39);
    // With two a frame, for example, the bound would be 40 / 2 + 1 = 21 frames.
    EXPECT_LE(frames, 40 / WrestlerPicture::kMaskedPerFrame + 1);
    EXPECT_TRUE(masksOf(*rows[20]).empty());
    tester.pump(100);
    // The removed row must not linger in the queue either, or this count would never reach zero.
    EXPECT_EQ(WrestlerPicture::waitingForMaskedLayers(), 0);
}

TEST_F(PortraitTest, HairColourBuckets) {
    struct Case {
        long long hairColor;
        int r, g, b;  // out of 256
    };
    // Colour numbers wrap at 20, with negatives counted back from the top: 97 becomes 17, -1
    // becomes 19 and -20 becomes 0. The rows sit at the edges of the buckets, such as 3 and 4, or
    // 16 and 17.
    const Case cases[] = {
        {0, 8, 8, 8},        {3, 8, 8, 8},        {20, 8, 8, 8},       {4, 77, 53, 33},
        {6, 77, 53, 33},     {7, 116, 77, 43},    {8, 116, 77, 43},    {9, 129, 93, 53},
        {10, 129, 93, 53},   {11, 135, 62, 41},   {12, 178, 136, 84},  {13, 178, 136, 84},
        {14, 213, 175, 128}, {16, 213, 175, 128}, {17, 239, 227, 127}, {97, 239, 227, 127},
        {19, 239, 227, 127}, {-1, 239, 227, 127}, {-20, 8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hairColor);
        auto color = WrestlerPicture::HairColorOf(c.hairColor);
        ASSERT_TRUE(color);
        expectColor(*color, c.r / 256.0f, c.g / 256.0f, c.b / 256.0f, 1);
    }

    // The hair and the beard are drawn in that colour; the grey overlay goes over the hair.
    auto g = eng::Group::create();
    // Hair colour 97 wraps to 17, the last bucket, and the "O" adds the grey overlay as the third
    // Hair5 layer.
    WrestlerPicture(280, 280, pic("2", "1", "1", "20", "97", "61", "O")).create(g);
    expectColor(firstWithMask(*g, "images/Hair5.png", 1)->fill, 239 / 256.0f, 227 / 256.0f, 127 / 256.0f, 1);
    expectColor(firstWithMask(*g, "images/Hair5.png", 2)->fill, 0.9f, 0.9f, 0.9f, 0.6f);
    expectColor(firstWithMask(*g, "images/FacialMask2.png", 1)->fill, 239 / 256.0f, 227 / 256.0f,
                127 / 256.0f, 1);
    expectColor(firstWithMask(*g, "images/FacialMask2.png", 0)->fill, 0.1f, 0.1f, 0.1f, 0.5f);
}

TEST_F(PortraitTest, ColourParsing) {
    auto black = WrestlerPicture::ParseColor("{ 0~0~0~1}");
    ASSERT_TRUE(black);
    expectColor(*black, 0, 0, 0, 1);
    // Spaces around a number are ignored.
    auto mixed = WrestlerPicture::ParseColor("{0.5 ~ 0.25~0.07~ 1 }");
    ASSERT_TRUE(mixed);
    expectColor(*mixed, 0.5f, 0.25f, 0.07f, 1);
    // Components outside 0 to 1 are clamped rather than refused: 2 becomes 1 and -1 becomes 0.
    auto clamped = WrestlerPicture::ParseColor("{2~-1~0~1}");
    ASSERT_TRUE(clamped);
    expectColor(*clamped, 1, 0, 0, 1);

    // A colour needs exactly four complete numbers. Trailing letters as in "0x" spoil it, and so
    // does "nan", which clamping could not bring into range.
    for (const char* bad :
         {"", "{}", "{0~0~0}", "{0~0~0~1~1}", "{a~0~0~1}", "{0~~0~1}", "{0x~0~0~1}", "{nan~0~0~1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WrestlerPicture::ParseColor(bad));
    }

    // An unreadable colour leaves its pants layer out and nothing else.
    auto g = eng::Group::create();
    // Pants type 2 would normally give two layers. The first colour has only two components, so
    // Pants2 is dropped and Pants1 stays in the second colour; hair 1 and facial 1 are below their
    // thresholds and add nothing.
    WrestlerPicture(280, 280, "1,2,1,{0~0},{ 1~1~1~1},5,1,1,1").create(g);
    EXPECT_EQ(masksOf(*g), std::vector<std::string>{"images/Pants1.png"});
    expectColor(g->children().back()->fill, 1, 1, 1, 1);
}

TEST_F(PortraitTest, LayersStackAndScaleWithThePortrait) {
    auto g = eng::Group::create();
    WrestlerPicture p(200, 200, pic("3", "2", "1", "22", "2", "61", "O"));
    p.create(g);
    EXPECT_EQ(layerNames(*g),
              (std::vector<std::string>{
                  "image images/WrestlerBody3.png", "image images/Mouth1.png", "image images/Eyes1.png",
                  "image images/EyesClosed.png", "mask images/Pants2-288.png", "mask images/Pants1-288.png",
                  "mask images/Hair7-288.png", "mask images/Hair7-288.png", "mask images/Hair7-288.png",
                  "mask images/FacialMask2-288.png", "mask images/FacialMask2-288.png"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(g->child(i)->width, 200);
        EXPECT_FLOAT_EQ(g->child(i)->y, 0);
    }
    // Both pairs of eyes are always in the drawing and the closed ones start transparent; a blink
    // swaps the two alphas and adds no layer.
    EXPECT_FLOAT_EQ(g->child(2)->alpha, 1);
    EXPECT_FLOAT_EQ(g->child(3)->alpha, 0);

    // Where each mask lies, in the portrait's units: the 288 square masks stretched that far.
    struct Expect {
        int index;
        float w, h, y, maskW, maskH;
    };
    // The shadow's mask is stretched slightly larger than the hair's, 200 x 400 / 392 or about
    // 204.1, so it reaches past the shape drawn over it.
    const float shadow = 200 * 400 / 392.0f;
    // Columns are the child index, the layer's width, height and y, then the size its mask is
    // stretched to. Indexes start at 4 because the four images come first.
    const Expect layers[] = {
        {4, 200, 200, 0, 200, 200},          // pants in colour 4
        {5, 200, 200, 0, 200, 200},          // second pants in colour 5
        {6, 200, 200, -58, shadow, shadow},  // hair shadow
        {7, 200, 200, -60, 200, 200},        // hair
        {8, 200, 200, -60, 200, 200},        // grey overlay
        {9, 180, 200, 1, shadow, shadow},    // beard shadow: fixed area
        {10, 180, 200, 0, 200, 200},         // beard
    };
    for (const Expect& e : layers) {
        SCOPED_TRACE(e.index);
        const auto& c = g->child(e.index);
        EXPECT_FLOAT_EQ(c->width, e.w);
        EXPECT_FLOAT_EQ(c->height, e.h);
        EXPECT_NEAR(c->y, e.y, 1e-4);
        // Mask scale times the mask's 288 pixels is the size it covers on the portrait: 200 / 288
        // is about 0.694, and the shadow's 204.1 / 288 about 0.709.
        EXPECT_NEAR(c->maskScaleX * 288, e.maskW, 1e-3);
        EXPECT_NEAR(c->maskScaleY * 288, e.maskH, 1e-3);
    }
    expectColor(g->child(4)->fill, 0.5f, 0, 0, 1);
    expectColor(g->child(5)->fill, 1, 1, 1, 1);
    expectColor(g->child(6)->fill, 0.1f, 0.1f, 0.1f, 0.5f);
}

// A mask is taken at the smallest size the art build makes that covers what is drawn on both
// sides, so a list of small portraits decodes small masks; beyond the largest, the full-size
// picture, whose own size sets the scales.
TEST_F(PortraitTest, MasksAreTakenAtTheSmallestSizeThatCoversThem) {
    struct Case {
        const char* name;
        double w, h;
        const char* path;
        float scaleX, scaleY;
    };
    // The steps are 84, 164 and 288. A size equal to a step still uses it, while 84.01 moves on to
    // 164, and the longer side decides, as 163.3 does for Hair3. Above 288 the full picture is
    // used, and as it is not square its two scales differ: 289 / 400 across and 100 / 608 down for
    // FacialMask9.
    const Case cases[] = {
        {"Pants1", 70, 70, "images/Pants1-84.png", 70 / 84.0f, 70 / 84.0f},
        {"Pants1", 84, 84, "images/Pants1-84.png", 1, 1},
        {"Pants1", 84.01, 84, "images/Pants1-164.png", 84.01f / 164, 84 / 164.0f},
        {"Hair3", 80, 163.3, "images/Hair3-164.png", 80 / 164.0f, 163.3f / 164},
        {"Hair3", 285.7, 285.7, "images/Hair3-288.png", 285.7f / 288, 285.7f / 288},
        {"FacialMask9", 289, 100, "images/FacialMask9.png", 289 / 400.0f, 100 / 608.0f},
        {"Pants3", 300, 300, "images/Pants3.png", 300 / 850.0f, 300 / 1100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + " x " + std::to_string(c.h));
        const WrestlerPicture::MaskFile f = WrestlerPicture::ChooseMask(c.name, c.w, c.h);
        EXPECT_EQ(f.path, c.path);
        EXPECT_FLOAT_EQ(f.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(f.scaleY, c.scaleY);
    }

    // A list's 70-unit portrait and the details' 220-unit one, shadows included.
    for (const auto& [size, suffix] : {std::pair{70, "-84.png"}, std::pair{220, "-288.png"}}) {
        // The shadows are the largest layers and still fit: 70 x 400 / 392 is about 71.4, under
        // 84, and 220 gives about 224.5, under 288. One suffix therefore holds for the whole
        // portrait.
        SCOPED_TRACE(size);
        tester.pump(1);
        auto g = eng::Group::create();
        WrestlerPicture(size, size, pic("1", "2", "1", "22", "2", "61", "O")).create(g);
        ASSERT_EQ(masksOf(*g).size(), 7u);
        for (const auto& c : g->children()) {
            // Body, mouth and eyes are images without a mask, so they have no size suffix to
            // check.
            if (c->maskPath().empty()) continue;
            EXPECT_TRUE(c->maskPath().ends_with(suffix)) << c->maskPath();
        }
    }
}

TEST_F(PortraitTest, MatchTextPictureAfterTheParsersReplacement) {
    // Here dashes stand where the commas belong. Replacing every one restores nine fields, which
    // works because none of these fields contains a minus sign.
    std::string carried = "3-2-1-{0.5~0~0~1}-{ 1~1~1~1}-50-22-2-61";
    for (char& ch : carried)
        if (ch == '-') ch = ',';
    WrestlerPicture p(150, 150, carried);
    EXPECT_EQ(p.BodyType, 3);
    EXPECT_EQ(p.HairStyle, 22);
    auto g = eng::Group::create();
    p.create(g);
    EXPECT_EQ(layerNames(*g)[0], "image images/WrestlerBody3.png");
    EXPECT_EQ(masksOf(*g), (std::vector<std::string>{"images/Pants2.png", "images/Pants1.png",
                                                     "images/Hair7.png", "images/Hair7.png",
                                                     "images/FacialMask2.png", "images/FacialMask2.png"}));
    // Children 4 and 5 are the two pants layers, 6 is the hair shadow and 7 the hair itself; hair
    // colour 2 falls in the darkest bucket, 8 of 256.
    expectColor(g->child(4)->fill, 0.5f, 0, 0, 1);
    expectColor(g->child(5)->fill, 1, 1, 1, 1);
    expectColor(g->child(7)->fill, 8 / 256.0f, 8 / 256.0f, 8 / 256.0f, 1);
}

TEST_F(PortraitTest, MalformedTextNeverBuildsAPath) {
    // Numbers from the text end up in file names. The pattern allows just the portrait's own base
    // names with digits and an optional size, so no other piece of the text can get into a path.
    const std::regex ownPath(
        R"(images/(WrestlerBody|Mouth|Eyes|EyesClosed|Pants|Hair|FacialMask)[0-9]*(-[0-9]+)?\.png)");
    auto pathOf = [](const eng::DisplayObject& c) {
        return c.kind() == eng::ObjectKind::Image ? static_cast<const eng::Image&>(c).path() : c.maskPath();
    };
    // No readable body: only the body layer is left out; the face and the rest still show.
    for (const std::string bad : {"", ",,,,,,,,,", "abc", "0,1,1", "13,1,1", "-3,1,1", "3.5,1,1", "3x,1,1",
                                  "../../secret,1,1", "99999999999999999999999,1,1", "{0~0~0~1}"}) {
        // A body must be a whole number from 1 to 12 and nothing else: "3.5" and "3x" are not read
        // as 3, and a number too long to store is refused too.
        SCOPED_TRACE(bad);
        tester.pump(1);
        auto g = eng::Group::create();
        WrestlerPicture p(280, 280, bad, false, true);
        p.create(g);
        // Mouth, open eyes and closed eyes remain, and with the body gone the mouth becomes the
        // first child.
        ASSERT_GE(g->numChildren(), 3);
        EXPECT_EQ(layerNames(*g)[0], "image images/Mouth1.png");
        for (const auto& c : g->children()) EXPECT_TRUE(std::regex_match(pathOf(*c), ownPath)) << pathOf(*c);
        EXPECT_TRUE(p.imgEyes());
        // Blinking depends on the eyes and not on the body, so the timer runs and closing the eyes
        // must work here as well.
        EXPECT_TRUE(p.BlinkTimer().active());
        p.closeEyes(0);
    }
    {
        tester.pump(1);
        auto g = eng::Group::create();
        // Apart from the body the text is sound: hair 22 gives 22 mod 16 + 1 = 7 and facial style
        // 61 gives 2.
        WrestlerPicture(280, 280, "13,1,1,{0~0~1~1},{0~0~0~1},1,22,3,61").create(g);
        EXPECT_EQ(masksOf(*g),
                  (std::vector<std::string>{"images/Pants1.png", "images/Hair7.png", "images/Hair7.png",
                                            "images/FacialMask2.png", "images/FacialMask2.png"}))
            << "a body of 13 takes only the body away";
    }

    // A readable body with junk elsewhere: only the junk layers are left out, and every path
    // that is built is one of the portrait's own.
    for (const std::string partial : {"5", "5,../x,1,{0~0~0~1},{0~0~0~1},1,/etc,2,61", "5,4,1,{0~0~0~1}",
                                      "5,2,7,{0~0~0~1},{0~0~0~1},1,20,x,61",
                                      "5,2,%2e%2e,{0~0~0~1},{0~0~0~1},1,99999999999999999999,2,1e3"}) {
        SCOPED_TRACE(partial);
        tester.pump(1);
        auto g = eng::Group::create();
        WrestlerPicture(280, 280, partial).create(g);
        // The body is readable in all of these, so the four images must be there whatever happens
        // to the other fields.
        ASSERT_GE(g->numChildren(), 4);
        EXPECT_EQ(layerNames(*g)[0], "image images/WrestlerBody5.png");
        for (const auto& c : g->children()) EXPECT_TRUE(std::regex_match(pathOf(*c), ownPath)) << pathOf(*c);
    }
    tester.pump(1);
    auto g = eng::Group::create();
    // Pants type 2 asks for a second layer, but type 7 is not accepted for it, so Pants2 stands
    // alone. Hair 20 and facial 61 would both be drawn if "x" were a colour number.
    WrestlerPicture(280, 280, "5,2,7,{0~0~0~1},{0~0~0~1},1,20,x,61").create(g);
    EXPECT_EQ(masksOf(*g), std::vector<std::string>{"images/Pants2.png"});  // no colour: no hair, no beard
}

TEST_F(PortraitTest, BlinksAtRandomIntervalsOnTheVirtualClock) {
    // The last argument turns blinking on; without it, as in the still portrait below, no timer is
    // active.
    WrestlerPicture p(280, 280, pic("1", "1", "1", "1", "0", "1"), false, true);
    p.create(group);
    auto eyes = p.imgEyes();
    auto shut = p.imgEyesClosed();
    ASSERT_TRUE(eyes && shut);
    EXPECT_TRUE(p.BlinkTimer().active());

    std::vector<int> closedAt, openedAt;
    bool wasOpen = true;
    for (int t = 1; t <= 40000; ++t) {
        tester.pump(1);
        bool open = eyes->alpha == 1;
        // At every millisecond exactly one pair of eyes is visible, so the face is never without
        // eyes and never shows both.
        EXPECT_EQ(shut->alpha, open ? 0.0f : 1.0f);
        if (wasOpen && !open) closedAt.push_back(t);
        if (!wasOpen && open) openedAt.push_back(t);
        wasOpen = open;
    }
    ASSERT_GE(closedAt.size(), 5u);
    EXPECT_GE(closedAt[0], 3000);
    // Intervals reach 8000 ms; the extra one allows for the step of the clock.
    EXPECT_LE(closedAt[0], 8001);
    // The eyes start open, so opening i always follows closing i. The loop runs over the openings
    // because the run may end in mid-blink, with one closing more. Each blink lasts 150 ms.
    for (size_t i = 0; i < openedAt.size(); ++i) EXPECT_NEAR(openedAt[i] - closedAt[i], 150, 1);
    for (size_t i = 1; i < closedAt.size(); ++i) {
        // Measured from one closing to the next, so the 150 ms shut are part of the interval.
        EXPECT_GE(closedAt[i] - closedAt[i - 1], 3000);
        EXPECT_LE(closedAt[i] - closedAt[i - 1], 8001);
    }
    // The intervals are drawn at random, not fixed.
    bool varied = false;
    // Every later interval is compared with the first, and one that differs is enough.
    for (size_t i = 2; i < closedAt.size(); ++i)
        varied |= (closedAt[i] - closedAt[i - 1]) != (closedAt[1] - closedAt[0]);
    EXPECT_TRUE(varied);
}

TEST_F(PortraitTest, StillPortraitAndClosedEyes) {
    WrestlerPicture p(120, 120, pic("1", "1", "1", "1", "0", "1"));
    p.create(group);
    EXPECT_FALSE(p.BlinkTimer().active());
    // Longer than the 8000 ms maximum interval, so a blinking portrait would have shut its eyes by
    // now.
    stepMs(9000);
    EXPECT_FLOAT_EQ(p.imgEyes()->alpha, 1);

    p.closeEyes(0);  // a loser: shut for good
    stepMs(9000);
    EXPECT_FLOAT_EQ(p.imgEyes()->alpha, 0);
    EXPECT_FLOAT_EQ(p.imgEyesClosed()->alpha, 1);

    WrestlerPicture q(120, 120, pic("1", "1", "1", "1", "0", "1"));
    q.create(group);
    // A duration above zero opens the eyes again by itself. They are checked at 498 ms, still
    // shut, and at 502 ms, open, which leaves two milliseconds on either side.
    q.closeEyes(500);
    stepMs(498);
    EXPECT_FLOAT_EQ(q.imgEyes()->alpha, 0);
    stepMs(4);
    EXPECT_FLOAT_EQ(q.imgEyes()->alpha, 1);
    EXPECT_FLOAT_EQ(q.imgEyesClosed()->alpha, 0);
}

TEST_F(PortraitTest, DrawingTwiceBlinksOnlyTheSecond) {
    // Other timers may be running, so the tests compare with this count instead of expecting zero.
    const size_t timersBefore = eng::runtime().timers.liveCount();
    WrestlerPicture p(280, 280, pic("1", "1", "1", "1", "0", "1"), false, true);
    auto first = eng::Group::create();
    auto second = eng::Group::create();
    group->insert(first);
    group->insert(second);
    p.create(first);
    auto firstEyes = p.imgEyes();
    // A second create moves the portrait's eyes to the new drawing. The first one stays on show
    // with its eyes open, and the timer is not doubled.
    p.create(second);
    EXPECT_NE(p.imgEyes(), firstEyes);
    EXPECT_EQ(eng::runtime().timers.liveCount(), timersBefore + 1);  // still one blink timer

    bool secondBlinked = false;
    // 8200 ms is more than the longest interval, so at least one blink must fall inside the loop.
    for (int t = 0; t < 8200; ++t) {
        tester.pump(1);
        secondBlinked |= p.imgEyes()->alpha == 0;
        ASSERT_FLOAT_EQ(firstEyes->alpha, 1);
    }
    EXPECT_TRUE(secondBlinked);
}

TEST_F(PortraitTest, BlinkingEndsWithThePortraitAndSkipsRemovedDrawings) {
    const size_t timersBefore = eng::runtime().timers.liveCount();
    // Held outside the block so the eyes can still be examined once the portrait object is gone.
    std::shared_ptr<eng::Image> eyes;
    {
        WrestlerPicture p(280, 280, pic("1", "1", "1", "1", "0", "1"), false, true);
        p.create(group);
        eyes = p.imgEyes();
        EXPECT_GT(eng::runtime().timers.liveCount(), timersBefore);
    }
    // Destroying the portrait stops its timer, although its drawing is still in the group.
    EXPECT_EQ(eng::runtime().timers.liveCount(), timersBefore);
    stepMs(20000);
    EXPECT_FLOAT_EQ(eyes->alpha, 1);

    // A drawing removed while the portrait lives: the timer goes on, touching nothing, and the
    // next drawing blinks.
    auto p = std::make_unique<WrestlerPicture>(280, 280, pic("1", "1", "1", "1", "0", "1"), false, true);
    auto tile = eng::Group::create();
    group->insert(tile);
    p->create(tile);
    auto oldEyes = p->imgEyes();
    tile->removeSelf();
    // The test still holds the image through oldEyes, so the null here comes from the drawing's
    // removal and not from the image being freed.
    EXPECT_FALSE(p->imgEyes());
    stepMs(9000);
    EXPECT_FLOAT_EQ(oldEyes->alpha, 1);
    auto again = eng::Group::create();
    group->insert(again);
    p->create(again);
    bool blinked = false;
    // Stops at the first millisecond with the eyes shut, which is the state the last step needs.
    for (int t = 0; t < 8200 && !blinked; ++t) {
        tester.pump(1);
        blinked = p->imgEyes()->alpha == 0;
    }
    EXPECT_TRUE(blinked);

    // Removed while the eyes are shut: they are never touched again, and the portrait going
    // mid-blink leaves no timer behind.
    again->removeSelf();
    // The pending reopening has to go along with the blink timer, or the count below would stay
    // too high.
    p.reset();
    EXPECT_EQ(eng::runtime().timers.liveCount(), timersBefore);
}

TEST_F(PortraitTest, KeptPortraitsOwnTheirBlinking) {
    const size_t timersBefore = eng::runtime().timers.liveCount();
    // The map holds a shared pointer to the group, and the group keeps its portrait and the blink
    // timer alive.
    game::WrestlerPictures[7] = game::MakeKeptWrestlerPicture(pic("6", "1", "1", "30", "5", "70"));
    auto kept = std::dynamic_pointer_cast<game::KeptWrestlerPicture>(game::WrestlerPictures[7]);
    ASSERT_TRUE(kept);
    // At -300 and 280 wide, the kept portrait ends before the screen starts at 0, so it is loaded
    // but not seen.
    EXPECT_FLOAT_EQ(kept->x, -300);
    EXPECT_FLOAT_EQ(kept->y, -300);
    EXPECT_EQ(layerNames(*kept)[0], "image images/WrestlerBody6.png");
    EXPECT_FLOAT_EQ(kept->child(0)->width, 280);

    // Returns a plain pointer into the kept object, valid only while that object lives; an ID with
    // no entry gives null.
    WrestlerPicture* p = game::FindKeptWrestlerPicture(7);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->MakeBlink);
    EXPECT_TRUE(p->BlinkTimer().active());
    EXPECT_FALSE(game::FindKeptWrestlerPicture(8));

    // A tile draws the kept portrait; the tile's drawing blinks.
    auto tile = eng::Group::create();
    group->insert(tile);
    // Drawing into the tile makes the tile's eyes the ones that blink, in place of those in the
    // hidden copy.
    p->create(tile);
    EXPECT_EQ(p->imgEyes()->parent(), tile.get());

    // Both owners must let go before the portrait is destroyed. With this local pointer still
    // held, clearing the map would leave the timer running; p dangles from here on.
    kept.reset();
    game::WrestlerPictures.clear();
    EXPECT_EQ(eng::runtime().timers.liveCount(), timersBefore);
}

// Review sheet, not a check: GRAPPLE_PORTRAIT_SHEET=out.png renders random portraits on a grid
// (GRAPPLE_PORTRAIT_SEED picks the strings, GRAPPLE_PORTRAIT_SIZE sets the size,
// GRAPPLE_PORTRAIT_STRINGS="a|b|c" draws those strings instead).
TEST_F(PortraitTest, ReviewSheet) {
    const char* out = std::getenv("GRAPPLE_PORTRAIT_SHEET");
    if (!out) GTEST_SKIP() << "set GRAPPLE_PORTRAIT_SHEET to a PNG path to render the sheet";
    const char* seed = std::getenv("GRAPPLE_PORTRAIT_SEED");
    const char* sizeText = std::getenv("GRAPPLE_PORTRAIT_SIZE");
    std::mt19937 rng(seed ? unsigned(std::atoi(seed)) : 1u);
    // Text that is not a number reads as 0 and is raised to 40.
    const double size = sizeText ? std::clamp(std::atof(sizeText), 40.0, 600.0) : 150;
    // At the default 150 this gives 640 / 160 = 4 columns and 960 / 175 = 5 full rows, so 20
    // portraits.
    const int columns = std::max(1, int(640 / (size + 10))), rows = std::max(1, int(960 / (size * 1.1 + 10)));
    const int count = columns * rows;
    const float cellW = 640.0f / float(columns), cellH = 960.0f / float(rows);
    auto bg = eng::Rect::create(640, 960);
    bg->x = 320;
    bg->y = 480;
    bg->setFillColor(0.35f, 0.4f, 0.5f);
    group->insert(bg);
    std::vector<std::string> strings;
    // The given strings fill the first cells and random ones the rest; strings beyond the grid's
    // count are not drawn.
    if (const char* given = std::getenv("GRAPPLE_PORTRAIT_STRINGS")) strings = game::split(given, "|");
    while (int(strings.size()) < count) strings.push_back(game::RandomWrestlerPictureString(rng));
    std::vector<std::unique_ptr<WrestlerPicture>> keep;
    for (int i = 0; i < count; ++i) {
        const std::string& s = strings[size_t(i)];
        // The printed index runs row by row like the cells, so a portrait on the sheet can be
        // traced back to its text.
        std::printf("%2d %s\n", i, s.c_str());
        auto cell = eng::Group::create();
        // Adding half a cell places the group at the middle of its cell.
        cell->x = cellW * (float(i % columns) + 0.5f);
        cell->y = cellH * (float(i / columns) + 0.5f) + float(size) * 0.08f;
        group->insert(cell);
        keep.push_back(std::make_unique<WrestlerPicture>(size, size, s));
        keep.back()->create(cell);
    }
    ASSERT_TRUE(tester.screenshot(out));
}
