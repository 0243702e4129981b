// Converts a PNG into a JPEG (the ring picture ships as a JPEG): png2jpg IN.png OUT.jpg [QUALITY]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.jpg [QUALITY]\n", argv[0]);
        return 2;
    }
    int quality = argc > 3 ? std::atoi(argv[3]) : 90;
    if (quality < 1 || quality > 100) quality = 90;
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) !=
        (IMG_INIT_PNG | IMG_INIT_JPG)) {
        std::fprintf(stderr, "png2jpg: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* in = IMG_Load(argv[1]);
    if (!in) {
        std::fprintf(stderr, "png2jpg: cannot read %s: %s\n", argv[1], IMG_GetError());
        IMG_Quit();
        return 1;
    }
    // JPEG has no alpha: flatten onto black so transparent corners cannot turn to noise.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, in->w, in->h, 24, SDL_PIXELFORMAT_RGB24);
    int rc = 1;
    if (rgb && SDL_FillRect(rgb, nullptr, 0) == 0 && SDL_BlitSurface(in, nullptr, rgb, nullptr) == 0 &&
        IMG_SaveJPG(rgb, argv[2], quality) == 0) {
        rc = 0;
    } else {
        std::fprintf(stderr, "png2jpg: cannot write %s: %s\n", argv[2], IMG_GetError());
    }
    if (rgb) SDL_FreeSurface(rgb);
    SDL_FreeSurface(in);
    IMG_Quit();
    return rc;
}
