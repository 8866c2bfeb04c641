#pragma once
#include <string>

#include "lists/phone_list.h"

namespace vp {

// The list as vCard 3.0 in UTF-8: one card per entry with FN, N, TEL and NOTE (the
// description), CR LF line ends, lines folded at 75 octets.
std::string vcardsOf(const PhoneList& list);

// The list as CSV in UTF-8 with the header row "Name,Description,Number,Calls".
std::string csvOf(const PhoneList& list);

// The list for scripts, UTF-8, one line per entry: name, description, number and calls,
// separated by tabs (no text holds one: code page 437 has a glyph for that byte).
std::string listTextOf(const PhoneList& list);

// The list as one JSON array of objects with name, description, number and calls.
std::string listJsonOf(const PhoneList& list);

}  // namespace vp
