// Entries made from contacts: one per telephone number, the number cleaned, types after
// the name, cut to the list's widths; merged into a list that holds 300.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "contacts/contact_file.h"
#include "contacts/list_import.h"
#include "lists/list_file.h"
#include "platform/cp437.h"

namespace vp {
namespace {

// For tests that look at the entries alone and not at the counts returned with them.
std::vector<ImportedEntry> made(const Contact& c) { return entriesOf(c).entries; }

// Builds a contact as a reader would hand it over. Arguments are taken by value and moved in, so a
// test can pass literals or its own strings, which stay unchanged.
Contact person(std::string name, std::string description, std::vector<ContactNumber> numbers,
               std::vector<std::string> otherNames = {}) {
    Contact c;
    c.name = std::move(name);
    c.description = std::move(description);
    c.numbers = std::move(numbers);
    c.otherNames = std::move(otherNames);
    return c;
}

// The blank third number is dropped before the numbers are counted, so two remain and both names
// get an addition. The first uses its type, "(work)"; the second has no type and uses its place,
// "(2)".
TEST(EntriesOf, OnePerNumberWithTheTypeWhenThereAreSeveral) {
    Contact c = person("Jones, Anna", "friend", {{"555-1", "work"}, {"555-2", ""}, {" ", "home"}});
    std::vector<ImportedEntry> entries = made(c);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry.name, "Jones, Anna (work)");
    EXPECT_EQ(entries[1].entry.name, "Jones, Anna (2)");
    EXPECT_EQ(entries[0].entry.number, "555-1");
    // An entry's description is a display line that includes the call count, so it is compared
    // with what displayLine makes and not with the bare text.
    EXPECT_EQ(entries[0].entry.description, displayLine("friend", countText(0)));
    EXPECT_FALSE(entries[0].cut);

    // A single number needs no telling apart, so its type is not added.
    Contact one = person("Anna", "", {{"555-1", "work"}});
    EXPECT_EQ(made(one).at(0).entry.name, "Anna");
    // Without any name the number takes its place, so no entry is left nameless.
    Contact unnamed = person("", "", {{"555-1", ""}});
    EXPECT_EQ(made(unnamed).at(0).entry.name, "555-1");
}

// The type is kept whole and the name gives way: " (work)" takes 7 of the 36 characters, which
// leaves 29 of the 50. Cutting the finished text instead would lose the type and make both entries
// look alike.
TEST(EntriesOf, CutsToTheListWidthsKeepingTheType) {
    std::string longName(50, 'n'), longText(70, 'd'), longNumber(65, '5');
    Contact c = person(longName, longText, {{longNumber, "work"}, {"1", "home"}});
    std::vector<ImportedEntry> entries = made(c);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry.name, std::string(29, 'n') + " (work)");
    EXPECT_EQ(entries[0].entry.number, std::string(60, '5'));
    // Only the first 60 characters are the description's text; the display line goes on with the
    // count.
    EXPECT_EQ(entries[0].entry.description.substr(0, 60), std::string(60, 'd'));
    EXPECT_TRUE(entries[0].cut);
    EXPECT_TRUE(entries[1].cut);  // the description
    // Fields of exactly 36, 60 and 60 characters fit, so the limits are inclusive and nothing is
    // marked as cut.
    Contact exact = person(std::string(36, 'n'), std::string(60, 'd'), {{std::string(60, '5'), ""}});
    EXPECT_FALSE(made(exact).at(0).cut);
}

