// A list file with more entries than the list holds: every save writes the rest back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "call_fixture.h"
#include "calls/call_log.h"
#include "list_scenario.h"

namespace vp::test {
namespace {

// Entries `from` to `to` of numberedEntries, in that order (either direction).
std::string numbered(int from, int to) {
    std::string out;
    // Counts up or down depending on which bound is larger, and the loop stops one step past `to`,
    // so both bounds are included: numbered(300, 1) gives 300 entries in falling order, and equal
    // bounds give one entry.
    int step = from <= to ? 1 : -1;
    for (int i = from; i != to + step; i += step) {
        // Pads to three digits by adding 1000 and dropping the leading 1: 7 becomes "1007", then
        // "007". This holds for numbers up to 999.
        std::string n = std::to_string(1000 + i).substr(1);
        out += listEntry("Entry " + n, "Note " + n, "555-" + n);
    }
    return out;
}

const std::string kNotice = " This list file holds 305 entries; the first 300 are shown.";

// The whole file is compared after the keys have run, so an entry that is lost, doubled or moved
// past position 300 shows up. Sorting reverses the first 300 and leaves 301 to 305 in their old
// places behind them.
TEST(LongList, EverySaveKeepsTheEntriesAfterTheThreeHundredth) {
    struct Case {
        const char* what;
        std::string file;
        std::function<void(KeyScript&)> keys;
        std::string expected;
    };
    // Not in the layout that listEntry writes. Behind entry 300 such text must come back byte for
    // byte, not be parsed or dropped.
    const std::string odd = "a hand-typed line\r\n";
    const Case cases[] = {
        {"edit", numbered(1, 305), [](KeyScript& k) { k.menu('e').press(key::end).type("X").press(key::f1); },
         listEntry("Entry 001X", "Note 001", "555-001") + numbered(2, 305)},
        {"remove", numbered(1, 305), [](KeyScript& k) { k.menu('r').press(key::f10).press(key::esc); },
         numbered(2, 305)},
        {"remove twice", numbered(1, 305),
         [](KeyScript& k) { k.menu('r').press(key::f10).press(key::f10).press(key::esc); }, numbered(3, 305)},
        {"sort", numbered(1, 305), [](KeyScript& k) { k.menu('s').press(key::down).press(key::enter); },
         numbered(300, 1) + numbered(301, 305)},
        {"add is refused", numbered(1, 305), [](KeyScript& k) { k.menu('a').press('x'); }, numbered(1, 305)},
        {"odd lines after 300", numbered(1, 300) + odd + "X\r\n",
         [](KeyScript& k) { k.menu('e').press(key::end).type("X").press(key::f1); },
         listEntry("Entry 001X", "Note 001", "555-001") + numbered(2, 300) + odd + "X\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scenario for each case, since the keys change the list file.
        ListScenario one(c.file);
        c.keys(one.keys);
        one.sc.run();
        EXPECT_EQ(one.file(), c.expected) << one.s().dump();
        // Removals do not lower the count here: after two of them the file still has 303 entries,
        // and entries from behind the old limit move up to fill the list.
        EXPECT_EQ(one.sc.program.list.entryCount, 300);
    }
}

// An editor's empty last line after entry 300 is no entry: a removal leaves a file that
// reads again, not one that ends on the memory problem screen.
TEST(LongList, AnEmptyLastLineIsNoEntry) {
    ListScenario one(numbered(1, 300) + "\r\n");
    one.keys.menu('r').press(key::f10).press(key::esc);
    one.sc.run();
    EXPECT_EQ(one.file(), numbered(2, 300));
    // One removed from exactly 300 leaves 299; counting the empty line as an entry would give a
    // different number.
    EXPECT_EQ(one.sc.program.list.entryCount, 299) << one.s().dump();
    EXPECT_EQ(one.s().text(25, 1, 8), "Note 002") << "no notice of a longer file";
}

TEST(LongList, AddingIsRefusedAsForAFullList) {
    // 301 entries, the smallest file that goes past the limit.
    ListScenario one(numbered(1, 299) + numbered(300, 301));
    one.keys.menu('a');
    one.sc.run();
    EXPECT_EQ(one.s().text(25, 1, 80),
              " There is only enough room for 300 entries.   Press a key to continue.          ")
        << one.s().dump();
    EXPECT_EQ(one.s().beeps, 1);
}

TEST(LongList, TheInfoLineSaysOnceHowManyTheFileHolds) {
    ListScenario one(numbered(1, 305));
    one.sc.run();
    std::string notice = kNotice;
    // Padded to the full row, so leftovers of an earlier info line would fail the comparison.
    notice.resize(80, ' ');
    EXPECT_EQ(one.s().text(25, 1, 80), notice) << one.s().dump();
    EXPECT_EQ(one.s().attr(25, 1), 31);

    // Moving shows the entry's line; a restart (the edit form left with ESC) says nothing again.
    ListScenario moved(numbered(1, 305));
    // Down and up end on the first entry again, so its description is what the line must show once
    // the notice has gone.
    moved.keys.press(key::down).press(key::up).menu('e').press(key::esc);
    moved.sc.run();
    EXPECT_EQ(moved.s().text(25, 1, 8), "Note 001") << moved.s().dump();

    // Exactly 300 is the boundary: nothing is left over, so the description appears at once.
    ListScenario held(numbered(1, 300));
    held.sc.run();
    EXPECT_EQ(held.s().text(25, 1, 8), "Note 001") << "a list the program holds whole says nothing";
}

struct LongListCall : CallTest {
    // Replaces the fixture's list text before the test body runs.
    LongListCall() { list = numbered(1, 305); }
};

TEST_F(LongListCall, ALoggedCallWritesTheWholeFileBack) {
    press(1, key::enter);
    press(25, key::enter);
    press(35, key::esc);
    run();
    EXPECT_NE(sc.dir().read("vp.log").find("Entry 001"), std::string::npos);
    // Entry 001 goes from no calls to one; the entries the program does not hold, 301 to 305, must
    // follow unchanged.
    EXPECT_EQ(sc.dir().read("vp.lst"), listEntry("Entry 001", "Note 001", "555-001", 1) + numbered(2, 305));
}

}  // namespace
}  // namespace vp::test
