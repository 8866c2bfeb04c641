// Sorting through the whole program: the order menu, the files it leaves, ESC and a full disk.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "list_scenario.h"

namespace vp::test {
namespace {

const std::string ann = listEntry("ann Archer", "Accountant", "9-555-0101", 3);
const std::string bob = listEntry("Bob Baker", "Bakery", "(212) 555-0102", 32767);
const std::string cy = listEntry("Cy Cole", "Coal", "10-555-0103", 3);
const std::string unsorted = cy + bob + ann;

struct SortList : ::testing::Test, ListScenario {
    SortList() : ListScenario(unsorted) {}
    // The sort menu, Down `item - 1` times, ENTER.
    void sortBy(int item) {
        keys.menu('s');
        for (int i = 1; i < item; ++i) keys.press(key::down);
        keys.press(key::enter);
    }
};

TEST_F(SortList, TheOrderMenuListsTheSixOrders) {
    keys.menu('s');
    sc.run();
    EXPECT_EQ(s().text(15, 49, 29), "╔═══ Sort telephone list ═══╗") << s().dump();
    EXPECT_EQ(s().text(16, 51, 22), "Name - Ascending Order");
    EXPECT_EQ(s().text(21, 51, 24), "Calls - Descending Order");
    EXPECT_EQ(s().text(22, 49, 29), "╚═══════════════════════════╝");
    EXPECT_EQ(s().attr(17, 50), 112);
}

TEST(SortOrders, EachOrderGivesTheListFileItsOrder) {
    struct Case {
        int item;
        std::string expected;
    };
    const Case cases[] = {
        {1, ann + bob + cy}, {2, cy + bob + ann}, {3, bob + cy + ann},
        {4, ann + cy + bob}, {5, cy + ann + bob}, {6, bob + cy + ann},
    };
    for (const Case& c : cases) {
        ListScenario one(unsorted);
        one.keys.menu('s');
        for (int i = 1; i < c.item; ++i) one.keys.press(key::down);
        one.keys.press(key::enter);
        one.sc.run();
        EXPECT_EQ(one.file(), c.expected) << "item " << c.item << "\n" << one.s().dump();
    }
}

TEST_F(SortList, ThePreviousListBecomesTheBackupAndTheTopEntryIsHighlighted) {
    keys.press(key::down).press(key::down);
    sortBy(1);
    sc.run();
    EXPECT_EQ(file("vp.old"), unsorted);
    EXPECT_FALSE(sc.dir().exists("vpsort.tmp"));
    EXPECT_EQ(sc.program.core.listCursor, 1);
    EXPECT_EQ(sc.program.core.mainBarRow, 1);
    EXPECT_EQ(s().text(12, 4, 10), "ann Archer") << s().dump();
    EXPECT_EQ(s().attr(12, 5), 113) << "the first entry is highlighted";
}

TEST_F(SortList, EscInTheOrderMenuWritesNothing) {
    keys.menu('s').press(key::esc);
    sc.run();
    EXPECT_EQ(file(), unsorted);
    EXPECT_FALSE(sc.dir().exists("vp.old"));
    EXPECT_FALSE(sc.dir().exists("vpsort.tmp"));
    EXPECT_EQ(s().text(10, 6, 32), "ENTER=dial  F1=options  F3=done ") << s().dump();
    EXPECT_EQ(s().at(20, 60), (Cell{176, 127}));
}

// Keys reach the test console only between idle passes and the sort makes none, so this
// console answers the sort's own key polls: it counts them while "Please wait:" shows.
class SortWatchingConsole : public TestConsole {
public:
    std::map<int, int> keysAtPoll;  // poll number (from 1) -> key it reads
    int polls = 0;
    std::string rowAtEsc;
    int readKey() override {
        if (text(22).find("Please wait:") == std::string::npos) return TestConsole::readKey();
        auto found = keysAtPoll.find(++polls);
        if (found == keysAtPoll.end()) return 0;
        if (found->second == key::esc) rowAtEsc = text(22, 49, 29);
        return found->second;
    }
};

struct SortWatchingPlatform : TestPlatform {
    SortWatchingConsole watched;
    Console& console() override { return watched; }
    void idle() override {
        TestPlatform::idle();
        watched.deliverDue(now());
    }
};

TEST(SortEsc, EscDuringThePassesStopsAtOnceAndLeavesTheListUnchanged) {
    struct Case {
        std::map<int, int> keys;
        const char* countdown;  // the bottom frame when ESC came
        int placed;             // entries in vpsort.tmp by then
    };
    // 20 entries: the first pass polls 20 times, the second 19.
    const Case cases[] = {
        {{{5, key::esc}}, "╚═════ Please wait:     ════╝", 0},
        {{{3, 'x'}, {25, key::esc}}, "╚═════ Please wait: 19  ════╝", 1},
        {{{21, 'q'}, {39, key::esc}}, "╚═════ Please wait: 19  ════╝", 1},
        {{{40, key::esc}}, "╚═════ Please wait: 18  ════╝", 2},
    };
    for (const Case& c : cases) {
        SortWatchingPlatform platform;
        platform.dir().write("title.dat", testBanner());
        platform.dir().write("vp.cnf", configText());
        platform.dir().write("vp.lst", numberedEntries(20));
        platform.watched.keysAtPoll = c.keys;
        KeyScript keys{platform.watched};
        keys.menu('s').press(key::enter);
        Program program(platform);
        try {
            runProgram(program, "");
        } catch (const OutOfScript&) {
        }
        TestConsole& s = platform.watched;
        EXPECT_EQ(platform.watched.rowAtEsc, c.countdown);
        EXPECT_EQ(platform.dir().read("vp.lst"), numberedEntries(20)) << s.dump();
        EXPECT_FALSE(platform.dir().exists("vp.old"));
        EXPECT_EQ(platform.dir().read("vpsort.tmp"), numberedEntries(c.placed)) << "as far as it was written";
        EXPECT_EQ(s.text(12, 4, 9), "Entry 001") << "restarted on the main screen\n" << s.dump();
    }
}

TEST(SortDefaultList, TheSampleListBecomesTheFileWithoutABackup) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    KeyScript keys{sc.screen()};
    keys.press(key::esc).menu('s').press(key::enter);  // ESC closes the menu that opens by itself
    sc.run();
    EXPECT_EQ(sc.dir().read("vp.lst"),
              listEntry("Tamrel Works", "1 Sample Street   Anytown, ST 00000-0000", "555-555-0100"))
        << sc.screen().dump();
    EXPECT_FALSE(sc.dir().exists("vp.old"));
}

TEST(SortLimits, AFullListSortsWithItsCountsAtTheLimit) {
    std::string list, sorted;
    for (int i = 300; i >= 1; --i) list += listEntry('E' + std::to_string(i), "", "1", i == 300 ? 32767 : i);
    for (int i = 1; i <= 300; ++i) sorted += listEntry('E' + std::to_string(i), "", "1", i == 300 ? 32767 : i);
    ListScenario one(list);
    one.keys.menu('s').press(key::down).press(key::down).press(key::down).press(key::down).press(key::enter);
    one.sc.run();
    EXPECT_EQ(one.file(), sorted);
    EXPECT_EQ(one.file("vp.old"), list);
}

// Wherever the disk fills up, the list is the old one or the sorted one, whole.
TEST(SortFullDisk, TheListIsAlwaysEitherTheOldOrTheNewOne) {
    const std::string sorted = ann + bob + cy;
    const size_t needed = 3 * unsorted.size();  // scratch file, backup, list
    bool sawOld = false, sawNew = false;
    std::vector<size_t> budgets;
    for (size_t b = 0; b < needed; b += 37) budgets.push_back(b);
    budgets.push_back(needed);
    for (size_t budget : budgets) {
        ListScenario one(unsorted);
        one.sc.platform.files().limitWrites(budget);
        one.keys.menu('s').press(key::enter);
        one.sc.run();
        std::string list = one.file();
        ASSERT_TRUE(list == unsorted || list == sorted) << "budget " << budget;
        if (one.sc.dir().exists("vp.old")) {
            EXPECT_EQ(one.file("vp.old"), unsorted) << "budget " << budget;
        }
        if (budget < needed) {
            EXPECT_TRUE(one.showsText("PROBLEM!  Your disk is full.  This")) << budget << "\n" << one.s().dump();
        }
        (list == unsorted ? sawOld : sawNew) = true;
    }
    EXPECT_TRUE(sawOld && sawNew);
}

TEST_F(SortList, TheDiskFullScreenWaitsForAKey) {
    sc.platform.files().limitWrites(10);
    sortBy(1);
    sc.run();
    EXPECT_TRUE(sc.waiting) << s().dump();
    EXPECT_TRUE(showsText("problem and try again.  Press a key."));

    ListScenario keyed(unsorted);
    keyed.sc.platform.files().limitWrites(10);
    keyed.keys.menu('s').press(key::enter).press('x');
    keyed.sc.run();
    EXPECT_EQ(keyed.sc.status, 1);
    EXPECT_EQ(keyed.file(), unsorted);
}

TEST_F(SortList, AReadOnlyListEndsOnTheNotAllowedScreenUnchanged) {
    makeReadOnly();
    sortBy(1);
    sc.run();
    EXPECT_TRUE(showsText("PROBLEM!  Vantaphone was not allowed to")) << s().dump();
    EXPECT_TRUE(showsText("chmod u+w vp.lst"));
    EXPECT_EQ(file(), unsorted);
    EXPECT_FALSE(sc.dir().exists("vpsort.tmp")) << "the scratch file is left behind";
}

}  // namespace
}  // namespace vp::test
