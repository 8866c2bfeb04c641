// The vCard and CSV readers, the UTF-8 to list text conversion and the writers: tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "contacts/contact_file.h"
#include "contacts/contact_writers.h"
#include "contacts/csv_reader.h"
#include "contacts/list_import.h"
#include "contacts/list_text.h"
#include "contacts/vcard_reader.h"
#include "lists/list_file.h"
#include "platform/cp437.h"
#include "case_names.h"

namespace vp {
namespace {

// A contact as "name|description|number/type,number/type" for readable comparisons.
std::string shown(const Contact& c) {
    std::string s = c.name + "|" + c.description + "|";
    for (size_t i = 0; i < c.numbers.size(); ++i)
        s += (i ? "," : "") + c.numbers[i].number + "/" + c.numbers[i].type;
    return s;
}

std::vector<std::string> shown(const std::vector<Contact>& contacts) {
    std::vector<std::string> out;
    for (const Contact& c : contacts) out.push_back(shown(c));
    return out;
}

struct VcardCase {
    const char* what;
    std::string text;
    std::vector<std::string> contacts;
};
std::string describe(const VcardCase& c) { return c.what; }
void PrintTo(const VcardCase& c, std::ostream* os) { *os << c.what; }

class VcardReading : public ::testing::TestWithParam<VcardCase> {};

TEST_P(VcardReading, GivesTheCards) {
    EXPECT_EQ(shown(readVcards(GetParam().text)), GetParam().contacts) << GetParam().what;
    EXPECT_EQ(contactFormatOf(GetParam().text), ContactFormat::vcard) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Features, VcardReading,
    ::testing::Values(
        VcardCase{"3.0 with CRLF", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Jones\r\nTEL;TYPE=WORK:555-1234\r\nEND:VCARD\r\n",
                  {"Anna Jones||555-1234/work"}},
        VcardCase{"LF only, lower-case names", "begin:vcard\nversion:3.0\nfn:Bo\ntel:1\nend:vcard\n", {"Bo||1/"}},
        VcardCase{"2.1 from a phone: CHARSET, QUOTED-PRINTABLE with a soft break, TEL;CELL",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BC=\r\nrgen;;;\r\n"
                  "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BC=\r\nller\r\nTEL;CELL:+49 170 1234567\r\n"
                  "TEL;HOME;VOICE:030 1234\r\nEND:VCARD\r\n",
                  {"Jürgen Müller||+49 170 1234567/mobile,030 1234/home"}},
        VcardCase{"2.1 bare QUOTED-PRINTABLE in Latin-1",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Ren=E9\r\nTEL:1\r\nEND:VCARD\r\n",
                  {"René||1/"}},
        VcardCase{"folded lines, space and tab",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\n  Jones\r\nNOTE:a long\r\n\t note\r\nTEL:1\r\nEND:VCARD\r\n",
                  {"Anna Jones|a long note|1/"}},
        VcardCase{"escaped commas, semicolons, backslash and newline",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Jones\\, Anna\nNOTE:a\\;b\\\\c\\nd\nTEL:1\nEND:VCARD\n",
                  {"Jones, Anna|a;b\\c\nd|1/"}},
        VcardCase{"grouped properties with Apple labels",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nitem1.TEL;type=pref:555-1\nitem1.X-ABLabel:_$!<Mobile>!$_\n"
                  "item2.TEL:555-2\nitem2.X-ABLabel:Boat\nEND:VCARD\n",
                  {"Ann||555-1/mobile,555-2/boat"}},
        VcardCase{"4.0 with quoted TYPE lists, PREF and tel: URIs",
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nTEL;VALUE=uri;PREF=1;TYPE=\"voice,work\":tel:+1-555-555-0100\r\n"
                  "TEL;TYPE=cell,text:tel:+1-555-0101\r\nEND:VCARD\r\n",
                  {"Ann||+1-555-555-0100/work,+1-555-0101/mobile text"}},
        VcardCase{"name from N, put together", "BEGIN:VCARD\nN:Jones;Anna;Maria;Dr.;Jr.\nTEL:1\nEND:VCARD\n",
                  {"Dr. Anna Maria Jones Jr.||1/"}},
        VcardCase{"N with several given names and an escaped comma", "BEGIN:VCARD\nN:Jones\\, Sr.;Anna,Maria;;;\nTEL:1\nEND:VCARD\n",
                  {"Anna Maria Jones, Sr.||1/"}},
        VcardCase{"name from ORG, which also describes", "BEGIN:VCARD\nORG:Acme;Sales\nTEL:1\nEND:VCARD\n",
                  {"Acme, Sales|Acme, Sales|1/"}},
        VcardCase{"description: NOTE before ORG", "BEGIN:VCARD\nFN:A\nORG:Acme\nNOTE:friend\nTEL:1\nEND:VCARD\n",
                  {"A|friend|1/"}},
        VcardCase{"description: the first ADR", "BEGIN:VCARD\nFN:A\nADR;TYPE=home:;;1 Main St;Town;;12345;\nADR:;;2 Side St;;;;\n"
                  "EMAIL:a@example.org\nTEL:1\nEND:VCARD\n", {"A|1 Main St, Town, 12345|1/"}},
        VcardCase{"description: else the first EMAIL", "BEGIN:VCARD\nFN:A\nEMAIL:a@example.org\nEMAIL:b@example.org\nTEL:1\nEND:VCARD\n",
                  {"A|a@example.org|1/"}},
        VcardCase{"a card without a number is kept to be counted",
                  "BEGIN:VCARD\nFN:A\nEMAIL:a@x\nEND:VCARD\nBEGIN:VCARD\nFN:B\nTEL: \nEND:VCARD\n", {"A|a@x|", "B||"}},
        VcardCase{"abook's own vCard: no VERSION, bare types",
                  "BEGIN:VCARD\r\nFN:Ann\r\nN:Jones;Ann\r\nTEL;HOME:1\r\nTEL;FAX:2\r\nEMAIL;PREF;INTERNET:a@x\r\nEND:VCARD\r\n\r\n",
                  {"Ann|a@x|1/home,2/fax"}},
        VcardCase{"a photo and an agent card are skipped",
                  "BEGIN:VCARD\nFN:A\nPHOTO;ENCODING=b;TYPE=JPEG:MIIBIjANBgkq\n hkiG9w0BAQEF\nAGENT:\nBEGIN:VCARD\nTEL:9\nEND:VCARD\n"
                  "TEL:1\nEND:VCARD\n", {"A||1/"}},
        VcardCase{"a byte order mark and blank lines before the card", "\xEF\xBB\xBF" "\r\n\r\nBEGIN:VCARD\nFN:A\nTEL:1\nEND:VCARD",
                  {"A||1/"}},
        VcardCase{"a last card without END is read", "BEGIN:VCARD\nFN:A\nTEL:1\n", {"A||1/"}},
        VcardCase{"lines outside cards and broken lines are ignored",
                  "BEGIN:VCARD\nFN:A\nno colon here\nTEL:1\nEND:VCARD\ngarbage:1\n", {"A||1/"}}),
    test::CaseName());

struct CsvCase {
    const char* what;
    std::string text;
    std::vector<std::string> contacts;
};
std::string describe(const CsvCase& c) { return c.what; }
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.what; }

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesTheRows) {
    auto contacts = readCsvContacts(GetParam().text);
    ASSERT_TRUE(contacts.has_value()) << GetParam().what;
    EXPECT_EQ(shown(*contacts), GetParam().contacts) << GetParam().what;
    EXPECT_EQ(contactFormatOf(GetParam().text), ContactFormat::csv) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Features, CsvReading,
    ::testing::Values(
        CsvCase{"our own export", "Name,Description,Number,Calls\r\n\"Jones, Anna\",friend,555-1,3\r\n",
                {"Jones, Anna|friend|555-1/"}},
        CsvCase{"RFC 4180 quoting: doubled quotes, separators and line breaks inside",
                "Name,Phone,Notes\n\"Ann \"\"Nan\"\" Lee\",1,\"two\r\nlines, one note\"\n", {"Ann \"Nan\" Lee|two\r\nlines, one note|1/"}},
        CsvCase{"Full Name and Telephone", "Full Name,Telephone\nAnn,1\n", {"Ann||1/"}},
        CsvCase{"only Google's columns hold several numbers", "Name,Phone\nAnn,1 ::: 2\n", {"Ann||1 ::: 2/"}},
        CsvCase{"First, Middle and Last Name put together", "First Name,Middle Name,Last Name,Mobile\nAnn,M.,Lee,1\nBo,,,2\n",
                {"Ann M. Lee||1/mobile", "Bo||2/mobile"}},
        CsvCase{"Google: Phone N - Value with its label, several numbers in a cell",
                "Name,Given Name,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value\n"
                "Ann Lee,Ann,* Mobile,555-1 ::: 555-2,Work,555-3\n",
                {"Ann Lee||555-1/mobile,555-2/mobile,555-3/work"}},
        CsvCase{"Outlook: phone columns by kind, Company describes",
                "First Name,Last Name,Company,Business Phone,Home Phone,Mobile Phone,Business Fax\nAnn,Lee,Acme,1,2,3,4\n",
                {"Ann Lee|Acme|1/work,2/home,3/mobile,4/work fax"}},
        CsvCase{"Notes before Organization", "Name,Organization,Notes,Number\nAnn,Acme,friend,1\n", {"Ann|friend|1/"}},
        CsvCase{"Description column", "name,number,description\nAnn,1,d\n", {"Ann|d|1/"}},
        CsvCase{"semicolons, as spreadsheets in many countries write", "Name;Phone;Notes\nLee, Ann;1;x\n", {"Lee, Ann|x|1/"}},
        CsvCase{"tabs", "Name\tPhone\nAnn\t1\n", {"Ann||1/"}},
        CsvCase{"short rows, blank cells trimmed, empty rows skipped", "Name,Phone,Notes\n Ann , 1 \n\n,,\nBo\n",
                {"Ann||1/", "Bo||"}},
        CsvCase{"a byte order mark and no line end at the close", "\xEF\xBB\xBF" "Name,Phone\nAnn,1", {"Ann||1/"}},
        CsvCase{"name from the company when there is no other", "Company,Phone\nAcme,1\n", {"Acme|Acme|1/"}}),
    test::CaseName());

