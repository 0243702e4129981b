#include "engine/display/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Fonts.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
std::string& resDir() {
    static std::string d = ".";
    return d;
}
float gScale = 1;

std::map<std::string, std::shared_ptr<ImageData>>& images() {
    static std::map<std::string, std::shared_ptr<ImageData>> m;
    return m;
}
int64_t gImageBytes = 0;  // decoded pixels held by the cache
unsigned long long gUses = 0;

int64_t bytesOf(const ImageData& d) { return d.surface ? int64_t(d.surface->pitch) * d.surface->h : 0; }

const std::shared_ptr<ImageData>& used(const std::shared_ptr<ImageData>& d) {
    d->lastUse = ++gUses;
    return d;
}
// Path as asked for -> file found for it, so a picture drawn again (a mask each frame) costs no
// look-up on the disk. Forgotten when the folder or the scale changes.
std::map<std::string, std::string>& resolved() {
    static std::map<std::string, std::string> m;
    return m;
}
std::set<std::string>& reportedMissing() {
    static std::set<std::string> s;
    return s;
}

bool fileExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string twoXName(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

struct FontKey {
    std::string path;
    int size;
    int outline;
    bool operator<(const FontKey& o) const {
        if (size != o.size) return size < o.size;
        if (outline != o.outline) return outline < o.outline;
        return path < o.path;
    }
};
// Font files read once into memory: FreeType then reads glyphs without a system call each.
std::map<std::string, std::vector<char>>& fontFiles() {
    static auto* m = new std::map<std::string, std::vector<char>>();
    return *m;
}
// Fonts stay open for the whole run (a few sizes); never destroyed at exit, so the fonts are
// not closed after SDL_ttf has gone.
std::map<FontKey, TTF_Font*>& fonts() {
    static auto* m = new std::map<FontKey, TTF_Font*>();
    return *m;
}
}  // namespace

void setResourceDir(const std::string& dir) {
    resDir() = dir.empty() ? "." : dir;
    resolved().clear();
}
const std::string& resourceDir() { return resDir(); }

std::string resourcePath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return resDir() + "/" + relative;
}

void setDisplayScale(float scale) {
    gScale = scale > 0 ? scale : 1;
    resolved().clear();
}
float displayScale() { return gScale; }

ImageData::~ImageData() {
    if (texture) Renderer::destroyTexture(texture, generation);
    if (surface) SDL_FreeSurface(surface);
}

std::string resolveImageFile(const std::string& path) {
    if (path.empty()) return "";
    if (gScale >= 2) {
        std::string twoX = resourcePath(twoXName(path));
        if (fileExists(twoX)) return twoX;
    }
    std::string plain = resourcePath(path);
    return fileExists(plain) ? plain : "";
}

