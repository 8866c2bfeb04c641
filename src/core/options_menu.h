#pragma once
#include "core/program.h"

namespace vp {

// F1 on the main screen: eleven activities; ESC goes back to the list.
Point optionsMenu(Program& p);

}  // namespace vp
