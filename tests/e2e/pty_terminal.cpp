/*
 * Runs a program on a pseudo-terminal, types at it and reads its screen back through a libvterm
 * emulator. start() forks the child; after that no thread works in the background: output reaches
 * the emulator when a wait function calls pump(), or when writeInput() finds the pty full.
 * libvterm calls back through VtermHooks with mode changes and with bytes to send, so encoded keys
 * and mouse reports leave by writeInput() too. cell() turns terminal colours and Unicode into DOS
 * attributes and CP437 at the moment of reading. Tests therefore send, wait, then look: the screen
 * is only as fresh as the last pump.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/cp437.h"

extern char** environ;

namespace vp::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The program maps DOS colour n to curses colour kCurses[n & 7] (+8 bright); the table is
// its own inverse, so it maps a terminal colour back as well.
constexpr int kCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The low three bits go through the table and the bright bit is kept: terminal 1 (red) gives 4,
// terminal 9 (bright red) gives 4 | 8 = 12.
int dosColour(int terminalIndex) { return kCurses[terminalIndex & 7] | (terminalIndex & 8); }

// Builds NAME=value entries: first the inherited ones that nothing overrides, then the defaults
// merged with the test's settings. If options.env names a variable twice, the later value wins.
std::vector<std::string> childEnvironment(const LaunchOptions& options) {
    std::vector<std::pair<std::string, std::string>> set = {
        {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    // A test's own setting replaces the default of that name: getenv takes the first one.
    for (const auto& wanted : options.env) {
        auto same = std::find_if(set.begin(), set.end(), [&](const auto& s) { return s.first == wanted.first; });
        if (same != set.end())
            same->second = wanted.second;
        else
            set.push_back(wanted);
    }
    auto overridden = [&](std::string_view entry) {
        // The test's own terminal must not leak in: size, escape delay, multiplexer.
        for (std::string_view drop : {"LINES=", "COLUMNS=", "ESCDELAY=", "TMUX="})
            if (entry.starts_with(drop)) return true;
        // The "=" is part of the match, so setting TERM does not also drop an inherited TERMINFO.
        for (const auto& [name, value] : set)
            if (entry.starts_with(name + "=")) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) env.emplace_back(*e);
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    return env;
}

// The pointers lead into the strings of `texts`, so that vector must outlive the result and stay
// unchanged. execve finds the end of the list by the closing null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (auto& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

// Runs in the forked child: only async-signal-safe calls up to exec.
[[noreturn]] void execChild(const std::string& workDir, char** argv, char** envp, int errorPipe) {
    int err = 0;
    if (chdir(workDir.c_str()) != 0) {
        err = errno;
    } else {
        // execve does no PATH search, and a relative program path is resolved after the chdir, so
        // from workDir.
        execve(argv[0], argv, envp);
        err = errno;
    }
    // The parent reads this errno from the pipe. _exit skips the exit handlers and stdio flushing
    // inherited from the test process, which would otherwise run a second time here.
    if (write(errorPipe, &err, sizeof err) < 0) _exit(127);
    _exit(127);
}

VTermKey vtermKey(Key key) {
    switch (key) {
        case Key::enter: return VTERM_KEY_ENTER;
        case Key::escape: return VTERM_KEY_ESCAPE;
        case Key::tab:
        // Back-tab is the same key as tab here; sendKey() adds the shift that tells them apart.
        case Key::backTab: return VTERM_KEY_TAB;
        case Key::backspace: return VTERM_KEY_BACKSPACE;
        case Key::up: return VTERM_KEY_UP;
        case Key::down: return VTERM_KEY_DOWN;
        case Key::left: return VTERM_KEY_LEFT;
        case Key::right: return VTERM_KEY_RIGHT;
        case Key::home: return VTERM_KEY_HOME;
        case Key::end: return VTERM_KEY_END;
        case Key::pageUp: return VTERM_KEY_PAGEUP;
        case Key::pageDown: return VTERM_KEY_PAGEDOWN;
        case Key::insert: return VTERM_KEY_INS;
        case Key::del: return VTERM_KEY_DEL;
        default: break;
    }
    // Relies on f1 to f10 being consecutive in Key: f1 gives 1 + 0 = 1, f10 gives 1 + 9 = 10.
    return static_cast<VTermKey>(VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(Key::f1)));
}

}  // namespace

// libvterm takes plain function pointers, so these are static and get the PtyTerminal back from
// the user pointer registered in its constructor.
struct VtermHooks {
    static void output(const char* bytes, size_t length, void* self) {
        static_cast<PtyTerminal*>(self)->writeInput({bytes, length});
    }
    static int property(VTermProp prop, VTermValue* value, void* self) {
        auto* t = static_cast<PtyTerminal*>(self);
        if (prop == VTERM_PROP_ALTSCREEN) t->altScreen_ = value->boolean;
        if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) t->cursorShape_ = value->number;
        if (prop == VTERM_PROP_MOUSE) t->mouseMode_ = value->number;
        // Nonzero accepts the change; on 0 libvterm would not store the new property value.
        return 1;
    }
    static int bell(void* self) {
        ++static_cast<PtyTerminal*>(self)->bells_;
        return 1;
    }
};

namespace {
// The entries are positional, in the order libvterm declares the callbacks. Damage and cursor
// moves need none, because cell() and cursor() ask the emulator when called.
const VTermScreenCallbacks kScreenCallbacks = {nullptr,          nullptr, nullptr, VtermHooks::property,
                                               VtermHooks::bell, nullptr, nullptr, nullptr};
}

// The callbacks hold `this`, so the object must stay at its address; the deleted copy operations
// keep it there.
PtyTerminal::PtyTerminal(int height, int width) : height_(height), width_(width) {
    vt_ = vterm_new(height_, width_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, VtermHooks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    // Without this libvterm has no second buffer and refuses the switch, so altScreen_ would stay
    // false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    // The screen needs a reset before first use. It comes after the callbacks are set so that they
    // also receive the initial cursor properties.
    vterm_screen_reset(screen_, 1);
}

// kill() goes first because its wait still reads from master_ and feeds vt_; both must exist until
// it returns.
PtyTerminal::~PtyTerminal() {
    kill();
    if (master_ >= 0) close(master_);
    if (pidFd_ >= 0) close(pidFd_);
    vterm_free(vt_);
}

bool PtyTerminal::start(const LaunchOptions& options) {
    std::vector<std::string> argvText{options.program};
    argvText.insert(argvText.end(), options.args.begin(), options.args.end());
    std::vector<std::string> envText = childEnvironment(options);
    // Everything that allocates is prepared before the fork, since the child may not allocate
    // before exec.
    std::vector<char*> argv = pointers(argvText);
    std::vector<char*> envp = pointers(envText);

    // A close-on-exec pipe tells a failed exec apart from a program that ran.
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // With an own size of 25, asking for 0 reports 25, asking for 300 reports 300 and asking for
    // -1 reports 0.
    auto reported = [](int asked, int own) { return static_cast<unsigned short>(asked < 0 ? 0 : asked ? asked : own); };
    winsize size{};
    size.ws_row = reported(options.reportedRows, height_);
    size.ws_col = reported(options.reportedColumns, width_);
    // forkpty makes the child leader of a new session and process group; kill() relies on that
    // when it signals -pid_.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        error_ = std::string("forkpty: ") + std::strerror(errno);
        close(errorPipe[0]);
        close(errorPipe[1]);
        return false;
    }
    if (pid_ == 0) execChild(options.workDir, argv.data(), envp.data(), errorPipe[1]);

    // The parent's copy of the write end has to go, or the read below would never see end of file
    // after a successful exec.
    close(errorPipe[1]);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // readOutput() reads until EAGAIN, so a blocking master would hang it once the output is
    // drained.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    int childErrno = 0;
    ssize_t got;
    // Waits for the outcome of exec: success closes the pipe and gives 0 bytes, failure delivers
    // the errno.
    do got = read(errorPipe[0], &childErrno, sizeof childErrno);
    while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (got > 0) {
        error_ = options.program + ": " + std::strerror(childErrno);
        // The child is already exiting, so the blocking wait is short; it leaves no zombie and
        // makes running() false.
        reap(true);
        return false;
    }
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));  // -1 on old kernels: we poll in slices
    return true;
}

// Handles partial writes by sending the remainder in further rounds. Input is dropped without an
// error when the program has gone or the pty stays stuck.
void PtyTerminal::writeInput(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0 && !outputEnded_) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytesSent_ += static_cast<std::size_t>(n);
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;  // the program is gone; its input goes nowhere
        // The program is not reading: keep taking its output so it cannot block on us.
        pollfd fd{master_, POLLIN | POLLOUT, 0};
        // A full second without room or output ends the attempt, and the unsent rest is lost.
        if (poll(&fd, 1, 1000) <= 0) return;
        if (fd.revents & (POLLIN | POLLHUP | POLLERR)) readOutput();
    }
}

void PtyTerminal::sendText(std::string_view utf8) { writeInput(utf8); }

// libvterm encodes the key for the current modes and hands the bytes to VtermHooks::output, which
// calls writeInput().
void PtyTerminal::sendKey(Key key) {
    VTermModifier mod = key == Key::backTab ? VTERM_MOD_SHIFT : VTERM_MOD_NONE;
    vterm_keyboard_key(vt_, vtermKey(key), mod);
}

bool PtyTerminal::sendMouse(int row, int col, MouseAction action) {
    if (!mouseTracking()) return false;
    // libvterm counts from 0, so cell 1,1 becomes 0,0. The move precedes the button because a
    // button report carries the last known position.
    vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
    if (action != MouseAction::move) {
        mouseDown_ = action == MouseAction::press;
        vterm_mouse_button(vt_, 1, mouseDown_, VTERM_MOD_NONE);
    }
    return true;
}

bool PtyTerminal::sendWheel(int row, int col, bool up) {
    if (!mouseTracking()) return false;
    vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
    // Buttons 4 and 5 are the wheel; a notch is a press with no release.
    vterm_mouse_button(vt_, up ? 4 : 5, true, VTERM_MOD_NONE);
    return true;
}

bool PtyTerminal::sendPaste(std::string_view utf8) {
    std::size_t before = bytesSent_;
    vterm_keyboard_start_paste(vt_);
    // The start marker is sent only if the program enabled bracketed paste, so a changed byte
    // count reveals the mode.
    bool bracketed = bytesSent_ != before;
    writeInput(utf8);
    vterm_keyboard_end_paste(vt_);
    return bracketed;
}

// Bypasses the pty, so received_ and bytesReceived_ do not change and waitQuiet() does not count
// it as output.
void PtyTerminal::scribble(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

// A position off the screen yields a default cell, a blank with attribute 0x07, instead of an
// error.
ScreenCell PtyTerminal::cell(int row, int col) const {
    VTermScreenCell c{};
    if (row < 1 || row > height_ || col < 1 || col > width_ ||
        !vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c))
        return {};
    auto colourIndex = [&](VTermColor colour, bool foreground) {
        // Defaults are tested first because such a colour also carries a concrete value that would
        // otherwise be used.
        if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
            return foreground ? 7 : 0;
        if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx < 16 ? dosColour(colour.indexed.idx) : 7;
        // An RGB colour: the nearest of the sixteen basic ones.
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 16; ++i) {
            VTermColor p;
            vterm_state_get_palette_color(vterm_obtain_state(vt_), i, &p);
            long dr = p.rgb.red - colour.rgb.red, dg = p.rgb.green - colour.rgb.green,
                 db = p.rgb.blue - colour.rgb.blue;
            long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lower index on a tie; -1 marks that nothing has been
            // measured yet.
            if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = i;
        }
        return dosColour(best);
    };
    int fg = colourIndex(c.fg, true);
    int bg = colourIndex(c.bg, false);
    // Swapping before the bold step makes bold brighten the colour actually shown as the
    // foreground.
    if (c.attrs.reverse) std::swap(fg, bg);
    if (c.attrs.bold && fg < 8) fg += 8;  // eight-colour terminals show bright as bold
    ScreenCell out;
    // An untouched cell holds character 0 and reads as a space.
    int code = c.chars[0] == 0 ? ' ' : unicodeToCp437(c.chars[0]);
    out.ch = static_cast<std::uint8_t>(code < 0 ? '?' : code);
    // Bold terminal colour 7 on terminal 4 gives fg 15 and bg 1: 1 * 16 + 15 = 0x1f. The mask
    // drops a bright background, keeping bit 7 for blink alone.
    out.attr = static_cast<std::uint8_t>((bg & 7) * 16 + fg + (c.attrs.blink ? 0x80 : 0));
    return out;
}

// The result has exactly `length` characters: text(12, 78, 6) on 80 columns is three real cells
// and three blanks.
std::string PtyTerminal::text(int row, int col, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>(cell(row, col + i).ch);
    return s;
}

std::string PtyTerminal::rowUtf8(int row) const { return utf8FromCp437(text(row, 1, width_)); }

// On Linux the master side reports the settings of its slave.
bool PtyTerminal::lineMode() const {
    termios t{};
    return master_ >= 0 && tcgetattr(master_, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

TerminalCursor PtyTerminal::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1, cursorVisible_, cursorShape_};
}

// Drains what is available now, keeping the raw bytes in received_ as well as feeding the
// emulator. Needs the non-blocking master set up in start().
void PtyTerminal::readOutput() {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) {  // EIO: every slave side is closed
            outputEnded_ = true;
            return;
        }
        bytesReceived_ += static_cast<size_t>(n);
        received_.append(buffer, static_cast<size_t>(n));
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    }
}

void PtyTerminal::reap(bool block) {
    // A pid is waited for successfully only once; after that the kernel may give the number to
    // another process.
    if (pid_ <= 0 || status_) return;
    int status = 0;
    pid_t r;
    do r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = status;
}

// One wait-and-collect pass. It may return early with nothing new, so callers loop and check their
// own condition.
void PtyTerminal::pump(std::chrono::milliseconds wait) {
    std::vector<pollfd> fds;
    // The master is pushed first, so fds[0] below is the master whenever outputEnded_ is false.
    if (!outputEnded_) fds.push_back({master_, POLLIN, 0});
    if (pidFd_ >= 0 && !status_) fds.push_back({pidFd_, POLLIN, 0});
    if (fds.empty() && status_) return;
    auto ms = static_cast<int>(wait.count());
    if (pidFd_ < 0 && !status_) ms = std::min(ms, 20);  // no pidfd: look at the process in slices
    if (poll(fds.empty() ? nullptr : fds.data(), fds.size(), ms) < 0) return;
    if (!outputEnded_ && fds[0].revents) readOutput();
    reap(false);
    // Once the program is gone, whatever it wrote is still in the pty: take all of it,
    // and stop waiting for a close that a process it left behind may never make.
    if (status_ && !outputEnded_) {
        readOutput();
        outputEnded_ = true;
    }
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// timeout.
bool PtyTerminal::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return false;
        // Neither output nor a status can arrive any more, so waiting out the timeout would change
        // nothing.
        if (outputEnded_ && status_) return done();
        pump(left);
    }
}

// Silence is counted from the call at the earliest: with quiet at 300ms and the last output 100ms
// in, it returns true after about 400ms. A program that has ended counts as quiet.
bool PtyTerminal::waitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    auto lastArrival = Clock::now();
    std::size_t seen = bytesReceived_;
    for (;;) {
        auto now = Clock::now();
        if (bytesReceived_ != seen) seen = bytesReceived_, lastArrival = now;
        if (now - lastArrival >= quiet || (outputEnded_ && status_)) return true;
        if (now >= deadline) return false;
        auto until = std::min(deadline, lastArrival + quiet);
        // The cast rounds down, so 0.4ms left would become a zero wait and spin; the extra
        // millisecond prevents that.
        pump(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + 1ms);
    }
}

// Also waits for the end of output, so the screen is final on a normal return. The result of
// waitUntil is not needed: after a timeout status_ is empty if the program still runs.
std::optional<int> PtyTerminal::waitForExit(std::chrono::milliseconds timeout) {
    waitUntil([&] { return status_.has_value() && outputEnded_; }, timeout);
    return status_;
}

void PtyTerminal::signal(int sig) {
    // The guard matters: kill with pid -1 addresses every process it may signal, and a collected
    // pid may belong to someone else.
    if (running()) ::kill(pid_, sig);
}

void PtyTerminal::resize(int newRows, int newColumns) {
    height_ = newRows;
    width_ = newColumns;
    // The emulator is resized before the kernel is told, so the redraw that SIGWINCH provokes
    // lands on a grid of the new size.
    vterm_set_size(vt_, newRows, newColumns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(newRows);
    size.ws_col = static_cast<unsigned short>(newColumns);
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends the SIGWINCH
}

void PtyTerminal::reportSize(int newRows, int newColumns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(newRows);
    size.ws_col = static_cast<unsigned short>(newColumns);
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::kill() {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    // waitForExit() keeps reading output, so a program flushing its last screen is not blocked on
    // a full pty while it shuts down.
    if (!waitForExit(2000ms)) {
        ::kill(-pid_, SIGKILL);  // its whole session, in case it started others
        reap(true);
    }
}

std::string PtyTerminal::dump() const {
    std::ostringstream out;
    TerminalCursor c = cursor();
    out << "screen (cursor " << c.row << "," << c.col << (c.visible ? " shown" : " hidden") << " shape " << c.shape
        << (altScreen_ ? ", alternate screen" : ", normal screen") << ", mouse mode " << mouseMode_ << ", "
        << bytesReceived_ << " bytes";
    if (status_) {
        if (WIFEXITED(*status_)) out << ", exited " << WEXITSTATUS(*status_);
        if (WIFSIGNALED(*status_)) out << ", killed by signal " << WTERMSIG(*status_);
    }
    out << "):\n";
    for (int row = 1; row <= height_; ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        out << number << rowUtf8(row) << "|\n";
    }
    return out.str();
}

std::string PtyTerminal::dumpAttributes(int row) const {
    std::string out;
    char hex[4];
    for (int col = 1; col <= width_; ++col) {
        // Two hex digits, a space and the terminating null fill the four bytes exactly.
        std::snprintf(hex, sizeof hex, "%02x ", cell(row, col).attr);
        out += hex;
    }
    return out;
}

// A file that cannot be opened gives an empty string, the same as an empty file; the picture tests
// take that as a missing picture.
std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vp::e2e