TEST(CsvRecords, QuotingAsRfc4180Says) {
    using R = std::vector<std::vector<std::string>>;
    EXPECT_EQ(csvRecords("a,\"b,c\",\"\"\"\"\r\n,\r\n", ','), (R{{"a", "b,c", "\""}, {"", ""}}));
    EXPECT_EQ(csvRecords("\"x\ny\"\n\"\"\n", ','), (R{{"x\ny"}, {""}}));
}

TEST(CsvCalls, OurCountComesBack) {
    auto contacts = readCsvContacts("Name,Description,Number,Calls\nA,,1,12\nB,,2,99999\nC,,3,x\nD,,4,-3\n");
    ASSERT_TRUE(contacts);
    std::vector<int> calls;
    for (const Contact& c : *contacts) calls.push_back(c.calls);
    EXPECT_EQ(calls, (std::vector<int>{12, 32767, 0, -3}));
}

TEST(ContactFormat, FoundFromTheContentOnly) {
    EXPECT_EQ(contactFormatOf(""), ContactFormat::unknown);
    EXPECT_EQ(contactFormatOf("hello world\n"), ContactFormat::unknown);
    EXPECT_EQ(contactFormatOf("Colour,Size\nred,2\n"), ContactFormat::unknown);
    EXPECT_EQ(contactFormatOf("\x89PNG\r\n\x1a\n"), ContactFormat::unknown);
    EXPECT_EQ(contactFormatOf("  \r\nBEGIN:VCARD\r\n"), ContactFormat::vcard);
    EXPECT_EQ(contactFormatOf("Name,Phone\n"), ContactFormat::csv);
    EXPECT_FALSE(readContacts("Colour,Size\nred,2\n").has_value());
    EXPECT_TRUE(readContacts("Name,Phone\n")->empty());
}

