#pragma once
#include <string>

namespace eng {

// A plain white square picture, used as a mask that shows just one rectangle of an object
// (a frame of a sheet, the part of a row inside a scroll window). Made once per machine user in
// the temp folder, since masks are pictures loaded by path.
constexpr int kSolidMaskSize = 128;  // large, so cut edges stay crisp when scaled
const std::string& solidMaskPath();

}  // namespace eng
