#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "EngineTestImages.h"
#include "engine/display/Fonts.h"
#include "engine/display/Resources.h"
#include "engine/render/Blend.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Tester.h"

using namespace eng;
using namespace enginetest;

TEST(CanvasTest, LetterboxBoundsForDeviceShapes) {
    struct Case {
        int w, h;
        float scale, xMin, yMin;
    } cases[] = {
        {640, 960, 1.0f, 0, 0},
        {640, 1136, 1.0f, 0, -88},           // taller: margins above and below
        {768, 1024, 1024.0f / 960, -40, 0},  // wider: margins left and right
        {1280, 1920, 2.0f, 0, 0},
        {320, 480, 0.5f, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Canvas k = Canvas::forWindow(c.w, c.h);
        EXPECT_NEAR(k.scale, c.scale, 1e-4);
        EXPECT_NEAR(k.xMin, c.xMin, 0.01);
        EXPECT_NEAR(k.yMin, c.yMin, 0.01);
        EXPECT_NEAR(k.xMax, 640 - c.xMin, 0.01);
        EXPECT_NEAR(k.yMax, 960 - c.yMin, 0.01);
        // The visible edges map onto the window's edges.
        EXPECT_NEAR(k.toPixelX(k.xMin), 0, 0.01);
        EXPECT_NEAR(k.toPixelY(k.yMax), c.h, 0.5);
    }
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = tempResDir("render");
        // Opaque red square, a white/black split mask and a half-transparent picture.
        ASSERT_TRUE(writeSolidPng(dir + "/images/Red.png", 20, 20, 0xFFFF0000));
        ASSERT_TRUE(writePng(dir + "/images/Split.png", 20, 20,
                             [](int x, int) { return x < 10 ? 0xFFFFFFFFu : 0xFF000000u; }));
        ASSERT_TRUE(writeSolidPng(dir + "/images/White.png", 10, 10, 0xFFFFFFFF));
        tester = std::make_unique<Tester>(640, 960, dir);
    }
    void TearDown() override {
        tester.reset();
        std::filesystem::remove_all(dir);
    }
    // A layer on the stage with a background of one colour over the whole canvas.
    std::shared_ptr<Group> layerOver(float r, float g, float b) {
        auto layer = Group::create();
        tester->stage()->insert(layer);
        auto bg = Rect::create(640, 960);
        bg->x = 320;
        bg->y = 480;
        bg->setFillColor(r, g, b);
        layer->insert(bg);
        return layer;
    }
    SDL_Surface* frame() {
        tester->app().renderer()->draw(*tester->stage());
        return tester->app().renderer()->readPixels();
    }
    std::string dir;
    std::unique_ptr<Tester> tester;
};

