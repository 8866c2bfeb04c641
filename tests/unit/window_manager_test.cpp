/*
 * Drives a WindowManager against a scripted test platform and compares the cells on its console
 * with the expected drawing. MAKEWIND records a window, saves what it covers, draws it and makes
 * it active; the print, line, box and colour calls then work on the active window until USEWIND,
 * DROPWIND or SHUTWIND changes it. INITWIND has to come first. Refused calls raise a KitError,
 * whose number the kitError helper turns into a value to compare, with 0 for success. Further
 * tests cover the error box, the info line, the mouse, the beep and the table dump.
 */
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "test_platform.h"
#include "ui/border.h"
#include "ui/window_description.h"

namespace vp::ui {
namespace {

// The code of the KitError the call raises, 0 when it raises none.
template <class F>
int kitError(F&& call) {
    // Only a KitError is turned into a number; an exception of another type passes through to the
    // test.
    try {
        call();
    } catch (const KitError& e) {
        return e.code;
    }
    return 0;
}

class WindRez : public ::testing::Test {
protected:
    // Calls made before INITWIND fail with code 2. The second argument is the sound mode that
    // KITBEEP follows.
    void SetUp() override { wm.INITWIND(1, 1, 7, 0, 15); }

    // Every cell a different character in one attribute, so a misplaced copy shows.
    void fillBackground(std::uint8_t attr = 0x2E) {
        // The remainder keeps the codes between 33 and 122, all printable. A step of one column
        // changes the character by 1 and a step of one row by 7, so a copy shifted by a cell or a
        // row does not match.
        for (int r = 1; r <= screen.rows(); ++r)
            for (int c = 1; c <= Console::columns; ++c)
                screen.put(r, c, Cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90), attr});
    }

    // The order of these members matters: screen refers into platform and wm is built on it, so
    // platform must be constructed first and destroyed last.
    test::TestPlatform platform;
    test::TestConsole& screen = platform.screen();
    WindowManager wm{platform};
};

TEST_F(WindRez, PlacesWindowsAndCentres) {
    struct Case {
        int top, left, width, rows, border;
        WindowRecord expected;  // outer rectangle
        int areaTop, areaLeft, areaWidth, areaRows;
    };
    // A top or left of 100 centres: 56 columns start at (80 - 56) / 2 + 1 = 13. The border number
    // is read by digits: units the frame, tens the shadow side, hundreds the title bar. A shadow
    // adds two columns and one row to the record, so side 3 turns 5,10 into 4,8 while the area
    // stays at 5,10. A title bar takes two rows from the top of the area.
    const Case cases[] = {
        {100, 100, 56, 24, 1, {1, 13, 56, 24}, 1, 13, 56, 24}, {100, 100, 40, 14, 2, {6, 21, 40, 14}, 6, 21, 40, 14},
        {100, 100, 80, 3, 0, {12, 1, 80, 3}, 12, 1, 80, 3},    {100, 100, 79, 25, 0, {1, 1, 79, 25}, 1, 1, 79, 25},
        {9, 2, 40, 14, 101, {9, 2, 40, 14}, 11, 2, 40, 12},    {5, 10, 20, 6, 11, {5, 10, 22, 7}, 5, 10, 20, 6},
        {5, 10, 20, 6, 21, {5, 8, 22, 7}, 5, 10, 20, 6},       {5, 10, 20, 6, 31, {4, 8, 22, 7}, 5, 10, 20, 6},
        {5, 10, 20, 6, 41, {4, 10, 22, 7}, 5, 10, 20, 6},      {5, 10, 20, 6, 131, {4, 8, 22, 7}, 7, 10, 20, 4},
    };
    for (const Case& c : cases) {
        // A manager for each case leaves window 1 free; making it a second time would fail with
        // code 8.
        WindowManager k(platform);
        k.INITWIND(1, 1, 7, 0, 15);
        k.MAKEWIND(1, "", c.top, c.left, c.width, c.rows, 31, c.border);
        const WindowRecord& r = k.record(1);
        SCOPED_TRACE(testing::Message() << "top " << c.top << " left " << c.left << " border " << c.border);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.rows, c.expected.rows);
        EXPECT_EQ(r.shadowSide, c.border % 100 / 10);
        EXPECT_EQ(k.activeWindow(), 1);
        EXPECT_EQ(k.area().top, c.areaTop);
        EXPECT_EQ(k.area().left, c.areaLeft);
        EXPECT_EQ(k.area().width, c.areaWidth);
        EXPECT_EQ(k.area().rows, c.areaRows);
    }
}

