/*
 * Compares screen text with expected UTF-8 rows and stops at the first mismatch. Characters, not
 * bytes, decide how many cells are read from each row.
 */
#include "screen_rows.h"

#include <string>

namespace vp::test {
namespace {

// Characters, not bytes: each stands in one cell.
int cellsOf(std::string_view utf8) {
    int cells = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cells;
    return cells;
}

}  // namespace

::testing::AssertionResult showsRows(const TestConsole& screen, int top, int left,
                                     std::initializer_list<std::string_view> rows) {
    int row = top;
    for (std::string_view want : rows) {
        std::string shown = screen.text(row, left, cellsOf(want));
        if (shown != want)
            return ::testing::AssertionFailure() << "row " << row << " from column " << left << " shows\n  \"" << shown
                                                 << "\"\nnot\n  \"" << want << "\"\n"
                                                 << screen.dump();
        ++row;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vp::test
