#pragma once
#include "core/program.h"

namespace vp {

// Watches the call after the dial command: keys, the modem's replies, redials, keypad tones.
Point callProgress(Program& p);

// A data connection, or ESC while the modem was being set up: drop the call, no hang-up.
Point abandonCall(Program& p);

}  // namespace vp
