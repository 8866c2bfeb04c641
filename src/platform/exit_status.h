#pragma once

namespace vp {

// Exit statuses of the commands that need no terminal, as sysexits names them.
constexpr int kExitUsage = 64;
constexpr int kExitBadData = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitCannotWrite = 74;

}  // namespace vp
