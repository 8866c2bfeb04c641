// Making, using, printing in and restoring the numbered windows.
#include "ui/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/text.h"
#include "ui/key_wait.h"

namespace vp::ui {
namespace {

// A code is valid when its decimal text followed by "*" occurs here; the one- and
// two-digit codes are found as tails of the three-digit ones.
constexpr std::string_view validBorders = "140*141*142*130*131*132*120*121*122*110*111*112*100*101*102*";

// Frame pieces per line style: top-left, top-right, horizontal, vertical, bottom-left, bottom-right.
const std::string& frameTable() {
    // cp437 makes each frame character a single byte, so pieces can be picked by index. The six
    // leading blanks are line style 0, a frame that shows as spaces.
    static const std::string table = cp437("      ┌┐─│└┘╔╗═║╚╝");
    return table;
}

// Divider pieces (left, fill, right) at lineStyle * 9 + style * 3.
const std::string& dividerTable() {
    // Line style 1 with divider style 2 starts at 1 * 9 + 2 * 3 = 15, a double line that joins
    // single side borders.
    static const std::string table = cp437("    ─  ═ │ │├─┤╞═╡║ ║╟─╢╠═╣");
    return table;
}

// Box pieces per style: top-left, top-right, bottom-left, bottom-right, vertical, horizontal.
const std::string& boxTable() {
    // The vertical piece comes before the horizontal here and the corners are grouped, unlike in
    // frameTable, so offsets can't be shared between the two.
    static const std::string table = cp437("      ┌┐└┘│─╔╗╚╝║═");
    return table;
}

std::uint8_t attributeByte(int colour) { return static_cast<std::uint8_t>(colour & 0xFF); }

// Shadow sides by number: 1 below and right, 2 below and left, 3 above and left, 4 above and
// right. 0 is no shadow.
bool shadowAbove(int side) { return side == 3 || side == 4; }
bool shadowLeft(int side) { return side == 2 || side == 3; }

// The window itself inside a record's outer rectangle (the shadow taken off).
struct Frame {
    int top, left, width, rows;
};

// Undoes the widening MAKEWIND does for the shadow. A record at row 5, column 10, 40 wide and 10
// rows high with side 3 holds a window at row 6, column 12, 38 wide and 9 rows high.
Frame frameOf(const WindowRecord& r) {
    bool shadow = r.shadowSide != 0;
    return Frame{r.top + (shadowAbove(r.shadowSide) ? 1 : 0), r.left + (shadowLeft(r.shadowSide) ? 2 : 0),
                 r.width - (shadow ? 2 : 0), r.rows - (shadow ? 1 : 0)};
}

// Right-aligned in a field of `width` columns; a wider number is shown whole.
std::string numberField(int value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%*d", width, value);
    return buf;
}

}  // namespace

WindowManager::WindowManager(Platform& platform) : platform_(platform) {}

void WindowManager::INITWIND(const WindowOptions& options) {
    INITWIND(options.directWrite ? 1 : 0, static_cast<int>(options.sound), options.shadow, options.monochrome ? 1 : 0,
             options.buttons);
}

void WindowManager::INITWIND(int /*directWrite*/, int soundMode, int shadowAttribute, int monochrome,
                             int buttonColour) {
    // The tables are cleared on the first call alone, so a later call can change sound, shadow and
    // colours while windows are open.
    if (!initialised_) {
        table_ = {};
        for (auto& buffer : saved_) buffer.clear();
        active_ = -1;
        infoRow_ = 0;
        initialised_ = true;
    }
    soundMode_ = soundMode;
    shadowAttribute_ = shadowAttribute;
    monochrome_ = monochrome != 0;
    buttonColour_ = buttonColour;
}

int WindowManager::INITMOUS(int on) {
    Console& c = console();
    if (on < 1) {
        c.mouseHide();
        mousePresent_ = false;
        return 0;
    }
    // Answers 1 when the reset finds a mouse. The pointer is hidden while it is moved to the top
    // left corner and shown again there.
    mousePresent_ = c.mouseReset();
    if (!mousePresent_) return 0;
    c.mouseHide();
    c.placeMouse(1, 1);
    c.mouseShow();
    return 1;
}

// With callerMode_ 0, window 0 may be made or used but not dropped or shut. MAKEWIND narrows the
// upper end further, as the slots for the menu and info lines aren't windows.
void WindowManager::checkWindow(int window, bool makeOrUse) {
    if (!initialised_) KITERROR(KitFault::notInitialised);
    // The kit's own boxes use the numbers above 20, so their range is the whole table.
    int low = makeOrUse || callerMode_ != 0 ? 0 : 1;
    int high = callerMode_ == 0 ? lastScreenWindow : infoLineSlot;
    if (window < low || window > high) KITERROR(KitFault::windowOutOfRange);
}

void WindowManager::requireActive() {
    if (active_ < 0) KITERROR(KitFault::noActiveWindow);
}

// Sets the origin that the print methods count from. With a title bar, row 0 is the divider, row
// -1 the title and row -2 the top border, so a 10-row window has a working area of 8 rows with
// text in rows 1 to 6.
void WindowManager::setWorkingArea(int window) {
    const WindowRecord& r = table_[static_cast<size_t>(window)];
    bool titleBar = r.borderCode >= 100;
    Frame f = frameOf(r);
    area_.top = f.top + (titleBar ? 2 : 0);
    area_.left = f.left;
    area_.width = f.width;
    area_.rows = f.rows - (titleBar ? 2 : 0);
    // Takes the colour last set by COLRWIND, so a window gets it back when it is used again.
    area_.attribute = r.colour;
    area_.borderCode = r.borderCode;
    area_.shadowSide = r.shadowSide;
}

// Replaces a centring 100 in the caller's own variables, so MAKEWIND goes on with real positions.
// On 25 rows, a window of 10 rows starts at (25 - 10) / 2 + 1 = 8; one 40 wide starts at column
// 21.
void WindowManager::placeWindow(int& top, int& left, int width, int rows, int shadowSide) {
    int screenRows = console().rows();
    if (top == 100) top = rows > screenRows - 2 ? 1 : (screenRows - rows) / 2 + 1;
    if (left == 100) left = width > 78 ? 1 : (80 - width) / 2 + 1;
    auto fits = [screenRows](int t, int l, int w, int r) {
        return t >= 1 && l >= 1 && t + r - 1 <= screenRows && l + w - 1 <= Console::columns;
    };
    // The prompt box is a one-row window without a frame, so the kit's boxes may be smaller.
    int smallest = callerMode_ == 0 ? 3 : 1;
    if (rows < smallest || width < smallest || !fits(top, left, width, rows)) KITERROR(KitFault::windowSizeOrPlace);
    // The shadow has to fit as well: a window that ends in the last screen column is accepted
    // plain but refused with a shadow on its right.
    if (shadowSide != 0 &&
        !fits(top - (shadowAbove(shadowSide) ? 1 : 0), left - (shadowLeft(shadowSide) ? 2 : 0), width + 2, rows + 1))
        KITERROR(KitFault::windowSizeOrPlace);
}

// The checks all come before the first save or draw, so a refused window leaves the screen and the
// table as they were.
void WindowManager::MAKEWIND(int window, std::string_view title, int top, int left, int width, int rows, int colour,
                             int borderCode) {
    // A title bar needs five rows: top border, title, divider, one row of text and bottom border.
    // The "*" ends the match, so 14 is refused although 140 is in the list.
    if (validBorders.find(std::to_string(borderCode) + "*") == std::string_view::npos ||
        (borderCode >= 100 && rows < 5))
        KITERROR(KitFault::badBorder);
    // The units digit is the line style, the tens digit the shadow side and the hundreds digit the
    // title bar: 112 is a double frame with its shadow below and right, and a title bar.
    int lineStyle = borderCode % 10;
    int shadowSide = borderCode % 100 / 10;
    bool titleBar = borderCode >= 100;
    checkWindow(window, true);
    if (window > lastWindow) KITERROR(KitFault::windowOutOfRange);
    // Top 0 marks a free slot. placeWindow keeps even the shadow's top at 1 or more, so a made
    // window can't pass for a free one.
    if (table_[static_cast<size_t>(window)].top != 0) KITERROR(KitFault::windowExists);
    placeWindow(top, left, width, rows, shadowSide);
    bool kitBox = callerMode_ != 0 && callerMode_ != 5;
    // Boxes of three rows or more made in these caller modes lose the top bit of their colour.
    if (kitBox && rows > 2) colour &= 127;

    bool shadow = shadowSide != 0;
    // The record holds the outer rectangle, shadow included, so that saving and restoring cover
    // the shadow too. frameOf takes it off again.
    WindowRecord r{top - (shadowAbove(shadowSide) ? 1 : 0),
                   left - (shadowLeft(shadowSide) ? 2 : 0),
                   width + (shadow ? 2 : 0),
                   rows + (shadow ? 1 : 0),
                   colour,
                   colour,
                   borderCode,
                   shadowSide};
    // Must come before the drawing, while the cells to be put back are still on the screen. Window
    // 0 saves nothing.
    if (window != 0) saveRect(window, r.top, r.left, r.width, r.rows);
    {
        MousePointerHidden hidden(console());
        drawFrame(top, left, width, rows, colour, lineStyle);
        if (shadow) drawShadow(top, left, width, rows, shadowSide);
    }
    table_[static_cast<size_t>(window)] = r;
    // The active window and its working area must be set before the divider and the title, because
    // both are printed through PRNTWIND.
    active_ = window;
    console().setFocusRows(r.top, r.top + r.rows - 1);
    setWorkingArea(window);
    if (titleBar) {
        // Row 0 lies on the border, so LINEWIND would refuse it without this.
        allowBorderWrite();
        LINEWIND(0, lineStyle);
    }
    placeTitle(title, rows, titleBar);
}

void WindowManager::drawFrame(int top, int left, int width, int rows, int colour, int lineStyle) {
    const std::string& t = frameTable();
    size_t at = static_cast<size_t>(lineStyle) * 6;
    // The top row is tested before the bottom one, so a one-row window gets just the top edge. In
    // a window one column wide the left piece stays.
    for (int r = 0; r < rows; ++r) {
        char first = t[at + 3], fill = ' ', last = t[at + 3];
        if (r == 0) {
            first = t[at], fill = t[at + 2], last = t[at + 1];
        } else if (r == rows - 1) {
            first = t[at + 4], fill = t[at + 2], last = t[at + 5];
        }
        std::string line(static_cast<size_t>(width), fill);
        line.front() = first;
        if (width > 1) line.back() = last;
        console().putText(top + r, left, line, attributeByte(colour));
    }
}

void WindowManager::drawShadow(int top, int left, int width, int rows, int side) {
    Console& c = console();
    // Changes the attribute and keeps the character, so the text under a shadow can still be read.
    auto shade = [&](int row, int column, int count) {
        for (int i = 0; i < count; ++i) {
            Cell cell = c.at(row, column + i);
            cell.attr = attributeByte(shadowAttribute_);
            c.put(row, column + i, cell);
        }
    };
    bool above = shadowAbove(side);
    int sideColumn = shadowLeft(side) ? left - 2 : left + width;
    // The shadow is set off by one row and two columns. A window in rows 5 to 9 and columns 10 to
    // 29 with side 1 shades columns 30 and 31 in rows 6 to 9, then row 10 from column 12 to 31.
    int firstRow = above ? top : top + 1;
    for (int r = firstRow; r < firstRow + rows - 1; ++r) shade(r, sideColumn, 2);
    int stripRow = above ? top - 1 : top + rows;
    shade(stripRow, shadowLeft(side) ? left - 2 : left + 2, width);
}

void WindowManager::placeTitle(std::string_view title, int windowRows, bool titleBar) {
    bool centred = !title.empty() && title.front() == '@';
    if (centred) title.remove_prefix(1);
    int row = titleBar ? -1 : 0;
    int column = centred ? 100 : 1;
    int room = area_.width - 2;
    // In the three box heights below the column is fixed, so a leading "@" is taken off the prompt
    // but doesn't centre it.
    if (callerMode_ != 0 && callerMode_ != 5) {
        // The kit's own boxes put their prompt where the box layout wants it.
        if (windowRows <= 2) {
            column = 0;
            room = area_.width;
        } else if (windowRows == 3) {
            row = 1;
            column = 2;
            room = area_.width - 3;
        } else if (windowRows == 7) {
            row = 2;
            column = 1;
        }
    }
    // Under the border override PRNTWIND checks no columns, so a long title must be cut here or it
    // would run over the frame.
    title = title.substr(0, static_cast<size_t>(std::max(room, 0)));
    allowBorderWrite();
    PRNTWIND(title, row, column);
}

// Forgets the window and its saved cells but leaves the screen as it is; SHUTWIND is the one that
// puts the old cells back.
void WindowManager::DROPWIND(int window) {
    checkWindow(window, false);
    table_[static_cast<size_t>(window)] = WindowRecord{};
    saved_[static_cast<size_t>(window)] = {};
    if (active_ == window) active_ = -1;
}

void WindowManager::USEWIND(int window) {
    checkWindow(window, true);
    const WindowRecord& r = table_[static_cast<size_t>(window)];
    // A made colour of 1000 marks a slot that WINDDUMP lists as SAVED; such a slot can't be used
    // as a window.
    if (r.top == 0 || r.madeColour == 1000) KITERROR(KitFault::notMade);
    setWorkingArea(window);
    active_ = window;
    console().setFocusRows(r.top, r.top + r.rows - 1);
}

// Takes screen positions, not window ones, and checks no range; callers do that first.
void WindowManager::printAt(std::string_view text, int screenRow, int screenColumn, int attribute) {
    MousePointerHidden hidden(console());
    console().putText(screenRow, screenColumn, text, attributeByte(attribute));
}

void WindowManager::PRNTWIND(std::string_view text, int row, int column) {
    // The override holds for one print. It is taken before the test for empty text, so an empty
    // title uses it up too and the next print is checked again.
    bool onBorder = std::exchange(borderOverride_, false);
    if (text.empty()) return;
    requireActive();
    int length = static_cast<int>(text.size());
    // Centres between the side borders: 10 characters in a window 40 wide start at 1 + (38 - 10) /
    // 2 = 15. Text too long to centre starts at column 1.
    if (column == 100) column = length < area_.width - 3 ? 1 + (area_.width - 2 - length) / 2 : 1;
    if (!onBorder && (row < 1 || row > area_.rows - 1 || column < 1 || column + length - 1 > area_.width - 2))
        KITERROR(KitFault::badRowColumnWidth);
    printAt(text, area_.top + row, area_.left + column, area_.attribute);
}

// Set in the working area for the prints that follow and in the record for the next USEWIND. The
// colour the window was made with stays, and WINDDUMP shows that one.
void WindowManager::COLRWIND(int colour) {
    requireActive();
    area_.attribute = colour;
    table_[static_cast<size_t>(active_)].colour = colour;
}

void WindowManager::LINEWIND(int row, int style) {
    requireActive();
    if (!borderOverride_ && (row < 1 || row > area_.rows - 2)) KITERROR(KitFault::badRowColumnWidth);
    if (style < 0 || style > 2) style = 1;
    const std::string& t = dividerTable();
    // The window's line style picks the end pieces, so the divider joins the side borders it
    // meets.
    size_t at = static_cast<size_t>(area_.borderCode % 10 * 9 + style * 3);
    std::string line(1, t[at]);
    line.append(static_cast<size_t>(std::max(area_.width - 2, 0)), t[at + 1]);
    line += t[at + 2];
    // The line covers both side borders, columns 0 and width - 1, which PRNTWIND would refuse
    // otherwise. The row was settled above.
    allowBorderWrite();
    PRNTWIND(line, row, 0);
}

// Blanks rows 1 to rows - 2 between the side borders in the current colour; the frame, title and
// divider stay.
void WindowManager::CLRWIND() {
    requireActive();
    std::string blanks(static_cast<size_t>(std::max(area_.width - 2, 0)), ' ');
    for (int r = 1; r <= area_.rows - 2; ++r) PRNTWIND(blanks, r, 1);
}

void WindowManager::BOXWIND(int row, int column, int width, int rows, int style) {
    requireActive();
    // PRNTWIND reads column 100 as a request to centre, which would put both sides of the box in
    // the same middle column.
    if (row == 100 || column == 100) KITERROR(KitFault::badRowColumnWidth);
    // Below two columns, width - 2 would turn negative and become a huge string length.
    if (width <= 1 || rows <= 1) return;
    if (style != 0 && style != 2) style = 1;
    const std::string& t = boxTable();
    size_t at = static_cast<size_t>(style) * 6;
    std::string horizontals(static_cast<size_t>(width - 2), t[at + 5]);
    std::string vertical(1, t[at + 4]);
    PRNTWIND(t[at] + horizontals + t[at + 1], row, column);
    for (int r = row + 1; r < row + rows - 1; ++r) {
        PRNTWIND(vertical, r, column);
        PRNTWIND(vertical, r, column + width - 1);
    }
    PRNTWIND(t[at + 2] + horizontals + t[at + 3], row + rows - 1, column);
}

// Stores the cells row by row without their width, so restoreRect must be given the same width as
// was saved.
void WindowManager::saveRect(int slot, int top, int left, int width, int rows) {
    std::vector<Cell>& buffer = saved_[static_cast<size_t>(slot)];
    buffer.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c) buffer.push_back(console().at(top + r, left + c));
}

