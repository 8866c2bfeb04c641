#pragma once
#include "platform/console.h"
#include "ui/attributes.h"

namespace vp::ui {

// The backdrop behind every screen: character 176 in colour 15 on background 15.
constexpr Cell kBackdropCell{176, colours::panel};

// A rectangle of screen cells, rows and columns inclusive.
struct ScreenArea {
    int firstRow = 1, lastRow = 1;
    int firstColumn = 1, lastColumn = Console::columns;
};

// Shades a rectangle of screen cells (rows and columns inclusive) with the backdrop, as
// every screen does where a dropped window left its drawing behind.
void shadeArea(Console& console, int firstRow, int lastRow, int firstColumn = 1, int lastColumn = Console::columns);
inline void shadeArea(Console& console, const ScreenArea& a) {
    shadeArea(console, a.firstRow, a.lastRow, a.firstColumn, a.lastColumn);
}

}  // namespace vp::ui
