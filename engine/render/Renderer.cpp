#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/display/Fonts.h"
#include "engine/display/Resources.h"

namespace eng {
namespace {
uint64_t gNextGen = 1;
uint64_t gLiveGen = 0;
int64_t gBytes = 0;
std::unordered_map<SDL_Texture*, int64_t>& sizes() {
    static std::unordered_map<SDL_Texture*, int64_t> m;
    return m;
}

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline Uint8 to8(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    Hasher& add(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        return *this;
    }
    template <class T>
    Hasher& operator()(const T& v) {
        return add(&v, sizeof v);
    }
};

// Decomposed placement of an object's box in pixels.
struct Placement {
    float cx, cy, sx, sy, angle;
    SDL_RendererFlip flip;
};

// Pixel box of an unrotated object: each edge is rounded on its own, so pieces that meet in
// content units (the parts of a nine-slice panel) meet on the screen too, without seams.
SDL_Rect snapped(float cx, float cy, float w, float h) {
    int x0 = int(std::lround(cx - w * 0.5f)), x1 = int(std::lround(cx + w * 0.5f));
    int y0 = int(std::lround(cy - h * 0.5f)), y1 = int(std::lround(cy + h * 0.5f));
    return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

Placement place(const DisplayObject& o, const Affine& m) {
    Placement p;
    float l = -o.anchorX * o.width, t = -o.anchorY * o.height;
    Point c = m.apply(l + o.width * 0.5f, t + o.height * 0.5f);
    p.cx = c.x;
    p.cy = c.y;
    p.sx = std::hypot(m.a, m.b);
    p.sy = std::hypot(m.c, m.d);
    float det = m.a * m.d - m.b * m.c;
    if (det < 0) {
        p.flip = SDL_FLIP_HORIZONTAL;
        p.angle = std::atan2(-m.b, -m.a) * kRadToDeg;
    } else {
        p.flip = SDL_FLIP_NONE;
        p.angle = std::atan2(m.b, m.a) * kRadToDeg;
    }
    if (std::fabs(p.angle) < 0.01f) p.angle = 0;
    return p;
}

SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

inline Uint32 pack(float r, float g, float b, float a) {
    return (Uint32(to8(a)) << 24) | (Uint32(to8(r)) << 16) | (Uint32(to8(g)) << 8) | Uint32(to8(b));
}

// Signed distance from a point to a rounded box centred on 0 with half sizes hw, hh.
inline float roundedDistance(float px, float py, float hw, float hh, float r) {
    r = std::min(r, std::min(hw, hh));
    float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Rounded (or square) rectangle with an optional border centred on its edge, antialiased.
SDL_Surface* rasterRoundedRect(int pw, int ph, float pad, float radius, float stroke, const Color& fill,
                               const Color& strokeC) {
    SDL_Surface* s = newSurface(pw, ph);
    if (!s) return nullptr;
    float hw = pw * 0.5f - pad, hh = ph * 0.5f - pad;  // the box itself
    float half = stroke * 0.5f;
    auto shade = [&](float d) {
        float r = 0, g = 0, b = 0, a = 0;
        if (stroke > 0) {
            float outer = std::clamp(0.5f - (d - half), 0.0f, 1.0f);
            float inner = std::clamp(0.5f - (d + half), 0.0f, 1.0f);  // inside the border
            float fa = fill.a * inner, sa = strokeC.a * (outer - inner);
            a = fa + sa;
            if (a > 0) {
                r = (fill.r * fa + strokeC.r * sa) / a;
                g = (fill.g * fa + strokeC.g * sa) / a;
                b = (fill.b * fa + strokeC.b * sa) / a;
            }
        } else {
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
            a = fill.a * cov;
            r = fill.r;
            g = fill.g;
            b = fill.b;
        }
        return pack(r, g, b, a);
    };
    // Most of a big box lies a pixel or more inside its border and its corners: all one colour
    // there, with no distance to work out.
    const Uint32 inside = shade(-1e6f);
    const float margin = half + 1.5f;
    const float bandY = std::min(hh - std::min(radius, std::min(hw, hh)), hh - margin);
    SDL_LockSurface(s);
    for (int y = 0; y < ph; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        float py = y + 0.5f - ph * 0.5f;
        int x0 = pw, x1 = pw;  // the run of inside pixels on this row
        if (std::fabs(py) <= bandY && hw - margin > 0) {
            x0 = std::max(0, int(std::ceil(pw * 0.5f - 0.5f - (hw - margin))));
            x1 = std::min(pw, int(std::floor(pw * 0.5f - 0.5f + (hw - margin))) + 1);
            if (x1 < x0) x0 = x1 = pw;
        }
        for (int x = 0; x < x0; ++x)
            row[x] = shade(roundedDistance(x + 0.5f - pw * 0.5f, py, hw, hh, radius));
        std::fill(row + x0, row + x1, inside);
        for (int x = x1; x < pw; ++x)
            row[x] = shade(roundedDistance(x + 0.5f - pw * 0.5f, py, hw, hh, radius));
    }
    SDL_UnlockSurface(s);
    return s;
}

// Where one axis of a composite meets the mask: for each pixel the two mask cells it falls
// between (clamped into the mask) and their weights out of 256 (0 for a cell outside the mask,
// which hides).
struct MaskTaps {
    std::vector<int> i0, i1, w0, w1;
};

void maskTaps(MaskTaps& t, int n, float size, float offset, float maskSize, int cells) {
    t.i0.resize(size_t(n));
    t.i1.resize(size_t(n));
    t.w0.resize(size_t(n));
    t.w1.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        float u = (i + 0.5f) / float(n) * size - size * 0.5f - offset;
        float f = (maskSize != 0 ? (u / maskSize + 0.5f) * float(cells) : -1.0f) - 0.5f;
        float fl = std::floor(f);
        int c0 = int(std::clamp(fl, -2.0f, float(cells) + 1)), c1 = c0 + 1;
        int w1 = int(std::lround((f - fl) * 256.0f)), w0 = 256 - w1;
        if (c0 < 0 || c0 >= cells) w0 = 0;
        if (c1 < 0 || c1 >= cells) w1 = 0;
        t.i0[size_t(i)] = std::clamp(c0, 0, cells - 1);
        t.i1[size_t(i)] = std::clamp(c1, 0, cells - 1);
        t.w0[size_t(i)] = w0;
        t.w1[size_t(i)] = w1;
    }
}

// Multiplies the composite's pixels (ARGB) by the tint and their alpha by the mask's coverage,
// sampled bilinearly, in integers.
void maskComposite(const MaskData& m, uint32_t* pixels, int pitch, int pw, int ph, float w, float h, float mx,
                   float my, float mw, float mh, const Color& tint) {
    MaskTaps cols, rows;
    maskTaps(cols, pw, w, mx, mw, m.w);
    maskTaps(rows, ph, h, my, mh, m.h);
    auto k256 = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
    const uint32_t ta = k256(tint.a), tr = k256(tint.r), tg = k256(tint.g), tb = k256(tint.b);
    std::vector<uint32_t> cover(static_cast<size_t>(pw));
    for (int y = 0; y < ph; ++y) {
        const uint8_t* r0 = &m.coverage[size_t(rows.i0[size_t(y)]) * size_t(m.w)];
        const uint8_t* r1 = &m.coverage[size_t(rows.i1[size_t(y)]) * size_t(m.w)];
        const uint32_t v0 = uint32_t(rows.w0[size_t(y)]), v1 = uint32_t(rows.w1[size_t(y)]);
        for (int x = 0; x < pw; ++x) {
            const size_t a = size_t(cols.i0[size_t(x)]), b = size_t(cols.i1[size_t(x)]);
            const uint32_t h0 = uint32_t(cols.w0[size_t(x)]), h1 = uint32_t(cols.w1[size_t(x)]);
            uint32_t k =
                (r0[a] * h0 + r0[b] * h1) * v0 + (r1[a] * h0 + r1[b] * h1) * v1;  // 255 << 16 at most
            cover[size_t(x)] = (k + 32768) >> 16;
        }
        uint32_t* row = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < pw; ++x) {
            uint32_t p = row[x];
            uint32_t al = ((p >> 24) * cover[size_t(x)] * ta + 32640) /
                          65280;  // /255 of the coverage, /256 of the tint
            uint32_t r = (((p >> 16) & 0xFF) * tr + 128) >> 8, g = (((p >> 8) & 0xFF) * tg + 128) >> 8,
                     bl = ((p & 0xFF) * tb + 128) >> 8;
            row[x] = (std::min(al, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
                     std::min(bl, 255u);
        }
    }
}

// Draws in a row at one pixel size after which a picture counts as at rest and gets a copy
// made at that size; until then it is stretched as it is drawn. A growing puff of smoke
// changes size every few frames and would otherwise be copied again and again.
constexpr int kSettled = 8;

// Counts the draws in a row at this size; the first draw ever counts as at rest.
int settle(DisplayObject::RenderCache& c, int pw, int ph) {
    if (c.seenW == 0 && c.seenH == 0)
        c.still = kSettled;
    else if (c.seenW == pw && c.seenH == ph)
        c.still = std::min(c.still + 1, kSettled);
    else
        c.still = 0;
    c.seenW = pw;
    c.seenH = ph;
    return c.still;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), gen_(gNextGen++) {
    gLiveGen = gen_;
    gBytes = 0;
    sizes().clear();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

void Renderer::enableDirect(SDL_Surface* surface, SDL_Window* window) {
    SDL_RendererInfo info{};
    direct_ = (surface || window) && SDL_GetRendererInfo(sdl_, &info) == 0 && info.name &&
              std::strcmp(info.name, "software") == 0;
    directSurface_ = direct_ ? surface : nullptr;
    directWindow_ = direct_ ? window : nullptr;
}

void Renderer::flushSdl() {
    if (!sdlQueued_) return;
    SDL_RenderFlush(sdl_);
    sdlQueued_ = false;
}

blend::Box Renderer::directClip() const {
    if (clipping_) return {clipX_, clipY_, clipW_, clipH_};
    return {0, 0, target_.w, target_.h};
}

bool Renderer::lockPixels(SDL_Texture* tex, blend::Pixels& out, bool& opaque) {
    if (!target_.data) return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    void* pixels = nullptr;
    int pitch = 0;
    // A software texture locks in place: this reads its pixels, it copies nothing.
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    flushSdl();
    out = {static_cast<uint32_t*>(pixels), pitch / 4, w, h};
    opaque = opaque || format == SDL_PIXELFORMAT_RGB888;
    return true;
}

void Renderer::directBlit(const blend::Pixels& src, const blend::Box& to, float alpha, const Color& tint,
                          bool opaque) {
    blend::Modulation mod{to8(alpha * tint.a), to8(tint.r), to8(tint.g), to8(tint.b)};
    blend::image(target_, directClip(), src, to, mod, opaque, scratch_);
}

// Where a w x h source turned with an object lies: the screen to source transform and the
// pixels it may cover. False when it covers no area.
static bool turnedPlacement(const DisplayObject& obj, const Affine& m, float pad, float w, float h,
                            blend::Transform& toSource, blend::Box& area) {
    // Source pixels to the object's local units, then to the screen; and back.
    float l = -obj.anchorX * obj.width - pad, t = -obj.anchorY * obj.height - pad;
    Affine toLocal{(obj.width + 2 * pad) / w, 0, 0, (obj.height + 2 * pad) / h, l, t};
    Affine toScreen = m * toLocal, back;
    if (!toScreen.invert(back)) return false;
    Point corners[4] = {toScreen.apply(0, 0), toScreen.apply(w, 0), toScreen.apply(0, h),
                        toScreen.apply(w, h)};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& q : corners) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    area = {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)) - int(std::floor(x0)),
            int(std::ceil(y1)) - int(std::floor(y0))};
    toSource = {back.a, back.b, back.c, back.d, back.tx, back.ty};
    return true;
}

void Renderer::directTurned(const blend::Pixels& src, const DisplayObject& obj, const Affine& m, float pad,
                            float alpha, const Color& tint, bool opaque, uint64_t content) {
    blend::Transform back;
    blend::Box area;
    if (!turnedPlacement(obj, m, pad, float(src.w), float(src.h), back, area)) return;
    // Sampling a turned picture costs several times blending one; something lying turned and
    // still (a fallen body) is sampled once into a picture of the screen box it covers, kept
    // while it is drawn so in the frames after.
    const blend::Box screen{0, 0, target_.w, target_.h};
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.w, screen.w), y1 = std::min(area.y + area.h, screen.h);
    if (content != 0 && x1 > x0 && y1 > y0) {
        const blend::Box box{x0, y0, x1 - x0, y1 - y0};
        const uint64_t key = Hasher()('U')(content)(back)(box)(src.w)(src.h)(opaque).h;
        auto& c = obj.renderCache();
        SDL_Texture* kept = findShared(key);
        if (!kept && c.turned == key)
            kept = keepShared(key,
                              paintTexture(box.w, box.h, false,
                                           [&](SDL_Surface* s) {
                                               blend::turnedSample({static_cast<uint32_t*>(s->pixels),
                                                                    s->pitch / 4, box.w, box.h},
                                                                   src, back, box, opaque);
                                               return true;
                                           }),
                              int64_t(box.w) * box.h * 4);
        c.turned = key;
        blend::Pixels picture;
        bool unused = false;
        if (kept && lockPixels(kept, picture, unused)) {
            directBlit(picture, box, alpha, tint, false);
            SDL_UnlockTexture(kept);
            return;
        }
    }
    blend::Modulation mod{to8(alpha * tint.a), to8(tint.r), to8(tint.g), to8(tint.b)};
    blend::transformed(target_, directClip(), src, back, area, mod, opaque, scratch_);
}

bool Renderer::directFill(float x, float y, float w, float h, const Color& color, float alpha) {
    if (!target_.data) return false;
    flushSdl();
    // Whole pixels as SDL's software renderer takes them (truncated, at least one).
    blend::Box box{int(x), int(y), std::max(1, int(w)), std::max(1, int(h))};
    blend::fill(target_, directClip(), box, to8(color.r), to8(color.g), to8(color.b), to8(color.a * alpha),
                scratch_);
    return true;
}

SDL_Texture* Renderer::findShared(uint64_t key) {
    auto it = shared_.find(key);
    if (it == shared_.end()) return nullptr;
    it->second.lastFrame = frame_;
    return it->second.texture;
}

SDL_Texture* Renderer::putShared(uint64_t key, SDL_Surface* surface, bool opaque) {
    if (!surface) return nullptr;
    return keepShared(key, makeTexture(surface, opaque), int64_t(surface->w) * surface->h * 4);
}

SDL_Texture* Renderer::keepShared(uint64_t key, SDL_Texture* t, int64_t bytes) {
    if (!t) return nullptr;
    auto old = shared_.find(key);
    if (old != shared_.end()) {
        sharedBytes_ -= old->second.bytes;
        destroyTexture(old->second.texture, gen_);
        shared_.erase(old);
    }
    shared_[key] = Shared{t, bytes, frame_};
    sharedBytes_ += bytes;
    return t;
}

void Renderer::trimShared() {
    if (sharedBytes_ <= sharedBudget_) return;
    // Least recently drawn first; what this frame drew stays.
    std::vector<std::pair<uint64_t, uint64_t>> order;  // last frame, key
    order.reserve(shared_.size());
    for (auto& [key, e] : shared_)
        if (e.lastFrame < frame_) order.emplace_back(e.lastFrame, key);
    std::sort(order.begin(), order.end());
    for (auto& [last, key] : order) {
        if (sharedBytes_ <= sharedBudget_) break;
        auto it = shared_.find(key);
        sharedBytes_ -= it->second.bytes;
        destroyTexture(it->second.texture, gen_);
        shared_.erase(it);
    }
}

Renderer::~Renderer() {
    // SDL destroys the textures with the renderer; the caches see the generation change.
    if (gLiveGen == gen_) gLiveGen = 0;
    for (auto& [t, n] : sizes()) SDL_DestroyTexture(t);
    sizes().clear();
    gBytes = 0;
}

uint64_t Renderer::generation() { return gLiveGen; }
int64_t Renderer::textureBytes() { return gBytes; }
int64_t Renderer::textureCount() { return int64_t(sizes().size()); }

SDL_Texture* Renderer::paintTexture(int w, int h, bool opaque,
                                    const std::function<bool(SDL_Surface*)>& paint) {
    if (!direct_) {
        SDL_Surface* s = newSurface(w, h);
        SDL_Texture* t = s && paint(s) ? makeTexture(s, opaque) : nullptr;
        if (s) SDL_FreeSurface(s);
        return t;
    }
    // Streaming textures of the software renderer are plain memory: painted where they lie, a
    // big copy costs one pass over its pixels instead of four (surface, conversion, upload).
    const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* t =
        SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STREAMING, std::max(1, w), std::max(1, h));
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, std::max(1, w), std::max(1, h), 32, pitch,
                                                            SDL_PIXELFORMAT_ARGB8888);
        // A new texture's pixels start clear, as a new surface's do.
        ok = s && paint(s);
        if (s) SDL_FreeSurface(s);
        if (ok && opaque) {
            // As a conversion to xRGB leaves them: the unused top byte clear.
            for (int y = 0; y < h; ++y) {
                auto* row =
                    reinterpret_cast<uint32_t*>(static_cast<Uint8*>(pixels) + size_t(y) * size_t(pitch));
                for (int x = 0; x < w; ++x) row[x] &= 0x00FFFFFFu;
            }
        }
        SDL_UnlockTexture(t);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int64_t n = int64_t(std::max(1, w)) * std::max(1, h) * 4;
    sizes()[t] = n;
    gBytes += n;
    return t;
}

