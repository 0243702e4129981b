#pragma once
#include <string>

namespace eng {

// Command line of the game: grapple [--headless --script FILE] [--server URL] [--data DIR]
// [--device-id ID] [--window WxH] [--log FILE] [--res DIR] [--frame-times FILE]
struct AppOptions {
    bool headless = false;
    std::string script;
    std::string server;
    std::string dataDir;
    std::string deviceId;
    std::string logFile;
    std::string resDir;  // default: ../res beside the executable
    // Benchmarks: every frame's update and draw time go to this file (headless runs then draw
    // every frame); see FrameLog.
    std::string frameTimes;
    int windowW = 640, windowH = 960;
    bool help = false;
};

// Parses argv; on a bad or unknown option returns false with a message in error.
bool parseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
const char* optionsUsage();

}  // namespace eng
