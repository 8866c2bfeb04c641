#include "contacts/contact_writers.h"

#include <string_view>
#include <vector>

#include "lists/list_file.h"
#include "lists/text_fields.h"
#include "platform/cp437.h"

namespace vp {
namespace {

constexpr size_t kFoldAt = 75;

// The description an entry holds: the first 60 characters of its display line.
std::string descriptionOf(const PhoneEntry& e) { return withoutTrailingBlanks(std::string_view(e.description).substr(0, 60)); }

std::string text(std::string_view cp437Text) { return utf8FromCp437(withoutTrailingBlanks(cp437Text)); }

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

}  // namespace

std::string vcardsOf(const PhoneList& list) {
    std::string out;
    for (const PhoneEntry& e : allEntries(list)) {
        std::string name = escaped(text(e.name));
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        out += folded("FN:" + name);
        out += folded("N:" + name + ";;;;");
        out += folded("TEL:" + escaped(text(e.number), "\\"));
        if (std::string note = descriptionOf(e); !note.empty()) out += folded("NOTE:" + escaped(text(note)));
        out += "END:VCARD\r\n";
    }
    return out;
}

std::string csvOf(const PhoneList& list) {
    std::string out = "Name,Description,Number,Calls\r\n";
    for (const PhoneEntry& e : allEntries(list)) {
        out += csvField(text(e.name)) + "," + csvField(text(descriptionOf(e))) + "," + csvField(text(e.number)) + "," +
               std::to_string(e.calls) + "\r\n";
    }
    return out;
}

std::string listTextOf(const PhoneList& list) {
    std::string out;
    for (const PhoneEntry& e : allEntries(list))
        out += text(e.name) + "\t" + text(descriptionOf(e)) + "\t" + text(e.number) + "\t" + std::to_string(e.calls) + "\n";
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
