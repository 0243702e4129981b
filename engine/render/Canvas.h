#pragma once

namespace eng {

// The 640 x 960 content canvas letterboxed into a window of any size: the whole canvas stays
// visible and the surplus shows as margins, which xMin..xMax / yMin..yMax take in.
struct Canvas {
    static constexpr float kWidth = 640, kHeight = 960;
    int windowW = 640, windowH = 960;  // pixels
    float scale = 1;                   // pixels per content unit
    float xMin = 0, yMin = 0, xMax = kWidth, yMax = kHeight;

    static Canvas forWindow(int w, int h);
    // Pixel position of a content point.
    float toPixelX(float x) const { return (x - xMin) * scale; }
    float toPixelY(float y) const { return (y - yMin) * scale; }
    float toContentX(float px) const { return px / scale + xMin; }
    float toContentY(float py) const { return py / scale + yMin; }
};

}  // namespace eng
