// Adding and editing entries through the three-field form.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "list_scenario.h"

namespace vp::test {
namespace {

// The list scenario is a base class, so tests use its keys, screen and file directly. Tests that
// need several runs make their own ListScenario for each, which starts again from the same list.
struct EntryForm : ::testing::Test, ListScenario {
    // Add: the three fields typed one after another, then F1.
    void add(const std::string& name, const std::string& note, const std::string& number) {
        // This only queues the keys; nothing happens until sc.run(). F1 saves from whichever field
        // is current, here the last.
        keys.menu('a').type(name).press(key::enter).type(note).press(key::enter).type(number).press(key::f1);
    }
};

TEST_F(EntryForm, TheFormShowsItsLabelsFieldsAndKeyHelp) {
    // The script ends with the form open, so the run stops there and the screen can be examined.
    keys.menu('a');
    sc.run();
    EXPECT_EQ(s().text(11, 28, 26), " Add to Vantaphone's list ") << s().dump();
    EXPECT_EQ(s().text(14, 11, 5), "Name:");
    EXPECT_EQ(s().text(17, 11, 5), "Note:");
    EXPECT_EQ(s().text(20, 11, 7), "Number:");
    EXPECT_EQ(s().text(23, 30, 22), " F1=Save    ESC=Abort ");
    EXPECT_EQ(s().attr(15, 11), 112);
    // The field starts at column 11, so 60 columns end at column 70.
    EXPECT_EQ(s().attr(21, 70), 112) << "the number field is 60 wide";
    EXPECT_EQ(s().at(9, 1), (Cell{176, 127})) << "rows 9 to 25 are shaded";
}

TEST_F(EntryForm, AddingAppendsTheEntryWithNoCalls) {
    add("Dan Dial", "Dentist", "555-0104");
    sc.run();
    // listEntry() without a count stands for an entry with no calls.
    EXPECT_EQ(file(), threeEntries() + listEntry("Dan Dial", "Dentist", "555-0104")) << s().dump();
    EXPECT_EQ(sc.program.list.entryCount, 4) << "the restart read the list again";
}

TEST_F(EntryForm, TheNumberFieldTakesOnlyDialCharactersInCapitals) {
    // stored is what the list should hold after refused characters are dropped and letters raised;
    // refused is how many keys were turned away. For "kxz+5" the k, x and z are refused, which
    // leaves "+5" and 3 clicks.
    struct Case {
        const char* typed;
        const char* stored;
        int refused;
    };
    const Case cases[] = {
        {"|~#*9", "|~#*9", 0},  // first: the clicks of a run without refusals
        {"1-800-abc jt", "1-800-ABCJT", 1},
        {"(555) 0100", "(555)0100", 1},
        {"kxz+5", "+5", 3},
    };
    // Tones of the run without refusals, taken from the first case and subtracted from the later
    // ones. The cases type different numbers of keys, so the difference works only because an
    // accepted key makes no click.
    size_t baseClicks = 0;
    for (const Case& c : cases) {
        ListScenario one;
        one.keys.menu('a').type("Name").press(key::enter).press(key::enter).type(c.typed).press(key::f1);
        one.sc.run();
        EXPECT_EQ(one.file(), threeEntries() + listEntry("Name", "", c.stored)) << c.typed << "\n" << one.s().dump();
        if (c.refused == 0) baseClicks = one.s().tones.size();
        EXPECT_EQ(one.s().tones.size() - baseClicks, static_cast<size_t>(c.refused))
            << "a click per refused key " << c.typed;
    }
}

// A Ctrl letter typed into a field would reach the list and the log as a control byte.
TEST_F(EntryForm, CtrlLettersAreNoText) {
    // The control keys come in the middle of the name and at the end of the note, so one that was
    // stored, or that moved to another field, would spoil the expected entry.
    keys.menu('a').type("Ann").press(16).press(0x1C).press(0x1F).type("e").press(key::enter).type("Note").press(14);
    keys.press(key::enter).type("555-0104").press(key::f1);
    sc.run();
    EXPECT_EQ(file(), threeEntries() + listEntry("Anne", "Note", "555-0104")) << s().dump();
}

// Saved without a name or a number, the form stays open with what was typed and says why,
// the cursor on the field that is missing; ESC then leaves it with nothing added.
TEST_F(EntryForm, WithoutANameOrANumberTheFormStaysOpenAndEscAddsNothing) {
    struct Case {
        const char* name;
        const char* number;
        int cursorRow;  // the field the form goes back to
    };
    // Field rows are 15 for the name and 21 for the number. A name of blanks counts as missing,
    // and when both are missing the cursor goes to the name, the first of the two.
    const Case cases[] = {{"", "555", 15}, {"   ", "555", 15}, {"Name", "", 21}, {"", "", 15}};
    for (const Case& c : cases) {
        // Two runs per case: this one stops after F1 to look at the open form, the second repeats
        // the same keys and adds ESC.
        ListScenario one;
        one.keys.menu('a').type(c.name).press(key::enter).type("Note").press(key::enter).type(c.number);
        one.keys.press(key::f1);
        one.sc.run();
        const std::string what = std::string("'") + c.name + "' '" + c.number + "'";
        EXPECT_EQ(one.s().text(25, 1, 37), " An entry needs a name and a number. ") << what << "\n" << one.s().dump();
        EXPECT_EQ(one.s().text(11, 28, 26), " Add to Vantaphone's list ") << "the form is still open";
        EXPECT_EQ(one.s().text(18, 11, 4), "Note") << "what was typed is still there";
        EXPECT_EQ(one.s().saveCursor().row, c.cursorRow) << what;
        EXPECT_EQ(one.file(), threeEntries()) << what;

        ListScenario leave;
        leave.keys.menu('a').type(c.name).press(key::enter).type("Note").press(key::enter).type(c.number);
        leave.keys.press(key::f1).press(key::esc);
        leave.sc.run();
        EXPECT_EQ(leave.file(), threeEntries()) << what;
        EXPECT_EQ(leave.sc.program.list.entryCount, 3);
        EXPECT_EQ(leave.s().text(12, 4, 10), "Ann Archer") << "back on the main screen\n" << leave.s().dump();
    }
    // Here the form is complete and could be saved, so only ESC keeps the entry out of the list.
    ListScenario esc;
    esc.keys.menu('a').type("Name").press(key::enter).press(key::enter).type("555").press(key::esc);
    esc.sc.run();
    EXPECT_EQ(esc.file(), threeEntries()) << "ESC saves nothing";
}

TEST_F(EntryForm, TheMissingNameTypedAfterTheMessageSavesTheEntry) {
    // The first ENTER passes over the name, so this F1 is refused and the cursor returns to the
    // name field.
    keys.menu('a').press(key::enter).type("Dentist").press(key::enter).type("555-0104").press(key::f1);
    // No key moves to the name first: the typing lands there only because the form put the cursor
    // there. F1 then saves from the first field with the note and number kept.
    keys.type("Dan Dial").press(key::f1);
    sc.run();
    EXPECT_EQ(file(), threeEntries() + listEntry("Dan Dial", "Dentist", "555-0104")) << s().dump();
}

TEST(EntryFormLimits, AddingTo299WorksAndTo300ShowsTheFullListMessage) {
    // The limit of 300 is inclusive: the 300th entry is still taken.
    ListScenario almost(numberedEntries(299));
    almost.keys.menu('a').type("Last").press(key::enter).press(key::enter).type("1").press(key::f1);
    almost.sc.run();
    EXPECT_EQ(almost.file(), numberedEntries(299) + listEntry("Last", "", "1"));

    // With the list full, the message comes as soon as the menu item is chosen, before any form
    // opens.
    ListScenario full(numberedEntries(300));
    full.keys.menu('a');
    full.sc.run();
    EXPECT_EQ(full.s().text(25, 1, 80),
              " There is only enough room for 300 entries.   Press a key to continue.          ")
        << full.s().dump();
    EXPECT_EQ(full.s().attr(25, 1), 0x1F);
    EXPECT_EQ(full.s().beeps, 1);

    ListScenario afterKey(numberedEntries(300));
    // The x only answers the message; it must not be typed into a form or change the list.
    afterKey.keys.menu('a').press('x');
    afterKey.sc.run();
    EXPECT_EQ(afterKey.file(), numberedEntries(300));
    EXPECT_EQ(afterKey.s().at(20, 60), (Cell{176, 127})) << "the menu's area is shaded again\n" << afterKey.s().dump();
    EXPECT_EQ(afterKey.s().text(12, 4, 9), "Entry 001") << "the main screen is back";
}

TEST_F(EntryForm, EditingKeepsTheCallCountAndThePlace) {
    // Two Downs move the highlight from Ann to the third entry, whose count of 12 has to survive
    // the edit.
    keys.press(key::down).press(key::down).menu('e');
    // Ctrl-E removes the old name before the new one is typed, while End keeps the note and adds
    // to it: "Coal" becomes "Coal mine". The number is not visited and stays.
    keys.press(key::ctrlE).type("Cyril Cole").press(key::enter).press(key::end).type(" mine").press(key::f1);
    sc.run();
    EXPECT_EQ(file(), listEntry("Ann Archer", "Accountant", "555-0101", 3) +
                          listEntry("Bob Baker", "Bakery", "555-0102") +
                          listEntry("Cyril Cole", "Coal mine", "555-0103", 12))
        << s().dump();
}

TEST_F(EntryForm, EditShowsTheEntryAndEscSavesNothing) {
    // The cursor starts at the front of the name and typing inserts, so X pushes "Bob Baker" to
    // the right instead of replacing its B.
    keys.press(key::down).menu('e').type("X");
    sc.run();
    EXPECT_EQ(s().text(11, 33, 15), " Edit an entry ") << s().dump();
    EXPECT_EQ(s().text(15, 11, 10), "XBob Baker") << "the first key does not clear the field";
    EXPECT_EQ(s().text(18, 11, 7), "Bakery ");
    EXPECT_EQ(s().text(21, 11, 8), "555-0102");

    ListScenario esc;
    esc.keys.press(key::down).menu('e').type("X").press(key::esc);
    esc.sc.run();
    EXPECT_EQ(esc.file(), threeEntries());
}

TEST(EntryFormLimits, EditRewritesAHandEditedEntryInTheWritersForm) {
    std::string longNote(75, 'n');
    std::string name36(36, 'N');
    // The 37th character of a longer name falls into the count field, which then reads 0.
    std::string second = name36 + "X 7\r\nnote\r\n1\r\n";
    // The first entry has a full 36-character name, the highest count, a note 15 characters too
    // long and blanks after the number.
    ListScenario one(name36 + " 32767\r\n" + longNote + "\r\n555   \r\n" + second);
    // F1 without any change still saves, and the save writes the whole list. The note is cut from
    // 75 to 60 characters, and the second entry, which was not edited, also comes out in the
    // standard form, without its X and with a count of 0.
    one.keys.menu('e').press(key::f1);
    one.sc.run();
    EXPECT_EQ(one.file(), listEntry(name36, longNote.substr(0, 60), "555", 32767) + listEntry(name36, "note", "1"))
        << one.s().dump();
}

TEST_F(EntryForm, AReadOnlyListEndsOnTheNotAllowedScreenAndStaysWhole) {
    // Done before the run, so the program can read the list but meets the refusal when it saves.
    makeReadOnly();
    add("Dan Dial", "Dentist", "555-0104");
    sc.run();
    EXPECT_TRUE(showsText("PROBLEM!  Vantaphone was not allowed to")) << s().dump();
    EXPECT_EQ(sc.status, 1);
    EXPECT_EQ(file(), threeEntries());
}

TEST_F(EntryForm, AFullDiskEndsOnTheDiskFullScreenAndTheListStaysWhole) {
    // A hundred bytes are less than the three existing entries take, so the save runs out of room
    // partway. The list must still be the old one in full, not the part that was written.
    sc.platform.files().limitWrites(100);
    add("Dan Dial", "Dentist", "555-0104");
    sc.run();
    EXPECT_TRUE(showsText("PROBLEM!  Your disk is full.  This")) << s().dump();
    EXPECT_EQ(file(), threeEntries());
}

}  // namespace
}  // namespace vp::test
