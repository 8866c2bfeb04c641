// Loading another list file and making a new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_scenario.h"

namespace vp::test {
namespace {

// Drives the program's load and create menu items with scripted keys, then checks the screen text,
// the current list name, the beeps and the files left on disk. The fixture builds on ListScenario,
// whose constructor writes the configuration and vp.lst before the fixture adds its own files. A
// test scripts its keys first, then calls run(), which plays them, and reads the results
// afterwards. Tests that loop over cases or need other files build their own scenario, so that
// neither files nor keys carry over.
const std::string alphaList = listEntry("Alpha One", "a", "1") + listEntry("Alpha Two", "b", "2");

struct ListFiles : ::testing::Test, ListScenario {
    ListFiles() {
        sc.dir().write("alpha.lst", alphaList);
        // Counts as a list file despite its capital extension: with alpha.lst and vp.lst it makes
        // the three files the window is sized for.
        sc.dir().write("beta.LST", listEntry("Beta", "b", "3"));
    }
    const std::string& listName() const { return sc.program.core.currentListName; }
};

// The bottom border stays on row 22 and the window grows upwards: three files and two borders make
// 5 rows, so the top is row 22 - 5 + 1 = 18.
TEST_F(ListFiles, ThreeFilesGiveAFiveRowWindowEndingOnRow22) {
    keys.menu('l');
    sc.run();
    EXPECT_EQ(s().text(18, 49, 29), "╔═╡ ENTER=pick   ESC=back ╞═╗") << s().dump();
    // Eight columns are read, so ALPHA.LST is compared without its final T.
    EXPECT_EQ(s().text(19, 51, 8), "ALPHA.LS");
    EXPECT_EQ(s().text(21, 51, 6), "VP.LST");
    EXPECT_EQ(s().text(22, 49, 29), "╚═══════════════════════════╝");
    EXPECT_EQ(s().text(19, 77, 1), "║") << "no scroll bars";
}

// Twelve files written here and the vp.lst of ListScenario make thirteen, one more than rows 10 to
// 21 can hold. L101 to L112 fill them, VP.LST is left below, and column 77 carries arrows where a
// shorter window has its border.
TEST(LoadManyFiles, ThirteenFilesGiveTwelveRowsWithScrollBars) {
    ListScenario one;
    for (int i = 1; i <= 12; ++i) one.sc.dir().write('l' + std::to_string(100 + i) + ".lst", "");
    one.keys.menu('l');
    one.sc.run();
    EXPECT_EQ(one.s().text(9, 49, 3), "╔═╡") << one.s().dump();
    EXPECT_EQ(one.s().text(10, 51, 8), "L101.LST");
    EXPECT_EQ(one.s().text(21, 51, 8), "L112.LST");
    EXPECT_EQ(one.s().text(22, 49, 1), "╚");
    EXPECT_EQ(one.s().text(10, 77, 1), "↑");
    EXPECT_EQ(one.s().text(21, 77, 1), "↓");
}

// The files come in name order whatever order the directory keeps; a name with letters
// code page 437 lacks shows their plain forms, and picking it loads that file.
TEST(LoadListOrder, NameOrderAndNearestLetters) {
    ListScenario one;
    one.sc.dir().write("zed.lst", "");
    // The literal is split before the D because a hex escape takes in the hex digits that follow
    // it: \x93D would be read as one escape.
    one.sc.dir().write(
        "\xc5\x81\xc3\x93"
        "D\xc5\xb9.lst",
        listEntry("Krakow Office", "k", "4"));
    one.sc.dir().write("mid.lst", "");
    one.sc.dir().write("abc.lst", "");
    // END reaches this name because its first byte, 0xC5, sorts after the z of zed.lst. The order
    // follows the stored name, not the plain letters shown, by which LODZ would come before MID.
    one.keys.menu('l').press(key::end).press(key::enter);
    one.sc.run();
    EXPECT_EQ(one.s().text(12, 4, 13), "Krakow Office") << one.s().dump();
    // The pick closed the window of the first run, so a second scenario with the same file names
    // stops while it is open.
    ListScenario two;
    two.sc.dir().write("zed.lst", "");
    two.sc.dir().write(
        "\xc5\x81\xc3\x93"
        "D\xc5\xb9.lst",
        "");
    two.sc.dir().write("mid.lst", "");
    two.sc.dir().write("abc.lst", "");
    two.keys.menu('l');
    two.sc.run();
    const char* expected[] = {"ABC.LST ", "MID.LST ", "VP.LST  ", "ZED.LST ", "LODZ.LST"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(two.s().text(17 + i, 51, 8), expected[i]) << two.s().dump();
}

// The + marks an entry of vp.lst before the load, and column 3 must be blank afterwards. ENTER
// takes the first file offered, ALPHA.LST.
TEST_F(ListFiles, PickingAFileLoadsItFromItsFirstEntryWithoutMarks) {
    keys.press('+').menu('l').press(key::enter);
    sc.run();
    EXPECT_EQ(listName(), "ALPHA");
    EXPECT_EQ(s().text(12, 4, 9), "Alpha One") << s().dump();
    EXPECT_EQ(s().attr(12, 5), 113);
    EXPECT_EQ(s().at(12, 3).ch, ' ') << "no marks";
    EXPECT_EQ(sc.program.core.listCursor, 1);
}

TEST_F(ListFiles, EscAtTheFileListKeepsTheList) {
    keys.menu('l').press(key::esc);
    sc.run();
    EXPECT_EQ(listName(), "vp");
    EXPECT_EQ(s().text(12, 4, 10), "Ann Archer") << s().dump();
}

// Names no list name leads back to: too wide for the window, a base over 8, a second dot.
struct UnloadableFiles : ListFiles {
    UnloadableFiles() {
        for (const char* name : {"averyverylongfilenamethatwontfit.lst", "longnamex.lst", "a.b.lst"})
            sc.dir().write(name, listEntry("Other", "o", "9"));
    }
};

TEST_F(UnloadableFiles, AreNotOfferedSoTheWindowHoldsTheOtherThree) {
    keys.menu('l');
    sc.run();
    EXPECT_EQ(s().text(18, 49, 29), "╔═╡ ENTER=pick   ESC=back ╞═╗") << s().dump();
}

TEST_F(UnloadableFiles, TheLastFileOfferedIsTheLastLoadableOne) {
    keys.menu('l').press(key::end).press(key::enter);
    sc.run();
    // The capitals prove that vp.lst was picked: a list left alone would still be called vp, with
    // the same first entry.
    EXPECT_EQ(listName(), "VP") << s().dump();
    EXPECT_EQ(s().text(12, 4, 10), "Ann Archer") << s().dump();
}

// Uses a bare Scenario because ListScenario would write vp.lst, and then there would be a file to
// offer.
TEST(LoadNoFiles, BeepsAndRestarts) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    KeyScript keys{sc.screen()};
    keys.press(key::esc).menu('l');
    sc.run();
    EXPECT_EQ(sc.screen().beeps, 1);
    EXPECT_EQ(sc.screen().text(12, 4, 12), "Tamrel Works") << sc.screen().dump();
}

// A list another program makes while the main screen waits is found under the name as the
// program forms it: what the directory held at the start is not kept past a wait.
TEST(LoadListMadeMeanwhile, IsFoundWhateverItsCase) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    // The ticker runs repeatedly as time passes; the exists() check keeps it to one write.
    sc.platform.port().ticker = [&sc](double now, TestSerialPort&) {
        if (now > 2.5 && !sc.dir().exists("friends.lst"))
            sc.dir().write("friends.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
    };
    KeyScript keys{sc.screen()};
    keys.press(key::esc);  // the menu that opens by itself over the sample list
    keys.time = 3;         // the file is there from 2.5 on
    keys.menu('l').press(key::enter);
    // The list is called FRIENDS from the start, so the name alone would not prove the load. Ann
    // Archer on row 12 does, since the sample list starts with Tamrel Works.
    sc.run("FRIENDS");
    EXPECT_EQ(sc.program.core.currentListName, "FRIENDS");
    EXPECT_EQ(sc.screen().text(12, 4, 10), "Ann Archer") << sc.screen().dump();
}

TEST_F(ListFiles, TheNamePromptAsksForTheNewName) {
    keys.menu('m');
    sc.run();
    EXPECT_EQ(s().text(9, 49, 29), "╔══════ Create a list ══════╗") << s().dump();
    EXPECT_EQ(s().text(10, 51, 24), "Type the name of the NEW");
    EXPECT_EQ(s().text(13, 51, 26), "(.LST).  Then press ENTER.");
    EXPECT_EQ(s().attr(14, 59), 31);
}

// A name is put in capitals, held to eight characters and cut at the dot. A refused one costs a
// beep; the prompt then stays for the next text in typed, unless the name began with a dot. An
// empty or blank name leaves vp in place without a beep.
TEST(MakeList, TypedNamesBecomeTheListName) {
    struct Case {
        std::vector<std::string> typed;  // each followed by ENTER
        std::string name;
        int beeps;
    };
    // clang-format off
    const Case cases[] = {
        {{"friends"}, "FRIENDS", 0},
        {{"abcdef.lst"}, "ABCDEF", 0},  // the field holds "ABCDEF.L"
        {{"a*b", "c"}, "C", 1},  // asked again; the first key typed clears the field
        {{"ab?", "d"}, "D", 1},
        {{"a/b", "e"}, "E", 1},
        {{"../x"}, "vp", 1},  // a dot first: back to the main screen
        {{".abc"}, "vp", 1},
        {{".."}, "vp", 1},
        {{"a\x1e" "b"}, "AB", 0},  // a control character (Ctrl-^) is no text: refused as it is typed
        {{""}, "vp", 0},
        {{"   "}, "vp", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        ListScenario one;
        one.keys.menu('m');
        for (const std::string& text : c.typed) one.keys.type(text).press(key::enter);
        one.sc.run();
        std::string label = c.typed.front();
        EXPECT_EQ(one.sc.program.core.currentListName, c.name) << label << "\n" << one.s().dump();
        EXPECT_EQ(one.s().beeps, c.beeps) << label;
        if (c.name != "vp") {
            EXPECT_EQ(one.s().text(12, 4, 12), "Tamrel Works") << label << "\n" << one.s().dump();
            EXPECT_FALSE(one.sc.dir().exists(c.name + ".LST")) << "nothing is written until a save";
        }
    }
}

// The dot and what follows it are dropped, while the refused * stays: ab*d.xy comes back as AB*D
// and four blanks.
TEST_F(ListFiles, ARefusedNameIsOfferedAgainAsItStands) {
    keys.menu('m').type("ab*d.xy").press(key::enter);
    sc.run();
    EXPECT_EQ(s().text(14, 59, 8), "AB*D    ") << s().dump();
    EXPECT_EQ(s().beeps, 1);
}

TEST_F(ListFiles, EscAtTheNamePromptKeepsTheList) {
    keys.menu('m').type("new").press(key::esc);
    sc.run();
    EXPECT_EQ(listName(), "vp");
    EXPECT_EQ(s().text(12, 4, 10), "Ann Archer") << s().dump();
}

TEST_F(ListFiles, AnExistingNameShowsTheCaution) {
    keys.menu('m').type("alpha").press(key::enter);
    sc.run();
    EXPECT_EQ(s().text(10, 50, 27), "         CAUTION!          ") << s().dump();
    EXPECT_EQ(s().attr(10, 59), 240);
    EXPECT_EQ(s().text(11, 59, 8), "────────");
    EXPECT_EQ(s().text(12, 50, 27), "     ALPHA.LST already     ");
    EXPECT_EQ(s().text(13, 51, 23), "exists.  Do you want to");
    EXPECT_EQ(s().text(14, 51, 21), "use a different name?");
    // The answer starts out as Y, so a plain ENTER accepts it, as one case of MakeOverExisting
    // does.
    EXPECT_EQ(s().text(14, 73, 1), "Y");
    EXPECT_EQ(s().beeps, 1);
}

// ESC means different things at the two prompts: at the caution it goes back to vp, but after Y,
// at the name prompt, it loads the existing ALPHA.
TEST(MakeOverExisting, TheAnswerDecides) {
    struct Case {
        const char* name;
        std::vector<int> answer;  // keys after the caution shows
        std::string listName;
        bool alphaKept;
        std::string firstEntry;
    };
    const Case cases[] = {
        {"N deletes and starts afresh", {'n', key::enter}, "ALPHA", false, "Tamrel Works"},
        {"ESC keeps the old list", {key::esc}, "vp", true, "Ann Archer"},
        {"Y then ESC loads the refused name", {key::enter, key::esc}, "ALPHA", true, "Alpha One"},
        {"Y then another name", {'y', key::enter, 'g', key::enter}, "G", true, "Tamrel Works"},
    };
    for (const Case& c : cases) {
        ListScenario one;
        one.sc.dir().write("alpha.lst", alphaList);
        one.keys.menu('m').type("alpha").press(key::enter);
        for (int k : c.answer) one.keys.press(k);
        one.sc.run();
        EXPECT_EQ(one.sc.program.core.currentListName, c.listName) << c.name;
        EXPECT_EQ(one.sc.dir().exists("alpha.lst"), c.alphaKept) << c.name;
        EXPECT_EQ(one.s().text(12, 4, static_cast<int>(c.firstEntry.size())), c.firstEntry) << c.name << "\n"
                                                                                            << one.s().dump();
    }
}

}  // namespace
}  // namespace vp::test
