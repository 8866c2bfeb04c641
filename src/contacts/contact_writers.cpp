#include "contacts/contact_writers.h"

#include <string_view>
#include <vector>

#include "contacts/list_import.h"
#include "contacts/list_text.h"
#include "contacts/vcard_reader.h"
#include "lists/list_file.h"
#include "lists/text_fields.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr size_t kFoldAt = 75;
constexpr std::string_view kProduct = "PRODID:-//Vantaphone//vp//EN";

// The description an entry holds: the first 60 characters of its display line.
std::string descriptionOf(const PhoneEntry& e) { return withoutTrailingBlanks(e.descriptionText()); }

std::string text(std::string_view cp437Text) { return utf8FromCp437(withoutTrailingBlanks(cp437Text)); }

// A number as other programs read it: pauses as "," and waits as "w", never a "tel:" in front.
std::string numberText(std::string_view cp437Number) {
    std::string number = text(cp437Number);
    if (lowerAscii(number.substr(0, 4)) == "tel:") number = trimmed(std::string_view(number).substr(4));
    for (char& c : number) c = c == '~' ? ',' : c == '|' ? 'w' : c;
    return number;
}

// Text escaped as vCard 3.0 asks; a number only has its backslashes escaped, since its
// commas are dialling pauses that readers of a phone number take literally.
std::string escaped(std::string_view value, std::string_view special = "\\,;") {
    std::string out;
    for (char c : value) {
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// A content line folded so that no line holds more than 75 octets, never inside a character.
std::string folded(std::string_view line) {
    std::string out;
    size_t room = kFoldAt;
    while (line.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out += std::string(line.substr(0, cut)) + "\r\n ";
        line.remove_prefix(cut);
        room = kFoldAt - 1;  // the blank that begins a continued line counts
    }
    return out + std::string(line) + "\r\n";
}

// Every entry of the file: those the list holds, then those kept past them.
std::vector<PhoneEntry> allEntries(const PhoneList& list) {
    std::vector<PhoneEntry> entries(list.entries.begin(), list.entries.begin() + list.entryCount);
    std::vector<PhoneEntry> kept = keptEntries(list);
    entries.insert(entries.end(), kept.begin(), kept.end());
    return entries;
}

// A name (UTF-8) as the person and the type of the number: "Jones, Anna (work)" is
// "Jones, Anna" and "work"; a name without such a suffix is all person.
struct NameParts {
    std::string person, type;
};
NameParts partsOf(const std::string& name) {
    size_t open = name.rfind(" (");
    if (!name.ends_with(')') || open == std::string::npos || open == 0) return {name, ""};
    std::string type = name.substr(open + 2, name.size() - open - 3);
    if (type.empty() || type.find_first_of("()") != std::string::npos) return {name, ""};
    return {name.substr(0, open), type};
}

// The person's name as N's family and given parts: the part before a comma is the family
// name ("Jones, Anna"), else the last word is.
struct PersonName {
    std::string family, given;
};
PersonName personName(const std::string& person) {
    if (size_t comma = person.find(", "); comma != std::string::npos)
        return {trimmed(person.substr(0, comma)), trimmed(person.substr(comma + 2))};
    size_t blank = person.rfind(' ');
    if (blank == std::string::npos) return {person, ""};
    return {person.substr(blank + 1), trimmed(person.substr(0, blank))};
}

// The type as TYPE parameter values ("mobile" as vCard's "cell"); empty when it is none
// vCard can carry (a number, a word of other letters).
std::string typeParameter(const std::string& type) {
    std::string out;
    bool anyLetter = false;
    for (size_t start = 0; start < type.size();) {
        size_t blank = type.find(' ', start);
        if (blank == std::string::npos) blank = type.size();
        std::string word = type.substr(start, blank - start);
        start = blank + 1;
        if (word.empty() || word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
            return {};
        anyLetter = anyLetter || word.find_first_not_of("0123456789") != std::string::npos;
        out += (out.empty() ? "" : ",") + (word == "mobile" ? std::string("cell") : word);
    }
    return anyLetter ? out : std::string();
}

std::string telLine(const PhoneEntry& e, const std::string& type) {
    std::string param = typeParameter(type);
    return folded("TEL" + (param.empty() ? "" : ";TYPE=" + param) + ":" + escaped(numberText(e.number), "\\"));
}

// One card: the person's name, a TEL for each of the entries, their description.
std::string card(const std::string& name, const std::vector<const PhoneEntry*>& entries) {
    PersonName n = personName(partsOf(name).person);
    std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\n" + std::string(kProduct) + "\r\n";
    out += folded("FN:" + escaped(name));
    out += folded("N:" + escaped(n.family) + ";" + escaped(n.given) + ";;;");
    for (const PhoneEntry* e : entries) out += telLine(*e, partsOf(text(e->name)).type);
    if (std::string note = descriptionOf(*entries[0]); !note.empty()) out += folded("NOTE:" + escaped(text(note)));
    return out + "END:VCARD\r\n";
}

// Whether importing the card gives exactly these entries back; only then are they one card.
bool readsBackAs(const std::string& cardText, const std::vector<const PhoneEntry*>& entries) {
    std::vector<Contact> contacts = readVcards(cardText);
    if (contacts.size() != 1) return false;
    std::vector<ImportedEntry> back = entriesOf(contacts[0]).entries;
    if (back.size() != entries.size()) return false;
    for (size_t i = 0; i < back.size(); ++i) {
        const PhoneEntry& a = *entries[i];
        const PhoneEntry& b = back[i].entry;
        if (a.name != b.name || a.number != b.number || a.descriptionText() != b.descriptionText()) return false;
    }
    return true;
}

// The entries from `first` on that are one person's: the same name before a " (type)"
// suffix, the same description.
size_t personEnd(const std::vector<PhoneEntry>& entries, size_t first) {
    NameParts parts = partsOf(text(entries[first].name));
    size_t end = first + 1;
    if (parts.type.empty()) return end;
    while (end < entries.size()) {
        NameParts next = partsOf(text(entries[end].name));
        if (next.type.empty() || next.person != parts.person ||
            descriptionOf(entries[end]) != descriptionOf(entries[first]))
            break;
        ++end;
    }
    return end;
}

}  // namespace

std::string vcardsOf(const PhoneList& list) {
    const std::vector<PhoneEntry> entries = allEntries(list);
    std::string out;
    for (size_t i = 0; i < entries.size();) {
        size_t end = personEnd(entries, i);
        if (end - i > 1) {
            std::vector<const PhoneEntry*> person;
            for (size_t k = i; k < end; ++k) person.push_back(&entries[k]);
            std::string one = card(partsOf(text(entries[i].name)).person, person);
            if (readsBackAs(one, person)) {
                out += one;
                i = end;
                continue;
            }
        }
        out += card(text(entries[i].name), {&entries[i]});
        ++i;
    }
    return out;
}

std::string csvOf(const PhoneList& list) {
    std::string out = "Name,Description,Number,Calls,Given Name,Family Name\r\n";
    for (const PhoneEntry& e : allEntries(list)) {
        PersonName n = personName(partsOf(text(e.name)).person);
        out += csvField(text(e.name)) + "," + csvField(text(descriptionOf(e))) + "," + csvField(numberText(e.number)) +
               "," + std::to_string(e.calls) + "," + csvField(n.given) + "," + csvField(n.family) + "\r\n";
    }
    return out;
}

std::string listCsvOf(const PhoneList& list) {
    std::string out = "Name,Description,Number,Calls\r\n";
    for (const PhoneEntry& e : allEntries(list))
        out += csvField(text(e.name)) + "," + csvField(text(descriptionOf(e))) + "," + csvField(text(e.number)) + "," +
               std::to_string(e.calls) + "\r\n";
    return out;
}

std::string listTextOf(const PhoneList& list) {
    std::string out;
    for (const PhoneEntry& e : allEntries(list))
        out += text(e.name) + "\t" + text(descriptionOf(e)) + "\t" + text(e.number) + "\t" + std::to_string(e.calls) +
               "\n";
    return out;
}

std::string listJsonOf(const PhoneList& list) {
    std::string out = "[";
    bool first = true;
    for (const PhoneEntry& e : allEntries(list)) {
        out += std::string(first ? "\n" : ",\n") + "{\"name\":" + jsonString(text(e.name)) +
               ",\"description\":" + jsonString(text(descriptionOf(e))) + ",\"number\":" + jsonString(text(e.number)) +
               ",\"calls\":" + std::to_string(e.calls) + "}";
        first = false;
    }
    return out + "\n]\n";
}

}  // namespace vp
