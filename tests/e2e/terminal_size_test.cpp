// build/vp in terminals of other sizes than 80x25: the 24-row view, the centred screen,
// clicks through the offset, and the way out of a terminal that is too small.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;

struct Size {
    int rows, columns;
    int top, left;  // terminal row and column of screen row 1, column 1 (row 0: row 1 out of view)
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.columns << "x" << s.rows; }

class SizedE2e : public ::testing::TestWithParam<Size> {
protected:
    void launch(bool withConfiguration = true) {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        if (!withConfiguration) std::remove((dir.path() + "/vp.cnf").c_str());
        dir.write("vp.lst", test::threeEntries());
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    }
    // A screen cell as the terminal shows it, through the view of the main screen.
    int row(int screenRow) const { return screenRow - 1 + GetParam().top; }
    int col(int screenCol) const { return screenCol - 1 + GetParam().left; }
    bool shows(int screenRow, int screenCol, const std::string& utf8, int viewTop = 0) {
        int r = viewTop ? screenRow - viewTop + 1 : row(screenRow);
        return ScreenWait(term, kPatience)(r, col(screenCol), utf8);
    }
    bool barOn(int screenRow) { return ScreenWait(term, kPatience).bar(row(screenRow), col(5)); }
    void click(int screenRow, int screenCol) {
        ASSERT_TRUE(term.sendMouse(row(screenRow), col(screenCol), MouseAction::press));
        ASSERT_TRUE(term.sendMouse(row(screenRow), col(screenCol), MouseAction::release));
    }

    test::TempDir dir;
    PtyTerminal term{GetParam().rows, GetParam().columns};
};

// The main screen where the size puts it: a 24-row terminal drops the backdrop row 1, a
// larger one is centred with the rest blank; a click lands on the entry under it.
TEST_P(SizedE2e, MainScreenInViewAndClickedThroughTheOffset) {
    launch();
    ASSERT_TRUE(shows(12, 4, "Ann Archer")) << term.dump();
    EXPECT_TRUE(shows(25, 1, "Accountant")) << "the info line is in view\n" << term.dump();
    EXPECT_TRUE(shows(9, 2, "╔══")) << term.dump();
    const Size& s = GetParam();
    if (s.top > 1) {
        EXPECT_EQ(term.rowUtf8(s.top - 1).find_first_not_of(' '), std::string::npos) << term.dump();
        EXPECT_EQ(term.rowUtf8(s.top + 25).find_first_not_of(' '), std::string::npos) << term.dump();
    }
    if (s.left > 1) {
        EXPECT_EQ(term.text(row(12), 1, s.left - 1), std::string(static_cast<size_t>(s.left - 1), ' '));
    }
    term.waitQuiet(200ms, kPatience);
    click(13, 6);
    EXPECT_TRUE(barOn(13)) << term.dump();
    EXPECT_TRUE(shows(25, 1, "Bakery")) << term.dump();
    // A click beside the screen is no click.
    if (s.left > 1) {
        ASSERT_TRUE(term.sendMouse(row(14), 1, MouseAction::press));
        ASSERT_TRUE(term.sendMouse(row(14), 1, MouseAction::release));
        term.waitQuiet(300ms, kPatience);
        EXPECT_TRUE(barOn(13)) << term.dump();
    }
}