// The number as the book wrote it describes an entry that has no description of its own.
TEST(EntriesOf, TheNumberAsWrittenDescribesAnEntryWithoutDescription) {
    // The letters become keypad digits, FLOWERS giving 356-9377, and since that loses the word,
    // the original writing is kept as description. Removing "tel:" or changing nothing gives no
    // reason for one.
    Contact c = person("Florist", "", {{"1-800-FLOWERS", "work"}, {"tel:+1-555-0100", "home"}, {"555-0101", "fax"}});
    std::vector<ImportedEntry> entries = made(c);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].entry.number, "1-800-356-9377");
    EXPECT_EQ(entries[0].entry.description, displayLine("1-800-FLOWERS", countText(0)));
    EXPECT_EQ(entries[1].entry.number, "+1-555-0100");
    EXPECT_EQ(entries[1].entry.description, displayLine("", countText(0))) << "a URI's number is no other writing";
    EXPECT_EQ(entries[2].entry.description, displayLine("", countText(0)));
    // A description from the contact itself wins over the number as written.
    Contact described = person("Florist", "flowers", {{"1-800-FLOWERS", ""}});
    EXPECT_EQ(made(described).at(0).entry.description, displayLine("flowers", countText(0)));
}

TEST(EntriesOf, AddressesThatAreNoNumbersAreLeftOutAndCounted) {
    // Two of the three are addresses, one with the sip: scheme and one bare, and both are counted.
    // The naming rule looks at what is left, so the "home" type is not shown.
    Contact c = person("Ann", "", {{"sip:ann@example.org", "work"}, {"555-0100", "home"}, {"ann@example.org", ""}});
    ContactEntries e = entriesOf(c);
    EXPECT_EQ(e.notTelephone, 2);
    ASSERT_EQ(e.entries.size(), 1u);
    EXPECT_EQ(e.entries[0].entry.name, "Ann") << "one telephone number: no type after the name";
}

// A name of letters with no Latin form gives way to the contact's other names, then to the number.
TEST(EntriesOf, ANameWithoutLatinLettersFallsBack) {
    // `foreign` tells whether the contact's own name had to be given up, even when another name
    // replaced it. One letter without a Latin form is enough: "Anna 李" falls back to the number as
    // a whole. Greek has a Latin form and stays, and an emoji becomes "?" without making the name
    // foreign, so "Other" is not used in either case.
    const struct {
        Contact contact;
        const char* name;
        bool foreign;
    } cases[] = {
        {person("李小龍", "", {{"555-1", ""}}, {"Li Xiaolong"}), "Li Xiaolong", true},
        {person("李小龍", "", {{"555-1", ""}}, {"李;小龍", "Golden Harvest"}), "Golden Harvest", true},
        {person("محمد", "", {{"555-1", ""}}, {"محمد"}), "555-1", true},
        {person("Anna 李", "", {{"555-1", ""}}), "555-1", true},
        {person("Σωκράτης", "", {{"555-1", ""}}, {"Other"}), "Sokratis", false},
        {person("Anna 😀", "", {{"555-1", ""}}, {"Other"}), "Anna ?", false},
    };
    for (const auto& c : cases) {
        ContactEntries e = entriesOf(c.contact);
        ASSERT_EQ(e.entries.size(), 1u) << c.name;
        // Entry names are CP437; turning them back lets the table be written in UTF-8.
        EXPECT_EQ(utf8FromCp437(e.entries[0].entry.name), c.name);
        EXPECT_EQ(e.foreignName, c.foreign) << c.name;
    }
}

// In an export of this program the letter before the number is part of it, and α is a CP437
// character to be kept and not a Greek letter to be rewritten. The commas become "~" in both
// cases.
TEST(EntriesOf, OurOwnExportKeepsMacroLettersAndGlyphs) {
    Contact own = person("α Works", "", {{"A555,,22", ""}});
    own.ownExport = true;
    ImportedEntry e = made(own).at(0);
    EXPECT_EQ(e.entry.number, "A555~~22");
    EXPECT_EQ(e.entry.name, cp437("α Works"));
    EXPECT_EQ(e.entry.description, displayLine("", countText(0)));
    // A copy that differs only in the flag, so the different result can come only from there.
    Contact other = own;
    other.ownExport = false;
    EXPECT_EQ(made(other).at(0).entry.number, "555~~22")
        << "from any other book, letters before the number are a label";
}