void WindowManager::restoreRect(int slot, int top, int left, int width) {
    const std::vector<Cell>& buffer = saved_[static_cast<size_t>(slot)];
    // Also guards the division by width below.
    if (width <= 0) return;
    MousePointerHidden hidden(console());
    for (size_t i = 0; i < buffer.size(); ++i) {
        // With a width of 20, cell 45 goes to row 2, column 5 of the rectangle.
        int r = static_cast<int>(i) / width, c = static_cast<int>(i) % width;
        console().put(top + r, left + c, buffer[i]);
    }
}

// With drop 0 the saved cells and the record are kept, so the same window can be shut or used
// again. Otherwise the slot is free, and if the window was active there is none until the next
// MAKEWIND or USEWIND.
void WindowManager::SHUTWIND(int window, int drop) {
    checkWindow(window, false);
    // The info and menu lines keep their place in members of their own, not in the table, so they
    // are handled before it is read.
    if (window == infoLineSlot) {
        restoreRect(infoLineSlot, infoRow_, infoColumn_, infoWidth_);
        if (drop != 0) {
            saved_[infoLineSlot] = {};
            infoRow_ = 0;
        }
        return;
    }
    if (window == menuLineSlot) {
        restoreRect(menuLineSlot, menuRow_, menuColumn_, menuWidth_);
        if (drop != 0) saved_[menuLineSlot] = {};
        return;
    }
    const WindowRecord& r = table_[static_cast<size_t>(window)];
    // The record must be read for the restore before it is cleared, since r refers to the table
    // entry itself.
    if (r.top != 0) restoreRect(window, r.top, r.left, r.width);
    if (drop != 0) {
        table_[static_cast<size_t>(window)] = WindowRecord{};
        saved_[static_cast<size_t>(window)] = {};
        if (active_ == window) active_ = -1;
    }
}

