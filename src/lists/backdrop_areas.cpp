#include "lists/backdrop_areas.h"

#include <string>

namespace vp {
namespace {

constexpr Cell kShade{176, 127};

}  // namespace

void coverRowsWithBackdrop(Program& p, int fromRow, int toRow) {
    for (int row = fromRow; row <= toRow; ++row)
        for (int col = 1; col <= Console::columns; ++col) p.console().put(row, col, kShade);
}

void closeMenuWindow(Program& p) {
    p.kit.wind.DROPWIND(3);
    for (int row = 9; row <= 24; ++row)
        for (int col = 44; col < 44 + 37; ++col) p.console().put(row, col, kShade);
}

void writeMessageRow(Program& p, int column, std::string_view text) {
    p.console().putText(25, 1, std::string(Console::columns, ' '), 0x1F);
    p.console().putText(25, column, text, 0x1F);
}

}  // namespace vp
