#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vp {

constexpr int MAX_ENTRIES = 300;
constexpr std::size_t kEntryNameWidth = 36;  // the characters a name keeps
constexpr std::size_t kEntryTextWidth = 60;  // those a description or a number keeps
// What a number holds as the entry form takes it: digits, "#", "*", the layout characters,
// the pauses "~" and "|", the macro letters A-J, the tone sign T, and the "+" of an
// international number (imported from address books, or typed).
constexpr const char* kNumberCharacters = "|~#*()-+0123456789ABCDEFGHIJT";

struct PhoneEntry {
    std::string name;         // at most 36 characters, trailing blanks removed
    std::string description;  // the display line: description padded to 60, " │ Calls:", count
    std::string number;       // as typed, trailing blanks removed
    std::int16_t calls = 0;

    // The description as typed, padded with blanks to its width: the display line without its count.
    std::string descriptionText() const { return description.substr(0, kEntryTextWidth); }
};

struct PhoneList {
    int entryCount = 0;
    std::array<PhoneEntry, MAX_ENTRIES> entries;  // 0-based here; the screens count from 1
    // The file's lines after the entries the list holds, kept as read so that every save
    // writes them back: a file longer than the list loses nothing.
    std::vector<std::string> keptLines;
    // The file as it was when the list was read from it or written to it (no file for a
    // list that stands for a missing one): a save compares the file on disk with it.
    FileStamp source;

    // Entries in the file: those held and those kept (a short last one counts).
    int fileEntries() const { return entryCount + static_cast<int>((keptLines.size() + 2) / 3); }
    // No room to add: the list is full, or the file holds more than it.
    bool full() const { return entryCount >= MAX_ENTRIES || !keptLines.empty(); }

    PhoneEntry& entry(int oneBased) { return entries[static_cast<size_t>(oneBased - 1)]; }
    const PhoneEntry& entry(int oneBased) const { return entries[static_cast<size_t>(oneBased - 1)]; }
};

}  // namespace vp
