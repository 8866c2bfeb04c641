#include "contacts/contact_file.h"

#include <string>

#include "contacts/csv_reader.h"
#include "contacts/list_text.h"
#include "contacts/vcard_reader.h"

namespace vp {
namespace {

bool beginsVcard(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    std::string head(text.substr(start, 11));
    for (char& c : head)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return head == "BEGIN:VCARD";
}

}  // namespace

ContactFormat contactFormatOf(std::string_view bytes) {
    std::string text = utf8FromUtf16(bytes);
    if (beginsVcard(text)) return ContactFormat::vcard;
    if (readCsvContacts(std::string_view(text).substr(0, text.find('\n'))).has_value()) return ContactFormat::csv;
    return ContactFormat::unknown;
}

std::optional<std::vector<Contact>> readContacts(std::string_view bytes) {
    std::string text = utf8FromUtf16(bytes);
    switch (contactFormatOf(text)) {
        case ContactFormat::vcard: return readVcards(text);
        case ContactFormat::csv: return readCsvContacts(text);
        case ContactFormat::unknown: break;
    }
    return std::nullopt;
}

}  // namespace vp
