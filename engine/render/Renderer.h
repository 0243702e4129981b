#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/display/DisplayObject.h"
#include "engine/render/Canvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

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
    // Clears and draws the tree (no present).
    void draw(const DisplayObject& root);
    // The last drawn frame as a surface (caller frees), or null.
    SDL_Surface* readPixels();
    bool savePng(const std::string& path);

    // Counters for benchmarks and leak checks.
    static uint64_t generation();   // id of the live renderer's textures
    static int64_t textureBytes();  // bytes of live textures made by the renderer
    static int64_t textureCount();
    int drawCalls() const { return drawCalls_; }

    // Texture bookkeeping used by the caches (internal).
    SDL_Texture* makeTexture(SDL_Surface* surface, bool opaque = false);
    static void destroyTexture(SDL_Texture* texture, uint64_t generation);

  private:
    void drawObject(const DisplayObject& obj, const Affine& parent, float parentAlpha);
    void drawRect(const Rect& r, const Affine& m, float alpha);
    void drawImage(const Image& img, const Affine& m, float alpha);
    void drawText(const Text& t, const Affine& m, float alpha);
    bool drawMasked(const DisplayObject& obj, const Affine& m, float alpha);
    bool outsideClip(const DisplayObject& obj, const Affine& m) const;
    void blit(SDL_Texture* tex, const DisplayObject& obj, const Affine& m, float alpha, const Color& tint,
              bool opaque, float padUnits = 0);

    SDL_Renderer* sdl_;
    Canvas canvas_;
    Color clear_{0, 0, 0, 1};
    int drawCalls_ = 0;
    bool clipping_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    uint64_t gen_;
};

}  // namespace eng
