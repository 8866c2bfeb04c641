#pragma once
#include <string>

#include "lists/phone_list.h"

namespace vp {

// The list as vCard 3.0 in UTF-8, CR LF line ends, lines folded at 75 octets. Entries in a
// row whose names differ only by a " (type)" suffix ("Jones, Anna (work)", "Jones, Anna
// (mobile)") are one card with a TEL of that TYPE for each; N holds the name's parts
// (the family name last, or before a comma); the description is the NOTE. Pauses are
// written as other programs read them ("~" as ",", "|" as "w"), and PRODID tells our own
// import to keep the list's numbers as they are.
std::string vcardsOf(const PhoneList& list);

// The list as CSV in UTF-8 with the header row
// "Name,Description,Number,Calls,Given Name,Family Name".
std::string csvOf(const PhoneList& list);

}  // namespace vp
