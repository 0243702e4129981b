/*
 * Composites pictures and flat colours into 32-bit pixels a row at a time. The drawing functions
 * reject empty input, cut their box to the clip and the destination, then hand the rows left to
 * blendRow, or copy or fill them outright when nothing beneath can show through. Scaled pictures
 * reach blendRow through a column table, turned ones as a row of samples gathered first,
 * translucent colours as a row of one repeated pixel. Those helper rows live in the caller's
 * scratch vector, so two calls running at once must not share one. turnedSample stops after the
 * sampling and leaves the blending to a later call.
 */
#include "engine/render/Blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::blend {
namespace {

// x / 255 rounded to nearest without a division, for products of two bytes (up to 65025): 255 *
// 128 = 32640 gives 32768, then 32896 >> 8 = 128.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel over another: straight source alpha times the constant alpha, colours modulated.
inline uint32_t over(uint32_t s, uint32_t d, uint32_t alpha, uint32_t mr, uint32_t mg, uint32_t mb,
                     bool opaque) {
    uint32_t a = opaque ? alpha : div255((s >> 24) * alpha);
    uint32_t sr = div255(((s >> 16) & 0xFF) * mr), sg = div255(((s >> 8) & 0xFF) * mg),
             sb = div255((s & 0xFF) * mb);
    // alpha must not exceed 255, or this unsigned difference wraps. With a + k = 255 each sum
    // below stays within 255 * 255, the range div255 is used for.
    uint32_t k = 255 - a;
    uint32_t r = div255(sr * a + ((d >> 16) & 0xFF) * k);
    uint32_t g = div255(sg * a + ((d >> 8) & 0xFF) * k);
    uint32_t b = div255(sb * a + (d & 0xFF) * k);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// div255 on eight unsigned 16-bit lanes. The largest input just fits: 65025 + 128 = 65153, plus
// 254 is 65407, below 65536.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes.
inline __m128i overx2(__m128i s, __m128i d, __m128i alpha, __m128i mod, bool tinted, bool opaque) {
    const __m128i full = _mm_set1_epi16(255);
    __m128i a = alpha;
    if (!opaque) {
        // Lane 3 of each pixel holds its alpha; the shuffles spread it over that pixel's four
        // lanes so one multiply serves all channels.
        __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        a = div255x8(_mm_mullo_epi16(sa, alpha));
    }
    if (tinted) s = div255x8(_mm_mullo_epi16(s, mod));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
    return div255x8(sum);
}
#endif

// Source pixels of one drawn row: consecutive, or picked through a column table (scaled).
struct Straight {
    const uint32_t* s;
    uint32_t at(int i) const { return s[i]; }
#if defined(__SSE2__)
    __m128i four(int i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)); }
#endif
};
struct Picked {
    const uint32_t* s;
    const uint32_t* cols;
    uint32_t at(int i) const { return s[cols[i]]; }
#if defined(__SSE2__)
    __m128i four(int i) const {
        // _mm_set_epi32 takes the highest lane first, so the reversed order puts pixel i lowest,
        // as the plain load in Straight does.
        return _mm_set_epi32(int(s[cols[i + 3]]), int(s[cols[i + 2]]), int(s[cols[i + 1]]), int(s[cols[i]]));
    }
#endif
};

// Tinted and Opaque are template arguments so that their tests drop out of the loops. Groups of
// four and single pixels use the same rounding, so a pixel's colour does not depend on where in
// the row it falls.
template <bool Tinted, bool Opaque, class Source>
void blendRow(uint32_t* d, const Source& src, int n, const Modulation& m) {
    const uint32_t alpha = uint32_t(m.alpha);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaV = _mm_set1_epi16(short(alpha));
    // Listed from the highest lane down: the 255 meets the alpha lane and leaves it unchanged,
    // while r, g and b meet their own channels.
    const __m128i modV =
        _mm_set_epi16(255, short(m.r), short(m.g), short(m.b), 255, short(m.r), short(m.g), short(m.b));
    const __m128i opaqueBits = _mm_set1_epi32(int(0xFF000000u));
    // Only without fading or tint may covering source pixels be stored as they are.
    const bool plain = alpha == 255 && !Tinted;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = src.four(i);
        if (!Opaque) {
            __m128i sa = _mm_srli_epi32(sv, 24);
            // Clear pixels leave the screen as it is; fully covering ones replace it.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
            if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
                continue;
            }
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo =
            overx2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), alphaV, modV, Tinted, Opaque);
        __m128i hi =
            overx2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), alphaV, modV, Tinted, Opaque);
        // The alpha lane was blended like a colour and can come out below 255, so the top byte is
        // forced full to keep the destination opaque.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), opaqueBits));
    }
