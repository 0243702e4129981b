#include "server/rules/Names.h"

#include <cstdint>
#include <optional>

#include "server/Model.h"

namespace grapple_server {

namespace {

// The code point at `i` (advancing `i` past it), or nothing when the bytes there are no valid
// UTF-8: a continuation byte first, an overlong form, a surrogate or past U+10FFFF.
std::optional<uint32_t> NextCodePoint(const std::string& s, size_t& i) {
    const size_t n = s.size();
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
        return std::nullopt;
    }
    for (size_t k = 1; k < len; ++k) {
        if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    }
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += len;
    return cp;
}

bool Control(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }  // C0, DEL and C1

struct Range {
    uint32_t first, last;
};

bool InRanges(uint32_t cp, const Range* ranges, size_t count) {
    for (size_t k = 0; k < count; ++k)
        if (cp >= ranges[k].first && cp <= ranges[k].last) return true;
    return false;
}

// Unicode white space beyond the C0 and C1 controls.
bool WhiteSpace(uint32_t cp) {
    static const Range kSpaces[] = {{0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
                                    {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};
    return InRanges(cp, kSpaces, sizeof kSpaces / sizeof kSpaces[0]);
}

// Format characters (zero-width spaces and joiners, direction marks and overrides, the byte
// order mark, tags) and the other characters that draw nothing: fillers and variation selectors.
bool Invisible(uint32_t cp) {
    static const Range kInvisible[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x2800, 0x2800},
        {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},
        {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF}};
    return InRanges(cp, kInvisible, sizeof kInvisible / sizeof kInvisible[0]);
}

}  // namespace

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        std::optional<uint32_t> cp = NextCodePoint(s, i);
        if (!cp || Control(*cp)) return false;
    }
    return true;
}

std::string CheckName(const std::string& name, size_t minBytes, size_t maxBytes) {
    if (name.size() < minBytes) return "The name is too short";
    if (name.size() > maxBytes) return "The name is too long";
    if (!ValidUtf8(name)) return "The name holds characters that are not allowed";
    bool first = true;
    uint32_t last = 0;
    for (size_t i = 0; i < name.size();) {
        uint32_t cp = *NextCodePoint(name, i);
        if (Invisible(cp)) return "The name holds characters that are not allowed";
        if (WhiteSpace(cp)) {
            if (first) return "The name may not begin or end with a blank";
            // Inside a name only the plain blank: any other would pass for it and copy a name.
            if (cp != ' ') return "The name holds characters that are not allowed";
        }
        if (cp == ',' || cp == '~' || cp == '_' || cp == '"' || cp == '\\' || cp == '<' || cp == '>')
            return "The name holds characters that are not allowed";
        first = false;
        last = cp;
    }
    if (WhiteSpace(last)) return "The name may not begin or end with a blank";
    std::string l = Lower(name);
    if (l == "create_new" || l == "disabled" || l == "undecided..." || l == "bye")
        return "This name is reserved";
    return {};
}

}  // namespace grapple_server
