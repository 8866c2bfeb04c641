/*
 * Wall time is split into local calendar fields, while deadlines run on the monotonic clock, which
 * setting the date does not move.
 */
#include "platform/real/real_clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vp {

LocalTime RealClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    // tm counts years from 1900 and months from 0; 999999999 ns is cut to 999 ms, never 1000.
    return LocalTime{parts.tm_year + 1900,
                     parts.tm_mon + 1,
                     parts.tm_mday,
                     parts.tm_hour,
                     parts.tm_min,
                     parts.tm_sec,
                     static_cast<int>(ts.tv_nsec / 1000000)};
}

double RealClock::monotonicSeconds() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

timespec* sleepSpan(double deadline, double now, timespec& span) {
    if (std::isinf(deadline)) return nullptr;
    // A deadline already past gives a zero span, so ppoll() returns at once.
    double seconds = std::max(0.0, deadline - now);
    // 0.0004 s becomes 1 ms; rounded down to 0, the caller would spin until the deadline.
    auto ms =
        static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(seconds)).count());
    span.tv_sec = ms / 1000;
    span.tv_nsec = ms % 1000 * 1000000L;
    return &span;
}

}  // namespace vp
