#pragma once
#include <string_view>

#include "lists/list_screen.h"
#include "lists/phone_list.h"

namespace vp {

// F5: moves listCursor to the first entry whose name begins with the typed letters
// (any case); false when nothing was typed or nothing matched.
bool narrowSearch(ListScreen p);

// The first entry (1-based) whose name starts with `text` ignoring A-Z case; 0 for none.
int findByFirstLetters(const PhoneList& list, std::string_view text);

}  // namespace vp
