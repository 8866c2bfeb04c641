#pragma once
#include <optional>

#include "core/program.h"

namespace vp {

// `--dial WHAT`, answered the first time the main screen shows the list: where the call
// goes (an entry is highlighted and dialed, a number in no entry dialed by hand), or
// nullopt to show the list, with the first of several names highlighted and the info
// line saying why.
std::optional<Point> dialRequested(Program& p);

}  // namespace vp
