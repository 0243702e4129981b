#pragma once
#include <functional>
#include <string>

namespace eng {

// The one road for debug output: standard output by default, a file with --log, or a
// capturing sink in tests.
void debugLog(const std::string& line);
void setLogSink(std::function<void(const std::string&)> sink);  // empty restores stdout
bool setLogFile(const std::string& path);

}  // namespace eng
