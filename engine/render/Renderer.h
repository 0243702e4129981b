#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/render/Blend.h"
#include "engine/render/Canvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

// Draws a display tree with an SDL renderer. Images, texts, rounded rectangles and masked
// objects are cached as textures; nothing is rasterised again while it stays unchanged.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* sdl);  // does not take ownership
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setCanvas(const Canvas& canvas) { canvas_ = canvas; }
    const Canvas& canvas() const { return canvas_; }
    SDL_Renderer* sdl() const { return sdl_; }

    void setClearColor(const Color& c) { clear_ = c; }
    // With SDL's software renderer, unrotated pictures and fills are composited straight into
    // its target (the surface, or the window's surface) instead of through SDL's generic
    // blitters, which are several times slower for faded, tinted or scaled pictures. No effect
    // with another SDL renderer.
    void enableDirect(SDL_Surface* surface, SDL_Window* window);
    bool direct() const { return direct_; }
    // Clears and draws the tree (no present).
    void draw(const DisplayObject& root);
    // Rasterises letters of a font at a size (and outline, 0 for none) into the font's glyph
    // cache, so that the first texts drawn with them cost only their blending (no letters: the
    // fonts are only opened).
    void warmLetters(const std::string& font, float size, float strokeWidth, const std::string& letters);
    // The last drawn frame as a surface (caller frees), or null.
    SDL_Surface* readPixels();
    bool savePng(const std::string& path);

    // Counters for benchmarks and leak checks.
    static uint64_t generation();   // id of the live renderer's textures
    static int64_t textureBytes();  // bytes of live textures made by the renderer
    static int64_t textureCount();
    int drawCalls() const { return drawCalls_; }
    // Texts, rounded boxes, masked composites and pictures copied at a drawn size are kept by
    // what they show, shared by every object showing the same, and the least recently drawn
    // are dropped beyond this many bytes.
    void setSharedBudget(int64_t bytes) { sharedBudget_ = bytes; }
    int64_t sharedBytes() const { return sharedBytes_; }

    // Texture bookkeeping used by the caches (internal).
    SDL_Texture* makeTexture(SDL_Surface* surface, bool opaque = false);
    static void destroyTexture(SDL_Texture* texture, uint64_t generation);

  private:
    void drawObject(const DisplayObject& obj, const Affine& parent, float parentAlpha);
    void drawRect(const Rect& r, const Affine& m, float alpha);
    void drawImage(const Image& img, const Affine& m, float alpha);
    void drawText(const Text& t, const Affine& m, float alpha);
    // A picture of one colour on the direct path: a fill of where it lies.
    void drawUniform(const Image& img, const Affine& m, float alpha);
    bool drawMasked(const DisplayObject& obj, const Affine& m, float alpha);
    bool outsideClip(const DisplayObject& obj, const Affine& m) const;
    // content names what tex or surface shows (0: unnamed), so that a turned draw of it can be kept.
    void blit(SDL_Texture* tex, const DisplayObject& obj, const Affine& m, float alpha, const Color& tint,
              bool opaque, float padUnits = 0, SDL_Surface* surface = nullptr, uint64_t content = 0);
    // The direct path (see enableDirect), from a texture's pixels or a picture's own.
    void directBlit(const blend::Pixels& src, const blend::Box& to, float alpha, const Color& tint,
                    bool opaque);
    void directTurned(const blend::Pixels& src, const DisplayObject& obj, const Affine& m, float padUnits,
                      float alpha, const Color& tint, bool opaque, uint64_t content);
    // The texture's pixels for reading in place (software textures only); unlock after.
    bool lockPixels(SDL_Texture* tex, blend::Pixels& out, bool& opaque);
    bool directFill(float x, float y, float w, float h, const Color& color, float alpha);
    blend::Box directClip() const;
    // SDL's own draws are queued; they must land before the direct path touches the pixels.
    void sdlDrew() { sdlQueued_ = true; }
    void flushSdl();
    // Whether a new copy of a picture at its drawn size, pw x ph pixels, may be made in this
    // frame; a picture not copied now is drawn scaled and copied a frame later.
    bool affordCopy(int pw, int ph);
    // The topmost cover that may freeze what lies beneath it (see DisplayObject::isCover).
    void findCover(const DisplayObject& obj, const Affine& parent, float parentAlpha, bool clipped);
    void freezeBeneath(const DisplayObject& cover);
    void restoreBeneath();
    SDL_Texture* findShared(uint64_t key);
    SDL_Texture* putShared(uint64_t key, SDL_Surface* surface, bool opaque);
    SDL_Texture* keepShared(uint64_t key, SDL_Texture* texture, int64_t bytes);
    // A new w x h texture whose pixels paint writes through an ARGB8888 surface (false: none).
    // On the direct path it paints the texture's own pixels, with no surface to copy.
    SDL_Texture* paintTexture(int w, int h, bool opaque, const std::function<bool(SDL_Surface*)>& paint);
    void trimShared();

    SDL_Renderer* sdl_;
    Canvas canvas_;
    Color clear_{0, 0, 0, 1};
    int drawCalls_ = 0;
    int64_t copyPixelsLeft_ = 0;  // this frame's budget of new copies
    bool clipping_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    uint64_t gen_;
    bool direct_ = false;
    SDL_Surface* directSurface_ = nullptr;
    SDL_Window* directWindow_ = nullptr;
    blend::Pixels target_;  // valid during draw() on the direct path
    bool sdlQueued_ = false;
    std::vector<uint32_t> scratch_;
    // Covers: the one found this frame, its parents, and the picture beneath the last one.
    enum class CoverMode { None, Capture, Skip };
    CoverMode coverMode_ = CoverMode::None;
    const DisplayObject* cover_ = nullptr;
    uint64_t coverLook_ = 0;
    std::vector<const DisplayObject*> coverPath_, searchPath_;
    std::vector<uint32_t> frozen_;
    uint64_t frozenTag_ = 0, frozenLook_ = 0, nextFrozenTag_ = 0;
    int frozenW_ = 0, frozenH_ = 0;
    struct Shared {
        SDL_Texture* texture = nullptr;
        int64_t bytes = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<uint64_t, Shared> shared_;
    int64_t sharedBytes_ = 0;
    int64_t sharedBudget_ = int64_t(8) << 20;
    uint64_t frame_ = 0;
};

}  // namespace eng
