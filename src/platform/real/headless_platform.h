#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace vp {

// The platform without a terminal (--watch): the system clock, the files, the termios
// serial port. Its console shows nothing and has no keys; idle() sleeps in ppoll() on the
// port and the termination signals until the deadline asked for; it throws Terminated once
// a signal came, and only waits after that. Destroying it closes the port.
// A modemDevice (--modem) is the serial device, whatever COMn says.
std::unique_ptr<Platform> makeHeadlessPlatform(const std::string& modemDevice = "");

}  // namespace vp
