#include "server/rules/Names.h"

#include "server/Model.h"

namespace grapple_server {

bool ValidUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            extra = 0;
        } else if ((c >> 5) == 6) {
            extra = 1;
        } else if ((c >> 4) == 14) {
            extra = 2;
        } else if ((c >> 3) == 30) {
            extra = 3;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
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
