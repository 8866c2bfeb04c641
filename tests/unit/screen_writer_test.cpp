#include "platform/real/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "terminal_type.h"

namespace vp::term {
namespace {

// The writer as the console sets it up for a terminal type, on an 80x25 terminal whose
// screen has just been cleared.
class Writer {
public:
    Writer(const char* type, ColourDepth depth, bool utf8 = true) : type_(type) {
        if (!type_.loaded()) return;
        writer_.setUp(type_.caps(), depth, utf8);
        writer_.setSize(25, 80);
        writer_.clearScreen();
        writer_.take();
    }

    bool loaded() const { return type_.loaded(); }
    // The bytes that draw a row (what the terminal shows there: `shown`, when known).
    std::string draw(int line, const std::vector<Cell>& row, const std::vector<Cell>* shown = nullptr) {
        writer_.drawRows(line, 0, row.data(), shown ? shown->data() : nullptr, 1, static_cast<int>(row.size()));
        return writer_.take();
    }
    // Rows one below the other from a line, all drawn anew.
    std::string drawRows(int line, const std::vector<std::vector<Cell>>& rows) {
        std::vector<Cell> all;
        for (const auto& row : rows) all.insert(all.end(), row.begin(), row.end());
        writer_.drawRows(line, 0, all.data(), nullptr, static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
        return writer_.take();
    }
    ScreenWriter& writer() { return writer_; }

private:
    TerminalType type_;
    ScreenWriter writer_;
};

// Cells of one attribute from text written in UTF-8.
std::vector<Cell> cells(const std::string& utf8, std::uint8_t attr) {
    std::vector<Cell> out;
    for (char c : cp437(utf8)) out.push_back({static_cast<std::uint8_t>(c), attr});
    return out;
}
std::vector<Cell> operator+(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(ScreenWriter, RunsOfOneCharacterAreRepeatedWhereTheTerminalCan) {
    {
        Writer w("xterm-256color", ColourDepth::sixteen);
        ASSERT_TRUE(w.loaded());
        EXPECT_EQ(w.draw(0, cells(times("-", 80), 0x7F)), "\033[0;97;47m-\033[79b");
        // A repeat that would leave the cursor on the last column ends a cell earlier (some
        // emulators wrap the next character there).
        EXPECT_EQ(w.draw(1, cells(times("-", 79) + "X", 0x7F)), "\r\n-\033[77b-X");
        // Short runs are cheaper written out.
        EXPECT_EQ(w.draw(2, cells("ab", 0x7F)), "\r\nab");
    }
    {
        Writer w("tmux-256color", ColourDepth::sixteen);  // no rep in its description
        ASSERT_TRUE(w.loaded());
        EXPECT_EQ(w.draw(0, cells(times("-", 80), 0x7F)), "\033[0;97;47m" + times("-", 80));
    }
    {
        Writer w("xterm-256color", ColourDepth::sixteen, false);  // the line set's checkerboard
        ASSERT_TRUE(w.loaded());
        EXPECT_EQ(w.draw(0, cells(times("░", 80), 0x7F)),
                  "\033(0"
                  "\033[0;97;47m"
                  "a\033[79b");
    }
}

// Terminals differ in which characters they repeat: tmux repeats only ASCII and draws a
// single shade for a repeated one, leaving the rest of the row to the next character. A
// character sent as several bytes in UTF-8 is always written out, the ASCII around it
// still repeated.
TEST(ScreenWriter, CharactersOfSeveralBytesAreNeverRepeated) {
    Writer w("xterm-256color", ColourDepth::sixteen);
    ASSERT_TRUE(w.loaded());
    int line = 0;
    for (const std::string ch : {"░", "▒", "█", "═", "─", "é", "☺"}) {
        std::string row = w.draw(line++, cells(times(ch, 80), 0x7F));
        EXPECT_EQ(row.find("b"), std::string::npos) << ch;
        EXPECT_NE(row.find(times(ch, 80)), std::string::npos) << ch;
    }
    EXPECT_EQ(w.draw(line, cells(times("═", 20) + times("=", 40) + times("═", 20), 0x7F)),
              "\r\n" + times("═", 20) + "=\033[39b" + times("═", 20));
}

// An erased cell takes the current background only where the description says so (bce),
// and never the reverse, bold or blinking of a written blank: such blanks are written.
TEST(ScreenWriter, BlanksAreErasedOnlyWhereTheErasedCellsLookTheSame) {
    const std::string blanks = times(" ", 76);
    const struct {
        const char* type;
        ColourDepth depth;
        std::uint8_t attr;
        const char* sgr;
        std::string end;     // what draws the 76 blanks after "Name"
        bool erasesBetween;  // 40 blanks between two words
    } cases[] = {
        {"xterm-256color", ColourDepth::sixteen, 0x1F, "\033[0;97;44m", "\033[K", false},       // a repeat is shorter
        {"xterm-256color", ColourDepth::sixteen, 0x9F, "\033[0;5;97;44m", " \033[75b", false},  // blinking
        {"tmux-256color", ColourDepth::sixteen, 0x1F, "\033[0;97;44m", blanks, false},          // no bce
        {"linux", ColourDepth::eight, 0x17, "\033[0;37;44m", "\033[K", true},
        {"linux", ColourDepth::eight, 0x1F, "\033[0;1;37;44m", blanks, false},  // bright: bold
        {"vt220", ColourDepth::none, 0x07, "", "\033[K", true},
        {"vt220", ColourDepth::none, 0x17, "\033[7m", blanks, false},  // reversed
    };
    for (const auto& c : cases) {
        Writer w(c.type, c.depth);
        ASSERT_TRUE(w.loaded()) << c.type;
        EXPECT_EQ(w.draw(0, cells("Name" + blanks, c.attr)), c.sgr + ("Name" + c.end)) << c.type << " " << int(c.attr);
        std::string between = w.draw(2, cells("Name" + times(" ", 40) + "Text", c.attr));
        EXPECT_EQ(between.find("\033[40X") != std::string::npos, c.erasesBetween) << c.type << " " << int(c.attr);
        EXPECT_NE(between.find("Text"), std::string::npos);
    }
}

// Attributes that look the same on the terminal are one look: on a terminal without
// colours blue and red backgrounds are both the reverse.
TEST(ScreenWriter, OneLookIsSentOnce) {
    Writer w("vt220", ColourDepth::none);
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.draw(0, cells("ab", 0x17) + cells("cd", 0x47) + cells("ef", 0x1F) + cells("gh", 0x4F)),
              "\033[7mab"
              "cd"
              "\033[1mef"
              "gh");
}

TEST(ScreenWriter, TheCursorTakesTheShortestWay) {
    Writer w("xterm-256color", ColourDepth::sixteen);
    ASSERT_TRUE(w.loaded());
    const std::vector<Cell> before = cells(times("-", 80), 0x07);
    std::vector<Cell> after = before;
    after[10].ch = after[60].ch = after[63].ch = '+';
    // Along the row to the second change; the two unchanged cells before the third are
    // written again, which is shorter than moving past them.
    EXPECT_EQ(w.draw(0, after, &before), "\033[11G\033[0;37;40m+\033[61G+--+");
    // After the last column the start of the next line is a carriage return and a line
    // feed away.
    w.draw(3, before);
    EXPECT_EQ(w.draw(4, cells("x", 0x07)), "\r\nx");
    // The cursor placed for a field: a jump where nothing nearer applies.
    w.writer().moveTo(20, 30);
    EXPECT_EQ(w.writer().take(), "\033[21;31H");
}

// A look in many places is drawn in one go where moving between them is shorter than
// changing looks: the second row's left half straight after the first's (a carriage
// return and a line feed), then the right halves, up a line and back two cells between.
// Where that is not shorter the rows are drawn in order.
TEST(ScreenWriter, ScreensOfFewLooksInManyPlacesAreDrawnALookAtATime) {
    const std::vector<Cell> row = cells("ab", 0x17) + cells("cd", 0x70);
    {
        Writer w("xterm-256color", ColourDepth::sixteen);
        ASSERT_TRUE(w.loaded());
        w.writer().setLineFeedsKept(true);
        EXPECT_EQ(w.drawRows(0, {row, row}), "\033[0;37;44mab\r\nab\033[30;47mcd\033[A\b\bcd");
        // One look throughout: in order.
        EXPECT_EQ(w.drawRows(5, {cells("abcd", 0x17), cells("efgh", 0x17)}), "\r\033[5B\033[37;44mabcd\r\nefgh");
    }
    {
        Writer w("vt220", ColourDepth::none);  // line feeds the line may turn into new lines
        ASSERT_TRUE(w.loaded());
        const std::vector<Cell> reversed = cells("ab", 0x70) + cells("cd", 0x07);
        EXPECT_EQ(w.drawRows(0, {reversed, reversed}), "\033[7mab\r\nab\033[0mcd\033[A\b\bcd");
    }
}

// Without the pending wrap (am, no xenl) writing the last column moves the cursor on, and
// on the last line scrolls the screen: that cell is left alone and the cursor is placed anew.
TEST(ScreenWriter, WrappingTerminalsNeitherScrollNorLoseTheCursor) {
    Writer w("ansi", ColourDepth::none);
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.draw(24, cells(times("ab", 40), 0x07)), "\033[24Bab" + times("ab", 38) + "a");
    EXPECT_EQ(w.draw(0, cells(times("ab", 40), 0x07)), "\033[1;1H" + times("ab", 40));
    EXPECT_EQ(w.draw(1, cells("x", 0x07)), "\033[2;1Hx");
}

}  // namespace
}  // namespace vp::term
