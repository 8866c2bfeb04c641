// build/vp at a real terminal: the main screen of a small list and its keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

// Runs the real binary on a pseudo-terminal in a temporary directory and checks both the emulated
// screen and the files the program writes. The fixture prepares the directory, starts the program
// and returns once the list is drawn; each test then sends a key, waits for its visible effect and
// only then sends the next. The program is a separate process, so its answers are polled for up to
// kPatience, while direct reads of cells follow a wait. The last test starts without settings or a
// list and so does its own setup.
constexpr auto kPatience = 15s;

std::string configLine(const std::string& file, int line) {
    size_t pos = 0;
    for (int i = 1; i < line; ++i) pos = file.find("\r\n", pos) + 2;
    return file.substr(pos, file.find("\r\n", pos) - pos);
}

class MainScreenE2e : public ::testing::Test {
protected:
    void SetUp() override { launch({}); }
    // The files must be in place before the start, because the program reads them as it comes up.
    // A failed ASSERT leaves only this function, but as it runs inside SetUp, googletest then
    // skips the test body.
    void launch(std::vector<std::pair<std::string, std::string>> env) {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", test::threeEntries());
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), std::move(env)})) << term.error();
        ASSERT_TRUE(showsOnRow(12, 4, "Ann Archer")) << term.dump();
        term.waitQuiet(200ms, kPatience);
    }

    bool showsOnRow(int row, int col, const std::string& utf8) { return ScreenWait(term, kPatience)(row, col, utf8); }
    bool barOn(int row) { return ScreenWait(term, kPatience).bar(row); }
    // One byte per column, so offset n is screen column n + 1; offset 60, for instance, is column
    // 61.
    std::string info() { return term.text(25, 1, 80); }

    // Declared before the terminal, so the directory is destroyed after it.
    test::TempDir dir;
    PtyTerminal term;
};

TEST_F(MainScreenE2e, NamesColoursAndInfoLine) {
    EXPECT_EQ(term.text(13, 4, 9), "Bob Baker");
    EXPECT_EQ(term.text(14, 4, 7), "Cy Cole");
    // The first letter of a name has its own attribute, on the bar (row 12) and off it (row 13),
    // so both columns are checked in each row.
    EXPECT_EQ(term.cell(12, 4).attr, 126) << term.dumpAttributes(12);
    EXPECT_EQ(term.cell(12, 5).attr, 113) << term.dumpAttributes(12);
    EXPECT_EQ(term.cell(13, 4).attr, 30) << term.dumpAttributes(13);
    EXPECT_EQ(term.cell(13, 5).attr, 31) << term.dumpAttributes(13);
    EXPECT_EQ(term.text(22, 13, 18), " Total entries: 3 ");
    EXPECT_EQ(info().substr(0, 10), "Accountant") << term.dump();
    EXPECT_EQ(info().substr(60, 11), cp437(" │ Calls: 3"));
    EXPECT_EQ(term.cell(25, 1).attr, 31);
}

TEST_F(MainScreenE2e, DownTabF6MenuAndEsc) {
    term.sendKey(Key::down);
    ASSERT_TRUE(barOn(13)) << term.dump();
    EXPECT_TRUE(term.waitUntil([&] { return info().substr(0, 6) == "Bakery"; }, kPatience)) << term.dump();

    term.sendKey(Key::tab);
    EXPECT_TRUE(term.waitUntil([&] { return info().substr(0, 8) == "555-0102"; }, kPatience)) << term.dump();

    term.sendKey(Key::f6);
    ASSERT_TRUE(showsOnRow(12, 51, "Redial:        Yes    F6 ")) << term.dump();
    std::string file;
    ASSERT_TRUE(term.waitUntil(
        [&] {
            file = dir.read("vp.cnf");
            return configLine(file, 26) == " 1 ";
        },
        kPatience));
    EXPECT_EQ(configLine(file, 23), " 1 ") << "the other switches stay as they were";

    term.sendKey(Key::f1);
    ASSERT_TRUE(showsOnRow(12, 51, "Add to Vantaphone's list")) << term.dump();
    // Column 52 is the item's second letter; 113 is also the value under the list's bar, past the
    // first letter.
    EXPECT_EQ(term.cell(12, 52).attr, 113);
    term.sendKey(Key::escape);
    // The bar is still on Bob's row: opening and closing the menu does not move it.
    ASSERT_TRUE(barOn(13)) << term.dump();
    EXPECT_TRUE(showsOnRow(12, 51, "Redial:        Yes    F6 ")) << term.dump();
}

// Too small a window asks to be enlarged and takes no keys, since nothing they act on is
// in view; enlarged again, the screen comes back whole.
TEST_F(MainScreenE2e, ATooSmallWindowAsksToBeEnlargedAndIgnoresOtherKeys) {
    term.resize(20, 60);
    ASSERT_TRUE(term.waitUntil([&] { return term.rowUtf8(1).starts_with("Please make the terminal"); }, kPatience))
        << term.dump();
    term.sendKey(Key::down);
    term.sendText("x");
    // Gives the program time to act on the keys; checked at once, it would still be running even
    // if one of them had ended it.
    term.waitQuiet(300ms, kPatience);
    EXPECT_TRUE(term.running()) << "a key acted on a screen out of view\n" << term.dump();
    term.resize(PtyTerminal::rows, PtyTerminal::columns);
    ASSERT_TRUE(showsOnRow(12, 4, "Ann Archer")) << term.dump();
    // Also shows that the Down key was dropped and not kept for later: otherwise the bar would be
    // on row 13.
    EXPECT_TRUE(barOn(12)) << term.dump();
    EXPECT_TRUE(showsOnRow(9, 2, "╔══")) << term.dump();
}