TEST_F(RenderTest, GoldenPixelsOfRectsImagesTintsAndMasks) {
    auto& stage = tester->stage();
    auto bg = Rect::create(640, 960);
    bg->x = 320;
    bg->y = 480;
    bg->setFillColor(0, 0, 1);  // blue
    stage->insert(bg);

    auto img = Image::create("images/Red.png", 40, 40);
    img->x = 100;
    img->y = 100;
    stage->insert(img);

    auto tinted = Image::create("images/White.png", 40, 40);
    tinted->x = 200;
    tinted->y = 100;
    tinted->setFillColor(0, 1, 0);
    stage->insert(tinted);

    auto rounded = RoundedRect::create(100, 60, 20);
    rounded->x = 320;
    rounded->y = 300;
    rounded->setFillColor(1, 1, 0);
    rounded->strokeWidth = 4;
    rounded->strokeColor = {1, 0, 1, 1};
    stage->insert(rounded);

    // A green area seen through a mask twice its natural width: left half shows, right hides.
    auto masked = Rect::create(80, 40);
    masked->x = 320;
    masked->y = 500;
    masked->setFillColor(0, 1, 0);
    masked->setMask("images/Split.png");
    masked->maskScaleX = 4;  // 20 px natural -> 80 units across
    masked->maskScaleY = 2;
    stage->insert(masked);

    auto half = Rect::create(40, 40);
    half->x = 500;
    half->y = 100;
    half->setFillColor(1, 1, 1);
    half->alpha = 0.5f;
    stage->insert(half);

    auto hidden = Rect::create(40, 40);
    hidden->x = 500;
    hidden->y = 200;
    hidden->setFillColor(1, 0, 0);
    hidden->isVisible = false;
    stage->insert(hidden);

    // Turned and half transparent: still blended over what lies beneath.
    auto turned = Rect::create(40, 40);
    turned->x = 500;
    turned->y = 300;
    turned->rotation = 45;
    turned->setFillColor(1, 1, 1, 0.5f);
    stage->insert(turned);

    SDL_Surface* s = frame();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 640);
    ASSERT_EQ(s->h, 960);
    auto rgb = [&](int x, int y) { return pixelAt(s, x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(100, 100), 0xFF0000u);  // image
    EXPECT_EQ(rgb(100, 125), 0x0000FFu);  // just outside it: background
    EXPECT_EQ(rgb(200, 100), 0x00FF00u);  // white tinted green
    EXPECT_EQ(rgb(320, 300), 0xFFFF00u);  // rounded fill
    EXPECT_EQ(rgb(320, 271), 0xFF00FFu);  // its border on the top edge
    EXPECT_EQ(rgb(271, 271), 0x0000FFu);  // the rounded corner leaves the background
    EXPECT_EQ(rgb(300, 500), 0x00FF00u);  // mask white: shows
    EXPECT_EQ(rgb(340, 500), 0x0000FFu);  // mask black: hidden
    Uint32 h = pixelAt(s, 500, 100);      // white at half alpha over blue
    EXPECT_NEAR(red(h), 128, 3);
    EXPECT_NEAR(blue(h), 255, 3);
    EXPECT_EQ(rgb(500, 200), 0x0000FFu);  // hidden draws nothing
    Uint32 tp = pixelAt(s, 500, 300);
    EXPECT_NEAR(red(tp), 128, 3);
    EXPECT_NEAR(blue(tp), 255, 3);
    EXPECT_EQ(rgb(518, 282), 0x0000FFu);  // the unturned corner is background
    EXPECT_NE(rgb(526, 300), 0x0000FFu);  // the turned corner reaches out here
    SDL_FreeSurface(s);
}

// Every side of a box keeps its border, on the long straight runs as much as near the corners,
// and nothing of it spills outside: a box is filled in one go only where it is surely inside.
TEST_F(RenderTest, BoxesKeepTheirBorderAndEdgesAllRound) {
    struct Case {
        float w, h, radius, stroke;
    } cases[] = {
        {300, 200, 12, 1}, {300, 200, 12, 4}, {300, 200, 0, 2}, {300, 200, 12, 0},
        {61, 300, 30, 3},  {400, 21, 10, 1},  {8, 8, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " radius " << c.radius << " stroke " << c.stroke);
        auto layer = layerOver(0, 0, 1);
        auto box = RoundedRect::create(c.w, c.h, c.radius);
        box->x = 320;
        box->y = 480;
        box->setFillColor(1, 1, 0);
        box->strokeWidth = c.stroke;
        box->strokeColor = {1, 0, 1, 1};
        layer->insert(box);
        SDL_Surface* s = frame();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(pixelAt(s, 320, 480) & 0xFFFFFF, 0xFFFF00u) << "inside";
        // From beyond each side's middle inwards: the first pixel not background is the border
        // (the fill when there is none), where the side is.
        struct Side {
            int x, y, dx, dy;
            float half;
        } sides[] = {{0, 480, 1, 0, c.w / 2},
                     {639, 480, -1, 0, c.w / 2},
                     {320, 0, 0, 1, c.h / 2},
                     {320, 959, 0, -1, c.h / 2}};
        for (const Side& side : sides) {
            SCOPED_TRACE(testing::Message() << "side from " << side.x << "," << side.y);
            int x = side.x, y = side.y;
            while ((pixelAt(s, x, y) & 0xFFFFFF) == 0x0000FFu && !(x == 320 && y == 480)) {
                x += side.dx;
                y += side.dy;
            }
            const float reach = float(std::abs(x - 320) + std::abs(y - 480));
            EXPECT_LE(reach, side.half + c.stroke / 2 + 1) << "nothing outside the box";
            EXPECT_GE(reach, side.half - 1);
            EXPECT_EQ(pixelAt(s, x, y) & 0xFFFFFF, c.stroke > 0 ? 0xFF00FFu : 0xFFFF00u);
        }
        SDL_FreeSurface(s);
        layer->removeSelf();
    }
}

