/*
 * Turns CSV text into contacts in a single pass, holding one record at a time. The separator is
 * guessed from the first line, the first record is turned into a layout that gives each column a
 * role, and every later record is read through that layout into a contact handed to the caller's
 * sink. The scanner keeps its position between calls, so the header has to be taken from it before
 * the rows. A byte order mark is cut off before the separator is guessed or anything is scanned.
 */
#include "contacts/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "contacts/csv_columns.h"
#include "contacts/list_text.h"
#include "platform/text.h"

namespace vp {
namespace {

// No address book writes more columns than this (Outlook about 90); those past it are dropped.
constexpr size_t kMostColumns = 1024;
// Of a cell, only this much is kept: far beyond the 60 characters an entry keeps.
constexpr size_t kLongestCell = 4096;
constexpr std::string_view kOwnHeader[] = {"Name", "Description", "Number", "Calls"};

// What the header row settles for all rows after it. Both vectors have one element per header
// cell, so one index serves them and the cells of a row.
struct Layout {
    std::vector<CsvColumn> columns;
    std::vector<size_t> labelOf;  // for a Google number column, its label column; npos when none
    bool own = false;             // our own export
};

Layout layoutOf(const std::vector<std::string>& header) {
    Layout layout;
    for (const std::string& h : header) layout.columns.push_back(csvColumnOf(h));
    layout.labelOf.assign(layout.columns.size(), std::string::npos);
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const CsvColumn& c = layout.columns[i];
        if (c.role != CsvRole::number || !c.type.starts_with("slot ")) continue;
        // Labels are looked up in the whole header, so a label may stand before or after its value
        // column. If two label columns share a slot, the later one is used.
        for (size_t k = 0; k < layout.columns.size(); ++k)
            if (layout.columns[k].role == CsvRole::label && layout.columns[k].type == c.type) layout.labelOf[i] = k;
    }
    // The first four names must match in order and in case; further columns do not matter, so the
    // exports with and without "Given Name,Family Name" both count as our own.
    layout.own = header.size() >= 4;
    for (size_t i = 0; i < 4 && layout.own; ++i) layout.own = trimmed(header[i]) == kOwnHeader[i];
    return layout;
}

// A label as a type word: Google marks the main one "* Mobile".
std::string labelWord(std::string_view label) {
    std::string word = trimmed(label);
    if (word.starts_with("* ")) word = trimmed(word.substr(2));
    return lowerAscii(word);
}

// Empty parts are skipped so that they leave no double blank: "Anna", "", "Jones" gives "Anna
// Jones".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

// The whole cell must be a number: "12x", "+5" and a value too large for an int all give 0. A
// number that fits an int is clamped to 16 bits, so 40000 becomes 32767.
int callsOf(std::string_view text) {
    std::string t = trimmed(text);
    int calls = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), calls);
    if (error != std::errc() || end != t.data() + t.size()) return 0;
    return calls > 32767 ? 32767 : calls < -32768 ? -32768 : calls;
}

// Google puts several numbers of one kind into one "Phone N - Value" cell.
void addNumbers(Contact& c, std::string_view cell, const std::string& type, bool several = true) {
    // With "555 ::: 556" the separator is found at 4, the second pass starts at 7, and the end at
    // 11 moves start to 14, which stops the loop. Empty pieces add nothing.
    for (size_t start = 0; start <= cell.size();) {
        size_t end = several ? cell.find(":::", start) : std::string_view::npos;
        if (end == std::string_view::npos) end = cell.size();
        std::string number = trimmed(cell.substr(start, end - start));
        start = end + 3;
        if (number.empty()) continue;
        // Numbers past the limit are counted rather than stored, so the contact still tells how
        // many were left out.
        if (c.numbers.size() == kMostNumbers) {
            ++c.numbersDropped;
        } else {
            c.numbers.push_back({number, type});
        }
    }
}

