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

// The list for scripts as CSV, the numbers as the list holds them, with the header row
// "Name,Description,Number,Calls".
std::string listCsvOf(const PhoneList& list);

// The list for scripts, UTF-8, one line per entry: name, description, number and calls,
// separated by tabs (no text holds one: code page 437 has a glyph for that byte).
std::string listTextOf(const PhoneList& list);

// The list as one JSON array of objects with name, description, number and calls.
std::string listJsonOf(const PhoneList& list);

}  // namespace vp
