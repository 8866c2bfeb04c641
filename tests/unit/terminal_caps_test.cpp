#include "platform/real/terminal_caps.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_type.h"

namespace vp::term {
namespace {

// The vt100 family writes delays into its strings ("$<5>"); they are the library's to
// honour or drop, never text for the screen.
TEST(TerminalCapabilities, PaddingIsProcessedNeverWritten) {
    const struct {
        const char* type;
        const char* move;  // the cursor to line 4, column 9 (0-based)
    } cases[] = {
        {"vt100", "\033[5;10H"},          {"vt102", "\033[5;10H"}, {"vt220", "\033[5;10H"},
        {"xterm-256color", "\033[5;10H"}, {"linux", "\033[5;10H"}, {"screen", "\033[5;10H"},
    };
    for (const auto& c : cases) {
        TerminalType type(c.type);
        ASSERT_TRUE(type.loaded()) << c.type;
        const Capabilities& caps = type.caps();
        for (const std::string& s :
             {caps.sgr0, caps.clear, caps.smacs, caps.rmacs, caps.civis, caps.cnorm, caps.cvvis, caps.cursorStyleReset,
              caps.rmkx, caps.rmcup, caps.pasteOn, caps.pasteOff, caps.moveTo(4, 9), caps.cursorShape(2)})
            EXPECT_EQ(s.find("$<"), std::string::npos) << c.type << ": " << s;
        EXPECT_EQ(caps.moveTo(4, 9), c.move) << c.type;
        EXPECT_FALSE(caps.sgr0.empty()) << c.type;
        EXPECT_EQ(caps.pasteOn, "\033[?2004h") << c.type;
    }
}

}  // namespace
}  // namespace vp::term
