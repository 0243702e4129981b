/*
 * Checks the text and time helpers on fixed inputs: splitting, trimming, wrapping by measured
 * width, reading timestamps as UTC seconds, wording durations and working out a tournament's
 * state. The wrapping tests mostly pass in a measure of fixed width, so their break points do not
 * depend on a font. The tournament tests pass the present time as a text, so no result hangs on
 * the clock. Two tests change state shared by the whole process, the installed text measure and
 * the TZ variable, and each must undo its change before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <type_traits>

#include "game/libs/UtilityFunctions.h"

using namespace game;
using Lines = std::vector<std::string>;

namespace {

// Every character 10 units wide, so wrap points are easy to work out by hand.
double tenPerChar(const std::string& text, const std::string&, double) { return 10.0 * text.size(); }

// Font and size have no effect on tenPerChar, so the limit is simply ten times a number of
// characters. A line must stay below the limit: 80 has room for seven characters, not eight.
Lines wrap(const std::string& text, double maxWidth) {
    return TextToLines(text, "Lato-Bold", 24, maxWidth, tenPerChar);
}

}  // namespace

TEST(Split, PiecesAndEmptyPieces) {
    // Each separator found makes one more piece, and empty pieces are kept: "a," gives two and an
    // empty text gives one empty piece. A separator of several characters must match as a whole,
    // so a lone "\n" does not cut where "\r\n" is asked for.
    struct Case {
        std::string text, sep;
        Lines want;
    } cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {"x~,~y~,~", "~,~", {"x", "y", ""}},
        {"l1\r\nl2\r\n", "\r\n", {"l1", "l2", ""}},
        {"l1\nl2", "\r\n", {"l1\nl2"}},
        {"a  b", " ", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.text, c.sep), c.want) << '"' << c.text << '"';
}

// An empty separator is found at any position and never moves the search forward, so it needs a
// case of its own: the text comes back whole.
TEST(Split, EmptySeparatorDoesNotLoop) { EXPECT_EQ(split("abc", ""), Lines{"abc"}); }

TEST(TrimString, StripsAllWhiteSpaceKinds) {
    EXPECT_EQ(trimString(""), "");
    // Nothing but white space must give an empty text, the case where no first or last character
    // to keep can be found.
    EXPECT_EQ(trimString(" \t\r\n\v\f"), "");
    EXPECT_EQ(trimString("  Big Joe \r\n"), "Big Joe");
    EXPECT_EQ(trimString("\ta b\t"), "a b");
    EXPECT_EQ(trimString("x"), "x");
}

TEST(TextToLines, WrapsByMeasuredWidth) {
    // "aaa bbb" is 70 wide: fits under 80, breaks at exactly 70 (as wide as the limit breaks).
    EXPECT_EQ(wrap("aaa bbb", 80), (Lines{"aaa bbb"}));
    EXPECT_EQ(wrap("aaa bbb", 70), (Lines{"aaa", "bbb"}));
    // "aaa bbb ccc" would be 110 wide, so the line ends after "bbb"; "ccc ddd" is 70 again and
    // fits under 80.
    EXPECT_EQ(wrap("aaa bbb ccc ddd", 80), (Lines{"aaa bbb", "ccc ddd"}));
}

TEST(TextToLines, ParagraphBreaks) {
    // A ~ standing as a word ends the line and adds an empty one. The limit of 1000 is far wider
    // than the text, so any break here comes from the ~ and not from the width.
    EXPECT_EQ(wrap("a ~ b", 1000), (Lines{"a", "", "b"}));
    // A final ~ leaves the last line, the paragraph's empty line and the final (empty) line.
    EXPECT_EQ(wrap("a ~", 1000), (Lines{"a", "", ""}));
    EXPECT_EQ(wrap("", 1000), (Lines{""}));
}

TEST(TextToLines, OverlongWordStandsAlone) {
    // Twelve letters are 120 wide against a limit of 50. The word is not cut but gets a line to
    // itself, with no empty line in front when it comes first.
    EXPECT_EQ(wrap("abcdefghijkl b", 50), (Lines{"abcdefghijkl", "b"}));
    EXPECT_EQ(wrap("a abcdefghijkl b", 50), (Lines{"a", "abcdefghijkl", "b"}));
}

TEST(TextToLines, DoubleBlankGivesEmptyWord) {
    // The empty word still joins with a blank, as the platform would draw it.
    EXPECT_EQ(wrap("a  b", 1000), (Lines{"a  b"}));
}

TEST(TextToLines, UsesInstalledMeasure) {
    // No measure is passed in the next call, so the installed one is used: "a b" is 300 wide, does
    // not fit 250 and breaks.
    SetTextMeasure([](const std::string& t, const std::string&, double) { return 100.0 * t.size(); });
    EXPECT_EQ(TextToLines("a b", "Lato-Bold", 24, 250), (Lines{"a", "b"}));
    // The installed measure is global. Without this reset, later calls in the same process would
    // go on using the 100-unit one.
    SetTextMeasure(nullptr);
    // The fallback estimate still wraps a long text.
    EXPECT_GT(TextToLines(std::string(50, 'w') + " " + std::string(50, 'w'), "Lato-Bold", 24, 400).size(),
              1u);
}

TEST(MakeTimeStamp, ReadsUtc) {
    EXPECT_EQ(makeTimeStamp("1970-01-01T00:00:00"), 0);
    EXPECT_EQ(makeTimeStamp("2015-03-01T18:30:00"), 1425234600);
    // A leap day, one second before March. The fraction and the Z after the seconds are ignored,
    // so .997 does not round up.
    EXPECT_EQ(makeTimeStamp("2024-02-29T23:59:59.997Z"), 1709251199);
    // The character between date and time may be a blank as well as a T.
    EXPECT_EQ(makeTimeStamp("2000-01-01 00:00:00"), 946684800);
}

TEST(MakeTimeStamp, SameWhateverTheLocalZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
    // variable.
    std::string saved = old ? old : "";
    setenv("TZ", "America/Los_Angeles", 1);
    // The C library takes over a changed TZ only when tzset runs, so it follows each change here,
    // including the one that restores the old zone.
    tzset();
    auto a = makeTimeStamp("2015-07-01T12:00:00");
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // In July the two zones are 16 hours apart. If the text were read as local time, a and b would
    // differ by 57600 seconds.
    auto b = makeTimeStamp("2015-07-01T12:00:00");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // An unset TZ is not the same as an empty one, so the lines above remove the variable if it
    // was absent at the start.
    tzset();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, 1435752000);
}

TEST(MakeTimeStamp, NoDateYearsAndDifferences) {
    // The years 0001 and 1905 count as no year and are read as 2015, while month, day and time
    // stay as they are.
    EXPECT_EQ(makeTimeStamp("0001-05-06T07:08:09"), makeTimeStamp("2015-05-06T07:08:09"));
    EXPECT_EQ(makeTimeStamp("1905-05-06T07:08:09"), makeTimeStamp("2015-05-06T07:08:09"));
    EXPECT_EQ(*makeTimeStamp("2015-12-31T23:59:30") - *makeTimeStamp("2015-12-31T23:58:30"), 60);
    // Sixty seconds across the turn of the year, so days and years must add up without a gap.
    EXPECT_EQ(*makeTimeStamp("2016-01-01T00:00:00") - *makeTimeStamp("2015-12-31T23:59:00"), 60);
}

TEST(MakeTimeStamp, NoneAndMalformed) {
    // A missing text and a null pointer both give no value instead of 0, which would be a real
    // time: the start of 1970.
    EXPECT_EQ(makeTimeStamp(std::optional<std::string>{}), std::nullopt);
    EXPECT_EQ(makeTimeStamp(static_cast<const char*>(nullptr)), std::nullopt);
    // The reader is strict: the time must be there with two digits for the seconds, the places for
    // digits must hold digits, and month 00, month 13 and day 00 are refused.
    for (const char* bad :
         {"", "2015-03-01", "2015-03-01T18:30:0", "20x5-03-01T18:30:00", "2015-13-01T18:30:00",
          "2015-00-01T18:30:00", "2015-03-00T18:30:00", "2015-03-01T1a:30:00"})
        EXPECT_EQ(makeTimeStamp(bad), std::nullopt) << bad;
}

TEST(DurationTexts, Min2Day) {
    // Fractions of a minute are dropped. Hours appear only above 60 minutes and days only above
    // 1440, so 60 stays "60 minutes" and 1440 stays "24 hours 0 minutes". In the last case 4445.5
    // minutes are 3 days (4320), 2 hours (120) and 5 minutes.
    struct Case {
        double m;
        const char* want;
    } cases[] = {
        {0, "0 minutes"},
        {45, "45 minutes"},
        {45.9, "45 minutes"},
        {60, "60 minutes"},
        {61, "1 hours 1 minutes"},
        {1440, "24 hours 0 minutes"},
        {1441, "1 days 0 hours 1 minutes"},
        {3 * 1440 + 125.5, "3 days 2 hours 5 minutes"},
    };
    for (const auto& c : cases) EXPECT_EQ(Min2Day(c.m), c.want) << c.m;
}

TEST(DurationTexts, Sec2Min) {
    // Fractions are dropped, seconds always have two digits and negative values show as 0:00.
    // Minutes do not turn into hours: 3600 gives "60:00", and 609 is 10 * 60 + 9, "10:09".
    struct Case {
        double s;
        const char* want;
    } cases[] = {
        {0, "0:00"},     {5, "0:05"},       {59, "0:59"}, {60, "1:00"},   {75, "1:15"},
        {3600, "60:00"}, {3599.7, "59:59"}, {-3, "0:00"}, {609, "10:09"},
    };
    for (const auto& c : cases) EXPECT_EQ(sec2Min(c.s), c.want) << c.s;
}

namespace {

// With nullopt for stillActive the field is left at its default, which is how a record without
// that field is imitated.
ActiveTournament tourney(int round, std::optional<bool> stillActive, int entries, std::string cutoff,
                         std::string start) {
    ActiveTournament t;
    t.CurrentRound = round;
    if (stillActive) t.StillActive = *stillActive;
    t.Entries = entries;
    t.EntryCutoffDate = cutoff;
    t.StartDate = start;
    return t;
}

// The present time for the tournament tests. The dates in the cases are easiest to read as
// distances from this noon.
const std::string kNow = "2015-03-01T12:00:00";

}  // namespace

TEST(TourneyStateTest, NoTournament) {
    TourneyState s = GetTourneyState(std::nullopt, kNow);
    EXPECT_EQ(s.State, "None");
    EXPECT_FALSE(s.HasStarted);
    EXPECT_FALSE(s.HasEnded);
    EXPECT_EQ(s.EntryCutoffInMinutes, 0);
    EXPECT_EQ(s.StartInMinutes, 0);
}

TEST(TourneyStateTest, StatesInOrderWithBoundaries) {
    // The states are tried in order. An inactive tournament is Completed whatever its dates say,
    // then a round above 0 means Started, then a cutoff that is past or exactly now beats Full,
    // and 8192 entries are full while 8191 are not. The two InMinutes fields hold seconds here: a
    // start at 13:00 is 3600 away. In the last case the years 0001 and 1905 are read as 2015, so
    // the cutoff is 300 away.
    struct Case {
        ActiveTournament t;
        const char* state;
        bool started, ended;
        double cutoffIn, startIn;
    } cases[] = {
        {tourney(2, false, 10, "2015-03-01T12:00:10", "2015-03-01T13:00:00"), "Completed", true, true, 10,
         3600},
        {tourney(0, false, 10, "2015-03-01T12:00:10", "2015-03-01T13:00:00"), "Completed", false, true, 10,
         3600},
        {tourney(1, true, 10, "2015-03-01T11:00:00", "2015-03-01T11:30:00"), "Started", true, false, -3600,
         -1800},
        {tourney(0, true, 8192, "2015-03-01T11:59:50", "2015-03-01T13:00:00"), "EntryCutoff", false, false,
         -10, 3600},
        {tourney(0, true, 10, "2015-03-01T12:00:00", "2015-03-01T13:00:00"), "EntryCutoff", false, false, 0,
         3600},
        {tourney(0, true, 8192, "2015-03-01T12:00:01", "2015-03-01T13:00:00"), "Full", false, false, 1, 3600},
        {tourney(0, true, 8191, "2015-03-01T12:00:01", "2015-03-01T13:00:00"), "Registration", false, false,
         1, 3600},
        {tourney(0, true, 0, "0001-03-01T12:05:00", "1905-03-01T13:00:00"), "Registration", false, false, 300,
         3600},
    };
    for (const auto& c : cases) {
        TourneyState s = GetTourneyState(c.t, kNow);
        // The cases share one test body, so the trace names the state whose check failed.
        SCOPED_TRACE(c.state);
        EXPECT_EQ(s.State, c.state);
        EXPECT_EQ(s.HasStarted, c.started);
        EXPECT_EQ(s.HasEnded, c.ended);
        EXPECT_EQ(s.EntryCutoffInMinutes, c.cutoffIn);
        EXPECT_EQ(s.StartInMinutes, c.startIn);
    }
}

TEST(TourneyStateTest, AbsentStillActiveDoesNotEnd) {
    // Settled at compile time from the field's type. With a plain bool an absent value cannot be
    // told from false, so the test skips itself.
    if constexpr (!std::is_same_v<decltype(ActiveTournament::StillActive), std::optional<bool>>)
        GTEST_SKIP() << "the tournament record cannot tell an absent StillActive from false";
    TourneyState s =
        GetTourneyState(tourney(1, std::nullopt, 10, "2015-03-01T11:00:00", "2015-03-01T11:30:00"), kNow);
    EXPECT_EQ(s.State, "Started");
    EXPECT_FALSE(s.HasEnded);
}

TEST(TourneyStateTest, UnreadableDatesCountAsNow) {
    // A broken cutoff must not open registration: it counts as reached.
    TourneyState s = GetTourneyState(tourney(0, true, 10, "soon", ""), kNow);
    EXPECT_EQ(s.EntryCutoffInMinutes, 0);
    EXPECT_EQ(s.StartInMinutes, 0);
    EXPECT_EQ(s.State, "EntryCutoff");
    // Here the present time is the unreadable one. The cutoff an hour after noon then counts as
    // now, that is 0 away, and the entry is closed again.
    s = GetTourneyState(tourney(0, true, 10, "2015-03-01T13:00:00", "2015-03-01T13:00:00"), "");
    EXPECT_EQ(s.State, "EntryCutoff");
}
