#include "core/run.h"

namespace vp {

int runProgram(Program&, std::string_view) { return 0; }

}  // namespace vp