// Pictures that all come to rest in one frame get their copies at the drawn size over a few
// frames, a share each frame, and show the same meanwhile.
TEST_F(RenderTest, CopiesAtTheDrawnSizeAreSpreadOverFrames) {
    // Red but for one corner pixel: a picture of one colour needs no copy at all.
    ASSERT_TRUE(writePng(dir + "/images/Big.png", 200, 200,
                         [](int x, int y) { return x + y == 0 ? 0xFF00FF00u : 0xFFFF0000u; }));
    auto& stage = tester->stage();
    auto bg = Rect::create(640, 960);
    bg->x = 320;
    bg->y = 480;
    bg->setFillColor(0, 0, 1);
    stage->insert(bg);
    // Sizes of their own: one copy each (a copy is shared by what shows it at one size).
    std::vector<std::shared_ptr<Image>> pictures;
    int64_t allCopies = 0;
    for (int i = 0; i < 8; ++i) {
        const int side = 300 + 2 * i;
        auto img = Image::create("images/Big.png", float(side), float(side));
        img->x = float(160 + 320 * (i % 2));
        img->y = float(150 + 220 * (i / 2));
        stage->insert(img);
        pictures.push_back(img);
        allCopies += int64_t(side) * side * 4;
    }
    auto* r = tester->app().renderer();
    const int64_t before = r->sharedBytes();
    SDL_Surface* first = frame();
    const int64_t made = r->sharedBytes() - before;
    EXPECT_GT(made, 0);
    EXPECT_LE(made, 3 * 314 * 314 * 4) << "about a quarter of the window's pixels copied in a frame";
    for (auto& img : pictures) EXPECT_EQ(pixelAt(first, int(img->x), int(img->y)) & 0xFFFFFF, 0xFF0000u);
    SDL_FreeSurface(first);
    for (int i = 0; i < 3; ++i) SDL_FreeSurface(frame());
    EXPECT_EQ(r->sharedBytes() - before, allCopies) << "every picture has its copy a few frames on";
}

