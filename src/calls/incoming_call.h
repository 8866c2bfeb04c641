#pragma once
#include "dialer/call_screen.h"

namespace vp {

// A call answered on the telephone: timed, noted and logged as "Incoming call".
Point incomingCall(CallScreen p);

}  // namespace vp
