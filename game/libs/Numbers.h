#pragma once
// The one number formatter and the one number reader of the game. Texts from the server and
// from match texts are read whatever the process locale: the whole text (blanks around it
// allowed, one leading "+" too) must be the number.
#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A finite decimal number, or none.
std::optional<double> ReadNumber(std::string_view text);
// The same, with 0 for anything unreadable.
double NumberOr0(std::string_view text);
// A whole number written in digits within [min, max], or none (a fraction or an overflow is
// none, never a wrapped value).
std::optional<long long> ReadWholeNumber(std::string_view text, long long min = LLONG_MIN,
                                         long long max = LLONG_MAX);

// Whole numbers without a decimal point, others in their shortest form of up to 14 significant
// digits ("3", "2.5", "-12"); minus zero is "0".
std::string NumberText(double v);
// Fame as shown: rating points times ten, rounded down (also used for fame changes). The
// nudge keeps a decimal text such as 2.9 from reading one point short after the
// multiplication. Replies carry figures up to 1e15; anything is held within +-1e17, where ten
// times it is still a whole number.
long long FameFigure(double ratingPoints);
std::string FameText(double ratingPoints);
// One decimal, ties to the even digit as printf rounds the binary value (65.25 reads 65.2);
// withPlus puts "+" before a figure that is not below 0. A figure that rounds to zero shows no
// sign: "0.0", "+0.0".
std::string OneDecimal(double value, bool withPlus = false);

}  // namespace game
