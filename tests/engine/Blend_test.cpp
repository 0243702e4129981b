// The software renderer's compositing routines against the straight "over" formula, on small
// hand-made pictures: blending with alpha and tint, clear and covering pixels, nearest
// scaling, clipping, fills, and turned pictures.
#include "engine/render/Blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace blend = eng::blend;

namespace {

struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    Picture(int w_, int h_, uint32_t fill) : w(w_), h(h_), px(size_t(w_ * h_), fill) {}
    blend::Pixels view() { return {px.data(), w, w, h}; }
    uint32_t& at(int x, int y) { return px[size_t(y * w + x)]; }
};

int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Straight alpha "over" in floating point: the reference.
uint32_t reference(uint32_t s, uint32_t d, int alpha, int r, int g, int b, bool opaque) {
    double a = (opaque ? 1.0 : ((s >> 24) & 0xFF) / 255.0) * alpha / 255.0;
    auto mix = [&](int shift, int mod) {
        double sc = channel(s, shift) * mod / 255.0;
        return uint32_t(std::lround(sc * a + channel(d, shift) * (1 - a)));
    };
    return 0xFF000000u | (mix(16, r) << 16) | (mix(8, g) << 8) | mix(0, b);
}

void expectNear(uint32_t got, uint32_t want, int slack = 1) {
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(channel(got, shift), channel(want, shift), slack)
            << std::hex << "got " << got << " want " << want;
}

const blend::Box kAll{-1000, -1000, 4000, 4000};

}  // namespace

TEST(Blend, MatchesTheOverFormulaForEveryKindOfSource) {
    // A row of varied pixels, long enough for the vector path and its tail.
    const uint32_t sources[] = {0x00FF0000u, 0xFF00FF00u, 0x800000FFu, 0x40FFFFFFu, 0xC0123456u, 0x01FFFFFFu,
                                0xFEABCDEFu, 0x7F7F7F7Fu, 0x10F0F0F0u, 0xFF000000u, 0x33336699u};
    const int n = int(std::size(sources));
    struct Case {
        blend::Modulation mod;
        bool opaque;
    } cases[] = {{{255, 255, 255, 255}, false}, {{128, 255, 255, 255}, false}, {{200, 255, 128, 0}, false},
                 {{255, 255, 255, 255}, true},  {{90, 255, 255, 255}, true},   {{255, 10, 200, 255}, true}};
    std::vector<uint32_t> scratch;
    for (const auto& c : cases) {
        Picture src(n, 1, 0), dst(n, 1, 0xFF204060u);
        for (int i = 0; i < n; ++i) src.at(i, 0) = sources[i];
        blend::image(dst.view(), kAll, src.view(), {0, 0, n, 1}, c.mod, c.opaque, scratch);
        for (int i = 0; i < n; ++i)
            expectNear(dst.at(i, 0),
                       reference(sources[i], 0xFF204060u, c.mod.alpha, c.mod.r, c.mod.g, c.mod.b, c.opaque));
    }
}

