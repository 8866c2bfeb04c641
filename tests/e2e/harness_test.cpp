// The harness against term_probe, a program whose every byte of output is known.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "terminfo.h"
#include "test_platform.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 10s;

// Puts a blank before each byte, so "\x1b[A" gives " 1b 5b 41", the form in which the probe shows
// a read after its "#N". The unsigned loop variable keeps bytes above 7f from being sign-extended
// to more than two digits.
std::string hex(std::string_view bytes) {
    std::string s;
    char h[4];
    for (unsigned char b : bytes) {
        std::snprintf(h, sizeof h, " %02x", b);
        s += h;
    }
    return s;
}

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(term.start({TERM_PROBE, {}, dir.path(), {}})) << term.error();
        // The cursor on row 10 is taken as the sign that the probe has finished its opening
        // screen, so the test bodies do not start against a half-drawn one.
        ASSERT_TRUE(term.waitUntil([&] { return term.cursor().row == 10; }, kPatience)) << term.dump();
    }

    // Sends one input and waits for the probe to show it as its next read.
    std::string roundTrip(const std::function<void()>& send) {
        send();
        // The probe numbers its reads on row 20, and `reads` has to keep step with it: an input
        // sent past this function would put later waits off by one. The blank after the number
        // keeps "#1" from matching "#10".
        std::string prefix = '#' + std::to_string(++reads);
        bool shown = term.waitUntil([&] { return term.text(20, 1, 80).starts_with(prefix + " "); }, kPatience);
        EXPECT_TRUE(shown) << term.dump();
        std::string row = term.text(20, 1, 80);
        // Cuts off the number and the blanks that fill the row: "#3 1b 4f 41" followed by blanks
        // returns " 1b 4f 41", ready to compare with hex().
        return row.substr(prefix.size(), row.find_last_not_of(' ') + 1 - prefix.size());
    }
    // Returns once the probe has shown the letter, which is before it acts on it. Callers
    // therefore wait for the effect itself or call settle().
    std::string command(char c) {
        return roundTrip([&] { term.sendText(std::string(1, c)); });
    }
    // The probe echoes a read before it obeys it: one more read makes sure a mode switch
    // has reached the terminal before the next key is encoded.
    void settle() {
        roundTrip([&] { term.sendText("x"); });
    }

    test::TempDir dir;
    PtyTerminal term;
    // Inputs sent so far. It can start at 0 because each test gets a new fixture and with it a new
    // probe.
    int reads = 0;
};

TEST_F(HarnessTest, ReadsCharactersAndDosAttributes) {
    struct Case {
        int row, col;
        const char* utf8;
        std::uint8_t attr;
    };
    // The attribute byte has the foreground in the low four bits, the background in bits 4 to 6
    // and blink in bit 7. So 0x1E is background 1, blue, with foreground 14, yellow, and 0xCF is
    // blink, background 4 and foreground 15.
    const Case cases[] = {
        {1, 1, "░░░", 0x7F},    // bright white on grey, basic SGR
        {2, 1, "Hello", 0x1E},  // yellow on blue: bright colour through 90-97
        {3, 5, "═╡x╞", 0x19},   // bright blue on blue through the 256-colour form
        {4, 1, "!", 0xCF},      // blink is bit 7
        {6, 1, "☺⌂", 0x07},     // control-code glyphs map back to CP437 1 and 127
    };
    for (const Case& c : cases) {
        // In CP437 a character is one byte and one cell, so want.size() is also the number of
        // columns: "═╡x╞" is 10 bytes in UTF-8 but 4 here.
        std::string want = cp437(c.utf8);
        EXPECT_EQ(term.text(c.row, c.col, static_cast<int>(want.size())), want) << "row " << c.row << "\n"
                                                                                << term.dump();
        std::string attrs;
        for (int i = 0; i < static_cast<int>(want.size()); ++i)
            attrs += static_cast<char>(term.cell(c.row, c.col + i).attr);
        EXPECT_EQ(attrs, std::string(want.size(), static_cast<char>(c.attr)))
            << "row " << c.row << " attributes: " << term.dumpAttributes(c.row);
    }
    // Column 4 is the cell right after the three shade characters of row 1, so this also shows
    // that their colours do not run on.
    EXPECT_EQ(term.cell(1, 4), (ScreenCell{' ', 0x07})) << "untouched cells are blank, grey on black";
}

