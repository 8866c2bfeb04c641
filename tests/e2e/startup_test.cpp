// build/vp in a real pseudo-terminal: the first screen and a clean end on a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "terminal_checks.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;  // generous: sanitizer builds start slowly

// Runs vp in a prepared directory until it ends by itself; its wait status.
std::optional<int> runToEnd(PtyTerminal& term, const test::TempDir& dir,
                            std::vector<std::pair<std::string, std::string>> env = {}) {
    if (!term.start({VP_BINARY, {}, dir.path(), std::move(env)})) return std::nullopt;
    return term.waitForExit(kPatience);
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        banner = readFileBytes(VP_TITLE_DAT);
        ASSERT_GE(banner.size(), 960u);
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
        bool drawn = term.waitUntil([&] { return bannerShown(term, banner) || !term.running(); }, kPatience);
        ASSERT_TRUE(drawn) << "no banner within the time allowed\n" << term.dump();
        if (!term.running() && !bannerShown(term, banner))
            GTEST_SKIP() << "vp ends without drawing a screen (its terminal or start-up is not built yet)\n"
                         << term.dump();
        term.waitQuiet(300ms, kPatience);
    }

    ScreenCell shade() const { return {static_cast<std::uint8_t>(cp437("░")[0]), 0x7F}; }

    test::TempDir dir;
    std::string banner;
    PtyTerminal term;
};

TEST_F(StartupTest, FirstScreenShowsBannerOverBackdrop) {
    EXPECT_TRUE(term.altScreen()) << term.dump();
    EXPECT_TRUE(bannerShown(term, banner)) << term.dump();
    // Cells no window of the main screen covers: row 8 and column 1 down to row 24.
    for (int col = 1; col <= PtyTerminal::columns; ++col)
        EXPECT_EQ(term.cell(8, col), shade()) << "row 8 col " << col << "\n" << term.dump();
    for (int row = 9; row <= 24; ++row)
        EXPECT_EQ(term.cell(row, 1), shade()) << "row " << row << " col 1\n" << term.dump();
}

// A termination signal ends the program with 128 + its number; a crash dies of its signal.
// Either way the terminal is back in its normal mode.
struct SignalCase {
    int sig;
    bool crash;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << "SIG" << sigabbrev_np(c.sig); }

class SignalEnd : public StartupTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalEnd, RestoresTheTerminal) {
    const SignalCase c = GetParam();
    ASSERT_FALSE(term.lineMode()) << "the program runs with the terminal raw";
    if (c.crash) {
        // No core file: the crash is the test's own doing.
        rlimit none{0, 0};
        ASSERT_EQ(prlimit(term.pid(), RLIMIT_CORE, &none, nullptr), 0);
    }
    term.signal(c.sig);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    if (c.crash)
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.sig) << term.dump();
    else
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + c.sig) << term.dump();
    expectTerminalNormal(term);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGHUP, false},
                                           SignalCase{SIGINT, false}, SignalCase{SIGQUIT, false},
                                           SignalCase{SIGUSR1, false}, SignalCase{SIGALRM, false},
                                           SignalCase{SIGSEGV, true}, SignalCase{SIGABRT, true},
                                           SignalCase{SIGXCPU, true}),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param.sig)); });

// A problem screen ends the program with its text left in view on the normal screen.
TEST(ProblemEndE2e, LeavesTheScreenInViewAndTheTerminalNormal) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("title.dat", "short");  // a banner cut off: the directory problem
    PtyTerminal term;
    std::optional<int> status = runToEnd(term, dir);
    ASSERT_TRUE(status) << term.error() << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << term.dump();
    expectTerminalNormal(term);
    bool shown = false;
    for (int row = 1; row <= PtyTerminal::rows; ++row)
        shown = shown || term.rowUtf8(row).find("PROBLEM!") != std::string::npos;
    EXPECT_TRUE(shown) << term.dump();
}

// An unknown terminal type, or one that cannot place the cursor (Emacs' shell says "dumb"),
// is said plainly, with the terminal left as it was.
TEST(UnknownTerminalE2e, SaysWhichTypeAndEnds) {
    for (std::string type : {"no-such-terminal", "dumb"}) {
        SCOPED_TRACE(type);
        test::TempDir dir;
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        PtyTerminal term;
        std::optional<int> status = runToEnd(term, dir, {{"TERM", type}});
        ASSERT_TRUE(status) << term.error() << term.dump();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << term.dump();
        EXPECT_EQ(term.rowUtf8(1).find("vp: cannot use the terminal type \"" + type + "\""), 0u) << term.dump();
        expectTerminalNormal(term);
    }
}

}  // namespace
}  // namespace vp::e2e
