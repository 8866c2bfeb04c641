#pragma once
#include <string_view>

#include "lists/list_screen.h"

namespace vp {

// Drops the options menu's window and shades the area where it stood.
void closeMenuWindow(ListScreen p);

// Row 25 blanked in white on blue with `text` from `column` on.
void writeMessageRow(ListScreen p, int column, std::string_view text);

}  // namespace vp