TEST_F(HarnessTest, StartsInTheWorkingDirectoryWithTheTerminalEnvironment) {
    std::error_code failed;
    // The temporary directory may be reached through a symbolic link, while a program asking for
    // its working directory gets the resolved path. Comparing against the canonical form works in
    // both cases.
    const std::string real = std::filesystem::canonical(dir.path(), failed);
    ASSERT_FALSE(failed) << failed.message();
    EXPECT_EQ(term.rowUtf8(5).substr(0, 80).find(real + " xterm-256color C.UTF-8 C.UTF-8 -"), 0u) << term.dump();
    EXPECT_TRUE(term.altScreen());
    EXPECT_EQ(term.cursor().row, 10);
    EXPECT_EQ(term.cursor().col, 20);
    EXPECT_TRUE(term.cursor().visible);
    command('c');
    // The echo awaited by command() comes before the cursor is hidden, so the change needs a wait
    // of its own.
    EXPECT_TRUE(term.waitUntil([&] { return !term.cursor().visible; }, kPatience)) << term.dump();
}

// ncurses decodes what terminfo says the terminal sends once keypad mode is on.
TEST_F(HarnessTest, KeysArriveAsTerminfoDescribesThemInKeypadMode) {
    command('k');
    settle();
    struct Case {
        Key key;
        const char* cap;
    };
    const Case cases[] = {
        {Key::f1, "kf1"},       {Key::f2, "kf2"},        {Key::f3, "kf3"},       {Key::f4, "kf4"},
        {Key::f5, "kf5"},       {Key::f6, "kf6"},        {Key::f7, "kf7"},       {Key::f8, "kf8"},
        {Key::f9, "kf9"},       {Key::f10, "kf10"},      {Key::up, "kcuu1"},     {Key::down, "kcud1"},
        {Key::left, "kcub1"},   {Key::right, "kcuf1"},   {Key::home, "khome"},   {Key::end, "kend"},
        {Key::pageUp, "kpp"},   {Key::pageDown, "knp"},  {Key::insert, "kich1"}, {Key::del, "kdch1"},
        {Key::backTab, "kcbt"}, {Key::backspace, "kbs"},
    };
    for (const Case& c : cases) {
        // The expected bytes come from the terminfo entry and not from literals, so the harness is
        // held to what a curses program would look up.
        std::optional<std::string> seq = xtermCapability(c.cap);
        ASSERT_TRUE(seq) << "xterm-256color has no " << c.cap;
        EXPECT_EQ(roundTrip([&] { term.sendKey(c.key); }), hex(*seq)) << c.cap;
    }
    // These keys do not depend on keypad mode. Enter must arrive as 0d, which also shows that the
    // probe's terminal does not turn it into a line feed.
    EXPECT_EQ(roundTrip([&] { term.sendKey(Key::enter); }), " 0d");
    EXPECT_EQ(roundTrip([&] { term.sendKey(Key::escape); }), " 1b");
    EXPECT_EQ(roundTrip([&] { term.sendKey(Key::tab); }), " 09");
    EXPECT_EQ(roundTrip([&] { term.sendText("é"); }), " c3 a9");
}