TEST_F(RenderTest, TextDrawsInItsColourAndIsCachedUntilChanged) {
    auto& stage = tester->stage();
    auto t = Text::create("HELLO", "Lato-Bold", 40);
    t->x = 320;
    t->y = 480;
    t->setTextColor({1, 0, 0, 1});
    stage->insert(t);
    // Pixels of the text's box mostly in one colour: red (true) or green.
    auto letterPixels = [this](const std::shared_ptr<Text>& text, bool wantRed) {
        SDL_Surface* s = frame();
        if (!s) return -1;
        Bounds b = text->contentBounds();
        int n = 0;
        for (int y = int(b.yMin); y < int(b.yMax); ++y)
            for (int x = int(b.xMin); x < int(b.xMax); ++x) {
                Uint32 p = pixelAt(s, x, y);
                int main = wantRed ? red(p) : green(p), other = wantRed ? green(p) : red(p);
                if (main > 200 && other < 40) ++n;
            }
        SDL_FreeSurface(s);
        return n;
    };
    EXPECT_GT(letterPixels(t, true), 100);

    Renderer& renderer = *tester->app().renderer();
    int64_t count = Renderer::textureCount();
    for (int i = 0; i < 5; ++i) renderer.draw(*stage);
    EXPECT_EQ(Renderer::textureCount(), count);  // nothing rasterised again
    // Another text of the same letters, font and size (a screen built again) uses the same one.
    auto twin = Text::create("HELLO", "Lato-Bold", 40);
    twin->x = 320;
    twin->y = 600;
    twin->setTextColor({0, 1, 0, 1});
    stage->insert(twin);
    renderer.draw(*stage);
    EXPECT_EQ(Renderer::textureCount(), count);
    t->setText("HELLO AGAIN");
    renderer.draw(*stage);
    EXPECT_EQ(Renderer::textureCount(), count + 1);
    // Beyond the budget what was not drawn in the latest frame goes; what shows stays.
    t->removeSelf();
    t.reset();
    renderer.setSharedBudget(0);
    renderer.draw(*stage);
    renderer.draw(*stage);
    EXPECT_EQ(Renderer::textureCount(), count);
    EXPECT_GT(letterPixels(twin, false), 100);
}

TEST_F(RenderTest, LettersRasterisedAheadDrawTheSameTexts) {
    auto& stage = tester->stage();
    Renderer& renderer = *tester->app().renderer();
    auto place = [&] {
        auto outlined = Text::create("Bear Hammer #5", "Lato-Bold", 30);
        outlined->x = 320;
        outlined->y = 300;
        outlined->setTextColor({1, 1, 0, 1});
        outlined->setStroke({0, 0, 1, 1});
        auto plain = Text::create("Bear Hammer #5", "Lato-Bold", 30);
        plain->x = 320;
        plain->y = 500;
        stage->insert(outlined);
        stage->insert(plain);
        return std::vector<std::shared_ptr<Text>>{outlined, plain};
    };
    auto texts = place();
    SDL_Surface* cold = frame();
    ASSERT_TRUE(cold);
    for (auto& t : texts) t->removeSelf();
    renderer.setSharedBudget(0);
    renderer.draw(*stage);  // the texts' pictures go, and the fonts with their glyphs
    closeFonts();
    for (const char* run : {"Bear", " Ham", "mer ", "#5"}) {
        renderer.warmLetters("Lato-Bold", 30, 1.5f, run);
        renderer.warmLetters("Lato-Bold", 30, 0, run);
    }
    texts = place();
    SDL_Surface* warm = frame();
    ASSERT_TRUE(warm);
    int differ = 0;
    for (int y = 250; y < 550; ++y)
        for (int x = 0; x < 640; ++x) differ += pixelAt(cold, x, y) != pixelAt(warm, x, y);
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(cold);
    SDL_FreeSurface(warm);
}

