#pragma once
#include "dialer/call_screen.h"

namespace vp {

// The window of a call ringing in, over the main screen: who is calling and how often it
// has rung since when. ENTER times the call with its caller, ESC closes the window, and
// it closes by itself when the rings stop (the missed call logged).
Point ringingWindow(CallScreen p);

}  // namespace vp
