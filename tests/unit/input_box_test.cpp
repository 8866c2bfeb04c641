/*
 * Drives the prompt box and the button row with scripted keys and clicks, then checks the answer,
 * the exit key and the painted cells. A test queues its input first, because INPTBOX and BUTTONS
 * read it while they run. The box stays open after INPTBOX returns, so a test that wants a fresh
 * second box calls SHUTBOX in between, and BOXKEYS again where needed, since those settings last
 * for one box. BUTTONS returns the button's number and leaves the exit key in lastExitKey().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input_fixture.h"
#include "platform/cp437.h"

namespace vp::ui {
namespace {

using testing::InputFixture;
namespace k = vp::key;

class PromptBox : public InputFixture {
protected:
    struct Answer {
        std::string text;
        int exitKey = 0;
    };
    // INPTBOX edits a.text in place and sets end, so the starting answer goes in and the result
    // comes out through the same Answer. The default colours are 16 times the background plus the
    // foreground: 31 is 1 * 16 + 15, bright white on blue, and 112 is 7 * 16 + 0, black on light
    // grey.
    Answer box(std::string_view prompt, std::string_view type, int row, int column, int width, std::string answer,
               int buttons = 0, int colour = 31, int fieldColour = 112) {
        Answer a{std::move(answer)};
        End end = End::none;
        input.INPTBOX(prompt, type, row, column, width, colour, fieldColour, a.text, end, buttons, 0);
        a.exitKey = code(end);
        return a;
    }
};

TEST_F(PromptBox, TypesIntoItsFieldAndEndsWithEnter) {
    // The fixture turned on clearing by the first key, so x wipes abc before it is entered;
    // inserting at the start would have given xyzabc.
    type("xyz");
    keys({k::enter});
    Answer a = box("", "A", 21, 4, 36, "abc", 0, 79, 79);
    EXPECT_EQ(a.text, "xyz");
    EXPECT_EQ(a.exitKey, 13);
    EXPECT_EQ(screen.text(21, 4, 4), "xyz ") << screen.dump();
    EXPECT_EQ(screen.attr(21, 4), 79);
    EXPECT_EQ(wind.WINDFREE(InputKit::boxWindow), 0);
    input.SHUTBOX(0);
    EXPECT_EQ(wind.WINDFREE(InputKit::boxWindow), 1);
    EXPECT_EQ(screen.text(21, 4, 3), "xyz") << "SHUTBOX 0 leaves the box on the screen";
}

TEST_F(PromptBox, ThePromptStandsBeforeTheField) {
    keys({k::enter});
    // The @ is not painted. The other 6 characters of the prompt take columns 5-10 and the field
    // takes 11-18, so column 19 is the first cell past the box. Type U also folds the starting
    // answer: bob becomes BOB with no letter typed.
    Answer a = box("@Name: ", "U", 10, 5, 8, "bob");
    EXPECT_EQ(a.text, "BOB");
    EXPECT_EQ(screen.text(10, 5, 14), "Name: BOB     ") << screen.dump();
    EXPECT_EQ(screen.attr(10, 5), 31);
    EXPECT_EQ(screen.attr(10, 11), 112);
    EXPECT_EQ(screen.attr(10, 19), screen.attr(1, 1)) << "the box ends with its field";
}

TEST_F(PromptBox, TypeLettersGiveTheFieldKind) {
    struct Case {
        const char* type;
        int width;
        const char* typed;
        const char* expected;
    };
    // A digit sets the number of decimals, so 3 under type 2 becomes 3.00. A P after it pads with
    // zeros to the width: 5 under 3P in 8 columns becomes 0005.000. R keeps the decimals as typed
    // and drops the leading zeros.
    const Case cases[] = {
        {"A", 10, "aB", "aB"},    {"u", 10, "aB", "AB"}, {"L", 10, "aB", "ab"}, {"D", 10, "12-31-1999", "12-31-1999"},
        {"R", 8, "007.5", "7.5"}, {"0", 5, "42", "42"},  {"2", 8, "3", "3.00"}, {"3P", 8, "5", "0005.000"},
        {"0p", 4, "7", "0007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        type(c.typed);
        keys({k::enter});
        EXPECT_EQ(box("", c.type, 10, 5, c.width, "").text, c.expected);
        // An open box would be edited again with its old text, so each case closes its own.
        input.SHUTBOX(1);
    }
}

TEST_F(PromptBox, BadTypeLettersStopWithError24) {
    for (const char* type : {"X", "", "7", "AP", "RP", "2PP"}) {
        SCOPED_TRACE(type);
        try {
            box("", type, 10, 5, 8, "");
            ADD_FAILURE();
        } catch (const KitError& e) {
            EXPECT_EQ(e.code, 24);
        }
        EXPECT_EQ(wind.callerMode(), 0) << "the caller mode is put back";
    }
}

TEST_F(PromptBox, EscEndsByDefault) {
    type("new");
    keys({k::esc});
    Answer a = box("", "A", 10, 5, 8, "old");
    EXPECT_EQ(a.exitKey, 27);
}

TEST_F(PromptBox, CodesWithoutEMakeEscUndo) {
    // Without E in the codes ESC does not end the box: it puts old back in place of new and the
    // box waits on, until F1, enabled by the 1, ends it.
    input.BOXKEYS("1", "");
    type("new");
    keys({k::esc, k::f1});
    Answer a = box("", "A", 10, 5, 8, "old");
    EXPECT_EQ(a.text, "old");
    EXPECT_EQ(a.exitKey, 1);
}

TEST_F(PromptBox, BoxKeysHoldForOneBoxOnly) {
    input.BOXKEYS("ER", "YN");
    keys({'n', 'x', k::enter});
    int before = beeps();
    Answer a = box("", "U", 14, 73, 1, "Y");
    EXPECT_EQ(a.text, "N");
    EXPECT_EQ(beeps() - before, 1);
    input.SHUTBOX(0);
    keys({'x', k::esc});
    Answer b = box("", "U", 14, 73, 1, "Y");
    EXPECT_EQ(b.text, "X") << "the allowed characters were cleared";
    EXPECT_EQ(b.exitKey, 27);
}

TEST_F(PromptBox, MovementKeysAreRefusedInside) {
    // The cursor starts behind ab. Up, Down, Ctrl-Home, Ctrl-End, Right at the end and Left after
    // Home are the 6 refusals, and they beep although the last argument here is 0. The x lands
    // behind ab, so the field was entered anew after Home.
    input.INITINPT(1, 1, 0, 0, 0);
    keys({k::up, k::down, k::ctrlHome, k::ctrlEnd, k::right, k::home, k::left, k::tab, k::shiftTab, 'x', k::enter});
    int before = beeps();
    Answer a = box("", "A", 10, 5, 8, "ab");
    EXPECT_EQ(a.text, "abx");
    EXPECT_EQ(a.exitKey, 13);
    EXPECT_EQ(beeps() - before, 6) << "Tab and Shift-Tab without T keep the field quietly";
}

TEST_F(PromptBox, TabEndsTheBoxWithT) {
    input.BOXKEYS("ET", "");
    keys({k::tab});
    EXPECT_EQ(box("", "A", 10, 5, 8, "ab").exitKey, 15);
    input.SHUTBOX(0);
    input.BOXKEYS("ET", "");
    keys({k::shiftTab});
    EXPECT_EQ(box("", "A", 10, 5, 8, "ab").exitKey, 14);
}

TEST_F(PromptBox, AnUnclosedBoxIsEditedAgainWithItsText) {
    // Cursor at the end and no clearing, so the d is added to the abc kept from the first call.
    input.INITINPT(1, 1, 0, 0, 1);
    type("abc");
    keys({k::enter});
    box("", "A", 10, 5, 8, "");
    type("d");
    keys({k::enter});
    Answer again = box("", "A", 10, 5, 8, "ignored");
    EXPECT_EQ(again.text, "abcd");
}

TEST_F(PromptBox, PutsBackTheActiveWindowAndTheCursor) {
    wind.MAKEWIND(3, "", 2, 2, 40, 10, 31, 1);
    screen.placeCursor(25, 80);
    CursorRecord cursor = screen.saveCursor();
    keys({k::enter});
    box("", "A", 20, 5, 8, "");
    EXPECT_EQ(wind.activeWindow(), 3);
    EXPECT_EQ(screen.saveCursor(), cursor);
    EXPECT_EQ(wind.callerMode(), 0);
}

TEST_F(PromptBox, ShutboxWithRestorePutsBackTheScreen) {
    screen.putText(10, 1, std::string(80, 'z'), 7);
    keys({k::enter});
    box("Q? ", "A", 10, 5, 8, "abc");
    input.SHUTBOX(1);
    EXPECT_EQ(screen.text(10), std::string(80, 'z')) << screen.dump();
    EXPECT_EQ(wind.WINDFREE(InputKit::boxWindow), 1);
    EXPECT_NO_THROW(input.SHUTBOX(0)) << "shutting a closed box does nothing";
}

TEST_F(PromptBox, ClickOutsideEndsWithO) {
    input.BOXKEYS("EO", "");
    click(1, 1);
    EXPECT_EQ(box("", "A", 10, 5, 8, "ab").exitKey, 200);
}

TEST_F(PromptBox, OkAndCancelButtons) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int exitKey;
    };
    // The codes lack E, yet ESC ends a box that has buttons, with 27, the same code as CANCEL.
    // Shift-Tab from the field wraps round to CANCEL, the last stop.
    const Case cases[] = {
        {"Enter in the field", {k::enter}, 13},
        {"Tab to OK and Enter", {k::tab, k::enter}, 13},
        {"Tab twice to CANCEL and Enter", {k::tab, k::tab, k::enter}, 27},
        {"Shift-Tab to CANCEL and Enter", {k::shiftTab, k::enter}, 27},
        {"ESC", {k::esc}, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.BOXKEYS("1", "");
        for (int key : c.keys) keys({key});
        Answer a = box("Go? ", "A", 10, 5, 10, "abc", 2);
        EXPECT_EQ(a.exitKey, c.exitKey);
        EXPECT_EQ(a.text, "abc");
        EXPECT_NE(screen.text(11, 5, 18).find("< OK >"), std::string::npos) << screen.dump();
        input.SHUTBOX(1);
    }
}

TEST_F(PromptBox, ClickingCancelCancels) {
    // Box width 20 from column 5: gap 1, so OK stands at 6-11 and CANCEL at 13-22 on row 11.
    click(11, 15);
    Answer a = box("", "A", 10, 5, 20, "abc", 2);
    EXPECT_EQ(screen.text(11, 13, 10), "< CANCEL >") << screen.dump();
    EXPECT_EQ(a.exitKey, 27);
    input.SHUTBOX(1);
    click(11, 7);
    EXPECT_EQ(box("", "A", 10, 5, 20, "abc", 2).exitKey, 13);
}

class ButtonRow : public InputFixture {
protected:
    int buttons(std::string_view keysText = "E", int colour = 30, int hot = 14) {
        return input.BUTTONS({"OK", "CANCEL"}, 20, 10, 30, colour, hot, keysText);
    }
};

TEST_F(ButtonRow, LayoutSpreadsTheButtons) {
    EXPECT_EQ(buttons("VIEW"), 1);
    // gap (30 - 16) / 3 = 4; the first starts max(4, 30 - 8 - 16 - 1) = 5 columns in.
    EXPECT_EQ(screen.text(20, 15, 20), "< OK >    < CANCEL >") << screen.dump();
    EXPECT_EQ(screen.attr(20, 17), 14) << "hot letter";
    EXPECT_EQ(screen.attr(20, 15), 30);
}

TEST_F(ButtonRow, KeysPickAButton) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int result, exitKey;
    };
    const Case cases[] = {
        {"Enter on the first", {k::enter}, 1, 13},
        {"hot letter", {'c'}, 2, 13},
        {"ESC", {k::esc}, 1, 27},
        {"Tab leaves the row", {k::tab}, 1, 19},
        {"an unknown letter is refused", {'z', k::enter}, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key : c.keys) keys({key});
        EXPECT_EQ(buttons(), c.result);
        EXPECT_EQ(code(input.lastExitKey()), c.exitKey);
    }
}

TEST_F(ButtonRow, AClickPicksAndAHeldButtonShowsPressed) {
    std::vector<int> colours, brackets;
    // CANCEL starts at column 15 + 6 + 4 = 25, so column 26 is the blank before its C and shows
    // the plain button colour, not the hot letter's. Column 15 is the < of OK.
    platform.onIdle = [&] {
        colours.push_back(screen.attr(20, 26));
        brackets.push_back(screen.attr(20, 15));
    };
    press(20, 27);
    release(20, 27);
    EXPECT_EQ(buttons(), 2);
    EXPECT_EQ(code(input.lastExitKey()), 13);
    const int pressed = 6 * 16 + 1;  // 30 is yellow (14) on blue (1): swapped, blue on brown
    EXPECT_NE(std::find(colours.begin(), colours.end(), pressed), colours.end());
    // (30 & 0xF0) | 15 is 16 + 15 = 31: the blue background stays and the foreground turns bright
    // white.
    EXPECT_EQ(brackets.front(), (30 & 0xF0) | 15) << "the current button's brackets take the button colour";
}

}  // namespace
}  // namespace vp::ui

namespace vp::ui {
namespace {

TEST_F(ButtonRow, MonochromeShowsTheHotLetterSwapped) {
    wind.INITWIND(1, 1, 7, 1, 15);
    buttons("VIEW", 0x1E, 14);
    // 0x1E is foreground 14 on background 1. As a background 14 loses its intensity bit, 14 - 8 =
    // 6, which gives 6 * 16 + 1 = 0x61; the hot colour 14 passed in does not show.
    EXPECT_EQ(screen.attr(20, 17), 0x61) << "yellow on blue swapped: blue on brown";
}

}  // namespace
}  // namespace vp::ui
