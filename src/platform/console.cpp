/*
 * Keeps a text screen in memory as cells stored row by row, with a cursor. A second page holds a
 * copy of both for a later return. put and the cursor methods set changed_ only when something
 * differs; clear and copyFromSecondPage set it regardless.
 */
#include "platform/console.h"

namespace vp {

Console::Console(int rows) : rows_(rows), cells_(static_cast<size_t>(rows) * columns), secondPage_(cells_) {}

Cell Console::at(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > columns) return Cell{};
    // Rows and columns count from 1: with 80 columns, row 2, column 1 is index 80.
    return cells_[static_cast<size_t>(row - 1) * columns + (col - 1)];
}

void Console::put(int row, int col, Cell cell) {
    if (row < 1 || row > rows_ || col < 1 || col > columns) return;
    Cell& old = cells_[static_cast<size_t>(row - 1) * columns + (col - 1)];
    if (old == cell) return;
    old = cell;
    changed_ = true;
}

// Text past the right edge is dropped by put, not wrapped.
void Console::putText(int row, int col, std::string_view text, std::uint8_t attr) {
    for (unsigned char ch : text) put(row, col++, Cell{ch, attr});
}

void Console::clear(std::uint8_t attr) {
    for (Cell& c : cells_) c = Cell{' ', attr};
    changed_ = true;
}

void Console::placeCursor(int row, int col) {
    if (cursor_.row == row && cursor_.col == col) return;
    cursor_.row = row;
    cursor_.col = col;
    changed_ = true;
}

void Console::setCursorShape(CursorShape shape) {
    if (cursor_.shape == shape) return;
    cursor_.shape = shape;
    changed_ = true;
}

void Console::restoreCursor(const CursorRecord& saved) {
    if (cursor_ == saved) return;
    cursor_ = saved;
    changed_ = true;
}

// Leaves changed_ alone, since the screen itself stays the same.
void Console::copyToSecondPage() {
    secondPage_ = cells_;
    secondPageCursor_ = cursor_;
}

void Console::copyFromSecondPage() {
    cells_ = secondPage_;
    cursor_ = secondPageCursor_;
    changed_ = true;
}

}  // namespace vp