SDL_Texture* Renderer::makeTexture(SDL_Surface* surface, bool opaque) {
    if (!surface) return nullptr;
    SDL_Texture* t = nullptr;
    if (direct_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        t = paintTexture(surface->w, surface->h, opaque, [surface](SDL_Surface* to) {
            for (int y = 0; y < surface->h; ++y)
                std::memcpy(static_cast<Uint8*>(to->pixels) + size_t(y) * size_t(to->pitch),
                            static_cast<const Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                            size_t(surface->w) * 4);
            return true;
        });
        return t;
    }
    if (direct_) {
        // Streaming textures of the software renderer can be read in place by the direct path.
        SDL_Surface* x =
            SDL_ConvertSurfaceFormat(surface, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0);
        if (x) {
            t = SDL_CreateTexture(sdl_, x->format->format, SDL_TEXTUREACCESS_STREAMING, x->w, x->h);
            if (t && SDL_UpdateTexture(t, nullptr, x->pixels, x->pitch) != 0) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
            SDL_FreeSurface(x);
        }
    }
    if (!t && opaque) {
        // Without an alpha channel, fading an opaque picture takes SDL's fast blend path.
        SDL_Surface* x = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
        if (x) {
            t = SDL_CreateTextureFromSurface(sdl_, x);
            SDL_FreeSurface(x);
        }
    }
    if (!t) t = SDL_CreateTextureFromSurface(sdl_, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int64_t n = int64_t(surface->w) * surface->h * 4;
    sizes()[t] = n;
    gBytes += n;
    return t;
}

void Renderer::destroyTexture(SDL_Texture* texture, uint64_t generation) {
    if (!texture || generation == 0 || generation != gLiveGen) return;
    auto it = sizes().find(texture);
    if (it != sizes().end()) {
        gBytes -= it->second;
        sizes().erase(it);
    }
    SDL_DestroyTexture(texture);
}

void Renderer::draw(const DisplayObject& root) {
    drawCalls_ = 0;
    // Everything on a screen that comes to rest at once (a popup grown to its size) would
    // otherwise be copied in one frame: a quarter of a window of new pixels a frame at most.
    copyPixelsLeft_ = std::max<int64_t>(1, int64_t(canvas_.windowW) * canvas_.windowH / 4);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipping_ = false;
    target_ = {};
    SDL_Surface* out = directWindow_ ? SDL_GetWindowSurface(directWindow_) : directSurface_;
    if (direct_ && out && out->format->BytesPerPixel == 4 && out->format->Rmask == 0x00FF0000u &&
        out->format->Gmask == 0x0000FF00u && out->format->Bmask == 0x000000FFu && !SDL_MUSTLOCK(out))
        target_ = {static_cast<uint32_t*>(out->pixels), out->pitch / 4, out->w, out->h};
    Affine px{
        canvas_.scale, 0, 0, canvas_.scale, -canvas_.xMin * canvas_.scale, -canvas_.yMin * canvas_.scale};
    // A cover that stays as it was shows the picture kept of what lies beneath it.
    cover_ = nullptr;
    coverMode_ = CoverMode::None;
    if (target_.data) {
        searchPath_.clear();
        findCover(root, px, 1.0f, false);
    }
    if (cover_) {
        bool same = frozenTag_ != 0 && cover_->renderCache().frozen == frozenTag_ &&
                    coverLook_ == frozenLook_ && frozenW_ == target_.w && frozenH_ == target_.h;
        coverMode_ = same ? CoverMode::Skip : CoverMode::Capture;
    } else if (frozenTag_ != 0 || !frozen_.empty()) {
        frozenTag_ = 0;
        std::vector<uint32_t>().swap(frozen_);
    }
    if (coverMode_ != CoverMode::Skip) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, to8(clear_.r), to8(clear_.g), to8(clear_.b), 255);
        SDL_RenderClear(sdl_);
        sdlDrew();
    }
    drawObject(root, px, 1.0f);
    coverMode_ = CoverMode::None;
    target_ = {};
    trimShared();
    ++frame_;
}