namespace {
SDL_Surface* decodeFile(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

// Pictures being decoded ahead of their first use, by file; those no screen came to ask for
// are freed at exit. A released one joins the cache once decoded.
struct Pending {
    std::string path;
    std::future<SDL_Surface*> decoding;
    bool released = false;
};
struct Preloads : std::map<std::string, Pending> {
    ~Preloads() {
        for (auto& [file, p] : *this)
            if (SDL_Surface* s = p.decoding.get()) SDL_FreeSurface(s);
    }
};
Preloads& preloads() {
    static Preloads m;
    return m;
}

// Names pictures and masks in the renderer's caches.
unsigned long long nextSerial() {
    static unsigned long long serials = 0;
    return ++serials;
}

// The coverage of a mask file, or null; runs on any thread. Its serial is given when it is taken.
std::shared_ptr<MaskData> decodeMask(const std::string& file) {
    SDL_Surface* s = decodeFile(file);
    if (!s) return nullptr;
    auto m = std::make_shared<MaskData>();
    const float pixelScale = file.find("@2x") != std::string::npos ? 2.0f : 1.0f;
    m->w = s->w;
    m->h = s->h;
    m->naturalWidth = float(s->w) / pixelScale;
    m->naturalHeight = float(s->h) / pixelScale;
    m->coverage.resize(size_t(s->w) * size_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        uint8_t* out = &m->coverage[size_t(y) * size_t(s->w)];
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            unsigned lum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);  // 0..765
            out[x] = Uint8((lum * (p >> 24) + 382) / 765);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return m;
}

// A few dozen mask files in a run, each a quarter of its picture's size: kept for the run, by
// file, with those being decoded ahead.
std::map<std::string, std::shared_ptr<MaskData>>& masks() {
    static std::map<std::string, std::shared_ptr<MaskData>> m;
    return m;
}
std::map<std::string, std::future<std::shared_ptr<MaskData>>>& maskPreloads() {
    static std::map<std::string, std::future<std::shared_ptr<MaskData>>> m;
    return m;
}

// Files whose pictures the cache has let go of.
std::set<std::string>& trimmedFiles() {
    static std::set<std::string> s;
    return s;
}

// The file for a path, remembered.
std::string resolvedFile(const std::string& path) {
    auto known = resolved().find(path);
    if (known != resolved().end()) return known->second;
    std::string file = resolveImageFile(path);
    if (!file.empty()) resolved()[path] = file;
    return file;
}

ImageRecord*& currentRecord() {
    static ImageRecord* r = nullptr;
    return r;
}

// A decoded surface made the cache's picture of the file.
std::shared_ptr<ImageData> admit(const std::string& path, const std::string& file, SDL_Surface* s) {
    // A picture decoded again keeps its serial: the renderer's copies of it stay good.
    static std::map<std::string, unsigned long long> serials;
    unsigned long long& serial = serials[file];
    if (!serial) serial = nextSerial();
    auto d = std::make_shared<ImageData>();
    d->serial = serial;
    d->requested = path;
    d->file = file;
    d->surface = s;
    d->pixelScale = file.find("@2x") != std::string::npos ? 2.0f : 1.0f;
    d->naturalWidth = float(s->w) / d->pixelScale;
    d->naturalHeight = float(s->h) / d->pixelScale;
    bool opaque = true, uniform = true;
    SDL_LockSurface(s);
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h && (opaque || uniform); ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            opaque = opaque && (row[x] >> 24) == 0xFF;
            uniform = uniform && row[x] == first;
        }
    }
    SDL_UnlockSurface(s);
    d->opaque = opaque;
    d->uniform = uniform;
    d->decodedAgain = trimmedFiles().count(file) > 0;
    images()[file] = d;
    gImageBytes += bytesOf(*d);
    resolved()[path] = file;
    return d;
}

// Released decodings that are done join the cache, as the least recently asked for.
void adoptReleased() {
    for (auto it = preloads().begin(); it != preloads().end();) {
        Pending& p = it->second;
        if (!p.released || p.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        if (SDL_Surface* s = p.decoding.get()) {
            auto d = admit(p.path, it->first, s);
            d->lastUse = 0;
            d->decodedAgain = false;
        }
        it = preloads().erase(it);
    }
}
}  // namespace

ImageRecord::ImageRecord() : outer_(currentRecord()) { currentRecord() = this; }
ImageRecord::~ImageRecord() { currentRecord() = outer_; }
void ImageRecord::add(const std::string& path) {
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
    if (outer_) outer_->add(path);
}

bool preloadImage(const std::string& path) {
    std::string file = resolveImageFile(path);
    if (file.empty() || images().count(file) || preloads().count(file)) return false;
    preloads()[file] = Pending{path, std::async(std::launch::async, [file] { return decodeFile(file); })};
    return true;
}

void releasePreload(const std::string& path) {
    auto it = preloads().find(resolvedFile(path));
    if (it != preloads().end()) it->second.released = true;
}

bool imagePreloading(const std::string& path) {
    std::string file = resolveImageFile(path);
    return !file.empty() && preloads().count(file) > 0;
}