#endif
    // The last one to three pixels, or the whole row in a build without SSE2.
    for (; i < n; ++i) {
        uint32_t sp = src.at(i);
        if (!Opaque && (sp >> 24) == 0) continue;
        d[i] = over(sp, d[i], alpha, uint32_t(m.r), uint32_t(m.g), uint32_t(m.b), Opaque);
    }
}

// Picks the template instance once per row from the run-time flags.
template <class Source>
void blendRow(uint32_t* d, const Source& src, int n, const Modulation& m, bool opaque) {
    if (m.tinted()) {
        if (opaque)
            blendRow<true, true>(d, src, n, m);
        else
            blendRow<true, false>(d, src, n, m);
    } else {
        if (opaque)
            blendRow<false, true>(d, src, n, m);
        else
            blendRow<false, false>(d, src, n, m);
    }
}

// Cuts a down to what it shares with b. Boxes that only touch count as apart, and a is left
// unchanged when the result is false.
bool intersect(Box& a, const Box& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    a = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void image(const Pixels& dst, const Box& clip, const Pixels& src, const Box& to, const Modulation& mod,
           bool opaqueSource, std::vector<uint32_t>& scratch) {
    // Besides skipping invisible work, this keeps the divisions by to.w and to.h and the clamps to
    // src.w - 1 and src.h - 1 valid.
    if (!dst.data || !src.data || to.w <= 0 || to.h <= 0 || src.w <= 0 || src.h <= 0 || mod.alpha <= 0)
        return;
    Box v = to;
    // The clip may reach past the surface, so the second cut is what keeps the writes inside it.
    if (!intersect(v, clip) || !intersect(v, Box{0, 0, dst.w, dst.h})) return;
    const bool scaled = to.w != src.w || to.h != src.h;
    const bool copy = opaqueSource && mod.alpha >= 255 && !mod.tinted();
    // Source column of each drawn column (centre sampling).
    uint32_t* cols = nullptr;
    if (scaled) {
        scratch.resize(size_t(v.w));
        cols = scratch.data();
        for (int i = 0; i < v.w; ++i) {
            // Measured from the whole box, not the visible part, so clipping does not shift the
            // picture. Two columns drawn four wide give 2/8, 6/8, 10/8 and 14/8, that is columns
            // 0, 0, 1, 1.
            long long x = (2LL * (v.x + i - to.x) + 1) * src.w / (2LL * to.w);
            cols[i] = uint32_t(std::clamp<long long>(x, 0, src.w - 1));
        }
    }
    for (int y = 0; y < v.h; ++y) {
        // The same centre rule for rows; at equal heights (2k + 1) * h / (2h) is just k.
        int sy = int((2LL * (v.y + y - to.y) + 1) * src.h / (2LL * to.h));
        sy = std::clamp(sy, 0, src.h - 1);
        const uint32_t* srow = src.data + size_t(sy) * size_t(src.pitch);
        uint32_t* drow = dst.data + size_t(v.y + y) * size_t(dst.pitch) + v.x;
        if (scaled) {
            if (copy)
                for (int i = 0; i < v.w; ++i) drow[i] = srow[cols[i]];
            else
                blendRow(drow, Picked{srow, cols}, v.w, mod, opaqueSource);
        } else if (copy) {
            // The screen's alpha byte is never read: a straight copy keeps it opaque enough.
            std::memcpy(drow, srow + (v.x - to.x), size_t(v.w) * 4);
        } else {
            blendRow(drow, Straight{srow + (v.x - to.x)}, v.w, mod, opaqueSource);
        }
    }
}

namespace {
// The part [lo, hi) of the row's x where lo <= k * x + m < limit (x at pixel centres).
void narrow(float k, float m, float limit, int& lo, int& hi) {
    // The source position hardly moves along the row, so the row is wholly in or wholly out, and
    // dividing by k would blow up. The negated test also rejects a NaN m.
    if (std::fabs(k) < 1e-9f) {
        if (!(m >= 0 && m < limit)) hi = lo;
        return;
    }
    // x + 0.5 within [(-m) / k, (limit - m) / k), in the right order for the sign of k.
    float x0 = (0 - m) / k - 0.5f, x1 = (limit - m) / k - 0.5f;
    // A mirrored axis runs backwards: k = -1, m = 10, limit = 10 gives 9.5 and -0.5, which swapped
    // and rounded up become the pixels [0, 10).
    if (k < 0) std::swap(x0, x1);
    // A NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(x0) || std::isnan(x1)) {
        hi = lo;
        return;
    }
    // Far off the row (a picture scaled to almost nothing) the bounds would not fit an int;
    // just beyond the row's ends they narrow it the same way.
    const float first = float(lo) - 1, last = float(hi) + 1;
    x0 = std::clamp(x0, first, last);
    x1 = std::clamp(x1, first, last);
    // Rounding both ends up keeps the range half-open: k = 0.5, m = 0, limit = 2 gives -0.5 and
    // 3.5, so pixels 0 to 3.
    lo = std::max(lo, int(std::ceil(x0)));
    hi = std::min(hi, int(std::ceil(x1)));
}

// The pixels [lo, hi) of row y that t sends inside a w x h source, and the source position
// along the row: u = t.a x + mu, v = t.b x + mv (x at pixel centres).
bool turnedSpan(const Transform& t, int y, const Box& v, float w, float h, int& lo, int& hi, float& mu,
                float& mv) {
    const float py = float(y) + 0.5f;
    mu = t.c * py + t.tx;
    mv = t.d * py + t.ty;
    lo = v.x;
    hi = v.x + v.w;
    // Each call can only shrink the span, so what is left satisfies both axes; it may be empty.
    narrow(t.a, mu, w, lo, hi);
    narrow(t.b, mv, h, lo, hi);
    return hi > lo;
}

// The source pixels that the pixels [lo, hi) of a row show (see turnedSpan), nearest.
inline void sampleTurned(const Pixels& src, const Transform& t, int lo, int hi, float mu, float mv,
                         uint32_t* out) {
    int x = lo;
#if defined(__SSE2__)
    // Four at a time, by the same float steps as one at a time: the same pixels picked.
    const __m128 ka = _mm_set1_ps(t.a), kb = _mm_set1_ps(t.b), ku = _mm_set1_ps(mu), kv = _mm_set1_ps(mv);
    const __m128i zero = _mm_setzero_si128(), uMax = _mm_set1_epi32(src.w - 1),
                  vMax = _mm_set1_epi32(src.h - 1);
    // SSE2 has no 32-bit integer min or max, so masks do it: lanes not above zero become 0, lanes
    // above top become top.
    auto clamp4 = [zero](__m128i i, __m128i top) {
        i = _mm_and_si128(i, _mm_cmpgt_epi32(i, zero));
        const __m128i over = _mm_cmpgt_epi32(i, top);
        return _mm_or_si128(_mm_andnot_si128(over, i), _mm_and_si128(over, top));
    };
    alignas(16) int32_t us[4], vs[4];
    for (; x + 4 <= hi; x += 4) {
        const __m128 px =
            _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), _mm_set1_ps(0.5f));
        // The conversion truncates, as the int casts in the single-pixel loop do.
        _mm_store_si128(reinterpret_cast<__m128i*>(us),
                        clamp4(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(ka, px), ku)), uMax));
        _mm_store_si128(reinterpret_cast<__m128i*>(vs),
                        clamp4(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(kb, px), kv)), vMax));
        for (int i = 0; i < 4; ++i)
            out[x - lo + i] = src.data[size_t(vs[i]) * size_t(src.pitch) + size_t(us[i])];
    }
