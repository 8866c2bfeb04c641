#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lists/phone_list.h"
#include "platform/files.h"

namespace vp {

// A caller found in the telephone lists.
struct ListedCaller {
    PhoneEntry entry;
    std::string listName;  // another list's name ("WORK"); empty for the list in use
};

// The number an entry dials, its macro letters and prefixes expanded ("" when it cannot be).
using NumberExpansion = std::function<std::string(std::string_view number)>;

// The same telephone: the digits of one end with the digits of the other, and the shorter
// has at least seven (an area code or a dial prefix more or less does not matter).
bool sameNumber(std::string_view callerNumber, std::string_view entryNumber);

// The first entry whose number, as typed or expanded, is the caller's: in the list in use,
// then in the directory's other list files in the order of their names. A list file that
// cannot be read is passed over.
std::optional<ListedCaller> findCaller(std::string_view callerNumber, const PhoneList& current,
                                       std::string_view currentListName, const Files& files,
                                       const NumberExpansion& expand);

}  // namespace vp
