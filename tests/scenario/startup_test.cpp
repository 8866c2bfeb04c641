// Start-up, the backdrop, and where a damaged title or list file leads.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {
namespace {

// Problem screens: window 1, 49 wide, centred; text from window row 2 (screen row 11).
std::string problemLine(TestConsole& s, int line) { return s.text(10 + line, 17, 47); }

TEST(StartUp, MissingOrShortTitleEndsOnTheDirectoryScreen) {
    // The empty string stands for a missing file. The banner fills rows 2 to 7 with 80 cells of
    // two bytes each, 6 * 80 * 2 = 960 bytes, so 959 is short by a single byte.
    for (std::string banner : {std::string(), testBanner().substr(0, 959)}) {
        Scenario sc;
        if (banner.empty())
            std::remove((sc.dir().path() + "/title.dat").c_str());
        else
            sc.dir().write("title.dat", banner);
        sc.dir().write("vp.cnf", configText());
        sc.run();
        EXPECT_EQ(sc.status, 1) << sc.screen().dump();
        EXPECT_TRUE(sc.screen().keptScreen);
        EXPECT_NE(problemLine(sc.screen(), 1).find("PROBLEM!  You are either in the wrong"), std::string::npos)
            << sc.screen().dump();
        EXPECT_EQ(sc.screen().attr(11, 30), 79);
        EXPECT_EQ(sc.screen().saveCursor().row, 22);
    }
}

TEST(StartUp, BackdropAndBannerAreDrawnCellForCell) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.dir().write("vp.lst", listEntry("Ann", "desc", "555-0101"));
    sc.run();
    TestConsole& s = sc.screen();
    std::string banner = testBanner();
    for (int row = 1; row <= 25; ++row) {
        if (row >= 9 && row <= 23) continue;  // the main screen's window may stand here
        for (int col = 1; col <= 80; ++col) {
            Cell c = s.at(row, col);
            if (row >= 2 && row <= 7) {
                // Each cell is a character byte followed by its attribute byte, row by row from
                // row 2. Row 3, column 5 gives (80 + 4) * 2 = 168, with the attribute at 169; row
                // 7, column 80 ends at byte 959.
                size_t i = static_cast<size_t>(((row - 2) * 80 + col - 1) * 2);
                // The casts matter where plain char is signed: a byte above 127 would turn
                // negative and never equal the cell's value.
                ASSERT_EQ(c.ch, static_cast<std::uint8_t>(banner[i])) << row << "," << col << "\n" << s.dump();
                ASSERT_EQ(c.attr, static_cast<std::uint8_t>(banner[i + 1])) << row << "," << col;
            } else if (row != 25) {
                // This covers rows 1, 8 and 24. Row 25 gets through the loop without a check.
                ASSERT_EQ(c, (Cell{176, 127})) << row << "," << col << "\n" << s.dump();
            }
        }
    }
}

TEST(StartUp, TitleIsFoundIgnoringCase) {
    Scenario sc;
    // Scenario supplies a title.dat of its own. If it stayed, the exact name would be found and
    // the test would prove nothing about case.
    std::remove((sc.dir().path() + "/title.dat").c_str());
    sc.dir().write("TITLE.DAT", testBanner());
    sc.dir().write("vp.cnf", configText());
    sc.run();
    // Status 1 is how a run without a usable title ends, as the first test shows.
    EXPECT_NE(sc.status, 1) << sc.screen().dump();
    EXPECT_EQ(sc.screen().at(2, 1).ch, 'A');
}