TEST_F(RenderTest, ScreenshotIsTheExactCanvasAsPng) {
    auto r = Rect::create(640, 960);
    r->x = 320;
    r->y = 480;
    r->setFillColor(1, 0, 0);
    tester->stage()->insert(r);
    std::string path = dir + "/shot.png";
    ASSERT_TRUE(tester->screenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 960);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(pixelAt(argb, 5, 5), 0xFFFF0000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

TEST(RenderLetterboxTest, TallDeviceShowsContentAboveTheCanvas) {
    Tester t(640, 1136);
    EXPECT_NEAR(t.app().yMin(), -88, 0.01);
    auto top = Rect::create(640, 10);
    top->x = 320;
    top->y = t.app().yMin() + 5;  // the strip along the very top of the screen
    top->setFillColor(0, 1, 0);
    t.stage()->insert(top);
    t.app().renderer()->draw(*t.stage());
    SDL_Surface* s = t.app().renderer()->readPixels();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->h, 1136);
    EXPECT_EQ(pixelAt(s, 320, 2) & 0xFFFFFF, 0x00FF00u);
    SDL_FreeSurface(s);
}

TEST(RenderClipTest, ClippingGroupLimitsDrawingTouchesAndTheDump) {
    Tester t;
    auto view = Group::create();
    view->x = 100;
    view->y = 100;
    view->setClip(0, 0, 200, 100);  // content (100,100)-(300,200)
    t.stage()->insert(view);
    auto row = Rect::create(200, 200);  // spills 100 units below the clip
    row->anchorX = row->anchorY = 0;
    row->setFillColor(1, 0, 0);
    view->insert(row);
    int taps = 0;
    row->addTapListener([&](const TapEvent&) {
        ++taps;
        return true;
    });
    auto inside = Text::create("IN", "Lato-Bold", 20);
    inside->x = 50;
    inside->y = 50;
    view->insert(inside);
    auto below = Text::create("BELOW", "Lato-Bold", 20);
    below->x = 50;
    below->y = 160;  // wholly under the clip box
    view->insert(below);

    t.app().renderer()->draw(*t.stage());
    SDL_Surface* s = t.app().renderer()->readPixels();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pixelAt(s, 250, 150) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixelAt(s, 250, 250) & 0xFFFFFF, 0x000000u);  // clipped away
    SDL_FreeSurface(s);

    t.tap(250, 150);
    t.pump(1000);
    t.tap(250, 250);
    EXPECT_EQ(taps, 1);

    EXPECT_NE(t.findText("IN"), nullptr);
    EXPECT_EQ(t.findText("BELOW"), nullptr);
}

TEST(RenderClipTest, WhatAClipHidesWhollyIsNeitherDrawnNorRasterised) {
    Tester t;
    auto view = Group::create();
    view->x = 100;
    view->y = 100;
    view->setClip(0, 0, 200, 100);
    t.stage()->insert(view);
    // A long list in a short window: lines 0-2 inside, line 3 across the bottom edge.
    for (int i = 0; i < 40; ++i) {
        auto line = Text::create("Line " + std::to_string(i), "Lato-Bold", 20);
        line->x = 100;
        line->y = float(15 + 30 * i);
        view->insert(line);
    }
    Bounds crossing = view->child(3)->contentBounds();
    ASSERT_LT(crossing.yMin, 200);
    ASSERT_GT(crossing.yMax, 200);
    t.app().renderer()->draw(*t.stage());
    EXPECT_EQ(t.app().renderer()->drawCalls(), 4);
    EXPECT_EQ(Renderer::textureCount(), 4);
}

namespace {
uint32_t rgbAt(SDL_Surface* s, int x, int y) { return pixelAt(s, x, y) & 0xFFFFFFu; }
}  // namespace