TEST(ContactFormat, Utf16WithItsByteOrderMark) {
    auto utf16 = [](std::u16string_view text, bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : text) {
            char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            out += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        return out;
    };
    for (bool little : {true, false}) {
        auto contacts = readContacts(utf16(u"Name,Phone\r\nRené \U0001F600,1\r\n", little));
        ASSERT_TRUE(contacts) << little;
        EXPECT_EQ(shown(*contacts), std::vector<std::string>{"René \U0001F600||1/"}) << little;
    }
}

struct TextCase {
    const char* what;
    std::string utf8;
    std::string list;  // as UTF-8 of the CP437 result
};
std::string describe(const TextCase& c) { return c.what; }
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class ListTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(ListTextCase, KeepsOrNearsEveryLetter) {
    EXPECT_EQ(utf8FromCp437(listText(GetParam().utf8)), GetParam().list) << GetParam().utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Letters, ListTextCase,
    ::testing::Values(TextCase{"in code page 437", "é Ñ ü Ä ß ç å Æ", "é Ñ ü Ä ß ç å Æ"},
                      TextCase{"Polish Czech Danish", "Łódź Dvořák Ærøskøbing", "Lódz Dvorák Æroskobing"},
                      TextCase{"letters spelt in two", "Øre Þór Œuvre Ĳssel", "Ore Thór OEuvre IJssel"},
                      TextCase{"Romanian Vietnamese", "Ștefan Țara Nguyễn Đức", "Stefan Tara Nguyen Duc"},
                      TextCase{"Cyrillic", "Ольга Щукина", "Ol'ga Shchukina"},
                      TextCase{"Greek", "Ελένη Ώρα", "Eleni Orα"},
                      TextCase{"marks written apart", "e\u0301te\u0301 A\u030A o\u0308 s\u030C", "été Å ö s"},
                      TextCase{"typographic punctuation", "“quoted” – it’s…", "\"quoted\" - it's..."},
                      TextCase{"line ends and tabs", "two\r\nlines\tand\ttabs", "two lines and tabs"},
                      TextCase{"blanks at the ends", "  padded  ", "padded"},
                      TextCase{"byte order mark", "\xEF\xBB\xBF" "bom", "bom"},
                      TextCase{"Windows 1252 bytes", "Ren\xE9 M\xFCller \x93q\x94", "René Müller \"q\""},
                      TextCase{"no such letter", "日本 😀", "?? ?"},
                      TextCase{"would end a list line", "◙♪", "??"}),
    test::CaseName());

