/*
 * Fits the canvas by the tighter axis and splits the surplus evenly: a 1280 x 960 window gets
 * scale 1 and x from -320 to 960.
 */
#include "engine/render/Canvas.h"

#include <algorithm>

namespace eng {

Canvas Canvas::forWindow(int w, int h) {
    Canvas c;
    c.windowW = std::max(1, w);
    c.windowH = std::max(1, h);
    c.scale = std::min(float(c.windowW) / kWidth, float(c.windowH) / kHeight);
    float visW = float(c.windowW) / c.scale, visH = float(c.windowH) / c.scale;
    c.xMin = -(visW - kWidth) / 2;
    c.yMin = -(visH - kHeight) / 2;
    c.xMax = kWidth - c.xMin;
    c.yMax = kHeight - c.yMin;
    return c;
}

}  // namespace eng
