#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "EngineTestImages.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Resources.h"
#include "engine/time/Runtime.h"

using namespace eng;

namespace {
constexpr float kEps = 0.01f;

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
};
}  // namespace

TEST_F(DisplayTest, ContentTransformCombinesParentsAnchorsScaleAndRotation) {
    auto outer = Group::create();
    outer->x = 100;
    outer->y = 50;
    outer->rotation = 90;  // clockwise: local +x points down the screen
    auto inner = Group::create();
    inner->x = 10;
    inner->xScale = inner->yScale = 2;
    outer->insert(inner);
    auto r = Rect::create(20, 10);
    r->x = 5;
    inner->insert(r);

    Point p = r->localToContent(0, 0);
    // inner origin at outer (10,0) -> content (100, 60); r at inner (5,0) scaled 2 -> 10 more down
    EXPECT_NEAR(p.x, 100, kEps);
    EXPECT_NEAR(p.y, 70, kEps);

    Bounds b = r->contentBounds();  // 40 x 20 after scale, turned by 90 degrees
    EXPECT_NEAR(b.width(), 20, kEps);
    EXPECT_NEAR(b.height(), 40, kEps);
    EXPECT_NEAR(b.centerX(), 100, kEps);
    EXPECT_NEAR(b.centerY(), 70, kEps);

    Point back;
    ASSERT_TRUE(r->contentToLocal(100, 70, back));
    EXPECT_NEAR(back.x, 0, kEps);
    EXPECT_NEAR(back.y, 0, kEps);

    // Top-left anchor puts the box right and below the position.
    auto tl = Rect::create(30, 20);
    tl->anchorX = tl->anchorY = 0;
    tl->x = 10;
    tl->y = 10;
    Bounds tb = tl->contentBounds();
    EXPECT_NEAR(tb.xMin, 10, kEps);
    EXPECT_NEAR(tb.yMin, 10, kEps);
    EXPECT_NEAR(tb.xMax, 40, kEps);
    EXPECT_TRUE(tl->hitTest(39, 29));
    EXPECT_FALSE(tl->hitTest(41, 29));
}

