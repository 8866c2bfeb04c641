/*
 * Translates between curses or the terminal and the program's DOS-style codes: keys and characters
 * coming in, attributes and CP437 characters going out. No function here keeps state of its own,
 * so a caller passes the same colour depth along with each attribute. styleFor turns the two into
 * colours and modes, lookFor keeps what shows on the terminal, and sgrChange writes the step from
 * one look to the next. viewFor places the 80x25 screen, and screenCellAt undoes that placement
 * for a terminal cell.
 */
#include "platform/real/terminal_tables.h"

#include <curses.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vp::term {

int keyFromCurses(int k, const ExtraKeys& extra) {
    if (k >= KEY_F(1) && k <= KEY_F(10)) return key::f(k - KEY_F(0));
    // An unset code is -1, so the test above 0 keeps it from matching.
    if (extra.ctrlHome > 0 && k == extra.ctrlHome) return key::ctrlHome;
    if (extra.ctrlEnd > 0 && k == extra.ctrlEnd) return key::ctrlEnd;
    // clang-format off
    switch (k) {
        case KEY_BTAB: return key::shiftTab;
        case KEY_UP: return key::up;
        case KEY_DOWN: return key::down;
        case KEY_LEFT: return key::left;
        case KEY_RIGHT: return key::right;
        // The keypad's corner keys (A1, C1, A3, C3) count as Home, End, PgUp and PgDn.
        case KEY_HOME: case KEY_A1: return key::home;
        case KEY_END: case KEY_C1: return key::end;
        case KEY_PPAGE: case KEY_A3: return key::pgUp;
        case KEY_NPAGE: case KEY_C3: return key::pgDn;
        case KEY_IC: return key::ins;
        case KEY_DC: return key::del;
        case KEY_BACKSPACE: return key::backspace;
        case KEY_ENTER: return key::enter;
        default: return 0;
    }
    // clang-format on
}

std::vector<int> keysFromChar(char32_t ch) {
    if (ch == 0) return {};
    if (ch < 0x20) return {static_cast<int>(ch)};  // ENTER, ESC, TAB, Ctrl letters
    if (ch == 0x7F) return {key::backspace};
    // Typed as the list's text is imported: "€" types E, U and R, and "←" two characters,
    // never the ESC that code page 437 draws as an arrow.
    std::vector<int> keys;
    // Through unsigned char, so that a CP437 byte above 127 stays positive where char is signed:
    // 0x82 gives 130, not -126.
    for (char c : cp437Text(ch)) keys.push_back(static_cast<unsigned char>(c));
    return keys;
}

ColourDepth depthFor(bool hasColours, int colours, int pairs) {
    if (!hasColours || colours < 8 || pairs < 64) return ColourDepth::none;
    // Sixteen colours with fewer than 129 pairs fall back to eight, where bold stands for the
    // bright half.
    if (colours >= 16 && pairs >= pairCount(ColourDepth::sixteen)) return ColourDepth::sixteen;
    return ColourDepth::eight;
}

int cursesColour(int dos) {
    // DOS has blue in bit 0 and red in bit 2, curses the other way round. DOS 12, bright red,
    // becomes 1 + 8 = 9.
    static constexpr int kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return kBase[dos & 7] + (dos & 8);
}

int pairCount(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::sixteen: return 1 + 8 * 16;
        case ColourDepth::eight: return 8 * 8;
        default: return 1;
    }
}

CellStyle styleFor(std::uint8_t attr, ColourDepth depth) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.blink = (attr & 0x80) != 0;
    s.bg = cursesColour(bg);
    switch (depth) {
        case ColourDepth::sixteen:
            s.fg = cursesColour(fg);
            // Attribute 0x1E has foreground 11 and background 4 here: pair 1 + 64 + 11 = 76. The
            // highest is 1 + 7 * 16 + 15 = 128, which pairCount must exceed.
            s.pair = 1 + s.bg * 16 + s.fg;
            break;
        case ColourDepth::eight:
            // Counted down from white so that white on black is pair 0, which is fixed.
            s.fg = cursesColour(fg & 7);
            s.bold = fg >= 8;
            s.pair = s.bg * 8 + (7 - s.fg);
            break;
        default:
            s.fg = COLOR_WHITE;
            s.bg = COLOR_BLACK;
            s.bold = fg >= 8;
            // Without colours, any background but black shows as reverse video, and the pair stays
            // 0.
            s.reverse = bg != 0;
            break;
    }
    return s;
}

Look lookFor(std::uint8_t attr, ColourDepth depth, bool reversed) {
    CellStyle s = styleFor(attr, depth);
    // The inequality acts as an exclusive or: reversing a look that is already reversed makes it
    // plain again.
    return {s.fg, s.bg, s.bold, s.blink, s.reverse != reversed};
}

