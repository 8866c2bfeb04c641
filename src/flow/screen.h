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

// The modem's port given back, for another program to use or before the program ends; the
// lists and the log are never held open, each is closed as it is written.
inline void closeSerialPort(Screen screen) { screen.platform.serial().close(); }

}  // namespace vp
