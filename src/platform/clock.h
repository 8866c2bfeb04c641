#pragma once
#include <cstdint>
#include <string>

namespace vp {

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

// Time of day for the screen and the log; the monotonic clock for every wait.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    virtual double monotonicSeconds() const = 0;

    std::string timeOfDay() const;  // "hh:mm:ss"
    std::string date() const;       // "mm-dd-yyyy"
    long secondsSinceMidnight() const;
    std::uint32_t ticks() const;  // 18.2 a second since midnight
};

}  // namespace vp
