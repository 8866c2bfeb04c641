#pragma once
#include "ui/dirwind.h"
#include "ui/inptwind.h"
#include "ui/scroll.h"
#include "ui/wind_rez.h"

namespace vp::ui {

// The window kit as the program uses it: one instance, started once at start-up.
struct Kit {
    explicit Kit(Platform& platform) : wind(platform), input(wind), pick(wind, input), dir(platform.files()) {}
    WindowManager wind;
    InputKit input;
    PickList pick;
    DirWind dir;
};

}  // namespace vp::ui