#endif
    for (; x < hi; ++x) {
        float px = float(x) + 0.5f;
        // narrow found the span by dividing, while this multiplies and adds; rounding can land
        // just outside the source, and the clamp keeps the read in it.
        int u = std::clamp(int(t.a * px + mu), 0, src.w - 1);
        int w = std::clamp(int(t.b * px + mv), 0, src.h - 1);
        out[x - lo] = src.data[size_t(w) * size_t(src.pitch) + size_t(u)];
    }
}
}  // namespace

void transformed(const Pixels& dst, const Box& clip, const Pixels& src, const Transform& t, const Box& area,
                 const Modulation& mod, bool opaqueSource, std::vector<uint32_t>& scratch) {
    if (!dst.data || !src.data || src.w <= 0 || src.h <= 0 || mod.alpha <= 0) return;
    Box v = area;
    if (!intersect(v, clip) || !intersect(v, Box{0, 0, dst.w, dst.h})) return;
    // A span never leaves v, so one visible width holds any row's samples.
    scratch.resize(size_t(v.w));
    for (int y = v.y; y < v.y + v.h; ++y) {
        int lo = 0, hi = 0;
        float mu = 0, mv = 0;
        if (!turnedSpan(t, y, v, float(src.w), float(src.h), lo, hi, mu, mv)) continue;
        sampleTurned(src, t, lo, hi, mu, mv, scratch.data());
        // The samples start at scratch[0] for screen pixel lo, hence the offset on the destination
        // only.
        blendRow(dst.data + size_t(y) * size_t(dst.pitch) + lo, Straight{scratch.data()}, hi - lo, mod,
                 opaqueSource);
    }
}

