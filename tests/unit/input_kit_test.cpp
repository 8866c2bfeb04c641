/*
 * Tests the form editor, from single keys and clicks to the limits and error codes of the calls
 * that define a screen, largely as tables of cases run in a loop. A test sets the options with
 * INITINPT, defines a screen through form() or INPTSCRN and MAKEFLD, queues its input and then
 * calls edit(), which runs until an exit key, so a script ends with a key such as F1 that the
 * codes enable. Beeps add up over the cases of a test, so they are compared as a difference. The
 * last test builds its own kit for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/cp437.h"

namespace vp::ui {
namespace {

using testing::InputFixture;
namespace k = vp::key;

class FieldKeys : public InputFixture {};

TEST_F(FieldKeys, EachKeyOfATextField) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* expected;
        int beeps;
    };
    // Field of width 6 holding "abc"; cursor at the start, no clearing, refusals beep.
    const Case cases[] = {
        {"typing inserts at the cursor", {'x'}, "xabc", 0},
        {"End then typing appends", {k::end, 'x'}, "abcx", 0},
        {"Right moves one", {k::right, 'x'}, "axbc", 0},
        {"Left moves back", {k::end, k::left, 'x'}, "abxc", 0},
        {"Home returns to the start", {k::end, k::home, 'x'}, "xabc", 0},
        {"Ins switches to overwrite", {k::ins, 'x', 'y'}, "xyc", 0},
        {"overwrite past the text appends", {k::ins, k::end, 'x'}, "abcx", 0},
        {"Ins twice inserts again", {k::ins, k::ins, 'x'}, "xabc", 0},
        {"Del takes the character at the cursor", {k::del}, "bc", 0},
        {"Del at the end does nothing", {k::end, k::del}, "abc", 0},
        {"Backspace takes the character left", {k::end, k::backspace}, "ab", 0},
        {"Backspace at the start is refused", {k::backspace}, "abc", 1},
        {"Ctrl-E clears the field", {k::right, 5, 'z'}, "z", 0},
        {"insert into a full field is refused", {'1', '2', '3', '4'}, "123abc", 1},
        {"overwrite at the width is refused", {k::ins, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}, "abcdef", 1},
        {"a control character is refused", {1, 'x'}, "xabc", 1},
        {"character 127 is refused", {127}, "abc", 1},
        {"an unknown extended key is refused", {256 * 100}, "abc", 1},
        {"a disabled function key is refused", {k::f(2), k::pgUp, k::pgDn}, "abc", 3},
        {"Right at the end with no other field enters it again", {k::end, k::right, 'x'}, "xabc", 0},
        {"Tab alone keeps the only field", {k::tab, 'x'}, "xabc", 0},
    };
    // Two cases traced: inserting 1, 2 and 3 before abc fills the width of 6 as 123abc, so the 4
    // is refused with one beep. In overwrite mode a to f replace abc and go on to the width, and
    // the g is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.INITINPT(1, 1, 1, 0, 1);
        form("E1", {{7, 5, 10, 6}});
        for (int key : c.keys) keys({key});
        // F1 is enabled by the 1 in E1; without it edit() would wait on after the keys of the
        // case.
        keys({k::f1});
        int before = beeps();
        Result r = edit({"abc"});
        EXPECT_EQ(r.values[0], c.expected) << screen.dump();
        EXPECT_EQ(r.exitKey, 1);
        EXPECT_EQ(beeps() - before, c.beeps);
    }
}

TEST_F(FieldKeys, BeepOnRefusalOffSilencesAllButBackspaceAndControlCharacters) {
    input.INITINPT(1, 1, 1, 0, 0);
    form("E1", {{7, 5, 10, 2}});
    // The c in the full field, the disabled F3 and character 127 are refused in silence. Backspace
    // at the start, after Home, and control code 2 beep all the same, which makes 2.
    keys({'a', 'b', 'c', k::f(3), 127, k::home, k::backspace, 2, k::f1});
    Result r = edit({""});
    EXPECT_EQ(r.values[0], "ab");
    EXPECT_EQ(beeps(), 2);
}

TEST_F(FieldKeys, ExitKeysFollowTheScreensCodes) {
    struct Case {
        const char* codes;
        int key;
        int exitKey;  // 0: refused, the form goes on until ESC
    };
    // A digit enables the function key of that number, with 0 for F10; U enables PgUp and D
    // enables PgDn. The codes may be in lower case, as e5 shows.
    const Case cases[] = {
        {"E1", k::f1, 1},   {"E1", k::esc, 27},   {"E1", k::f(2), 0},  {"e5", k::f(5), 5},
        {"E0", k::f10, 10}, {"E", k::f10, 0},     {"EU", k::pgUp, 11}, {"ED", k::pgDn, 12},
        {"E", k::pgUp, 0},  {"E123", k::f(3), 3}, {"E", k::f1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codes) + " key " + std::to_string(c.key));
        form(c.codes, {{7, 5, 10, 6}, {7, 6, 10, 6}});
        keys({c.key});
        // A refused key leaves the form waiting, so ESC is queued to end it, and an exit key of 27
        // then stands for the refusal.
        if (c.exitKey == 0) keys({k::esc});
        Result r = edit({"a", "b"});
        EXPECT_EQ(r.exitKey, c.exitKey == 0 ? 27 : c.exitKey);
        EXPECT_EQ(r.startField, 1);
    }
}

TEST_F(FieldKeys, FirstKeyClearsAndCursorAtStart) {
    struct Case {
        int cursorAtStart, firstKeyClears;
        std::vector<int> keys;
        const char* expected;
    };
    // Whatever key comes first uses up the clearing. With the cursor at the end, Backspace turns
    // 1200 into 120 and the 3 is then added: 1203. At the start Backspace is refused, but the 3
    // after it is still inserted and gives 31200.
    const Case cases[] = {
        {1, 1, {'3'}, "3"},
        {1, 0, {'3'}, "31200"},
        {0, 0, {'3'}, "12003"},
        {0, 1, {'3'}, "3"},
        {1, 1, {' ', '3'}, "3"},  // a first blank only clears
        {1, 1, {' '}, ""},
        {1, 1, {k::right, '3'}, "13200"},  // only the very first key clears
        {1, 1, {k::backspace, '3'}, "31200"},
        {0, 1, {k::backspace, '3'}, "1203"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "atStart " << c.cursorAtStart << " clears " << c.firstKeyClears << " " << c.expected);
        input.INITINPT(1, 1, c.cursorAtStart, c.firstKeyClears, 1);
        form("E1", {{7, 5, 10, 8}});
        for (int key : c.keys) keys({key});
        keys({k::f1});
        EXPECT_EQ(edit({"1200"}).values[0], c.expected);
    }
}

TEST_F(FieldKeys, CursorStartsInTheFieldAndShowsTheMode) {
    input.INITINPT(1, 1, 0, 0, 1);
    form("E1", {{7, 5, 10, 8}});
    std::vector<CursorRecord> seen;
    // The keys come 50 ms apart, so the idle passes between them catch the cursor after each one.
    platform.onIdle = [&] { seen.push_back(screen.saveCursor()); };
    keys({k::home, k::ins, k::right, k::ins, k::f1});
    CursorRecord before = screen.saveCursor();
    edit({"abc"});
    ASSERT_FALSE(seen.empty());
    // The cursor starts behind the text: column 10 plus the 3 characters of abc.
    EXPECT_EQ(seen.front(), (CursorRecord{CursorShape::underline, 5, 13}));
    auto sawShapeAt = [&](CursorShape shape, int col) {
        return std::find(seen.begin(), seen.end(), CursorRecord{shape, 5, col}) != seen.end();
    };
    // The four checks follow the keys: Home goes to column 10, Ins turns the underline into the
    // block of overwrite mode, Right moves it to 11, and the second Ins brings the underline back.
    EXPECT_TRUE(sawShapeAt(CursorShape::underline, 10));
    EXPECT_TRUE(sawShapeAt(CursorShape::block, 10));
    EXPECT_TRUE(sawShapeAt(CursorShape::block, 11));
    EXPECT_TRUE(sawShapeAt(CursorShape::underline, 11));
    EXPECT_EQ(screen.saveCursor(), before) << "the cursor goes back where it was";
}

TEST_F(FieldKeys, EscWithoutEPutsTheFieldBack) {
    input.INITINPT(1, 1, 0, 0, 1);
    form("1", {{7, 5, 10, 8}, {7, 6, 10, 8}});
    // The text grows to abcxy, ESC puts abc back with the cursor behind it, and the z makes abcz.
    // The form goes on after ESC, so F1 ends it.
    keys({'x', 'y', k::esc, 'z', k::f1});
    Result r = edit({"abc", "def"});
    EXPECT_EQ(r.values[0], "abcz");
    EXPECT_EQ(r.exitKey, 1);
}

TEST_F(FieldKeys, EscWithEEndsAndKeepsTheTypedText) {
    input.INITINPT(1, 1, 0, 0, 1);
    form("E", {{7, 5, 10, 8}, {7, 6, 10, 8}});
    // Tab moves to field 2 and the x is added to def. As E lets ESC end the form, the text is not
    // put back as it is without E.
    keys({k::tab, 'x', k::esc});
    Result r = edit({"abc", "def"});
    EXPECT_EQ(r.exitKey, 27);
    EXPECT_EQ(r.startField, 2);
    EXPECT_EQ(r.values[1], "defx");
}

TEST_F(FieldKeys, UpperAndLowerCaseFieldsFoldTypedLetters) {
    struct Case {
        int code;
        const char* expected;
    };
    // The typed text is already in lower case, so of the three codes 17 alone changes it. The ä
    // shows that folding reaches past the ASCII letters.
    const Case cases[] = {{17, "AÄ"}, {27, "aä"}, {7, "aä"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        input.INITINPT(1, 1, 1, 1, 1);
        form("E1", {{c.code, 5, 10, 8}});
        // type() sends one key for each byte. In code page 437 the ä is a single byte, while in
        // UTF-8 it would arrive as two keys.
        type(cp437("aä"));
        keys({k::f1});
        EXPECT_EQ(edit({""}).values[0], cp437(c.expected));
    }
}

TEST_F(FieldKeys, AllowedCharactersRestrictTyping) {
    input.INITINPT(1, 1, 1, 0, 1);
    form("E1", {{7, 5, 10, 1, "12"}});
    // The 3 is not in the list, the 2 fills the field of width 1, and the 1 is allowed but has no
    // room left: two refusals, two beeps.
    keys({'3', '2', '1', k::f1});
    int before = beeps();
    EXPECT_EQ(edit({""}).values[0], "2");
    EXPECT_EQ(beeps() - before, 2);
}

TEST_F(FieldKeys, UpperCaseFoldingComesBeforeTheAllowedTest) {
    input.INITINPT(1, 1, 1, 0, 1);
    form("E1", {{17, 5, 10, 1, "YN"}});
    // Tested before folding, the y would be refused, since the list holds capitals.
    keys({'y', k::f1});
    EXPECT_EQ(edit({""}).values[0], "Y");
}

TEST_F(FieldKeys, AutoAdvanceMovesOnWhenTheFieldFills) {
    input.INITINPT(1, 1, 1, 0, 1);
    form("E1", {{1007, 5, 10, 2}, {7, 6, 10, 4}});
    // The b fills the width of 2 and the cursor moves on by itself, so the c goes into field 2 and
    // nothing is refused. Code 1007 gives the advance; field 2 has plain 7.
    keys({'a', 'b', 'c', k::f1});
    Result r = edit({"", ""});
    EXPECT_EQ(r.values[0], "ab");
    EXPECT_EQ(r.values[1], "c");
    EXPECT_EQ(r.startField, 2);
}

class NumberAndDateFields : public InputFixture {};

TEST_F(NumberAndDateFields, TypingRules) {
    struct Case {
        int code, width;
        std::vector<int> keys;
        const char* expected;
        int beeps;
    };
    // Minus is taken at the start of a number and refused after a digit. Date format 1 takes the
    // dash and refuses the slash. In the case that gives 70 the empty field is entered as 0 with
    // the cursor before it: the refused a uses up the clearing, so the 7 is inserted in front of
    // the 0.
    const Case cases[] = {
        {0, 6, {'1', '-', '2'}, "12", 1},
        {0, 6, {'-', '1', '2'}, "-12", 0},
        {0, 6, {'1', '.', '2'}, "12", 1},         // no decimals, no point
        {2, 8, {'1', '.', '5', '.'}, "1.50", 1},  // one point only
        {30, 8, {'1', '.', '5'}, "1.5", 0},
        {0, 6, {'7', 'a', 'x', ' '}, "7", 3},
        {0, 6, {'a', '7'}, "70", 1},  // an empty number field holds 0
        {10, 4, {'4', '2'}, "0042", 0},
        {8, 10, {'0', '1', '-', '0', '2', '-', '1', '9', '9', '0'}, "01-02-1990", 0},
        {8, 10, {'/', 'a'}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " " << c.expected);
        input.INITINPT(1, 1, 1, 1, 1);
        form("E1", {{c.code, 5, 10, c.width}});
        for (int key : c.keys) keys({key});
        keys({k::f1});
        int before = beeps();
        EXPECT_EQ(edit({""}).values[0], c.expected);
        EXPECT_EQ(beeps() - before, c.beeps);
    }
}

TEST_F(NumberAndDateFields, ANumberThatDoesNotFitKeepsItsField) {
    input.INITINPT(1, 1, 1, 1, 1);
    form("E1", {{2, 5, 10, 4}, {7, 6, 10, 4}});
    // Tab would leave 12 as 12.00, 5 characters in a field of 4, so the field is kept and the x is
    // refused as no digit. Key 5 is Ctrl-E and clears the field; 3 then becomes 3.00, which just
    // fits, and the second Tab reaches field 2.
    keys({'1', '2', k::tab, 'x', 5, '3', k::tab, 'y', k::f1});
    int before = beeps();
    Result r = edit({"", ""});
    EXPECT_EQ(r.values[0], "3.00");
    EXPECT_EQ(r.values[1], "y");
    EXPECT_GE(beeps() - before, 2) << "12.00 is refused and the x is typed into field 1 and refused";
}

TEST_F(NumberAndDateFields, NumbersArePreparedBeforePainting) {
    input.INITINPT(1, 1, 1, 1, 1);
    // Preparing strips the blanks and sets the decimals: 0.5 with blanks round it becomes .50,
    // without its leading zero, while code 12 pads 3 with zeros to the width of 6, giving 003.00.
    form("E1", {{2, 5, 10, 6}, {12, 6, 10, 6}, {2, 7, 10, 4}, {7, 8, 10, 6}});
    // F1 comes at once, so no field is left by a movement key, and the texts of all four fields
    // show what preparing alone does.
    keys({k::f1});
    Result r = edit({" 0.5 ", "3", "123", "  ab  "});
    EXPECT_EQ(r.values[0], ".50");
    EXPECT_EQ(r.values[1], "003.00");
    EXPECT_EQ(r.values[2], "123.00") << "prepared but never entered";
    EXPECT_EQ(r.values[3], "ab");
    EXPECT_EQ(screen.text(5, 10, 6), ".50   ") << screen.dump();
    EXPECT_EQ(screen.text(7, 10, 4), "****") << "a number longer than its field shows stars";
}

TEST_F(NumberAndDateFields, DatesAreCheckedWhenLeft) {
    struct Case {
        int format, width;
        const char* typed;
        bool accepted;
    };
    // Formats 1 and 3 use dashes, month first in 1 and day first in 3; format 5 is day first with
    // dots. A width of 8 takes a two-digit year. 1996 is a leap year and 1997 is not, and 1-1-1990
    // fails for want of its leading zeros.
    const Case cases[] = {
        {1, 10, "02-29-1996", true}, {1, 10, "02-29-1997", false}, {1, 8, "12-31-99", true},
        {3, 10, "29-02-1996", true}, {1, 10, "1-1-1990", false},   {5, 10, "31.12.2000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        input.INITINPT(c.format, 1, 1, 1, 1);
        form("E1", {{8, 5, 10, c.width}, {7, 6, 10, 4}});
        type(c.typed);
        // A refused date keeps its field: Ctrl-E then clears the date, not field 2.
        keys({k::tab, 5, k::tab, 'q', k::f1});
        int before = beeps();
        // With an accepted date the first Tab already reaches field 2, Ctrl-E clears it while it
        // is empty, and the second Tab stays there because it is the last field in screen order.
        // Both paths so end with q in field 2.
        Result r = edit({"", ""});
        EXPECT_EQ(r.values[0], c.accepted ? c.typed : "");
        EXPECT_EQ(r.values[1], "q");
        EXPECT_EQ(beeps() - before, c.accepted ? 0 : 1);
    }
}

class Movement : public InputFixture {
protected:
    // Field numbers are not in screen order: 1 at (5,40), 2 at (3,10), 3 protected at (4,10), 4 at (5,10).
    void SetUp() override {
        input.INITINPT(1, 1, 1, 0, 1);
        // Screen order goes by row and then column: 2, 4, 1, with 3 left out as protected. Number
        // order is 1, 2, 4, so a test can tell which of the two a key follows.
        form("E1", {{7, 5, 40, 5}, {7, 3, 10, 5}, {107, 4, 10, 5}, {7, 5, 10, 5}});
    }
};

TEST_F(Movement, NextFieldForEachKey) {
    struct Case {
        const char* name;
        int start;
        std::vector<int> keys;
        int ends;
    };
    // Enter, Down and Up follow the field numbers and wrap round at both ends. Tab, Shift-Tab,
    // Left and Right follow screen order, where Tab from field 1 and Left from field 2 stay where
    // they are.
    const Case cases[] = {
        {"Enter goes to the next number", 1, {k::enter}, 2},
        {"Enter skips protected fields", 2, {k::enter}, 4},
        {"Enter on the last goes to the first", 4, {k::enter}, 1},
        {"Down as Enter", 2, {k::down}, 4},
        {"Up from the first goes to the last", 1, {k::up}, 4},
        {"Up skips protected fields backwards", 4, {k::up}, 2},
        {"Ctrl-Home goes to field 1", 4, {k::ctrlHome}, 1},
        {"Ctrl-End goes to the last", 1, {k::ctrlEnd}, 4},
        {"Tab follows screen order", 2, {k::tab}, 4},
        {"Tab from (5,10) to (5,40)", 4, {k::tab}, 1},
        {"Tab from the last in screen order stays", 1, {k::tab}, 1},
        {"Shift-Tab goes back in screen order", 1, {k::shiftTab}, 4},
        {"Left at the start of the top-left field stays", 2, {k::left}, 2},
        {"Left at the start moves back in screen order", 4, {k::left}, 2},
        {"Right at the end moves on in screen order", 2, {k::end, k::right}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key : c.keys) keys({key});
        keys({k::f1});
        // F1 does not move the cursor, so the field reported back is the one that the keys of the
        // case reached.
        Result r = edit({"a", "b", "c", "d"}, c.start);
        EXPECT_EQ(r.startField, c.ends);
        EXPECT_EQ(r.exitKey, 1);
    }
}

TEST_F(Movement, StartingOnAProtectedFieldSkipsIt) {
    keys({k::f1});
    EXPECT_EQ(edit({"a", "b", "c", "d"}, 3).startField, 4);
}

TEST_F(Movement, ModeUMakesTabDownAndShiftTabUp) {
    // In screen order Tab would stay on field 1, the last one there; as Down it goes on to number
    // 2.
    keys({k::tab, k::f1});
    EXPECT_EQ(edit({"a", "b", "c", "d"}, 1, "U").startField, 2) << "Down from 1, not screen order";
    keys({k::shiftTab, k::f1});
    EXPECT_EQ(edit({"a", "b", "c", "d"}, 1, "U").startField, 4);
}

TEST_F(Movement, ViewOnlyPaints) {
    // No key is scripted, as VIEW paints and returns without waiting, with exit key 0. The values
    // are still prepared, so the blanks round a are gone. onlyField comes back as 2, the starting
    // field, and not as the field count that follows an edit.
    Result r = edit({" a ", "b", "c", "d"}, 2, "VIEW");
    EXPECT_EQ(r.exitKey, 0);
    EXPECT_EQ(r.onlyField, 2);
    EXPECT_EQ(r.values[0], "a");
    EXPECT_EQ(screen.text(5, 40, 5), "a    ") << screen.dump();
    EXPECT_EQ(screen.attr(5, 40), 112);
}

TEST_F(Movement, OnlyFieldPaintsOneField) {
    keys({k::f1});
    Result r;
    r.values = {" a ", " b ", "c", "d"};
    // edit() has no parameter for onlyField, so EDITFLDS is called directly. Field 1 keeps its
    // blanks and its place on the screen stays empty.
    r.onlyField = input.EDITFLDS(1, r.values, {.field = 2, .onlyField = 2}).onlyField;
    EXPECT_EQ(r.values[0], " a ") << "not painted, not prepared";
    EXPECT_EQ(r.values[1], "b");
    EXPECT_EQ(r.onlyField, 2);
    EXPECT_EQ(screen.text(5, 40, 5), "     ") << screen.dump();
    keys({k::f1});
    Result all = edit({"a", "b", "c", "d"}, 2);
    EXPECT_EQ(all.onlyField, 4) << "0 comes back as the number of fields";
}

class Mouse : public InputFixture {
protected:
    // Cursor at the end and no clearing by the first key, so the place where a typed x lands shows
    // where a click has put the cursor.
    void SetUp() override { input.INITINPT(1, 1, 0, 0, 1); }
};

TEST_F(Mouse, AClickMovesToAnotherField) {
    form("E1", {{7, 5, 10, 6}, {7, 7, 10, 6}});
    // Column 12 is inside field 2, which covers 10-15, but past its one character, so the x goes
    // behind the b.
    click(7, 12);
    keys({'x', k::f1});
    Result r = edit({"a", "b"});
    EXPECT_EQ(r.startField, 2);
    EXPECT_EQ(r.values[1], "bx");
    EXPECT_EQ(r.chosen, 0);
}

TEST_F(Mouse, AClickInTheCurrentFieldMovesTheCursor) {
    form("E1", {{7, 5, 10, 6}});
    // Column 11 is one past the start at 10, so the cursor stands before the b.
    click(5, 11);
    keys({'x', k::f1});
    EXPECT_EQ(edit({"abc"}).values[0], "axbc");
}

TEST_F(Mouse, AClickPastTheTextPutsTheCursorAtItsEnd) {
    form("E1", {{7, 5, 10, 6}});
    // Column 15 would be offset 5, but the text has 3 characters, so the cursor stops at offset 3.
    click(5, 15);
    keys({'x', k::f1});
    EXPECT_EQ(edit({"abc"}).values[0], "abcx");
}

TEST_F(Mouse, AClickOutsideEndsOnlyWithO) {
    form("E1O", {{7, 5, 10, 6}});
    click(20, 1);
    Result r = edit({"a"});
    EXPECT_EQ(r.exitKey, 200);

    // The same click without O in the codes is ignored and the form waits on, so this time F1 has
    // to end it.
    form("E1", {{7, 5, 10, 6}});
    click(20, 1);
    keys({k::f1});
    EXPECT_EQ(edit({"a"}).exitKey, 1);
}

TEST_F(Mouse, AHeldButtonShowsTheFieldUnderItPressed) {
    form("E1", {{7, 5, 10, 6}, {7, 7, 10, 6}});
    std::vector<int> colours;
    platform.onIdle = [&] { colours.push_back(screen.attr(7, 10)); };
    press(7, 12);
    // A second press() without a release() is a move with the button held: the pointer drags from
    // field 2 to an empty spot. Letting go there neither enters field 2 nor ends the form, which
    // has no O in its codes.
    press(20, 1);
    release(20, 1);
    keys({k::f1});
    edit({"a", "b"});
    EXPECT_NE(std::find(colours.begin(), colours.end(), 79), colours.end());
    EXPECT_EQ(colours.back(), 112) << "back to normal once the pointer leaves";
}

TEST_F(Mouse, ProtectedFieldsCannotBeClicked) {
    form("E1", {{7, 5, 10, 6}, {107, 7, 10, 6}});
    click(7, 12);
    keys({k::f1});
    EXPECT_EQ(edit({"a", "b"}).startField, 1);
}

TEST_F(Mouse, WithoutAMouseClicksDoNothing) {
    // Switched off after the fixture had turned the mouse on. The click at (20,1) would otherwise
    // end the form with 200 because of the O.
    wind.INITMOUS(0);
    form("E1O", {{7, 5, 10, 6}, {7, 7, 10, 6}});
    click(7, 12);
    click(20, 1);
    keys({k::f1});
    Result r = edit({"a", "b"});
    EXPECT_EQ(r.startField, 1);
    EXPECT_EQ(r.exitKey, 1);
    EXPECT_EQ(input.FLDATXY(1), 0);
}

class FieldDefinitions : public InputFixture {};

TEST_F(FieldDefinitions, PositionLimits) {
    struct Case {
        int row, column, width;
        bool accepted;
    };
    // Column plus width may reach 80 and no more: 60 + 20 and 75 + 5 pass, while 61 + 20 and 76 +
    // 5 give 81. A field thus ends in column 79 at the latest. Rows run from 1 to 25.
    const Case cases[] = {{1, 1, 79, true},  {25, 60, 20, true}, {1, 61, 20, false}, {0, 1, 5, false},
                          {26, 1, 5, false}, {1, 0, 5, false},   {1, 75, 5, true},   {1, 76, 5, false}};
    for (const Case& c : cases) {
        input.INPTSCRN(1, 25, "E1", 14);
        if (c.accepted) {
            EXPECT_NO_THROW(input.MAKEFLD(1, 1, 7, c.row, c.column, c.width, 112, 31, 79, "", "", 0, 0, 0));
        } else {
            try {
                input.MAKEFLD(1, 1, 7, c.row, c.column, c.width, 112, 31, 79, "", "", 0, 0, 0);
                ADD_FAILURE() << c.row << "," << c.column << " width " << c.width;
            } catch (const KitError& e) {
                EXPECT_EQ(e.code, 26);
            }
        }
    }
}

TEST_F(FieldDefinitions, AllowedListsAreStoredWithALengthByte) {
    input.INPTSCRN(1, 25, "E1", 14);
    input.MAKEFLD(1, 1, 7, 1, 1, 5, 112, 31, 79, "ABCDEFGHIJKLM", "", 0, 0, 0);
    // One length byte and the 13 letters make 14.
    EXPECT_EQ(input.screen(1).allowedText.size(), 14u);
    input.MAKEFLD(1, 2, 7, 2, 1, 5, 112, 31, 79, "xyz", "", 0, 0, 0);
    // A date field and a protected field store no list, so these two calls add nothing to
    // allowedText.
    input.MAKEFLD(1, 3, 8, 3, 1, 10, 112, 31, 79, "ignored", "", 0, 0, 0);
    input.MAKEFLD(1, 4, 107, 4, 1, 10, 112, 31, 79, "ignored", "", 0, 0, 0);
    // The length byte is a literal of its own because a hex escape takes in every hex digit that
    // follows: joined to the letters, \x0D would swallow A to F. After \x03 the x is no hex digit,
    // so that one can stay together.
    EXPECT_EQ(input.screen(1).allowedText, std::string("\x0D") + "ABCDEFGHIJKLM" + "\x03xyz");
    // Positions count from 1 and point at the length byte: the first entry fills 1-14, so the
    // second starts at 15. That leaves 0 free to mean no list.
    EXPECT_EQ(input.screen(1).fields[1].allowedAt(), 15);
    // Redefining field 1 drops its list and moves field 2's entry down.
    input.MAKEFLD(1, 1, 7, 1, 1, 5, 112, 31, 79, "", "", 0, 0, 0);
    EXPECT_EQ(input.screen(1).allowedText, "\x03xyz");
    EXPECT_EQ(input.screen(1).fields[0].allowedAt(), 0);
    EXPECT_EQ(input.screen(1).fields[1].allowedAt(), 1);
    // Fields 1 to 3; the protected field 4 is not counted.
    EXPECT_EQ(input.screen(1).editableCount, 3);
}

TEST_F(FieldDefinitions, TheAllowedListsStayBelow1024Bytes) {
    input.INPTSCRN(1, 25, "E1", 14);
    for (int f = 1; f <= 3; ++f) input.MAKEFLD(1, f, 7, f, 1, 5, 112, 31, 79, std::string(255, 'a'), "", 0, 0, 0);
    // Each of the three lists takes 255 + 1 = 256 bytes, 768 together. With 254 + 1 more the total
    // is 1023, the largest that is accepted.
    input.MAKEFLD(1, 4, 7, 4, 1, 5, 112, 31, 79, std::string(254, 'b'), "", 0, 0, 0);
    EXPECT_EQ(input.screen(1).allowedText.size(), 1023u);
    // Redefining a field first gives back its own entry.
    EXPECT_NO_THROW(input.MAKEFLD(1, 4, 7, 4, 1, 5, 112, 31, 79, std::string(254, 'c'), "", 0, 0, 0));
    // Even one character needs 2 bytes with its length byte, which would make 1025.
    EXPECT_THROW(input.MAKEFLD(1, 5, 7, 5, 1, 5, 112, 31, 79, "z", "", 0, 0, 0), KitError);
}

TEST_F(FieldDefinitions, FillCharacterPaintsTheRestOfTheField) {
    input.INPTSCRN(1, 25, "E1", 14);
    // Of the fill text _x the first character alone is used.
    input.MAKEFLD(1, 1, 7, 5, 10, 6, 112, 31, 79, "", "_x", 0, 0, 0);
    edit({"ab"}, 1, "VIEW");
    EXPECT_EQ(screen.text(5, 10, 6), "ab____") << screen.dump();
}

// Each misuse with the code it stops with.
TEST(InputKitErrors, EachMisuseRaisesItsCode) {
    struct Case {
        const char* name;
        int code;
        std::function<void(InputKit&)> misuse;
    };
    auto field = [](InputKit& in, int f, int code, int row, int col, int width, std::string allowed = "") {
        in.MAKEFLD(1, f, code, row, col, width, 112, 31, 79, allowed, "", 0, 0, 0);
    };
    // Leaves screen 1 set up but without fields, a state in which EDITFLDS itself stops with 21.
    auto setUp = [&](InputKit& in) {
        in.INITINPT(1, 1, 1, 1, 1);
        in.INPTSCRN(1, 25, "E1", 14);
    };
    // Passes as many empty strings as asked for, so a case can hand over fewer values than the
    // screen has fields.
    auto editOne = [](InputKit& in, int screen, int start, int only, size_t values) {
        std::vector<std::string> v(values);
        in.EDITFLDS(screen, v, {.field = start, .onlyField = only});
    };
    // clang-format off
    const Case cases[] = {
        {"INPTSCRN before INITINPT", 9, [](InputKit& in) { in.INPTSCRN(1, 25, "E1", 14); }},
        {"BUTTONS before INITINPT", 9, [](InputKit& in) { in.BUTTONS({"OK"}, 10, 10, 20, 31, 0, ""); }},
        {"INPTSCRN screen 0", 21, [&](InputKit& in) { setUp(in); in.INPTSCRN(0, 25, "", 14); }},
        {"INPTSCRN screen 11", 21, [&](InputKit& in) { setUp(in); in.INPTSCRN(11, 25, "", 14); }},
        {"INPTSCRN screen 12 outside a box", 21, [&](InputKit& in) { setUp(in); in.INPTSCRN(12, 25, "", 14); }},
        {"MAKEFLD on a screen not set up", 21, [&](InputKit& in) { setUp(in); in.MAKEFLD(2, 1, 7, 1, 1, 5, 1, 1, 1, "", "", 0, 0, 0); }},
        {"EDITFLDS without fields", 21, [&](InputKit& in) { setUp(in); editOne(in, 1, 1, 0, 1); }},
        {"MAKEFLD field 0", 22, [&](InputKit& in) { setUp(in); field(in, 0, 7, 1, 1, 5); }},
        {"MAKEFLD leaves a gap", 22, [&](InputKit& in) { setUp(in); field(in, 2, 7, 1, 1, 5); }},
        {"MAKEFLD field 151", 22, [&](InputKit& in) {
             setUp(in);
             // Field numbers must follow on without a gap, so the 150 that are accepted are
             // defined before number 151 is tried. They may lie on top of each other.
             for (int f = 1; f <= 150; ++f) field(in, f, 7, 1, 1, 5);
             field(in, 151, 7, 1, 1, 5);
         }},
        {"EDITFLDS startField 0", 22, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 1, 5); editOne(in, 1, 0, 0, 1); }},
        {"EDITFLDS startField past the fields", 22, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 1, 5); editOne(in, 1, 2, 0, 2); }},
        {"EDITFLDS onlyField past the fields", 22, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 1, 5); editOne(in, 1, 1, 2, 2); }},
        {"EDITFLDS with too few values", 13, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 1, 5); field(in, 2, 7, 2, 1, 5); editOne(in, 1, 1, 0, 1); }},
        {"MAKEFLD colour 0", 23, [&](InputKit& in) { setUp(in); in.MAKEFLD(1, 1, 7, 1, 1, 5, 112, 0, 79, "", "", 0, 0, 0); }},
        {"MAKEFLD code 9", 24, [&](InputKit& in) { setUp(in); field(in, 1, 9, 1, 1, 5); }},
        {"MAKEFLD code 41", 24, [&](InputKit& in) { setUp(in); field(in, 1, 41, 1, 1, 5); }},
        {"MAKEFLD text width 80", 25, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 1, 80); }},
        {"MAKEFLD date width 9", 25, [&](InputKit& in) { setUp(in); field(in, 1, 8, 1, 1, 9); }},
        {"MAKEFLD 3 decimals in width 3", 25, [&](InputKit& in) { setUp(in); field(in, 1, 3, 1, 1, 3); }},
        {"MAKEFLD column 61 width 20", 26, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 61, 20); }},
        {"MAKEFLD list of 256", 27, [&](InputKit& in) { setUp(in); field(in, 1, 7, 1, 1, 5, std::string(256, 'a')); }},
        {"MAKEFLD lists reach 1024 bytes", 28, [&](InputKit& in) {
             setUp(in);
             for (int f = 1; f <= 3; ++f) field(in, f, 7, f, 1, 5, std::string(255, 'a'));
             field(in, 4, 7, 4, 1, 5, std::string(255, 'a'));  // 4 x 256 = 1024
         }},
        {"EDITFLDS with screen length 43 on 25 rows", 29, [&](InputKit& in) {
             in.INITINPT(1, 1, 1, 1, 1);
             // A length of 43 and a field on row 30 are accepted while the screen is defined; the
             // real 25 rows come into play when EDITFLDS runs.
             in.INPTSCRN(1, 43, "E1", 14);
             field(in, 1, 7, 30, 1, 5);
             editOne(in, 1, 1, 0, 1);
         }},
        {"EDITFLDS with every field protected", 30, [&](InputKit& in) { setUp(in); field(in, 1, 107, 1, 1, 5); editOne(in, 1, 1, 0, 1); }},
        {"BUTTONS with no labels", 14, [&](InputKit& in) { setUp(in); in.BUTTONS({}, 10, 10, 20, 31, 0, ""); }},
        {"BUTTONS with 11 labels", 14, [&](InputKit& in) { setUp(in); in.BUTTONS(std::vector<std::string>(11, "A"), 10, 1, 79, 31, 0, ""); }},
        {"BUTTONS wider than their row", 12, [&](InputKit& in) { setUp(in); in.BUTTONS({"OK", "CANCEL"}, 10, 10, 15, 31, 0, ""); }},
        {"BUTTONS past column 80", 12, [&](InputKit& in) { setUp(in); in.BUTTONS({"OK"}, 10, 70, 12, 31, 0, ""); }},
        {"BUTTONS below the screen", 12, [&](InputKit& in) { setUp(in); in.BUTTONS({"OK"}, 26, 10, 12, 31, 0, ""); }},
        {"INPTBOX with type X", 24, [&](InputKit& in) {
             in.INITINPT(1, 1, 1, 1, 1);
             std::string answer;
             End exitKey = End::none;
             in.INPTBOX("", "X", 10, 10, 5, 31, 112, answer, exitKey, 0, 0);
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside vp::ui the plain name testing means vp::ui::testing, which is why GoogleTest's
        // own namespace is written with a leading :: in these tests. Each case gets a new
        // platform, window manager and kit, since some need a kit on which INITINPT has not run
        // and no case may see the screens of another.
        testing::WatchedPlatform platform;
        WindowManager wind(platform);
        wind.INITWIND(1, 1, 7, 0, 15);
        InputKit in(wind);
        try {
            c.misuse(in);
            // Reached when the misuse raises nothing. An exception other than KitError is not
            // caught here and fails the whole test.
            ADD_FAILURE() << "no error";
        } catch (const KitError& e) {
            EXPECT_EQ(e.code, c.code);
        }
    }
}

}  // namespace
}  // namespace vp::ui