bool Renderer::affordCopy(int pw, int ph) {
    // The first copy of a frame is always made, however big.
    if (copyPixelsLeft_ <= 0) return false;
    copyPixelsLeft_ -= int64_t(pw) * ph;
    return true;
}

void Renderer::findCover(const DisplayObject& obj, const Affine& parent, float parentAlpha, bool clipped) {
    if (!obj.isVisible) return;
    float a = parentAlpha * obj.alpha;
    if (a <= 0.002f) return;
    if (obj.kind() == ObjectKind::Group) {
        auto& g = static_cast<const Group&>(obj);
        if (g.children().empty()) return;
        Affine m = parent * obj.localTransform();
        searchPath_.push_back(&obj);
        for (auto& c : g.children()) findCover(*c, m, a, clipped || g.clips());
        searchPath_.pop_back();
        return;
    }
    if (!obj.isCover || clipped || obj.kind() != ObjectKind::Rect || !obj.maskPath().empty()) return;
    auto& r = static_cast<const Rect&>(obj);
    if (r.hasGradient() || a * r.fill.a < 0.7f) return;
    // Unrotated, unmirrored and over the whole window (an opening popup scales its cover).
    Affine m = parent * obj.localTransform();
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || m.a <= 0 || m.d <= 0) return;
    float l = -r.anchorX * r.width, t = -r.anchorY * r.height;
    Point p0 = m.apply(l, t), p1 = m.apply(l + r.width, t + r.height);
    if (p0.x > 0.5f || p0.y > 0.5f || p1.x < float(target_.w) - 0.5f || p1.y < float(target_.h) - 0.5f)
        return;
    cover_ = &obj;
    coverPath_ = searchPath_;
    coverLook_ = Hasher()(r.fill)(a)(r.strokeWidth)(r.strokeColor)(r.cornerRadius)(p0.x)(p0.y)(p1.x)(p1.y).h;
}

