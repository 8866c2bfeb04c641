#pragma once
#include "core/program.h"

namespace vp {

// A number typed by hand, dialed under the name "Dialing".
Point manualDialing(Program& p);

}  // namespace vp
