// The macro editor: its form, the letters each macro refuses, and what F1 and ESC leave on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "form_script.h"

namespace vp::test {
namespace {

constexpr int kMacroItem = 11;  // "Write and edit macro(s)"

// A valid configuration with a list, so the menu is reachable.
struct MacroEditor : ::testing::Test {
    // Call this before scripting other keys: it queues the way through the menu into the editor,
    // and the form's keys have to come after that.
    void start(const std::string& config = configText()) {
        sc.dir().write("vp.cnf", config);
        sc.dir().write("vp.lst", listEntry("Ann", "d", "1"));
        keys.menuItem(kMacroItem);
    }
    std::vector<std::string> savedLines() { return configLines(sc.dir().read("vp.cnf")); }
    // Reads the 70 columns of one field without its trailing blanks. For a blank field
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    std::string macroOnScreen(int index) {  // 0 = A
        std::string t = s.text(14 + index, 7, 70);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }

    // Must stay ahead of `keys` and `s`: members are initialised in the order of declaration, and
    // both are built from the scenario.
    Scenario sc;
    FormScript keys{sc};
    TestConsole& s = sc.screen();
};

TEST_F(MacroEditor, ShowsTheDirectionsLettersAndFields) {
    std::vector<std::string> lines = configLines();
    lines[9] = "555-1212";  // macro B
    start(joinLines(lines));
    sc.run();
    ASSERT_TRUE(sc.waiting) << s.dump();
    EXPECT_EQ(s.text(2, 3, 4), "╔═══") << s.dump();
    EXPECT_EQ(s.text(2, 29, 24), " Make and Edit Macro(s) ");
    EXPECT_EQ(s.text(4, 6, 70), "DIRECTIONS:   You make a macro on the lines below by typing any of the");
    EXPECT_EQ(s.text(6, 6, 57), "the values of the letters A through J on the lines below.");
    EXPECT_EQ(s.text(12, 6, 70), "the owner's manual, or documentation,  for  more complete  directions.");
    EXPECT_EQ(s.text(24, 29, 24), " F1=save      ESC=abort ") << s.dump();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.text(14 + i, 5, 1), std::string(1, static_cast<char>('A' + i))) << s.dump();
        EXPECT_EQ(s.attr(14 + i, 7), 112);
        // Column 76 is the last of the field, 7 + 70 - 1, so both ends are checked for the field
        // colour.
        EXPECT_EQ(s.attr(14 + i, 76), 112);
    }
    EXPECT_EQ(macroOnScreen(1), "555-1212");
    // The cursor waits on the first character of macro A.
    EXPECT_EQ(s.saveCursor().row, 14);
    EXPECT_EQ(s.saveCursor().col, 7);
}

TEST_F(MacroEditor, EachMacroRefusesItsOwnLetterAndABlank) {
    start();
    for (int i = 0; i < 10; ++i) {
        char own = static_cast<char>('A' + i);
        char other = static_cast<char>('a' + (i + 1) % 10);  // small: upper-cased before the test
        // For macro A this types "A bT|": the A and the blank are refused, b becomes B, and "BT|"
        // remains. For J the modulo wraps round to the letter a. ENTER goes on to the next field.
        keys.type(std::string{own, ' ', other, 'T', '|'}).key(key::enter);
    }
    keys.key(key::f(1));
    sc.run();
    // Two refused keys in each of ten fields make 20 clicks; a click for an accepted key would
    // raise the number.
    EXPECT_EQ(s.tones.size(), 20u) << "the own letter and the blank click";
    std::vector<std::string> lines = savedLines();
    ASSERT_EQ(lines.size(), 27u);
    for (int i = 0; i < 10; ++i) {
        std::string want{static_cast<char>('A' + (i + 1) % 10), 'T', '|'};
        EXPECT_EQ(lines[static_cast<size_t>(8 + i)], want) << "macro " << static_cast<char>('A' + i);
    }
}

TEST_F(MacroEditor, SeventyCharactersFillAFieldAndTheNextIsRefused) {
    start();
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += static_cast<char>('0' + i % 10);
    // The 71st character is refused with one click and does not push out or overwrite the 70
    // before it.
    keys.type(seventy + "9").key(key::f(1));
    sc.run();
    EXPECT_EQ(s.tones.size(), 1u);
    EXPECT_EQ(savedLines().at(8), seventy);
}

TEST_F(MacroEditor, F1WritesAllLinesWithSettingsAndCallOptionsUnchanged) {
    // The call options are a mix of 0 and 1, so a save that reset them or wrote them in another
    // order would be noticed.
    std::vector<std::string> lines = configLines(configText(" 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n"));
    lines[19] = "12345678";  // card number
    lines[21] = "9, ";       // dial prefix with its blank
    lines[9] = "555";        // macro B
    lines[10] = "  *70";     // macro C with leading blanks from a hand edit
    start(joinLines(lines));
    keys.key(key::down).type("9#").key(key::f(1));  // typing inserts at the start, it does not replace
    sc.run();
    lines[9] = "9#555";
    lines[10] = "*70";
    EXPECT_EQ(sc.dir().read("vp.cnf"), joinLines(lines)) << s.dump();
    EXPECT_EQ(sc.program.config.macros['B'], "9#555") << "restart read the file";
}

TEST_F(MacroEditor, EscLeavesTheFileByteForByteAndRestoresTheOldTexts) {
    std::vector<std::string> lines = configLines();
    lines[8] = " 555 ";  // macro A, blanks a save would trim
    lines[9] = "1-800";
    std::string before = joinLines(lines);
    start(before);
    // Changes two fields in different ways before giving up: text is inserted in A, and B is
    // emptied with Ctrl-E and typed anew. Both must be dropped.
    keys.type("77").key(key::down).key(key::ctrlE).type("3").key(key::esc);
    sc.run();
    EXPECT_EQ(sc.dir().read("vp.cnf"), before);
    // The blanks are still there in memory too, so neither the form nor the restart has trimmed
    // them.
    EXPECT_EQ(sc.program.config.macros['A'], " 555 ");
    EXPECT_EQ(sc.program.config.macros['B'], "1-800");
    // The total belongs to the main list, which shows that ESC led back there.
    EXPECT_NE(s.dump().find("Total entries: 1"), std::string::npos) << s.dump();
}

TEST_F(MacroEditor, AllEmptyMacrosWriteTenEmptyLines) {
    std::vector<std::string> lines = configLines();
    lines[12] = "5";  // macro E
    start(joinLines(lines));
    // Four steps down from A reach E, the one macro with text.
    keys.key(key::down, 4).key(key::ctrlE).key(key::f(1));
    sc.run();
    EXPECT_EQ(sc.dir().read("vp.cnf"), configText());
}

TEST_F(MacroEditor, ARefusedWriteEndsOnAProblemScreenAndKeepsTheFile) {
    start();
    // Checked at once, because with the file still writable the save would succeed and the rest
    // would test nothing.
    ASSERT_EQ(std::system(("chmod 0400 " + sc.dir().path() + "/vp.cnf").c_str()), 0);
    keys.type("1").key(key::f(1));
    sc.run();
    EXPECT_EQ(sc.status, 1) << s.dump();
    EXPECT_NE(s.dump().find("PROBLEM!  Vantaphone was not allowed to"), std::string::npos) << s.dump();
    // The refused save must not have emptied or shortened the file first.
    EXPECT_EQ(sc.dir().read("vp.cnf"), configText());
}

}  // namespace
}  // namespace vp::test