TEST_F(RenderTest, ACoverKeepsWhatLiesBeneathAsOnePictureWhileItStays) {
    auto& stage = tester->stage();
    auto screen = Group::create();
    stage->insert(screen);
    auto beneath = Rect::create(640, 960);
    beneath->x = 320;
    beneath->y = 480;
    beneath->setFillColor(1, 0, 0);
    screen->insert(beneath);
    auto popup = Group::create();
    stage->insert(popup);
    auto cover = Rect::create(640, 960);
    cover->x = 320;
    cover->y = 480;
    cover->setFillColor(0, 0, 0, 0.75f);
    cover->isCover = true;
    popup->insert(cover);
    auto onTop = Rect::create(100, 100);
    onTop->x = 320;
    onTop->y = 480;
    onTop->setFillColor(0, 1, 0);
    popup->insert(onTop);
    auto* r = tester->app().renderer();

    SDL_Surface* first = frame();
    const uint32_t dimRed = rgbAt(first, 10, 10);
    EXPECT_EQ(dimRed, 0x400000u);
    SDL_FreeSurface(first);
    // Beneath changes: the picture kept still shows; what is on the cover draws as it is now.
    beneath->setFillColor(0, 0, 1);
    onTop->setFillColor(1, 1, 1);
    SDL_Surface* kept = frame();
    EXPECT_EQ(rgbAt(kept, 10, 10), dimRed);
    EXPECT_EQ(rgbAt(kept, 320, 480), 0xFFFFFFu);
    EXPECT_EQ(r->drawCalls(), 1) << "only what lies on the cover is drawn";
    SDL_FreeSurface(kept);

    struct Case {
        const char* what;
        std::function<void()> change, undo;
    } cases[] = {
        {"a cover lighter than 70 %", [&] { cover->setFillColor(0, 0, 0, 0.5f); },
         [&] { cover->setFillColor(0, 0, 0, 0.75f); }},
        {"a cover not over the whole window", [&] { popup->xScale = 0.9f; }, [&] { popup->xScale = 1; }},
        {"a cover taken away", [&] { cover->isVisible = false; }, [&] { cover->isVisible = true; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        beneath->setFillColor(0, 0, 1);
        c.change();
        SDL_Surface* s = frame();
        EXPECT_NE(rgbAt(s, 10, 10) & 0xFF0000u, rgbAt(s, 10, 10)) << "beneath is drawn as it is now";
        EXPECT_NE(rgbAt(s, 10, 10) & 0xFF, 0u);
        SDL_FreeSurface(s);
        c.undo();
        // Back as it was: a new picture of what lies beneath now.
        beneath->setFillColor(0, 1, 0);
        SDL_Surface* again = frame();
        EXPECT_EQ(rgbAt(again, 10, 10), 0x004000u);
        SDL_FreeSurface(again);
        beneath->setFillColor(1, 0, 0);
        SDL_Surface* still = frame();
        EXPECT_EQ(rgbAt(still, 10, 10), 0x004000u);
        SDL_FreeSurface(still);
    }

    // Another cover in the same place is a new picture, not the old one.
    cover->removeSelf();
    auto other = Rect::create(640, 960);
    other->x = 320;
    other->y = 480;
    other->setFillColor(0, 0, 0, 0.75f);
    other->isCover = true;
    popup->insert(0, other);
    SDL_Surface* fresh = frame();
    EXPECT_EQ(rgbAt(fresh, 10, 10), 0x400000u);
    SDL_FreeSurface(fresh);
}

// A picture drawn at a size of its own shows what its stretched copy blended over the screen
// shows, pixel for pixel: copies painted in place, and pictures of one colour filled, faded
// and tinted, with no copy made.
TEST_F(RenderTest, PicturesAtTheirDrawnSizeMatchTheirStretchedCopyBlended) {
    ASSERT_TRUE(writePng(dir + "/images/Ramp.png", 24, 16, [](int x, int y) {
        return (Uint32(255 - 9 * x) << 24) | (Uint32(10 * x) << 16) | (Uint32(15 * y) << 8) | 0x40u;
    }));
    ASSERT_TRUE(writeSolidPng(dir + "/images/Opaque.png", 32, 32, 0xFF2B3239));
    ASSERT_TRUE(writeSolidPng(dir + "/images/Glass.png", 8, 8, 0x80FF7F01));
    struct Case {
        const char* file;
        float w, h, alpha;
        Color tint;
        bool copied;  // gets a copy at the drawn size
    } cases[] = {
        {"images/Ramp.png", 137, 91, 1, {1, 1, 1, 1}, true},
        {"images/Ramp.png", 60, 300, 0.6f, {0.2f, 1, 0.5f, 1}, true},
        {"images/Opaque.png", 536, 836, 1, {1, 1, 1, 1}, false},
        {"images/Opaque.png", 111, 37, 0.45f, {1, 0.3f, 0.7f, 0.8f}, false},
        {"images/Glass.png", 201, 99, 1, {1, 1, 1, 1}, false},
        {"images/Glass.png", 33, 250, 0.7f, {0.5f, 0.5f, 1, 1}, false},
    };
    auto* r = tester->app().renderer();
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        auto layer = layerOver(0.1f, 0.6f, 0.9f);
        SDL_Surface* under = frame();
        ASSERT_NE(under, nullptr);
        auto img = Image::create(c.file, c.w, c.h);
        img->x = 320;
        img->y = 480;
        img->alpha = c.alpha;
        img->fill = c.tint;
        layer->insert(img);
        const int64_t before = r->sharedBytes();
        SDL_Surface* drawn = frame();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(r->sharedBytes() > before, c.copied);

        // The same by hand: the picture stretched as its copy is made, blended where it lies.
        SDL_Surface* pic = IMG_Load((dir + "/" + c.file).c_str());
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(pic, SDL_PIXELFORMAT_ARGB8888, 0);
        const int x0 = int(std::lround(320 - c.w / 2)), x1 = int(std::lround(320 + c.w / 2));
        const int y0 = int(std::lround(480 - c.h / 2)), y1 = int(std::lround(480 + c.h / 2));
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect all{0, 0, copy->w, copy->h};
        ASSERT_EQ(SDL_SoftStretchLinear(argb, nullptr, copy, &all), 0);
        auto k = [](float v) { return int(std::lround(v * 255)); };
        blend::Modulation mod{k(c.alpha * c.tint.a), k(c.tint.r), k(c.tint.g), k(c.tint.b)};
        std::vector<uint32_t> scratch;
        blend::image({static_cast<uint32_t*>(under->pixels), under->pitch / 4, under->w, under->h},
                     {0, 0, under->w, under->h},
                     {static_cast<uint32_t*>(copy->pixels), copy->pitch / 4, copy->w, copy->h},
                     {x0, y0, copy->w, copy->h}, mod, false, scratch);
        int wrong = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x)
                if ((pixelAt(drawn, x, y) & 0xFFFFFFu) != (pixelAt(under, x, y) & 0xFFFFFFu) && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << pixelAt(drawn, x, y)
                                  << " instead of " << pixelAt(under, x, y);
        EXPECT_EQ(wrong, 0);
        for (SDL_Surface* s : {under, drawn, pic, argb, copy}) SDL_FreeSurface(s);
        layer->removeSelf();
    }
}

// A turned box of one colour is filled where its pixel centres fall, as the triangles the
// renderer used to send to SDL cover it (the same box with a two-colour fill of one colour
// still goes that way). Within two levels a channel inside (SDL rounds its blend down, twice),
// and an edge moved by a pixel at most (SDL cuts the corners to whole pixels first).
TEST_F(RenderTest, TurnedBoxesCoverWhatTheirTrianglesCovered) {
    struct Case {
        float w, h, rotation, alpha;
        Color fill;
    } cases[] = {
        {640, 960, 3, 0.7f, {0, 0, 0, 1}},     {200, 120, 45, 1, {1, 0.5f, 0.25f, 1}},
        {37.5f, 300, 100, 0.5f, {1, 1, 1, 1}}, {580, 34, 177, 1, {0.35f, 0.42f, 0.5f, 1}},
        {3, 90, 20, 1, {0, 1, 0, 0.6f}},
    };
    auto apart = [](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift : {16, 8, 0})
            most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return most;
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.rotation);
        SDL_Surface* shots[2] = {};
        for (int old = 0; old < 2; ++old) {
            auto layer = layerOver(0.1f, 0.6f, 0.9f);
            auto box = Rect::create(c.w, c.h);
            box->x = 321.3f;
            box->y = 470.6f;
            box->rotation = c.rotation;
            box->alpha = c.alpha;
            if (old)
                box->setGradient(c.fill, c.fill);
            else
                box->setFillColor(c.fill);
            layer->insert(box);
            shots[old] = frame();
            layer->removeSelf();
        }
        int inside = 0, moved = 0, wrong = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t now = pixelAt(shots[0], x, y);
                if (apart(now, pixelAt(shots[1], x, y)) <= 2) {
                    inside += now != pixelAt(shots[0], 0, 0);
                    continue;
                }
                // A neighbour of the same colour there, or the edge moved off the window.
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx < 0 || ny < 0 || nx >= 640 || ny >= 960 ||
                               apart(now, pixelAt(shots[1], nx, ny)) <= 2;
                    }
                ++(near ? moved : wrong);
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(moved, int(2 * (c.w + c.h))) << "an edge moved by a pixel, not a band";
        SDL_FreeSurface(shots[0]);
        SDL_FreeSurface(shots[1]);
    }
}