// Makes a list that already has entries. The 7 calls and the "old" description differ from what an
// import gives, so a test can see whether an existing entry was overwritten.
PhoneList listOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    PhoneList list;
    for (const auto& [name, number] : entries) {
        // The count is raised before it is used because entries are numbered from 1.
        PhoneEntry& e = list.entry(++list.entryCount);
        e.name = name;
        e.number = number;
        e.calls = 7;
        e.description = displayLine("old", countText(7));
    }
    return list;
}

// Followed in order: Ann/1 is present, Ann/2 becomes entry 2, Bo has no number, Cy becomes entry 3
// and its repeat is present, the long name becomes entry 4 and is cut, Di's address is no
// telephone number, and the last becomes entry 5 under its number. Repeats within the import are
// thus found like those in the list.
TEST(AddContacts, LeavesOutWhatIsThereAndWhatDoesNotFit) {
    PhoneList list = listOf({{"Ann", "1"}});
    std::vector<Contact> contacts = {person("Ann", "", {{"1", ""}}),  // already there
                                     person("Ann", "", {{"2", ""}}),  // same name, new number
                                     person("Bo", "", {}),            // no number
                                     person("Cy", "", {{"3", ""}}),
                                     person("Cy", "", {{"3", ""}}),  // twice in the file
                                     person(std::string(40, 'x'), "", {{"4", ""}}),
                                     person("Di", "", {{"sip:di@example.org", ""}}),  // no telephone number
                                     person("李", "", {{"5", ""}})};
    ImportCounts c = addContacts(list, contacts);
    EXPECT_EQ(c.added, 4);
    EXPECT_EQ(c.present, 2);
    EXPECT_EQ(c.withoutNumber, 1);
    // Di counts here and not under withoutNumber, so each contact left out has one reason only.
    EXPECT_EQ(c.notTelephone, 1);
    EXPECT_EQ(c.overFull, 0);
    EXPECT_EQ(c.cut, 1);
    EXPECT_EQ(c.foreignNames, 1);
    ASSERT_EQ(list.entryCount, 5);
    EXPECT_EQ(list.entry(1).calls, 7);  // the existing entry is untouched
    EXPECT_EQ(list.entry(2).number, "2");
    EXPECT_EQ(list.entry(4).name, std::string(36, 'x'));
    EXPECT_EQ(list.entry(5).name, "5");
}

TEST(AddContacts, NeverPast300) {
    PhoneList list = listOf({{"Ann", "1"}});
    std::vector<Contact> contacts;
    // All 310 are new and differ from Ann. One place is taken, so 299 fit and 11 are left over.
    for (int i = 0; i < 310; ++i) contacts.push_back(person("P" + std::to_string(i), "", {{std::to_string(i), ""}}));
    ImportCounts c = addContacts(list, contacts);
    EXPECT_EQ(list.entryCount, MAX_ENTRIES);
    EXPECT_EQ(c.added, 299);
    EXPECT_EQ(c.overFull, 11);
    EXPECT_EQ(importSummary(c, "in.vcf", "VP.lst"),
              "in.vcf: 299 entries added to VP.lst, 0 already there, 11 left out (11 past the 300 a list holds)");
}

TEST(ImportSummary, SaysEachReason) {
    // The values stand for added, present, without number, past the limit and cut; the later calls
    // add numbers that are no telephone numbers and foreign names. Fields not given are 0, and a
    // reason that is 0 is not mentioned.
    EXPECT_EQ(importSummary({1, 0, 0, 0, 0}, "f", "L.lst"), "f: 1 entry added to L.lst, 0 already there, 0 left out");
    // "Left out" is the sum of its reasons, here 1 + 4 = 5. Entries already there and entries cut
    // to fit are reported apart from it.
    EXPECT_EQ(importSummary({2, 3, 1, 4, 2}, "f", "L.lst"),
              "f: 2 entries added to L.lst, 3 already there, 5 left out (1 contact without a number, 4 past the 300 a "
              "list holds), 2 cut to fit (names 36, descriptions and numbers 60 characters)");
    EXPECT_EQ(importSummary({2, 0, 0, 0, 0, 1, 1}, "f", "L.lst"),
              "f: 2 entries added to L.lst, 0 already there, 1 left out (1 number that is no telephone number), 1 name "
              "had no Latin letters");
    // The plural forms, with 1 + 3 = 4 left out. The names without Latin letters are not part of
    // that sum, because those contacts were still added.
    EXPECT_EQ(
        importSummary({2, 0, 1, 0, 0, 3, 2}, "f", "L.lst"),
        "f: 2 entries added to L.lst, 0 already there, 4 left out (1 contact without a number, 3 numbers that are "
        "no telephone numbers), 2 names had no Latin letters");
}

