#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dialer/caller_id.h"

namespace vp {

// An incoming call as the modem tells it: from its first RING until the rings stop.
struct RingingCall {
    int rings = 0;
    double firstRingAt = 0;  // monotonic seconds
    double lastRingAt = 0;
    std::string firstRingDate;  // mm-dd-yyyy, as the clock gives it
    std::string firstRingTime;  // hh:mm:ss
    CallerId caller;
};

// Follows the reply lines of a listening modem: RINGs and the caller ID lines, which some
// networks send before the first ring and most between the first and the second. Pure:
// the caller hands in each line with the time it was read.
class RingWatch {
public:
    // A call is over once no RING has come for this long (rings come every 6 s or so).
    static constexpr double kRingsStopAfter = 8.0;

    enum class Heard { nothing, firstRing, ring, callerId };
    Heard line(std::string_view line, double now, const std::string& date, const std::string& time);

    // The call that is over by `now`, handed out once; nothing while it rings or when none.
    std::optional<RingingCall> ended(double now);

    bool ringing() const { return call_.has_value(); }
    const RingingCall& call() const { return *call_; }  // only while ringing()
    // When ended() may next have a call to hand out.
    std::optional<double> deadline() const;
    // The port was given up: what was heard belongs to no call any more.
    void forget();

private:
    std::optional<RingingCall> call_;
    CallerId early_;  // caller ID lines that came before any RING
    double earlyAt_ = 0;
};

}  // namespace vp