Contact contactOf(const Layout& layout, const std::vector<std::string>& row) {
    // Gives an empty text for a column the row is too short to have; a label column can lie past
    // the row's end even when its value does not.
    auto cell = [&](size_t i) { return i < row.size() ? trimmed(row[i]) : std::string(); };
    std::string full, first, middle, last, notes, organization;
    Contact c;
    c.ownExport = layout.own;
    for (size_t i = 0; i < layout.columns.size() && i < row.size(); ++i) {
        const CsvColumn& col = layout.columns[i];
        if (col.role == CsvRole::none || col.role == CsvRole::label) continue;
        std::string value = cell(i);
        if (value.empty()) continue;
        // clang-format off
        switch (col.role) {
            // For the full name, notes and organization the first filled column wins; for the name
            // parts and calls the last one does.
            case CsvRole::fullName: if (full.empty()) full = value; break;
            case CsvRole::first: first = value; break;
            case CsvRole::middle: middle = value; break;
            case CsvRole::last: last = value; break;
            case CsvRole::notes: if (notes.empty()) notes = value; break;
            case CsvRole::organization: if (organization.empty()) organization = value; break;
            case CsvRole::calls: c.calls = callsOf(value); break;
            case CsvRole::number:
                if (col.type.starts_with("slot ")) {
                    addNumbers(c, value, layout.labelOf[i] == std::string::npos ? "" : labelWord(cell(layout.labelOf[i])));
                } else {
                    // Outside the slot columns ":::" does not split a cell, and the type comes
                    // from the header instead of from the row.
                    addNumbers(c, value, col.type, false);
                }
                break;
            default: break;
        }
        // clang-format on
    }
    // In order of preference: the full name, the joined parts, the organization. The first one
    // filled names the contact and the rest become its other names, so a row with just a company
    // is still named.
    std::vector<std::string> names;
    for (std::string name : {full, joined({first, middle, last}), organization})
        if (!name.empty()) names.push_back(std::move(name));
    if (!names.empty()) c.name = names[0];
    c.otherNames.assign(names.begin() + (names.empty() ? 0 : 1), names.end());
    c.description = !notes.empty() ? notes : organization;
    return c;
}

bool lineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool CsvRecords::next(std::vector<std::string>& fields) {
    const size_t size = text_.size();
    while (pos_ < size) {
        size_t count = 0;  // fields begun, less one
        // Counts bytes that are dropped too, because whether a quote opens a field depends on its
        // place in the text, not on what was stored.
        size_t seen = 0;   // bytes of the current field, kept or not
        bool quoted = false, wasQuoted = false;
        auto field = [&]() -> std::string* {
            if (count >= maxFields_) return nullptr;
            if (fields.size() <= count) fields.resize(count + 1);
            return &fields[count];
        };
        std::string* f = field();
        if (f) f->clear();
        auto add = [&](std::string_view bytes) {
            seen += bytes.size();
            if (f && f->size() < maxBytes_) f->append(bytes.substr(0, maxBytes_ - f->size()));
        };
        bool ended = false;
        while (pos_ < size && !ended) {
            char c = text_[pos_];
            if (quoted) {
                // Separators and line ends up to the next quote are plain content here. A doubled
                // quote adds one quote and stays inside, so "a""b" in quotes yields a"b. If the
                // closing quote is missing, the field takes the rest of the text and the next call
                // returns false.
                size_t quote = text_.find('"', pos_);
                if (quote == std::string_view::npos) quote = size;
                add(text_.substr(pos_, quote - pos_));
                pos_ = quote + 1;
                if (quote + 1 < size && text_[quote + 1] == '"') {
                    add("\"");
                    ++pos_;
                } else {
                    quoted = false;
                }
            } else if (c == '"' && seen == 0 && !wasQuoted) {
                // Remembering the quotes lets a line holding just "" count as a record with one
                // empty field, and keeps a second quote in the same field from opening it again.
                quoted = wasQuoted = true;
                ++pos_;
            } else if (c == separator_) {
                ++count;
                seen = 0;
                wasQuoted = false;
                f = field();
                if (f) f->clear();
                ++pos_;
                // Past the fields kept, only a quote or the end of the line matters.
                if (!f && count > maxFields_) pos_ = std::min(text_.find_first_of("\"\r\n", pos_), size);
            } else if (lineEnd(c)) {
                ++pos_;
                // A run of CRs and one LF after it are a single line end, so CR CR LF leaves no
                // empty record behind.
                if (c == '\r')
                    while (pos_ < size && text_[pos_] == '\r') ++pos_;
                if (c == '\r' && pos_ < size && text_[pos_] == '\n') ++pos_;
                ended = true;
            } else {
                size_t end = pos_;
                while (end < size && text_[end] != separator_ && text_[end] != '"' && !lineEnd(text_[end])) ++end;
                if (end == pos_) ++end;  // a quote inside an unquoted field is text
                add(text_.substr(pos_, end - pos_));
                pos_ = end;
            }
        }
        if (count == 0 && seen == 0 && !wasQuoted) continue;  // an empty line
        // Cuts off fields left in the reused vector by a longer record before this one.
        fields.resize(std::min(count + 1, maxFields_));
        return true;
    }
    return false;
}

