#pragma once
#include "platform/platform.h"

namespace vp::ui {

// Waits for any key (polling, each pass ending in idle) and returns its code.
int waitForKey(Platform& platform);

}  // namespace vp::ui
