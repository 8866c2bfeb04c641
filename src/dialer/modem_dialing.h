#pragma once
#include "dialer/call_screen.h"

namespace vp {

// One dialing attempt: choose the entry, draw the call window, prepare the modem, dial.
Point dialSelected(CallScreen p);
Point dialNumberNow(CallScreen p);
Point redialNow(CallScreen p);

// The call window from callName, callDescription and dialNumber (window 3).
void drawCallWindow(CallScreen p);

// The serial device failed: say so on the status line and restart on ENTER.
Point modemProblem(CallScreen p);

// Shown when the macros of a number refer to each other without end.
inline constexpr const char* kMacroLoopMessage =
    " The macros in this number refer to each other in a ring: not dialed.";

}  // namespace vp
