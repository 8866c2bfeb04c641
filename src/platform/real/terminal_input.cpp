// What the terminal sends: keys, pasted text and the mouse.
#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/key_help.h"
#include "platform/keys.h"
#include "platform/real/terminal_console.h"

namespace vp {
namespace {

// Enough for a screenful of pasted notes; a flood beyond it while nothing reads is dropped.
constexpr size_t kMaxKeys = 4096;
constexpr size_t kMaxMouseEvents = 256;
constexpr mmask_t kMouseMask =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED | REPORT_MOUSE_POSITION;
// The raw control bytes the terminal session itself answers.
constexpr unsigned kSuspendByte = 0x1A;    // Ctrl-Z
constexpr unsigned kRepaintByte = 0x0C;    // Ctrl-L
constexpr unsigned kInterruptByte = 0x03;  // Ctrl-C

// A key code the terminal description does not use, for keys we bind ourselves.
int unusedKeyCode(int after) {
    int code = std::max(after + 1, KEY_MAX + 64);
    while (has_key(code)) ++code;
    return code;
}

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

void TerminalConsole::setUpKeys() {
    // Sequences some terminal descriptions leave out (normal-mode cursor keys under
    // xterm, Shift-TAB on the Linux console, the usual VT and rxvt forms).
    static const struct {
        const char* seq;
        int code;
    } kFallbacks[] = {
        {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
        {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
        {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
        {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},
        {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
        {"\033[Z", KEY_BTAB},   {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
        {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
        {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},
        {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},
    };
    // A sequence the description binds to an extended key of its own (the Linux console's
    // "\E[Z") is rebound; the description's standard keys are left as they are.
    for (const auto& f : kFallbacks)
        if (key_defined(f.seq) <= 0 || key_defined(f.seq) > KEY_MAX) define_key(f.seq, f.code);
    // Ctrl-Home and Ctrl-End codes differ per terminal: ask its description first.
    auto lookUp = [](const char* cap) {
        std::string seq = term::rawCapability(cap);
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
    // The brackets a terminal puts around pasted text.
    std::string start = term::rawCapability("PS"), end = term::rawCapability("PE");
    if (start.empty() || end.empty()) start = "\033[200~", end = "\033[201~";
    pasteStart_ = unusedKeyCode(extraKeys_.ctrlEnd);
    pasteEnd_ = unusedKeyCode(pasteStart_);
    define_key(start.c_str(), pasteStart_);
    define_key(end.c_str(), pasteEnd_);
}

void TerminalConsole::setUpMouse() {
    mouseinterval(0);
    hasMouse_ = mousemask(kMouseMask, nullptr) != 0 && has_mouse();
}

void TerminalConsole::queueKey(int code, bool pasted) {
    if (code != 0 && keys_.size() < kMaxKeys) keys_.push_back({code, pasted});
}

// Inside the paste brackets: text only. A line break (CR, LF or CR LF) is ENTER, a TAB a
// blank; keys and other control bytes in the text never act as commands.
bool TerminalConsole::takePasted(int status, unsigned code) {
    if (status == KEY_CODE_YES && static_cast<int>(code) == pasteStart_) {
        pasting_ = true;
        pastedReturn_ = false;
        return true;
    }
    if (status == KEY_CODE_YES && static_cast<int>(code) == pasteEnd_) {
        pasting_ = false;
        return true;
    }
    if (!pasting_ || status == KEY_CODE_YES) return pasting_ && code != KEY_RESIZE && code != KEY_MOUSE;
    if (tooSmall_) return true;
    bool afterReturn = pastedReturn_;
    pastedReturn_ = code == '\r';
    if (code == '\r' || (code == '\n' && !afterReturn))
        queueKey(key::enter, true);
    else if (code == '\t')
        queueKey(' ', true);
    else if (code >= 0x20 && code != 0x7F)
        for (int k : term::keysFromChar(static_cast<char32_t>(code))) queueKey(k, true);
    return true;
}

void TerminalConsole::takeKey(int status, unsigned code) {
    if (takePasted(status, code)) return;
    int k = 0;
    std::vector<int> typed;  // a character CP437 lacks types its nearest letters
    if (status == KEY_CODE_YES) {
        if (code == KEY_RESIZE) return;  // the size is followed on SIGWINCH
        if (code == KEY_MOUSE) return takeMouse();
        if (code == KEY_SUSPEND) {  // Ctrl-Z where the description names it (kspd, the Linux console)
            suspendKey_ = true;
            return;
        }
        k = term::keyFromCurses(static_cast<int>(code), extraKeys_);
    } else {
        // The raw control bytes, not the characters drawn like them (→ is also code 26).
        if (code == kSuspendByte) {
            suspendKey_ = true;
            return;
        }
        if (code == kRepaintByte) {
            // Everything again at the next drawing, the cursor and its shape included.
            if (tooSmall_) return fitToTerminal();
            forgetTerminalState();
            markChanged();
            return;
        }
        typed = term::keysFromChar(static_cast<char32_t>(code));
        k = typed.empty() ? 0 : typed.front();
    }
    // Nothing a key would act on is in view while the window is too small. F3 and Ctrl-C
    // still end the program; ESC and q mean back, as everywhere, and do nothing here.
    if (tooSmall_) {
        if (k == key::f(3) || (status != KEY_CODE_YES && code == kInterruptByte)) quitRequested_ = true;
        return;
    }
    queueKey(k, false);
    for (size_t i = 1; i < typed.size(); ++i) queueKey(typed[i], false);
}

void TerminalConsole::queueMouse(MouseEvent event) {
    // Runs of pointer moves collapse into the latest, so a drag never lags behind.
    if (event.button == Button::none && !mouseEvents_.empty() && mouseEvents_.back().button == Button::none)
        mouseEvents_.back() = event;
    else if (mouseEvents_.size() < kMaxMouseEvents)
        mouseEvents_.push_back(event);
    if (event.button != Button::none) buttonHeld_ = event.button == Button::press;
}

// A press and release on one key-help text (or call option row) is that key, for
// terminals that keep F1 or F10 for themselves; the program never sees that click.
bool TerminalConsole::clickedKeyHelp(const MouseEvent& e) {
    auto keyUnder = [&] {
        if (e.row < 1 || e.row > rows()) return 0;  // off the screen
        const Cell* row = &cells()[static_cast<size_t>(e.row - 1) * columns];
        std::string text(columns, ' ');
        for (int c = 0; c < columns; ++c) text[static_cast<size_t>(c)] = static_cast<char>(row[c].ch);
        return keyForClick(text, e.col);
    };
    if (e.button == Button::press && keyHelpHeld_ == 0 && !mouse_.leftDown) {
        keyHelpHeld_ = keyUnder();
        if (keyHelpHeld_ != 0) buttonHeld_ = true;
        return keyHelpHeld_ != 0;
    }
    if (keyHelpHeld_ == 0) return false;
    if (e.button == Button::release) {
        if (keyUnder() == keyHelpHeld_) queueKey(keyHelpHeld_, false);
        keyHelpHeld_ = 0;
        buttonHeld_ = false;
    }
    return true;
}

void TerminalConsole::takeMouse() {
    MEVENT ev{};
    while (getmouse(&ev) == OK) {
        // The wheel turns wherever the pointer is.
        if (ev.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
            wheel_ += (ev.bstate & BUTTON4_PRESSED) ? -1 : 1;
            continue;
        }
        MouseEvent e{0, 0, Button::none};
        bool pressed = (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0;
        bool released = (ev.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) != 0;
        if (!term::screenCellAt(view_, ev.y, ev.x, e.row, e.col)) {
            // A click off the screen (beside a centred one, or while it is too small) is no
            // click; but a held button released or dragged there has left every window.
            if (!buttonHeld_) continue;
            e = MouseEvent{0, 0, released ? Button::release : Button::none};
            if (!clickedKeyHelp(e)) queueMouse(e);
            continue;
        }
        if (pressed) {
            e.button = Button::press;
            if (!clickedKeyHelp(e)) queueMouse(e);
        }
        if (released) {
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

int TerminalConsole::takeWheel() {
    int notches = wheel_;
    wheel_ = 0;
    return notches;
}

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
    while (!keys_.empty()) {
        QueuedKey k = keys_.front();
        keys_.pop_front();
        keyTaken_ = true;
        // Pasted text is for a field being typed in, never a command to a list or a menu.
        if (k.pasted && !cursorVisible()) continue;
        return k.code;
    }
    return 0;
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

}  // namespace vp
