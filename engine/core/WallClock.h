#pragma once
#include <functional>

namespace eng {

// UTC wall-clock time in seconds since the epoch (fractions allowed). Separate from the frame
// clock: energy clocks and countdowns read it. Headless runs and tests replace the source.
double wallClockNow();
void setWallClockSource(std::function<double()> source);  // empty restores the system clock

}  // namespace eng
