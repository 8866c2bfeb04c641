#pragma once
#include "config/configuration.h"
#include "ui/window_manager.h"

namespace vp {

// The panel of the five call switches beside the main list (window 3, left free after).
void drawCallOptions(ui::WindowManager& wind, const CallOptions& options);

// F6..F10 switch one option (key number 6..10); the caller rewrites the configuration.
void toggleCallOption(CallOptions& options, int functionKey);

}  // namespace vp
