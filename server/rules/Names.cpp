#include "server/rules/Names.h"

#include <cstdint>

#include "server/Model.h"

namespace grapple_server {

bool ValidUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1Fu;
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0Fu;
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07u;
            len = 4;
        } else {
            return false;  // a continuation byte first, an overlong lead (C0, C1) or past U+10FFFF
        }
        for (size_t k = 1; k < len; ++k) {
            if (!cont(i + k)) return false;
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || cp > 0x10FFFF) return false;        // overlong, or past the last code point
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;             // surrogates are no characters
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;  // C0, DEL and C1 (U+0085 too)
        i += len;
    }
    return true;
}

std::string CheckName(const std::string& name, size_t minBytes, size_t maxBytes) {
    if (name.size() < minBytes) return "The name is too short";
    if (name.size() > maxBytes) return "The name is too long";
    if (!ValidUtf8(name)) return "The name holds characters that are not allowed";
    if (name.front() == ' ' || name.back() == ' ') return "The name may not begin or end with a blank";
    for (char c : name) {
        if (c == ',' || c == '~' || c == '_' || c == '"' || c == '\\' || c == '<' || c == '>')
            return "The name holds characters that are not allowed";
    }
    std::string l = Lower(name);
    if (l == "create_new" || l == "disabled" || l == "undecided..." || l == "bye")
        return "This name is reserved";
    return {};
}

}  // namespace grapple_server
