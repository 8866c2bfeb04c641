#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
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
    // come up) do not keep it awake. Asked once a pass.
    bool inputWaiting() {
        bool waiting = !mouseEvents_.empty() || (!keys_.empty() && keyTaken_);
        keyTaken_ = false;
        return waiting;
    }
    // The user asked to leave the screen that asks for a larger terminal.
    bool quitRequested() const { return quitRequested_; }

private:
    enum class Button : std::uint8_t { none, press, release };
    struct MouseEvent {
        int row, col;
        Button button;
    };

    void setUpKeys();
    void setUpColours();
    void setUpMouse();
    void takeKey(int status, unsigned code);
    void takeMouse();
    void queueMouse(MouseEvent event);
    bool clickedKeyHelp(const MouseEvent& event);
    void fitToTerminal();
    void showView();
    void drawRun(int row, int first, int last);
    void drawCell(const Cell& cell);
    void setAltCharset(bool on);
    void placeTerminalCursor();
    void showCursor(int visibility);
    void resetCursorShape();
    void mouseReports(bool on);
    std::string restoreString() const;
    void printScreenForShell() const;

    screen* screen_ = nullptr;
    bool open_ = false;
    bool suspended_ = false;
    bool utf8_ = true;
    bool tooSmall_ = false;
    bool quitRequested_ = false;
    bool keyTaken_ = false;
    int keyHelpHeld_ = 0;  // the key of the key-help text the button went down on
    term::View view_;
    // The screen is drawn here, not by the library: it ends every update with an attribute
    // reset of its own, some 25 bytes after each clock tick. `out_` collects one update.
    std::string out_;
    bool attrKnown_ = false;  // the terminal's current attribute is termAttr_
    std::uint8_t termAttr_ = 0;
    bool altCharset_ = false;
    bool lowerRightSafe_ = true;  // writing the last cell of the last line does not scroll
    bool hasMouse_ = false;
    term::ColourDepth depth_ = term::ColourDepth::none;
    term::ExtraKeys extraKeys_;
    std::vector<Cell> drawn_;  // what the terminal shows now
    bool drawnValid_ = false;
    int cursorVisibility_ = -1;
    std::deque<int> keys_;
    std::deque<MouseEvent> mouseEvents_;
    MouseState mouse_;
};

}  // namespace vp
