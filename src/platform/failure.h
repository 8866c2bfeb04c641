#pragma once
#include <cerrno>
#include <stdexcept>
#include <string>

namespace vp {

// A failing file or device operation. The control-point loop sends it to the trap in
// force; traps never look inside, but the "not allowed" and disk-full screens read `error`.
struct Failure : std::runtime_error {
    int error = 0;  // errno of the failed call, 0 when there is none (short file, bad data)
    explicit Failure(const std::string& what, int err = 0) : std::runtime_error(what), error(err) {}
    // The system refused the access itself (a read-only file or file system).
    bool notAllowed() const { return error == EACCES || error == EPERM || error == EROFS; }
};

// Raised when SIGTERM, SIGHUP or SIGINT arrived: unwinds to main, which restores the terminal.
struct Terminated {
    int signal = 0;
};

}  // namespace vp
