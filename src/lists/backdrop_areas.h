#pragma once
#include <string_view>

#include "lists/list_screen.h"

namespace vp {

// The shaded backdrop (character 176, colour 15 on 15) over whole screen rows.
void coverRowsWithBackdrop(ListScreen p, int fromRow, int toRow);

// Drops the options menu's window 3 and shades the area where it stood.
void closeMenuWindow(ListScreen p);

// Row 25 blanked in white on blue with `text` from `column` on.
void writeMessageRow(ListScreen p, int column, std::string_view text);

}  // namespace vp
