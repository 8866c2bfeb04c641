#pragma once
// Checks on the terminal that the tests of ends share.
#include <gtest/gtest.h>

#include "pty_terminal.h"

namespace vp::e2e {

// The terminal as a shell expects it once the program has ended.
inline void expectTerminalNormal(const PtyTerminal& term) {
    EXPECT_TRUE(term.lineMode()) << "the terminal was left raw";
    EXPECT_FALSE(term.altScreen()) << term.dump();
    EXPECT_TRUE(term.cursor().visible) << term.dump();
    EXPECT_FALSE(term.mouseTracking()) << term.dump();
}

}  // namespace vp::e2e
