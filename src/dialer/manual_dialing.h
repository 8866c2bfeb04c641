#pragma once
#include "dialer/call_screen.h"

namespace vp {

// A number typed by hand, dialed under the name "Dialing".
Point manualDialing(CallScreen p);

}  // namespace vp
