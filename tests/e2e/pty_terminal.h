#pragma once
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vp::e2e {

using namespace std::chrono_literals;

// Keys as a terminal sends them; the encoding follows the modes the program asked for
// (application cursor keys after smkx), exactly as xterm does.
// clang-format off
enum class Key {
    enter, escape, tab, backTab, backspace,
    up, down, left, right, home, end, pageUp, pageDown, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
};
// clang-format on

enum class MouseAction { press, release, move };

// What the program drew into one cell, read back as the DOS screen holds it.
struct ScreenCell {
    std::uint8_t ch = ' ';     // CP437
    std::uint8_t attr = 0x07;  // bg*16 + fg, +128 blink
    bool operator==(const ScreenCell&) const = default;
};

struct TerminalCursor {
    int row = 1;  // 1-based
    int col = 1;
    bool visible = true;
    int shape = 1;  // libvterm's: 1 block, 2 underline, 3 bar
    bool operator==(const TerminalCursor&) const = default;
};

struct LaunchOptions {
    std::string program;
    std::vector<std::string> args;
    std::string workDir = ".";
    std::vector<std::pair<std::string, std::string>> env;  // added to or replacing the defaults
    // The size the pseudo-terminal reports, when it is to differ from the emulator's (sizes
    // no emulator could hold); the emulator's own size otherwise. A negative one reports
    // none (0), as a serial line does.
    int reportedRows = 0, reportedColumns = 0;
};

// A program in a pseudo-terminal (80x25 unless told) under xterm-256color, everything it
// writes fed into libvterm so a test sees what a person at the terminal would see.
class PtyTerminal {
public:
    static constexpr int rows = 25;  // the default size
    static constexpr int columns = 80;

    explicit PtyTerminal(int height = rows, int width = columns);
    ~PtyTerminal();  // a program still running gets SIGTERM, then SIGKILL
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // False (with the reason in error()) when the program cannot be started at all.
    bool start(const LaunchOptions& options);
    const std::string& error() const { return error_; }

    // Input.
    void sendText(std::string_view utf8);
    void sendKey(Key key);
    // A mouse report at a 1-based cell, left button; false when tracking is off.
    bool sendMouse(int row, int col, MouseAction action);
    // A notch of the wheel at a cell, up or down; false when tracking is off.
    bool sendWheel(int row, int col, bool up);
    // Text pasted as the terminal pastes it: inside paste brackets when the program asked
    // for them (the answer), as plain typing otherwise.
    bool sendPaste(std::string_view utf8);
    // Another program writes to the terminal (a `wall` message, a background job): the
    // emulator shows it, the program is not told.
    void scribble(std::string_view bytes);
    bool mouseTracking() const { return mouseMode_ != 0; }

    // The screen, 1-based. Characters without a CP437 form read as '?'.
    ScreenCell cell(int row, int col) const;
    std::string text(int row, int col, int length) const;  // CP437 bytes
    std::string rowUtf8(int row) const;
    TerminalCursor cursor() const;
    bool altScreen() const { return altScreen_; }
    // The line discipline echoes and edits lines, as a shell expects it to.
    bool lineMode() const;
    std::size_t bytesReceived() const { return bytesReceived_; }
    // Every byte the program wrote, in order, and the part that came after `from`.
    const std::string& received() const { return received_; }
    std::string receivedSince(std::size_t from) const { return received_.substr(std::min(from, received_.size())); }
    int height() const { return height_; }
    int width() const { return width_; }
    int bells() const { return bells_; }

    // Waiting: each pass blocks in poll() on the pty and the process, never longer than
    // what is left of the timeout. True when the condition held in time.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Until nothing has arrived for `quiet` (the program is waiting for input).
    bool waitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    // The wait status (as waitpid gives it) once the program has ended.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running() const { return pid_ > 0 && !status_; }
    int pid() const { return pid_; }
    std::optional<int> exitStatus() const { return status_; }
    void signal(int sig);
    // The window changes size (the program gets SIGWINCH).
    void resize(int newRows, int newColumns);
    // Only the pseudo-terminal reports the new size; the emulator keeps its own.
    void reportSize(int newRows, int newColumns);

    // The screen as text with row numbers, the cursor and the modes, for failure messages.
    std::string dump() const;
    // One row's attributes as hex, for failures about colours.
    std::string dumpAttributes(int row) const;

private:
    void pump(std::chrono::milliseconds wait);
    void readOutput();
    void reap(bool block);
    void writeInput(std::string_view bytes);
    void kill();
    friend struct VtermHooks;

    int height_;
    int width_;
    std::string received_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    int pidFd_ = -1;
    int pid_ = -1;
    std::optional<int> status_;
    bool outputEnded_ = false;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
    int cursorShape_ = 1;
    std::size_t bytesSent_ = 0;
    int mouseMode_ = 0;
    bool mouseDown_ = false;
    int bells_ = 0;
    std::size_t bytesReceived_ = 0;
    std::string error_;
};

// Reads a whole file as bytes (title.dat, fixtures).
std::string readFileBytes(const std::string& path);

}  // namespace vp::e2e
