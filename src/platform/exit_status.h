#pragma once
#include <ostream>

namespace vp {

// Exit statuses of the commands that need no terminal, as sysexits names them.
constexpr int kExitUsage = 64;
constexpr int kExitBadData = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitCannotWrite = 74;

// 0 once `out`, standard output, has taken all that was written to it; else the line that
// says so on `err` and kExitCannotWrite.
inline int outputStatus(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return 0;
    err << "vp: standard output could not be written\n";
    return kExitCannotWrite;
}

}  // namespace vp
