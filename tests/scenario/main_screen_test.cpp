// The main list screen: layout, the info line, marks, the call options and the menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "form_script.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen_rows.h"

namespace vp::test {
namespace {

// The files are written in SetUp, before the program runs, so a test can still replace vp.cnf or
// vp.lst in its own body ahead of sc.run().
struct MainScreen : ::testing::Test {
    Scenario sc;
    void SetUp() override {
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", threeEntries());
    }
    TestConsole& s() { return sc.screen(); }
    std::string info() { return s().text(25); }
    // Builds the expected info line: the description padded or cut to 60 columns, a ten-column
    // separator and label, then the count from column 71, padded to 80. The padding is done in
    // CP437, where a character is one byte; resize() on UTF-8 would count the bytes of the line
    // character and come out short. The conversion therefore comes last.
    static std::string infoFor(const std::string& description, const std::string& calls) {
        std::string d = description;
        d.resize(60, ' ');
        std::string line = d + cp437(" │ Calls: ") + calls;
        line.resize(80, ' ');
        return utf8FromCp437(line);
    }
};

TEST_F(MainScreen, LayoutNamesColoursAndInfoLine) {
    sc.run();
    ASSERT_TRUE(sc.waiting) << s().dump();
    EXPECT_TRUE(showsRows(s(), 9, 2,
                          {"╔══════════════════════════════════════╗", "║   ENTER=dial  F1=options  F3=done    ║",
                           "╠═╡ F5=narrow search      TAB=toggle ╞═╣"}));
    EXPECT_EQ(s().attr(11, 4), 0x1F);
    EXPECT_EQ(s().text(22, 13, 18), " Total entries: 3 ");
    EXPECT_EQ(s().text(12, 4, 10), "Ann Archer");
    EXPECT_EQ(s().text(14, 4, 7), "Cy Cole");
    // Screen attributes are background times 16 plus foreground: 126 is 7 * 16 + 14, yellow on
    // white, and 113 is 7 * 16 + 1, blue on white. Off the bar the background is 1, which gives 30
    // and 31.
    EXPECT_EQ(s().attr(12, 4), 126) << "hot letter on the bar: yellow on white";
    EXPECT_EQ(s().attr(12, 5), 113) << "the bar: blue on white";
    EXPECT_EQ(s().attr(13, 4), 30) << "hot letter: yellow on blue";
    EXPECT_EQ(s().attr(13, 5), 31);
    EXPECT_EQ(s().attr(23, 4), 7) << "shadow below";
    EXPECT_EQ(s().attr(15, 42), 7) << "shadow to the right";
    EXPECT_EQ(info(), infoFor("Accountant", "3"));
    EXPECT_EQ(s().attr(25, 1), 31);
}

TEST_F(MainScreen, CallOptionsPanel) {
    sc.dir().write("vp.cnf", configText(" 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n"));  // dial prefix on
    sc.run();
    EXPECT_EQ(s().text(9, 49, 29), "┌───────────────────────────┐") << s().dump();
    EXPECT_EQ(s().text(10, 51, 25), "Option         Use?   Key");
    EXPECT_EQ(s().attr(10, 51), 30);
    EXPECT_EQ(s().text(11, 49, 29), "╞═══════════════════════════╡");
    EXPECT_EQ(s().text(12, 51, 25), "Redial:         No    F6 ");
    EXPECT_EQ(s().text(16, 51, 25), "Dial Prefix:   Yes    F10");
    EXPECT_EQ(s().attr(12, 51), 31);
    EXPECT_EQ(s().text(17, 49, 29), "└───────────────────────────┘");
}

TEST_F(MainScreen, TabSwitchesTheInfoLineAlsoAcrossRestarts) {
    s().pressAt(1, key::tab);
    s().pressAt(2, key::down);
    sc.run();
    std::string numbers = "555-0102";
    // In this mode the number has the row to itself, so the rest must be blank, with no
    // description or call count left over.
    numbers.resize(80, ' ');
    EXPECT_EQ(info(), numbers) << s().dump();
    EXPECT_EQ(sc.program.core.showNumbers, 1);
}

// Checks each switch in two places, the file and the panel, so a key wired to the wrong line or
// the wrong row is caught.
TEST_F(MainScreen, FunctionKeysSwitchOptionsAndRewriteTheFile) {
    struct Case {
        int key;
        int line;  // 1-based line of vp.cnf that changes
        int row;   // panel row
    };
    // The panel rows follow the key numbers but the file lines do not: F6 and F7 are the last two
    // lines, F8 to F10 the three before them.
    const Case cases[] = {{6, 26, 12}, {7, 27, 13}, {8, 23, 14}, {9, 24, 15}, {10, 25, 16}};
    for (const Case& c : cases) {
        Scenario one;
        one.dir().write("vp.cnf", configText());
        one.dir().write("vp.lst", threeEntries());
        one.screen().pressAt(1, key::f(c.key));
        one.run();
        std::string file = one.dir().read("vp.cnf");
        std::string expected = configText();
        // Line c.line becomes " 1 ".
        size_t pos = 0;
        for (int i = 1; i < c.line; ++i) pos = expected.find("\r\n", pos) + 2;
        // Three characters take the place of three, so the line end and the lines after it stay
        // where they were.
        expected.replace(pos, 3, " 1 ");
        EXPECT_EQ(file, expected) << "F" << c.key;
        // Column 66 is where the "Use?" value starts: the row's text begins at 51 and the value 15
        // characters later.
        EXPECT_EQ(one.screen().text(c.row, 66, 3), "Yes") << "F" << c.key << "\n" << one.screen().dump();
    }
    // F9 twice gives the file back its earlier value.
    s().pressAt(1, key::f(9));
    s().pressAt(2, key::f(9));
    sc.run();
    EXPECT_EQ(sc.dir().read("vp.cnf"), configText());
}

// '+' marks an entry and also moves the bar down, so a single Down from Bob reaches Cy and leaves
// Bob unmarked between two marked entries.
TEST_F(MainScreen, MarksStayAcrossARestartWhileTheListKeepsItsLength) {
    s().pressAt(1, '+');  // marks Ann, moves to Bob
    s().pressAt(2, key::down);
    s().pressAt(3, '+');  // marks Cy
    s().pressAt(4, key::f1);
    s().pressAt(5, key::esc);
    sc.run();
    // Character 16 in column 3, just left of the name, is the mark.
    EXPECT_EQ(s().at(12, 3).ch, 16) << s().dump();
    EXPECT_EQ(s().at(13, 3).ch, ' ');
    EXPECT_EQ(s().at(14, 3).ch, 16);
}

// The Down in the menu moves its bar to the second item before ESC. The second F1 must open on the
// first item again, so the menu keeps no position while the list does.
TEST_F(MainScreen, MenuOpensOnItemOneAndEscReturnsToTheSameEntry) {
    s().pressAt(1, key::down);
    s().pressAt(2, key::f1);
    s().pressAt(3, key::down);
    s().pressAt(4, key::esc);
    s().pressAt(5, key::f1);
    sc.run();
    EXPECT_EQ(s().text(10, 52, 23), "ENTER=pick     ESC=back") << s().dump();
    EXPECT_EQ(s().text(12, 51, 24), "Add to Vantaphone's list");
    EXPECT_EQ(s().attr(12, 52), 113) << "the menu opens on its first item";
    EXPECT_EQ(s().text(22, 51, 23), "Write and edit macro(s)");
    // The backdrop must cover the full row: character 176 in attribute 127 from the first column
    // to the last.
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(s().at(25, col), (Cell{176, 127})) << "the info line is gone";
    // Entries count from 1, so 2 is Bob, who was highlighted when the menu opened.
    EXPECT_EQ(sc.program.core.savedEntry, 2);
}

TEST_F(MainScreen, EscFromTheMenuRepaintsTheBackdropAndTheInfoLine) {
    s().pressAt(1, key::down);
    s().pressAt(2, key::f1);
    s().pressAt(3, key::esc);
    sc.run();
    // This cell lies among the menu's rows, 12 to 22, and below the options panel, which ends at
    // row 17. A menu that was not cleared away would still show here.
    EXPECT_EQ(s().at(20, 60), (Cell{176, 127})) << s().dump();
    EXPECT_EQ(s().attr(13, 5), 113) << "Bob is highlighted again";
    EXPECT_EQ(info(), infoFor("Bakery", "0"));
}

TEST(MainScreenKeys, F1AndShiftTabOpenTheMenuWhileF2AndF4OnlyClick) {
    struct Case {
        const char* what;
        int key;
        bool opensMenu;
    };
    const Case cases[] = {
        {"F1", key::f1, true},
        {"Shift-TAB", key::shiftTab, true},
        {"F2", key::f(2), false},
        {"F4", key::f(4), false},
    };
    for (const Case& c : cases) {
        Scenario sc;
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", threeEntries());
        sc.screen().pressAt(1, c.key);
        sc.run();
        TestConsole& s = sc.screen();
        // The menu is recognised by its key help in row 10.
        bool menuOpen = s.text(10, 52, 23) == "ENTER=pick     ESC=back";
        EXPECT_EQ(menuOpen, c.opensMenu) << c.what << "\n" << s.dump();
        // A click and an open menu exclude each other, so both keys that open it must be silent.
        EXPECT_EQ(s.tones.empty(), c.opensMenu) << c.what << ": a refused key clicks";
        EXPECT_EQ(s.text(12, 4, 10), "Ann Archer") << c.what;
    }
}

// A restart (the macro editor left with ESC) reads the list anew but keeps the highlight,
// unless the list on disk has meanwhile become shorter than its position.
TEST(MainScreenRestart, KeepsTheHighlightedEntryWhileItExists) {
    struct Case {
        const char* what;
        std::string listOnDisk;  // written while the menu is open
        int cursor;
        int barScreenRow;
    };
    const Case cases[] = {
        {"same list", threeEntries(), 3, 14},
        {"shorter list", listEntry("Ann Archer", "Accountant", "555-0101"), 1, 12},
    };
    for (const Case& c : cases) {
        Scenario sc;
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", threeEntries());
        bool written = false;
        // Swaps the list on disk while the program runs, once the clock has reached 4. The ticker
        // is called repeatedly, and the flag limits it to one write.
        sc.platform.port().ticker = [&](double now, TestSerialPort&) {
            if (now < 4 || written) return;
            written = true;
            sc.dir().write("vp.lst", c.listOnDisk);
        };
        // Two steps down put the bar on the third entry; leaving the macro editor with ESC then
        // causes the restart.
        FormScript(sc).key(key::down, 2).menuItem(11).key(key::esc);
        sc.run();
        TestConsole& s = sc.screen();
        // Without the write the program would just read its own list again, and the first case
        // would pass without testing the swap.
        ASSERT_TRUE(written) << c.what;
        // Position 3 does not exist in a list of one, so the bar goes to entry 1. The first entry
        // is in row 12, which makes entry 3 row 14.
        EXPECT_EQ(sc.program.core.listCursor, c.cursor) << c.what << "\n" << s.dump();
        EXPECT_EQ(s.attr(c.barScreenRow, 5), 113) << c.what << ": the bar\n" << s.dump();
    }
}

TEST_F(MainScreen, F3EndsWithTheTerminalRestored) {
    s().pressAt(1, key::f(3));
    sc.run();
    EXPECT_EQ(sc.status, 0);
    EXPECT_TRUE(s().closed);
    // A normal end does not keep the last screen, unlike the problem screens, which leave their
    // message standing.
    EXPECT_FALSE(s().keptScreen);
}

// The menu opens for a list of a single entry whose name begins with the twelve characters of the
// sample name. More text after them still counts, one letter less does not, and neither does a
// second entry.
TEST(SampleList, OpensTheMenuByItselfOnlyOnce) {
    struct Case {
        std::string list;
        bool opensMenu;
    };
    const Case cases[] = {
        {"", true},  // empty file: the sample entry
        {listEntry("Tamrel Works Ltd", "x", "1"), true},
        {listEntry("Tamrel Work", "x", "1"), false},
        {listEntry("Tamrel Works", "x", "1") + listEntry("Other", "y", "2"), false},
    };
    for (const Case& c : cases) {
        Scenario sc;
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", c.list);
        sc.run();
        bool menuOpen = sc.screen().text(10, 52, 23) == "ENTER=pick     ESC=back";
        EXPECT_EQ(menuOpen, c.opensMenu) << c.list << "\n" << sc.screen().dump();
        // The flag is used up when the menu opens by itself and stays set otherwise.
        EXPECT_EQ(sc.program.core.sampleMenuPending, !c.opensMenu) << c.list;
        EXPECT_EQ(sc.screen().text(12, 4, 12), c.list.empty() ? "Tamrel Works" : c.list.substr(0, 12));
        EXPECT_FALSE(sc.dir().read("vp.lst") != c.list) << "the sample list is never written by itself";
    }
}

// Only the start of a name counts: "c" finds "cY" and passes over "bob Cole". Where two names
// match, as for "bo", the upper one wins. "cyn" is longer than "cY" and so matches nothing.
TEST(NarrowSearch, FindsTheFirstEntryByItsFirstLettersInAnyCase) {
    struct Case {
        const char* typed;
        int expected;  // listCursor after the search; 0: unchanged and a beep
    };
    const Case cases[] = {{"bo", 2}, {"BOB B", 2}, {"c", 4}, {"cyn", 0}, {"Bobby", 0}, {"", 0}};
    for (const Case& c : cases) {
        Scenario sc;
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", listEntry("Ann", "a", "1") + listEntry("BOB BAKER", "b", "2") +
                                     listEntry("bob Cole", "c", "3") + listEntry("cY", "d", "4"));
        sc.screen().pressAt(1, key::f(5));
        sc.screen().typeAt(2, c.typed);
        sc.screen().pressAt(3, key::enter);
        sc.run();
        // The bar starts on entry 1 and stays there when nothing is found.
        int want = c.expected ? c.expected : 1;
        EXPECT_EQ(sc.program.core.listCursor, want) << c.typed << "\n" << sc.screen().dump();
        // The condition is grouped as (nothing found and text typed) ? 1 : 0, so an empty search
        // moves nothing and makes no sound.
        EXPECT_EQ(sc.screen().beeps, c.expected == 0 && *c.typed ? 1 : 0) << c.typed;
        EXPECT_EQ(sc.screen().text(20, 4, 36), std::string(36, ' ')) << "the prompt is blanked\n" << sc.screen().dump();
        // The text is kept as typed, capitals included, even after a search that found nothing.
        EXPECT_EQ(sc.program.core.searchText, c.typed);
    }
}

// The text of the last search is offered again: F5 and ENTER find the first match from the top.
TEST(NarrowSearch, F5AndEnterRepeatsThePreviousSearchFromTheTop) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.dir().write("vp.lst",
                   listEntry("Ann", "a", "1") + listEntry("BOB BAKER", "b", "2") + listEntry("bob Cole", "c", "3"));
    TestConsole& s = sc.screen();
    s.pressAt(1, key::f(5));
    s.typeAt(2, "bo");
    s.pressAt(3, key::enter);
    s.pressAt(4, key::down);  // onto "bob Cole", which matches too
    s.pressAt(5, key::f(5));
    // ENTER on the offered "bo" starts from the top: the bar goes from entry 3 back to 2. A search
    // that went on from the bar would stay on 3 or find nothing.
    s.pressAt(6, key::enter);
    // Opens the prompt a third time and leaves it open, so that the checks below can see it with
    // its text.
    s.pressAt(7, key::f(5));
    sc.run();
    EXPECT_EQ(sc.program.core.listCursor, 2) << s.dump();
    EXPECT_EQ(s.text(20, 4, 36), "  Type the letters to search for:   ") << s.dump();
    // 79 is 4 * 16 + 15, white on red.
    EXPECT_EQ(s.attr(20, 4), 79);
    EXPECT_EQ(s.text(21, 4, 3), "bo ") << "the previous text is offered";
}

}  // namespace
}  // namespace vp::test

