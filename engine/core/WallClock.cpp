/*
 * Returns the replacement source's time if one is set, else the system clock's: 1500 ms after the
 * epoch reads as 1.5.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace eng {
namespace {
std::function<double()>& source() {
    static std::function<double()> s;
    return s;
}
}  // namespace

double wallClockNow() {
    if (source()) return source()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setWallClockSource(std::function<double()> s) { source() = std::move(s); }

}  // namespace eng
