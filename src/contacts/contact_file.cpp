#include "contacts/contact_file.h"

#include <string>
#include <utility>

#include "contacts/csv_reader.h"
#include "contacts/list_text.h"
#include "contacts/vcard_reader.h"
#include "platform/text.h"

namespace vp {
namespace {

bool beginsCard(std::string_view line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    return lowerAscii(line.substr(start, 11)) == "begin:vcard";
}

// The first line that holds anything but blanks.
std::string_view firstLine(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start);
    return text.substr(0, text.find_first_of("\r\n"));
}

bool holdsCard(std::string_view text) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (beginsCard(text.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

// The format, and the header row a CSV file would have.
ContactFormat formatOf(std::string_view text, std::vector<std::string>& header) {
    text = withoutByteOrderMark(text);
    if (beginsCard(firstLine(text))) return ContactFormat::vcard;
    header = csvHeader(text);
    if (csvHeaderKnown(header)) return ContactFormat::csv;
    if (holdsCard(text)) return ContactFormat::vcard;
    return header.size() >= 2 ? ContactFormat::unknownColumns : ContactFormat::unknown;
}

}  // namespace

ContactFormat contactFormatOf(std::string_view text) {
    std::vector<std::string> header;
    return formatOf(text, header);
}

ContactFileRead readContacts(std::string_view bytes, TextDecoding& decoding, const ContactSink& take) {
    // UTF-16, and a character set named for a file that holds no cards, are turned into
    // UTF-8 once; a vCard's values are undone one by one, by their own CHARSET or the file's.
    std::string converted;
    TextDecoding asUtf8;
    TextDecoding* values = &decoding;
    if (beginsUtf16(bytes)) {
        converted = utf8FromUtf16(bytes);
        bytes = converted;
    } else if (decoding.namesFileCharset() && contactFormatOf(bytes) != ContactFormat::vcard) {
        converted = decoding.utf8(std::string(bytes));
        bytes = converted;
        values = &asUtf8;
    }
    ContactFileRead read;
    std::vector<std::string> header;
    read.format = formatOf(bytes, header);
    if (read.format == ContactFormat::vcard) readVcards(bytes, *values, take);
    if (read.format == ContactFormat::csv) readCsvContacts(bytes, take);
    // The columns are named as the file's text reads (malformed UTF-8 as Windows-1252), not
    // as its raw bytes.
    if (read.format == ContactFormat::unknownColumns) {
        for (std::string& column : header) {
            std::string text = values->utf8(std::move(column));
            read.columns.push_back(validUtf8(text) ? std::move(text) : utf8FromWindows1252(text));
        }
    }
    return read;
}

std::optional<std::vector<Contact>> readContacts(std::string_view bytes) {
    std::vector<Contact> contacts;
    TextDecoding decoding;
    ContactFileRead read = readContacts(bytes, decoding, [&](Contact& c) { contacts.push_back(std::move(c)); });
    if (read.format != ContactFormat::vcard && read.format != ContactFormat::csv) return std::nullopt;
    return contacts;
}

}  // namespace vp
