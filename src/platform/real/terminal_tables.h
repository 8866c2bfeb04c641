#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pure translation tables between the terminal library and the program's own codes,
// kept apart from the terminal so they can be checked without one.
namespace vp::term {

// Extended keys whose curses codes are only known once the terminal is up.
struct ExtraKeys {
    int ctrlHome = -1;
    int ctrlEnd = -1;
};

// A curses key code (get_wch said KEY_CODE_YES) to our key code; 0 for a key we ignore.
int keyFromCurses(int cursesKey, const ExtraKeys& extra);

// A character from get_wch as the key codes it types: a control character its own code, a
// character CP437 lacks (or draws only on a control byte) its nearest letters ("€" E U R,
// "–" -), "?" when none come near; none for U+0000.
std::vector<int> keysFromChar(char32_t ch);

enum class ColourDepth { none, eight, sixteen };

// Sixteen foregrounds need colours 8-15 and a pair for each of the 128 combinations.
ColourDepth depthFor(bool hasColours, int colours, int pairs);

// DOS colour 0-15 to the curses colour number (0-7, +8 for bright).
int cursesColour(int dosColour);

// How one DOS attribute is drawn: the colour pair to use with its colours, and modes.
struct CellStyle {
    int pair = 0;
    int fg = 7;  // curses colours of the pair
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};
CellStyle styleFor(std::uint8_t attr, ColourDepth depth);
int pairCount(ColourDepth depth);  // pairs 1..n-1 to initialise (pair 0 is fixed)

// How a cell looks on the terminal: what an SGR sequence sets. Attributes that look the
// same on a terminal (most of them, on one without colours) have one look.
struct Look {
    int fg = 7;  // curses colours, 8-15 bright; unused without colours
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};
// `reversed` swaps the attribute's colours, bright ones included: a blank drawn so is a
// solid block of the foreground.
Look lookFor(std::uint8_t attr, ColourDepth depth, bool reversed = false);

// The SGR sequence from the look the terminal has (none when unknown) to another: only
// what differs, or a reset and the whole look where a mode must be turned off; nothing
// when they are the same.
std::string sgrChange(const Look* from, const Look& to, ColourDepth depth);

// The whole SGR sequence that gives an attribute on a plain terminal.
std::string sgrFor(std::uint8_t attr, ColourDepth depth, bool reversed = false);

// Where the 80x25 screen sits on a terminal of `lines` x `cols`. A larger terminal shows it
// whole and centred; a 24-row one shows 24 of its rows: 2-25, or 1-24 while the window in
// use reaches row 1 and ends above row 25 or the cursor is on row 1. A window as tall as
// the screen gives up its top border line (the notes editor keeps its title bar in view).
struct View {
    bool tooSmall = false;
    int firstRow = 1;  // screen rows shown
    int lastRow = 25;
    int top = 0;   // terminal line (0-based) of firstRow
    int left = 0;  // terminal column (0-based) of screen column 1
    bool operator==(const View&) const = default;
};
// cursorRow is 0 when the cursor is hidden; focusTop/focusBottom 0 when no window is in use.
View viewFor(int lines, int cols, int focusTop, int focusBottom, int cursorRow);

// A terminal cell (0-based) to a screen cell (1-based); false when outside the screen.
bool screenCellAt(const View& view, int line, int column, int& row, int& col);

// A stand-in for a CP437 character on a terminal without UTF-8; line characters are
// drawn from the terminal's own line set before this is asked.
char asciiFor(std::uint8_t ch);

// The character of the VT100 line-drawing set (the letter terminfo's acsc names it by)
// nearest to a CP437 character, 0 when none is near: double lines become single ones,
// shades and half blocks the checkerboard, full and dark blocks the block ('0').
char lineLetterFor(std::uint8_t ch);
// Full and dark blocks: where the terminal has no block, a blank in reversed colours.
bool isSolidBlock(std::uint8_t ch);

// Terminal sizes beyond these are taken as these: the screen is centred within them.
// They keep the library far from its own limit.
constexpr int kLargestLines = 500;
constexpr int kLargestColumns = 1000;
// The largest size the library can hold at all: a LINES or COLUMNS setting above it is
// refused with its name rather than clamped, as the user set it.
constexpr int kLibraryLimit = 32767;
struct Size {
    int lines = 0;
    int columns = 0;
    bool operator==(const Size&) const = default;
};
Size clampedSize(Size size);

}  // namespace vp::term
