#include "platform/clock.h"

#include <cstdio>

namespace vp {
namespace {

long secondsOf(const LocalTime& t) { return t.hour * 3600L + t.minute * 60L + t.second; }

}  // namespace

std::string Clock::timeOfDay() const {
    LocalTime t = now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

std::string Clock::date() const {
    LocalTime t = now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buf;
}

long Clock::secondsSinceMidnight() const { return secondsOf(now()); }

std::uint32_t Clock::ticks() const {
    LocalTime t = now();
    // One reading only: a second read could fall in the next second and jump the count.
    // The PC timer runs at 1193182 / 65536 Hz, about 18.2065 ticks a second.
    double seconds = secondsOf(t) + t.millisecond / 1000.0;
    return static_cast<std::uint32_t>(seconds * 1193182.0 / 65536.0);
}

}  // namespace vp
