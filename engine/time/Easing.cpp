/*
 * Stateless curves from progress to eased progress. Progress is not clamped: only the exponential
 * and elastic curves test for the ends, and the back and elastic curves leave 0..1 on the way.
 */
#include "engine/time/Easing.h"

#include <cmath>

namespace eng::easing {

static constexpr double kPi = 3.14159265358979323846;

double linear(double t) { return t; }
double inQuad(double t) { return t * t; }
double outQuad(double t) { return t * (2 - t); }
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) {
    double u = t - 1;
    return u * u * u + 1;
}
double inOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
// Without the test, t = 0 would give 2^-10, about 0.001, instead of 0.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double inOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double inSine(double t) { return 1 - std::cos(t * kPi / 2); }
double outSine(double t) { return std::sin(t * kPi / 2); }
double inOutSine(double t) { return -(std::cos(kPi * t) - 1) / 2; }
// Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
double inBack(double t) {
    const double s = 1.70158;
    return t * t * ((s + 1) * t - s);
}
double outBack(double t) {
    const double s = 1.70158;
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double outBounce(double t) {
    // n equals d * d, so the first arc reaches 1 at t = 1 / d. Each later arc is shifted and
    // raised to start and end at 1: at t = 2 / d, 0.25 + 0.75 = 1.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double outElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
}

}  // namespace eng::easing
