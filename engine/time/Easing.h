#pragma once

namespace eng {

// An easing maps progress 0..1 to eased progress (0 at the start, 1 at the end).
using Easing = double (*)(double t);

namespace easing {
double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inBack(double t);
double outBack(double t);
double outBounce(double t);
double outElastic(double t);
}  // namespace easing

}  // namespace eng