// One contact cannot fill more than a list: numbers past 300 are counted, not kept.
TEST(ImportOfAFile, NumbersPastWhatAListHoldsAreCountedNotKept) {
    std::string card = "BEGIN:VCARD\nFN:Switchboard\n";
    for (int i = 0; i < 305; ++i) card += "TEL:" + std::to_string(1000 + i) + "\n";
    std::string cells;
    // The separator goes before each number but the first, so one cell holds 302 numbers in the
    // way Google writes several values.
    for (int i = 0; i < 302; ++i) cells += (i ? " ::: " : "") + std::to_string(1000 + i);
    for (std::string text : {card + "END:VCARD\n", "Name,Phone 1 - Value\nSwitchboard," + cells + "\n"}) {
        auto contacts = readContacts(text);
        ASSERT_TRUE(contacts);
        ASSERT_EQ(contacts->size(), 1u);
        // The reader itself stops keeping numbers at this limit, so a huge card does not take up
        // memory for entries no list could hold.
        EXPECT_EQ(contacts->at(0).numbers.size(), kMostNumbers);
        PhoneList list;
        ImportCounts c = addContacts(list, *contacts);
        EXPECT_EQ(c.added, 300);
        // The numbers dropped while reading never reach addContacts as numbers, only as a count.
        // It must still arrive in overFull, or the summary would be silent about them.
        EXPECT_EQ(c.overFull, static_cast<int>(contacts->at(0).numbersDropped));
        EXPECT_GT(c.overFull, 0);
    }
}

// A phone's export read straight into a list: the whole chain from the file's bytes.
TEST(ImportOfAFile, NumbersTheModemCanDialFromEveryShape) {
    // Several oddities at once: lines ended by CR CR LF, bare 2.1 types, and a name in
    // windows-1251 with the family name first. The name must come out as "Ivan Petrov", given name
    // first and in Latin letters.
    std::string card =
        "BEGIN:VCARD\r\r\nVERSION:2.1\r\r\nN;CHARSET=windows-1251:\xcf\xe5\xf2\xf0\xee\xe2;\xc8\xe2\xe0\xed\r\r\n"
        "TEL;WORK:1-800-FLOWERS\r\r\nTEL;CELL:+7 (916) 123-45-67\r\r\nEMAIL:ivan@example.org\r\r\nEND:VCARD\r\r\n";
    auto contacts = readContacts(card);
    ASSERT_TRUE(contacts);
    PhoneList list;
    addContacts(list, *contacts);
    ASSERT_EQ(list.entryCount, 2);
    EXPECT_EQ(list.entry(1).name, "Ivan Petrov (work)");
    EXPECT_EQ(list.entry(1).number, "1-800-356-9377");
    EXPECT_EQ(list.entry(2).name, "Ivan Petrov (mobile)");
    // Spaces are taken out of the number, while the plus sign, brackets and hyphens stay.
    EXPECT_EQ(list.entry(2).number, "+7(916)123-45-67");
    // The card has no note, so its e-mail address describes the entry.
    EXPECT_EQ(list.entry(2).description, displayLine("ivan@example.org", countText(0)));
}

}  // namespace
}  // namespace vp
