#pragma once
// Game time. A game week may be compressed (`--week-minutes`); days, rounds and wrestler years
// scale with it, the energy hour does not.
#include <algorithm>
#include <cstdint>
#include <string>

namespace grapple_server {

struct Calendar {
    int64_t now = 0;
    int64_t weekSeconds = 604800;
    int64_t daySeconds = 86400;
    static constexpr int64_t kAnchor = 345600;  // a Monday, 00:00 UTC

    explicit Calendar(int64_t week = 604800)
        : weekSeconds(std::max<int64_t>(70, week)), daySeconds(weekSeconds / 7) {}
    int64_t weekIndex(int64_t t) const { return (t - kAnchor) / weekSeconds; }
    int64_t weekStart(int64_t k) const { return kAnchor + k * weekSeconds; }
    int64_t dayIndex(int64_t t) const { return (t - kAnchor) / daySeconds; }
    int64_t roundSeconds() const {
        return std::max<int64_t>(1, weekSeconds / 28);
    }                                                       // six hours of a real week
    int64_t yearSeconds() const { return 3 * daySeconds; }  // a wrestler ages every three days
    int64_t thisWeek() const { return weekIndex(now); }
};

int64_t SystemClock();
// Date text YYYY-MM-DDTHH:MM:SS (UTC) of Unix seconds, and back.
std::string FormatDate(int64_t t);
int64_t ParseDate(const std::string& s);

}  // namespace grapple_server
