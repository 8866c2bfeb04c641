#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "flow/point.h"
#include "lists/phone_list.h"
#include "platform/files.h"

namespace vp {

// The text without the blanks at its end.
std::string withoutTrailingBlanks(std::string_view text);

// Builds the display line: the description padded or cut to 60, " │ Calls:", the count text.
std::string displayLine(std::string_view description, std::string_view countText);

// A call count as the list shows and stores it: a blank and the digits, or "-" and the digits.
std::string countText(int calls);

// Reads the open list file. Sets `trap` as it goes: the directory problem screen while the
// first entry is read, the memory problem screen from the second on, enterMainScreen at
// the end of the file; a failure (a short last entry) throws with that trap in force.
// A full list of 300 keeps the file's remaining lines as they are, under the memory trap.
void readList(LineReader& file, PhoneList& list, Point& trap);

// One entry from its three lines in the file (name and count, description, number).
PhoneEntry entryFromLines(std::string_view first, std::string_view description, std::string_view number);

// The whole entries among the kept lines, read as the held ones are (a short last one is left).
std::vector<PhoneEntry> keptEntries(const PhoneList& list);

// The three lines of one entry as the list file holds them, each ended by CR LF.
std::string entryFileLines(const PhoneEntry& entry);

// The lines kept after the held entries, each ended by CR LF.
std::string keptFileLines(const PhoneList& list);

// Replaces the list file whole and atomically: the held entries, then the kept lines.
void writeList(Files& files, std::string_view fileName, const PhoneList& list);

// The one-entry sample list; empties the dial marks and installs the directory trap.
void makeDefaultList(PhoneList& list, std::string& dialMarks, Point& trap);

}  // namespace vp
