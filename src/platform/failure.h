#pragma once
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace vp {

// A failing file or device operation. The control-point loop sends it to the trap in
// force; traps never look inside, but the "not allowed" and disk-full screens read `error`.
struct Failure : std::runtime_error {
    int error = 0;  // errno of the failed call, 0 when there is none (short file, bad data)
    // What was refused, for the command that allows it: the file's name in the program's
    // directory, "." for that directory, or a path elsewhere; empty when unknown.
    std::string file;
    bool reading = false;  // the refused access was a read
    // The name stands for something the program may not use as its file: a directory, a
    // FIFO, a device, or a link that leads elsewhere than to a plain file of the user's.
    bool wrongKind = false;
    explicit Failure(const std::string& what, int err = 0, std::string refused = {}, bool read = false)
        : std::runtime_error(what), error(err), file(std::move(refused)), reading(read) {}
    static Failure ofWrongKind(const std::string& what, int err, std::string name) {
        Failure f(what, err, std::move(name));
        f.wrongKind = true;
        return f;
    }
    // The system refused the access itself (a read-only file or file system).
    bool notAllowed() const { return error == EACCES || error == EPERM || error == EROFS; }
    // No room: the disk, the user's quota or the largest file allowed.
    bool diskFull() const { return error == ENOSPC || error == EDQUOT || error == EFBIG; }
    // The cause in words for a message: what was found where the file should be, else the
    // system's word for the refused call.
    std::string cause() const { return wrongKind || error == 0 ? what() : std::strerror(error); }
};

// Raised once when SIGTERM, SIGHUP, SIGINT or another ending signal arrived, or when the
// user left the too-small terminal (signal 0): unwinds to the control-point loop, which
// gives the line back and ends.
struct Terminated {
    int signal = 0;
    int exitStatus() const { return signal == 0 ? 0 : 128 + signal; }
};

}  // namespace vp
