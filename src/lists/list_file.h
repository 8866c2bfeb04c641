#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lists/phone_list.h"
#include "platform/files.h"

namespace vp {

// Builds the display line: the description padded or cut to 60, " │ Calls:", the count text.
std::string displayLine(std::string_view description, std::string_view countText);

// A call count as the list shows and stores it: a blank and the digits, or "-" and the digits.
std::string countText(int calls);

// How reading a list file ended.
enum class ListFault {
    none,
    shortEntry,  // the file ends inside an entry (an extra line after the last one is one)
    readFailed,  // the file could not be read; `error` says why
    noMemory,    // memory ran out
};

// What readList tells besides the entries, which it leaves in the list it was given.
struct ListRead {
    ListFault fault = ListFault::none;
    int entry = 0;        // the entry of the file (from 1, counting past the 300th) that failed
    int error = 0;        // errno of the failed read, 0 when there is none
    std::string message;  // the failure in words
    bool failed() const { return fault != ListFault::none; }
};

// Reads the open list file into `list`, entry by entry; a failure stops the reading with
// the entries read so far in place. A full list of 300 keeps the file's remaining lines as
// they are. The list's source becomes the file's stamp.
ListRead readList(LineReader& file, PhoneList& list);

// Raises the failure that ended the reading as the file operation raised it (std::bad_alloc
// for exhausted memory), for the trap in force to catch.
[[noreturn]] void throwReadFailure(const ListRead& read);

// One entry from its three lines in the file (name and count, description, number).
PhoneEntry entryFromLines(std::string_view first, std::string_view description, std::string_view number);

// The whole entries among the kept lines, read as the held ones are (a short last one is left).
std::vector<PhoneEntry> keptEntries(const PhoneList& list);

// The three lines of one entry as the list file holds them, each ended by CR LF.
std::string entryFileLines(const PhoneEntry& entry);

// The lines kept after the held entries, each ended by CR LF.
std::string keptFileLines(const PhoneList& list);

// The whole file as writeList writes it: the held entries, then the kept lines.
std::string listFileText(const PhoneList& list);

// Replaces the list file whole and atomically: the held entries, then the kept lines.
// Returns the stamp of the file written. Saves of a list the user changed go through
// saveListChange, which first makes sure the file is still the one read.
FileStamp writeList(Files& files, std::string_view fileName, const PhoneList& list);

// The one-entry sample list; empties the dial marks.
void makeDefaultList(PhoneList& list, std::string& dialMarks);

}  // namespace vp