TEST(ListText, ReplacementCharactersStayOrdinaryText) {
    std::string text = listText("é◙ô");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Entries made from contacts: one per number, types after the name, cut to the list's widths.
TEST(EntriesOf, OnePerNumberWithTheTypeWhenThereAreSeveral) {
    Contact c{"Jones, Anna", "friend", {{"555-1", "work"}, {"555-2", ""}, {" ", "home"}}, 0};
    std::vector<ImportedEntry> entries = entriesOf(c);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry.name, "Jones, Anna (work)");
    EXPECT_EQ(entries[1].entry.name, "Jones, Anna (2)");
    EXPECT_EQ(entries[0].entry.number, "555-1");
    EXPECT_EQ(entries[0].entry.description, displayLine("friend", countText(0)));
    EXPECT_FALSE(entries[0].cut);

    Contact one{"Anna", "", {{"555-1", "work"}}, 0};
    EXPECT_EQ(entriesOf(one).at(0).entry.name, "Anna");
    Contact unnamed{"", "", {{"555-1", ""}}, 0};
    EXPECT_EQ(entriesOf(unnamed).at(0).entry.name, "555-1");
}

TEST(EntriesOf, CutsToTheListWidthsKeepingTheType) {
    std::string longName(50, 'n'), longText(70, 'd'), longNumber(65, '5');
    Contact c{longName, longText, {{longNumber, "work"}, {"1", "home"}}, 0};
    std::vector<ImportedEntry> entries = entriesOf(c);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry.name, std::string(29, 'n') + " (work)");
    EXPECT_EQ(entries[0].entry.number, std::string(60, '5'));
    EXPECT_EQ(entries[0].entry.description.substr(0, 60), std::string(60, 'd'));
    EXPECT_TRUE(entries[0].cut);
    EXPECT_TRUE(entries[1].cut);  // the description
    Contact exact{std::string(36, 'n'), std::string(60, 'd'), {{std::string(60, '5'), ""}}, 0};
    EXPECT_FALSE(entriesOf(exact).at(0).cut);
}

