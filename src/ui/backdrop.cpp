/*
 * Fills a rectangle, bounds inclusive, one cell at a time; reversed bounds draw nothing.
 */
#include "ui/backdrop.h"

namespace vp::ui {

void shadeArea(Console& console, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = firstColumn; col <= lastColumn; ++col) console.put(row, col, kBackdropCell);
}

}  // namespace vp::ui
