#pragma once
#include "core/program.h"

namespace vp {

// The handset carries the call: the port is closed and the call timer runs until ESC, Q or +.
Point talkScreen(Program& p);

}  // namespace vp