// The cursor's shape follows the field's insert mode while the program runs, not at its end.
TEST_F(MainScreenE2e, CursorShapeFollowsTheFieldModeAtOnce) {
    const std::string underline = "\033[4 q", block = "\033[2 q";
    // Gives the last shape set in these bytes, or an empty string when there is none. The npos
    // tests come first because npos is the largest value and would win the comparison of
    // positions.
    auto shapeIn = [](const std::string& bytes) {
        size_t u = bytes.rfind("\033[4 q"), b = bytes.rfind("\033[2 q");
        if (u == std::string::npos && b == std::string::npos) return std::string();
        if (b == std::string::npos || (u != std::string::npos && u > b)) return std::string("\033[4 q");
        return std::string("\033[2 q");
    };
    // Marking the end of the output before the key limits the search to what that key caused.
    std::size_t mark = term.received().size();
    term.sendKey(Key::f5);
    ASSERT_TRUE(showsOnRow(20, 6, "Type the letters to search for:")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    std::string first = shapeIn(term.receivedSince(mark));
    ASSERT_FALSE(first.empty()) << "no cursor shape reached the terminal";
    for (int i = 0; i < 2; ++i) {
        mark = term.received().size();
        term.sendKey(Key::insert);
        term.waitQuiet(200ms, kPatience);
        std::string now = shapeIn(term.receivedSince(mark));
        // The starting mode is not assumed: if the field opens with an underline, the first press
        // must give a block and the second an underline again. A press that sends no shape fails
        // too, as first is not empty.
        EXPECT_EQ(now, i == 0 ? (first == underline ? block : underline) : first) << "press " << i + 1;
    }
    EXPECT_TRUE(term.running());
}

// The keys as each terminal type sends them reach the program as the same keys, whether
// its description lists them or our own bindings catch them.
class KeysUnderTerm : public MainScreenE2e, public ::testing::WithParamInterface<const char*> {
protected:
    // Replaces the base SetUp, so the program starts once, under the type being tested.
    void SetUp() override { launch({{"TERM", GetParam()}}); }
};

TEST_P(KeysUnderTerm, CursorAndFunctionKeys) {
    term.sendKey(Key::down);
    ASSERT_TRUE(barOn(13)) << term.dump();
    term.sendKey(Key::end);
    // Three entries fill rows 12 to 14, so End lands on 14 and Home on 12.
    ASSERT_TRUE(barOn(14)) << term.dump();
    term.sendKey(Key::home);
    ASSERT_TRUE(barOn(12)) << term.dump();
    term.sendKey(Key::f1);
    ASSERT_TRUE(showsOnRow(12, 51, "Add to Vantaphone's list")) << term.dump();
    term.sendKey(Key::escape);
    ASSERT_TRUE(showsOnRow(12, 51, "Redial:")) << term.dump();
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysUnderTerm,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux", "xterm"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // googletest allows only letters, digits and underscores in these
                             // names: "xterm-256color" becomes "xterm_256color".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(MainScreenE2e, F3EndsWithTheTerminalInItsNormalMode) {
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
    // Read after the exit, since the program restores the terminal on its way out.
    EXPECT_FALSE(term.altScreen());
    EXPECT_TRUE(term.cursor().visible);
    EXPECT_FALSE(term.mouseTracking());
}

}  // namespace
}  // namespace vp::e2e

namespace vp::e2e {
namespace {

// A first start in a directory with only the banner: the dialog, then F1 writes the file.
TEST(FirstStartE2e, DialogWithDefaultsAndF1WritesTheSettings) {
    test::TempDir dir;
    dir.write("title.dat", readFileBytes(VP_TITLE_DAT));
    PtyTerminal term;
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    std::string title = cp437("Configure Vantaphone");
    ASSERT_TRUE(term.waitUntil([&] { return term.text(1, 31, 20) == title; }, kPatience)) << term.dump();
    term.waitQuiet(200ms, kPatience);
    EXPECT_EQ(term.text(3, 15, 34), "What COM port does your modem use?") << term.dump();
    EXPECT_EQ(term.text(24, 29, 24), " F1=Save      ESC=Abort ");
    std::string screen;
    // The newline after each row keeps a value from matching across two rows.
    for (int row = 1; row <= 25; ++row) screen += term.text(row, 1, 80) + "\n";
    for (const char* value : {"2400", "TYPE", "AT S7=45 M1 X4 V1 Q0 L3", "ATH0", "0-"})
        EXPECT_NE(screen.find(value), std::string::npos) << value << "\n" << term.dump();

    term.sendKey(Key::f1);
    ASSERT_TRUE(term.waitUntil([&] { return dir.exists("vp.cnf"); }, kPatience)) << term.dump();
    // No list was written here, so this entry comes from the program itself. Waiting for it also
    // means the settings are compared after the main screen is up, not as soon as the file's name
    // appears.
    ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 12) == "Tamrel Works"; }, kPatience)) << term.dump();
    EXPECT_EQ(dir.read("vp.cnf"), test::configText()) << "the 27 default lines";
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() + "/vp.cnf").c_str(), &st), 0);
    // The owner may read and write the settings; group and others get no access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace vp::e2e
