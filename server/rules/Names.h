#pragma once
// Names the players choose: managers and wrestlers.
#include <cstddef>
#include <string>

namespace grapple_server {

// Valid UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF) with no control characters
// (C0, DEL, C1).
bool ValidUtf8(const std::string& s);

// Empty when the name may be used, else why not. Names travel inside comma-separated texts
// (match text, news, record book), so the field and list separators are refused, as are the
// app's reserved account words.
std::string CheckName(const std::string& name, size_t minBytes, size_t maxBytes);

}  // namespace grapple_server