void Renderer::freezeBeneath(const DisplayObject& cover) {
    flushSdl();
    frozenW_ = target_.w;
    frozenH_ = target_.h;
    frozen_.resize(size_t(frozenW_) * size_t(frozenH_));
    for (int y = 0; y < frozenH_; ++y)
        std::memcpy(&frozen_[size_t(y) * size_t(frozenW_)], target_.data + size_t(y) * size_t(target_.pitch),
                    size_t(frozenW_) * 4);
    frozenTag_ = ++nextFrozenTag_;
    frozenLook_ = coverLook_;
    cover.renderCache().frozen = frozenTag_;
}

void Renderer::restoreBeneath() {
    flushSdl();
    for (int y = 0; y < frozenH_; ++y)
        std::memcpy(target_.data + size_t(y) * size_t(target_.pitch), &frozen_[size_t(y) * size_t(frozenW_)],
                    size_t(frozenW_) * 4);
}

bool Renderer::outsideClip(const DisplayObject& obj, const Affine& m) const {
    // Borders and outlines reach past the box; a little more covers antialiasing.
    float pad = 0;
    if (obj.kind() == ObjectKind::Rect) pad = static_cast<const Rect&>(obj).strokeWidth;
    if (obj.kind() == ObjectKind::Text && static_cast<const Text&>(obj).hasStroke())
        pad = static_cast<const Text&>(obj).strokeWidth();
    float l = -obj.anchorX * obj.width - pad, t = -obj.anchorY * obj.height - pad;
    float r = l + obj.width + 2 * pad, b = t + obj.height + 2 * pad;
    Point p[4] = {m.apply(l, t), m.apply(r, t), m.apply(l, b), m.apply(r, b)};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    const float slack = 2;
    return x1 + slack <= float(clipX_) || x0 - slack >= float(clipX_ + clipW_) ||
           y1 + slack <= float(clipY_) || y0 - slack >= float(clipY_ + clipH_);
}

