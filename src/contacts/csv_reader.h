#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vp {

// The records of a CSV text one at a time (RFC 4180 quoting; records end at LF, CR LF,
// CR CR LF or a CR alone; `separator` between fields); empty lines are no records. Fields
// past `maxFields` are read and dropped, and a field keeps at most `maxBytes` bytes, so a
// record costs no more memory than that whatever the text holds.
class CsvRecords {
public:
    CsvRecords(std::string_view text, char separator, size_t maxFields, size_t maxBytes)
        : text_(text), separator_(separator), maxFields_(maxFields), maxBytes_(maxBytes) {}
    // The next record in `fields` (reused from call to call); false at the end.
    bool next(std::vector<std::string>& fields);

private:
    std::string_view text_;
    size_t pos_ = 0;
    char separator_;
    size_t maxFields_, maxBytes_;
};

// Every record, whole (for the tests and their peers' output).
std::vector<std::vector<std::string>> csvRecords(std::string_view text, char separator);

// The separator the first line uses most: comma, semicolon (spreadsheets in many countries)
// or tab.
char csvSeparatorOf(std::string_view text);

// The column names of a header line, as written.
std::vector<std::string> csvHeader(std::string_view text);

// Whether the header names a column of a name or a number, so that the file is a contact list.
bool csvHeaderKnown(const std::vector<std::string>& header);

// The contacts of a CSV file whose first row names its columns, in file order and in one
// pass; rows of empty cells are no contacts.
void readCsvContacts(std::string_view text, const ContactSink& take);

// The same, gathered (for the tests).
std::vector<Contact> readCsvContacts(std::string_view text);

}  // namespace vp