void WindowManager::SETINFO(int row, int column, int width, int colour) {
    // Row 0 means no info line is set. The first call fixes the place and saves the cells under
    // it; later calls change just the colour until RESTINFO or SHUTWIND releases the line.
    if (infoRow_ == 0) {
        if (row < 1 || column < 1 || column + width > 81) KITERROR(KitFault::infoLinePlace);
        infoRow_ = row;
        infoColumn_ = column;
        infoWidth_ = std::max(width, 0);
        saveRect(infoLineSlot, row, column, infoWidth_, 1);
    }
    infoColour_ = colour & 127;
}

void WindowManager::SHOWINFO(std::string_view text) {
    // Taken before the row test, so a notice is used up even when there is no info line to show it
    // on.
    std::string notice = std::exchange(infoNotice_, {});  // meant for this pick only
    if (infoRow_ == 0) return;
    if (infoRow_ > console().rows()) KITERROR(KitFault::infoLinePlace);
    if (!notice.empty()) text = notice;
    std::string field(text.substr(0, static_cast<size_t>(infoWidth_)));
    // Padded to the full width so that a short text wipes out the rest of a longer one before it.
    field.resize(static_cast<size_t>(infoWidth_), ' ');
    printAt(field, infoRow_, infoColumn_, infoColour_);
}

