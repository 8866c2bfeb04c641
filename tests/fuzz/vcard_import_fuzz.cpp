// Any bytes as the rest of a vCard file: folds, soft breaks, parameters, code pages and
// numbers, without waiting for the fuzzer to find "BEGIN:VCARD" first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "contact_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    text.append(reinterpret_cast<const char*>(data), size);
    vp::fuzz::checkImport(text);
    return 0;
}
