#include "platform/console.h"

namespace vp {

Console::Console(int rows) : rows_(rows), cells_(static_cast<size_t>(rows) * columns), secondPage_(cells_) {}

Cell Console::at(int row, int col) const {
    if (row < 1 || row > rows_ || col < 1 || col > columns) return Cell{};
    return cells_[static_cast<size_t>(row - 1) * columns + (col - 1)];
}

void Console::put(int row, int col, Cell cell) {
    if (row < 1 || row > rows_ || col < 1 || col > columns) return;
    cells_[static_cast<size_t>(row - 1) * columns + (col - 1)] = cell;
}

void Console::putText(int row, int col, std::string_view text, std::uint8_t attr) {
    for (unsigned char ch : text) put(row, col++, Cell{ch, attr});
}

void Console::clear(std::uint8_t attr) {
    for (Cell& c : cells_) c = Cell{' ', attr};
}

void Console::placeCursor(int row, int col) {
    cursor_.row = row;
    cursor_.col = col;
}

void Console::copyToSecondPage() {
    secondPage_ = cells_;
    secondPageCursor_ = cursor_;
}

void Console::copyFromSecondPage() {
    cells_ = secondPage_;
    cursor_ = secondPageCursor_;
}

}  // namespace vp
