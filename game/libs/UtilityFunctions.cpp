/*
 * Gathers text, date and tournament helpers; the one thing kept between calls is the text
 * measurer. TextToLines() cuts text with split() and asks the measurer where to wrap.
 * GetTourneyState() turns stamps into seconds with makeTimeStamp() and names the state from them
 * and the record. CheckMemory() only writes to the log.
 */
#include "game/libs/UtilityFunctions.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "game/libs/Numbers.h"

#if defined(__unix__)
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/libs/GameState.h"

namespace game {

namespace {

// Built on first use, so a measurer can be installed even during static initialisation of another
// source file.
TextMeasureFn& measureHook() {
    static TextMeasureFn hook;
    return hook;
}

double roughMeasure(const std::string& text, const std::string&, double size) {
    // Count code points, not bytes, so accented names are not wrapped early.
    std::size_t chars = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped: "é" is two bytes but one
    // character, so it measures 10 at size 20.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return 0.5 * size * static_cast<double>(chars);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Digits at [pos, pos + len) of s as a number, or -1 when any is not a digit.
int digitsAt(const std::string& s, std::size_t pos, std::size_t len) {
    // No bounds check here: the caller must know that s reaches pos + len, as makeTimeStamp() does
    // by asking for 19 characters first.
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count with the year before, so a leap day comes last in its shifted
    // year.
    y -= m <= 2;
    // Rounds down for negative years too: January of year 0 becomes year -1 and belongs to era -1,
    // not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. Adding -3 to the unsigned month wraps round to the right value, so 1
    // March gives 0 and 1 January 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 era is 4 and doe 135080, which sum to
    // 719468, so the result is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// "StillActive is exactly false": an absent flag (when the record can tell) does not end it.
template <class T>
bool isExactlyFalse(const T& flag) {
    // Chosen at compile time, so the caller works the same with a plain bool and with an optional
    // one.
    if constexpr (std::is_same_v<T, std::optional<bool>>)
        return flag.has_value() && !*flag;
    else
        return !flag;
}

}  // namespace

void SetTextMeasure(TextMeasureFn fn) { measureHook() = std::move(fn); }

const TextMeasureFn& GetTextMeasure() {
    static const TextMeasureFn fallback = roughMeasure;
    // With a measurer installed this refers to the hook itself, so a later SetTextMeasure()
    // changes what a kept reference calls.
    return measureHook() ? measureHook() : fallback;
}

std::vector<std::string> TextToLines(const std::string& text, const std::string& font, double fontSize,
                                     double maxWidth) {
    return TextToLines(text, font, fontSize, maxWidth, GetTextMeasure());
}

std::vector<std::string> TextToLines(const std::string& text, const std::string& font, double fontSize,
                                     double maxWidth, const TextMeasureFn& measure) {
    const TextMeasureFn& width = measure ? measure : GetTextMeasure();
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : split(text, " ")) {
        // A lone "~" ends the line and adds an empty one: "a ~ b" gives "a", "" and "b". Without
        // blanks around it, it is ordinary text.
        if (word == "~") {
            lines.push_back(line);
            lines.emplace_back();
            line.clear();
            continue;
        }
        std::string candidate = line.empty() ? word : line + " " + word;
        // A line that would just reach maxWidth wraps too. An empty line takes any word, so a word
        // wider than maxWidth stands alone, uncut.
        if (!line.empty() && width(candidate, font, fontSize) >= maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = std::move(candidate);
        }
    }
    lines.push_back(line);
    return lines;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        // An empty separator would be found at start again and again, and the loop below would
        // never end.
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string trimString(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && isSpace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::optional<long long> makeTimeStamp(const std::string& stamp) {
    // Positions: YYYY-MM-DDTHH:MM:SS; anything after the seconds is ignored.
    if (stamp.size() < 19) return std::nullopt;
    // The characters between the fields are not looked at, so a blank in place of the "T" reads
    // the same.
    int year = digitsAt(stamp, 0, 4);
    int month = digitsAt(stamp, 5, 2);
    int day = digitsAt(stamp, 8, 2);
    int hour = digitsAt(stamp, 11, 2);
    int minute = digitsAt(stamp, 14, 2);
    int second = digitsAt(stamp, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    // Only the year is replaced: 1905-06-01 reads as 2015-06-01, with its time of day kept.
    if (year == 1905 || year == 1) year = 2015;
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * 86400LL + hour * 3600LL + minute * 60LL + second;
}

std::optional<long long> makeTimeStamp(const char* stamp) {
    if (!stamp) return std::nullopt;
    return makeTimeStamp(std::string(stamp));
}

std::optional<long long> makeTimeStamp(const std::optional<std::string>& stamp) {
    if (!stamp) return std::nullopt;
    return makeTimeStamp(*stamp);
}

std::string Min2Day(double m) {
    // The bounds are exclusive: 1440 reads as 24 hours 0 minutes and 60 as 60 minutes. For 3000, d
    // is 2 and 120 minutes remain, giving 2 days 2 hours 0 minutes.
    if (m > 1440) {
        double d = std::floor(m / 1440);
        double h = std::floor((m - 1440 * d) / 60);
        double n = std::floor(m - 1440 * d - 60 * h);
        return NumberText(d) + " days " + NumberText(h) + " hours " + NumberText(n) + " minutes";
    }
    if (m > 60) {
        double h = std::floor(m / 60);
        double n = std::floor(m - 60 * h);
        return NumberText(h) + " hours " + NumberText(n) + " minutes";
    }
    return NumberText(std::floor(m)) + " minutes";
}

// The negated test also catches NaN, which must not reach the integer cast. 65.9 becomes 65, so
// minutes is 1 and rest 5, padded to "1:05".
std::string sec2Min(double seconds) {
    // A countdown read a moment late can dip below zero; the clock then stands at 0:00.
    if (!(seconds > 0)) seconds = 0;
    long long s = static_cast<long long>(std::floor(seconds));
    long long minutes = s / 60;
    long long rest = s % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

TourneyState GetTourneyState(const std::optional<ActiveTournament>& tournament,
                             const std::string& serverDateTime) {
    TourneyState s;
    if (!tournament) return s;
    const ActiveTournament& t = *tournament;
    auto now = makeTimeStamp(serverDateTime);
    auto secondsUntil = [&](const std::string& stamp) -> double {
        auto at = makeTimeStamp(stamp);
        // A cutoff that cannot be read therefore counts as passed, and entry is not shown as open.
        if (!at || !now) return 0;
        return static_cast<double>(*at - *now);
    };
    // Both values are in seconds: a cutoff two minutes away is stored as 120.
    s.EntryCutoffInMinutes = secondsUntil(t.EntryCutoffDate);
    s.StartInMinutes = secondsUntil(t.StartDate);
    s.HasStarted = t.CurrentRound > 0;
    s.HasEnded = isExactlyFalse(t.StillActive);
    // The order decides when several hold: an ended tournament in round 3 is "Completed", not
    // "Started", and a passed cutoff comes before a full field.
    if (s.HasEnded)
        s.State = "Completed";
    else if (s.HasStarted)
        s.State = "Started";
    else if (s.EntryCutoffInMinutes <= 0)
        s.State = "EntryCutoff";
    else if (t.Entries >= 8192)
        s.State = "Full";
    else
        s.State = "Registration";
    return s;
}

TourneyState GetTourneyState() {
    return GetTourneyState(CurrentManager.ActiveTournament, CurrentManager.ServerDateTime);
}

namespace {
// Resident memory of the process in kB, where the system tells it.
long long ResidentKilobytes() {
#if defined(__unix__)
    // The second number in statm is the resident size in pages: 500 pages of 4096 bytes give 2000
    // kB. If it cannot be read, the result is 0.
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long long pages = 0, resident = 0;
        const int n = std::fscanf(f, "%lld %lld", &pages, &resident);
        std::fclose(f);
        if (n == 2) return resident * (long long)sysconf(_SC_PAGESIZE) / 1024;
    }
#endif
    return 0;
}

}  // namespace

void CheckMemory() {
    char line[64];
    std::snprintf(line, sizeof line, "System Memory:%lld", ResidentKilobytes());
    eng::debugLog(line);
    std::snprintf(line, sizeof line, "Texture Memory:%.3f",
                  double(eng::Renderer::textureBytes()) / 1048576.0);
    eng::debugLog(line);
}

}  // namespace game
