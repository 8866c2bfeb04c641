#pragma once
#include "ui/dir_wind.h"
#include "ui/input_kit.h"
#include "ui/pick_list.h"
#include "ui/window_manager.h"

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
