#include "engine/platform/Preferences.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace eng {

std::optional<std::string> MemoryPreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPreferences::set(const std::string& key, const std::string& value) {
    values_[key] = value;
    return true;
}

bool MemoryPreferences::remove(const std::string& key) {
    values_.erase(key);
    return true;
}

namespace {

void escapeInto(std::string& out, const std::string& text, bool isKey) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                if (isKey)
                    out += "\\=";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

char unescape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        default:
            return c;  // "\\" and "\=" stand for themselves
    }
}

}  // namespace

std::string FilePreferences::encode(const std::map<std::string, std::string>& values) {
    std::string out;
    for (const auto& [k, v] : values) {
        escapeInto(out, k, true);
        out += '=';
        escapeInto(out, v, false);
        out += '\n';
    }
    return out;
}

std::map<std::string, std::string> FilePreferences::decode(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string key, value;
        bool inKey = true, sawEquals = false;
        for (size_t i = pos; i < end; ++i) {
            char c = text[i];
            if (c == '\\' && i + 1 < end) {
                (inKey ? key : value) += unescape(text[++i]);
            } else if (c == '=' && inKey) {
                inKey = false;
                sawEquals = true;
            } else if (c != '\r') {
                (inKey ? key : value) += c;
            }
        }
        if (sawEquals && !key.empty()) values[key] = value;
        pos = end + 1;
    }
    return values;
}

FilePreferences::FilePreferences(std::string path) : path_(std::move(path)) {
    // A "<path>.tmp" left by a crash mid-write is ignored: the rename never happened, so the
    // file itself still holds the last complete set.
    if (auto text = readWholeFile(path_)) values_ = decode(*text);
}

std::optional<std::string> FilePreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool FilePreferences::set(const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    auto it = values_.find(key);
    if (stored_ && it != values_.end() && it->second == value) return true;
    values_[key] = value;
    return save();
}

bool FilePreferences::remove(const std::string& key) {
    if (values_.erase(key) == 0 && stored_) return true;
    return save();
}

bool FilePreferences::save() {
    auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) makeFolders(folder.string());
    stored_ = writeFileAtomically(path_, encode(values_));
    if (!stored_) debugLog("Preferences: could not store " + path_);
    return stored_;
}

}  // namespace eng
