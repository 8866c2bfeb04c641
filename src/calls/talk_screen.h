#pragma once
#include "dialer/call_screen.h"

namespace vp {

// The handset carries the call: the port is closed and the call timer runs until ESC, Q or +.
Point talkScreen(CallScreen p);

}  // namespace vp
