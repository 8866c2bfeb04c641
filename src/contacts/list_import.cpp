/*
 * Turns address-book contacts into phone list entries and appends those the list does not hold
 * yet. entriesOf builds a contact's entries from the numbers numbersOf accepts and the name nameOf
 * picks; addEntry tests each against known_, then against the room left, and only then writes it
 * to the list, known_ and added_. addAgainTo replays added_ onto a freshly read list while
 * writeImportedList saves. That restarts part of the counts, so importSummary tells the final
 * result only after the write.
 */
#include "contacts/list_import.h"

#include <cstdint>
#include <optional>

#include "contacts/dialable_number.h"
#include "contacts/list_text.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr size_t kTypeWidth = 16;  // the name keeps at least 36 - 3 - 16 characters

// The newline keeps name "ab" with number "c" apart from name "a" with number "bc". addEntry
// builds the same form in key_; the two must stay alike or duplicates go unnoticed.
std::string keyOf(const PhoneEntry& e) { return e.name + '\n' + e.number; }

std::string plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The first of the contact's names that the list can show; empty when none can.
std::string nameOf(const Contact& contact, bool& foreign) {
    ListTextRead read{contact.ownExport};
    // Index 0 is the main name and i stands for otherNames[i - 1], hence the <=. listText only
    // ever sets foreignLetters, so it is cleared before each name.
    for (size_t i = 0; i <= contact.otherNames.size(); ++i) {
        read.foreignLetters = false;
        std::string name = listText(i == 0 ? contact.name : contact.otherNames[i - 1], read);
        if (name.empty()) continue;
        if (!read.foreignLetters) return name;
        foreign = true;
    }
    return {};
}

struct Number {
    std::string dialled;
    std::string written;  // as the book wrote it, for an empty description
    std::string type;
};

// The text cut to `width` and without blanks at its end; `cut` is set when something was lost.
void fitTo(std::string& text, size_t width, bool& cut) {
    // Blanks go after the cut because the cut itself can end on one: "Anna Maria" cut to 5 is
    // "Anna ", then "Anna".
    text = withoutTrailingBlanks(cutTo(std::move(text), width, cut));
}

// The contact's telephone numbers as the list dials them.
std::vector<Number> numbersOf(const Contact& contact, bool withWritten, int& notTelephone) {
    std::vector<Number> numbers;
    numbers.reserve(contact.numbers.size());
    for (const ContactNumber& n : contact.numbers) {
        std::optional<std::string> dialled = contact.ownExport ? listedNumber(n.number) : dialableNumber(n.number);
        if (!dialled) {
            // Only refused numbers are counted. One that comes back empty is dropped without a
            // count, so a contact with nothing else counts in add as one without a number.
            ++notTelephone;
        } else if (!dialled->empty()) {
            std::string written = withWritten ? numberAsWritten(n.number) : std::string();
            numbers.push_back({std::move(*dialled), std::move(written), n.type});
        }
    }
    return numbers;
}

}  // namespace

ContactEntries entriesOf(const Contact& contact, bool namesAndNumbersOnly) {
    ContactEntries out;
    std::vector<Number> numbers = numbersOf(contact, !namesAndNumbersOnly && !contact.ownExport, out.notTelephone);
    if (numbers.empty()) return out;
    const std::string name = nameOf(contact, out.foreignName);
    bool descriptionCut = false;
    std::string description;
    if (!namesAndNumbersOnly) {
        ListTextRead read{contact.ownExport};
        description = listText(contact.description, read);
        fitTo(description, kEntryTextWidth, descriptionCut);
    }
    out.entries.reserve(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        Number& n = numbers[i];
        bool entryCut = descriptionCut;
        PhoneEntry e;
        fitTo(n.dialled, kEntryTextWidth, entryCut);
        std::string suffix;
        if (numbers.size() > 1) {
            // Several numbers need names that tell them apart: types "home" and blank give "Anna
            // (home)" and "Anna (2)", the 2 being the place among the numbers kept.
            std::string type = listText(n.type);
            if (type.empty()) type = std::to_string(i + 1);
            fitTo(type, kTypeWidth, entryCut);
            suffix = " (" + type + ")";
        }
        e.name = name.empty() ? n.dialled : name;
        // The suffix takes its room first: " (home)" has 7 characters, so the name is cut to 29 of
        // the 36.
        fitTo(e.name, kEntryNameWidth - suffix.size(), entryCut);
        e.name += suffix;
        e.calls = static_cast<std::int16_t>(contact.calls);
        if (!namesAndNumbersOnly) {
            std::string shown = description;
            // The number as written stands in only for a missing description, and only if it
            // differs from what is dialled: "555 0100" is dialled as "5550100".
            if (shown.empty() && !n.written.empty() && n.written != n.dialled) {
                shown = listText(n.written);
                fitTo(shown, kEntryTextWidth, entryCut);
            }
            e.description = displayLine(shown, countText(e.calls));
        }
        // Moved last, since the name and the comparison above still read n.dialled.
        e.number = std::move(n.dialled);
        out.entries.push_back({std::move(e), entryCut});
    }
    return out;
}

