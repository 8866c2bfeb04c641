// The kit's numbered framed windows: WindowManager.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "ui/kit_error.h"
#include "ui/window_description.h"

namespace vp::ui {

struct WindowRecord {
    int top = 0;  // outer rectangle (window plus shadow); 0 = free
    int left = 0;
    int width = 0;
    int rows = 0;
    int colour = 0;
    int madeColour = 0;  // 1000: registered for saving only
    int borderCode = 0;
    int shadowSide = 0;
};

// The active window's working area, derived from its record.
struct WorkingArea {
    int top = 0, left = 0, width = 0, rows = 0;
    int attribute = 0, borderCode = 0, shadowSide = 0;
};

// How KITBEEP sounds: not at all, a click (3 ms) or a beep (22 ms).
enum class KitSound { none, click, beep };

// Set by INITWIND, passed by field name.
struct WindowOptions {
    bool directWrite = true;  // taken, but no write here ever waits for the display
    KitSound sound = KitSound::none;
    Attr shadow = colours::plain;  // the colour shadows take
    bool monochrome = false;
    Attr buttons = colours::screen;  // the brackets of the current button (foreground)
};

// Numbered framed windows over the Console: the kit's window manager.
class WindowManager {
public:
    // Screens number their windows up to lastScreenWindow, the kit's own boxes theirs above it;
    // the last two slots hold what the menu line and the info line cover, never a window.
    static constexpr int lastScreenWindow = 20;
    static constexpr int lastWindow = 23;
    static constexpr int menuLineSlot = 24;
    static constexpr int infoLineSlot = 25;

    explicit WindowManager(Platform& platform);

    // Screens' operations.
    void INITWIND(const WindowOptions& options);
    void INITWIND(int directWrite, int soundMode, int shadowAttribute, int monochrome, int buttonColour);
    int INITMOUS(int on);
    void MAKEWIND(int window, std::string_view title, int top, int left, int width, int rows, int colour,
                  int borderCode);
    void MAKEWIND(int window, const WindowDescription& d) {
        MAKEWIND(window, d.title, d.top, d.left, d.width, d.rows, d.colour, d.border);
    }
    void DROPWIND(int window);
    // The window made again as described, standing or not; the old drawing stays under it.
    void replaceWindow(int window, const WindowDescription& d) {
        DROPWIND(window);
        MAKEWIND(window, d);
    }
    void USEWIND(int window);
    void PRNTWIND(std::string_view text, int row, int column);
    void COLRWIND(int colour);
    void LINEWIND(int row, int style);
    void LINEWIND(int row, Line style) { LINEWIND(row, static_cast<int>(style)); }
    void CLRWIND();
    void SETINFO(int row, int column, int width, int colour);
    void RESTINFO(int release);
    [[noreturn]] void KITERROR(KitFault fault);  // throws KitError with its number

    // The kit's own operations.
    void SHUTWIND(int window, int drop);
    void BOXWIND(int row, int column, int width, int rows, int style);
    void SHOWINFO(std::string_view text);
    int WHEREMOUS(int window);
    static std::uint32_t LETRMASK(std::string_view text, std::string_view alphabet);
    void KITBEEP();
    int WINDFREE(int window) const;
    [[noreturn]] void WINDDUMP();

    // Kit state read and set by the input fields and the pick list.
    int activeWindow() const { return active_; }
    const WorkingArea& area() const { return area_; }
    const WindowRecord& record(int window) const { return table_.at(static_cast<size_t>(window)); }
    int callerMode() const { return callerMode_; }
    void setCallerMode(int mode) { callerMode_ = mode; }
    void allowBorderWrite() { borderOverride_ = true; }  // the next print may touch the border rows
    // Narrows printing to a part of the active window (the pick list's own box); USEWIND
    // sets the window's own area back.
    void overrideArea(const WorkingArea& area) { area_ = area; }
    int mouseRowOffset() const { return mouseRowOffset_; }  // set by WHEREMOUS returning 5
    int mouseColumnOffset() const { return mouseColumnOffset_; }
    int soundMode() const { return soundMode_; }
    int shadowAttribute() const { return shadowAttribute_; }
    bool monochrome() const { return monochrome_; }
    int buttonColour() const { return buttonColour_; }
    bool mousePresent() const { return mousePresent_; }
    int errorCode() const { return errorCode_; }  // the code KITERROR last raised
    // The next SHOWINFO shows this text in place of the one it is given, once.
    void noticeOnInfo(std::string text) { infoNotice_ = std::move(text); }

    Platform& platform() { return platform_; }
    Console& console() { return platform_.console(); }

private:
    void checkWindow(int window, bool makeOrUse);
    void setWorkingArea(int window);
    void requireActive();
    void placeWindow(int& top, int& left, int width, int rows, int shadowSide);
    void drawFrame(int top, int left, int width, int rows, int colour, int lineStyle);
    void drawShadow(int top, int left, int width, int rows, int side);
    void placeTitle(std::string_view title, int windowRows, bool titleBar);
    void saveRect(int slot, int top, int left, int width, int rows);
    void restoreRect(int slot, int top, int left, int width);
    void printAt(std::string_view text, int screenRow, int screenColumn, int attribute);

    Platform& platform_;
    std::array<WindowRecord, infoLineSlot + 1> table_{};
    std::array<std::vector<Cell>, infoLineSlot + 1> saved_{};
    bool initialised_ = false;
    int active_ = -1;
    int callerMode_ = 0;
    WorkingArea area_{};
    bool borderOverride_ = false;
    int soundMode_ = 0, shadowAttribute_ = 7, buttonColour_ = 15;
    bool monochrome_ = false;
    bool mousePresent_ = false;
    int infoRow_ = 0, infoColumn_ = 0, infoWidth_ = 0, infoColour_ = 0;
    std::string infoNotice_;
    int menuRow_ = 0, menuColumn_ = 0, menuWidth_ = 0;
    int mouseRowOffset_ = 0, mouseColumnOffset_ = 0;
    int errorCode_ = 0;
};

// Hides the mouse pointer while cells are written, when it was showing.
class MousePointerHidden {
public:
    explicit MousePointerHidden(Console& console) : console_(console), wasShown_(console.mouseShown()) {
        if (wasShown_) console_.mouseHide();
    }
    ~MousePointerHidden() {
        if (wasShown_) console_.mouseShow();
    }
    MousePointerHidden(const MousePointerHidden&) = delete;
    MousePointerHidden& operator=(const MousePointerHidden&) = delete;

private:
    Console& console_;
    bool wasShown_;
};

}  // namespace vp::ui
