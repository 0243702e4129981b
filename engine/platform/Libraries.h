#pragma once

namespace eng {

// The libraries behind fonts, pictures, the web client and sound. An executable may load them
// after launch (the game does: LateLibraries.h); code that must never wait for one asks here
// first. Where they are linked, as in tests and tools, every one is always ready.
enum class Library { Images, Fonts, Web, Sound };

// Whether the library's functions can be called now without waiting for it to load.
bool libraryReady(Library which);

// The first frame is on the screen: a loader may go on to the libraries it did not need.
void firstFrameShown();

struct LibraryLoader {
    bool (*ready)(Library) = nullptr;
    void (*firstFrameShown)() = nullptr;
};
// Installed by the executable that loads late, before anything asks.
void setLibraryLoader(LibraryLoader loader);

}  // namespace eng