void Renderer::drawObject(const DisplayObject& obj, const Affine& parent, float parentAlpha) {
    if (coverMode_ == CoverMode::Skip) {
        // Beneath the cover only its parents are walked; the cover and all under it are the
        // picture kept.
        if (&obj == cover_) {
            restoreBeneath();
            coverMode_ = CoverMode::None;
            return;
        }
        if (std::find(coverPath_.begin(), coverPath_.end(), &obj) == coverPath_.end()) return;
    }
    if (!obj.isVisible) return;
    float a = parentAlpha * obj.alpha;
    if (a <= 0.002f) return;
    Affine m = parent * obj.localTransform();
    // What a clip hides wholly (the rows of a long list) costs neither a draw nor a texture.
    if (clipping_ && obj.kind() != ObjectKind::Group && outsideClip(obj, m)) return;
    switch (obj.kind()) {
        case ObjectKind::Group: {
            auto& g = static_cast<const Group&>(obj);
            if (!g.clips()) {
                for (auto& c : g.children()) drawObject(*c, m, a);
                break;
            }
            // Clip to the box (its pixel bounds), inside any clip already in force.
            Point p0 = m.apply(g.clipLeft, g.clipTop),
                  p1 = m.apply(g.clipLeft + g.clipWidth, g.clipTop + g.clipHeight);
            int x0 = int(std::floor(std::min(p0.x, p1.x))), y0 = int(std::floor(std::min(p0.y, p1.y)));
            int x1 = int(std::ceil(std::max(p0.x, p1.x))), y1 = int(std::ceil(std::max(p0.y, p1.y)));
            bool was = clipping_;
            int ox = clipX_, oy = clipY_, ow = clipW_, oh = clipH_;
            if (was) {
                x0 = std::max(x0, ox);
                y0 = std::max(y0, oy);
                x1 = std::min(x1, ox + ow);
                y1 = std::min(y1, oy + oh);
            }
            if (x1 <= x0 || y1 <= y0) break;
            clipping_ = true;
            clipX_ = x0;
            clipY_ = y0;
            clipW_ = x1 - x0;
            clipH_ = y1 - y0;
            SDL_Rect r{clipX_, clipY_, clipW_, clipH_};
            SDL_RenderSetClipRect(sdl_, &r);
            for (auto& c : g.children()) drawObject(*c, m, a);
            clipping_ = was;
            clipX_ = ox;
            clipY_ = oy;
            clipW_ = ow;
            clipH_ = oh;
            if (was) {
                SDL_Rect o{ox, oy, ow, oh};
                SDL_RenderSetClipRect(sdl_, &o);
            } else {
                SDL_RenderSetClipRect(sdl_, nullptr);
            }
            break;
        }
        case ObjectKind::Rect:
            if (!obj.maskPath().empty() && drawMasked(obj, m, a)) break;
            drawRect(static_cast<const Rect&>(obj), m, a);
            break;
        case ObjectKind::Image:
            if (!obj.maskPath().empty() && drawMasked(obj, m, a)) break;
            drawImage(static_cast<const Image&>(obj), m, a);
            break;
        case ObjectKind::Text:
            drawText(static_cast<const Text&>(obj), m, a);
            break;
    }
    if (coverMode_ == CoverMode::Capture && &obj == cover_) {
        freezeBeneath(obj);
        coverMode_ = CoverMode::None;
    }
}

