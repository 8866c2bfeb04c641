#pragma once
#include "dialer/call_screen.h"

namespace vp {

// Shows the call log with the built-in pager or the configured viewer, then restarts.
Point viewLog(CallScreen p);

}  // namespace vp
