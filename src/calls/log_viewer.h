#pragma once
#include <string_view>

#include "core/program.h"

namespace vp {

// Shows the call log with the built-in pager or the configured viewer, then restarts.
Point viewLog(Program& p);

// The built-in pager: every line of the open log, a prompt after every 22.
void pageLog(Program& p, LineReader& log);

}  // namespace vp