// Key help and call option rows act as their keys when clicked, wherever the view puts
// them (for terminals that keep F1 or F10 for themselves).
TEST_P(SizedE2e, ClickedKeyHelpActsAsItsKey) {
    launch();
    ASSERT_TRUE(shows(12, 4, "Ann Archer")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    // Screen row 10 holds "ENTER=dial  F1=options  F3=done"; F1=options starts at column 18.
    click(10, 20);
    ASSERT_TRUE(shows(12, 51, "Add to Vantaphone's list")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    int escAt = static_cast<int>(term.text(row(10), col(49), 29).find("ESC=back"));
    ASSERT_GE(escAt, 0) << term.dump();
    click(10, 49 + escAt + 2);
    ASSERT_TRUE(shows(12, 51, "Redial:         No    F6 ")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    click(12, 55);  // the Redial row of the call options panel
    EXPECT_TRUE(shows(12, 51, "Redial:        Yes    F6 ")) << term.dump();
    EXPECT_TRUE(term.waitUntil([&] { return dir.read("vp.cnf").find("\r\n 1 \r\n") != std::string::npos; }, kPatience));
}

// The configuration dialog reaches row 1: on 24 rows the view moves up to show its
// title and its key help, and back down once the main screen returns.
TEST_P(SizedE2e, AWindowAtTheTopIsShownWhole) {
    launch(false);
    const Size& s = GetParam();
    int viewTop = s.top == 0 ? 1 : 0;  // 24 rows: the view shows screen rows 1-24
    ASSERT_TRUE(shows(1, 13, "╔═", viewTop)) << term.dump();
    EXPECT_TRUE(shows(1, 31, "Configure Vantaphone", viewTop)) << term.dump();
    EXPECT_TRUE(shows(24, 30, "F1=Save      ESC=Abort", viewTop)) << term.dump();
    term.sendKey(Key::f1);
    ASSERT_TRUE(shows(12, 4, "Ann Archer")) << term.dump();
    EXPECT_TRUE(shows(25, 1, "Accountant")) << term.dump();
}

// The log pager fills the screen from row 1: its first page and prompt stay in view.
TEST_P(SizedE2e, TheLogPagersFirstPageIsInView) {
    std::string log;
    for (int i = 1; i <= 30; ++i) log += "Line " + std::to_string(i) + " of the log\r\n";
    dir.write("vp.log", log);
    launch();
    ASSERT_TRUE(shows(12, 4, "Ann Archer")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.sendKey(Key::f1);
    ASSERT_TRUE(shows(12, 51, "Add to Vantaphone's list")) << term.dump();
    term.sendText("v");
    term.waitQuiet(150ms, kPatience);
    term.sendKey(Key::enter);
    int viewTop = GetParam().top == 0 ? 1 : 0;
    EXPECT_TRUE(shows(1, 1, "Line 1 of the log", viewTop)) << term.dump();
    EXPECT_TRUE(shows(22, 1, "Line 22 of the log", viewTop)) << term.dump();
    EXPECT_TRUE(shows(23, 1, "Press any key", viewTop)) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, SizedE2e,
                         ::testing::Values(Size{24, 80, 0, 1}, Size{25, 80, 1, 1}, Size{40, 120, 8, 21}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// A press inside that ends in the margin of a larger terminal ends the press: the keys
// work again at once (F3 too), and the release there was no click on what is under it.
TEST(MarginE2e, AButtonReleasedBesideTheScreenEndsThePress) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101") +
                            test::listEntry("Bob Baker", "Bakery", "555-0102"));
    PtyTerminal term{40, 120};  // screen row r, column c at terminal row r + 7, column c + 20
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ASSERT_TRUE(term.waitUntil([&] { return term.text(19, 24, 10) == "Ann Archer"; }, kPatience)) << term.dump();
    term.waitQuiet(200ms, kPatience);
    ASSERT_TRUE(term.sendMouse(20, 26, MouseAction::press));  // on Bob Baker
    ASSERT_TRUE(ScreenWait(term, kPatience).bar(20, 25)) << term.dump();
    ASSERT_TRUE(term.sendMouse(20, 5, MouseAction::move));  // off the screen, to the left
    ASSERT_TRUE(term.sendMouse(38, 5, MouseAction::release));
    term.waitQuiet(300ms, kPatience);
    EXPECT_FALSE(screenHas(term, "Modem")) << "the release dialed nothing\n" << term.dump();
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << "F3 was ignored\n" << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
}

// Sizes no terminal library holds: at the start or on a resize, the program runs on
// within the size it can hold, ends without a crash and gives the terminal back.
struct HugeSize {
    const char* name;
    int rows, columns;
    bool atStart;
};
void PrintTo(const HugeSize& h, std::ostream* os) { *os << h.name; }

class HugeE2e : public ::testing::TestWithParam<HugeSize> {};

TEST_P(HugeE2e, EndsCleanlyAndGivesTheTerminalBack) {
    const HugeSize& h = GetParam();
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
    PtyTerminal term;  // the emulator stays 80x25; only the pseudo-terminal says more
    LaunchOptions launch{VP_BINARY, {}, dir.path(), {}};
    if (h.atStart) launch.reportedRows = h.rows, launch.reportedColumns = h.columns;
    ASSERT_TRUE(term.start(launch)) << term.error();
    if (!h.atStart) {
        ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, "Ann Archer"); }, kPatience)) << term.dump();
        term.reportSize(h.rows, h.columns);
        term.signal(SIGWINCH);
    }
    term.waitQuiet(500ms, kPatience);
    ASSERT_TRUE(term.running()) << term.dump();
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << (WIFSIGNALED(*status) ? "killed by signal " + std::to_string(WTERMSIG(*status)) : "") << term.dump();
    EXPECT_FALSE(term.altScreen());
    EXPECT_TRUE(term.lineMode()) << "the terminal is given back as it was";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HugeE2e,
                         ::testing::Values(HugeSize{"Wide65535AtStart", 100, 65535, true},
                                           HugeSize{"Square40000AtStart", 40000, 40000, true},
                                           HugeSize{"Wide65535Resized", 100, 65535, false},
                                           HugeSize{"Square40000Resized", 40000, 40000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A serial line gives no size: its terminal's description does (a vt220 has 24 rows of 80),
// and the main screen shows in the 24-row view.
TEST(UnsizedE2e, ALineWithoutASizeHasItsDescriptionsSize) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
    PtyTerminal term{24, 80};
    LaunchOptions launch{VP_BINARY, {}, dir.path(), {{"TERM", "vt220"}}};
    launch.reportedRows = launch.reportedColumns = -1;
    ASSERT_TRUE(term.start(launch)) << term.error();
    EXPECT_TRUE(term.waitUntil([&] { return term.text(11, 4, 10) == "Ann Archer"; }, kPatience)) << term.dump();
}

// A LINES or COLUMNS beyond what the library can hold is named: it is the user's setting.
TEST(SizeSettingE2e, ASizeSettingTooLargeIsNamed) {
    for (const char* name : {"LINES", "COLUMNS"}) {
        test::TempDir dir;
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        PtyTerminal term;
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {{name, "99999"}}})) << term.error();
        std::optional<int> status = term.waitForExit(kPatience);
        ASSERT_TRUE(status) << term.dump();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << term.dump();
        EXPECT_TRUE(screenHas(term, std::string("vp: ") + name + "=99999 is larger than this terminal library handles"))
            << term.dump();
        EXPECT_TRUE(term.lineMode());
    }
}

