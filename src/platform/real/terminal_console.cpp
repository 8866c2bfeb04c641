// The terminal's session and what is drawn on it; what it sends is in terminal_input.cpp.
#define NCURSES_NOMACROS
#include "platform/real/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/real/signals.h"

namespace vp {
namespace {

constexpr int kScreenRows = 25;
constexpr const char* kEnlarge = "Please make the terminal at least 80 columns by 24 rows.";

void writeAll(const std::string& bytes) {
    std::fflush(stdout);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// A positive number in LINES or COLUMNS, as the library reads it; 0 when unset or not one.
long sizeSetting(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    long n = std::strtol(text, &end, 0);  // any base, as the library reads it
    return *end == '\0' && n > 0 ? n : 0;
}

// The size the library would take: the settings of LINES and COLUMNS over the terminal's.
term::Size sizeNow() {
    winsize ws{};
    term::Size size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) size = {ws.ws_row, ws.ws_col};
    if (long n = sizeSetting("LINES")) size.lines = static_cast<int>(std::min<long>(n, term::kLibraryLimit));
    if (long n = sizeSetting("COLUMNS")) size.columns = static_cast<int>(std::min<long>(n, term::kLibraryLimit));
    return size;
}

// Sets an environment variable for the library's start and puts the old value back after.
class SettingForStart {
public:
    SettingForStart(const char* name, int value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, std::to_string(value).c_str(), 1);
    }
    ~SettingForStart() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    SettingForStart(const SettingForStart&) = delete;
    SettingForStart& operator=(const SettingForStart&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TerminalConsole::TerminalConsole() : Console(kScreenRows) {
    std::setlocale(LC_ALL, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output must be a terminal");
    startLibrary();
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
    caps_.load();
    setUpColours();
    setUpKeys();
    writer_.setUp(caps_, depth_, utf8_);
    termios modes{};
    writer_.setLineFeedsKept(tcgetattr(STDOUT_FILENO, &modes) == 0 &&
                             !((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR)));
    curs_set(0);
    cursorVisibility_ = 0;
    refresh();  // the library's own start: alternate screen, keypad mode, a cleared screen
    libraryCleared_ = true;
    fitToTerminal(false);  // the first frame is the program's first screen, not a blank one
    setUpMouse();
    terminalModes(true);
    signals::armCrashRestore(restoreString());
}

// A terminal larger than the library can hold is taken as the largest it holds; a LINES or
// COLUMNS set beyond its limit is the user's to mend. The library is told of a terminal one
// column wide: the program draws its own updates, and the library's three copies of the
// screen (some 80 bytes a cell) would hold nothing anyone reads. It keeps the true number of
// lines, which its scroll region and its leaving for the shell follow. A terminal that gives
// no size (a serial line) has the one the library takes from its description.
void TerminalConsole::startLibrary() {
    for (const char* name : {"LINES", "COLUMNS"})
        if (sizeSetting(name) > term::kLibraryLimit)
            throw std::runtime_error(std::string(name) + "=" + std::getenv(name) +
                                     " is larger than this terminal library handles");
    term::Size size = sizeNow();
    term::Size fit = term::clampedSize(size);
    std::optional<SettingForStart> lines, columns;
    if (fit.lines != size.lines) lines.emplace("LINES", fit.lines);
    if (fit.columns > 0) columns.emplace("COLUMNS", 1);
    screen_ = newterm(nullptr, stdout, stdin);
    // A type that cannot place the cursor ("dumb", as Emacs' shell sets it) draws no screen.
    if (screen_ != nullptr && term::rawCapability("cup").empty()) {
        endwin();  // the modes the library set up are the shell's again
        delscreen(screen_);
        screen_ = nullptr;
    }
    if (screen_ == nullptr) {
        const char* name = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot use the terminal type \"") + (name ? name : "") +
                                 "\"; set TERM to your terminal's type");
    }
    size_ = {LINES, fit.columns > 0 ? fit.columns : COLS};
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

// The modes the program keeps while it has the terminal: drag reports (ncurses never asks
// for them itself) and bracketed paste.
void TerminalConsole::terminalModes(bool on) {
    doupdate();  // the library's own requests must reach the terminal first
    std::string modes = on ? caps_.pasteOn : caps_.pasteOff;
    if (hasMouse_) modes += on ? "\033[?1002h" : "\033[?1002l";
    writeAll(modes);
}

// After the terminal showed something else: nothing of what it holds is known.
void TerminalConsole::forgetTerminalState() {
    writer_.forget();
    cursorVisibility_ = -1;
    drawnValid_ = false;
}

// Before the library ends its session: the shape it does not know of, and our attributes
// (it believes the terminal still has the plain ones it left).
void TerminalConsole::resetCursorShape() {
    std::string out = caps_.sgr0;
    if (writer_.lineSetMayBeOn()) out += caps_.rmacs;
    if (!caps_.cursorStyleReset.empty() && cursorVisibility_ != 0) out += caps_.cursorStyleReset;
    writeAll(out);
    forgetTerminalState();
}

std::string TerminalConsole::restoreString() const {
    return "\033[?1002l\033[?1000l\033[?1006l" + caps_.pasteOff + caps_.sgr0 + caps_.cursorStyleReset + caps_.cnorm +
           caps_.rmkx + caps_.rmcup;
}

void TerminalConsole::fitToTerminal(bool drawNow) {
    tooSmall_ = size_.lines < kScreenRows - 1 || size_.columns < columns;
    drawnValid_ = false;
    writer_.setSize(size_.lines, size_.columns);
    if (tooSmall_) {
        view_ = term::View{};
        view_.tooSmall = true;
        libraryCleared_ = false;
        writer_.clearScreen();
        writer_.append(std::string_view(kEnlarge).substr(0, static_cast<size_t>(std::max(size_.columns, 0))));
        showCursor(0);
        writer_.forget();
        writeAll(writer_.take());
    } else {
        markChanged();
        if (drawNow) present();
    }
    // Reading a key would otherwise let the library repaint its own (empty) window over ours.
    untouchwin(stdscr);
}

void TerminalConsole::followTerminalSize() {
    if (!open_ || suspended_) return;
    term::Size size = term::clampedSize(sizeNow());
    if (size.lines > 0 && size.columns > 0) {
        if (size.lines != size_.lines) resizeterm(size.lines, 1);
        size_ = size;
    }
    fitToTerminal();
}

// The part of the screen the terminal can show; a change of it redraws everything.
void TerminalConsole::showView() {
    CursorRecord cur = saveCursor();
    int cursorRow = cursorVisible() ? cur.row : 0;
    term::View v = term::viewFor(size_.lines, size_.columns, focusTop(), focusBottom(), cursorRow);
    if (drawnValid_ && v == view_) return;
    view_ = v;
    if (libraryCleared_)
        writer_.forget();  // where the library left its cursor and attributes is its own affair
    else
        writer_.clearScreen();
    libraryCleared_ = false;
    drawnValid_ = false;
}

void TerminalConsole::placeTerminalCursor() {
    CursorRecord cur = saveCursor();
    bool visible = cursorVisible() && cur.col >= 1 && cur.col <= columns;
    if (visible && (cur.row < view_.firstRow || cur.row > view_.lastRow)) visible = false;
    int want = !visible ? 0 : cur.shape == CursorShape::block ? 2 : 1;
    if (want != cursorVisibility_) showCursor(want);
    if (visible) writer_.moveTo(cur.row - view_.firstRow + view_.top, cur.col - 1 + view_.left);
}

// 1 underline, 2 block, 0 hidden. Where the terminal can set the shape itself we do
// that; else "very visible" stands for the block, as on terminals of old.
void TerminalConsole::showCursor(int want) {
    if (want == 0) {
        writer_.append(caps_.civis);
    } else if (!caps_.cursorStyle.empty()) {
        if (cursorVisibility_ <= 0) writer_.append(caps_.cnorm);
        writer_.append(caps_.cursorShape(want == 2 ? 2 : 4));
    } else {
        // Some descriptions make "very visible" a change on the normal cursor only.
        if (cursorVisibility_ != 1) writer_.append(caps_.cnorm);
        if (want == 2) writer_.append(caps_.cvvis);
    }
    cursorVisibility_ = want;
}

void TerminalConsole::present() {
    if (!open_ || suspended_ || tooSmall_) return;
    if (drawnValid_ && !changed()) return;  // nothing drawn: nothing compared, nothing sent
    showView();
    const std::vector<Cell>& c = cells();
    size_t first = static_cast<size_t>(view_.firstRow - 1) * columns;
    writer_.drawRows(view_.top, view_.left, &c[first], drawnValid_ ? &drawn_[first] : nullptr,
                     view_.lastRow - view_.firstRow + 1, columns);
    drawn_ = c;
    drawnValid_ = true;
    markPresented();
    placeTerminalCursor();
    writeAll(writer_.take());
}

void TerminalConsole::beep() {
    if (open_ && !suspended_) ::beep();
}

void TerminalConsole::tone(int, int) { beep(); }

// The terminal as the shell left it, for another program or for the shell itself.
void TerminalConsole::handOver() {
    resetCursorShape();
    terminalModes(false);
    endwin();
    suspended_ = true;
}

void TerminalConsole::suspend() {
    if (!open_ || suspended_) return;
    present();  // what the screen drew shows until the other program draws
    handOver();
}

void TerminalConsole::resume() {
    if (!open_ || !suspended_) return;
    suspended_ = false;
    pasting_ = false;  // a paste cut short by the other program ends here
    refresh();
    forgetTerminalState();
    // Ask for mouse reports again: the other program may have turned them off.
    mousemask(0, nullptr);
    setUpMouse();
    terminalModes(true);
    // It may have been resized meanwhile; either way everything is drawn anew.
    followTerminalSize();
}

void TerminalConsole::takeTerminalBack() {
    if (!open_ || suspended_) return;
    handOver();
    resume();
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
    if (!suspended_) handOver();
    suspended_ = false;
    delscreen(screen_);
    screen_ = nullptr;
    open_ = false;
    if (keepScreen) printScreenForShell();
    std::fflush(stdout);
}

}  // namespace vp
