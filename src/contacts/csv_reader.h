#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vp {

// The records of a CSV text (RFC 4180 quoting, CR LF or LF ends, `separator` between
// fields); empty lines are no records.
std::vector<std::vector<std::string>> csvRecords(std::string_view text, char separator);

// The contacts of a CSV file whose first row names its columns; nullopt when the header
// names no column of a name or a number, so it is no contact list.
std::optional<std::vector<Contact>> readCsvContacts(std::string_view text);

}  // namespace vp
