#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vp {

enum class ContactFormat { vcard, csv, unknown };

// Told from the content, not the name: a vCard begins with BEGIN:VCARD, a CSV file with a
// header row naming a name or number column.
ContactFormat contactFormatOf(std::string_view text);

// The contacts of a vCard or CSV text (UTF-8, or UTF-16 with its byte order mark);
// nullopt when it is neither.
std::optional<std::vector<Contact>> readContacts(std::string_view text);

}  // namespace vp
