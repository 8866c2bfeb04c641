#pragma once
#include "dialer/call_screen.h"

namespace vp {

// The end of a call: notes, the log record, the entry's count, the list saved; then the
// next marked entry or a restart.
Point endOfCall(CallScreen p);

}  // namespace vp
