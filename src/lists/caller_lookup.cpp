/*
 * Finds the entry whose number is a caller's. findCaller searches the list in memory first, then
 * loads the directory's other list files one by one, stopping at the first match. Numbers are
 * compared by their digits alone, and a failure with one file only moves the search on to the
 * next.
 */
#include "lists/caller_lookup.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "lists/list_file.h"
#include "lists/tel_uri.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr std::size_t kFewestDigits = 7;
constexpr std::size_t kLongestListName = 8;
constexpr std::string_view kListExtension = ".LST";

// The number as typed is tried first, so the expansion runs only when that fails; an empty
// `expand` leaves it out.
bool entryMatches(const std::string& callerDigits, const PhoneEntry& entry, const NumberExpansion& expand) {
    if (sameNumber(callerDigits, entry.number)) return true;
    if (!expand) return false;
    std::string expanded = expand(entry.number);
    return !expanded.empty() && sameNumber(callerDigits, expanded);
}

std::optional<PhoneEntry> findIn(const PhoneList& list, const std::string& callerDigits,
                                 const NumberExpansion& expand) {
    // Entries count from 1; the list's kept entries are searched only after all of these.
    for (int i = 1; i <= list.entryCount; ++i)
        if (entryMatches(callerDigits, list.entry(i), expand)) return list.entry(i);
    for (const PhoneEntry& entry : keptEntries(list))
        if (entryMatches(callerDigits, entry, expand)) return entry;
    return std::nullopt;
}

// The list name a file of the directory stands for ("work.lst" is WORK), or "" when the
// file is no list file.
// The list a file of that name holds ("WORK" for work.lst), "" for any other name.
std::string listNameIn(std::string_view fileName) {
    std::string name = upperAscii(fileName);
    std::size_t dot = name.find('.');
    // Splits at the first dot: ".LST" has no name, "A.B.LST" has the wrong extension, and a name
    // over eight characters is refused.
    if (dot == 0 || dot == std::string::npos || dot > kLongestListName) return {};
    if (name.substr(dot) != kListExtension) return {};
    return name.substr(0, dot);
}

std::optional<PhoneEntry> findInFile(const Files& files, const std::string& fileName, const std::string& callerDigits,
                                     const NumberExpansion& expand) {
    // A file that fails to open or needs too much memory counts as holding no match, so one bad
    // list does not end the search.
    try {
        auto list = std::make_unique<PhoneList>();
        std::unique_ptr<LineReader> file = files.openLines(fileName);
        readList(*file, *list);  // a list that breaks off is searched as far as it was read
        return findIn(*list, callerDigits, expand);
    } catch (const Failure&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

bool sameNumber(std::string_view callerNumber, std::string_view entryNumber) {
    std::string caller = numberDigits(callerNumber), entry = numberDigits(entryNumber);
    // 5551234 matches 12125551234, whichever side is the longer. Without the minimum, an entry
    // with no digits would match every caller, since any number ends with an empty one.
    if (std::min(caller.size(), entry.size()) < kFewestDigits) return false;
    return caller.ends_with(entry) || entry.ends_with(caller);
}

std::optional<ListedCaller> findCaller(std::string_view callerNumber, const PhoneList& current,
                                       std::string_view currentListName, const Files& files,
                                       const NumberExpansion& expand) {
    const std::string digits = numberDigits(callerNumber);
    // Leaves before any list is searched or the directory read, as sameNumber would refuse so
    // short a number for each entry.
    if (digits.size() < kFewestDigits) return std::nullopt;
    if (std::optional<PhoneEntry> entry = findIn(current, digits, expand)) return ListedCaller{*entry, {}};

    struct Other {
        std::string listName, fileName;
    };
    std::vector<Other> others;
    std::vector<DirEntry> inDirectory;
    try {
        // Only list names are looked at: a ring in a directory of 100,000 photos stats none of them.
        inDirectory = files.listMatching([](std::string_view name) { return !listNameIn(name).empty(); });
    } catch (const Failure&) {
        return std::nullopt;
    }
    for (const DirEntry& file : inDirectory) {
        std::string name = listNameIn(file.name);
        // The list in use has just been searched in memory, so its file is left out; both names
        // are compared in upper case.
        if (!file.directory && name != upperAscii(currentListName)) others.push_back({name, file.name});
    }
    // Sorted so that a caller found in two lists gets the same one each time, whatever order the
    // directory gives.
    std::sort(others.begin(), others.end(), [](const Other& a, const Other& b) { return a.listName < b.listName; });
    for (const Other& other : others)
        if (std::optional<PhoneEntry> entry = findInFile(files, other.fileName, digits, expand))
            return ListedCaller{*entry, other.listName};
    return std::nullopt;
}

}  // namespace vp
