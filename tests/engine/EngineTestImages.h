#pragma once
// Small image files made on the fly for engine tests.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace enginetest {

inline std::string tempResDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("grapple-engine-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "images");
    return dir.string();
}

// Writes a w x h PNG whose pixel colour is given by fn(x, y) as 0xAARRGGBB.
inline bool writePng(const std::string& path, int w, int h, const std::function<Uint32(int, int)>& fn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = fn(x, y);
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline bool writeSolidPng(const std::string& path, int w, int h, Uint32 argb) {
    return writePng(path, w, h, [argb](int, int) { return argb; });
}

// Pixel of a surface as 0xAARRGGBB (surface in ARGB8888).
inline Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

inline int red(Uint32 p) { return int((p >> 16) & 0xFF); }
inline int green(Uint32 p) { return int((p >> 8) & 0xFF); }
inline int blue(Uint32 p) { return int(p & 0xFF); }

}  // namespace enginetest