TEST_F(WindRez, AcceptsExactlyTheValidBorderCodes) {
    for (int code = -5; code <= 200; ++code) {
        // The lower bound is needed because the remainder of a negative number is negative in C++
        // and would pass the digit tests. The upper bound shuts out 200, whose units and tens are
        // both 0.
        bool valid = (code >= 0 && code < 150 && code % 10 <= 2 && code % 100 / 10 <= 4);
        WindowManager k(platform);
        k.INITWIND(1, 1, 7, 0, 15);
        EXPECT_EQ(kitError([&] { k.MAKEWIND(1, "", 5, 10, 20, 6, 31, code); }), valid ? 0 : 5) << "code " << code;
    }
    struct Case {
        int code, rows, error;
    };
    // A title bar needs at least five rows, with or without a frame: 142 passes with 5 rows and
    // fails with 4, while 2 is content with 4. The code is 5, as for a bad border, and not the 4
    // of a window that does not fit.
    const Case cases[] = {{3, 6, 5},   {13, 6, 5},  {50, 6, 5},  {143, 6, 5},
                          {142, 4, 5}, {142, 5, 0}, {100, 4, 5}, {2, 4, 0}};
    for (const Case& c : cases) {
        WindowManager k(platform);
        k.INITWIND(1, 1, 7, 0, 15);
        EXPECT_EQ(kitError([&] { k.MAKEWIND(1, "", 5, 10, 20, c.rows, 31, c.code); }), c.error)
            << "code " << c.code << " rows " << c.rows;
    }
}

TEST_F(WindRez, ShadowRewritesOnlyTheAttributeOnItsSide) {
    // Window rows 5-7, columns 10-13; the pictures cover rows 4-8, columns 8-15.
    struct Case {
        int side;
        const char* picture[5];
    };
    // The shadow is the window's rectangle moved by one row and two columns, less what the window
    // itself covers. For side 1 that is rows 6-8 and columns 12-15: two cells beside rows 6 and 7,
    // and four below the window.
    const Case cases[] = {
        {1, {"........", "..WWWW..", "..WWWWSS", "..WWWWSS", "....SSSS"}},
        {2, {"........", "..WWWW..", "SSWWWW..", "SSWWWW..", "SSSS...."}},
        {3, {"SSSS....", "SSWWWW..", "SSWWWW..", "..WWWW..", "........"}},
        {4, {"....SSSS", "..WWWWSS", "..WWWWSS", "..WWWW..", "........"}},
    };
    for (const Case& c : cases) {
        // The screen is filled anew for each side, so nothing drawn for the side before can pass
        // for this one's shadow.
        screen.clear(0x2E);
        for (int r = 1; r <= 25; ++r) screen.putText(r, 1, std::string(80, 'x'), 0x2E);
        WindowManager k(platform);
        k.INITWIND(1, 1, 7, 0, 15);
        k.MAKEWIND(1, "", 5, 10, 4, 3, 0x1F, c.side * 10 + 1);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 8; ++col) {
                char want = c.picture[r][col];
                Cell cell = screen.at(4 + r, 8 + col);
                SCOPED_TRACE(testing::Message()
                             << "side " << c.side << " row " << 4 + r << " column " << 8 + col << "\n"
                             << screen.dump());
                if (want == 'W') {
                    EXPECT_EQ(cell.attr, 0x1F);
                } else {
                    EXPECT_EQ(cell.ch, 'x');
                    EXPECT_EQ(cell.attr, want == 'S' ? 7 : 0x2E);
                }
            }
    }
}

TEST_F(WindRez, RefusesWindowsThatDoNotFit) {
    struct Case {
        int top, left, width, rows, border;
    };
    // The shadow has to fit as well. A left shadow takes two columns, so left 2 would begin at
    // column 0; a right one at left 60 would end at 60 + 22 - 1 = 81. With a frame, fewer than
    // three columns or rows are refused too.
    const Case cases[] = {
        {5, 1, 20, 6, 21},  {5, 2, 20, 6, 21},  {5, 2, 20, 6, 31},    {1, 10, 20, 6, 31},
        {1, 10, 20, 6, 41}, {5, 60, 20, 6, 11}, {20, 10, 20, 6, 11},  {20, 10, 20, 6, 21},
        {0, 10, 20, 6, 1},  {5, 0, 20, 6, 1},   {5, 61, 21, 6, 1},    {21, 10, 20, 6, 1},
        {5, 10, 2, 6, 1},   {5, 10, 20, 2, 1},  {100, 100, 81, 3, 1}, {100, 100, 10, 26, 1},
    };
    for (const Case& c : cases) {
        WindowManager k(platform);
        k.INITWIND(1, 1, 7, 0, 15);
        EXPECT_EQ(kitError([&] { k.MAKEWIND(1, "", c.top, c.left, c.width, c.rows, 31, c.border); }), 4)
            << "top " << c.top << " left " << c.left << " width " << c.width << " rows " << c.rows << " border "
            << c.border;
        // A refused window must not be left in the table as taken.
        EXPECT_EQ(k.WINDFREE(1), 1);
    }
    // These three just touch the limits: the first shadow begins at column 1, the second ends at
    // row 25 and the third at column 80.
    EXPECT_EQ(kitError([&] { wm.MAKEWIND(1, "", 5, 3, 20, 6, 31, 21); }), 0);
    EXPECT_EQ(kitError([&] { wm.MAKEWIND(2, "", 20, 10, 20, 5, 31, 11); }), 0);
    EXPECT_EQ(kitError([&] { wm.MAKEWIND(3, "", 2, 59, 20, 6, 31, 41); }), 0);
}