std::vector<std::vector<std::string>> csvRecords(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> records;
    CsvRecords scan(text, separator, std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max());
    // Copied, not moved, as the scanner goes on filling the same vector.
    for (std::vector<std::string> record; scan.next(record);) records.push_back(record);
    return records;
}

// Separators inside quotes are not counted, and a doubled quote flips the state twice and so
// changes nothing. "Name;Phone;Notes, etc" has two semicolons against one comma and gives a
// semicolon. Comma wins its ties and is the answer when no separator is found; semicolon wins a
// tie with tab.
char csvSeparatorOf(std::string_view text) {
    size_t counts[3] = {0, 0, 0};
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (lineEnd(c)) break;
        counts[0] += c == ',';
        counts[1] += c == ';';
        counts[2] += c == '\t';
    }
    if (counts[1] > counts[0] && counts[1] >= counts[2]) return ';';
    if (counts[2] > counts[0] && counts[2] > counts[1]) return '\t';
    return ',';
}

std::vector<std::string> csvHeader(std::string_view text) {
    // Left in place, the mark would count as content of the first field, and a quote right after
    // it would not open that field.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> header;
    CsvRecords(text, csvSeparatorOf(text), kMostColumns, kLongestCell).next(header);
    return header;
}

// One such column is enough. Notes, organization, calls, a middle name or a label do not count, as
// they identify nobody to call.
bool csvHeaderKnown(const std::vector<std::string>& header) {
    for (const std::string& h : header) {
        CsvRole r = csvColumnOf(h).role;
        if (r == CsvRole::fullName || r == CsvRole::first || r == CsvRole::last || r == CsvRole::number) return true;
    }
    return false;
}

void readCsvContacts(std::string_view text, const ContactSink& take) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    CsvRecords records(text, csvSeparatorOf(text), kMostColumns, kLongestCell);
    std::vector<std::string> row;
    if (!records.next(row)) return;
    // Built before the loop, since the next record overwrites the header in row.
    const Layout layout = layoutOf(row);
    while (records.next(row)) {
        Contact c = contactOf(layout, row);
        // Calls are not looked at, so a row with nothing but a call count is dropped as well.
        if (c.name.empty() && c.description.empty() && c.numbers.empty()) continue;  // a row of empty cells
        take(c);
    }
}

std::vector<Contact> readCsvContacts(std::string_view text) {
    std::vector<Contact> contacts;
    // The sink gets a contact that is not used again after the call, so it can be moved from.
    readCsvContacts(text, [&](Contact& c) { contacts.push_back(std::move(c)); });
    return contacts;
}

}  // namespace vp
