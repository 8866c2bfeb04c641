#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vp {
namespace {

// Gives the listed times one per reading, as a real clock moves on between two readings.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(std::vector<LocalTime> times) : times_(std::move(times)) {}
    LocalTime now() const override {
        LocalTime t = times_[std::min(next_, times_.size() - 1)];
        ++next_;
        return t;
    }
    double monotonicSeconds() const override { return 0; }

private:
    std::vector<LocalTime> times_;
    mutable size_t next_ = 0;
};

LocalTime at(int hour, int minute, int second, int millisecond) {
    return LocalTime{2026, 12, 22, hour, minute, second, millisecond};
}

TEST(ClockTest, TicksCountFromMidnightAtThePcTimerRate) {
    struct Case {
        LocalTime time;
        std::uint32_t ticks;
    } cases[] = {
        {at(0, 0, 0, 0), 0},     {at(0, 0, 1, 0), 18},           {at(0, 0, 10, 0), 182},
        {at(1, 0, 0, 0), 65543}, {at(23, 59, 59, 999), 1573042},
    };
    for (const Case& c : cases) {
        SteppingClock clock({c.time});
        EXPECT_EQ(clock.ticks(), c.ticks) << c.time.hour << ":" << c.time.minute << ":" << c.time.second;
    }
}

TEST(ClockTest, TicksNeverJumpWhenASecondEndsBetweenReadings) {
    // The old count read the clock twice: 12:00:00.999 then 12:00:01.000 made 1.999 s.
    SteppingClock clock({at(12, 0, 0, 999), at(12, 0, 1, 0)});
    SteppingClock steady({at(12, 0, 0, 999)});
    EXPECT_EQ(clock.ticks(), steady.ticks());
}

}  // namespace
}  // namespace vp