TEST_F(WindRez, DrawsFrameTitleAndTitleBar) {
    // A leading @ is dropped from the title and centres it; without it the title starts next to
    // the corner. The third title is cut to the width less two, "A title ", even though that
    // window has no frame.
    wm.MAKEWIND(1, "@ Hi ", 3, 5, 10, 6, 0x1F, 102);
    wm.MAKEWIND(2, "Hello", 12, 5, 10, 4, 0x30, 1);
    wm.MAKEWIND(3, "@A title far too long", 18, 5, 10, 3, 0x30, 0);
    const char* expected[] = {"╔════════╗", "║   Hi   ║", "╠════════╣", "║        ║", "║        ║", "╚════════╝"};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(screen.text(3 + r, 5, 10), expected[r]) << screen.dump();
    // Reading from one column left of the window to one right of it shows that nothing spills
    // outside.
    EXPECT_EQ(screen.text(12, 4, 12), " ┌Hello───┐ ") << screen.dump();
    EXPECT_EQ(screen.text(13, 5, 10), "│        │");
    EXPECT_EQ(screen.text(15, 5, 10), "└────────┘");
    EXPECT_EQ(screen.text(18, 5, 10), " A title  ") << screen.dump();
    EXPECT_EQ(screen.text(19, 5, 10), "          ");
    EXPECT_EQ(screen.attr(4, 9), 0x1F);
    EXPECT_EQ(screen.attr(12, 6), 0x30);
}

TEST_F(WindRez, PrintsInsideTheWorkingArea) {
    wm.MAKEWIND(1, "", 5, 10, 24, 6, 0x1F, 1);
    // Column 100 centres between the frame's sides: 20 letters in 22 columns start at column 2.
    wm.PRNTWIND(std::string(20, 'a'), 2, 100);
    EXPECT_EQ(screen.text(7, 10, 24), "│ aaaaaaaaaaaaaaaaaaaa │") << screen.dump();
    // Row 5 of this six-row window is its bottom frame row, and printing there is allowed; row 0,
    // the top frame, is refused below unless allowBorderWrite came first.
    wm.PRNTWIND("bottom", 5, 1);
    EXPECT_EQ(screen.text(10, 10, 7), "└bottom") << screen.dump();
    wm.PRNTWIND(std::string(22, 'c'), 1, 1);
    EXPECT_EQ(screen.text(6, 11, 22), std::string(22, 'c'));
    wm.PRNTWIND(std::string(22, 'd'), 3, 100);  // too long to centre: starts at column 1
    EXPECT_EQ(screen.text(8, 11, 22), std::string(22, 'd'));

    struct Case {
        std::string text;
        int row, column;
    };
    // clang-format off
    const Case refused[] = {
        {"x", 0, 1}, {"x", 6, 1}, {"x", -1, 1}, {"x", 1, 0}, {std::string(23, 'e'), 1, 1}, {"xy", 1, 22},
        {std::string(23, 'e'), 1, 100},
    };
    // clang-format on
    for (const Case& c : refused)
        EXPECT_EQ(kitError([&] { wm.PRNTWIND(c.text, c.row, c.column); }), 11)
            << "'" << c.text << "' at " << c.row << "," << c.column;
    // An empty text is let through before the position is checked, so even 0,0 raises nothing.
    EXPECT_EQ(kitError([&] { wm.PRNTWIND("", 0, 0); }), 0);

    wm.allowBorderWrite();
    wm.PRNTWIND("top", 0, 2);
    EXPECT_EQ(screen.text(5, 10, 6), "┌─top─") << screen.dump();
    EXPECT_EQ(kitError([&] { wm.PRNTWIND("top", 0, 2); }), 11) << "the override lasts one print";
}

TEST_F(WindRez, NeedsAnActiveWindow) {
    EXPECT_EQ(kitError([&] { wm.PRNTWIND("x", 1, 1); }), 1);
    EXPECT_EQ(kitError([&] { wm.COLRWIND(31); }), 1);
    EXPECT_EQ(kitError([&] { wm.LINEWIND(1, 1); }), 1);
    EXPECT_EQ(kitError([&] { wm.CLRWIND(); }), 1);
    EXPECT_EQ(kitError([&] { wm.BOXWIND(1, 1, 3, 3, 1); }), 1);
    wm.MAKEWIND(3, "", 5, 10, 20, 6, 31, 1);
    wm.DROPWIND(3);
    // Dropping the active window leaves none active, shown as -1; no other window takes its place.
    EXPECT_EQ(wm.activeWindow(), -1);
    EXPECT_EQ(kitError([&] { wm.PRNTWIND("x", 1, 1); }), 1);
}

