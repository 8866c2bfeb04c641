#pragma once
#include "core/program.h"

namespace vp {

// Shows the call log with the built-in pager or the configured viewer, then restarts.
Point viewLog(Program& p);

}  // namespace vp