TEST(Blend, ScalesNearestAndKeepsToTheClip) {
    // A 2 x 2 picture of four colours drawn at 8 x 8 lands as four 4 x 4 blocks.
    Picture src(2, 2, 0);
    src.at(0, 0) = 0xFFFF0000u;
    src.at(1, 0) = 0xFF00FF00u;
    src.at(0, 1) = 0xFF0000FFu;
    src.at(1, 1) = 0xFFFFFFFFu;
    Picture dst(10, 10, 0xFF000000u);
    std::vector<uint32_t> scratch;
    blend::image(dst.view(), kAll, src.view(), {1, 1, 8, 8}, {}, false, scratch);
    EXPECT_EQ(dst.at(0, 0), 0xFF000000u);
    EXPECT_EQ(dst.at(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(dst.at(4, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(dst.at(5, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(dst.at(4, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(dst.at(8, 8) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(dst.at(9, 9), 0xFF000000u);

    // Only the clip's pixels change, and a draw hanging off the picture does not overrun it.
    Picture out(6, 6, 0xFF000000u);
    blend::image(out.view(), {2, 2, 2, 2}, src.view(), {-3, -3, 12, 12}, {}, false, scratch);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(out.at(x, y) != 0xFF000000u, inside) << x << "," << y;
        }
}

TEST(Blend, FillsWithAlphaWithinTheClip) {
    Picture dst(9, 3, 0xFF000000u);
    std::vector<uint32_t> scratch;
    blend::fill(dst.view(), {0, 0, 9, 2}, {1, 0, 7, 3}, 255, 255, 255, 128, scratch);
    for (int x = 1; x < 8; ++x) {
        expectNear(dst.at(x, 0), 0xFF808080u);
        EXPECT_EQ(dst.at(x, 2), 0xFF000000u) << "row 2 lies outside the clip";
    }
    EXPECT_EQ(dst.at(0, 0), 0xFF000000u);
    blend::fill(dst.view(), kAll, {0, 0, 9, 3}, 10, 20, 30, 255, scratch);
    EXPECT_EQ(dst.at(4, 2), 0xFF0A141Eu);
}

TEST(Blend, TurnedPicturesLandWhereTheTransformSendsThem) {
    // A 3 x 2 picture with a different colour per pixel, turned a quarter clockwise onto a
    // 2 x 3 area at (4, 1): screen (x, y) shows source (y - 1, 5 - x).
    Picture src(3, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.at(x, y) = 0xFF000000u | uint32_t(0x10 * (y * 3 + x + 1));
    Picture dst(8, 6, 0xFF000000u);
    std::vector<uint32_t> scratch;
    blend::Transform toSource{0, -1, 1, 0, -1, 6};  // u = y - 1, v = 6 - x
    blend::transformed(dst.view(), kAll, src.view(), toSource, {0, 0, 8, 6}, {}, false, scratch);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            int u = y - 1, v = 5 - x;  // pixel centres: floor(y + 0.5 - 1), floor(6 - x - 0.5)
            uint32_t want = (u >= 0 && u < 3 && v >= 0 && v < 2) ? src.at(u, v) : 0xFF000000u;
            EXPECT_EQ(dst.at(x, y), want) << x << "," << y;
        }
}

TEST(Blend, TurnedAndScaledEveryPixelComesFromItsCentresSourcePixel) {
    // A 16 x 12 picture of distinct pixels turned by 30 degrees and scaled by 1.7 over rows
    // long enough to be picked several at a time: each screen pixel shows the source pixel its
    // centre maps to (truncated), the picture's edges held to its last pixels.
    Picture src(16, 12, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) src.at(x, y) = 0xFF000000u | uint32_t(y << 8 | x);
    const float c = std::cos(0.5236f) / 1.7f, s = std::sin(0.5236f) / 1.7f;
    const blend::Transform toSource{c, -s, s, c, -9.5f, 4.25f};
    Picture dst(40, 40, 0xFF000000u);
    std::vector<uint32_t> scratch;
    blend::transformed(dst.view(), kAll, src.view(), toSource, {0, 0, 40, 40}, {}, true, scratch);
    int shown = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float u = toSource.a * px + (toSource.c * py + toSource.tx);
            const float v = toSource.b * px + (toSource.d * py + toSource.ty);
            if (u < 0 || u >= 16 || v < 0 || v >= 12) {
                EXPECT_EQ(dst.at(x, y), 0xFF000000u) << x << "," << y;
                continue;
            }
            ++shown;
            EXPECT_EQ(dst.at(x, y), src.at(std::min(int(u), 15), std::min(int(v), 11))) << x << "," << y;
        }
    EXPECT_GT(shown, 300);
}

TEST(Blend, ANearlyFlatTurnStaysWithinTheRow) {
    // A step along the row of almost nothing in the source puts the picture's edges far beyond
    // the row's ends; the row is then drawn from end to end or not at all.
    Picture src(4, 4, 0xFF00FF00u), dst(8, 2, 0xFF000000u);
    std::vector<uint32_t> scratch;
    blend::transformed(dst.view(), kAll, src.view(), {1e-7f, 0, 0, 1, 2, 0}, {0, 0, 8, 2}, {}, false,
                       scratch);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.at(x, 0), 0xFF00FF00u) << x;
    Picture past(8, 2, 0xFF000000u);  // the source column stays at 9, beyond the picture
    blend::transformed(past.view(), kAll, src.view(), {-1e-7f, 0, 0, 1, 9, 0}, {0, 0, 8, 2}, {}, false,
                       scratch);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(past.at(x, 1), 0xFF000000u) << x;
}

TEST(Blend, ATurnedFillIsTheTurnedPictureOfThatOneColour) {
    // Over a patterned screen, through a clip: a one-colour picture turned, sheared, mirrored or
    // faded, and the fill of where it lies with the colour blended as the picture's would be.
    struct Case {
        float angle, sx, sy, shear;
        uint32_t colour;
        blend::Modulation mod;
        bool opaque;
    } cases[] = {
        {0.3f, 1, 1, 0, 0xFF2B3239u, {}, true},
        {1.2f, 0.7f, 1.9f, 0, 0x80FF7F01u, {200, 255, 255, 255}, false},
        {2.9f, -1, 1, 0.4f, 0xFFFFFFFFu, {128, 40, 255, 90}, true},
        {-0.05f, 3, 0.5f, 0, 0x01020304u, {255, 255, 255, 255}, false},
        {4.0f, 1, 1, -0.7f, 0xC0123456u, {77, 255, 128, 255}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Picture src(13, 7, c.colour), a(40, 30, 0), b(40, 30, 0);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) a.at(x, y) = b.at(x, y) = 0xFF000000u | uint32_t(x * 6151 + y * 977);
        const float co = std::cos(c.angle), si = std::sin(c.angle);
        // The picture's centre on the screen's (20, 15).
        const float ta = co / c.sx, tb = si / c.sy + c.shear, tc = -si / c.sx, td = co / c.sy;
        const blend::Transform t{ta, tb, tc, td, 6.5f - (ta * 20 + tc * 15), 3.5f - (tb * 20 + td * 15)};
        const blend::Box clip{3, 2, 33, 25}, area{0, 0, 40, 30};
        std::vector<uint32_t> scratch;
        blend::transformed(a.view(), clip, src.view(), t, area, c.mod, c.opaque, scratch);
        // The colour as blending the picture makes it: tinted, its alpha times the fading.
        auto div255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
        const uint32_t s = c.colour;
        const int alpha = int(c.opaque ? uint32_t(c.mod.alpha) : div255((s >> 24) * uint32_t(c.mod.alpha)));
        blend::turnedFill(b.view(), clip, 13, 7, t, area, int(div255(((s >> 16) & 0xFF) * uint32_t(c.mod.r))),
                          int(div255(((s >> 8) & 0xFF) * uint32_t(c.mod.g))),
                          int(div255((s & 0xFF) * uint32_t(c.mod.b))), alpha, scratch);
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                EXPECT_EQ(b.at(x, y) & 0xFFFFFFu, a.at(x, y) & 0xFFFFFFu) << x << "," << y;
                changed += (b.at(x, y) & 0xFFFFFFu) != (0xFFFFFFu & uint32_t(x * 6151 + y * 977));
            }
        EXPECT_GT(changed, 0);
    }
}

TEST(Blend, ATurnedFillCoversThePixelsWhoseCentresLieInside) {
    // A diamond about (8, 8) reaching 5.3 along each axis (no pixel centre on its edges): a
    // square turned by 45 degrees, cut at row 12 by the clip, at half alpha.
    Picture dst(16, 16, 0xFF000000u);
    std::vector<uint32_t> scratch;
    const float side = 5.3f * std::sqrt(2.0f), k = 1 / std::sqrt(2.0f);
    const blend::Transform diamond{k, -k, k, k, side / 2 - 16 * k, side / 2};
    blend::turnedFill(dst.view(), {0, 0, 16, 12}, side, side, diamond, {0, 0, 16, 16}, 255, 255, 255, 128,
                      scratch);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = std::fabs(x + 0.5f - 8) + std::fabs(y + 0.5f - 8) < 5.3f && y < 12;
            if (inside)
                expectNear(dst.at(x, y), 0xFF808080u);
            else
                EXPECT_EQ(dst.at(x, y), 0xFF000000u) << x << "," << y;
        }
    // Unturned, it covers what the box fill covers, opaque.
    Picture boxed(9, 6, 0xFF000000u), turned(9, 6, 0xFF000000u);
    blend::fill(boxed.view(), kAll, {1, 1, 5, 3}, 10, 20, 30, 255, scratch);
    blend::turnedFill(turned.view(), kAll, 5, 3, {1, 0, 0, 1, -1, -1}, {0, 0, 9, 6}, 10, 20, 30, 255,
                      scratch);
    EXPECT_EQ(turned.px, boxed.px);
}
