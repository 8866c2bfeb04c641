#pragma once
#include "dialer/call_screen.h"

namespace vp {

// Watches the call after the dial command: keys, the modem's replies, redials, keypad tones.
Point callProgress(CallScreen p);

// A data connection, or ESC while the modem was being set up: drop the call, no hang-up.
Point abandonCall(CallScreen p);

}  // namespace vp
