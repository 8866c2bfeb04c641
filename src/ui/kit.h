#pragma once
#include "ui/inptwind.h"
#include "ui/wind_rez.h"

namespace vp::ui {

// The window kit as the program uses it: one instance, started once at start-up.
struct Kit {
    explicit Kit(Platform& platform) : wind(platform), input(wind) {}
    WindowManager wind;
    InputKit input;
};

}  // namespace vp::ui
