#pragma once
#include <string>

#include "config/config_screen.h"
#include "config/configuration.h"

namespace vp {

// The full-screen form for the twelve settings: F1 checks and saves, then restarts;
// ESC reloads the list without writing.
Point configurationDialog(ConfigScreen p);

// The parts of the dialog that hold no screen, for the form and its tests.
namespace configform {

// Fills the empty settings the dialog offers a default for.
void fillDefaults(Settings& s);

// The first failing check's start field, 0 when all pass. Stores comPortNumber and
// pauseSecondsNumber on the way, as the checks read them.
int firstFailedCheck(Settings& s);

// A trailing "^M" on the initialisation string, when it is the first one, is dropped.
void dropTrailingCaretM(std::string& modemInit);

}  // namespace configform
}  // namespace vp
