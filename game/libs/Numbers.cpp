/*
 * Turns text into numbers and numbers into display text. Both readers trim through digitsOf, parse
 * with std::from_chars and give none unless the whole trimmed text was used up. No state is kept,
 * so calls may come in any order.
 */
#include "game/libs/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view digitsOf(std::string_view t) {
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    // std::from_chars refuses a leading "+", so it goes here.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    return t;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
    const std::string_view t = digitsOf(text);
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts "inf" and "nan", which the finite test turns away; the end test
    // refuses "12abc".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

double NumberOr0(std::string_view text) { return ReadNumber(text).value_or(0); }

std::optional<long long> ReadWholeNumber(std::string_view text, long long min, long long max) {
    const std::string_view t = digitsOf(text);
    if (t.empty()) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || v < min || v > max) return std::nullopt;
    return v;
}

std::string NumberText(double v) {
    if (v == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

long long FameFigure(double ratingPoints) {
    // Must come first: clamp passes NaN through, and casting it to an integer is undefined.
    if (std::isnan(ratingPoints)) return 0;
    // floor goes down for losses too: -0.05 gives -0.5, then -1.
    return (long long)std::floor(std::clamp(ratingPoints, -1e17, 1e17) * 10 + 1e-9);
}

std::string FameText(double ratingPoints) { return std::to_string(FameFigure(ratingPoints)); }

std::string OneDecimal(double value, bool withPlus) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string s = buf;
    // Before the plus test, so -0.04 with withPlus ends as "+0.0".
    if (s == "-0.0") s = "0.0";
    if (withPlus && s[0] != '-') s = "+" + s;
    return s;
}

}  // namespace game
