/*
 * Gathers RING and caller ID lines into one RingingCall. line() opens or extends the call, ended()
 * hands it out after 8 quiet seconds, and deadline() says when to ask again. A RING joins the open
 * call until ended() has taken it, so ended() must be asked in time.
 */
#include "dialer/ring_watch.h"

#include <utility>

#include "dialer/result_codes.h"

namespace vp {

RingWatch::Heard RingWatch::line(std::string_view line, double now, const std::string& date, const std::string& time) {
    if (readReply(line) == ModemReply::ring) {
        if (call_) {
            ++call_->rings;
            call_->lastRingAt = now;
            return Heard::ring;
        }
        RingingCall call{1, now, now, date, time, {}};
        // Caller ID sent ahead of the ring belongs to this call, unless it is left from long ago.
        if (early_.any() && now - earlyAt_ < kRingsStopAfter) call.caller = early_;
        early_ = CallerId{};
        call_ = std::move(call);
        return Heard::firstRing;
    }
    CallerId& into = call_ ? call_->caller : early_;
    if (!readCallerIdLine(line, into)) return Heard::nothing;
    if (!call_) earlyAt_ = now;
    return Heard::callerId;
}

std::optional<RingingCall> RingWatch::ended(double now) {
    if (!call_ && early_.any() && now - earlyAt_ >= kRingsStopAfter) early_ = CallerId{};
    if (!call_ || now - call_->lastRingAt < kRingsStopAfter) return std::nullopt;
    // Moving out of an optional leaves it engaged; the exchange empties it, so ringing() turns
    // false.
    return std::exchange(call_, std::nullopt);
}

std::optional<double> RingWatch::deadline() const {
    if (call_) return call_->lastRingAt + kRingsStopAfter;
    if (early_.any()) return earlyAt_ + kRingsStopAfter;
    return std::nullopt;
}

void RingWatch::forget() {
    call_.reset();
    early_ = CallerId{};
}

}  // namespace vp
