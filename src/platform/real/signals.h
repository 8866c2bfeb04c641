#pragma once
#include <string>

// Termination signals only raise a flag (and wake idle() through a pipe); crashes put
// the terminal back before the program dies.
namespace vp::signals {

// SIGTERM, SIGHUP and SIGINT; must come before the terminal library starts, which
// then leaves them alone. Also saves the terminal settings for the crash handler.
void installTermination();

// A write past the file-size limit (ulimit -f) fails with EFBIG, which the program reports
// as a full disk, instead of killing it with SIGXFSZ midway through a save.
void ignoreFileSizeLimit();

// The read end of the wake-up pipe, for poll().
int wakeFd();

// The termination signal that arrived since the last call, 0 when none; empties the pipe.
int takePending();

// Job control and resizing, each recorded by its handler and taken once: SIGTSTP from
// outside (the program stops at its next pass), SIGCONT (the terminal may have been used
// by others meanwhile) and SIGWINCH (installed before the terminal library, which then
// leaves the size to us).
bool takeStopRequest();
bool takeContinued();
bool takeResized();

// Stops the whole process group as the terminal's own suspend key would, and returns
// once it is continued. A group the shell cannot continue (orphaned) is not stopped.
void stopProgramGroup();

// Crash handlers write `restore` to the terminal and put back the saved settings.
void armCrashRestore(const std::string& restore);
void disarmCrashRestore();

}  // namespace vp::signals
