#pragma once
// Reads the match text the game server sends for every finished match.

#include <string>

#include "game/libs/Records.h"

namespace game {

// The largest magnitude of any number in a match text. Screens turn these figures (and sums of
// a few of them, and ten times them) into whole numbers; past this they would not fit.
constexpr double kMatchNumberLimit = 1e9;

// Parses a match text into `out`, replacing it whole. Returns false, leaving `out` empty, when
// the text is malformed: too few lines before the play lines, no "END" line, fewer than three
// lines after it, a short wrestler line, a number field that does not read as a number, any
// number past kMatchNumberLimit, a play-line actor other than "0" or "1", or a five-field pin
// line starting with "PIN" (it names no pinner). Never reads past the lines and fields it has.
bool ParseMatchText(const std::string& text, Match& out);

// Replaces `Match` of CurrentManager with the parsed match (WrestlerID left for the caller to
// set). On a malformed text `Match` holds a fresh empty match and the result is false; the
// caller then shows the server-error screen.
bool ParseMatch(const std::string& text);

}  // namespace game
