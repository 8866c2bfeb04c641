#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vp {

// One screen cell: a CP437 character and a DOS text attribute (bg*16 + fg, +128 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { underline, block };

// Saved hardware cursor: shape and 1-based cell; a row past the screen means hidden.
struct CursorRecord {
    CursorShape shape = CursorShape::underline;
    int row = 1;
    int col = 1;
    bool operator==(const CursorRecord&) const = default;
};

struct MouseState {
    int row = 1;  // text cell of the pointer
    int col = 1;
    bool leftDown = false;
};

// The 80x25 text screen with keyboard and mouse. The cells live here; a real console
// draws the cells that changed since the last present(), a test console just keeps them.
class Console {
public:
    static constexpr int columns = 80;
    static constexpr int hiddenRow = 51;  // where hideCursor parks the cursor

    explicit Console(int rows = 25);
    virtual ~Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    int rows() const { return rows_; }

    // Cells, 1-based; writes outside the screen are dropped, reads give a blank.
    Cell at(int row, int col) const;
    void put(int row, int col, Cell cell);
    void putText(int row, int col, std::string_view cp437Text, std::uint8_t attr);
    void clear(std::uint8_t attr);

    // Hardware cursor.
    void placeCursor(int row, int col);
    void hideCursor() { placeCursor(hiddenRow, 1); }
    void setCursorShape(CursorShape shape);
    CursorRecord saveCursor() const { return cursor_; }
    void restoreCursor(const CursorRecord& saved);
    bool cursorVisible() const { return cursor_.row >= 1 && cursor_.row <= rows_; }

    // Second display page: a whole-screen copy, cursor included.
    void copyToSecondPage();
    void copyFromSecondPage();

    // Keyboard: a key code (keys.h), 0 when none is waiting; never waits.
    virtual int readKey() = 0;
    virtual void flushKeys() = 0;

    // Mouse. mouseReset answers whether the terminal reports a mouse at all.
    virtual bool mouseReset() = 0;
    virtual MouseState mouse() const = 0;
    virtual void placeMouse(int row, int col) = 0;
    // Wheel notches turned since the last call: negative up (away from the user), positive
    // down; 0 where the terminal has no wheel.
    virtual int takeWheel() { return 0; }
    void mouseShow() { mouseShown_ = true; }
    void mouseHide() { mouseShown_ = false; }
    bool mouseShown() const { return mouseShown_; }

    virtual void beep() = 0;
    virtual void tone(int hertz, int milliseconds) = 0;

    // The rows the user must be able to see (the active window's), for a terminal that
    // shows fewer rows than the screen has; 0, 0 when no window is active.
    void setFocusRows(int top, int bottom) {
        if (focusTop_ != top || focusBottom_ != bottom) changed_ = true;
        focusTop_ = top;
        focusBottom_ = bottom;
    }
    int focusTop() const { return focusTop_; }
    int focusBottom() const { return focusBottom_; }

    // Brings the terminal up to date with the cells and the cursor. The platform calls it
    // before every wait and every slow or blocking operation; screens never need to.
    virtual void present() = 0;

    // Hands the terminal to another program and takes it back (the file viewer).
    virtual void suspend() = 0;
    virtual void resume() = 0;

    // Ends the terminal session for good. keepScreen leaves the last screen visible with
    // the cursor where it was placed (the problem screens); otherwise the terminal is
    // left as it was found.
    virtual void close(bool keepScreen) = 0;

protected:
    const std::vector<Cell>& cells() const { return cells_; }
    // Something was drawn, moved or reshaped since the last markPresented().
    bool changed() const { return changed_; }
    void markPresented() { changed_ = false; }
    void markChanged() { changed_ = true; }

private:
    int rows_;
    std::vector<Cell> cells_;
    std::vector<Cell> secondPage_;
    CursorRecord cursor_{CursorShape::underline, hiddenRow, 1};
    CursorRecord secondPageCursor_{};
    bool mouseShown_ = false;
    bool changed_ = true;
    int focusTop_ = 0;
    int focusBottom_ = 0;
};

}  // namespace vp