// Something drawn turned and still is sampled once and kept as a picture of its screen box:
// the frames after show the very pixels of the first, faded, tinted, clipped or partly off
// the window, and something turned anew is sampled anew.
TEST_F(RenderTest, ATurnedPictureKeptStillShowsWhatItsSamplingShowed) {
    ASSERT_TRUE(writePng(dir + "/images/Ramp.png", 40, 24, [](int x, int y) {
        return (Uint32(255 - 6 * x) << 24) | (Uint32(6 * x) << 16) | (Uint32(10 * y) << 8) | 0x40u;
    }));
    ASSERT_TRUE(writePng(dir + "/images/Tiles.png", 30, 30,
                         [](int x, int y) { return (x / 5 + y / 5) % 2 ? 0xFFFF8000u : 0xFF0040FFu; }));
    struct Case {
        const char* what;
        std::function<std::shared_ptr<DisplayObject>()> make;
    } cases[] = {
        {"a faded picture with alpha, a quarter turn",
         [] {
             auto i = Image::create("images/Ramp.png", 120, 72);
             i->rotation = 90;
             i->alpha = 0.8f;
             return i;
         }},
        {"an opaque tinted picture, partly off the window",
         [] {
             auto i = Image::create("images/Tiles.png", 300, 300);
             i->rotation = 33;
             i->x = 610;
             i->fill = {1, 0.5f, 0.5f, 1};
             return i;
         }},
        {"a masked box at its own size",
         [] {
             auto r = Rect::create(80, 40);
             r->setFillColor(0, 1, 0);
             r->setMask("images/Split.png");
             r->maskScaleX = 4;
             r->maskScaleY = 2;
             r->rotation = -120;
             return r;
         }},
        {"letters",
         [] {
             auto t = Text::create("TURNED", "Lato-Bold", 40);
             t->rotation = 200;
             return t;
         }},
    };
    auto* r = tester->app().renderer();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = layerOver(0.1f, 0.6f, 0.9f);
        auto clip = Group::create();
        clip->setClip(0, 0, 640, 700);
        layer->insert(clip);
        auto obj = c.make();
        if (obj->x == 0) obj->x = 300;
        obj->y = 650;
        clip->insert(obj);
        SDL_Surface* sampled = frame();
        const int64_t before = r->sharedBytes();
        SDL_Surface* kept = frame();
        const int64_t made = r->sharedBytes() - before;
        SDL_Surface* again = frame();
        EXPECT_GT(made, 0) << "the second frame keeps it";
        EXPECT_EQ(r->sharedBytes() - before, made) << "and the third uses it";
        int wrong = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t want = pixelAt(sampled, x, y) & 0xFFFFFFu;
                wrong += (pixelAt(kept, x, y) & 0xFFFFFFu) != want;
                wrong += (pixelAt(again, x, y) & 0xFFFFFFu) != want;
            }
        EXPECT_EQ(wrong, 0);
        // Turned a little further: sampled as it is now.
        obj->rotation += 7;
        SDL_Surface* moved = frame();
        int changed = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x) changed += pixelAt(moved, x, y) != pixelAt(again, x, y);
        EXPECT_GT(changed, 100);
        for (SDL_Surface* s : {sampled, kept, again, moved}) SDL_FreeSurface(s);
        layer->removeSelf();
    }
}
