#pragma once
#include "core/program.h"

namespace vp {

// A call answered on the telephone: timed, noted and logged as "Incoming call".
Point incomingCall(Program& p);

}  // namespace vp