// Without colours both looks must come from lookFor, which then holds fg and bg fixed. Looks
// differing only there would give a bare "ESC[m", which is a full reset.
std::string sgrChange(const Look* from, const Look& to, ColourDepth depth) {
    if (from != nullptr && *from == to) return {};
    // Modes are turned off only by code 0, which clears the colours too, so everything wanted is
    // sent again after it. A null `from` always sets `reset`, which keeps the tests below from
    // dereferencing it.
    bool reset =
        from == nullptr || (from->bold && !to.bold) || (from->blink && !to.blink) || (from->reverse && !to.reverse);
    std::string out = "\033[";
    auto add = [&](char first, int digit) {
        if (out.size() > 2) out += ';';
        out += first;
        if (digit >= 0) out += static_cast<char>('0' + digit);
    };
    if (reset) add('0', -1);
    if (to.bold && (reset || !from->bold)) add('1', -1);
    if (to.blink && (reset || !from->blink)) add('5', -1);
    if (to.reverse && (reset || !from->reverse)) add('7', -1);
    if (depth != ColourDepth::none) {
        // Attribute 0x1E from an unknown look gives "ESC[0;1;33;44m" with eight colours and
        // "ESC[0;93;44m" with sixteen.
        if (reset || from->fg != to.fg) add(to.fg >= 8 ? '9' : '3', to.fg & 7);
        if (reset || from->bg != to.bg) add('4', to.bg);
    }
    return out + "m";
}

std::string sgrFor(std::uint8_t attr, ColourDepth depth, bool reversed) {
    return sgrChange(nullptr, lookFor(attr, depth, reversed), depth);
}

char asciiFor(std::uint8_t ch) {
    static constexpr char kLow[] = " oo****oooo*****><|!PS-|^v><L-^v";
    static constexpr char kHigh[] =
        "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
        "###|++++++|+++++++++-++++++++=+++++++++++++#####"
        "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
    // The extra 1 is the terminating NUL. A character lost or added would shift the entries after
    // it.
    static_assert(sizeof kLow == 0x20 + 1 && sizeof kHigh == 0x80 + 1);
    if (ch < 0x20) return kLow[ch];
    if (ch == 0x7F) return '^';
    if (ch < 0x80) return static_cast<char>(ch);
    return kHigh[ch - 0x80];
}

char lineLetterFor(std::uint8_t ch) {
    // clang-format off
    switch (ch) {
        case 196: case 205: return 'q';
        case 179: case 186: return 'x';
        case 218: case 201: case 213: case 214: return 'l';
        case 191: case 187: case 184: case 183: return 'k';
        case 192: case 200: case 212: case 211: return 'm';
        case 217: case 188: case 190: case 189: return 'j';
        case 195: case 204: case 198: case 199: return 't';
        case 180: case 185: case 181: case 182: return 'u';
        case 193: case 202: case 207: case 208: return 'v';
        case 194: case 203: case 209: case 210: return 'w';
        case 197: case 206: case 216: case 215: return 'n';
        case 176: case 177: case 220: case 221: case 222: case 223: return 'a';
        // The same two codes as in isSolidBlock; keep them in step.
        case 178: case 219: return '0';
        case 24: case 30: return '-';
        case 25: case 31: return '.';
        case 26: case 16: return '+';
        case 27: case 17: return ',';
        case 4: return '`';
        case 7: case 249: case 250: return '~';
        case 156: return '}';
        case 227: return '{';
        case 241: return 'g';
        case 242: return 'z';
        case 243: return 'y';
        case 248: return 'f';
        default: return 0;
    }
    // clang-format on
}

bool isSolidBlock(std::uint8_t ch) { return ch == 178 || ch == 219; }

// Only the upper end is limited; a size too small passes through for viewFor to reject.
Size clampedSize(Size size) { return {std::min(size.lines, kLargestLines), std::min(size.columns, kLargestColumns)}; }

View viewFor(int lines, int cols, int focusTop, int focusBottom, int cursorRow) {
    constexpr int kRows = 25, kColumns = 80;
    View v;
    if (lines < kRows - 1 || cols < kColumns) {
        v.tooSmall = true;
        return v;
    }
    // An odd spare column or line goes to the right or the bottom: 83 columns give left = 1.
    v.left = (cols - kColumns) / 2;
    if (lines >= kRows) {
        v.top = (lines - kRows) / 2;
        return v;
    }
    // Exactly 24 lines remain here, so top stays 0 and one row must go. The cursor's row, tested
    // after the window, has the last word.
    bool upper = focusTop == 1 && focusBottom < kRows;
    if (cursorRow == 1) upper = true;
    if (cursorRow == kRows) upper = false;
    v.firstRow = upper ? 1 : 2;
    v.lastRow = v.firstRow + kRows - 2;
    return v;
}

bool screenCellAt(const View& view, int line, int column, int& row, int& col) {
    if (view.tooSmall) return false;
    row = line - view.top + view.firstRow;
    col = column - view.left + 1;
    return row >= view.firstRow && row <= view.lastRow && col >= 1 && col <= 80;
}

}  // namespace vp::term