TEST_F(WindRez, MakingTwiceNeedsADropInBetween) {
    wm.MAKEWIND(3, "", 5, 10, 20, 6, 31, 1);
    // Code 8 means that the number is still in use. The failed call must leave window 3 as it was,
    // so that the drop below can free it.
    EXPECT_EQ(kitError([&] { wm.MAKEWIND(3, "", 8, 30, 20, 6, 31, 1); }), 8);
    wm.DROPWIND(3);
    EXPECT_EQ(screen.text(5, 10, 3), "┌──") << "dropping leaves the drawing\n" << screen.dump();
    EXPECT_EQ(kitError([&] { wm.MAKEWIND(3, "", 8, 30, 20, 6, 31, 1); }), 0);
    EXPECT_EQ(screen.text(5, 10, 3), "┌──");
    EXPECT_EQ(wm.record(3).top, 8);
}

// Replacing saves what is under the new place, so shutting it shows the old window's drawing.
TEST_F(WindRez, ReplacingAWindowMakesItAfreshWhetherOrNotItStands) {
    const WindowDescription first{.top = 5, .left = 10, .width = 20, .rows = 6, .border = borders::doubled};
    wm.replaceWindow(3, first);
    EXPECT_EQ(wm.record(3).top, 5);
    EXPECT_EQ(wm.activeWindow(), 3);
    wm.replaceWindow(3, {.top = 7, .left = 12, .width = 20, .rows = 6, .border = borders::doubled});
    EXPECT_EQ(wm.record(3).top, 7);
    EXPECT_EQ(screen.text(5, 10, 3), "╔══") << "the first window's drawing stays\n" << screen.dump();
    // Row 10, column 29 is the first window's lower right corner and lies inside the second
    // window, which makes it the cell to watch for what was saved.
    EXPECT_EQ(screen.text(10, 29, 1), " ") << screen.dump();
    wm.SHUTWIND(3, 1);
    EXPECT_EQ(screen.text(10, 29, 1), "╝") << "what the new window covered is back\n" << screen.dump();
    EXPECT_EQ(wm.WINDFREE(3), 1);
}

TEST_F(WindRez, WindowZeroIsDrawnButNeverSavedOrDropped) {
    fillBackground();
    wm.MAKEWIND(0, "", 5, 10, 20, 6, 31, 1);
    EXPECT_EQ(screen.text(5, 10, 1), "┌");
    wm.MAKEWIND(1, "", 15, 10, 20, 6, 31, 1);
    wm.USEWIND(0);
    wm.PRNTWIND("zero", 1, 1);
    EXPECT_EQ(screen.text(6, 11, 4), "zero");
    // Since window 0 cannot be dropped, its number is not freed again, and making it a second time
    // fails with 8 for good.
    EXPECT_EQ(kitError([&] { wm.DROPWIND(0); }), 3);
    EXPECT_EQ(kitError([&] { wm.SHUTWIND(0, 0); }), 3);
    EXPECT_EQ(kitError([&] { wm.MAKEWIND(0, "", 5, 10, 20, 6, 31, 1); }), 8);
}

TEST_F(WindRez, ChecksWindowNumbers) {
    struct Case {
        const char* what;
        std::function<void(WindowManager&)> call;
        int before, error;
    };
    // The check for INITWIND comes before the check of the number, so even window 21 gives 2 at
    // first. Afterwards 0 to 20 are in range, and dropping window 20, which was not made, is no
    // error.
    const Case cases[] = {
        {"USEWIND never made", [](WindowManager& k) { k.USEWIND(4); }, 2, 6},
        {"USEWIND 21", [](WindowManager& k) { k.USEWIND(21); }, 2, 3},
        {"USEWIND -1", [](WindowManager& k) { k.USEWIND(-1); }, 2, 3},
        {"MAKEWIND 21", [](WindowManager& k) { k.MAKEWIND(21, "", 5, 5, 10, 3, 31, 0); }, 2, 3},
        {"MAKEWIND 24", [](WindowManager& k) { k.MAKEWIND(24, "", 5, 5, 10, 3, 31, 0); }, 2, 3},
        {"DROPWIND 21", [](WindowManager& k) { k.DROPWIND(21); }, 2, 3},
        {"SHUTWIND 21", [](WindowManager& k) { k.SHUTWIND(21, 1); }, 2, 3},
        {"DROPWIND 20", [](WindowManager& k) { k.DROPWIND(20); }, 2, 0},
        {"MAKEWIND 20", [](WindowManager& k) { k.MAKEWIND(20, "", 5, 5, 10, 3, 31, 0); }, 2, 0},
    };
    for (const Case& c : cases) {
        WindowManager fresh(platform);
        EXPECT_EQ(kitError([&] { c.call(fresh); }), c.before) << c.what << " before INITWIND";
        fresh.INITWIND(1, 1, 7, 0, 15);
        EXPECT_EQ(kitError([&] { c.call(fresh); }), c.error) << c.what;
    }
    wm.MAKEWIND(4, "", 5, 10, 20, 6, 31, 1);
    wm.DROPWIND(4);
    EXPECT_EQ(kitError([&] { wm.USEWIND(4); }), 6);
}

