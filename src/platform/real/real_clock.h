#pragma once
#include <time.h>

#include "platform/clock.h"

namespace vp {

class RealClock : public Clock {
public:
    LocalTime now() const override;
    double monotonicSeconds() const override;
};

// The time from `now` to `deadline` (monotonic seconds) for ppoll(), in whole milliseconds
// rounded up; nullptr, to sleep for ever, when the deadline is infinite.
timespec* sleepSpan(double deadline, double now, timespec& span);

}  // namespace vp
