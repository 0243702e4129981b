/*
 * Sends a line to one place only: the sink if one is set, else the opened log file, else standard
 * output. Both settings are function-local statics, so they are ready even for calls made during
 * static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

namespace eng {
namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
FILE*& logFile() {
    static FILE* f = nullptr;
    return f;
}
}  // namespace

void debugLog(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    FILE* out = logFile() ? logFile() : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

bool setLogFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "a");
    // The old file is still open here, so a bad path leaves logging as it was.
    if (!f) return false;
    if (logFile()) std::fclose(logFile());
    logFile() = f;
    return true;
}

}  // namespace eng