TEST_F(WindRez, KitBoxesReachTheirOwnWindowsAndPlaceTheirPrompt) {
    fillBackground();
    Cell under = screen.at(10, 5);
    // Caller mode 3 opens the numbers above 20 for the kit's own boxes; in mode 0 the same numbers
    // are out of range and give 3.
    wm.setCallerMode(3);
    // In a box of one row the text is a prompt and begins at the first column despite its @. The
    // row keeps its blink bit, 0x9F, which the three-row box below loses.
    wm.MAKEWIND(21, "@Name: ", 10, 5, 20, 1, 0x9F, 0);
    EXPECT_EQ(screen.text(10, 5, 20), "Name:               ") << screen.dump();
    EXPECT_EQ(screen.attr(10, 5), 0x9F);
    wm.MAKEWIND(22, "Message", 14, 5, 20, 3, 0x9F, 1);
    EXPECT_EQ(screen.text(15, 5, 20), "│ Message          │") << screen.dump();
    EXPECT_EQ(screen.attr(15, 7), 0x1F) << "blink cleared in a box of more than 2 rows";
    wm.setCallerMode(0);
    EXPECT_EQ(kitError([&] { wm.SHUTWIND(21, 1); }), 3) << "a screen cannot reach the box windows";
    wm.setCallerMode(3);
    wm.SHUTWIND(22, 1);
    wm.SHUTWIND(21, 1);
    EXPECT_EQ(wm.WINDFREE(21), 1);
    EXPECT_EQ(screen.at(10, 5), under) << "the box's row is put back";
}

TEST_F(WindRez, ShutwindPutsBackEveryCellUnderWindowAndShadow) {
    // The borders cover no shadow and all four sides, and 141 adds a title bar.
    for (int border : {1, 12, 22, 32, 42, 141}) {
        fillBackground();
        std::vector<Cell> before;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) before.push_back(screen.at(r, c));
        WindowManager k(platform);
        k.INITWIND(1, 1, 7, 0, 15);
        k.MAKEWIND(5, "@ Title ", 8, 20, 30, 9, 0x1F, border);
        k.PRNTWIND("inside", 1, 1);
        // With 0 the screen is put back but the window stays in the table; only the later call
        // with 1 frees its number and leaves no window active.
        k.SHUTWIND(5, 0);
        EXPECT_EQ(k.WINDFREE(5), 0) << "shut without drop keeps the window";
        // The cells were stored row by row, 80 to a row, so row 2, column 1 is found at index 80.
        // The assertion ends the test at the first wrong cell instead of dumping the screen up to
        // 2000 times.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                ASSERT_EQ(screen.at(r, c), before[static_cast<size_t>((r - 1) * 80 + c - 1)])
                    << "border " << border << " at " << r << "," << c << "\n"
                    << screen.dump();
        k.SHUTWIND(5, 1);
        EXPECT_EQ(k.WINDFREE(5), 1);
        EXPECT_EQ(k.activeWindow(), -1);
    }
}

TEST_F(WindRez, DividersBoxesAndClearing) {
    wm.MAKEWIND(1, "", 3, 5, 10, 8, 0x1F, 2);
    // The ends of a divider join the frame: in a doubled frame style 1 gives a single line with
    // matching tees, style 2 a double one, and 0 no line at all. Rows 1 to 6 are allowed here, as
    // 0 and 7 belong to the frame.
    wm.LINEWIND(1, 1);
    wm.LINEWIND(2, 2);
    wm.LINEWIND(3, 0);
    wm.LINEWIND(4, 7);
    EXPECT_EQ(screen.text(4, 5, 10), "╟────────╢") << screen.dump();
    EXPECT_EQ(screen.text(5, 5, 10), "╠════════╣");
    EXPECT_EQ(screen.text(6, 5, 10), "║        ║");
    EXPECT_EQ(screen.text(7, 5, 10), "╟────────╢") << "any other style is single";
    EXPECT_EQ(kitError([&] { wm.LINEWIND(0, 1); }), 11);
    EXPECT_EQ(kitError([&] { wm.LINEWIND(7, 1); }), 11);
    EXPECT_EQ(kitError([&] { wm.LINEWIND(6, 1); }), 0);

    wm.MAKEWIND(2, "", 12, 5, 10, 8, 0x1F, 1);
    // The arguments are row, column, width, rows and style, counted inside the frame: column 2 of
    // a window at column 5 is screen column 7. Unlike in PRNTWIND, 100 does not centre here and is
    // refused.
    wm.BOXWIND(1, 2, 4, 3, 2);
    wm.BOXWIND(4, 1, 8, 3, 1);
    EXPECT_EQ(screen.text(13, 5, 10), "│ ╔══╗   │") << screen.dump();
    EXPECT_EQ(screen.text(14, 5, 10), "│ ║  ║   │");
    EXPECT_EQ(screen.text(15, 5, 10), "│ ╚══╝   │");
    EXPECT_EQ(screen.text(16, 5, 10), "│┌──────┐│");
    EXPECT_EQ(screen.text(17, 5, 10), "││      ││");
    EXPECT_EQ(screen.text(18, 5, 10), "│└──────┘│");
    EXPECT_EQ(kitError([&] { wm.BOXWIND(1, 1, 9, 3, 1); }), 11);
    EXPECT_EQ(kitError([&] { wm.BOXWIND(100, 1, 3, 3, 1); }), 11);
    EXPECT_EQ(kitError([&] { wm.BOXWIND(1, 100, 3, 3, 1); }), 11);
    EXPECT_EQ(kitError([&] { wm.BOXWIND(0, 1, 1, 3, 1); }), 0) << "too narrow: nothing drawn, nothing checked";

    // The new colour shows only in what is written later: CLRWIND blanks the inside with 0x70
    // while the frame keeps 0x1F.
    wm.COLRWIND(0x70);
    wm.CLRWIND();
    for (int r = 13; r <= 18; ++r) EXPECT_EQ(screen.text(r, 5, 10), "│        │") << screen.dump();
    EXPECT_EQ(screen.attr(13, 6), 0x70);
    EXPECT_EQ(screen.attr(13, 5), 0x1F);
    EXPECT_EQ(screen.text(19, 5, 10), "└────────┘");
}

