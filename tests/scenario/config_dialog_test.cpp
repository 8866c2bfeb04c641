// The configuration dialog: its form, the defaults, the checks, and where F1 and ESC lead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "form_script.h"

namespace vp::test {
namespace {

// Screen position of each field (1-based field number).
struct Place {
    // The column is the field's first cell, and the width is the number of cells fieldText() reads
    // from there.
    int row, column, width;
};
// Slot 0 is an empty filler, so a field number indexes the table directly. Fields 1 to 6 stand to
// the right of their prompts; 7 to 12 take 50 cells on a row of their own.
constexpr Place kPlaces[13] = {{},           {3, 59, 1},   {4, 59, 6},   {5, 59, 1},   {6, 59, 8},
                               {7, 59, 1},   {8, 59, 1},   {11, 15, 50}, {13, 15, 50}, {15, 15, 50},
                               {18, 15, 50}, {20, 15, 50}, {22, 15, 50}};

// Reads the field's cells and cuts the trailing blanks. For an all-blank field find_last_not_of()
// gives npos, and npos + 1 wraps to 0, so the result is the empty string.
std::string fieldText(TestConsole& s, int field) {
    const Place& p = kPlaces[field];
    std::string t = s.text(p.row, p.column, p.width);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// True only with the cursor on the field's first cell; a cursor further along in the same field
// does not count.
bool cursorOnField(TestConsole& s, int field) {
    return s.saveCursor().row == kPlaces[field].row && s.saveCursor().col == kPlaces[field].column;
}

// The dialog opens on a first start: no configuration file at all.
struct FirstStart : ::testing::Test {
    // Must stay the first member: the two below are initialized from it, and members are built in
    // the order of declaration.
    Scenario sc;
    FormScript keys{sc};
    TestConsole& s = sc.screen();
};

// No key is scripted, so the run has to end with the program waiting in the dialog; the checks
// below read that screen.
TEST_F(FirstStart, DialogShowsTheFormWithItsDefaults) {
    sc.run();
    ASSERT_TRUE(sc.waiting) << s.dump();
    // The frame is 56 cells wide, from column 13 to column 68, which is where the two side pieces
    // below are looked for.
    EXPECT_EQ(s.text(1, 13, 56), "╔════════════════ Configure Vantaphone ════════════════╗") << s.dump();
    EXPECT_EQ(s.text(3, 15, 34), "What COM port does your modem use?");
    EXPECT_EQ(s.text(10, 15, 42), "What is your telephone credit card number?");
    EXPECT_EQ(s.text(21, 15, 45), "What numbers to ignore when dialing a number?");
    EXPECT_EQ(s.text(9, 13, 3), "╟──");
    EXPECT_EQ(s.text(16, 66, 3), "──╢");
    EXPECT_EQ(s.text(24, 29, 24), " F1=Save      ESC=Abort ") << s.dump();
    EXPECT_EQ(s.attr(3, 15), 31);

    // Indexed by field number like kPlaces, with slot 0 unused. Fields 7, 9 and 12 start empty.
    const char* shown[13] = {"",     "1", "2400", "T", "TYPE", "2", "5", "", "0-", "", "AT S7=45 M1 X4 V1 Q0 L3",
                             "ATH0", ""};
    for (int f = 1; f <= 12; ++f) {
        EXPECT_EQ(fieldText(s, f), shown[f]) << "field " << f << "\n" << s.dump();
        EXPECT_EQ(s.attr(kPlaces[f].row, kPlaces[f].column), 112) << "field " << f;
    }
    EXPECT_TRUE(cursorOnField(s, 1));
    // Showing the defaults must not create the file; that takes F1.
    EXPECT_FALSE(sc.dir().exists("vp.cnf"));
}

TEST_F(FirstStart, F1WritesTheDefaultsAndRestartsIntoTheMainScreen) {
    keys.key(key::f(1));
    sc.run();
    EXPECT_EQ(sc.dir().read("vp.cnf"), configText()) << s.dump();
    EXPECT_NE(s.dump().find("Total entries: 1"), std::string::npos) << s.dump();
    // The texts "1" and "2" of fields 1 and 5 must also have arrived as numbers after the restart.
    EXPECT_EQ(sc.program.config.settings.comPortNumber, 1);
    EXPECT_EQ(sc.program.config.settings.pauseSecondsNumber, 2);
}

TEST_F(FirstStart, EscReloadsTheListWithoutWriting) {
    keys.key(key::esc);
    sc.run();
    EXPECT_FALSE(sc.dir().exists("vp.cnf"));
    EXPECT_NE(s.dump().find("Total entries: 1"), std::string::npos) << s.dump();
    EXPECT_EQ(sc.program.list.entry(1).name.substr(0, 12), "Tamrel Works");
}

TEST_F(FirstStart, CharactersOutsideAFieldsListCannotBeTyped) {
    // Field 2 takes six digits and nothing else: the x is refused, and so is a seventh digit.
    keys.key(key::enter).type("1152x000");
    // In field 2, 1152 goes in, x clicks, 00 completes 115200, and the last 0 clicks because six
    // digits are in.
    sc.run();
    EXPECT_EQ(fieldText(s, 2), "115200") << s.dump();
    EXPECT_EQ(s.tones.size(), 2u) << "two refusals click";
}

// A configuration cut after line 12 fails to read, so the dialog opens with what was read.
std::string cutConfig(int line, const std::string& value) {
    // The line number is 1-based and counts lines of the file, not fields of the form. It must be
    // 1 to 12: 0 would index far outside the vector, and a later line would be cut off again.
    std::vector<std::string> lines = configLines();
    lines[static_cast<size_t>(line - 1)] = value;
    return joinLines(lines, 12);
}

TEST(ConfigurationChecks, TheFirstFailingCheckBeepsAndReopensOnItsField) {
    struct Case {
        const char* what;
        int line;  // of the file
        const char* value;
        int startField;
    };
    // The values come in through the file because the form would not let some of them be typed,
    // such as 2400x in field 2, which takes digits only.
    const Case cases[] = {
        {"port 0", 1, "0", 1},
        {"port not a number", 1, "x", 1},
        {"pause too large for a number", 5, "99999", 5},
        {"baud 1234", 2, "1234", 2},
        {"baud 110, slower than a modem line is offered", 2, "110", 2},
        {"baud 230400", 2, "230400", 2},
        {"baud 2400x", 2, "2400x", 2},
        {"baud blank", 2, " ", 2},
        {"dial mode blank", 4, " ", 3},
        {"viewer blank", 3, " ", 4},
        {"viewer with a dot", 3, "LIST.COM", 4},
        {"pause 0", 5, "0", 5},
        {"init blank", 6, "  ", 10},
        {"hang-up blank", 7, " ", 11},
    };
    // Each case has a scenario of its own, so the beep count and the directory start fresh.
    for (const Case& c : cases) {
        Scenario sc;
        sc.dir().write("vp.cnf", cutConfig(c.line, c.value));
        FormScript(sc).key(key::f(1));
        sc.run();
        TestConsole& s = sc.screen();
        EXPECT_EQ(s.beeps, 1) << c.what << "\n" << s.dump();
        EXPECT_TRUE(cursorOnField(s, c.startField))
            << c.what << ": cursor at " << s.saveCursor().row << "," << s.saveCursor().col << "\n"
            << s.dump();
        // The file must still be the cut one, since a refused F1 may not complete it with defaults
        // either.
        EXPECT_EQ(sc.dir().read("vp.cnf"), cutConfig(c.line, c.value)) << c.what << ": nothing written";
    }
}

TEST(ConfigurationChecks, AnEarlierCheckWins) {
    std::vector<std::string> lines = configLines();
    lines[1] = "1234";  // baud: check 2
    lines[5] = "";      // init: check 7 (empty, so the default fills it)
    lines[6] = " ";     // hang-up: check 8
    Scenario sc;
    sc.dir().write("vp.cnf", joinLines(lines, 12));
    FormScript(sc).key(key::f(1));
    sc.run();
    // Baud and hang-up are both bad here. Were hang-up checked first, the cursor would stand on
    // field 11.
    EXPECT_TRUE(cursorOnField(sc.screen(), 2)) << sc.screen().dump();
}

TEST(ConfigurationChecks, ClearingTheInitStringStopsOnField10) {
    Scenario sc;
    // Nine ENTERs lead from field 1 to field 10, and Ctrl-E empties it. An empty init line in the
    // file gets the default, but a field emptied in the form is refused.
    FormScript(sc).key(key::enter, 9).key(key::ctrlE).key(key::f(1));
    sc.run();
    EXPECT_EQ(sc.screen().beeps, 1);
    EXPECT_TRUE(cursorOnField(sc.screen(), 10)) << sc.screen().dump();
    EXPECT_FALSE(sc.dir().exists("vp.cnf"));
}

// Any speed the line is offered at is shown whole and saved as it stands.
TEST(ConfigurationChecks, EverySpeedOfTheLineIsShownWholeAndTaken) {
    for (const char* speed : {"300", "600", "4800", "19200", "38400", "57600", "115200"}) {
        Scenario sc;
        sc.dir().write("vp.cnf", cutConfig(2, speed));
        FormScript(sc).key(key::f(1));
        sc.run();
        EXPECT_EQ(sc.screen().beeps, 0) << speed << "\n" << sc.screen().dump();
        // The file went in with 12 lines and must come out whole: the lines that were cut off are
        // written with their defaults.
        std::vector<std::string> want = configLines();
        want[1] = speed;
        EXPECT_EQ(sc.dir().read("vp.cnf"), joinLines(want)) << speed;
    }
    // A run without F1 leaves the form on the screen, so the six digits can be read in the field.
    Scenario sc;
    sc.dir().write("vp.cnf", cutConfig(2, "115200"));
    sc.run();
    EXPECT_EQ(fieldText(sc.screen(), 2), "115200") << sc.screen().dump();
}

// A refused speed says which ones there are, below the dialog, until the speed is right.
TEST(ConfigurationChecks, ARefusedSpeedNamesTheSpeedsOfTheLine) {
    const std::string told = " The speed must be one of 300 600 1200 2400 4800 9600 19200 38400 57600 115200. ";
    Scenario sc;
    sc.dir().write("vp.cnf", cutConfig(2, "1234"));
    FormScript form(sc);
    form.key(key::f(1));
    sc.platform.patience = 1;
    sc.run();
    EXPECT_EQ(sc.screen().text(25, 1, static_cast<int>(told.size())), told) << sc.screen().dump();
    EXPECT_EQ(sc.screen().attr(25, 2), 79);

    // Two values are bad, so the dialog is still open after the speed is corrected: the first F1
    // stops on field 2, the second on field 10. That leaves row 25 to be seen without the message.
    Scenario fixed;
    std::vector<std::string> lines = configLines();
    lines[1] = "1234";
    lines[5] = " ";  // init: refused by a later check
    fixed.dir().write("vp.cnf", joinLines(lines, 12));
    FormScript(fixed).key(key::f(1)).type("57600").key(key::f(1));
    fixed.run();
    EXPECT_EQ(fixed.screen().text(25, 1, 20), "                    ") << "the speed is right now\n"
                                                                      << fixed.screen().dump();
    EXPECT_TRUE(cursorOnField(fixed.screen(), 10)) << fixed.screen().dump();
}

TEST(ConfigurationChecks, CorrectingTheRefusedFieldSaves) {
    Scenario sc;
    sc.dir().write("vp.cnf", cutConfig(2, "1234"));
    // The refusal leaves the cursor on field 2, so 9600 needs no ENTER before it, and its first
    // digit replaces the refused 1234.
    FormScript(sc).key(key::f(1)).type("9600").key(key::f(1));
    sc.run();
    std::vector<std::string> want = configLines();
    want[1] = "9600";
    EXPECT_EQ(sc.dir().read("vp.cnf"), joinLines(want)) << sc.screen().dump();
}

// The configuration is whole, so the program starts on the main screen and the dialog is opened
// from the menu. F6 writes the settings held in memory, so a 1234 left behind by the refused F1
// would show up in the file.
TEST(ConfigurationChecks, EscAfterARefusalDropsTheRefusedTexts) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.dir().write("vp.lst", listEntry("Ann", "d", "1"));
    // A refused speed, ESC, then F6 on the main screen rewrites the file.
    FormScript(sc).menuItem(9).key(key::enter).type("1234").key(key::f(1)).key(key::esc).key(key::f(6));
    sc.run();
    EXPECT_EQ(sc.program.config.settings.baudRate, "2400") << "ESC gives back the settings the dialog opened with";
    std::vector<std::string> lines = configLines(sc.dir().read("vp.cnf"));
    // Stops the test here if the file is short, as the lines below are read by index.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[1], "2400") << "the refused text never reaches the file";
    EXPECT_EQ(lines[25], " 1 ");
    EXPECT_NE(sc.screen().dump().find("Total entries: 1"), std::string::npos) << sc.screen().dump();
}

// Fields typed into (ENTER moves on; the first key replaces the field's text), then F1.
std::string savedAfterTyping(int field, const std::string& text, int line) {
    // With no file in the directory the dialog opens by itself, on field 1, so field 10 is reached
    // with nine ENTERs.
    Scenario sc;
    FormScript(sc).key(key::enter, field - 1).type(text).key(key::f(1));
    sc.run();
    std::vector<std::string> lines = configLines(sc.dir().read("vp.cnf"));
    // A missing or short file gives a text that matches no expected value and shows up in the
    // failure message; it also keeps the index below in range.
    if (lines.size() != 27) return "(file of " + std::to_string(lines.size()) + " lines)";
    return lines[static_cast<size_t>(line - 1)];
}

TEST(ConfigurationSave, InitAndHangUpAreUpperCasedAndOnlyAFinalCaretMGoes) {
    struct Case {
        int field, line;
        const char* typed;
        const char* saved;
    };
    // A closing ^M goes, in either case, when it is the only one: ATZ^M is saved as ATZ. With a
    // second ^M in the text both stay, as in AT^MZ^M and ATZ^M^M, and a lone ^ at the end stays
    // too.
    const Case cases[] = {
        {11, 7, "ath0", "ATH0"},       {10, 6, "at&f x4", "AT&F X4"}, {10, 6, "ATZ^M", "ATZ"}, {10, 6, "atz^m", "ATZ"},
        {10, 6, "AT^MZ^M", "AT^MZ^M"}, {10, 6, "ATZ^M^M", "ATZ^M^M"}, {10, 6, "ATZ^", "ATZ^"}, {9, 22, "9,", "9,"},
        {4, 3, "list", "list"},  // the viewer is upper-cased only when the file is read
    };
    for (const Case& c : cases) EXPECT_EQ(savedAfterTyping(c.field, c.typed, c.line), c.saved) << c.typed;
}

TEST(ConfigurationSave, MenuItemOpensTheDialogAndF1SavesTrimmedValuesKeepingTheRest) {
    // These lines, and macro A below, must come back from the save exactly as they went in.
    std::vector<std::string> lines = configLines(configText(" 1 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n"));
    lines[8] = "5551234";  // macro A
    lines[21] = "9, ";     // dial prefix, a trailing blank from a hand edit
    Scenario sc;
    sc.dir().write("vp.cnf", joinLines(lines));
    FormScript(sc).menuItem(9).key(key::f(1));
    sc.run();
    // The blank after the prefix is the one difference expected between the file before and after
    // the save.
    lines[21] = "9,";
    EXPECT_EQ(sc.dir().read("vp.cnf"), joinLines(lines)) << sc.screen().dump();
    EXPECT_EQ(sc.program.config.settings.dialPrefix, "9,") << "restart read the file again";
}

TEST(ConfigurationSave, AFailedWriteEndsOnTheDirectoryScreen) {
    Scenario sc;
    // A directory where the file should be: the read fails, and so does the write.
    ASSERT_EQ(std::system(("mkdir " + sc.dir().path() + "/vp.cnf").c_str()), 0);
    // The dialog opens because the read failed, and F1 then tries the write. A directory in the
    // way stops even root, so this needs no child process.
    FormScript(sc).key(key::f(1));
    sc.run();
    EXPECT_EQ(sc.status, 1) << sc.screen().dump();
    EXPECT_NE(sc.screen().dump().find("PROBLEM!  You are either in the wrong"), std::string::npos)
        << sc.screen().dump();
}

}  // namespace
}  // namespace vp::test
