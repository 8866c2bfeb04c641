#pragma once
#include "flow/point.h"
#include "platform/platform.h"
#include "ui/kit.h"

namespace vp {

// What every activity works with: the platform, the window kit and the trap in force.
// Each layer's activities take a small struct of references built on this one, holding
// the records they use; the loop in core builds it from the program's records.
struct Screen {
    Platform& platform;
    ui::Kit& kit;
    Point& trap;  // where a Failure leads: a TrapScope for a block, assigned where it outlasts the activity

    Console& console() const { return platform.console(); }
    Files& files() const { return platform.files(); }
};

}  // namespace vp
