#pragma once
#include "core/program.h"

namespace vp {

// The options-menu activities that change the list or the list in use. Each returns the
// control point to go to next.
Point addEntry(Program& p);
Point editEntry(Program& p);
Point removeEntries(Program& p);
Point sortList(Program& p);
Point loadListFile(Program& p);
Point makeListFile(Program& p);

}  // namespace vp
