#pragma once
#include <string_view>

#include "core/program.h"

namespace vp {

// Runs the program from start-up to its end; returns the exit status
// (0 after F3, 1 after a problem screen, 2 after a kit error box).
int runProgram(Program& program, std::string_view commandLine);

}  // namespace vp
