#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// Folder that "images/...", "sounds/..." and "gfx_particles/..." paths are relative to.
void setResourceDir(const std::string& dir);
const std::string& resourceDir();
// Full path of a resource (an absolute path is kept as it is).
std::string resourcePath(const std::string& relative);

// Content-to-pixel scale of the display; "@2x" images are chosen from 2 up.
void setDisplayScale(float scale);
float displayScale();

// Decoded image shared by every Image object of one file.
struct ImageData {
    std::string requested;                      // path as the game asked for it
    std::string file;                           // file actually loaded ("@2x" twin or the plain one)
    SDL_Surface* surface = nullptr;             // ARGB8888, owned
    float pixelScale = 1;                       // 2 for "@2x" files: pixels per content unit
    float naturalWidth = 0, naturalHeight = 0;  // content units
    bool opaque = false;                        // no transparent pixel: drawn without blending
    bool uniform = false;                       // every pixel the same: a fill at any size
    unsigned long long serial = 0;              // names the file's picture in caches, decoded again too
    unsigned long long lastUse = 0;             // when it was last asked for (cache order)
    bool decodedAgain = false;                  // decoded after the cache had let it go
    SDL_Texture* texture = nullptr;             // renderer's, valid while generation matches
    unsigned long long generation = 0;
    ~ImageData();
};

// A mask picture reduced to what masking reads: its coverage (luminance times alpha, 0..255)
// per pixel, a quarter of the decoded picture's size. The picture itself is not kept.
struct MaskData {
    int w = 0, h = 0;
    float naturalWidth = 0, naturalHeight = 0;  // content units
    unsigned long long serial = 0;              // unique in the run
    std::vector<uint8_t> coverage;              // w * h
};
// Loads (once) and returns the mask, or null when the file is missing or unreadable; waits for
// it if it is being decoded ahead.
std::shared_ptr<MaskData> loadMask(const std::string& path);
// Starts decoding the mask on a thread of its own, so that the frame that first draws it finds
// it ready.
void preloadMask(const std::string& path);

// Loads (once) and returns the image, or null when the file is missing or unreadable (the
// failure is logged once per path).
std::shared_ptr<ImageData> loadImage(const std::string& path);
// Starts decoding the picture on a thread of its own (the start-up, while the window is made);
// its first loadImage takes the result. False when nothing was started (no such file, already
// decoded or being decoded).
bool preloadImage(const std::string& path);
// A decoding started ahead that nothing may come to ask for: once done, its picture joins the
// cache as one that no object shows, and is let go like any other.
void releasePreload(const std::string& path);
// The paths loadImage is asked for while a record lives, each once, in the order first asked.
class ImageRecord {
  public:
    ImageRecord();
    ~ImageRecord();
    ImageRecord(const ImageRecord&) = delete;
    ImageRecord& operator=(const ImageRecord&) = delete;
    const std::vector<std::string>& paths() const { return paths_; }
    void add(const std::string& path);

  private:
    std::vector<std::string> paths_;
    ImageRecord* outer_;
};
// Whether a decoding started by preloadImage waits for the path's first load.
bool imagePreloading(const std::string& path);
// The file that would be loaded for the path at the current display scale, or "" if none.
std::string resolveImageFile(const std::string& path);
// Drops decoded images that no object uses any more, the least recently asked for first (those
// decoded again after being dropped once last), until the cache holds at most keepBytes of
// pixels (or only pictures in use). What stays is what screens share (the backgrounds), what
// keeps coming back (the hub's) and what was shown last, ready for the next screen.
void trimImageCache(int64_t keepBytes = 0);
size_t imageCacheSize();
int64_t imageCacheBytes();

}  // namespace eng
