#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {
// Font at a pixel size, outlined by that many pixels, opened once per process and kept.
TTF_Font* openFont(const std::string& font, int pixelSize, int outline = 0);
void closeFonts();
}  // namespace eng
