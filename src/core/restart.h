#pragma once
#include <string_view>

#include "core/program.h"

namespace vp {

// Start-up and the restart sequence: each returns the next control point.
Point startUp(Program& p, std::string_view commandLine);
Point restart(Program& p);
Point reloadList(Program& p);
Point loadList(Program& p);
Point enterMainScreen(Program& p);
Point exitProgram(Program& p);

// The shaded backdrop with the banner on rows 2-7.
void drawBackdrop(Program& p);

}  // namespace vp