PhoneList listOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    PhoneList list;
    for (const auto& [name, number] : entries) {
        PhoneEntry& e = list.entry(++list.entryCount);
        e.name = name;
        e.number = number;
        e.calls = 7;
        e.description = displayLine("old", countText(7));
    }
    return list;
}

TEST(AddContacts, LeavesOutWhatIsThereAndWhatDoesNotFit) {
    PhoneList list = listOf({{"Ann", "1"}});
    std::vector<Contact> contacts = {
        {"Ann", "", {{"1", ""}}, 0},               // already there
        {"Ann", "", {{"2", ""}}, 0},               // same name, new number
        {"Bo", "", {}, 0},                          // no number
        {"Cy", "", {{"3", ""}}, 0},
        {"Cy", "", {{"3", ""}}, 0},                // twice in the file
        {std::string(40, 'x'), "", {{"4", ""}}, 0}};
    ImportCounts c = addContacts(list, contacts);
    EXPECT_EQ(c.added, 3);
    EXPECT_EQ(c.present, 2);
    EXPECT_EQ(c.withoutNumber, 1);
    EXPECT_EQ(c.overFull, 0);
    EXPECT_EQ(c.cut, 1);
    ASSERT_EQ(list.entryCount, 4);
    EXPECT_EQ(list.entry(1).calls, 7);  // the existing entry is untouched
    EXPECT_EQ(list.entry(2).number, "2");
    EXPECT_EQ(list.entry(4).name, std::string(36, 'x'));
}

TEST(AddContacts, NeverPast300) {
    PhoneList list = listOf({{"Ann", "1"}});
    std::vector<Contact> contacts;
    for (int i = 0; i < 310; ++i) contacts.push_back({"P" + std::to_string(i), "", {{std::to_string(i), ""}}, 0});
    ImportCounts c = addContacts(list, contacts);
    EXPECT_EQ(list.entryCount, MAX_ENTRIES);
    EXPECT_EQ(c.added, 299);
    EXPECT_EQ(c.overFull, 11);
    EXPECT_EQ(importSummary(c, "in.vcf", "VP.lst"),
              "in.vcf: 299 entries added to VP.lst, 0 already there, 11 left out (11 past the 300 a list holds)");
}

TEST(ImportSummary, SaysEachReason) {
    EXPECT_EQ(importSummary({1, 0, 0, 0, 0}, "f", "L.lst"), "f: 1 entry added to L.lst, 0 already there, 0 left out");
    EXPECT_EQ(importSummary({2, 3, 1, 4, 2}, "f", "L.lst"),
              "f: 2 entries added to L.lst, 3 already there, 5 left out (1 contact without a number, 4 past the 300 a "
              "list holds), 2 cut to fit (names 36, descriptions and numbers 60 characters)");
}

