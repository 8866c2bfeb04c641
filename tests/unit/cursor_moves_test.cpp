#include "platform/real/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_type.h"

namespace vp::term {
namespace {

constexpr int kUnknown = CursorMoves::kUnknown;

// Each move the shortest the description has; a line feed goes down only where the line
// leaves it alone, backspaces and moves up only where no wrap is pending (column 80).
TEST(CursorMoves, EachMoveIsTheShortestTheTerminalHas) {
    const struct {
        const char* type;
        bool lineFeedsKept;
        int fromLine, fromColumn, line, column;
        const char* move;
    } cases[] = {
        {"xterm-256color", true, 5, 10, 5, 10, ""},
        {"xterm-256color", true, 5, 10, 5, 8, "\b\b"},
        {"xterm-256color", true, 5, 10, 5, 0, "\r"},
        {"xterm-256color", true, 5, 10, 5, 11, "\033[C"},
        {"xterm-256color", true, 5, 10, 5, 60, "\033[61G"},
        {"xterm-256color", true, 5, 10, 6, 10, "\n"},
        {"xterm-256color", true, 5, 10, 6, 8, "\n\b\b"},
        {"xterm-256color", false, 5, 10, 6, 10, "\033[1B"},  // the line makes a line feed a new line
        {"xterm-256color", false, 5, 10, 6, 0, "\r\n"},
        {"xterm-256color", true, 5, 10, 4, 10, "\033[A"},
        {"xterm-256color", true, 5, 10, 1, 9, "\033[4A\b"},
        {"xterm-256color", true, 5, 80, 5, 0, "\r"},  // wrap pending
        {"xterm-256color", true, 15, 80, 16, 3, "\r\n\033[4G"},
        {"xterm-256color", true, 5, 80, 4, 79, "\033[5;80H"},
        {"xterm-256color", true, kUnknown, kUnknown, 5, 10, "\033[6;11H"},
        {"xterm-256color", true, 0, 0, 24, 0, "\033[24B"},
        {"tmux-256color", true, 5, 10, 4, 10, "\033M"},
        {"ansi", false, 5, 10, 6, 10, "\033[B"},    // its line down is no line feed
        {"vt220", true, 5, 10, 5, 60, "\033[50C"},  // no hpa
    };
    for (const auto& c : cases) {
        TerminalType type(c.type);
        ASSERT_TRUE(type.loaded()) << c.type;
        const Capabilities& caps = type.caps();
        CursorMoves moves;
        moves.setUp(caps, c.lineFeedsKept, 25, 80);
        std::string text = moves.text(c.fromLine, c.fromColumn, c.line, c.column);
        EXPECT_EQ(text, c.move) << c.type << " " << c.fromLine << "," << c.fromColumn << " to " << c.line << ","
                                << c.column;
        EXPECT_EQ(moves.size(c.fromLine, c.fromColumn, c.line, c.column, caps.moveTo(c.line, c.column).size()),
                  text.size())
            << c.type;
    }
}

}  // namespace
}  // namespace vp::term