// Without keypad mode a terminal sends the normal-mode cursor keys, which a program
// must decode as well.
TEST_F(HarnessTest, CursorKeysFollowTheProgramsMode) {
    // The same key gives ESC [ A before the mode switch and ESC O A after it.
    EXPECT_EQ(roundTrip([&] { term.sendKey(Key::up); }), hex("\x1b[A"));
    EXPECT_EQ(roundTrip([&] { term.sendKey(Key::home); }), hex("\x1b[H"));
    command('k');
    settle();
    EXPECT_EQ(roundTrip([&] { term.sendKey(Key::up); }), hex("\x1bOA"));
}

TEST_F(HarnessTest, MouseReportsOnlyOnceTheProgramAsksForThem) {
    EXPECT_FALSE(term.mouseTracking());
    // Called directly and not through roundTrip(): a refused report gives the probe nothing to
    // read, so `reads` must not advance.
    EXPECT_FALSE(term.sendMouse(5, 10, MouseAction::press));
    command('m');
    ASSERT_TRUE(term.waitUntil([&] { return term.mouseTracking(); }, kPatience)) << term.dump();
    // sendMouse() takes row then column, but the report has the column first: row 5, column 10
    // becomes "10;5". The leading number is the button, 0 for the left one, with 32 added for a
    // move; a final M means pressed and m released.
    EXPECT_EQ(roundTrip([&] { term.sendMouse(5, 10, MouseAction::press); }), hex("\x1b[<0;10;5M"));
    EXPECT_EQ(roundTrip([&] { term.sendMouse(5, 11, MouseAction::move); }), hex("\x1b[<32;11;5M"));
    EXPECT_EQ(roundTrip([&] { term.sendMouse(5, 11, MouseAction::release); }), hex("\x1b[<0;11;5m"));
}

TEST_F(HarnessTest, CountsEveryByteReceived) {
    command('n');
    ASSERT_TRUE(term.waitUntil([&] { return term.text(21, 1, 4) == "out="; }, kPatience)) << term.dump();
    std::string digits = term.text(21, 5, 20);
    // Twenty columns are read and cut at the first blank, which leaves the digits alone.
    digits.erase(digits.find(' '));
    // The printed number covers the output up to its own digits, so their length is added: "1234"
    // means 1238 bytes in all. The wait accepts more than that, and the exact comparison after it
    // catches a surplus.
    ASSERT_TRUE(term.waitUntil([&] { return term.bytesReceived() >= std::stoul(digits) + digits.size(); }, kPatience));
    EXPECT_EQ(term.bytesReceived(), std::stoul(digits) + digits.size()) << term.dump();
}

TEST_F(HarnessTest, CountsBells) {
    command('b');
    EXPECT_TRUE(term.waitUntil([&] { return term.bells() == 1; }, kPatience)) << term.dump();
}

TEST_F(HarnessTest, ExitStatusAndTheScreenLeftBehind) {
    // Sent without command(), which would wait for an echo on a screen that the probe gives up as
    // it leaves.
    term.sendText("q");
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    // waitForExit() hands back the raw wait status, so it has to be taken apart with the W macros.
    // 3 is the code the probe must end with after "q".
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << term.dump();
    EXPECT_FALSE(term.altScreen()) << term.dump();
    EXPECT_FALSE(term.running());
}

TEST_F(HarnessTest, ASignalEndsTheProgram) {
    term.signal(SIGTERM);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    // The signal has to show as the cause of death and not as an exit code.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << term.dump();
}

TEST(HarnessStart, AProgramThatCannotRunIsReported) {
    test::TempDir dir;
    PtyTerminal noProgram;
    // start() itself must return false here, with the system's error text, and not leave a child
    // that exits a moment later.
    EXPECT_FALSE(noProgram.start({dir.path() + "/missing", {}, dir.path(), {}}));
    EXPECT_NE(noProgram.error().find("No such file"), std::string::npos) << noProgram.error();
    // This time the program exists and only the working directory is missing.
    PtyTerminal noDirectory;
    EXPECT_FALSE(noDirectory.start({TERM_PROBE, {}, dir.path() + "/missing", {}}));
}

}  // namespace
}  // namespace vp::e2e
