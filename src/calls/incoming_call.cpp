/*
 * Sets up the call state for an answered call that belongs to no list entry, then hands over to
 * the talk screen.
 */
#include "calls/incoming_call.h"

#include "dialer/modem_dialing.h"

namespace vp {

Point incomingCall(CallScreen p) {
    CallState& c = p.call;
    c.callName.clear();
    c.dialNumber = "Incoming call";
    c.callLogName = "Incoming call";
    c.callDescription.clear();
    c.callEntry = 0;  // no entry's count changes
    c.maskCard = false;
    drawCallWindow(p);
    return Point::talkScreen;
}

}  // namespace vp
