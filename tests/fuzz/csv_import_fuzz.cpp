// Any bytes as the rows of a CSV file whose header names the columns address books write:
// quoting, line ends, Google's slots and labels, the numbers in the cells.
#include <cstddef>
#include <cstdint>
#include <string>

#include "contact_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text =
        "First Name,Last Name,Company,Mobile Phone,Business Fax,Phone 1 - Label,Phone 1 - Value,Notes,Calls\r\n";
    text.append(reinterpret_cast<const char*>(data), size);
    vp::fuzz::checkImport(text);
    return 0;
}