// The writers.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

PhoneList sampleList() {
    PhoneList list;
    auto add = [&](std::string name, std::string description, std::string number, int calls) {
        PhoneEntry& e = list.entry(++list.entryCount);
        e.name = cp437(name);
        e.description = displayLine(cp437(description), countText(calls));
        e.number = cp437(number);
        e.calls = static_cast<std::int16_t>(calls);
    };
    add("Jones, Anna (work)", "met at the fair; \"Nan\"", "555-1234,,22", 3);
    add("Müller Jürgen", "", "+49 170 1234567", 0);
    add(std::string(36, 'N'), repeated("é", 60), std::string(60, '9'), 32767);
    add("Tamrel Works", "1 Sample Street   Anytown, ST 00000-0000", "555-555-0100", -2);
    add("Back\\slash", "a\\b", "12\\34", 1);
    return list;
}

TEST(VcardWriter, CardsOf30WithCrLfAndFolding) {
    std::string text = vcardsOf(sampleList());
    EXPECT_TRUE(text.starts_with("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jones\\, Anna (work)\r\nN:Jones\\, Anna (work);;;;\r\n"
                                 "TEL:555-1234,,22\r\nNOTE:met at the fair\\; \"Nan\"\r\nEND:VCARD\r\n"))
        << text;
    EXPECT_NE(text.find("FN:Müller Jürgen\r\n"), std::string::npos);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
        start = end + 2;
    }
    EXPECT_TRUE(validUtf8(text)) << "a fold never splits a character";
    EXPECT_NE(text.find("\r\n é"), std::string::npos) << "the NOTE of 60 é (120 octets) is folded";
}

TEST(CsvWriter, HeaderAndQuotedFields) {
    std::string text = csvOf(sampleList());
    EXPECT_TRUE(text.starts_with("Name,Description,Number,Calls\r\n"
                                 "\"Jones, Anna (work)\",\"met at the fair; \"\"Nan\"\"\",\"555-1234,,22\",3\r\n"
                                 "Müller Jürgen,,+49 170 1234567,0\r\n"))
        << text;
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
        EXPECT_EQ(c.added, original.entryCount);
        EXPECT_EQ(c.cut, 0);
        ASSERT_EQ(back.entryCount, original.entryCount);
        for (int i = 1; i <= original.entryCount; ++i) {
            const PhoneEntry& a = original.entry(i);
            const PhoneEntry& b = back.entry(i);
            EXPECT_EQ(b.name, a.name) << (csv ? "csv " : "vcard ") << i;
            EXPECT_EQ(b.number, a.number) << i;
            EXPECT_EQ(b.description.substr(0, 60), a.description.substr(0, 60)) << i;
            if (csv) {
                EXPECT_EQ(b.calls, a.calls) << i;  // vCard carries no count
            }
        }
    }
}

TEST(RoundTrip, EveryCp437CharacterButTheLineEndsSurvives) {
    PhoneList list;
    std::string all;
    for (int b = 0x21; b < 256; ++b) all += static_cast<char>(b);
    for (size_t at = 0; at < all.size(); at += 30) {
        PhoneEntry& e = list.entry(++list.entryCount);
        e.name = all.substr(at, 30);
        e.number = "1";
        e.description = displayLine(all.substr(at, 30), countText(0));
    }
    auto contacts = readContacts(vcardsOf(list));
    ASSERT_TRUE(contacts);
    PhoneList back;
    addContacts(back, *contacts);
    ASSERT_EQ(back.entryCount, list.entryCount);
    for (int i = 1; i <= list.entryCount; ++i) {
        EXPECT_EQ(utf8FromCp437(back.entry(i).name), utf8FromCp437(list.entry(i).name));
        EXPECT_EQ(back.entry(i).description, list.entry(i).description);
    }
}

}  // namespace
}  // namespace vp
