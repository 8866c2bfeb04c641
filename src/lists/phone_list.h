#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vp {

class Files;

constexpr int MAX_ENTRIES = 300;

struct PhoneEntry {
    std::string name;         // at most 36 characters, trailing blanks removed
    std::string description;  // the display line: description padded to 60, " │ Calls:", count
    std::string number;       // as typed, trailing blanks removed
    std::int16_t calls = 0;
};

struct PhoneList {
    int entryCount = 0;
    std::array<PhoneEntry, MAX_ENTRIES> entries;  // 0-based here; the screens count from 1

    PhoneEntry& entry(int oneBased) { return entries[static_cast<size_t>(oneBased - 1)]; }
    const PhoneEntry& entry(int oneBased) const { return entries[static_cast<size_t>(oneBased - 1)]; }
};

}  // namespace vp
