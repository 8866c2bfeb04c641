#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/real/screen_writer.h"
#include "platform/real/terminal_caps.h"
#include "platform/real/terminal_tables.h"

struct screen;  // the terminal library's SCREEN

namespace vp {

// The console on a real terminal through ncursesw. Throws std::runtime_error when the
// terminal cannot be used. Destroying it restores the terminal.
class TerminalConsole : public Console {
public:
    TerminalConsole();
    ~TerminalConsole() override { close(false); }

    int readKey() override;
    void flushKeys() override;
    int takeWheel() override;
    bool mouseReset() override { return hasMouse_; }
    MouseState mouse() const override { return mouse_; }
    void placeMouse(int row, int col) override;
    void beep() override;
    void tone(int hertz, int milliseconds) override;
    void present() override;
    void suspend() override;
    void resume() override;
    void close(bool keepScreen) override;

    // For idle(): takes in what the terminal sent, then lets the program see the next
    // mouse change (one per pass, so a quick click still shows the button down).
    void pump();
    void nextMouseEvent();
    // Mouse changes not yet handed out, or keys left over by a loop that reads them one a
    // pass: idle() must not sleep. Keys a loop ignores (it waits for the mouse button to
    // come up) do not keep it awake. Asked once a pass: wheel notches no loop took in the
    // pass are dropped, so a later list never moves by them.
    bool inputWaiting() {
        bool waiting = !mouseEvents_.empty() || (!keys_.empty() && keyTaken_);
        keyTaken_ = false;
        wheel_ = 0;
        return waiting;
    }
    // The user asked to leave the screen that asks for a larger terminal.
    bool quitRequested() const { return quitRequested_; }
    // Ctrl-Z was pressed since the last call.
    bool takeSuspendKey() {
        bool pressed = suspendKey_;
        suspendKey_ = false;
        return pressed;
    }
    // The program went on after others had the terminal (a stop from outside, SIGCONT):
    // its modes are set again and everything is drawn anew.
    void takeTerminalBack();
    // The terminal changed its size (SIGWINCH).
    void followTerminalSize();

private:
    enum class Button : std::uint8_t { none, press, release };
    struct MouseEvent {
        int row, col;
        Button button;
    };
    struct QueuedKey {
        int code;
        bool pasted;  // pasted text reaches only a field that shows the cursor
    };

    void startLibrary();
    void setUpKeys();
    void setUpColours();
    void setUpMouse();
    void takeKey(int status, unsigned code);
    bool takePasted(int status, unsigned code);
    void queueKey(int code, bool pasted);
    void takeMouse();
    void queueMouse(MouseEvent event);
    bool clickedKeyHelp(const MouseEvent& event);
    void fitToTerminal(bool drawNow = true);
    void showView();
    void placeTerminalCursor();
    void showCursor(int visibility);
    void forgetTerminalState();
    void resetCursorShape();
    void terminalModes(bool on);
    void handOver();
    std::string restoreString() const;
    void printScreenForShell() const;

    screen* screen_ = nullptr;
    term::Capabilities caps_;
    bool open_ = false;
    bool suspended_ = false;
    bool utf8_ = true;
    bool tooSmall_ = false;
    bool quitRequested_ = false;
    bool suspendKey_ = false;
    bool keyTaken_ = false;
    bool pasting_ = false;               // between the terminal's paste brackets
    bool pastedReturn_ = false;          // the last pasted character was CR: an LF after it is the same break
    int pasteStart_ = 0, pasteEnd_ = 0;  // key codes bound to the paste brackets
    int keyHelpHeld_ = 0;                // the key of the key-help text the button went down on
    bool buttonHeld_ = false;            // a press was taken in and its release not yet
    term::Size size_;                    // of the terminal, as the program draws on it
    term::View view_;
    // The screen is drawn here, not by the library: it ends every update with an attribute
    // reset of its own, some 25 bytes after each clock tick.
    term::ScreenWriter writer_;
    bool libraryCleared_ = false;  // the library's start cleared the screen: the first frame needs no clear
    bool hasMouse_ = false;
    term::ColourDepth depth_ = term::ColourDepth::none;
    term::ExtraKeys extraKeys_;
    std::vector<Cell> drawn_;  // what the terminal shows now
    bool drawnValid_ = false;
    int cursorVisibility_ = -1;
    std::deque<QueuedKey> keys_;
    std::deque<MouseEvent> mouseEvents_;
    int wheel_ = 0;  // wheel notches not yet taken: negative up, positive down
    MouseState mouse_;
};

}  // namespace vp