std::shared_ptr<ImageData> loadImage(const std::string& path) {
    if (ImageRecord* r = currentRecord()) r->add(path);
    auto known = resolved().find(path);
    if (known != resolved().end()) {
        auto hit = images().find(known->second);
        if (hit != images().end()) return used(hit->second);
    }
    std::string file = resolveImageFile(path);
    if (file.empty()) {
        if (reportedMissing().insert(path).second) debugLog("image missing: " + path);
        return nullptr;
    }
    auto& cache = images();
    auto it = cache.find(file);
    if (it != cache.end()) {
        resolved()[path] = file;
        return used(it->second);
    }

    SDL_Surface* s = nullptr;
    if (auto early = preloads().find(file); early != preloads().end()) {
        s = early->second.decoding.get();
        preloads().erase(early);
    } else {
        s = decodeFile(file);
    }
    if (!s) {
        if (reportedMissing().insert(path).second)
            debugLog("image unreadable: " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return used(admit(path, file, s));
}

void preloadMask(const std::string& path) {
    std::string file = resolvedFile(path);
    if (file.empty() || masks().count(file) || maskPreloads().count(file)) return;
    maskPreloads()[file] = std::async(std::launch::async, [file] { return decodeMask(file); });
}

std::shared_ptr<MaskData> loadMask(const std::string& path) {
    std::string file = resolvedFile(path);
    if (file.empty()) {
        if (reportedMissing().insert(path).second) debugLog("mask missing: " + path);
        return nullptr;
    }
    auto known = masks().find(file);
    if (known != masks().end()) return known->second;
    std::shared_ptr<MaskData> m;
    if (auto early = maskPreloads().find(file); early != maskPreloads().end()) {
        m = early->second.get();
        maskPreloads().erase(early);
    } else {
        m = decodeMask(file);
    }
    if (m)
        m->serial = nextSerial();
    else if (reportedMissing().insert(path).second)
        debugLog("mask unreadable: " + path + ": " + IMG_GetError());
    masks()[file] = m;  // an unreadable file is not read again each frame
    return m;
}

void trimImageCache(int64_t keepBytes) {
    adoptReleased();
    if (gImageBytes <= keepBytes) return;
    // Pictures no object shows, the least recently asked for first; but a picture already let go
    // once and decoded again (the hub's, between the other screens) goes only after those that
    // were not, or a round through a few screens would decode it every time.
    std::vector<std::tuple<bool, unsigned long long, std::string>> unused;
    for (auto& [file, d] : images())
        if (d.use_count() == 1) unused.emplace_back(d->decodedAgain, d->lastUse, file);
    std::sort(unused.begin(), unused.end());
    for (auto& [again, use, file] : unused) {
        if (gImageBytes <= keepBytes) break;
        auto it = images().find(file);
        gImageBytes -= bytesOf(*it->second);
        trimmedFiles().insert(file);
        images().erase(it);
    }
}

size_t imageCacheSize() { return images().size(); }
int64_t imageCacheBytes() { return gImageBytes; }

// ---- fonts

std::string fontPath(const std::string& font) {
    if (font.empty() || font == "Lato-Bold") return "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
    if (font.find('/') != std::string::npos) return font;
    return "/usr/share/fonts/truetype/lato/" + font + ".ttf";
}

// Font at a pixel size (and outline), opened once and kept (a handful in a run). Outlined
// letters get a font of their own: changing a font's outline empties its glyph cache.
TTF_Font* openFont(const std::string& font, int px, int outline) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    if (px < 1) px = 1;
    if (outline < 0) outline = 0;
    FontKey key{fontPath(font), px, outline};
    auto& m = fonts();
    auto it = m.find(key);
    if (it != m.end()) return it->second;
    TTF_Font* f = nullptr;
    auto& files = fontFiles();
    auto file = files.find(key.path);
    if (file == files.end()) {
        std::vector<char> bytes;
        if (SDL_RWops* in = SDL_RWFromFile(key.path.c_str(), "rb")) {
            Sint64 n = SDL_RWsize(in);
            if (n > 0) {
                bytes.resize(size_t(n));
                if (SDL_RWread(in, bytes.data(), 1, size_t(n)) != size_t(n)) bytes.clear();
            }
            SDL_RWclose(in);
        }
        file = files.emplace(key.path, std::move(bytes)).first;
    }
    if (!file->second.empty())
        f = TTF_OpenFontRW(SDL_RWFromConstMem(file->second.data(), int(file->second.size())), 1, px);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (!f) {
        debugLog("font missing: " + font);
        if (font != "Lato-Bold") f = openFont("Lato-Bold", px, outline);
    }
    m[key] = f;
    return f;
}

void closeFonts() {
    for (auto& [k, f] : fonts())
        if (f) TTF_CloseFont(f);
    fonts().clear();
}

TextSize measureText(const std::string& font, float size, const std::string& text) {
    TTF_Font* f = openFont(font, int(std::lround(size)));
    if (!f) return {0, 0};
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        w = 0;
        h = TTF_FontHeight(f);
    }
    return {float(w), float(h)};
}

}  // namespace eng