TEST_F(DisplayTest, InsertMovesFromFormerParentAndKeepsOrder) {
    auto a = Group::create(), b = Group::create();
    auto r1 = Rect::create(1, 1), r2 = Rect::create(1, 1), r3 = Rect::create(1, 1);
    a->insert(r1);
    a->insert(r2);
    a->insert(r3);
    b->insert(r2);
    EXPECT_EQ(a->numChildren(), 2);
    EXPECT_EQ(b->numChildren(), 1);
    EXPECT_EQ(r2->parent(), b.get());

    a->insert(0, r2);  // back under r1
    EXPECT_EQ(b->numChildren(), 0);
    EXPECT_EQ(a->indexOf(r2.get()), 0);
    r2->toFront();
    EXPECT_EQ(a->indexOf(r2.get()), 2);
    r3->toBack();
    EXPECT_EQ(a->indexOf(r3.get()), 0);
    a->insert(99, r3);  // clamped to the top
    EXPECT_EQ(a->indexOf(r3.get()), 2);

    // A group cannot go into its own descendant.
    auto child = Group::create();
    a->insert(child);
    child->insert(a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(DisplayTest, RemoveSelfStopsTimersTweensAndListenersOfTheWholeBranch) {
    long before = DisplayObject::liveCount();
    int timerCalls = 0, tweenDone = 0, tweenUpdates = 0;
    {
        auto root = Group::create();
        auto panel = Group::create();
        root->insert(panel);
        auto button = Rect::create(10, 10);
        panel->insert(button);
        button->addTapListener([](const TapEvent&) { return true; });
        performWithDelay(
            100, [&] { ++timerCalls; }, 0, button.get());
        Transition::to(button, {.time = 500, .x = 300}, nullptr, [&] { ++tweenDone; });
        runtime().transitions.value(
            0, 1, 500, [&](float) { ++tweenUpdates; }, nullptr, nullptr, 0, panel);

        runtime().advance(150);
        EXPECT_EQ(timerCalls, 1);
        int updatesSoFar = tweenUpdates;

        panel->removeSelf();
        EXPECT_EQ(root->numChildren(), 0);
        EXPECT_FALSE(button->hasTapListeners());
        EXPECT_TRUE(button->isRemoved());
        float xAtRemoval = button->x;
        runtime().advance(1000);
        EXPECT_EQ(timerCalls, 1);
        EXPECT_EQ(tweenDone, 0);
        EXPECT_EQ(tweenUpdates, updatesSoFar);
        EXPECT_EQ(button->x, xAtRemoval);
        // A timer asked for on a removed object never runs.
        performWithDelay(
            10, [&] { ++timerCalls; }, 1, button.get());
        runtime().advance(100);
        EXPECT_EQ(timerCalls, 1);
    }
    runtime().advance(10);
    EXPECT_EQ(runtime().timers.liveCount(), 0u);
    EXPECT_EQ(runtime().transitions.liveCount(), 0u);
    EXPECT_EQ(DisplayObject::liveCount(), before);
}

TEST_F(DisplayTest, TextMeasuresChangesAndShrinksToMaxWidth) {
    auto t = Text::create("NEXT", "Lato-Bold", 24);
    EXPECT_GT(t->width, 20);
    EXPECT_GT(t->height, 20);
    TextSize m = measureText("Lato-Bold", 24, "NEXT");
    EXPECT_FLOAT_EQ(t->width, m.width);
    float w4 = t->width;
    t->setText("NEXT NEXT");
    EXPECT_GT(t->width, w4 * 1.8f);

    // Exactly as wide keeps scale 1; wider is scaled down on both axes.
    t->setMaxWidth(t->width);
    EXPECT_FLOAT_EQ(t->xScale, 1);
    float natural = t->width;
    t->setMaxWidth(natural / 1.5f);
    EXPECT_NEAR(t->xScale, 2.0f / 3.0f, 1e-4);
    EXPECT_NEAR(t->yScale, 2.0f / 3.0f, 1e-4);
    t->setText("N");  // short again: back to full size
    EXPECT_FLOAT_EQ(t->xScale, 1);

    t->setAlign(TextAlign::Left);
    EXPECT_EQ(t->anchorX, 0);
    t->setAlign(TextAlign::Right);
    EXPECT_EQ(t->anchorX, 1);
    EXPECT_EQ(t->anchorY, 0.5f);

    EXPECT_EQ(measureText("Lato-Bold", 24, "").width, 0);
}

TEST_F(DisplayTest, ImagesResolveTwoXAndMissingFilesDrawNothing) {
    std::string dir = enginetest::tempResDir("display");
    setResourceDir(dir);
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/Box.png", 40, 20, 0xFFFF0000));
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/Box@2x.png", 80, 40, 0xFF00FF00));
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/Only1x.png", 10, 10, 0xFF0000FF));

    setDisplayScale(1);
    auto natural = Image::create("images/Box.png");
    EXPECT_TRUE(natural->loaded());
    EXPECT_EQ(natural->width, 40);
    EXPECT_EQ(natural->height, 20);
    EXPECT_NE(natural->data()->file.find("Box.png"), std::string::npos);

    setDisplayScale(2);
    auto sharp = Image::create("images/Box.png");
    EXPECT_NE(sharp->data()->file.find("Box@2x.png"), std::string::npos);
    EXPECT_EQ(sharp->width, 40);  // same size in content units
    auto sized = Image::create("images/Only1x.png", 30, 50);
    EXPECT_TRUE(sized->loaded());
    EXPECT_EQ(sized->width, 30);
    EXPECT_EQ(sized->height, 50);
    setDisplayScale(1);

    EXPECT_TRUE(Image::imageExists("images/Box.png"));
    EXPECT_FALSE(Image::imageExists("images/Nope.png"));
    auto missing = Image::create("images/Nope.png", 12, 12);
    EXPECT_FALSE(missing->loaded());
    EXPECT_EQ(missing->width, 12);
    EXPECT_EQ(missing->path(), "images/Nope.png");
    std::filesystem::remove_all(dir);
}

TEST_F(DisplayTest, APreloadedPictureIsTheOneItsFirstLoadGets) {
    std::string dir = enginetest::tempResDir("preload");
    setResourceDir(dir);
    setDisplayScale(2);
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/Early.png", 20, 10, 0xFFFF0000));
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/Early@2x.png", 40, 20, 0xFF00FF00));
    preloadImage("images/Early.png");
    preloadImage("images/Early.png");  // asked twice: decoded once
    preloadImage("images/Absent.png");
    auto img = Image::create("images/Early.png");
    ASSERT_TRUE(img->loaded());
    EXPECT_NE(img->data()->file.find("Early@2x.png"), std::string::npos) << "the file of the display scale";
    EXPECT_EQ(img->width, 20);
    EXPECT_EQ(enginetest::pixelAt(img->data()->surface, 5, 5), 0xFF00FF00u);
    EXPECT_FALSE(Image::create("images/Absent.png")->loaded());
    setDisplayScale(1);
    std::filesystem::remove_all(dir);
}

// A mask is kept as its coverage alone (luminance times alpha), at the display scale's file,
// whether it was decoded ahead on a thread or when first drawn; its picture takes no room in
// the image cache.
TEST_F(DisplayTest, MasksKeepOnlyTheirCoverageDecodedAheadOrNot) {
    std::string dir = enginetest::tempResDir("masks");
    setResourceDir(dir);
    setDisplayScale(2);
    // Per column: white, black, mid grey, white at half alpha.
    auto column = [](int x, int) {
        const Uint32 colours[] = {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u, 0x80FFFFFFu};
        return colours[x % 4];
    };
    for (const char* name : {"Ahead", "Later"}) {
        ASSERT_TRUE(enginetest::writePng(dir + "/images/" + name + ".png", 4, 2, column));
        ASSERT_TRUE(enginetest::writePng(dir + "/images/" + name + "@2x.png", 8, 4, column));
    }
    {
        std::FILE* f = std::fopen((dir + "/images/Broken.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    const size_t pictures = imageCacheSize();

    preloadMask("images/Ahead.png");
    preloadMask("images/Ahead.png");  // asked twice: decoded once
    preloadMask("images/Absent.png");
    auto ahead = loadMask("images/Ahead.png");
    auto later = loadMask("images/Later.png");
    for (const auto& m : {ahead, later}) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->w, 8);
        EXPECT_EQ(m->h, 4);
        EXPECT_FLOAT_EQ(m->naturalWidth, 4);
        EXPECT_FLOAT_EQ(m->naturalHeight, 2);
        ASSERT_EQ(m->coverage.size(), 32u);
        const uint8_t row[] = {255, 0, 128, 128};
        for (int x = 0; x < 8; ++x) EXPECT_NEAR(m->coverage[size_t(8 + x)], row[x % 4], 1) << x;
    }
    EXPECT_NE(ahead->serial, later->serial);
    EXPECT_EQ(loadMask("images/Ahead.png"), ahead);  // kept
    EXPECT_FALSE(loadMask("images/Absent.png"));
    EXPECT_FALSE(loadMask("images/Broken.png"));
    EXPECT_FALSE(loadMask("images/Broken.png"));
    EXPECT_EQ(imageCacheSize(), pictures);
    setDisplayScale(1);
    std::filesystem::remove_all(dir);
}

// The renderer keeps copies of a picture (at a drawn size, in masked composites) by its serial:
// decoded again after the cache let it go, it is the same picture and keeps the serial.
TEST_F(DisplayTest, APictureDecodedAgainKeepsItsSerial) {
    std::string dir = enginetest::tempResDir("serial");
    setResourceDir(dir);
    setDisplayScale(1);
    for (const char* name : {"Same", "Other"})
        ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/" + name + ".png", 4, 4, 0xFF00FF00));
    std::weak_ptr<ImageData> firstData = Image::create("images/Same.png")->data();
    const auto first = firstData.lock()->serial;
    const auto other = Image::create("images/Other.png")->data()->serial;
    trimImageCache(0);
    ASSERT_TRUE(firstData.expired()) << "let go";
    EXPECT_EQ(Image::create("images/Same.png")->data()->serial, first);
    EXPECT_NE(other, first);
    trimImageCache(0);
    std::filesystem::remove_all(dir);
}

// Past its budget the cache lets go of the pictures asked for longest ago, but one that came
// back after being let go (the hub's, between rounds through other screens) goes last.
TEST_F(DisplayTest, TrimmingKeepsPicturesThatCameBack) {
    std::string dir = enginetest::tempResDir("trim");
    setResourceDir(dir);
    setDisplayScale(1);
    trimImageCache(0);
    for (const char* name : {"Home", "A", "B", "C"})
        ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/" + name + ".png", 16, 16, 0xFFFF0000));
    const int64_t one = 16 * 16 * 4;
    // Shows the picture for a moment; true when it was still decoded.
    auto show = [](const char* name) {
        const size_t before = imageCacheSize();
        EXPECT_TRUE(Image::create(std::string("images/") + name + ".png")->loaded());
        return imageCacheSize() == before;
    };

    show("Home");
    show("A");
    trimImageCache(one);  // Home was asked for longest ago
    EXPECT_EQ(imageCacheSize(), 1u);
    EXPECT_EQ(imageCacheBytes(), one);

    EXPECT_FALSE(show("Home"));  // back again: decoded a second time
    show("B");
    show("C");
    trimImageCache(2 * one);
    EXPECT_EQ(imageCacheSize(), 2u);
    EXPECT_TRUE(show("Home"));
    EXPECT_TRUE(show("C"));
    EXPECT_FALSE(show("B"));
    trimImageCache(0);
    std::filesystem::remove_all(dir);
}