// Grown while it runs, the terminal shows the screen again centred in the new size.
TEST(ResizedE2e, GrowingRecentresTheScreen) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
    PtyTerminal term;
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ScreenWait at{term, kPatience};
    ASSERT_TRUE(at(12, 4, "Ann Archer")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.resize(31, 100);  // 3 rows above the screen, 10 columns beside it
    ASSERT_TRUE(at(15, 14, "Ann Archer")) << term.dump();
    term.waitQuiet(300ms, kPatience);
    EXPECT_EQ(term.text(15, 14, 10), "Ann Archer") << "and it stays\n" << term.dump();
    EXPECT_EQ(term.text(12, 1, 10), std::string(10, ' ')) << term.dump();
    term.resize(24, 80);
    ASSERT_TRUE(at(11, 4, "Ann Archer")) << term.dump();
}

// Shrunk below 80x24 from a drawn screen, the request shows alone: nothing of the screen
// is left beside it or below it. Grown back, the screen is drawn again cell for cell. tmux's
// type has no background colour erase: a clear made of blanks written from where the cursor
// was before the resize moved it would leave cells of the old screen beside the request.
class ShrunkE2e : public ::testing::TestWithParam<const char*> {};

TEST_P(ShrunkE2e, TheRequestIsAloneAndGrownBackTheScreenIsWhole) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
    PtyTerminal term;
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {{"TERM", GetParam()}}})) << term.error();
    ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 10) == "Ann Archer"; }, kPatience)) << term.dump();
    term.waitQuiet(200ms, kPatience);
    auto screen = [&] {
        std::vector<ScreenCell> cells;
        for (int r = 1; r <= term.height(); ++r)
            for (int c = 1; c <= term.width(); ++c) cells.push_back(term.cell(r, c));
        return cells;
    };
    const std::vector<ScreenCell> before = screen();

    term.resize(20, 60);
    const std::string request = "Please make the terminal at least 80 columns by 24 rows.";
    ASSERT_TRUE(term.waitUntil([&] { return term.rowUtf8(1).starts_with(request); }, kPatience)) << term.dump();
    term.waitQuiet(300ms, kPatience);
    const std::vector<ScreenCell> small = screen();
    for (size_t i = 0; i < small.size(); ++i) {
        char want = i < request.size() ? request[i] : ' ';
        ASSERT_EQ(small[i], (ScreenCell{static_cast<std::uint8_t>(want), 0x07}))
            << "row " << i / 60 + 1 << ", column " << i % 60 + 1 << "\n"
            << term.dump();
    }

    term.resize(25, 80);
    ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 10) == "Ann Archer"; }, kPatience)) << term.dump();
    term.waitQuiet(300ms, kPatience);
    EXPECT_TRUE(screen() == before) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, ShrunkE2e, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Smaller than 80x24: the request to enlarge it. F3 and Ctrl-C end the program the normal
// way; ESC and q, which mean back everywhere else, leave it waiting for a larger terminal.
struct WayOut {
    const char* name;
    std::string bytes;  // what the terminal sends for it
    bool ends;
};
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class TooSmallE2e : public ::testing::TestWithParam<WayOut> {};

TEST_P(TooSmallE2e, OnlyF3AndCtrlCEndTheProgram) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    PtyTerminal term{20, 70};
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ASSERT_TRUE(term.waitUntil([&] { return term.rowUtf8(1).starts_with("Please make the terminal"); }, kPatience))
        << term.dump();
    term.sendText(GetParam().bytes);
    if (!GetParam().ends) {
        term.waitQuiet(500ms, kPatience);
        ASSERT_TRUE(term.running()) << term.dump();
        term.resize(25, 80);
        EXPECT_TRUE(term.waitUntil([&] { return screenHas(term, "ENTER=dial"); }, kPatience))
            << "the program goes on once the terminal is large enough\n"
            << term.dump();
        return;
    }
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
    EXPECT_FALSE(term.altScreen());
    EXPECT_TRUE(term.lineMode()) << "the terminal is given back as it was";
}

INSTANTIATE_TEST_SUITE_P(Keys, TooSmallE2e,
                         ::testing::Values(WayOut{"F3", "\033OR", true}, WayOut{"ESC", "\033", false},
                                           WayOut{"q", "q", false}, WayOut{"CtrlC", "\003", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vp::e2e
