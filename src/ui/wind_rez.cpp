/*
 * Builds a window manager on the platform it is given.
 */
#include "ui/wind_rez.h"

namespace vp::ui {

WindowManager::WindowManager(Platform& platform) : platform_(platform) {}

}  // namespace vp::ui
