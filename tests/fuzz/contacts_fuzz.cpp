// Any bytes as an address book file, the format found from the content.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contact_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    vp::fuzz::checkImport(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