void Renderer::blit(SDL_Texture* tex, const DisplayObject& obj, const Affine& m, float alpha,
                    const Color& tint, bool opaque, float padUnits, SDL_Surface* surface, uint64_t content) {
    if (!tex && !surface) return;
    Placement p = place(obj, m);
    float w = (obj.width + 2 * padUnits) * p.sx, h = (obj.height + 2 * padUnits) * p.sy;
    if (w < 0.01f || h < 0.01f) return;
    SDL_FRect dst{p.cx - w * 0.5f, p.cy - h * 0.5f, w, h};
    // Skip what lies wholly off the screen (rotation aside, a generous box).
    float reach = std::max(w, h);
    if (p.cx + reach < 0 || p.cy + reach < 0 || p.cx - reach > canvas_.windowW ||
        p.cy - reach > canvas_.windowH)
        return;
    ++drawCalls_;
    const bool straight = p.angle == 0 && p.flip == SDL_FLIP_NONE;
    SDL_Rect px{};
    if (straight) px = snapped(p.cx, p.cy, w, h);
    blend::Pixels src;
    bool direct = false, locked = false;
    if (surface && target_.data) {
        // A decoded picture: read straight from its own pixels (ARGB8888).
        src = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
        flushSdl();
        direct = true;
    } else if (tex && lockPixels(tex, src, opaque)) {
        direct = locked = true;
    }
    if (direct) {
        if (straight)
            directBlit(src, {px.x, px.y, px.w, px.h}, alpha, tint, opaque);
        else
            directTurned(src, obj, m, padUnits, alpha, tint, opaque, content);
        if (locked) SDL_UnlockTexture(tex);
        return;
    }
    if (!tex) return;
    SDL_SetTextureColorMod(tex, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(tex, to8(alpha * tint.a));
    // Opaque pictures at full alpha, unrotated, need no blending: much cheaper in software.
    bool noBlend = opaque && alpha * tint.a >= 0.999f && p.angle == 0;
    SDL_SetTextureBlendMode(tex, noBlend ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (straight) {
        SDL_RenderCopy(sdl_, tex, nullptr, &px);
    } else {
        SDL_RenderCopyExF(sdl_, tex, nullptr, &dst, p.angle, nullptr, p.flip);
    }
    sdlDrew();
}

void Renderer::drawRect(const Rect& r, const Affine& m, float alpha) {
    if (r.width <= 0 || r.height <= 0) return;
    Placement p = place(r, m);
    if (r.cornerRadius > 0 || r.strokeWidth > 0) {
        // Rasterised once at its pixel size and kept until the shape or colours change.
        float pad = r.strokeWidth * 0.5f;
        int pw = std::max(1, int(std::lround((r.width + 2 * pad) * p.sx)));
        int ph = std::max(1, int(std::lround((r.height + 2 * pad) * p.sy)));
        uint64_t key =
            Hasher()('R')(pw)(ph)(r.cornerRadius)(r.strokeWidth)(r.fill)(r.strokeColor)(p.sx)(p.sy).h;
        SDL_Texture* tex = findShared(key);
        if (!tex) {
            float k = (p.sx + p.sy) * 0.5f;
            SDL_Surface* s = rasterRoundedRect(pw, ph, pad * k, r.cornerRadius * k, r.strokeWidth * k, r.fill,
                                               r.strokeColor);
            tex = putShared(key, s, false);
            SDL_FreeSurface(s);
        }
        blit(tex, r, m, alpha, Color{1, 1, 1, 1}, false, pad, nullptr, key);
        return;
    }
    float l = -r.anchorX * r.width, t = -r.anchorY * r.height;
    if (!r.hasGradient() && p.angle == 0 && p.flip == SDL_FLIP_NONE && std::fabs(m.c) < 1e-6f &&
        std::fabs(m.b) < 1e-6f) {
        Point a0 = m.apply(l, t), a1 = m.apply(l + r.width, t + r.height);
        SDL_FRect rc{std::min(a0.x, a1.x), std::min(a0.y, a1.y), std::fabs(a1.x - a0.x),
                     std::fabs(a1.y - a0.y)};
        float fa = r.fill.a * alpha;
        ++drawCalls_;
        if (fa <= 0.002f || (direct_ && directFill(rc.x, rc.y, rc.w, rc.h, r.fill, alpha))) return;
        SDL_SetRenderDrawBlendMode(sdl_, fa >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, to8(r.fill.r), to8(r.fill.g), to8(r.fill.b), to8(fa));
        SDL_RenderFillRectF(sdl_, &rc);
        sdlDrew();
        return;
    }
    if (!r.hasGradient() && target_.data) {
        // Turned, one colour: filled in place, row by row, as a turned picture of one colour is
        // (SDL's triangles go through a surface as large as their bounds, the whole screen for
        // a turning dimmer).
        ++drawCalls_;
        if (r.fill.a * alpha <= 0.002f) return;
        flushSdl();
        blend::Transform back;
        blend::Box area;
        if (turnedPlacement(r, m, 0, r.width, r.height, back, area))
            blend::turnedFill(target_, directClip(), r.width, r.height, back, area, to8(r.fill.r),
                              to8(r.fill.g), to8(r.fill.b), to8(r.fill.a * alpha), scratch_);
        return;
    }
    Point q[4] = {m.apply(l, t), m.apply(l + r.width, t), m.apply(l + r.width, t + r.height),
                  m.apply(l, t + r.height)};
    // Rotated or gradient: two triangles with vertex colours.
    Color top = r.hasGradient() ? r.gradientTop() : r.fill;
    Color bot = r.hasGradient() ? r.gradientBottom() : r.fill;
    auto col = [alpha](const Color& c) { return SDL_Color{to8(c.r), to8(c.g), to8(c.b), to8(c.a * alpha)}; };
    SDL_Vertex v[4] = {{{q[0].x, q[0].y}, col(top), {0, 0}},
                       {{q[1].x, q[1].y}, col(top), {0, 0}},
                       {{q[2].x, q[2].y}, col(bot), {0, 0}},
                       {{q[3].x, q[3].y}, col(bot), {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, nullptr, v, 4, idx, 6);
    sdlDrew();
    ++drawCalls_;
}

void Renderer::drawImage(const Image& img, const Affine& m, float alpha) {
    auto& d = img.data();
    if (!d || !d->surface) return;
    // The direct path reads the decoded pixels themselves: no texture copy of the picture.
    SDL_Surface* own =
        target_.data && d->surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? d->surface : nullptr;
    if (!own && (!d->texture || d->generation != gen_)) {
        d->texture = makeTexture(d->surface, d->opaque);
        d->generation = gen_;
    }
    // Stretching in software costs on every frame: an image that keeps one drawn size gets
    // its own copy at that pixel size. While its size changes (a pulse) it is scaled live.
    Placement p = place(img, m);
    int pw = int(std::lround(img.width * p.sx)), ph = int(std::lround(img.height * p.sy));
    if (p.angle == 0) {
        // The size it will be drawn at (see snapped), so the copy needs no stretching.
        SDL_Rect px = snapped(p.cx, p.cy, img.width * p.sx, img.height * p.sy);
        pw = px.w;
        ph = px.h;
    }
    if (d->uniform && target_.data) {
        drawUniform(img, m, alpha);
        return;
    }
    auto& c = img.renderCache();
    const int still = settle(c, pw, ph);
    const uint64_t itself = Hasher()('O')(d->serial).h;
    if (pw <= 0 || ph <= 0 || (pw == d->surface->w && ph == d->surface->h)) {
        blit(own ? nullptr : d->texture, img, m, alpha, img.fill, d->opaque, 0, own, itself);
        return;
    }
    // Copies are shared by every object showing the picture at that size.
    uint64_t key = Hasher()('I')(pw)(ph)(d->serial).h;
    SDL_Texture* tex = findShared(key);
    if (!tex && still >= kSettled && int64_t(pw) * ph <= 4096 * 4096 && affordCopy(pw, ph)) {
        SDL_Surface* from = d->surface;
        tex = keepShared(key,
                         paintTexture(pw, ph, d->opaque,
                                      [from, pw, ph](SDL_Surface* s) {
                                          SDL_Rect dr{0, 0, pw, ph};
                                          return SDL_SoftStretchLinear(from, nullptr, s, &dr) == 0;
                                      }),
                         int64_t(pw) * ph * 4);
    }
    if (tex)
        blit(tex, img, m, alpha, img.fill, d->opaque, 0, nullptr, key);
    else
        blit(own ? nullptr : d->texture, img, m, alpha, img.fill, d->opaque, 0, own, itself);
}

void Renderer::drawUniform(const Image& img, const Affine& m, float alpha) {
    Placement p = place(img, m);
    const float w = img.width * p.sx, h = img.height * p.sy;
    if (w < 0.01f || h < 0.01f) return;
    float reach = std::max(w, h);
    if (p.cx + reach < 0 || p.cy + reach < 0 || p.cx - reach > canvas_.windowW ||
        p.cy - reach > canvas_.windowH)
        return;
    ++drawCalls_;
    flushSdl();
    // The picture's one colour, faded and tinted as a blend of the picture would do it: the
    // same pixels as the picture drawn, with no copy at the drawn size to make and nothing to
    // sample.
    auto div255 = [](uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    SDL_Surface* s = img.data()->surface;
    const uint32_t px = *static_cast<const uint32_t*>(s->pixels);
    const uint32_t ma = to8(alpha * img.fill.a);
    const int a = int(img.data()->opaque ? ma : div255((px >> 24) * ma));
    const int r = int(div255(((px >> 16) & 0xFF) * to8(img.fill.r)));
    const int g = int(div255(((px >> 8) & 0xFF) * to8(img.fill.g)));
    const int b = int(div255((px & 0xFF) * to8(img.fill.b)));
    if (p.angle == 0 && p.flip == SDL_FLIP_NONE) {
        const SDL_Rect box = snapped(p.cx, p.cy, w, h);
        blend::fill(target_, directClip(), {box.x, box.y, box.w, box.h}, r, g, b, a, scratch_);
        return;
    }
    blend::Transform back;
    blend::Box area;
    if (turnedPlacement(img, m, 0, float(s->w), float(s->h), back, area))
        blend::turnedFill(target_, directClip(), float(s->w), float(s->h), back, area, r, g, b, a, scratch_);
}

// Pixel size and outline of letters at a content size and stroke width (0: none).
static std::pair<int, int> letterPixels(float scale, float size, float strokeWidth) {
    return {std::max(1, int(std::lround(size * scale))),
            strokeWidth > 0 ? std::max(1, int(std::lround(strokeWidth * scale))) : 0};
}

void Renderer::warmLetters(const std::string& font, float size, float strokeWidth,
                           const std::string& letters) {
    auto [px, outline] = letterPixels(canvas_.scale, size, strokeWidth);
    for (TTF_Font* f : {openFont(font, px), outline > 0 ? openFont(font, px, outline) : nullptr})
        if (f && !letters.empty())
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, letters.c_str(), SDL_Color{255, 255, 255, 255}))
                SDL_FreeSurface(s);
}

void Renderer::drawText(const Text& t, const Affine& m, float alpha) {
    if (t.text().empty()) return;
    auto [px, outline] = letterPixels(canvas_.scale, t.fontSize(), t.hasStroke() ? t.strokeWidth() : 0);
    // Plain letters are white and tinted when drawn; outlined ones carry both colours.
    // Shared by every text of the same letters, font, size and outline (a screen seen again).
    const Color face = t.hasStroke() ? t.fill : Color{};
    const Color edge = t.hasStroke() ? t.strokeColor() : Color{};
    Hasher h;
    h('T')(px)(outline)(face)(edge);
    h.add(t.font().data(), t.font().size())('|');
    uint64_t key = h.add(t.text().data(), t.text().size()).h;
    SDL_Texture* tex = findShared(key);
    if (!tex) {
        TTF_Font* f = openFont(t.font(), px);
        if (!f) return;
        SDL_Surface* s = nullptr;
        if (outline > 0) {
            const Color& sc = t.strokeColor();
            TTF_Font* edgeFont = openFont(t.font(), px, outline);
            SDL_Surface* back =
                edgeFont ? TTF_RenderUTF8_Blended(edgeFont, t.text().c_str(),
                                                  SDL_Color{to8(sc.r), to8(sc.g), to8(sc.b), to8(sc.a)})
                         : nullptr;
            SDL_Surface* face = TTF_RenderUTF8_Blended(
                f, t.text().c_str(), SDL_Color{to8(t.fill.r), to8(t.fill.g), to8(t.fill.b), 255});
            if (back && face) {
                s = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_Rect at{outline, outline, face->w, face->h};
                SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
                if (s) SDL_BlitSurface(face, nullptr, s, &at);
            }
            if (back) SDL_FreeSurface(back);
            if (face) SDL_FreeSurface(face);
        } else {
            s = TTF_RenderUTF8_Blended(f, t.text().c_str(), SDL_Color{255, 255, 255, 255});
        }
        if (!s) return;
        tex = putShared(key, s, false);
        SDL_FreeSurface(s);
    }
    Color tint = t.hasStroke() ? Color{1, 1, 1, t.fill.a} : t.fill;
    blit(tex, t, m, alpha, tint, false, outline > 0 ? float(outline) / canvas_.scale : 0.0f, nullptr, key);
}

bool Renderer::drawMasked(const DisplayObject& obj, const Affine& m, float alpha) {
    auto& mask = obj.maskData();
    if (!mask) mask = loadMask(obj.maskPath());
    if (!mask) return false;
    const Image* img = obj.kind() == ObjectKind::Image ? static_cast<const Image*>(&obj) : nullptr;
    if (img && (!img->data() || !img->data()->surface)) return true;  // nothing to show
    if (obj.width <= 0 || obj.height <= 0) return true;
    Placement p = place(obj, m);
    int pw = std::max(1, int(std::lround(obj.width * p.sx)));
    int ph = std::max(1, int(std::lround(obj.height * p.sy)));
    if (p.angle == 0) {
        // The size it will be drawn at (see snapped), so the composite needs no stretching.
        SDL_Rect px = snapped(p.cx, p.cy, obj.width * p.sx, obj.height * p.sy);
        pw = px.w;
        ph = px.h;
    }
    const uint64_t src = img ? img->data()->serial : 0;
    uint64_t look = Hasher()('M')(obj.width)(obj.height)(obj.maskScaleX)(obj.maskScaleY)(obj.maskX)(
                        obj.maskY)(obj.fill)(src)(mask->serial)
                        .h;
    uint64_t key = Hasher()(look)(pw)(ph).h;
    auto& c = obj.renderCache();
    // Masking is costly: while the size changes (a slide that scales it) the composite made
    // last is stretched; it is made again at the size the object comes to rest at. Composites
    // are shared by every object of the same look and size.
    const int still = settle(c, pw, ph);
    SDL_Texture* tex = findShared(key);
    if (!tex && still < kSettled && c.key != 0 && c.look == look) tex = findShared(c.key);
    if (!tex) {
        tex = keepShared(
            key,
            paintTexture(
                pw, ph, false,
                [&](SDL_Surface* s) {
                    if (img) {
                        SDL_Surface* is = img->data()->surface;
                        SDL_Rect dr{0, 0, pw, ph};
                        if (SDL_SoftStretchLinear(is, nullptr, s, &dr) != 0)
                            SDL_BlitScaled(is, nullptr, s, &dr);
                    } else {
                        SDL_FillRect(s, nullptr, pack(obj.fill.r, obj.fill.g, obj.fill.b, obj.fill.a));
                    }
                    // Mask in the object's local units: its natural size times the mask
                    // scale, centred on the object and moved by maskX/maskY; white
                    // shows, black and outside hide.
                    float mw = mask->naturalWidth * obj.maskScaleX, mh = mask->naturalHeight * obj.maskScaleY;
                    const Color tint = img ? obj.fill : Color{1, 1, 1, 1};
                    maskComposite(*mask, static_cast<uint32_t*>(s->pixels), s->pitch / 4, pw, ph, obj.width,
                                  obj.height, obj.maskX, obj.maskY, mw, mh, tint);
                    return true;
                }),
            int64_t(pw) * ph * 4);
        if (!tex) return true;
    }
    const bool current = tex == findShared(key);
    if (current) {
        c.key = key;  // the composite to stretch while the size changes
        c.look = look;
    }
    blit(tex, obj, m, alpha, Color{1, 1, 1, 1}, false, 0, nullptr, current ? key : c.key);
    return true;
}

SDL_Surface* Renderer::readPixels() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::savePng(const std::string& path) {
    SDL_Surface* s = readPixels();
    if (!s) return false;
    // Screenshots are opaque pictures of the screen.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) debugLog("screenshot failed: " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
