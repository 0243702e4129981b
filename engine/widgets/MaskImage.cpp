/*
 * Supplies the path of an opaque white PNG in the temp folder, drawing it with SDL on first use if
 * it is not there yet.
 */
#include "engine/widgets/MaskImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {

// The static runs its initialiser once per process, so a failed write is not tried again. The path
// is returned even then, and callers may get one with no file behind it.
const std::string& solidMaskPath() {
    static const std::string path = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec);
        if (ec) dir = ".";
        std::string file = (dir / ("grapple-solid-mask-" + std::to_string(::getuid()) + ".png")).string();
        // An existing file is taken as it is, without reading its size or contents.
        if (fs::exists(file, ec)) return file;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSolidMaskSize, kSolidMaskSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return file;
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        // Written beside and renamed into place, so a reader never sees half a file.
        std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
        if (IMG_SavePNG(s, tmp.c_str()) != 0 || std::rename(tmp.c_str(), file.c_str()) != 0) {
            debugLog("Widgets: cannot write the mask picture " + file);
            std::remove(tmp.c_str());
        }
        SDL_FreeSurface(s);
        return file;
    }();
    return path;
}

}  // namespace eng
