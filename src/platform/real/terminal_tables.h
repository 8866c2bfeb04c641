#pragma once
#include <cstdint>
#include <string>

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

// A character from get_wch to our key code; 0 when it has no CP437 form (refused).
int keyFromChar(char32_t ch);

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

// The SGR sequence that gives an attribute on a plain terminal (for the screen left
// behind at exit).
std::string sgrFor(std::uint8_t attr, ColourDepth depth);

// A stand-in for a CP437 character on a terminal without UTF-8; line characters are
// drawn from the terminal's own line set before this is asked.
char asciiFor(std::uint8_t ch);

}  // namespace vp::term
