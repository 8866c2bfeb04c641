#pragma once
#include "config/config_screen.h"

namespace vp {

// The form for the ten macro texts A..J: F1 writes the configuration, ESC discards;
// both restart, which reads the file again.
Point macroEditor(ConfigScreen p);

}  // namespace vp
