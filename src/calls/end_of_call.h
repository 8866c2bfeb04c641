#pragma once
#include "core/program.h"

namespace vp {

// The end of a call: notes, the log record, the entry's count, the list saved; then the
// next marked entry or a restart.
Point endOfCall(Program& p);

// The first call of a list creates its log with the header; later ones only append.
void appendToLog(Program& p);

// One more call for the entry, never past 32767, with its display line to match.
void countCall(PhoneEntry& entry);

}  // namespace vp
