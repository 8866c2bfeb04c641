#define NCURSES_NOMACROS
#include "platform/real/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/key_help.h"
#include "platform/keys.h"
#include "platform/real/signals.h"

namespace vp {
namespace {

constexpr int kScreenRows = 25;
constexpr size_t kMaxQueued = 256;
constexpr mmask_t kMouseMask = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | REPORT_MOUSE_POSITION;
constexpr const char* kEnlarge = "Please make the terminal at least 80 columns by 24 rows.";

// A key code the terminal description does not use, for keys we bind ourselves.
int unusedKeyCode(int after) {
    int code = std::max(after + 1, KEY_MAX + 64);
    while (has_key(code)) ++code;
    return code;
}

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    return (s == nullptr || s == reinterpret_cast<const char*>(-1)) ? std::string() : std::string(s);
}

void writeAll(const std::string& bytes) {
    std::fflush(stdout);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The terminal's own line set for the box and arrow characters, where UTF-8 is missing.
const cchar_t* lineCharacter(std::uint8_t ch) {
    switch (ch) {
        case 179: return WACS_VLINE;
        case 196: return WACS_HLINE;
        case 218: case 213: case 214: return WACS_ULCORNER;
        case 191: case 183: case 184: return WACS_URCORNER;
        case 192: case 211: case 212: return WACS_LLCORNER;
        case 217: case 189: case 190: return WACS_LRCORNER;
        case 195: case 198: case 199: return WACS_LTEE;
        case 180: case 181: case 182: return WACS_RTEE;
        case 193: case 207: case 208: return WACS_BTEE;
        case 194: case 209: case 210: return WACS_TTEE;
        case 197: case 215: case 216: return WACS_PLUS;
        case 186: return WACS_D_VLINE;
        case 205: return WACS_D_HLINE;
        case 201: return WACS_D_ULCORNER;
        case 187: return WACS_D_URCORNER;
        case 200: return WACS_D_LLCORNER;
        case 188: return WACS_D_LRCORNER;
        case 204: return WACS_D_LTEE;
        case 185: return WACS_D_RTEE;
        case 202: return WACS_D_BTEE;
        case 203: return WACS_D_TTEE;
        case 206: return WACS_D_PLUS;
        case 176: case 177: return WACS_CKBOARD;
        case 178: case 219: return WACS_BLOCK;  // a scroll bar's thumb stands out from its track
        case 24: case 30: return WACS_UARROW;
        case 25: case 31: return WACS_DARROW;
        case 26: case 16: return WACS_RARROW;
        case 27: case 17: return WACS_LARROW;
        case 4: return WACS_DIAMOND;
        case 7: case 249: case 250: return WACS_BULLET;
        case 156: return WACS_STERLING;
        case 227: return WACS_PI;
        case 241: return WACS_PLMINUS;
        case 242: return WACS_GEQUAL;
        case 243: return WACS_LEQUAL;
        case 248: return WACS_DEGREE;
        default: return nullptr;
    }
}

}  // namespace

TerminalConsole::TerminalConsole() : Console(kScreenRows) {
    std::setlocale(LC_ALL, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output must be a terminal");
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        const char* name = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot use the terminal type \"") + (name ? name : "") +
                                 "\"; set TERM to your terminal's type");
    }
    set_term(screen_);
    open_ = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setUpColours();
    setUpKeys();
    curs_set(0);
    cursorVisibility_ = 0;
    lowerRightSafe_ = !tigetflag("am") || tigetflag("xenl") > 0;
    refresh();  // the library's own start: alternate screen, keypad mode, a cleared screen
    fitToTerminal();
    setUpMouse();
    signals::armCrashRestore(restoreString());
}