// Puts back the cells under the info line. Without release the line stays reserved and SHOWINFO
// can write on it again.
void WindowManager::RESTINFO(int release) {
    if (infoRow_ == 0) return;
    restoreRect(infoLineSlot, infoRow_, infoColumn_, infoWidth_);
    if (release != 0) {
        saved_[infoLineSlot] = {};
        infoRow_ = 0;
    }
}

// Answers 0 outside, 1 top, 2 right, 3 bottom, 4 left and 5 inside. Top and bottom are tested
// first, so they own the corners, and the shadow counts as outside.
int WindowManager::WHEREMOUS(int window) {
    if (!initialised_) KITERROR(KitFault::notInitialised);
    if (window < 0 || window > infoLineSlot) KITERROR(KitFault::windowOutOfRange);
    if (!mousePresent_) return 0;
    MouseState m = console().mouse();
    if (window == menuLineSlot)
        return menuRow_ != 0 && m.row == menuRow_ && m.col >= menuColumn_ && m.col < menuColumn_ + menuWidth_ ? 5 : 0;
    const WindowRecord& r = table_[static_cast<size_t>(window)];
    if (r.top == 0) return 0;
    Frame f = frameOf(r);
    int bottom = f.top + f.rows - 1, right = f.left + f.width - 1;
    if (m.row < f.top || m.row > bottom || m.col < f.left || m.col > right) return 0;
    if (m.row == f.top) return 1;
    if (m.row == bottom) return 3;
    if (m.col == right) return 2;
    if (m.col == f.left) return 4;
    // The title row and the divider under it count as the top border row.
    int workingTop = f.top + (r.borderCode >= 100 ? 2 : 0);
    // On the title row the difference is -1, held to 0, so title and divider give the same offset.
    // The offsets change only on this path and keep their old values after other answers.
    mouseRowOffset_ = std::max(m.row - workingTop, 0);
    mouseColumnOffset_ = m.col - f.left;
    return 5;
}

