/*
 * Reads the clock as whole Unix seconds and turns such seconds into UTC date text and back.
 */
#include "server/rules/Calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace grapple_server {

int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string FormatDate(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

int64_t ParseDate(const std::string& s) {
    std::tm tm{};
    // Text after the seconds is ignored. Unreadable text gives 0, the same value as the start of
    // 1970.
    if (s.size() < 19 || std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                     &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return 0;
    // `tm` counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm));
}

}  // namespace grapple_server
