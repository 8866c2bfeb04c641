/*
 * Checks the lookups between the program's DOS view of screen and keyboard and a curses terminal,
 * on plain values and with no terminal opened. Curses keys and characters go in and the program's
 * key codes come out; an attribute byte and a colour depth go in and a pair, a style or an SGR
 * string comes out. The depth that depthFor picks decides how the same byte is drawn. Later tests
 * cover glyphs for terminals without UTF-8 and the placing of the 80x25 screen, where viewFor
 * yields the View with which screenCellAt turns a terminal cell back into a screen cell.
 */
#include "platform/real/terminal_tables.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vp::term {
namespace {

// A key without a counterpart, such as KEY_F(11) or the keypad's middle KEY_B2, gives 0. Ctrl-Home
// and Ctrl-End have no constant in curses, so their codes are handed in through ExtraKeys, here
// 600 and 601.
TEST(TerminalKeys, CursesKeysBecomeExtendedKeyCodes) {
    const ExtraKeys extra{600, 601};
    const struct {
        int curses;
        int expected;
        // clang-format off
    } cases[] = {
        {KEY_F(1), key::f1},        {KEY_F(5), key::f(5)},      {KEY_F(10), key::f10},
        {KEY_F(11), 0},             {KEY_BTAB, key::shiftTab},  {KEY_UP, key::up},
        {KEY_DOWN, key::down},      {KEY_LEFT, key::left},      {KEY_RIGHT, key::right},
        {KEY_HOME, key::home},      {KEY_END, key::end},        {KEY_PPAGE, key::pgUp},
        {KEY_NPAGE, key::pgDn},     {KEY_IC, key::ins},         {KEY_DC, key::del},
        {KEY_A1, key::home},        {KEY_C1, key::end},         {KEY_A3, key::pgUp},
        {KEY_C3, key::pgDn},        {KEY_B2, 0},                {KEY_BACKSPACE, key::backspace},
        {KEY_ENTER, key::enter},    {600, key::ctrlHome},       {601, key::ctrlEnd},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(keyFromCurses(c.curses, extra), c.expected) << "curses key " << c.curses;
}

// The -1 matters because curses returns ERR, which is -1, when no key came: a default ExtraKeys
// must not take that for one of its keys.
TEST(TerminalKeys, UnknownExtraKeysAreNotMatched) {
    EXPECT_EQ(keyFromCurses(-1, ExtraKeys{}), 0);
    EXPECT_EQ(keyFromCurses(600, ExtraKeys{}), 0);
}

// A character types its CP437 code; one CP437 lacks, or draws only on a control byte, types
// its nearest letters, as imported text is written: never ESC for "←".
TEST(TerminalKeys, CharactersTypeTheirCp437CodesOrNearestLetters) {
    using Keys = std::vector<int>;
    // The result is a list because one character may type several keys: the euro sign types three,
    // and NUL types none, which differs from typing a key 0.
    const struct {
        char32_t ch;
        Keys expected;
        // clang-format off
    } cases[] = {
        {U'\r', {key::enter}}, {U'\x1b', {key::esc}}, {U'\t', {key::tab}}, {U'\x7f', {key::backspace}},
        {U'\b', {key::backspace}}, {U'\x05', {key::ctrlE}}, {U'H', {72}}, {U' ', {32}},
        {U'é', {130}}, {U'░', {176}}, {U'\u00a0', {255}},
        {U'€', {'E', 'U', 'R'}}, {U'–', {'-'}}, {U'Ł', {'L'}}, {U'Ж', {'Z', 'h'}}, {U'π', {'p'}},
        {U'←', {'<', '-'}}, {U'•', {'*'}}, {U'☺', {'?'}}, {U'\u4e2d', {'?'}},
        {U'\0', {}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(keysFromChar(c.ch), c.expected) << "U+" << std::hex << unsigned(c.ch);
}

// Colours and pairs both count: 16 colours with 256 pairs give sixteen, but with 64 pairs only
// eight, and 8 colours with 32 pairs give none.
TEST(TerminalColours, DepthFollowsColoursAndPairs) {
    EXPECT_EQ(depthFor(true, 256, 65536), ColourDepth::sixteen);  // xterm-256color, tmux-256color
    EXPECT_EQ(depthFor(true, 16, 256), ColourDepth::sixteen);
    EXPECT_EQ(depthFor(true, 8, 64), ColourDepth::eight);  // xterm, linux
    EXPECT_EQ(depthFor(true, 16, 64), ColourDepth::eight);
    EXPECT_EQ(depthFor(true, 8, 32), ColourDepth::none);
    EXPECT_EQ(depthFor(false, 0, 0), ColourDepth::none);
}

TEST(TerminalColours, DosColoursMapToCursesColours) {
    // DOS has blue in bit 0 and red in bit 2, curses the other way round, so 1 becomes 4, 4
    // becomes 1 and cyan goes from 3 to 6. The bright half adds 8: DOS 9 becomes 12.
    const int expected[16] = {COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
                              COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
                              8 + COLOR_BLACK, 8 + COLOR_BLUE,    8 + COLOR_GREEN,  8 + COLOR_CYAN,
                              8 + COLOR_RED,   8 + COLOR_MAGENTA, 8 + COLOR_YELLOW, 8 + COLOR_WHITE};
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(cursesColour(dos), expected[dos]) << dos;
}

TEST(TerminalColours, StylesOfTheProgramsColours) {
    // 0x1F is bright white (15) on blue. With sixteen colours its pair is 1 + 4 * 16 + 15 = 80,
    // the added 1 keeping clear of pair 0. With eight, brightness moves into bold and the pair is
    // 4 * 8 + 0 = 32, white counting as 0 so that white on black lands on pair 0. In 0x9E the top
    // bit is blink, not a brighter background.
    const struct {
        std::uint8_t attr;
        ColourDepth depth;
        CellStyle expected;
    } cases[] = {
        {0x1F, ColourDepth::sixteen, {1 + COLOR_BLUE * 16 + 15, 15, COLOR_BLUE, false, false, false}},
        {0x1F, ColourDepth::eight, {COLOR_BLUE * 8 + 0, COLOR_WHITE, COLOR_BLUE, true, false, false}},
        {0x07, ColourDepth::eight, {0, COLOR_WHITE, COLOR_BLACK, false, false, false}},
        {0x4F, ColourDepth::sixteen, {1 + COLOR_RED * 16 + 15, 15, COLOR_RED, false, false, false}},
        {0x9E,
         ColourDepth::sixteen,
         {1 + COLOR_BLUE * 16 + 8 + COLOR_YELLOW, 8 + COLOR_YELLOW, COLOR_BLUE, false, true, false}},
        {0x70, ColourDepth::none, {0, COLOR_WHITE, COLOR_BLACK, false, false, true}},
        {0x0F, ColourDepth::none, {0, COLOR_WHITE, COLOR_BLACK, true, false, false}},
    };
    for (const auto& c : cases) {
        CellStyle s = styleFor(c.attr, c.depth);
        // The attribute is a std::uint8_t, which a stream prints as a character; the cast makes
        // the message show a number.
        EXPECT_EQ(s.pair, c.expected.pair) << int(c.attr);
        EXPECT_EQ(s.fg, c.expected.fg) << int(c.attr);
        EXPECT_EQ(s.bg, c.expected.bg) << int(c.attr);
        EXPECT_EQ(s.bold, c.expected.bold) << int(c.attr);
        EXPECT_EQ(s.blink, c.expected.blink) << int(c.attr);
        EXPECT_EQ(s.reverse, c.expected.reverse) << int(c.attr);
    }
}

// Each colour combination needs its own pair within what the terminal offers; pair 0
// cannot be changed, so only white on black may use it.
TEST(TerminalColours, EveryCombinationHasItsOwnPairInRange) {
    for (ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen}) {
        std::set<std::pair<int, int>> seen[256];
        std::set<int> pairs;
        // Bit 7 is blink and not part of a colour, so the 128 values below it cover every
        // foreground with every background.
        for (int attr = 0; attr < 128; ++attr) {
            CellStyle s = styleFor(static_cast<std::uint8_t>(attr), depth);
            ASSERT_GE(s.pair, 0);
            // This has to stop the test before the next line, which uses the pair as an index into
            // seen.
            ASSERT_LT(s.pair, pairCount(depth)) << attr;
            // With eight colours 0x07 and 0x0F share a pair and differ in bold alone; the set
            // holds their equal colours once, so only a real clash makes it grow to two.
            seen[s.pair].insert({s.fg, s.bg});
            if (s.pair == 0) {
                EXPECT_TRUE(s.fg == COLOR_WHITE && s.bg == COLOR_BLACK) << attr;
            }
        }
        for (const auto& colours : seen) EXPECT_LE(colours.size(), 1u);
    }
}

TEST(TerminalColours, SgrForTheScreenLeftBehind) {
    // Each string starts with 0, so the result does not depend on what was set before. Then come
    // the modes, the foreground (97 for bright white, 37 with bold 1 at eight colours) and the
    // background, 44 for blue.
    EXPECT_EQ(sgrFor(0x1F, ColourDepth::sixteen), "\033[0;97;44m");
    EXPECT_EQ(sgrFor(0x1F, ColourDepth::eight), "\033[0;1;37;44m");
    EXPECT_EQ(sgrFor(0x9E, ColourDepth::sixteen), "\033[0;5;93;44m");
    EXPECT_EQ(sgrFor(0x07, ColourDepth::sixteen), "\033[0;37;40m");
    EXPECT_EQ(sgrFor(0x70, ColourDepth::none), "\033[0;7m");
}

// A change of attribute sends only what differs; a mode turned off needs the reset, and
// the whole look after it. Attributes of one look send nothing.
TEST(TerminalColours, AttributeChangesSendOnlyWhatDiffers) {
    using D = ColourDepth;
    // 0x7F to 0x71 keeps the white background and sends only the new foreground, 34. 0x9F to 0x1F
    // ends the blinking, so the string starts over with 0 and names both colours again. Without
    // colours 0x17 and 0x47 look the same, hence the empty string.
    const struct {
        std::uint8_t from, to;
        ColourDepth depth;
        const char* sgr;
    } cases[] = {
        {0x7F, 0x71, D::sixteen, "\033[34m"},    {0x1F, 0x7F, D::sixteen, "\033[47m"},
        {0x17, 0x7E, D::sixteen, "\033[93;47m"}, {0x1F, 0x1F, D::sixteen, ""},
        {0x1F, 0x9F, D::sixteen, "\033[5m"},     {0x9F, 0x1F, D::sixteen, "\033[0;97;44m"},
        {0x17, 0x1F, D::eight, "\033[1m"},       {0x1F, 0x17, D::eight, "\033[0;37;44m"},
        {0x1F, 0x4F, D::eight, "\033[41m"},      {0x17, 0x47, D::none, ""},
        {0x07, 0x70, D::none, "\033[7m"},        {0x70, 0x0F, D::none, "\033[0;1m"},
    };
    for (const auto& c : cases) {
        Look from = lookFor(c.from, c.depth);
        EXPECT_EQ(sgrChange(&from, lookFor(c.to, c.depth), c.depth), c.sgr)
            << std::hex << int(c.from) << " to " << int(c.to);
    }
}

TEST(TerminalGlyphs, AsciiStandInsArePrintable) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int ch = 0; ch < 256; ++ch) {
        char a = asciiFor(static_cast<std::uint8_t>(ch));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << ch;
        if (ch >= 0x20 && ch < 0x7F) {
            EXPECT_EQ(a, ch);
        }
    }
    EXPECT_EQ(asciiFor(0xB3), '|');  // │
    EXPECT_EQ(asciiFor(0xC4), '-');  // ─
    EXPECT_EQ(asciiFor(0xCD), '=');  // ═
    EXPECT_EQ(asciiFor(0xC9), '+');  // ╔
    EXPECT_EQ(asciiFor(0xB0), '#');  // ░
    EXPECT_EQ(asciiFor(0x82), 'e');  // é
}

// The swap is left to SGR 7: the colours are sent unswapped, since a bright foreground such as 97
// would otherwise have to become a background. Without colours 0x70 is itself drawn reversed, and
// reversing it again cancels out to a plain reset.
TEST(TerminalColours, AReversedAttributeSwapsItsColoursBrightOnesIncluded) {
    EXPECT_EQ(sgrFor(0x71, ColourDepth::sixteen, true), "\033[0;7;34;47m");
    EXPECT_EQ(sgrFor(0x1F, ColourDepth::sixteen, true), "\033[0;7;97;44m");
    EXPECT_EQ(sgrFor(0x70, ColourDepth::none, true), "\033[0m") << "already reversed on a plain terminal";
}

// Without UTF-8 every line of code page 437 is drawn with the VT100 line of its shape,
// double and mixed lines with the single ones, never with a letter the set lacks.
TEST(TerminalGlyphs, EveryBoxLineHasTheVt100LineOfItsShape) {
    const struct {
        char letter;
        const char* glyphs;
    } shapes[] = {
        {'q', "─═"},   {'x', "│║"},   {'l', "┌╔╒╓"}, {'k', "┐╗╕╖"}, {'m', "└╚╘╙"}, {'j', "┘╝╛╜"},
        {'t', "├╠╞╟"}, {'u', "┤╣╡╢"}, {'v', "┴╩╧╨"}, {'w', "┬╦╤╥"}, {'n', "┼╬╪╫"},
    };
    std::set<int> seen;
    // The codes are above 127; read as unsigned char they stay positive, so that seen can be
    // compared with 179 to 218 below.
    for (const auto& shape : shapes)
        for (unsigned char ch : cp437(shape.glyphs)) {
            EXPECT_EQ(lineLetterFor(ch), shape.letter) << utf8FromCp437(std::string(1, static_cast<char>(ch)));
            seen.insert(ch);
        }
    // The lines are the 40 codes from 179 to 218. Comparing the sets catches a glyph forgotten in
    // the table, which the loop above could not notice.
    std::set<int> lines;
    for (int ch = 179; ch <= 218; ++ch) lines.insert(ch);
    EXPECT_EQ(seen, lines) << "the table above names every line of code page 437";
}

// In the VT100 line set 'a' is the checkerboard and '0' the solid block. The darkest shade counts
// as solid, the half blocks as checkerboard, and printable ASCII gives 0, meaning that it has no
// line letter.
TEST(TerminalGlyphs, BlocksAndShadesHaveTheBlockOrTheCheckerboard) {
    for (unsigned char ch : cp437("░▒▄▀▌▐")) {
        EXPECT_EQ(lineLetterFor(ch), 'a') << int(ch);
        EXPECT_FALSE(isSolidBlock(ch)) << int(ch);
    }
    for (unsigned char ch : cp437("▓█")) {
        EXPECT_EQ(lineLetterFor(ch), '0') << int(ch);
        EXPECT_TRUE(isSolidBlock(ch)) << "a reversed blank where the terminal has no block";
    }
    for (int ch = 0x20; ch < 0x7F; ++ch) EXPECT_EQ(lineLetterFor(static_cast<std::uint8_t>(ch)), 0) << ch;
}

TEST(TerminalSize, SizesBeyondTheLargestAreClamped) {
    EXPECT_EQ(clampedSize({25, 80}), (Size{25, 80}));
    // Lines and columns are clamped separately: the 100 lines stay while the columns shrink.
    EXPECT_EQ(clampedSize({100, 65535}), (Size{100, kLargestColumns}));
    EXPECT_EQ(clampedSize({40000, 40000}), (Size{kLargestLines, kLargestColumns}));
    EXPECT_EQ(clampedSize({0, 0}), (Size{0, 0})) << "an unknown size stays unknown";
    EXPECT_LT(kLargestLines, kLibraryLimit);
    EXPECT_LT(kLargestColumns, kLibraryLimit);
}

// Where the 80x25 screen goes on a terminal of each size, and which rows a 24-row one shows.
TEST(TerminalView, SizesAndTheMovingView) {
    // Spare room is halved and rounded down: 40x120 starts at line (40 - 25) / 2 = 7 and column
    // (120 - 80) / 2 = 20. At 24 lines either screen row 1 or row 25 is left out: row 1 goes
    // unless the focus or the cursor needs it, and the cursor outweighs the focus. Below 24 lines
    // or 80 columns the first field turns true.
    const struct {
        int lines, cols, focusTop, focusBottom, cursorRow;
        View view;
    } cases[] = {
        {25, 80, 9, 22, 0, {false, 1, 25, 0, 0}},
        {40, 120, 1, 24, 0, {false, 1, 25, 7, 20}},
        {26, 81, 0, 0, 0, {false, 1, 25, 0, 0}},
        {24, 80, 9, 22, 0, {false, 2, 25, 0, 0}},   // the main screen: row 1 is backdrop
        {24, 80, 1, 24, 3, {false, 1, 24, 0, 0}},   // the configuration dialog
        {24, 80, 1, 25, 4, {false, 2, 25, 0, 0}},   // the notes editor gives up its top line
        {24, 80, 1, 24, 25, {false, 2, 25, 0, 0}},  // the cursor is always in view
        {24, 80, 9, 22, 1, {false, 1, 24, 0, 0}},
        {24, 100, 9, 22, 0, {false, 2, 25, 0, 10}},
        {23, 80, 9, 22, 0, {true, 1, 25, 0, 0}},
        {30, 79, 9, 22, 0, {true, 1, 25, 0, 0}},
    };
    for (const auto& c : cases) {
        View v = viewFor(c.lines, c.cols, c.focusTop, c.focusBottom, c.cursorRow);
        EXPECT_EQ(v, c.view) << c.lines << "x" << c.cols << " focus " << c.focusTop << "-" << c.focusBottom;
    }
    View centred = viewFor(40, 120, 0, 0, 0);
    int row = 0, col = 0;
    EXPECT_TRUE(screenCellAt(centred, 7, 20, row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_TRUE(screenCellAt(centred, 31, 99, row, col));
    EXPECT_EQ(row, 25);
    EXPECT_EQ(col, 80);
    EXPECT_FALSE(screenCellAt(centred, 6, 30, row, col));
    EXPECT_FALSE(screenCellAt(centred, 10, 100, row, col));
    // With no focus and no cursor the 24-line view begins at row 2, so the terminal's first line
    // must map to 2 and not to 1.
    View low = viewFor(24, 80, 0, 0, 0);
    EXPECT_TRUE(screenCellAt(low, 0, 0, row, col));
    EXPECT_EQ(row, 2);
}

}  // namespace
}  // namespace vp::term
