/*
 * Forwards readiness questions and the first-frame notice to installed hooks; without a ready
 * hook, every library counts as ready.
 */
#include "engine/platform/Libraries.h"

namespace eng {

namespace {
LibraryLoader gLoader;
}

void setLibraryLoader(LibraryLoader loader) { gLoader = loader; }

bool libraryReady(Library which) { return !gLoader.ready || gLoader.ready(which); }

void firstFrameShown() {
    if (gLoader.firstFrameShown) gLoader.firstFrameShown();
}

}  // namespace eng
