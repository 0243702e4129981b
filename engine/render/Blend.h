#pragma once
#include <cstdint>
#include <vector>

namespace eng::blend {

// Software compositing into a 32-bit xRGB surface (alpha in the top byte, then red, green,
// blue), the hot path of the software renderer: straight-alpha sources blended "over" with a
// constant alpha and colour modulation, scaled nearest-neighbour when the sizes differ. The
// destination stays opaque.
struct Pixels {
    uint32_t* data = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Modulation {
    int alpha = 255;  // 0..255
    int r = 255, g = 255, b = 255;
    bool tinted() const { return r != 255 || g != 255 || b != 255; }
};

// Draws src stretched onto the box `to`, limited to clip. opaqueSource: the source's alpha
// bytes are ignored (xRGB pictures). rows: scratch space kept by the caller between calls.
void image(const Pixels& dst, const Box& clip, const Pixels& src, const Box& to, const Modulation& mod,
           bool opaqueSource, std::vector<uint32_t>& scratch);

// x' = a x + c y + tx; y' = b x + d y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Draws src turned, flipped or sheared: toSource maps a screen position to source pixels,
// area bounds the screen pixels it may cover. Nearest sampling.
void transformed(const Pixels& dst, const Box& clip, const Pixels& src, const Transform& toSource,
                 const Box& area, const Modulation& mod, bool opaqueSource, std::vector<uint32_t>& scratch);

// What transformed would blend of src onto the box area, as a picture of that box: the source
// pixels it samples (with a full alpha for an opaque source) and clear pixels where it draws
// nothing. Blended straight over the same box, it draws what transformed draws.
void turnedSample(const Pixels& out, const Pixels& src, const Transform& toSource, const Box& area,
                  bool opaqueSource);

// Fills with one colour at alpha (0..255) the pixels that toSource sends inside a w x h box:
// what transformed draws of a picture of that one colour.
void turnedFill(const Pixels& dst, const Box& clip, float w, float h, const Transform& toSource,
                const Box& area, int r, int g, int b, int alpha, std::vector<uint32_t>& scratch);

// Fills the box with one colour at alpha (0..255), limited to clip.
void fill(const Pixels& dst, const Box& clip, const Box& box, int r, int g, int b, int alpha,
          std::vector<uint32_t>& scratch);

}  // namespace eng::blend