TEST_F(WindRez, ColourStaysWithTheWindow) {
    wm.MAKEWIND(1, "", 3, 5, 20, 5, 0x1F, 1);
    // COLRWIND changes the window's current colour and leaves madeColour alone. Coming back with
    // USEWIND brings back the current one, 0x70, and not the colour the window was made with.
    wm.COLRWIND(0x70);
    wm.MAKEWIND(2, "", 12, 5, 20, 5, 0x1E, 1);
    wm.PRNTWIND("two", 1, 1);
    wm.USEWIND(1);
    wm.PRNTWIND("one", 1, 1);
    EXPECT_EQ(screen.attr(4, 6), 0x70);
    EXPECT_EQ(screen.attr(13, 6), 0x1E);
    EXPECT_EQ(wm.record(1).madeColour, 0x1F);
    EXPECT_EQ(wm.record(1).colour, 0x70);
}

TEST_F(WindRez, ErrorBoxGeometry) {
    struct Case {
        int code;
        const char* text;
        int column;
    };
    // The box is the text plus four columns, centred, with halves rounded to the even number.
    // Error 1 has 25 characters, so the width is 29 and (80 - 29) / 2 = 25.5 becomes 26, while
    // 28.5 for error 5 goes down to 28.
    const Case cases[] = {
        {1, "ERROR 1: NO ACTIVE WINDOW", 26},  // 25.5 rounds to 26
        {5, "ERROR 5: BAD BORDER", 28},        // 28.5 rounds to 28
        {7, "ERROR 7: ", 34},                  // 33.5 rounds to 34
        {12, "ERROR 12: INFOLINE/PULLDOWN MENUBAR LOCATION", 16},
        {30, "ERROR 30: ALL FIELDS PROTECTED", 23},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kitErrorText(c.code), c.text);
        test::TestConsole console;
        console.clear(0x1F);
        drawKitErrorBox(console, c.code);
        int width = static_cast<int>(std::string(c.text).size()) + 4;
        std::string rule;
        // The line character takes several bytes in UTF-8, so the rule is built by appending; the
        // string constructor repeats a single byte only.
        for (int i = 0; i < width; ++i) rule += "─";
        EXPECT_EQ(console.text(12, c.column, width), rule) << console.dump();
        EXPECT_EQ(console.text(13, c.column, width), std::string("│ ") + c.text + " │") << console.dump();
        EXPECT_EQ(console.text(14, c.column, width), rule);
        EXPECT_EQ(console.attr(12, c.column - 1), 0x1F) << "box starts at column " << c.column;
        EXPECT_EQ(console.attr(14, c.column + width), 0x1F) << "box is " << width << " wide";
        for (int r = 12; r <= 14; ++r) {
            EXPECT_EQ(console.attr(r, c.column), 0x70);
            EXPECT_EQ(console.attr(r, c.column + width - 1), 0x70);
        }
        EXPECT_EQ(console.beeps, 1);
    }
    screen.pressAt(0, 'x');  // typed ahead: must not dismiss the box
    screen.pressAt(2, 'y');
    platform.idle();
    showKitError(platform, 3);
    // The clock having reached 2 proves that the box waited for the second key and did not take
    // the first.
    EXPECT_GE(platform.now(), 2.0);
    EXPECT_EQ(screen.text(13, 24, 32), "│ ERROR 3: WINDOW OUT OF RANGE │") << screen.dump();
    EXPECT_EQ(kitError([&] { wm.KITERROR(KitFault::numberOfEntries); }), 14);
    EXPECT_EQ(wm.errorCode(), 14);
}