ListImport::ListImport(PhoneList& list) : list_(list) { knowEntriesOf(list); }

void ListImport::knowEntriesOf(const PhoneList& list) {
    known_.clear();
    for (int i = 1; i <= list.entryCount; ++i) known_.insert(keyOf(list.entry(i)));
    for (const PhoneEntry& kept : keptEntries(list)) known_.insert(keyOf(kept));
}

void ListImport::add(const Contact& contact) {
    ++contacts_;
    // For a full list, name and number are enough to tell present from left out. Entries made
    // without descriptions therefore never get into the list.
    ContactEntries made = entriesOf(contact, list_.full());
    counts_.notTelephone += made.notTelephone;
    counts_.overFull += contact.numbersDropped;
    if (made.entries.empty()) {
        if (made.notTelephone == 0) ++counts_.withoutNumber;
        return;
    }
    counts_.foreignNames += made.foreignName;
    for (ImportedEntry& e : made.entries) addEntry(list_, e);
}

void ListImport::addEntry(PhoneList& list, ImportedEntry& e) {
    key_.assign(e.entry.name).append(1, '\n').append(e.entry.number);
    // Looked up before the room is checked, so an entry already in a full list counts as present
    // and not as left out.
    if (known_.contains(key_)) {
        ++counts_.present;
    } else if (list.full()) {
        ++counts_.overFull;
    } else {
        list.entry(++list.entryCount) = e.entry;
        known_.insert(key_);
        added_.push_back(std::move(e));
        ++counts_.added;
        counts_.cut += added_.back().cut;
    }
}

void ListImport::addAgainTo(PhoneList& now) {
    // Taken out of the member first, because addEntry appends to added_ while the loop below runs.
    // The present count goes on: of 5 added entries, 2 found in `now` move from added to present.
    std::vector<ImportedEntry> added = std::move(added_);
    added_.clear();
    knowEntriesOf(now);
    counts_.added = 0;
    counts_.cut = 0;
    for (ImportedEntry& e : added) addEntry(now, e);
}

ImportCounts addContacts(PhoneList& list, const std::vector<Contact>& contacts) {
    ListImport import(list);
    for (const Contact& c : contacts) import.add(c);
    return import.counts();
}

std::string importSummary(const ImportCounts& c, std::string_view fileName, std::string_view listFile) {
    std::string line = std::string(fileName) + ": " + plural(c.added, "entry", "entries") + " added to " +
                       std::string(listFile) + ", " + std::to_string(c.present) + " already there, " +
                       std::to_string(c.withoutNumber + c.notTelephone + c.overFull) + " left out";
    std::string why;
    // Names only the counts that are not zero. They are the three summed above, so 2 contacts
    // without a number and 1 entry past the end explain "3 left out".
    auto reason = [&](int n, const std::string& text) {
        if (n) why += (why.empty() ? "" : ", ") + text;
    };
    reason(c.withoutNumber, plural(c.withoutNumber, "contact", "contacts") + " without a number");
    reason(c.notTelephone,
           plural(c.notTelephone, "number that is no telephone number", "numbers that are no telephone numbers"));
    reason(c.overFull, std::to_string(c.overFull) + " past the 300 a list holds");
    if (!why.empty()) line += " (" + why + ")";
    if (c.cut) line += ", " + std::to_string(c.cut) + " cut to fit (names 36, descriptions and numbers 60 characters)";
    if (c.foreignNames) line += ", " + plural(c.foreignNames, "name", "names") + " had no Latin letters";
    return line;
}

void writeImportedList(Files& files, const std::string& listFile, PhoneList& list, ListImport& import) {
    saveChangedList(files, listFile, list, [&](PhoneList& now) {
        import.addAgainTo(now);
        return ChangeFit::made;
    });
}

}  // namespace vp
