#include "contacts/csv_reader.h"

#include <charconv>

#include "contacts/list_text.h"

namespace vp {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// The separator the header row uses most: comma, semicolon (spreadsheets in many
// countries) or tab.
char separatorOf(std::string_view text) {
    size_t counts[3] = {0, 0, 0};
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') break;
        counts[0] += c == ',';
        counts[1] += c == ';';
        counts[2] += c == '\t';
    }
    if (counts[1] > counts[0] && counts[1] >= counts[2]) return ';';
    if (counts[2] > counts[0] && counts[2] > counts[1]) return '\t';
    return ',';
}

enum class Role { none, fullName, first, middle, last, number, label, notes, organization, calls };

struct Column {
    Role role = Role::none;
    std::string type;  // of a number column; for "Phone 1 - Value" the key of its label column
};

bool endsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// "phone 1 - value" gives "1"; "" when the header is not of that form.
std::string phoneSlot(std::string_view h, std::string_view part) {
    if (!h.starts_with("phone ") || !endsWith(h, part)) return {};
    std::string_view slot = h.substr(6, h.size() - 6 - part.size());
    return slot.empty() ? std::string() : std::string(slot);
}

Column columnOf(const std::string& header) {
    std::string h = lower(trimmed(header));
    if (h == "name" || h == "full name" || h == "display name") return {Role::fullName, ""};
    if (h == "first name" || h == "given name") return {Role::first, ""};
    if (h == "middle name" || h == "additional name") return {Role::middle, ""};
    if (h == "last name" || h == "family name" || h == "surname") return {Role::last, ""};
    if (h == "notes" || h == "note" || h == "description") return {Role::notes, ""};
    if (h == "organization" || h == "organisation" || h == "company" || h == "organization 1 - name")
        return {Role::organization, ""};
    if (h == "calls") return {Role::calls, ""};
    if (std::string slot = phoneSlot(h, " - value"); !slot.empty()) return {Role::number, "slot " + slot};
    if (std::string slot = phoneSlot(h, " - label"); !slot.empty()) return {Role::label, "slot " + slot};
    if (std::string slot = phoneSlot(h, " - type"); !slot.empty()) return {Role::label, "slot " + slot};
    if (h == "phone" || h == "number" || h == "telephone" || h == "phone number" || h == "tel") return {Role::number, ""};
    if (h == "mobile" || h == "mobile phone" || h == "cell phone") return {Role::number, "mobile"};
    if (h == "business phone") return {Role::number, "work"};
    if (endsWith(h, " phone") || endsWith(h, " fax")) {
        std::string type = endsWith(h, " phone") ? h.substr(0, h.size() - 6) : h;
        return {Role::number, type == "business fax" ? "work fax" : type};
    }
    if (h.size() > 8 && (endsWith(h, " phone 2") || endsWith(h, " phone 3")))
        return {Role::number, h.substr(0, h.size() - 8) + " " + h.back()};
    return {};
}

// A label as a type word: Google marks the main one "* Mobile".
std::string labelWord(std::string_view label) {
    std::string word = trimmed(label);
    if (word.starts_with("* ")) word = trimmed(word.substr(2));
    return lower(word);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        std::string p = trimmed(part);
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

int callsOf(std::string_view text) {
    std::string t = trimmed(text);
    int calls = 0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), calls);
    if (error != std::errc() || end != t.data() + t.size()) return 0;
    return calls > 32767 ? 32767 : calls < -32768 ? -32768 : calls;
}

// Google puts several numbers of one kind into one "Phone N - Value" cell.
void addNumbers(Contact& c, std::string_view cell, const std::string& type) {
    for (size_t start = 0; start <= cell.size();) {
        size_t end = cell.find(":::", start);
        if (end == std::string_view::npos) end = cell.size();
        std::string number = trimmed(cell.substr(start, end - start));
        if (!number.empty()) c.numbers.push_back({number, type});
        start = end + 3;
    }
}

Contact contactOf(const std::vector<Column>& columns, const std::vector<std::string>& row) {
    auto cell = [&](size_t i) { return i < row.size() ? trimmed(row[i]) : std::string(); };
    std::string full, first, middle, last, notes, organization;
    Contact c;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& col = columns[i];
        std::string value = cell(i);
        if (value.empty()) continue;
        switch (col.role) {
            case Role::fullName: if (full.empty()) full = value; break;
            case Role::first: first = value; break;
            case Role::middle: middle = value; break;
            case Role::last: last = value; break;
            case Role::notes: if (notes.empty()) notes = value; break;
            case Role::organization: if (organization.empty()) organization = value; break;
            case Role::calls: c.calls = callsOf(value); break;
            case Role::number: {
                if (!col.type.starts_with("slot ")) {
                    c.numbers.push_back({value, col.type});
                    break;
                }
                std::string type;
                for (size_t k = 0; k < columns.size(); ++k)
                    if (columns[k].role == Role::label && columns[k].type == col.type) type = labelWord(cell(k));
                addNumbers(c, value, type);
                break;
            }
            case Role::label:
            case Role::none: break;
        }
    }
    std::string parts = joined({first, middle, last});
    c.name = !full.empty() ? full : !parts.empty() ? parts : organization;
    c.description = !notes.empty() ? notes : organization;
    return c;
}

}  // namespace

std::vector<std::vector<std::string>> csvRecords(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        record.push_back(field);
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        bool empty = record.empty() && field.empty() && !wasQuoted;
        endField();
        if (!empty) records.push_back(record);
        record.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == '\n') {
            if (!field.empty() && field.back() == '\r' && !wasQuoted) field.pop_back();
            endRecord();
        } else if (!(c == '\r' && wasQuoted)) {
            field += c;
        }
    }
    if (!field.empty() || !record.empty() || wasQuoted) endRecord();
    return records;
}

std::optional<std::vector<Contact>> readCsvContacts(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::vector<std::string>> records = csvRecords(text, separatorOf(text));
    if (records.empty()) return std::nullopt;
    std::vector<Column> columns;
    bool known = false;
    for (const std::string& header : records[0]) {
        columns.push_back(columnOf(header));
        Role r = columns.back().role;
        known = known || r == Role::fullName || r == Role::first || r == Role::last || r == Role::number;
    }
    if (!known) return std::nullopt;
    std::vector<Contact> contacts;
    for (size_t i = 1; i < records.size(); ++i) {
        Contact c = contactOf(columns, records[i]);
        if (c.name.empty() && c.description.empty() && c.numbers.empty()) continue;  // a row of empty cells
        contacts.push_back(c);
    }
    return contacts;
}

}  // namespace vp