namespace vp::test {
namespace {

TEST(ProblemScreens, ARefusedConfigurationWriteShowsHowToAllowIt) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.dir().write("work.lst", listEntry("Ann", "a", "1") + listEntry("Bob", "b", "2"));
    // Read permission is left, so the program can start from the file and fails when F6 makes it
    // write the changed option.
    ASSERT_EQ(::chmod((sc.dir().path() + "/vp.cnf").c_str(), 0400), 0);
    sc.screen().pressAt(1, key::f(6));
    // Names the list without its extension: the entries were written to work.lst, and there is no
    // vp.lst here.
    sc.run("work");
    TestConsole& s = sc.screen();
    EXPECT_EQ(sc.status, 1) << s.dump();
    EXPECT_EQ(s.text(9, 16, 3), "╔══") << s.dump();
    EXPECT_NE(s.text(9, 16, 49).find("═ Vantaphone ═"), std::string::npos);
    EXPECT_NE(s.text(11, 17, 47).find("PROBLEM!  Vantaphone was not allowed to"), std::string::npos) << s.dump();
    // The screen gives the command with the name of the file that was refused.
    EXPECT_NE(s.text(15, 17, 47).find("chmod u+w vp.cnf"), std::string::npos) << s.dump();
    EXPECT_EQ(s.attr(11, 17), 79);
    // The message has to remain readable after the program has ended, so the screen is kept.
    EXPECT_TRUE(s.keptScreen);
    EXPECT_EQ(sc.dir().read("vp.cnf"), configText()) << "the refused file is untouched";
}

}  // namespace
}  // namespace vp::test