TEST_F(WindRez, InfoLine) {
    fillBackground();
    std::string under = screen.text(25);
    wm.SHOWINFO("nothing yet");
    EXPECT_EQ(screen.text(25), under) << "no info line defined";
    wm.SETINFO(25, 1, 80, 31 + 128);
    wm.SHOWINFO("Ring me");
    EXPECT_EQ(screen.text(25), "Ring me" + std::string(73, ' '));
    EXPECT_EQ(screen.attr(25, 80), 31) << "blink bit cleared";
    wm.SHOWINFO(std::string(90, 'y'));
    EXPECT_EQ(screen.text(25), std::string(80, 'y')) << "cut to the width";
    // The place stays as first set because the line is still defined; RESTINFO(1) below has to
    // forget it before another place can be given.
    wm.SETINFO(3, 3, 3, 0x4F);  // a later call only changes the colour
    wm.SHOWINFO("z");
    EXPECT_EQ(screen.attr(25, 1), 0x4F);
    // With 0 the covered row comes back and the definition stays, so SHOWINFO works again; with 1
    // the definition goes too, and SHOWINFO does nothing.
    wm.RESTINFO(0);
    EXPECT_EQ(screen.text(25), under);
    EXPECT_EQ(screen.attr(25, 1), 0x2E);
    wm.SHOWINFO("again");
    EXPECT_EQ(screen.text(25, 1, 5), "again");
    wm.RESTINFO(1);
    EXPECT_EQ(screen.text(25), under);
    wm.SHOWINFO("gone");
    EXPECT_EQ(screen.text(25), under);

    wm.SETINFO(10, 20, 10, 31);
    wm.SHOWINFO("abc");
    EXPECT_EQ(screen.text(10, 20, 11), "abc       " + screen.text(10, 30, 1));
    wm.RESTINFO(1);

    struct Case {
        int row, column, width;
    };
    for (const Case& c : {Case{0, 1, 80}, Case{25, 0, 10}, Case{25, 2, 80}})
        EXPECT_EQ(kitError([&] { wm.SETINFO(c.row, c.column, c.width, 31); }), 12)
            << c.row << "," << c.column << " width " << c.width;
    // SETINFO accepts a row past the screen's end; the row is held against the screen only when
    // the line is shown, and the error comes then.
    wm.SETINFO(26, 1, 80, 31);
    EXPECT_EQ(kitError([&] { wm.SHOWINFO("x"); }), 12) << "below the last row";
}

