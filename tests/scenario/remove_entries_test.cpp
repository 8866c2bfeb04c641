// Removing entries: F10 deletes at once, F5 searches, the last entry cannot go unnoticed.
#include <gtest/gtest.h>

#include <string>

#include "list_scenario.h"

namespace vp::test {
namespace {

// The entries of the default list, kept apart so that an expected file is the sum of the
// survivors: with Bob deleted it is ann + cy.
const std::string ann = listEntry("Ann Archer", "Accountant", "555-0101", 3);
const std::string bob = listEntry("Bob Baker", "Bakery", "555-0102");
const std::string cy = listEntry("Cy Cole", "Coal", "555-0103", 12);

// The fixture is itself a list scenario, and each test gets a new one. Tests that need another
// list or several runs build their own ListScenario instead.
struct RemoveEntries : ::testing::Test, ListScenario {};

TEST_F(RemoveEntries, TheScreenShowsTheListInRed) {
    keys.menu('r');
    sc.run();
    EXPECT_EQ(s().text(10, 8, 27), "F10=delete         ESC=Quit") << s().dump();
    EXPECT_EQ(s().attr(10, 8), 79);
    EXPECT_EQ(s().text(11, 13, 18), " F5=narrow search ");
    EXPECT_EQ(s().attr(11, 13), 0x4F);
    EXPECT_EQ(s().text(22, 13, 18), " Total entries: 3 ");
    EXPECT_EQ(s().text(12, 4, 10), "Ann Archer");
}

TEST_F(RemoveEntries, F10DeletesTheHighlightedEntryAndShowsTheListFromTheTop) {
    // One Down moves from Ann to Bob, and F10 asks for no confirmation. Cy then moves up from row
    // 14 to row 13.
    keys.menu('r').press(key::down).press(key::f10);
    sc.run();
    EXPECT_EQ(file(), ann + cy) << s().dump();
    EXPECT_EQ(s().text(22, 13, 18), " Total entries: 2 ");
    EXPECT_EQ(s().attr(12, 5), 116) << "the bar (red on grey) is back on the first entry\n" << s().dump();
    EXPECT_EQ(s().text(13, 4, 7), "Cy Cole");
}

// The caution asks anew: an F10 typed before it showed deletes nothing (keys typed ahead
// elsewhere all count, so this is one of the few places that discards them).
TEST_F(RemoveEntries, AnF10TypedAheadOfTheCautionDeletesNothing) {
    keys.menu('r');
    s().pressAt(keys.time - 1, key::f10);  // with the ENTER that opens it
    sc.run();
    // Still waiting for a key means the early F10 neither ended the program nor left the removal
    // screen.
    ASSERT_TRUE(sc.waiting);
    EXPECT_EQ(s().text(10, 8, 27), "F10=delete         ESC=Quit") << s().dump();
    EXPECT_EQ(file(), ann + bob + cy);
}

TEST_F(RemoveEntries, F5FindsTheEntryToDelete) {
    // The search ignores case, as "cy" finds "Cy Cole". ENTER ends the search and F10 then acts on
    // the entry found.
    keys.menu('r').press(key::f(5)).type("cy").press(key::enter).press(key::f10);
    sc.run();
    EXPECT_EQ(file(), ann + bob) << s().dump();
}

// A search that finds nothing leaves the highlight where the user put it on this screen, and
// F10 deletes that entry, whatever the main screen had highlighted.
TEST(RemoveSearch, F5ThatFindsNothingKeepsTheHighlightF10DeletesIt) {
    // The downs are counted separately for the two screens because the removal screen opens on the
    // first entry, wherever the main highlight was. With 2 and 1, the main screen is on Cy and the
    // removal on Bob, so ann + cy must remain; falling back to the main highlight would leave ann
    // + bob.
    struct Case {
        const char* what;
        int mainDowns, removalDowns;
        const char* letters;
        int beeps;
        std::string expected;
    };
    const Case cases[] = {
        {"main screen on Bob, removal on Ann", 1, 0, "zz", 1, bob + cy},
        {"removal moved to Cy", 0, 2, "zz", 1, ann + bob},
        {"removal moved to Bob, main screen on Cy", 2, 1, "zz", 1, ann + cy},
        {"nothing typed", 2, 1, "", 0, ann + cy},
        {"found", 0, 2, "bo", 0, ann + cy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case deletes an entry, so each needs a fresh list.
        ListScenario one;
        for (int i = 0; i < c.mainDowns; ++i) one.keys.press(key::down);
        one.keys.menu('r');
        for (int i = 0; i < c.removalDowns; ++i) one.keys.press(key::down);
        one.keys.press(key::f(5));
        // With no letters, ENTER follows F5 at once: an empty search counts as no failure and does
        // not beep.
        if (*c.letters) one.keys.type(c.letters);
        one.keys.press(key::enter).press(key::f10);
        one.sc.run();
        EXPECT_EQ(one.s().beeps, c.beeps);
        EXPECT_EQ(one.file(), c.expected) << one.s().dump();
    }
}

TEST_F(RemoveEntries, F5ThatFindsNothingAfterDeletionsStaysInsideTheShorterList) {
    // The main screen's highlight is entry 3; two deletions leave one entry.
    keys.press(key::down).press(key::down).menu('r').press(key::f10).press(key::f10);
    // The two F10s removed Ann and then Bob, as the highlight returns to the top each time. Only
    // Cy is left, so a failed search must not go back to position 3; the last F10 deletes Cy and
    // brings up the message.
    keys.press(key::f(5)).type("zz").press(key::enter).press(key::f10);
    sc.run();
    EXPECT_EQ(file(), "") << s().dump();
    EXPECT_TRUE(showsText("You must keep at least one"));
}

TEST_F(RemoveEntries, EscReturnsToTheMainScreenWithoutWriting) {
    keys.menu('r').press(key::esc);
    sc.run();
    EXPECT_EQ(file(), threeEntries());
    EXPECT_EQ(s().text(10, 6, 32), "ENTER=dial  F1=options  F3=done ") << s().dump();
}

TEST(RemoveLastEntry, ShowsTheMessageLeavesAnEmptyFileAndTheSampleEntry) {
    ListScenario one(listEntry("Only One", "x", "1"));
    // The script stops while the message is up, which shows that the file is emptied before any
    // key answers it.
    one.keys.menu('r').press(key::f10);
    one.sc.run();
    EXPECT_EQ(one.file(), "");
    EXPECT_TRUE(one.showsText("You must keep at least one")) << one.s().dump();
    EXPECT_TRUE(one.showsText("entry in the list at all times."));
    EXPECT_TRUE(one.showsText("Press a key to continue."));
    EXPECT_EQ(one.s().beeps, 1);

    // A second run adds the key that dismisses the message, to see what the main screen shows
    // afterwards.
    ListScenario after(listEntry("Only One", "x", "1"));
    after.keys.menu('r').press(key::f10).press('x');
    after.sc.run();
    EXPECT_EQ(after.s().text(12, 4, 12), "Tamrel Works") << after.s().dump();
    EXPECT_EQ(after.file(), "") << "the sample entry is not written by itself";
}

TEST(RemoveLimits, AFullListLosesOneEntry) {
    ListScenario one(numberedEntries(300));
    one.keys.menu('r').press(key::f10);
    one.sc.run();
    // Cutting the length of a one-entry list from the front leaves entries 2 to 300, the file
    // expected once the top entry is gone.
    EXPECT_EQ(one.file(), numberedEntries(300).substr(numberedEntries(1).size()));
    EXPECT_EQ(one.sc.program.list.entryCount, 299);
}

TEST_F(RemoveEntries, WriteFailuresEndTheProgramAndLeaveTheListWhole) {
    struct Case {
        bool readOnly;
        const char* screen;
    };
    // The two ways a write can fail: the list may not be written at all, or the room runs out on
    // the way.
    const Case cases[] = {{true, "PROBLEM!  Vantaphone was not allowed to"},
                          {false, "PROBLEM!  Your disk is full.  This"}};
    for (const Case& c : cases) {
        // Each failure gets its own scenario, not the fixture's, since the program ends in both.
        ListScenario one;
        if (c.readOnly)
            one.makeReadOnly();
        else
            one.sc.platform.files().limitWrites(200);
        one.keys.menu('r').press(key::f10).press('x');  // the disk-full screen waits for a key
        one.sc.run();
        EXPECT_TRUE(one.showsText(c.screen)) << one.s().dump();
        EXPECT_EQ(one.sc.status, 1);
        // All three entries must still be in the file, the one chosen for deletion included: a
        // failed write may not leave a shortened list.
        EXPECT_EQ(one.file(), threeEntries());
    }
}

}  // namespace
}  // namespace vp::test
