#include "contacts/list_import.h"

#include <cstdint>

#include "contacts/list_text.h"
#include "lists/list_file.h"

namespace vp {
namespace {

constexpr size_t kNameWidth = 36;
constexpr size_t kTextWidth = 60;
constexpr size_t kTypeWidth = 16;  // the name keeps at least 36 - 3 - 16 characters

bool sameContact(const PhoneEntry& a, const PhoneEntry& b) { return a.name == b.name && a.number == b.number; }

bool inList(const PhoneList& list, const std::vector<PhoneEntry>& kept, const PhoneEntry& e) {
    for (int i = 1; i <= list.entryCount; ++i)
        if (sameContact(list.entry(i), e)) return true;
    for (const PhoneEntry& k : kept)
        if (sameContact(k, e)) return true;
    return false;
}

std::string plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::vector<ImportedEntry> entriesOf(const Contact& contact) {
    std::vector<ImportedEntry> entries;
    std::string name = listText(contact.name);
    bool descriptionCut = false;
    std::string description = withoutTrailingBlanks(cutTo(listText(contact.description), kTextWidth, descriptionCut));
    for (size_t i = 0; i < contact.numbers.size(); ++i) {
        const ContactNumber& n = contact.numbers[i];
        bool entryCut = descriptionCut;
        PhoneEntry e;
        e.number = withoutTrailingBlanks(cutTo(listText(n.number), kTextWidth, entryCut));
        if (e.number.empty()) continue;
        std::string base = name.empty() ? e.number : name;
        std::string suffix;
        if (contact.numbers.size() > 1) {
            std::string type = listText(n.type);
            if (type.empty()) type = std::to_string(i + 1);
            suffix = " (" + cutTo(type, kTypeWidth, entryCut) + ")";
        }
        e.name = withoutTrailingBlanks(cutTo(base, kNameWidth - suffix.size(), entryCut)) + suffix;
        e.calls = static_cast<std::int16_t>(contact.calls);
        e.description = displayLine(description, countText(e.calls));
        entries.push_back({e, entryCut});
    }
    return entries;
}

ImportCounts addContacts(PhoneList& list, const std::vector<Contact>& contacts) {
    ImportCounts counts;
    const std::vector<PhoneEntry> kept = keptEntries(list);
    for (const Contact& contact : contacts) {
        std::vector<ImportedEntry> entries = entriesOf(contact);
        if (entries.empty()) ++counts.withoutNumber;
        for (const auto& [e, cut] : entries) {
            if (inList(list, kept, e)) {
                ++counts.present;
            } else if (list.full()) {
                ++counts.overFull;
            } else {
                list.entry(++list.entryCount) = e;
                ++counts.added;
                counts.cut += cut;
            }
        }
    }
    return counts;
}

std::string importSummary(const ImportCounts& c, std::string_view fileName, std::string_view listFile) {
    std::string line = std::string(fileName) + ": " + plural(c.added, "entry", "entries") + " added to " +
                       std::string(listFile) + ", " + std::to_string(c.present) + " already there, " +
                       std::to_string(c.withoutNumber + c.overFull) + " left out";
    std::string why;
    if (c.withoutNumber) why = plural(c.withoutNumber, "contact", "contacts") + " without a number";
    if (c.overFull) why += (why.empty() ? "" : ", ") + std::to_string(c.overFull) + " past the 300 a list holds";
    if (!why.empty()) line += " (" + why + ")";
    if (c.cut) line += ", " + std::to_string(c.cut) + " cut to fit (names 36, descriptions and numbers 60 characters)";
    return line;
}

}  // namespace vp
