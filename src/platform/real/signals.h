#pragma once
#include <string>

// Termination signals only raise a flag (and wake idle() through a pipe); crashes put
// the terminal back before the program dies.
namespace vp::signals {

// SIGTERM, SIGHUP and SIGINT; must come before the terminal library starts, which
// then leaves them alone. Also saves the terminal settings for the crash handler.
void installTermination();

// The read end of the wake-up pipe, for poll().
int wakeFd();

// The termination signal that arrived since the last call, 0 when none; empties the pipe.
int takePending();

// Crash handlers write `restore` to the terminal and put back the saved settings.
void armCrashRestore(const std::string& restore);
void disarmCrashRestore();

}  // namespace vp::signals
