#pragma once
#include "config/configuration.h"
#include "flow/screen.h"

namespace vp {

// What the settings screens work with: the settings, macros and call options.
struct ConfigScreen : Screen {
    Configuration& config;
};

// Writes the settings file; a failed write ends on the directory problem screen (or on
// the screen of its cause), whatever the screen's own trap.
void saveConfiguration(ConfigScreen p);

}  // namespace vp
