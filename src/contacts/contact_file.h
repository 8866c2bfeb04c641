#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact.h"
#include "contacts/text_decoding.h"

namespace vp {

enum class ContactFormat {
    vcard,
    csv,
    unknownColumns,  // a header row of which no column holds a name or a number
    unknown,         // neither
};

// Told from the content, not the name: a vCard file holds a line BEGIN:VCARD (text before
// the first card is passed over), a CSV file begins with a header row naming a name or a
// number column.
ContactFormat contactFormatOf(std::string_view text);

struct ContactFileRead {
    ContactFormat format = ContactFormat::unknown;
    std::vector<std::string> columns;  // unknownColumns: the header's columns as written
};

// Hands every contact of a vCard or CSV text (UTF-8, a character set `decoding` names, or
// UTF-16 with its byte order mark) to `take`, in file order and in one pass.
ContactFileRead readContacts(std::string_view bytes, TextDecoding& decoding, const ContactSink& take);

// The contacts gathered; nullopt when the text is neither format.
std::optional<std::vector<Contact>> readContacts(std::string_view bytes);

}  // namespace vp
