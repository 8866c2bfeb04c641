// Another program (a second vp, an import, an editor) changes the list file while this one
// has it open: every save makes its own change on what the file holds then, by the entry's
// name and number, and says so; a change whose entry is gone saves nothing and says that.
#include <gtest/gtest.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "call_fixture.h"
#include "list_scenario.h"

namespace vp::test {
namespace {

const std::string kAnn = listEntry("Ann Archer", "Accountant", "555-0101", 3);
const std::string kBob = listEntry("Bob Baker", "Bakery", "555-0102");
const std::string kCy = listEntry("Cy Cole", "Coal", "555-0103", 12);
const std::string kEve = listEntry("Eve Evans", "Editor", "555-0105");
const std::string kBob0199 = listEntry("Bob Baker", "Bakery", "555-0199");
const std::string kBobOneCall = listEntry("Bob Baker", "Bakery", "555-0102", 1);
const std::string kDan = listEntry("Dan", "", "1");
const std::string kBobX = listEntry("Bob BakerX", "Bakery", "555-0102");
const std::string kBobXCalled = listEntry("Bob BakerX", "Bakery", "555-0102", 1);

const std::string kAdded = "The list changed on disk; your change was added to it.";
const std::string kGone = "The list changed on disk; your change was not saved: its entry is gone.";

// Runs `change` on the first idle pass at or after `time`.
void at(Scenario& sc, double time, std::function<void()> change) {
    auto done = std::make_shared<bool>(false);
    sc.platform.port().ticker = [=](double now, TestSerialPort&) {
        if (*done || now < time) return;
        *done = true;
        change();
    };
}

// Another program's save: a new file renamed over the list, as vp itself saves.
void savedByAnother(const TempDir& dir, const std::string& bytes) {
    dir.write("other.tmp", bytes);
    ASSERT_EQ(::rename((dir.path() + "/other.tmp").c_str(), (dir.path() + "/vp.lst").c_str()), 0);
}

struct Other {
    const char* what;
    std::function<void(const TempDir&)> change;
};

const Other kUntouched{"untouched", [](const TempDir&) {}};
const Other kAppended{"an entry appended in place", [](const TempDir& dir) {
                          FILE* f = ::fopen((dir.path() + "/vp.lst").c_str(), "ab");
                          ::fputs(kEve.c_str(), f);
                          ::fclose(f);
                      }};
const Other kFirstRemoved{"the first entry removed", [](const TempDir& d) { savedByAnother(d, kBob + kCy); }};
const Other kBobRenumbered{"Bob's number changed", [](const TempDir& d) { savedByAnother(d, kAnn + kBob0199 + kCy); }};
const Other kBobCalledMeanwhile{"a call counted on Bob",
                                [](const TempDir& d) { savedByAnother(d, kAnn + kBobOneCall + kCy); }};

struct Own {
    const char* what;
    std::function<void(KeyScript&)> keys;
};

const Own kAdd{"add Dan", [](KeyScript& k) {
                   k.menu('a').type("Dan").press(key::enter).press(key::enter).type("1").press(key::f1);
               }};
const Own kEdit{"edit Bob",
                [](KeyScript& k) { k.press(key::down).menu('e').press(key::end).type("X").press(key::f1); }};
const Own kRemove{"remove Bob", [](KeyScript& k) { k.menu('r').press(key::down).press(key::f10); }};
const Own kSort{"sort by name, descending", [](KeyScript& k) { k.menu('s').press(key::down).press(key::enter); }};

struct Case {
    const Own& own;
    const Other& other;
    std::string list;    // the file afterwards
    std::string notice;  // on the info line afterwards; "" for none
};

TEST(ListChangedOnDisk, EachOwnChangeIsMadeOnWhatTheFileHoldsNow) {
    const Case cases[] = {
        {kAdd, kUntouched, kAnn + kBob + kCy + kDan, ""},
        {kAdd, kAppended, kAnn + kBob + kCy + kEve + kDan, kAdded},
        {kAdd, kFirstRemoved, kBob + kCy + kDan, kAdded},
        {kAdd, kBobRenumbered, kAnn + kBob0199 + kCy + kDan, kAdded},
        {kAdd, kBobCalledMeanwhile, kAnn + kBobOneCall + kCy + kDan, kAdded},

        {kEdit, kUntouched, kAnn + kBobX + kCy, ""},
        {kEdit, kAppended, kAnn + kBobX + kCy + kEve, kAdded},
        {kEdit, kFirstRemoved, kBobX + kCy, kAdded},
        {kEdit, kBobRenumbered, kAnn + kBob0199 + kCy, kGone},
        {kEdit, kBobCalledMeanwhile, kAnn + kBobXCalled + kCy, kAdded},  // the count is the file's

        {kRemove, kUntouched, kAnn + kCy, ""},
        {kRemove, kAppended, kAnn + kCy + kEve, kAdded},
        {kRemove, kFirstRemoved, kCy, kAdded},
        {kRemove, kBobRenumbered, kAnn + kBob0199 + kCy, kGone},
        {kRemove, kBobCalledMeanwhile, kAnn + kCy, kAdded},

        {kSort, kUntouched, kCy + kBob + kAnn, ""},
        {kSort, kAppended, kEve + kCy + kBob + kAnn, kAdded},
        {kSort, kFirstRemoved, kCy + kBob, kAdded},
        {kSort, kBobRenumbered, kCy + kBob0199 + kAnn, kAdded},
        {kSort, kBobCalledMeanwhile, kCy + kBobOneCall + kAnn, kAdded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.own.what) + " while " + c.other.what);
        ListScenario one;
        const std::string before = one.file();
        at(one.sc, 1.5, [&] { c.other.change(one.sc.dir()); });
        const std::string byOther = [&] {
            TempDir probe;  // what the other program's change makes of the list as it was
            probe.write("vp.lst", before);
            c.other.change(probe);
            return probe.read("vp.lst");
        }();
        c.own.keys(one.keys);
        one.sc.run();
        EXPECT_EQ(one.file(), c.list) << one.s().dump();
        if (c.notice.empty()) {
            EXPECT_FALSE(one.showsText("changed on disk")) << one.s().dump();
        } else {
            EXPECT_EQ(one.s().text(25, 1, static_cast<int>(c.notice.size()) + 1), " " + c.notice) << one.s().dump();
        }
        if (&c.own == &kSort) {
            EXPECT_EQ(one.file("vp.old"), byOther) << "the backup is the list the sort replaced";
        }
    }
}

// The marks and the highlight stay on their entries when the file that a save reads again
// holds them elsewhere.
TEST(ListChangedOnDisk, TheMarksAndTheHighlightFollowTheirEntries) {
    ListScenario one;
    one.keys.press(key::down).press('+').press('+');  // Bob and Cy marked
    one.keys.press(key::up);                          // the highlight on Bob
    at(one.sc, 4.5, [&] { savedByAnother(one.sc.dir(), kEve + kAnn + kBob + kCy); });
    kAdd.keys(one.keys);
    one.sc.run();
    EXPECT_EQ(one.file(), kEve + kAnn + kBob + kCy + kDan);
    std::string marks;
    for (int row = 12; row <= 16; ++row) marks += one.s().text(row, 3, 1) == "►" ? 'M' : '.';
    EXPECT_EQ(marks, "..MM.") << one.s().dump();
    EXPECT_EQ(one.sc.program.core.listCursor, 3) << "still on Bob";
}

// The same when the list is read again at a restart, with no save of this program's own.
TEST(ListChangedOnDisk, AtARestartTheMarksFollowTheirEntriesToo) {
    ListScenario one;
    one.keys.press(key::down).press('+').press('+');  // Bob and Cy marked
    at(one.sc, 3.5, [&] { savedByAnother(one.sc.dir(), kEve + kAnn + kBob + kCy); });
    one.keys.menu('v');  // no log to view: the restart reads the list again
    one.sc.run();
    std::string marks;
    for (int row = 12; row <= 15; ++row) marks += one.s().text(row, 3, 1) == "►" ? 'M' : '.';
    EXPECT_EQ(marks, "..MM") << one.s().dump();
    EXPECT_EQ(one.s().text(12, 4, 9), "Eve Evans");
}

struct CallAndChange : CallTest {
    void TestBody() override {}
};

const std::string kCallAnn = listEntry("Ann Archer", "Accountant", "555-0101");
const std::string kCallBob = listEntry("Bob Baker", "", "555-0102");

// A logged call counts on the entry of that name and number in the file as it is then; the
// marked entries still to dial are those the user marked, wherever they now stand.
TEST(ListChangedOnDisk, ALoggedCallCountsOnTheEntryOfItsNameAndNumber) {
    struct CallCase {
        const char* what;
        std::string other;  // the file another program saved during the call
        std::string after;  // the file after the call
        std::string notice;
    };
    const CallCase cases[] = {
        {"an entry added before Ann", kEve + kCallAnn + kCallBob,
         kEve + listEntry("Ann Archer", "Accountant", "555-0101", 1) + kCallBob, kAdded},
        {"Ann's number changed", listEntry("Ann Archer", "Accountant", "555-0111") + kCallBob,
         listEntry("Ann Archer", "Accountant", "555-0111") + kCallBob, kGone},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.what);
        CallAndChange one;
        one.press(1, key::enter);
        one.press(25, key::enter);
        one.at(30, [&] { savedByAnother(one.sc.dir(), c.other); });
        one.press(35, key::esc);
        one.run();
        EXPECT_TRUE(one.onMainScreen()) << one.s().dump();
        EXPECT_EQ(one.sc.dir().read("vp.lst"), c.after);
        EXPECT_EQ(one.s().text(25, 1, static_cast<int>(c.notice.size()) + 1), " " + c.notice) << one.s().dump();
        EXPECT_NE(one.sc.dir().read("vp.log").find("Ann Archer"), std::string::npos) << "the call is logged";
    }
}

TEST(ListChangedOnDisk, TheNextMarkedEntryDialedIsTheOneMarked) {
    CallAndChange one;
    one.list = kCallAnn + kCallBob + listEntry("Cy Cole", "", "555-0103");
    one.press(1, '+');
    one.press(2, key::down);
    one.press(3, '+');  // Ann and Cy marked
    one.press(4, key::enter);
    one.press(30, key::enter);
    one.at(40, [&] { savedByAnother(one.sc.dir(), kCallAnn + listEntry("Cy Cole", "", "555-0103")); });
    one.press(45, key::esc);  // Ann's call logged: Bob is gone, Cy is now the second entry
    one.run("", 20);
    EXPECT_NE(one.received().find("ATDT5550103"), std::string::npos) << one.received();
    EXPECT_EQ(one.received().find("ATDT5550102"), std::string::npos) << "Bob, now where Cy was, is dialed";
}

}  // namespace
}  // namespace vp::test
