// The one number reader and formatter: what every screen and decoder agrees a number is.
#include "game/libs/Numbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(Numbers, ReadingTakesTheWholeTextOnly) {
    const struct {
        const char* text;
        // Empty braces in a row mean an empty optional, so a refused text is told apart from a
        // text that reads as 0.
        std::optional<double> number;
        std::optional<long long> whole;
    } cases[] = {
        {"42", 42, 42},
        {" 42\t", 42, 42},
        {"+7", 7, 7},
        {"-3", -3, -3},
        {"2.5", 2.5, {}},
        {"1e3", 1000, {}},
        {"", {}, {}},
        {"  ", {}, {}},
        {"+", {}, {}},
        {"++1", {}, {}},
        {"12abc", {}, {}},
        {"1,5", {}, {}},
        {"nan", {}, {}},
        {"inf", {}, {}},
        {"4e51", 4e51, {}},
        {"99999999999999999999", 1e20, {}},  // too big for a whole number: none, never wrapped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::ReadNumber(c.text), c.number) << '"' << c.text << '"';
        // The whole number reader goes by the spelling as well as the value: "1e3" reads as 1000
        // above but is refused here.
        EXPECT_EQ(game::ReadWholeNumber(c.text), c.whole) << '"' << c.text << '"';
    }
    EXPECT_EQ(game::NumberOr0("x"), 0);
    // Both bounds belong to the range: with 1 to 10, 10 passes, while 11 gives nothing instead of
    // being cut to 10.
    EXPECT_EQ(game::ReadWholeNumber("11", 1, 10), std::nullopt);
    EXPECT_EQ(game::ReadWholeNumber("10", 1, 10), 10);
}

TEST(Numbers, FormattingIsShortAndNeverMinusZero) {
    EXPECT_EQ(game::NumberText(3), "3");
    EXPECT_EQ(game::NumberText(2.5), "2.5");
    EXPECT_EQ(game::NumberText(-12), "-12");
    EXPECT_EQ(game::NumberText(-0.0), "0");
    EXPECT_EQ(game::NumberText(1234567), "1234567");
    // In binary the sum is 0.30000000000000004, so the text must be rounded, yet 1234567 above has
    // to keep all seven digits.
    EXPECT_EQ(game::NumberText(0.1 + 0.2), "0.3");
}

TEST(Numbers, OneDecimalRoundsLikePrintfAndShowsNoSignOnZero) {
    const struct {
        double value;
        const char* plain;
        const char* withPlus;
    } cases[] = {
        {65.5, "65.5", "+65.5"},   {65.25, "65.2", "+65.2"},
        {58.333, "58.3", "+58.3"}, {-5, "-5.0", "-5.0"},
        {0, "0.0", "+0.0"},        {-0.0, "0.0", "+0.0"},
        {-0.04, "0.0", "+0.0"},    {-0.06, "-0.1", "-0.1"},
        {0.05, "0.1", "+0.1"},     {1e15, "1000000000000000.0", "+1000000000000000.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::OneDecimal(c.value), c.plain) << c.value;
        // The sign is chosen after rounding: -0.04 rounds to zero and so takes a plus, while -0.06
        // becomes -0.1 and keeps its minus.
        EXPECT_EQ(game::OneDecimal(c.value, true), c.withPlus) << c.value;
    }
}

TEST(Numbers, FameIsTenTimesTheRatingRoundedDown) {
    EXPECT_EQ(game::FameText(12.34), "123");
    EXPECT_EQ(game::FameText(0.29), "2");
    EXPECT_EQ(game::FameText(0.7 + 0.1), "8");  // 7.999999999999999 in binary
    // Ten times -0.05 is -0.5, and down means towards minus infinity, so the answer is -1 and not
    // 0.
    EXPECT_EQ(game::FameText(-0.05), "-1");
    EXPECT_EQ(game::FameText(1e15), "10000000000000000");
}

}  // namespace
