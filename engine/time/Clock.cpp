/*
 * Accumulates time from positive steps; NaN fails the test, like zero.
 */
#include "engine/time/Clock.h"

namespace eng {

double Clock::advance(double ms) {
    if (!(ms > 0)) return 0;
    now_ += ms;
    return ms;
}

}  // namespace eng