// Bit p stands for position p of the alphabet: "ca" in "ABC" gives 4 + 1 = 5. Only the text is
// upper-cased, so lower-case letters in the alphabet are never matched. Positions from 32 on don't
// fit the mask and are left out.
std::uint32_t WindowManager::LETRMASK(std::string_view text, std::string_view alphabet) {
    std::uint32_t mask = 0;
    for (char ch : text) {
        size_t p = alphabet.find(upperAscii(ch));
        if (p != std::string_view::npos && p < 32) mask |= std::uint32_t{1} << p;
    }
    return mask;
}

// Sound modes other than 1 and 2 are silent.
void WindowManager::KITBEEP() {
    // 0.05 and 0.4 of an 18.2 Hz tick, in milliseconds.
    if (soundMode_ == 1) console().tone(2000, 3);
    if (soundMode_ == 2) console().tone(2000, 22);
}

// A number out of range answers 1 and raises no fault, so a 1 alone doesn't prove that the window
// can be made.
int WindowManager::WINDFREE(int window) const {
    if (window < 1 || window > infoLineSlot) return 1;
    return table_[static_cast<size_t>(window)].top == 0 ? 1 : 0;
}

// Lists the window table on a cleared screen, waits for a key and leaves by throwing WindDumpDone,
// so control never returns to the line after the call.
void WindowManager::WINDDUMP() {
    Console& c = console();
    constexpr std::uint8_t blackOnGrey = colours::field;
    {
        MousePointerHidden hidden(c);
        c.clear(blackOnGrey);
        c.putText(2, 6, std::string("WINDOW #   TOP ROW   LEFT COLUMN            WIDTH   ") + "  # ROWS   ATTRIBUTE ",
                  blackOnGrey);
        long used = 0;
        for (int w = 0; w <= lastScreenWindow; ++w) {
            const WindowRecord& r = table_[static_cast<size_t>(w)];
            int row = 3 + w;
            std::string number = numberField(w, 2) + (w == active_ ? " - ACTIVE" : "");
            c.putText(row, 7, number, blackOnGrey);
            c.putText(row, 20, numberField(r.top, 2), blackOnGrey);
            c.putText(row, 30, numberField(r.left, 2), blackOnGrey);
            c.putText(row, 52, numberField(r.width, 2), blackOnGrey);
            c.putText(row, 63, numberField(r.rows, 2), blackOnGrey);
            c.putText(row, 70, r.madeColour == 1000 ? "SAVED" : numberField(r.madeColour, 5), blackOnGrey);
            // Two bytes for each cell, character and attribute, shadow included. Window 0 is left
            // out because MAKEWIND saves no cells for it.
            if (w >= 1) used += static_cast<long>(r.rows) * r.width * 2;
        }
        c.putText(24, 28, "Window memory used = " + std::to_string(used) + " bytes", blackOnGrey);
    }
    KITBEEP();
    printAt("[Press any key]", 23, 35, blackOnGrey);
    waitForKey(platform_);
    {
        MousePointerHidden hidden(c);
        c.clear(blackOnGrey);
    }
    throw WindDumpDone{};
}

// Keeps the code in errorCode_ and throws, so the checks that call this need no return after it.
void WindowManager::KITERROR(KitFault fault) {
    errorCode_ = static_cast<int>(fault);
    throw KitError{errorCode_};
}

}  // namespace vp::ui
