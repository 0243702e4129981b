#pragma once
// Small shared helpers: word wrap, text splitting, server date stamps, duration texts and the
// tournament state worked out from the manager record.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/libs/Records.h"

namespace game {

// Width of `text` as the platform draws it in `font` at `size`, in canvas units.
using TextMeasureFn = std::function<double(const std::string& text, const std::string& font, double size)>;

// The UI layer installs the engine's text measurer here at start-up. Until then a rough
// estimate (half the font size per character) is used, so wrapping still works headless.
void SetTextMeasure(TextMeasureFn fn);
const TextMeasureFn& GetTextMeasure();

// Word wrap by measured width; " ~ " breaks a paragraph. Always at least one line.
std::vector<std::string> TextToLines(const std::string& text, const std::string& font, double fontSize,
                                     double maxWidth);
std::vector<std::string> TextToLines(const std::string& text, const std::string& font, double fontSize,
                                     double maxWidth, const TextMeasureFn& measure);

// Pieces between separators, empty pieces kept: "a,,b" -> {"a", "", "b"}, "" -> {""}.
// An empty separator gives the whole text as the one piece.
std::vector<std::string> split(const std::string& text, const std::string& separator);

// Without leading and trailing blanks, tabs, line feeds, carriage returns, vertical tabs, form feeds.
std::string trimString(const std::string& text);

// Seconds since 1970-01-01 of a server stamp "YYYY-MM-DDTHH:MM:SS..." read as UTC. The years
// 1905 and 0001 (the server's "no date") read as 2015. None for none, and none for a stamp too
// short or with a non-digit in a date field.
std::optional<long long> makeTimeStamp(const std::string& stamp);
std::optional<long long> makeTimeStamp(const char* stamp);
std::optional<long long> makeTimeStamp(const std::optional<std::string>& stamp);

// "2 days 3 hours 4 minutes", "5 hours 0 minutes", "45 minutes".
std::string Min2Day(double minutes);

// Clock text "m:ss" ("0:05", "60:00"); fractions of a second are dropped, negatives show "0:00".
std::string sec2Min(double seconds);

// Tournament state at the server time of the load. Unreadable dates count as 0 seconds away.
TourneyState GetTourneyState(const std::optional<ActiveTournament>& tournament,
                             const std::string& serverDateTime);
// The same from `ActiveTournament` and `ServerDateTime` of `CurrentManager`.
TourneyState GetTourneyState();

// Writes the process memory (kB) and the texture memory (MB) to the debug output.
void CheckMemory();

}  // namespace game