void turnedSample(const Pixels& out, const Pixels& src, const Transform& t, const Box& area,
                  bool opaqueSource) {
    if (!out.data || !src.data || src.w <= 0 || src.h <= 0) return;
    for (int y = 0; y < std::min(out.h, area.h); ++y) {
        uint32_t* row = out.data + size_t(y) * size_t(out.pitch);
        const int n = std::min(out.w, area.w);
        // Pixels outside the span stay at alpha 0, which blendRow later skips.
        std::fill_n(row, n, 0u);
        int lo = 0, hi = 0;
        float mu = 0, mv = 0;
        if (!turnedSpan(t, area.y + y, {area.x, area.y, n, area.h}, float(src.w), float(src.h), lo, hi, mu,
                        mv))
            continue;
        // lo is a screen column, while the row starts at area.x.
        uint32_t* at = row + (lo - area.x);
        sampleTurned(src, t, lo, hi, mu, mv, at);
        // The result is blended by its own alpha later, so the ignored top byte of an xRGB source
        // must become full or the pixels could vanish.
        if (opaqueSource)
            for (int i = 0; i < hi - lo; ++i) at[i] |= 0xFF000000u;
    }
}

void turnedFill(const Pixels& dst, const Box& clip, float w, float h, const Transform& t, const Box& area,
                int r, int g, int b, int alpha, std::vector<uint32_t>& scratch) {
    if (!dst.data || !(w > 0) || !(h > 0) || alpha <= 0) return;
    Box v = area;
    if (!intersect(v, clip) || !intersect(v, Box{0, 0, dst.w, dst.h})) return;
    const uint32_t a = uint32_t(std::min(alpha, 255));
    // One row of the colour serves all spans. r, g and b must be 0..255, or their bits spill into
    // the neighbouring channel.
    scratch.assign(size_t(v.w), 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b));
    // The fade is carried by the modulation and the row is passed as opaque, so alpha is applied
    // once.
    const Modulation faded{int(a), 255, 255, 255};
    for (int y = v.y; y < v.y + v.h; ++y) {
        int lo = 0, hi = 0;
        float mu = 0, mv = 0;
        if (!turnedSpan(t, y, v, w, h, lo, hi, mu, mv)) continue;
        uint32_t* d = dst.data + size_t(y) * size_t(dst.pitch) + lo;
        if (a == 255)
            std::copy_n(scratch.data(), hi - lo, d);
        else
            blendRow(d, Straight{scratch.data()}, hi - lo, faded, true);
    }
}

void fill(const Pixels& dst, const Box& clip, const Box& box, int r, int g, int b, int alpha,
          std::vector<uint32_t>& scratch) {
    if (!dst.data || alpha <= 0) return;
    Box v = box;
    if (!intersect(v, clip) || !intersect(v, Box{0, 0, dst.w, dst.h})) return;
    const uint32_t a = uint32_t(std::min(alpha, 255));
    if (a == 255) {
        const uint32_t c = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        for (int y = 0; y < v.h; ++y)
            std::fill_n(dst.data + size_t(v.y + y) * size_t(dst.pitch) + v.x, v.w, c);
        return;
    }
    // The colour over the screen, as a source pixel with that alpha.
    const uint32_t c = (a << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    scratch.assign(size_t(v.w), c);
    // Here the alpha sits in the source pixel and the modulation stays at 255, as div255(a * 255)
    // is a. Red at 128 over black gives div255(255 * 128) = 128.
    const Modulation plain;
    for (int y = 0; y < v.h; ++y)
        blendRow(dst.data + size_t(v.y + y) * size_t(dst.pitch) + v.x, Straight{scratch.data()}, v.w, plain,
                 false);
}

}  // namespace eng::blend