TEST(StartUp, DamagedListFilesEndOnTheirProblemScreens) {
    std::string two = listEntry("Ann", "d", "1") + listEntry("Bob", "d", "2");
    struct Case {
        const char* what;
        std::string list;
        const char* firstLine;
    };
    // Where the damage lies decides the screen: in the first entry it leads to the directory
    // screen, after two whole entries to the memory screen. A lone empty line behind whole entries
    // already counts as damage.
    const Case cases[] = {
        {"first entry lacks its number", "Ann\r\ndescription\r\n", "PROBLEM!  You are either in the wrong"},
        {"first entry is a name only", "Ann\r\n", "PROBLEM!  You are either in the wrong"},
        {"third entry lacks its number", two + "Cy\r\ndesc\r\n", "PROBLEM!  Vantaphone requires more free"},
        {"an extra empty line", two + "\r\n", "PROBLEM!  Vantaphone requires more free"},
    };
    for (const Case& c : cases) {
        Scenario sc;
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", c.list);
        sc.run();
        EXPECT_EQ(sc.status, 1) << c.what << "\n" << sc.screen().dump();
        EXPECT_NE(problemLine(sc.screen(), 1).find(c.firstLine), std::string::npos) << c.what << "\n"
                                                                                    << sc.screen().dump();
        // The comparison is byte for byte, so tidied line ends or a dropped partial entry would
        // fail too.
        EXPECT_EQ(sc.dir().read("vp.lst"), c.list) << "a damaged list is never rewritten";
    }
}

// Memory running out is caught like a failing file: the main screen's trap redraws it,
// the configuration form's trap ends on the memory screen.
TEST(Traps, ExhaustedMemoryLeadsWhereTheTrapInForceLeads) {
    struct Case {
        const char* what;
        // Without vp.cnf, start-up stops at the configuration form, and its trap is then the one
        // in force.
        bool withConfig;
        int status;
        const char* firstLine;  // of the problem screen, or "" for none
    };
    const Case cases[] = {
        {"main screen", true, 0, ""},
        {"configuration form", false, 1, "PROBLEM!  Vantaphone requires more free"},
    };
    for (const Case& c : cases) {
        Scenario sc;
        if (c.withConfig) sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", listEntry("Ann", "d", "1"));
        bool thrown = false;
        // The exception comes out of the serial port's ticker, in the middle of whatever the
        // program is doing once one second has passed.
        sc.platform.port().ticker = [&thrown](double now, TestSerialPort&) {
            if (now < 1 || thrown) return;
            // Set before the throw, since nothing after it runs; later ticks then return early,
            // and the screen the trap leads to is not hit again.
            thrown = true;
            throw std::bad_alloc();
        };
        // Both keys come after the throw at second 1, so they go to the screen the trap has led
        // to.
        sc.screen().pressAt(2, c.withConfig ? key::f(3) : key::esc);
        sc.screen().pressAt(3, key::f(3));
        sc.run();
        // Without this check, the main screen case could pass although the ticker never threw.
        EXPECT_TRUE(thrown) << c.what;
        EXPECT_EQ(sc.status, c.status) << c.what << "\n" << sc.screen().dump();
        // An empty firstLine starts with the terminating null character, so the main screen case
        // skips the text check.
        if (*c.firstLine) {
            EXPECT_NE(problemLine(sc.screen(), 1).find(c.firstLine), std::string::npos) << c.what << "\n"
                                                                                        << sc.screen().dump();
        }
    }
}

TEST(StartUp, ListNameComesFromTheCommandLine) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.dir().write("friends.lst", listEntry("Ann", "d", "1"));
    sc.run("friends.lst /h");
    // The name is kept in capitals and without its extension: friends.lst becomes FRIENDS.
    EXPECT_EQ(sc.program.core.currentListName, "FRIENDS");
    EXPECT_TRUE(sc.program.core.noHangup);
    EXPECT_EQ(sc.program.list.entryCount, 1);
    // Entries are numbered from 1.
    EXPECT_EQ(sc.program.list.entry(1).name, "Ann");
}

TEST(StartUp, MissingListGivesTheSampleEntryAndWritesNothing) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.run();
    EXPECT_EQ(sc.program.list.entryCount, 1);
    EXPECT_EQ(sc.program.list.entry(1).name.substr(0, 12), "Tamrel Works");
    // The sample entry exists in memory alone; merely starting up must not create a list file.
    EXPECT_FALSE(sc.dir().exists("vp.lst"));
}

}  // namespace
}  // namespace vp::test
