#include "platform/real/real_platform.h"

#include <stdexcept>

namespace vp {

std::unique_ptr<Platform> makeRealPlatform(const std::string&) { throw std::runtime_error("terminal not built yet"); }

}  // namespace vp