void TerminalConsole::setUpColours() {
    if (has_colors()) start_color();
    depth_ = term::depthFor(has_colors(), COLORS, COLOR_PAIRS);
    int pairs = term::pairCount(depth_);
    for (int p = 1; p < pairs; ++p) {
        int fg, bg;
        if (depth_ == term::ColourDepth::sixteen) {
            bg = (p - 1) / 16;
            fg = (p - 1) % 16;
        } else {
            bg = p / 8;
            fg = 7 - p % 8;
        }
        init_pair(static_cast<short>(p), static_cast<short>(fg), static_cast<short>(bg));
    }
}

void TerminalConsole::setUpKeys() {
    // Sequences some terminal descriptions leave out (normal-mode cursor keys under
    // xterm, Shift-TAB on the Linux console, the usual VT and rxvt forms).
    static const struct {
        const char* seq;
        int code;
    } kFallbacks[] = {
        {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
        {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
        {"\033[H", KEY_HOME},   {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
        {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},
        {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
        {"\033[Z", KEY_BTAB},   {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
        {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
        {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},  {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},
        {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},   {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},
    };
    // A sequence the description binds to an extended key of its own (the Linux console's
    // "\E[Z") is rebound; the description's standard keys are left as they are.
    for (const auto& f : kFallbacks)
        if (key_defined(f.seq) <= 0 || key_defined(f.seq) > KEY_MAX) define_key(f.seq, f.code);
    // Ctrl-Home and Ctrl-End codes differ per terminal: ask its description first.
    auto lookUp = [](const char* cap) {
        std::string seq = capability(cap);
        int code = seq.empty() ? 0 : key_defined(seq.c_str());
        return code > 0 ? code : -1;
    };
    extraKeys_.ctrlHome = lookUp("kHOM5");
    extraKeys_.ctrlEnd = lookUp("kEND5");
    if (extraKeys_.ctrlHome < 0) extraKeys_.ctrlHome = unusedKeyCode(0);
    if (extraKeys_.ctrlEnd < 0) extraKeys_.ctrlEnd = unusedKeyCode(extraKeys_.ctrlHome);
    for (const char* seq : {"\033[1;5H", "\033[7^"})
        if (key_defined(seq) <= 0) define_key(seq, extraKeys_.ctrlHome);
    for (const char* seq : {"\033[1;5F", "\033[8^"})
        if (key_defined(seq) <= 0) define_key(seq, extraKeys_.ctrlEnd);
}

void TerminalConsole::setUpMouse() {
    mouseinterval(0);
    hasMouse_ = mousemask(kMouseMask, nullptr) != 0 && has_mouse();
    mouseReports(true);
}

// ncurses never asks for drag reports itself.
void TerminalConsole::mouseReports(bool on) {
    if (!hasMouse_) return;
    doupdate();  // the library's own mouse request must reach the terminal first
    writeAll(on ? "\033[?1002h" : "\033[?1002l");
}

// Before the library ends its session: the shape it does not know of, and our attributes
// (it believes the terminal still has the plain ones it left).
void TerminalConsole::resetCursorShape() {
    std::string reset = capability("Se");
    std::string out = capability("sgr0");
    if (altCharset_) out += capability("rmacs");
    if (!reset.empty() && cursorVisibility_ != 0) out += reset;
    writeAll(out);
    attrKnown_ = false;
    altCharset_ = false;
    cursorVisibility_ = -1;
}

std::string TerminalConsole::restoreString() const {
    return "\033[?1002l\033[?1000l\033[?1006l" + capability("sgr0") + capability("Se") + capability("cnorm") +
           capability("rmkx") + capability("rmcup");
}

void TerminalConsole::fitToTerminal() {
    tooSmall_ = LINES < kScreenRows - 1 || COLS < columns;
    drawnValid_ = false;
    if (tooSmall_) {
        view_ = term::View{};
        view_.tooSmall = true;
        erase();
        clearok(curscr, TRUE);
        mvaddnstr(0, 0, kEnlarge, COLS);
        curs_set(0);
        cursorVisibility_ = 0;
        refresh();
        erase();
        attrKnown_ = false;
    } else {
        markChanged();
        present();
    }
    // Reading a key would otherwise let the library repaint its own (empty) window over ours.
    untouchwin(stdscr);
}

// The part of the screen the terminal can show; a change of it redraws everything.
void TerminalConsole::showView() {
    CursorRecord cur = saveCursor();
    int cursorRow = cursorVisible() ? cur.row : 0;
    term::View v = term::viewFor(LINES, COLS, focusTop(), focusBottom(), cursorRow);
    if (drawnValid_ && v == view_) return;
    view_ = v;
    setAltCharset(false);
    out_ += capability("sgr0") + capability("clear");
    attrKnown_ = false;
    drawnValid_ = false;
}

void TerminalConsole::setAltCharset(bool on) {
    if (on == altCharset_) return;
    out_ += capability(on ? "smacs" : "rmacs");
    altCharset_ = on;
}

void TerminalConsole::drawCell(const Cell& cell) {
    if (!attrKnown_ || cell.attr != termAttr_) {
        out_ += term::sgrFor(cell.attr, depth_);
        termAttr_ = cell.attr;
        attrKnown_ = true;
    }
    if (utf8_) {
        out_ += utf8FromCp437(std::string(1, static_cast<char>(cell.ch)));
        return;
    }
    // The terminal's own line set for box and arrow characters, where UTF-8 is missing.
    if (const cchar_t* glyph = lineCharacter(cell.ch)) {
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t attrs = 0;
        short ignored = 0;
        getcchar(glyph, text, &attrs, &ignored, nullptr);
        setAltCharset((attrs & A_ALTCHARSET) != 0);
        out_ += static_cast<char>(text[0] & 0x7F);
        return;
    }
    setAltCharset(false);
    out_ += term::asciiFor(cell.ch);
}

// One run of cells of a screen row (0-based), from its first to its last column.
void TerminalConsole::drawRun(int row, int first, int last) {
    const std::vector<Cell>& c = cells();
    int line = row + 1 - view_.firstRow + view_.top;
    int column = first + view_.left;
    if (!lowerRightSafe_ && line == LINES - 1 && last + view_.left == COLS - 1) --last;
    if (last < first) return;
    out_ += tiparm(capability("cup").c_str(), line, column);
    for (int col = first; col <= last; ++col) drawCell(c[static_cast<size_t>(row) * columns + col]);
}

void TerminalConsole::placeTerminalCursor() {
    CursorRecord cur = saveCursor();
    bool visible = cursorVisible() && cur.col >= 1 && cur.col <= columns;
    if (visible && (cur.row < view_.firstRow || cur.row > view_.lastRow)) visible = false;
    int want = !visible ? 0 : cur.shape == CursorShape::block ? 2 : 1;
    if (want != cursorVisibility_) showCursor(want);
    if (visible)
        out_ += tiparm(capability("cup").c_str(), cur.row - view_.firstRow + view_.top, cur.col - 1 + view_.left);
}

// 1 underline, 2 block, 0 hidden. Where the terminal can set the shape itself we do
// that; else "very visible" stands for the block, as on terminals of old.
void TerminalConsole::showCursor(int want) {
    std::string shape = capability("Ss");
    if (want == 0) {
        out_ += capability("civis");
    } else if (!shape.empty()) {
        if (cursorVisibility_ <= 0) out_ += capability("cnorm");
        out_ += tiparm(shape.c_str(), want == 2 ? 2 : 4);
    } else {
        // Some descriptions make "very visible" a change on the normal cursor only.
        if (cursorVisibility_ != 1) out_ += capability("cnorm");
        if (want == 2) out_ += capability("cvvis");
    }
    cursorVisibility_ = want;
}

void TerminalConsole::present() {
    if (!open_ || suspended_ || tooSmall_) return;
    if (drawnValid_ && !changed()) return;  // nothing drawn: nothing compared, nothing sent
    showView();
    const std::vector<Cell>& c = cells();
    // Unchanged cells between two changes are sent again when that is shorter than
    // moving the cursor past them.
    constexpr int kGapWorthAMove = 6;
    for (int row = view_.firstRow - 1; row < view_.lastRow; ++row) {
        int first = -1, last = -1;
        for (int col = 0; col < columns; ++col) {
            size_t i = static_cast<size_t>(row) * columns + col;
            if (drawnValid_ && c[i] == drawn_[i]) continue;
            if (first >= 0 && col - last > kGapWorthAMove) {
                drawRun(row, first, last);
                first = -1;
            }
            if (first < 0) first = col;
            last = col;
        }
        if (first >= 0) drawRun(row, first, last);
    }
    drawn_ = c;
    drawnValid_ = true;
    markPresented();
    placeTerminalCursor();
    writeAll(out_);
    out_.clear();
}

void TerminalConsole::queueMouse(MouseEvent event) {
    // Runs of pointer moves collapse into the latest, so a drag never lags behind.
    if (event.button == Button::none && !mouseEvents_.empty() && mouseEvents_.back().button == Button::none)
        mouseEvents_.back() = event;
    else if (mouseEvents_.size() < kMaxQueued)
        mouseEvents_.push_back(event);
}

// A press and release on one key-help text (or call option row) is that key, for
// terminals that keep F1 or F10 for themselves; the program never sees that click.
bool TerminalConsole::clickedKeyHelp(const MouseEvent& e) {
    auto keyUnder = [&] {
        const Cell* row = &cells()[static_cast<size_t>(e.row - 1) * columns];
        std::string text(columns, ' ');
        for (int c = 0; c < columns; ++c) text[static_cast<size_t>(c)] = static_cast<char>(row[c].ch);
        return keyForClick(text, e.col);
    };
    if (e.button == Button::press && keyHelpHeld_ == 0 && !mouse_.leftDown) {
        keyHelpHeld_ = keyUnder();
        return keyHelpHeld_ != 0;
    }
    if (keyHelpHeld_ == 0) return false;
    if (e.button == Button::release) {
        if (keyUnder() == keyHelpHeld_ && keys_.size() < kMaxQueued) keys_.push_back(keyHelpHeld_);
        keyHelpHeld_ = 0;
    }
    return true;
}

void TerminalConsole::takeMouse() {
    MEVENT ev{};
    while (getmouse(&ev) == OK) {
        MouseEvent e{0, 0, Button::none};
        // A click off the screen (beside a centred one, or while it is too small) is no click.
        if (!term::screenCellAt(view_, ev.y, ev.x, e.row, e.col)) continue;
        if (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) {
            e.button = Button::press;
            if (!clickedKeyHelp(e)) queueMouse(e);
        }
        if (ev.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) {
            e.button = Button::release;
            if (!clickedKeyHelp(e)) queueMouse(e);
        }
        if (e.button == Button::none && !clickedKeyHelp(e)) queueMouse(e);
    }
}

void TerminalConsole::nextMouseEvent() {
    if (mouseEvents_.empty()) return;
    MouseEvent e = mouseEvents_.front();
    mouseEvents_.pop_front();
    mouse_.row = e.row;
    mouse_.col = e.col;
    if (e.button != Button::none) mouse_.leftDown = e.button == Button::press;
}

void TerminalConsole::takeKey(int status, unsigned code) {
    int k = 0;
    std::vector<int> typed;
    if (status == KEY_CODE_YES) {
        if (code == KEY_RESIZE) return fitToTerminal();
        if (code == KEY_MOUSE) return takeMouse();
        k = term::keyFromCurses(static_cast<int>(code), extraKeys_);
    } else {
        typed = term::keysFromChar(static_cast<char32_t>(code));
        k = typed.empty() ? 0 : typed.front();
    }
    // Nothing a key would act on is in view while the window is too small; the usual
    // ways out still end the program.
    if (tooSmall_) {
        if (k == key::f(3) || k == key::esc || k == 'q' || k == 'Q' || k == 3) quitRequested_ = true;
        return;
    }
    if (k != 0 && keys_.size() < kMaxQueued) keys_.push_back(k);
    for (size_t i = 1; i < typed.size() && keys_.size() < kMaxQueued; ++i) keys_.push_back(typed[i]);
}

namespace {

// A byte of an 8-bit character set as Unicode: the locale's own reading, else ISO 8859-1
// (the C locale reads no byte above 127, and the library would drop it).
char32_t fromLocaleByte(int byte) {
    char c = static_cast<char>(byte);
    wchar_t w = 0;
    std::mbstate_t state{};
    if (std::mbrtowc(&w, &c, 1, &state) == 1) return static_cast<char32_t>(w);
    return static_cast<char32_t>(byte);
}

}  // namespace

void TerminalConsole::pump() {
    if (!open_ || suspended_) return;
    for (;;) {
        wint_t code = 0;
        int status = OK;
        if (utf8_) {
            status = get_wch(&code);
        } else {
            int c = getch();
            if (c == ERR) return;
            status = c > 0xFF ? KEY_CODE_YES : OK;
            code = static_cast<wint_t>(status == OK ? fromLocaleByte(c) : static_cast<char32_t>(c));
        }
        if (status == ERR) return;
        takeKey(status, static_cast<unsigned>(code));
    }
}

int TerminalConsole::readKey() {
    pump();
    if (keys_.empty()) return 0;
    int k = keys_.front();
    keys_.pop_front();
    keyTaken_ = true;
    return k;
}

void TerminalConsole::flushKeys() {
    pump();
    keys_.clear();
}

void TerminalConsole::placeMouse(int row, int col) {
    // A terminal's pointer cannot be moved; the program's idea of it can.
    mouse_.row = row;
    mouse_.col = col;
}

void TerminalConsole::beep() {
    if (open_ && !suspended_) ::beep();
}

void TerminalConsole::tone(int, int) { beep(); }

void TerminalConsole::suspend() {
    if (!open_ || suspended_) return;
    present();  // what the screen drew shows until the other program draws
    resetCursorShape();
    mouseReports(false);
    endwin();
    suspended_ = true;
}

void TerminalConsole::resume() {
    if (!open_ || !suspended_) return;
    suspended_ = false;
    refresh();
    attrKnown_ = false;
    altCharset_ = false;
    // Ask for mouse reports again: the other program may have turned them off.
    mousemask(0, nullptr);
    mousemask(kMouseMask, nullptr);
    mouseReports(true);
    cursorVisibility_ = -1;
    fitToTerminal();
}

// After leaving the alternate screen the last screen is printed again at the top of the
// normal one, so it stays in view once the program has ended (the problem screens).
void TerminalConsole::printScreenForShell() const {
    const std::vector<Cell>& c = cells();
    std::string out = "\033[H";
    for (int row = 0; row < kScreenRows; ++row) {
        if (row > 0) out += "\r\n";
        for (int col = 0; col < columns; ++col) {
            const Cell& cell = c[static_cast<size_t>(row) * columns + col];
            if (col == 0 || cell.attr != c[static_cast<size_t>(row) * columns + col - 1].attr)
                out += term::sgrFor(cell.attr, depth_);
            out += utf8_ ? utf8FromCp437(std::string(1, static_cast<char>(cell.ch)))
                         : std::string(1, term::asciiFor(cell.ch));
        }
        out += "\033[0m\033[K";
    }
    CursorRecord cur = saveCursor();
    if (cursorVisible())
        out += "\033[" + std::to_string(cur.row) + ";" + std::to_string(std::clamp(cur.col, 1, columns)) + "H";
    else
        out += "\r\n";
    writeAll(out);
}

void TerminalConsole::close(bool keepScreen) {
    if (!open_) return;
    signals::disarmCrashRestore();
    if (!suspended_) {
        resetCursorShape();
        mouseReports(false);
        endwin();
    }
    suspended_ = false;
    delscreen(screen_);
    screen_ = nullptr;
    open_ = false;
    if (keepScreen) printScreenForShell();
    std::fflush(stdout);
}

}  // namespace vp
