// Sorting through the whole program: the order menu, the files it leaves, ESC and a full disk.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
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

// Keys reach the test console only between idle passes, the clock moves only there, and the
// sort makes none: while "Please wait:" shows, this platform plays a machine at work. Each
// look at the monotonic clock finds it 1 ms later, and keys typed at given moments of that
// clock reach the keyboard from then on.
struct BusySortPlatform : TestPlatform {
    struct WorkClock : Clock {
        BusySortPlatform& p;
        mutable double worked = 0;
        explicit WorkClock(BusySortPlatform& platform) : p(platform) {}
        LocalTime now() const override { return p.vclock().now(); }
        double monotonicSeconds() const override {
            if (p.sorting()) worked += 0.001;
            return p.vclock().monotonicSeconds() + worked;
        }
    };
    struct WatchedConsole : TestConsole {
        BusySortPlatform& p;
        std::multimap<double, int> typed;  // moment in the sort -> key
        int emptyLooks = 0;                // looks at the keyboard that found nothing waiting
        double escSeenAt = -1;             // the sort's moment when ESC was read
        std::string figureAtEsc;           // what "Please wait:" showed then
        explicit WatchedConsole(BusySortPlatform& platform) : p(platform) {}
        int readKey() override {
            if (!p.sorting()) return TestConsole::readKey();
            double now = p.work.worked;
            if (typed.empty() || typed.begin()->first > now) {
                ++emptyLooks;
                return 0;
            }
            int key = typed.begin()->second;
            typed.erase(typed.begin());
            if (key == key::esc) escSeenAt = now, figureAtEsc = text(22, 68, 5);
            return key;
        }
    };
    WorkClock work{*this};
    WatchedConsole watched{*this};
    bool sorting() const { return watched.text(22).find("Please wait:") != std::string::npos; }
    Console& console() override { return watched; }
    Clock& clock() override { return work; }
    void idle() override {
        TestPlatform::idle();
        watched.deliverDue(now());
    }
};

struct WorkingSort {
    BusySortPlatform platform;
    explicit WorkingSort(std::multimap<double, int> typed) {
        platform.dir().write("title.dat", testBanner());
        platform.dir().write("vp.cnf", configText());
        platform.dir().write("vp.lst", numberedEntries(300));
        platform.watched.typed = std::move(typed);
        KeyScript keys{platform.watched};
        keys.menu('s').press(key::enter);
        Program program(platform);
        try {
            runProgram(program, "");
        } catch (const OutOfScript&) {}
    }
};

// ESC stops the passes within 10 ms of being typed, even behind another key, and the list
// stays as it was; the scratch file holds the entries placed by then.
TEST(SortEsc, EscDuringThePassesStopsWithinTenMillisecondsAndLeavesTheListUnchanged) {
    const std::multimap<double, int> cases[] = {
        {{0, key::esc}},            // typed ahead: stops before the first pick
        {{0, 'x'}, {0, key::esc}},  // behind another key
        {{0.2, key::esc}},          // in the middle of the passes
        {{0.1, 'q'}, {0.35, key::esc}},
    };
    for (const auto& typed : cases) {
        double escAt = std::prev(typed.end())->first;
        WorkingSort sort(typed);
        auto& s = sort.platform.watched;
        ASSERT_GE(s.escSeenAt, 0) << "ESC at " << escAt << " was never read\n" << s.dump();
        EXPECT_LE(s.escSeenAt - escAt, 0.011) << "ESC at " << escAt;
        EXPECT_EQ(sort.platform.dir().read("vp.lst"), numberedEntries(300)) << s.dump();
        EXPECT_FALSE(sort.platform.dir().exists("vp.old"));
        // "Please wait: N" counts the entries left; the scratch file holds the others.
        const std::string& figure = s.figureAtEsc;
        int left = figure.find_first_not_of(' ') == std::string::npos ? 300 : std::stoi(figure);
        EXPECT_EQ(sort.platform.dir().read("vpsort.tmp"), numberedEntries(300 - left))
            << "as far as it was written, with ESC at " << escAt << ": " << figure;
        if (escAt == 0) {
            EXPECT_EQ(left, 300) << "ESC typed ahead stops the sort before it places an entry";
        }
        EXPECT_EQ(s.text(12, 4, 9), "Entry 001") << "restarted on the main screen\n" << s.dump();
    }
}

// A sort nobody stops looks at the keyboard at most once every 10 ms of its work.
TEST(SortEsc, TheKeyboardIsLookedAtAtMostEveryTenMilliseconds) {
    WorkingSort sort({});
    auto& s = sort.platform.watched;
    ASSERT_EQ(sort.platform.dir().read("vp.lst"), numberedEntries(300)) << s.dump();
    EXPECT_FALSE(sort.platform.dir().exists("vpsort.tmp"));
    double worked = sort.platform.work.worked;
    ASSERT_GT(worked, 0.1) << "the sort's work shows on the clock";
    EXPECT_GE(s.emptyLooks, 2);
    EXPECT_LE(s.emptyLooks, worked / 0.01 + 1) << "over " << worked << " s";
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
