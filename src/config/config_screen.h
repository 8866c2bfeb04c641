#pragma once
#include "config/configuration.h"
#include "flow/screen.h"

namespace vp {

// What the settings screens work with: the settings, macros and call options.
struct ConfigScreen : Screen {
    Configuration& config;
};

}  // namespace vp
