#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace vp {

// The terminal (ncursesw), the system clock, the termios serial port and the process
// runner. Installs the signal handlers before the terminal is set up. Throws
// std::runtime_error with a reason a person can act on when the terminal cannot be used.
// Destroying it restores the terminal and closes the port, whatever state they are in.
// A modemDevice (--modem) is the serial device of every call, whatever COMn says.
std::unique_ptr<Platform> makeRealPlatform(const std::string& executablePath, const std::string& modemDevice = "");

// Set up before anything else, for the dialer and the commands alike: a write past the
// file-size limit fails (EFBIG, a full disk) instead of killing the program.
void prepareProcess();

// Makes dir the working directory, where every file of the program is kept. Throws
// std::runtime_error naming dir and the reason when it cannot.
void enterDirectory(const std::string& dir);

}  // namespace vp
