#pragma once
#include <ostream>
#include <string_view>

#include "core/program.h"

namespace vp {

// `vp --watch [LIST] [/H]`: no screen. The modem listens as at the main screen; each call
// ringing in is one line on `out` ("2026-12-25 13:12:05  Tamrel Works  555-0143"), missed
// calls go to the list's log, problems to `err`. Ends on SIGINT or SIGTERM (status 0) after
// the hang-up command; 66 or 65 when vp.cnf is missing or unreadable, 74 when `out` fails.
int watchCalls(Program& p, std::string_view commandTail, std::ostream& out, std::ostream& err);

}  // namespace vp
