#pragma once
#include "core/program.h"

namespace vp {

// The red windows that explain a failure and end the program (exit status 1).
Point directoryProblem(Program& p);
Point memoryProblem(Program& p);
Point diskFullProblem(Program& p);
Point notAllowedProblem(Program& p);

}  // namespace vp
