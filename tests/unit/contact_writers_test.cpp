// The vCard and CSV writers, and that an export read back gives the list's entries again.
#include "contacts/contact_writers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "contacts/contact_file.h"
#include "contacts/list_import.h"
#include "contacts/list_text.h"
#include "lists/list_file.h"
#include "platform/cp437.h"

namespace vp {
namespace {

// Builds phone lists in memory, writes them as vCard and CSV, and checks both the exact text and
// what the reader makes of it. Most tests share sampleList, whose entries are filled through add
// in the list's code page 437 form. The round trips pass the written text through readContacts and
// addContacts into an empty list, then compare entry by entry, so a change to a writer usually
// needs the matching change in the reader.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

void add(PhoneList& list, const std::string& name, const std::string& description, const std::string& number,
         int calls) {
    // Entries are numbered from 1, so the count is raised first and its new value is the index of
    // the new entry.
    PhoneEntry& e = list.entry(++list.entryCount);
    e.name = cp437(name);
    // The description field holds the text and the call count together as one line, which is why
    // the count is stored twice: here as text and below as a number.
    e.description = displayLine(cp437(description), countText(calls));
    e.number = cp437(number);
    // The field has 16 bits; calls must lie between -32768 and 32767, and the sample uses that
    // upper end.
    e.calls = static_cast<std::int16_t>(calls);
}

PhoneList sampleList() {
    PhoneList list;
    // The comma, semicolon and quotes each need escaping or quoting in at least one format, and
    // "~~" has to be written as two commas.
    add(list, "Jones, Anna (work)", "met at the fair; \"Nan\"", "555-1234~~22", 3);
    add(list, "Müller Jürgen", "", "+49 170 1234567", 0);
    // Long values in each field. The 60 é are 60 bytes in the list but 120 in UTF-8, which forces
    // a folded line, and the round trip expects nothing to be cut.
    add(list, std::string(36, 'N'), repeated("é", 60), std::string(60, '9'), 32767);
    // The run of three blanks and the negative count must both survive the CSV round trip.
    add(list, "Tamrel Works", "1 Sample Street   Anytown, ST 00000-0000", "555-555-0100", -2);
    add(list, "Back\\slash", "a\\b", "A12|34", 1);
    // This and the next two entries share a person and a description and differ only in the type
    // in brackets, so the vCard writer can join them.
    add(list, "Lee, Bo (work)", "neighbour", "555-0101", 2);
    add(list, "Lee, Bo (mobile)", "neighbour", "T555-0102", 0);
    add(list, "Lee, Bo (home fax)", "neighbour", "555-0103", 0);
    add(list, "αΩ Σπ", "", "(555)0104", 0);  // the Greek glyphs the list can hold
    return list;
}

TEST(VcardWriter, CardsOf30WithCrLfAndFolding) {
    std::string text = vcardsOf(sampleList());
    // The bracketed type stays in FN for a single entry but is left out of N and becomes the TYPE
    // of the number.
    EXPECT_TRUE(
        text.starts_with("BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Vantaphone//vp//EN\r\n"
                         "FN:Jones\\, Anna (work)\r\nN:Jones;Anna;;;\r\n"
                         "TEL;TYPE=work:555-1234,,22\r\nNOTE:met at the fair\\; \"Nan\"\r\nEND:VCARD\r\n"))
        << text;
    EXPECT_NE(text.find("FN:Müller Jürgen\r\nN:Jürgen;Müller;;;\r\nTEL:+49 170 1234567\r\n"), std::string::npos)
        << text;
    // Walks the text line by line, stepping over the two bytes of CR LF. Lengths are in bytes,
    // without the line end, and a bare LF inside a line fails.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
        start = end + 2;
    }
    EXPECT_TRUE(validUtf8(text)) << "a fold never splits a character";
    // "NOTE:" and 60 é make 125 octets, over the limit of 75. The continuation line starts with
    // one blank, followed by a whole é.
    EXPECT_NE(text.find("\r\n é"), std::string::npos) << "the NOTE of 60 é (120 octets) is folded";
}

// Entries of one person are one card, with a TEL of each entry's type.
TEST(VcardWriter, OnePersonsEntriesAreOneCard) {
    std::string text = vcardsOf(sampleList());
    // In a joined card the bracket leaves FN, "mobile" is written as cell and "home fax" as two
    // types. The shared description appears once.
    EXPECT_NE(text.find("FN:Lee\\, Bo\r\nN:Lee;Bo;;;\r\nTEL;TYPE=work:555-0101\r\nTEL;TYPE=cell:T555-0102\r\n"
                        "TEL;TYPE=home,fax:555-0103\r\nNOTE:neighbour\r\nEND:VCARD\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("TEL:A12w34\r\n"), std::string::npos) << "pauses as other programs write them";

    // Entries that would not come back as they are stay cards of their own.
    PhoneList apart;
    add(apart, "Ann (Work)", "", "1", 0);  // the reader's types are small letters
    add(apart, "Ann (home)", "", "2", 0);
    add(apart, "Bo (home)", "a", "3", 0);  // another description
    add(apart, "Bo (work)", "b", "4", 0);
    add(apart, "Cy (2)", "", "5", 0);  // a count that would be 1 in its card
    add(apart, "Cy (1)", "", "6", 0);
    std::string cards = vcardsOf(apart);
    size_t count = 0;
    // Searching on from one past the last hit counts each card once. Six entries must give six
    // cards.
    for (size_t at = cards.find("BEGIN:VCARD"); at != std::string::npos; at = cards.find("BEGIN:VCARD", at + 1))
        ++count;
    EXPECT_EQ(count, 6u) << cards;
    // "(Work)" is not taken as a type, so it stays in FN and the TEL line has no TYPE.
    EXPECT_NE(cards.find("FN:Ann (Work)\r\nN:Ann;;;;\r\nTEL:1\r\n"), std::string::npos) << cards;
}

TEST(CsvWriter, HeaderAndQuotedFields) {
    std::string text = csvOf(sampleList());
    // Only fields with a comma or a quote are quoted, and inner quotes are doubled. The number is
    // quoted because its "~~" turned into commas.
    EXPECT_TRUE(
        text.starts_with("Name,Description,Number,Calls,Given Name,Family Name\r\n"
                         "\"Jones, Anna (work)\",\"met at the fair; \"\"Nan\"\"\",\"555-1234,,22\",3,Anna,Jones\r\n"
                         "Müller Jürgen,,+49 170 1234567,0,Müller,Jürgen\r\n"))
        << text;
}

TEST(Writers, NeverATelPrefix) {
    PhoneList list;
    // The prefix is put into the list directly, past the import that would strip it, so the
    // writers have to remove it themselves.
    add(list, "Old import", "", "tel:+1-555-0100", 0);
    EXPECT_NE(vcardsOf(list).find("\r\nTEL:+1-555-0100\r\n"), std::string::npos) << vcardsOf(list);
    EXPECT_NE(csvOf(list).find(",+1-555-0100,"), std::string::npos) << csvOf(list);
}

// An export read back gives the same entries, through either format.
TEST(RoundTrip, ExportImportedIntoAnEmptyListGivesTheSameEntries) {
    const PhoneList original = sampleList();
    for (bool csv : {false, true}) {
        std::string text = csv ? csvOf(original) : vcardsOf(original);
        auto contacts = readContacts(text);
        ASSERT_TRUE(contacts) << text;
        PhoneList back;
        ImportCounts c = addContacts(back, *contacts);
        // The joined card of three numbers must come back as three entries, or this count falls
        // short.
        EXPECT_EQ(c.added, original.entryCount);
        EXPECT_EQ(c.cut, 0);
        // Has to stop the test on a mismatch, since the loop below reads back.entry(i) up to the
        // original's count.
        ASSERT_EQ(back.entryCount, original.entryCount);
        for (int i = 1; i <= original.entryCount; ++i) {
            const PhoneEntry& a = original.entry(i);
            const PhoneEntry& b = back.entry(i);
            EXPECT_EQ(utf8FromCp437(b.name), utf8FromCp437(a.name)) << (csv ? "csv " : "vcard ") << i;
            EXPECT_EQ(b.number, a.number) << i;
            // Only the first 60 characters are compared, because the line also holds the count,
            // which a vCard loses.
            EXPECT_EQ(b.description.substr(0, 60), a.description.substr(0, 60)) << i;
            if (csv) {
                EXPECT_EQ(b.calls, a.calls) << i;  // vCard carries no count
            }
        }
    }
}

TEST(RoundTrip, EveryCp437CharacterButTheControlBytesSurvives) {
    PhoneList list;
    std::string all;
    // Gives 222 characters, 0x21 to 0xFF without 0x7F. An int is needed, as a char could not reach
    // 256 to end the loop.
    for (int b = 0x21; b < 256; ++b)
        if (b != 0x7F) all += static_cast<char>(b);
    // Pieces of 30 make eight entries, the last with 12 characters. The first holds the quote,
    // comma and semicolon, and the second ends in a backslash, where a wrong escape would run into
    // what follows.
    for (size_t at = 0; at < all.size(); at += 30) {
        PhoneEntry& e = list.entry(++list.entryCount);
        e.name = all.substr(at, 30);
        e.number = "1";
        e.description = displayLine(all.substr(at, 30), countText(0));
    }
    for (bool csv : {false, true}) {
        auto contacts = readContacts(csv ? csvOf(list) : vcardsOf(list));
        ASSERT_TRUE(contacts);
        PhoneList back;
        addContacts(back, *contacts);
        ASSERT_EQ(back.entryCount, list.entryCount);
        for (int i = 1; i <= list.entryCount; ++i) {
            EXPECT_EQ(utf8FromCp437(back.entry(i).name), utf8FromCp437(list.entry(i).name)) << csv;
            // Compared whole, unlike in the test above: the count text here is that of 0, so a
            // vCard has no count to lose.
            EXPECT_EQ(back.entry(i).description, list.entry(i).description) << csv;
        }
    }
}

}  // namespace
}  // namespace vp