TEST_F(WindRez, WhereIsTheMouse) {
    ASSERT_EQ(wm.INITMOUS(1), 1);
    EXPECT_TRUE(screen.mouseShown());
    wm.MAKEWIND(1, "@ T ", 5, 10, 20, 8, 31, 111);  // rows 5-12, columns 10-29, title row 6
    wm.MAKEWIND(2, "", 15, 10, 20, 5, 31, 1);
    struct Case {
        int row, column, where, rowOffset, columnOffset;
    };
    // The answer is 0 outside, 1 to 4 for the top, right, bottom and left frame, and 5 inside;
    // corners count as top or bottom. The shadow is outside, as 8,30 shows. Offsets count from the
    // working area, which starts at row 7 below the title: 8,15 gives 1 and 5. The title row
    // itself gives row offset 0.
    const Case cases[] = {
        {4, 15, 0, 0, 0}, {5, 10, 1, 0, 0},  {5, 29, 1, 0, 0}, {12, 10, 3, 0, 0},  {12, 29, 3, 0, 0},
        {8, 29, 2, 0, 0}, {8, 10, 4, 0, 0},  {8, 15, 5, 1, 5}, {11, 28, 5, 4, 18}, {6, 12, 5, 0, 2},
        {7, 12, 5, 0, 2}, {13, 31, 0, 0, 0}, {8, 30, 0, 0, 0}, {8, 9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        screen.mouseAt(platform.now(), c.row, c.column, true);
        platform.idle();
        EXPECT_EQ(wm.WHEREMOUS(1), c.where) << c.row << "," << c.column;
        if (c.where == 5) {
            EXPECT_EQ(wm.mouseRowOffset(), c.rowOffset) << c.row << "," << c.column;
            EXPECT_EQ(wm.mouseColumnOffset(), c.columnOffset) << c.row << "," << c.column;
        }
        // Asking about window 1 must not make it the active one.
        EXPECT_EQ(wm.activeWindow(), 2);
    }
    EXPECT_EQ(wm.WHEREMOUS(3), 0) << "a free window";
    EXPECT_EQ(wm.WHEREMOUS(24), 0) << "no menu bar";
    wm.INITMOUS(0);
    EXPECT_FALSE(screen.mouseShown());
    screen.mouseAt(platform.now(), 8, 15, true);
    platform.idle();
    EXPECT_EQ(wm.WHEREMOUS(1), 0) << "mouse turned off";
    screen.hasMouse = false;
    EXPECT_EQ(wm.INITMOUS(1), 0);
}

TEST_F(WindRez, WritesKeepThePointerState) {
    wm.INITMOUS(1);
    // The shadow and the print both write to the screen; whatever they do to the pointer, it must
    // end as shown or hidden as it was.
    wm.MAKEWIND(1, "x", 5, 10, 20, 8, 31, 11);
    wm.PRNTWIND("y", 1, 1);
    EXPECT_TRUE(screen.mouseShown());
    wm.INITMOUS(0);
    wm.PRNTWIND("y", 1, 1);
    EXPECT_FALSE(screen.mouseShown());
}

TEST(LetrMask, SetsTheBitOfEachLetterFound) {
    struct Case {
        const char* text;
        std::uint32_t mask;
    };
    // A letter's bit is its place in the alphabet: R is 1, H 2, S 4, and so on to L with 128.
    // "ASO" gives 32 + 4 + 64 = 100. A repeated letter sets its bit once, and the star in "D*A" is
    // passed over, leaving 16 + 32 = 48.
    const Case cases[] = {{"ASO", 32 + 4 + 64}, {"aso", 100}, {"", 0},           {"xyz", 0},
                          {"L", 128},           {"RR", 1},    {"rhsvdaol", 255}, {"D*A", 48}};
    for (const Case& c : cases) EXPECT_EQ(WindowManager::LETRMASK(c.text, "RHSVDAOL"), c.mask) << c.text;
    EXPECT_EQ(WindowManager::LETRMASK("a", "abc"), 0u) << "the text is upper-cased, the alphabet is not";
}

TEST_F(WindRez, KitBeepFollowsTheSoundMode) {
    struct Case {
        int mode;
        std::vector<std::pair<int, int>> tones;
    };
    const Case cases[] = {{0, {}}, {1, {{2000, 3}}}, {2, {{2000, 22}}}, {3, {}}};
    for (const Case& c : cases) {
        screen.tones.clear();
        // A further INITWIND takes over the new sound mode, although it leaves the window table
        // alone.
        wm.INITWIND(1, c.mode, 7, 0, 15);
        wm.KITBEEP();
        EXPECT_EQ(screen.tones, c.tones) << "mode " << c.mode;
    }
}

TEST_F(WindRez, WindFree) {
    wm.MAKEWIND(7, "", 5, 10, 20, 8, 31, 1);
    EXPECT_EQ(wm.WINDFREE(7), 0);
    // Numbers outside the table, such as 26 and -1, count as free and raise no error here, so a 1
    // does not promise that MAKEWIND will accept the number.
    for (int w : {0, 1, 6, 8, 25, 26, -1}) EXPECT_EQ(wm.WINDFREE(w), 1) << w;
    wm.INITWIND(1, 1, 7, 0, 15);
    EXPECT_EQ(wm.WINDFREE(7), 0) << "a second INITWIND keeps the table";
}

TEST_F(WindRez, WindDumpListsTheTableAndStopsAfterAKey) {
    wm.MAKEWIND(2, "", 5, 10, 20, 8, 31, 11);
    wm.MAKEWIND(0, "", 1, 1, 10, 3, 112, 0);
    // No key is scripted yet, so the dump's wait ends in OutOfScript, which leaves the finished
    // table on the screen to be read.
    platform.patience = 1;
    EXPECT_THROW(wm.WINDDUMP(), test::OutOfScript);
    EXPECT_EQ(screen.text(2, 5, 76),
              std::string(" WINDOW #   TOP ROW   LEFT COLUMN            WIDTH   ") + "  # ROWS   ATTRIBUTE " + "  ")
        << screen.dump();
    struct Piece {
        int row, column;
        const char* text;
    };
    // Window n stands on row n + 3. The sizes are those of the record, shadow included: window 2
    // was made 20 by 8 and is listed as 22 by 9.
    const Piece pieces[] = {
        {3, 7, " 0 - ACTIVE  "}, {3, 20, " 1 "},    {3, 30, " 1 "}, {3, 52, "10 "},    {3, 63, " 3 "},
        {3, 70, "  112 "},       {5, 7, " 2 "},     {5, 20, " 5 "}, {5, 30, "10 "},    {5, 52, "22 "},
        {5, 63, " 9 "},          {5, 70, "   31 "}, {23, 7, "20 "}, {23, 70, "    0"},
    };
    for (const Piece& p : pieces) {
        int length = static_cast<int>(std::string(p.text).size());
        EXPECT_EQ(screen.text(p.row, p.column, length), p.text) << p.row << "," << p.column << "\n" << screen.dump();
    }
    EXPECT_EQ(screen.text(23, 35, 15), "[Press any key]");
    // Each saved cell counts two bytes, character and attribute: 22 * 9 * 2 = 396. Window 0 adds
    // nothing, because what it covers is not saved.
    EXPECT_EQ(screen.text(24, 28, 32), "Window memory used = 396 bytes  ");
    EXPECT_EQ(screen.attr(10, 40), 0x70);
    EXPECT_EQ(screen.tones.size(), 1u);

    screen.pressAt(platform.now() + 1, 'q');
    // A key ends the dump by an exception and not by a return, after the screen has been cleared.
    EXPECT_THROW(wm.WINDDUMP(), WindDumpDone);
    EXPECT_EQ(screen.text(2), std::string(80, ' ')) << screen.dump();
}

}  // namespace
}  // namespace vp::ui
