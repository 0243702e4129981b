/*
 * Turns the command line into AppOptions, going through the arguments once from left to right. A
 * value may be joined with an equals sign or be the following argument. Parsing stops at the first
 * error, and fields set before it keep their new values.
 */
#include "engine/app/Options.h"

#include <cstdlib>
#include <cstring>

namespace eng {
namespace {
// Reads "640x960" as 640 and 960. Each number must fill its side of the x exactly and lie in 1 to
// 10000; w and h are written only when both pass.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    // The first number must stop right at the x, so "64 0x960" is refused.
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0') return false;
    if (a < 1 || b < 1 || a > 10000 || b > 10000) return false;
    w = int(a);
    h = int(b);
    return true;
}
}  // namespace

const char* optionsUsage() {
    return "usage: grapple [--headless --script FILE] [--server URL] [--data DIR] [--device-id ID]\n"
           "               [--window WxH] [--log FILE] [--res DIR] [--frame-times FILE]";
}

bool parseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign only, so "--log=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto take = [&](std::string& dst) {
            if (inlineValue) {
                dst = value;
                return true;
            }
            if (i + 1 >= argc || !argv[i + 1]) {
                error = arg + " needs a value";
                return false;
            }
            // Moves i onto the value, so the loop does not read it as an option.
            dst = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--script") {
            if (!take(out.script)) return false;
        } else if (arg == "--server") {
            if (!take(out.server)) return false;
        } else if (arg == "--data") {
            if (!take(out.dataDir)) return false;
        } else if (arg == "--device-id") {
            if (!take(out.deviceId)) return false;
        } else if (arg == "--log") {
            if (!take(out.logFile)) return false;
        } else if (arg == "--frame-times") {
            if (!take(out.frameTimes)) return false;
        } else if (arg == "--res") {
            if (!take(out.resDir)) return false;
        } else if (arg == "--window") {
            std::string v;
            if (!take(v)) return false;
            if (!parseSize(v, out.windowW, out.windowH)) {
                error = "--window wants WxH, for example 640x960, not " + v;
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Checked after the loop so that --script may come before --headless.
    if (!out.script.empty() && !out.headless) {
        error = "--script needs --headless";
        return false;
    }
    return true;
}

}  // namespace eng
