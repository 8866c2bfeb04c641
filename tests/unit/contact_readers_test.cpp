// The vCard and CSV readers: the shapes phones, mail programs and address books write, as tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_names.h"
#include "contacts/contact_file.h"
#include "contacts/csv_columns.h"
#include "contacts/csv_reader.h"
#include "contacts/vcard_reader.h"

namespace vp {
namespace {

// A contact as "name|description|number/type,number/type" for readable comparisons.
std::string shown(const Contact& c) {
    std::string s = c.name + "|" + c.description + "|";
    // The type follows the slash even when it is empty, so a number without a type reads "1/".
    // Commas stand between numbers only, and a contact without numbers ends in "|".
    for (size_t i = 0; i < c.numbers.size(); ++i) s += (i ? "," : "") + c.numbers[i].number + "/" + c.numbers[i].type;
    return s;
}

// Turns a whole result into strings, so one comparison covers the number of contacts, their order
// and their content, and a failure prints them readably.
std::vector<std::string> shown(const std::vector<Contact>& contacts) {
    std::vector<std::string> out;
    for (const Contact& c : contacts) out.push_back(shown(c));
    return out;
}

struct VcardCase {
    const char* what;
    std::string text;
    // The expected cards in shown() form. Types are the reader's own words and not the card's:
    // CELL becomes "mobile", VOICE and pref disappear, and an Apple label replaces the parameter,
    // so "Boat" gives "boat".
    std::vector<std::string> contacts;
};
std::string describe(const VcardCase& c) { return c.what; }
// GoogleTest's hook for printing a parameter: the short name instead of the struct's bytes.
void PrintTo(const VcardCase& c, std::ostream* os) { *os << c.what; }

class VcardReading : public ::testing::TestWithParam<VcardCase> {};

TEST_P(VcardReading, GivesTheCards) {
    // The vCard reader is called directly, so a wrong result here cannot come from the detection
    // of the format.
    EXPECT_EQ(shown(readVcards(GetParam().text)), GetParam().contacts) << GetParam().what;
    // The same text must also be recognised as vCard; otherwise a card the reader understands
    // would never get to it. Texts with leading blank lines, stray lines or a mail header make
    // this check count.
    EXPECT_EQ(contactFormatOf(GetParam().text), ContactFormat::vcard) << GetParam().what;
}

// The name is FN, else N put in spoken order ("Jones;Anna;Maria;Dr.;Jr." gives "Dr. Anna Maria
// Jones Jr."), else ORG. NOTE describes before ORG, and an address before an e-mail. A card
// without a number is still returned, since the import counts it. The number 9 inside the AGENT
// card must not be taken for the outer card's. Numbers keep their "tel:" here because cleaning
// them belongs to the making of entries. With an unknown CHARSET the bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Features, VcardReading,
    ::testing::Values(
        VcardCase{"3.0 with CRLF",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Jones\r\nTEL;TYPE=WORK:555-1234\r\nEND:VCARD\r\n",
                  {"Anna Jones||555-1234/work"}},
        VcardCase{"LF only, lower-case names", "begin:vcard\nversion:3.0\nfn:Bo\ntel:1\nend:vcard\n", {"Bo||1/"}},
        VcardCase{
            "2.1 from a phone: CHARSET, QUOTED-PRINTABLE with a soft break, TEL;CELL",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BC=\r\nrgen;;;"
            "\r\n"
            "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BC=\r\nller\r\nTEL;CELL:+49 170 1234567\r\n"
            "TEL;HOME;VOICE:030 1234\r\nEND:VCARD\r\n",
            {"Jürgen Müller||+49 170 1234567/mobile,030 1234/home"}},
        VcardCase{
            "2.1 bare QUOTED-PRINTABLE in Latin-1",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Ren=E9\r\nTEL:1\r\nEND:VCARD\r\n",
            {"René||1/"}},
        VcardCase{
            "folded lines, space and tab",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\n  Jones\r\nNOTE:a long\r\n\t note\r\nTEL:1\r\nEND:VCARD\r\n",
            {"Anna Jones|a long note|1/"}},
        VcardCase{"escaped commas, semicolons, backslash and newline",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Jones\\, Anna\nNOTE:a\\;b\\\\c\\nd\nTEL:1\nEND:VCARD\n",
                  {"Jones, Anna|a;b\\c\nd|1/"}},
        VcardCase{"grouped properties with Apple labels",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nitem1.TEL;type=pref:555-1\nitem1.X-ABLabel:_$!<Mobile>!$_\n"
                  "item2.TEL:555-2\nitem2.X-ABLabel:Boat\nEND:VCARD\n",
                  {"Ann||555-1/mobile,555-2/boat"}},
        VcardCase{
            "4.0 with quoted TYPE lists, PREF and tel: URIs (decoded when the entry is made)",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nTEL;VALUE=uri;PREF=1;TYPE=\"voice,work\":tel:+1-555-555-0100\r\n"
            "TEL;TYPE=cell,text:tel:+1-555-0101\r\nEND:VCARD\r\n",
            {"Ann||tel:+1-555-555-0100/work,tel:+1-555-0101/mobile text"}},
        VcardCase{"name from N, put together",
                  "BEGIN:VCARD\nN:Jones;Anna;Maria;Dr.;Jr.\nTEL:1\nEND:VCARD\n",
                  {"Dr. Anna Maria Jones Jr.||1/"}},
        VcardCase{"N with several given names and an escaped comma",
                  "BEGIN:VCARD\nN:Jones\\, Sr.;Anna,Maria;;;\nTEL:1\nEND:VCARD\n",
                  {"Anna Maria Jones, Sr.||1/"}},
        VcardCase{"name from ORG, which also describes",
                  "BEGIN:VCARD\nORG:Acme;Sales\nTEL:1\nEND:VCARD\n",
                  {"Acme, Sales|Acme, Sales|1/"}},
        VcardCase{"description: NOTE before ORG",
                  "BEGIN:VCARD\nFN:A\nORG:Acme\nNOTE:friend\nTEL:1\nEND:VCARD\n",
                  {"A|friend|1/"}},
        VcardCase{"description: the first ADR",
                  "BEGIN:VCARD\nFN:A\nADR;TYPE=home:;;1 Main St;Town;;12345;\nADR:;;2 Side St;;;;\n"
                  "EMAIL:a@example.org\nTEL:1\nEND:VCARD\n",
                  {"A|1 Main St, Town, 12345|1/"}},
        VcardCase{"description: else the first EMAIL",
                  "BEGIN:VCARD\nFN:A\nEMAIL:a@example.org\nEMAIL:b@example.org\nTEL:1\nEND:VCARD\n",
                  {"A|a@example.org|1/"}},
        VcardCase{"a card without a number is kept to be counted",
                  "BEGIN:VCARD\nFN:A\nEMAIL:a@x\nEND:VCARD\nBEGIN:VCARD\nFN:B\nTEL: \nEND:VCARD\n",
                  {"A|a@x|", "B||"}},
        VcardCase{"abook's own vCard: no VERSION, bare types",
                  "BEGIN:VCARD\r\nFN:Ann\r\nN:Jones;Ann\r\nTEL;HOME:1\r\nTEL;FAX:2\r\nEMAIL;PREF;INTERNET:a@x\r\nEND:"
                  "VCARD\r\n\r\n",
                  {"Ann|a@x|1/home,2/fax"}},
        VcardCase{"a photo and an agent card are skipped",
                  "BEGIN:VCARD\nFN:A\nPHOTO;ENCODING=b;TYPE=JPEG:MIIBIjANBgkq\n "
                  "hkiG9w0BAQEF\nAGENT:\nBEGIN:VCARD\nTEL:9\nEND:VCARD\n"
                  "TEL:1\nEND:VCARD\n",
                  {"A||1/"}},
        VcardCase{"a byte order mark and blank lines before the card",
                  "\xEF\xBB\xBF"
                  "\r\n\r\nBEGIN:VCARD\nFN:A\nTEL:1\nEND:VCARD",
                  {"A||1/"}},
        VcardCase{"a last card without END is read", "BEGIN:VCARD\nFN:A\nTEL:1\n", {"A||1/"}},
        VcardCase{"lines outside cards and broken lines are ignored",
                  "BEGIN:VCARD\nFN:A\nno colon here\nTEL:1\nEND:VCARD\ngarbage:1\n",
                  {"A||1/"}},
        VcardCase{"iOS 5 and 6: lines ended by CR CR LF, among cards with CR LF",
                  "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Ann\r\r\nTEL;type=CELL:555-1\r\r\nEND:VCARD\r\r\n"
                  "BEGIN:VCARD\r\nFN:Bo\r\nTEL:555-2\r\nEND:VCARD\r\n"
                  "BEGIN:VCARD\r\r\nFN:Cy\r\r\n  Lee\r\r\nTEL:555-3\r\r\nEND:VCARD\r\r\n",
                  {"Ann||555-1/mobile", "Bo||555-2/", "Cy Lee||555-3/"}},
        VcardCase{"old Macs: lines ended by CR alone", "BEGIN:VCARD\rFN:Ann\rTEL:1\rEND:VCARD\r", {"Ann||1/"}},
        VcardCase{"a stray line before the first card and text between cards",
                  "ENCODING:UTF-8\r\nBEGIN:VCARD\r\nFN:Ann\r\nTEL:1\r\nEND:VCARD\r\n-- cut here --\r\n\r\n"
                  "BEGIN:VCARD\r\nFN:Bo\r\nTEL:2\r\nEND:VCARD\r\n",
                  {"Ann||1/", "Bo||2/"}},
        VcardCase{"a mail's header before the cards",
                  "From: anna@example.org\nSubject: contacts\nContent-Type: "
                  "text/vcard\n\nBEGIN:VCARD\nFN:Ann\nTEL:1\nEND:VCARD\n",
                  {"Ann||1/"}},
        VcardCase{
            "CHARSET names the code page: windows-1251, quoted-printable",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:=C8=E2=E0=ED\r\nTEL:1\r\n"
            "END:VCARD\r\n",
            {"Иван||1/"}},
        VcardCase{"CHARSET: ISO-8859-7 and KOI8-R as raw bytes, ISO-8859-2",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-7:\xc5\xeb\xdd\xed\xe7\r\nNOTE;CHARSET=KOI8-R:"
                  "\xf0\xd2\xc9\xd7\xc5\xd4\r\n"
                  "ORG;CHARSET=ISO-8859-2:\xa3\xf3"
                  "d\xbc\r\nTEL:1\r\nEND:VCARD\r\n",
                  {"Ελένη|Привет|1/"}},
        VcardCase{
            "CHARSET: Shift_JIS, EUC-KR and Big5",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=SHIFT_JIS:\x93\xfa\x96\x7b\r\nNOTE;CHARSET=EUC-KR:\xc7\xd1\r\n"
            "ORG;CHARSET=Big5:\xa4\xa4\r\nTEL:1\r\nEND:VCARD\r\n",
            {"日本|한|1/"}},
        VcardCase{"a CHARSET the system does not know: the bytes as they are",
                  "BEGIN:VCARD\nFN;CHARSET=X-NO-SUCH-SET:Ren\xe9\nTEL:1\nEND:VCARD\n",
                  {"Ren\xe9||1/"}}),
    test::CaseName());

struct CsvCase {
    const char* what;
    std::string text;
    // In shown() form; the type after the slash comes from the column's header or from a label
    // column beside it, never from the number.
    std::vector<std::string> contacts;
};
std::string describe(const CsvCase& c) { return c.what; }
// As for the vCard cases, failures name the case and do not dump the struct.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.what; }

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesTheRows) {
    // Checked first, because readContacts chooses its reader by this result and a wrong format
    // would make the comparison below hard to understand.
    EXPECT_EQ(contactFormatOf(GetParam().text), ContactFormat::csv) << GetParam().what;
    // Goes through the common entry point and not the CSV reader itself, so the choice of format
    // and of separator is tested along with the rows.
    auto contacts = readContacts(GetParam().text);
    // An assertion that stops the test, because the next line reads the value and there must be
    // one.
    ASSERT_TRUE(contacts.has_value()) << GetParam().what;
    EXPECT_EQ(shown(*contacts), GetParam().contacts) << GetParam().what;
}

// In the exports with many telephone columns each cell holds another digit, so a column placed
// wrongly shows as a digit with the wrong type. Google's label applies to every number of its
// cell: "555-1 ::: 555-2" gives two mobiles, while a plain Phone column keeps that text as one
// number. Windows-1252 bytes are expected back undecoded. Their literals are split wherever the
// next letter would be read as part of the hex escape, as before the f in the German headers.
INSTANTIATE_TEST_SUITE_P(
    Features, CsvReading,
    ::testing::Values(
        CsvCase{"our own export",
                "Name,Description,Number,Calls\r\n\"Jones, Anna\",friend,555-1,3\r\n",
                {"Jones, Anna|friend|555-1/"}},
        CsvCase{"RFC 4180 quoting: doubled quotes, separators and line breaks inside",
                "Name,Phone,Notes\n\"Ann \"\"Nan\"\" Lee\",1,\"two\r\nlines, one note\"\n",
                {"Ann \"Nan\" Lee|two\r\nlines, one note|1/"}},
        CsvCase{"Full Name and Telephone", "Full Name,Telephone\nAnn,1\n", {"Ann||1/"}},
        CsvCase{"only Google's columns hold several numbers", "Name,Phone\nAnn,1 ::: 2\n", {"Ann||1 ::: 2/"}},
        CsvCase{"First, Middle and Last Name put together",
                "First Name,Middle Name,Last Name,Mobile\nAnn,M.,Lee,1\nBo,,,2\n",
                {"Ann M. Lee||1/mobile", "Bo||2/mobile"}},
        CsvCase{"Google: Phone N - Value with its label, several numbers in a cell",
                "Name,Given Name,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value\n"
                "Ann Lee,Ann,* Mobile,555-1 ::: 555-2,Work,555-3\n",
                {"Ann Lee||555-1/mobile,555-2/mobile,555-3/work"}},
        CsvCase{
            "Outlook: phone columns by kind, Company describes",
            "First Name,Last Name,Company,Business Phone,Home Phone,Mobile Phone,Business Fax\nAnn,Lee,Acme,1,2,3,4\n",
            {"Ann Lee|Acme|1/work,2/home,3/mobile,4/work fax"}},
        CsvCase{"Notes before Organization", "Name,Organization,Notes,Number\nAnn,Acme,friend,1\n", {"Ann|friend|1/"}},
        CsvCase{"Description column", "name,number,description\nAnn,1,d\n", {"Ann|d|1/"}},
        CsvCase{"semicolons, as spreadsheets in many countries write",
                "Name;Phone;Notes\nLee, Ann;1;x\n",
                {"Lee, Ann|x|1/"}},
        CsvCase{"tabs", "Name\tPhone\nAnn\t1\n", {"Ann||1/"}},
        CsvCase{"short rows, blank cells trimmed, empty rows skipped",
                "Name,Phone,Notes\n Ann , 1 \n\n,,\nBo\n",
                {"Ann||1/", "Bo||"}},
        CsvCase{"a byte order mark and no line end at the close",
                "\xEF\xBB\xBF"
                "Name,Phone\nAnn,1",
                {"Ann||1/"}},
        CsvCase{"name from the company when there is no other", "Company,Phone\nAcme,1\n", {"Acme|Acme|1/"}},
        CsvCase{"lines ended by CR CR LF, and by CR alone",
                "Name,Phone\r\r\nAnn,1\r\r\nBo,2\rCy,3\r\n",
                {"Ann||1/", "Bo||2/", "Cy||3/"}},
        CsvCase{"Thunderbird",
                "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,Work Phone,"
                "Home Phone,Fax Number,Pager Number,Mobile Number,Home Address,Notes\r\n"
                "Ann,Lee,Ann Lee,,ann@example.org,,,1,2,3,4,5,1 Main St,climbs\r\n",
                {"Ann Lee|climbs|1/work,2/home,3/fax,4/pager,5/mobile"}},
        CsvCase{"Roundcube",
                "Display Name,Home Phone,Home Mobile,Work Mobile,Phone Video,Car Phone\nAnn,1,2,3,4,5\n",
                {"Ann||1/home,2/home mobile,3/work mobile,4/video,5/car"}},
        CsvCase{"Outlook in German, Windows-1252 as it writes it",
                "Anrede,Vorname,Weitere Vornamen,Nachname,Firma,Telefon gesch\xe4"
                "ftlich,Telefon gesch\xe4"
                "ftlich 2,"
                "Fax gesch\xe4"
                "ftlich,Telefon privat,Mobiltelefon,Autotelefon,Weiteres Telefon,Haupttelefon,Notizen\r\n"
                "Herr,J\xfcrgen,,M\xfcller,Acme,1,2,3,4,5,6,7,8,Kunde\r\n",
                {"J\xfcrgen M\xfcller|Kunde|1/work,2/work 2,3/work fax,4/home,5/mobile,6/car,7/other,8/main"}},
        CsvCase{
            "Outlook in French: Nom is the family name",
            "Titre,Pr\xe9nom,Deuxi\xe8me pr\xe9nom,Nom,Soci\xe9t\xe9,T\xe9l\xe9phone (bureau),T\xe9l\xe9"
            "copie (bureau),"
            "T\xe9l\xe9phone (domicile),T\xe9l\xe9phone 2 (domicile),T\xe9l. mobile,T\xe9l\xe9phone mobile,Notes\r\n"
            ",Ren\xe9,,Dupont,,1,2,3,4,5,6,\r\n",
            {"Ren\xe9 Dupont||1/work,2/work fax,3/home,4/home 2,5/mobile,6/mobile"}},
        CsvCase{"Outlook in Spanish",
                "Nombre,Segundo nombre,Apellidos,Organizaci\xf3n,Tel\xe9"
                "fono del trabajo,Fax del trabajo,Particular,"
                "Tel\xe9"
                "fono particular 2,M\xf3vil,Otro tel\xe9"
                "fono,Localizador,Notas\r\n"
                "Jos\xe9,,Garc\xed"
                "a,,1,2,3,4,5,6,7,amigo\r\n",
                {"Jos\xe9 Garc\xed"
                 "a|amigo|1/work,2/work fax,3/home,4/home 2,5/mobile,6/other,7/pager"}},
        CsvCase{"Outlook in Italian",
                "Nome,Secondo nome,Cognome,Societ\xe0,Ufficio,Ufficio 2,Fax (uff.),Abitazione,Fax (ab.),Cellulare,"
                "Telefono auto,Altro telefono,Cercapersone,Note\r\n"
                "Luca,,Rossi,,1,2,3,4,5,6,7,8,9,\r\n",
                {"Luca Rossi||1/work,2/work 2,3/work fax,4/home,5/home fax,6/mobile,7/car,8/other,9/pager"}},
        CsvCase{
            "Outlook in Dutch",
            "Voornaam,Middelste naam,Achternaam,Bedrijf,Telefoon op werk,Fax op werk,Telefoon thuis,Mobiele telefoon,"
            "Autotelefoon,Andere telefoon,Notities\r\n"
            "Jan,van der,Berg,,1,2,3,4,5,6,buurman\r\n",
            {"Jan van der Berg|buurman|1/work,2/work fax,3/home,4/mobile,5/car,6/other"}},
        CsvCase{
            "Outlook's own columns that only look like numbers are no numbers",
            "First Name,Last Name,Government ID Number,Organizational ID Number,E-mail Display Name,Telex,Home Street,"
            "Mobile Phone\nAnn,Lee,123,456,Ann (ann@x),789,1 Main St,5\n",
            {"Ann Lee||5/mobile"}}),
    test::CaseName());

TEST(CsvRecords, QuotingAsRfc4180Says) {
    using R = std::vector<std::vector<std::string>>;
    // Four quotes are a quoted field holding one doubled quote, so they give a single one. The
    // second line is a lone comma, which separates two empty fields, and the line end at the close
    // adds no third record.
    EXPECT_EQ(csvRecords("a,\"b,c\",\"\"\"\"\r\n,\r\n", ','), (R{{"a", "b,c", "\""}, {"", ""}}));
    // A line break inside quotes belongs to the field and does not end the record. An empty pair
    // of quotes is a record with one empty field.
    EXPECT_EQ(csvRecords("\"x\ny\"\n\"\"\n", ','), (R{{"x\ny"}, {""}}));
}

// The count survives an export and import, negative ones included. 99999 is held at 32767, the
// largest signed 16-bit number, and text that is no number gives 0 without losing the contact.
TEST(CsvCalls, OurCountComesBack) {
    std::vector<Contact> contacts =
        readCsvContacts("Name,Description,Number,Calls\nA,,1,12\nB,,2,99999\nC,,3,x\nD,,4,-3\n");
    std::vector<int> calls;
    for (const Contact& c : contacts) calls.push_back(c.calls);
    EXPECT_EQ(calls, (std::vector<int>{12, 32767, 0, -3}));
}

TEST(ContactFormat, FoundFromTheContentOnly) {
    // Empty input has no format, which is what turns an import of an empty file into an error.
    EXPECT_EQ(contactFormatOf(""), ContactFormat::unknown);
    EXPECT_EQ(contactFormatOf("hello world\n"), ContactFormat::unknown);
    // The text has the shape of a CSV file but no column of use. A value of its own lets the
    // import name the columns it found and not claim that the file is no CSV at all.
    EXPECT_EQ(contactFormatOf("Colour,Size\nred,2\n"), ContactFormat::unknownColumns);
    // The first bytes of a PNG image: line breaks in binary data do not make it a table.
    EXPECT_EQ(contactFormatOf("\x89PNG\r\n\x1a\n"), ContactFormat::unknown);
    EXPECT_EQ(contactFormatOf("  \r\nBEGIN:VCARD\r\n"), ContactFormat::vcard);
    // The card may begin after another line, be indented and be written in lower case.
    EXPECT_EQ(contactFormatOf("X-STRAY:1\r\n  begin:vcard\r\n"), ContactFormat::vcard);
    EXPECT_EQ(contactFormatOf("Name,Phone\n"), ContactFormat::csv);
    // The BEGIN line here sits inside a quoted note. Searching the text for a card without regard
    // to the header row would take the whole table for a vCard.
    EXPECT_EQ(contactFormatOf("Name,Notes\nAnn,\"\nBEGIN:VCARD\"\n"), ContactFormat::csv) << "a header row comes first";
    // No value means that the file could not be understood. The next line shows the other case, a
    // header without rows, which is understood and gives an empty vector.
    EXPECT_FALSE(readContacts("Colour,Size\nred,2\n").has_value());
    EXPECT_TRUE(readContacts("Name,Phone\n")->empty());
}

TEST(ContactFormat, Utf16WithItsByteOrderMark) {
    // Encodes the text as UTF-16 in either byte order, with the mark in front that tells the
    // reader which one it is.
    auto utf16 = [](std::u16string_view text, bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : text) {
            // Each unit is split into its two bytes by value, so the result does not depend on the
            // byte order of the machine running the test.
            char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            // The braces build a string of exactly two characters, so zero bytes are kept: "N"
            // becomes 4E 00 or 00 4E. Going through a C string would end at the zero.
            out += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        return out;
    };
    for (bool little : {true, false}) {
        // The emoji lies beyond U+FFFF and takes two UTF-16 units. The reader has to join them
        // into one character; converting each unit alone would not give the UTF-8 text expected
        // below.
        auto contacts = readContacts(utf16(u"Name,Phone\r\nRené \U0001F600,1\r\n", little));
        ASSERT_TRUE(contacts) << little;
        EXPECT_EQ(shown(*contacts), std::vector<std::string>{"René \U0001F600||1/"}) << little;
    }
}

// A character set named for the file (--charset) is undone once: on the whole of a CSV file,
// on each value of a vCard that names none of its own, wherever the first card begins.
TEST(ContactFormat, TheFilesCharacterSetIsUndoneOnce) {
    // Raw bytes, so the same name can be placed in cards and in a table without being converted by
    // the test.
    const std::string ivan = "\xc8\xe2\xe0\xed";  // "Иван" in windows-1251
    // The first card states its character set and the second does not. The set named for the file
    // must be used for the second only; undoing it on the first as well would decode its name
    // twice and spoil it.
    const std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=windows-1251:" + ivan +
                             "\r\nTEL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:" + ivan +
                             "\r\nTEL:2\r\nEND:VCARD\r\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> contacts;
    } cases[] = {
        {"cards from the first line", card, {"Иван||1/", "Иван||2/"}},
        {"cards after a line of text", "ENCODING:UTF-8\r\n" + card, {"Иван||1/", "Иван||2/"}},
        {"a CSV file", "Name,Phone\n" + ivan + ",1\n", {"Иван||1/"}},
    };
    for (const auto& c : cases) {
        std::vector<Contact> contacts;
        // Made anew for each case, so nothing it may have noted about one text can affect the
        // next.
        TextDecoding decoding("windows-1251");
        // This form of readContacts hands over one contact at a time. The callback gets a
        // reference it may change, so the contact can be moved out and not copied.
        readContacts(c.text, decoding, [&](Contact& contact) { contacts.push_back(std::move(contact)); });
        EXPECT_EQ(shown(contacts), c.contacts) << c.what;
    }
}

// Headers in the words of every language Outlook exports, and of the other address books.
TEST(CsvColumns, PlacedInEveryLanguage) {
    const struct {
        // The headers are UTF-8 here, unlike the raw exports above. Where a hex escape stands
        // before a letter from a to f, the literal is split or that letter is escaped too, or the
        // compiler would read it as part of the escape.
        const char* header;
        // What the column supplies. Similar words must be kept apart: "Nom" is the family name but
        // "Nombre" and "Nome" are given names, and "Firma" is the organization while "Telefon
        // Firma" is a number. Columns that merely contain words like "Number" or "Home" get
        // `none`, so an ID is not dialled.
        CsvRole role;
        // For numbers, the one word used for all languages, with a trailing digit kept:
        // "Mobiltelefon 2" gives "mobile 2". "slot 2" is no type to show but ties "Phone 2 -
        // Value" to the label column with the same digit. It is empty for names and notes.
        const char* type;
        // clang-format off
    } cases[] = {
        {"Name", CsvRole::fullName, ""},          {"Anzeigename", CsvRole::fullName, ""},
        {"Vorname", CsvRole::first, ""},          {"Pr\xc3\xa9nom", CsvRole::first, ""},
        {"Nombre", CsvRole::first, ""},           {"Nome", CsvRole::first, ""},
        {"Voornaam", CsvRole::first, ""},         {"Nachname", CsvRole::last, ""},
        {"Nom", CsvRole::last, ""},               {"Apellidos", CsvRole::last, ""},
        {"Cognome", CsvRole::last, ""},           {"Achternaam", CsvRole::last, ""},
        {"Weitere Vornamen", CsvRole::middle, ""}, {"Notizen", CsvRole::notes, ""},
        {"Firma", CsvRole::organization, ""},     {"Telefon Firma", CsvRole::number, "company"},
        {"Mobiltelefon", CsvRole::number, "mobile"}, {"Mobiltelefon 2", CsvRole::number, "mobile 2"},
        {"Telefon f\xc3\xbcr H\xc3\xb6rbehinderte", CsvRole::number, "tty"},
        {"R\xc3\xbc" "ckmeldung", CsvRole::number, ""}, {"Fax-Nummer", CsvRole::number, "fax"},
        {"Tel. dienstlich", CsvRole::number, "work"}, {"T\xc3\xa9l\xc3\xa9phone mobile", CsvRole::number, "mobile"},
        {"Radiot\xc3\xa9l\xc3\xa9phone", CsvRole::number, "radio"},
        {"R\xc3\xa9\x63\x65pteur de radiomessagerie", CsvRole::number, "pager"},
        {"M\xc3\xb3vil", CsvRole::number, "mobile"}, {"Tel\xc3\xa9\x66ono principal", CsvRole::number, "main"},
        {"Cellulare", CsvRole::number, "mobile"}, {"Telefono principale societ\xc3\xa0", CsvRole::number, "company main"},
        {"Mobiele telefoon", CsvRole::number, "mobile"}, {"Hoofdtelefoon bedrijf", CsvRole::number, "company main"},
        {"Company Main Phone", CsvRole::number, "company main"}, {"Assistant's Phone", CsvRole::number, "assistant"},
        {"Home Phone 2", CsvRole::number, "home 2"}, {"ISDN", CsvRole::number, ""},
        {"Phone 2 - Value", CsvRole::number, "slot 2"}, {"Phone 2 - Type", CsvRole::label, "slot 2"},
        {"Telex", CsvRole::none, ""}, {"E-mail Display Name", CsvRole::none, ""},
        {"Home Street", CsvRole::none, ""}, {"Government ID Number", CsvRole::none, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        CsvColumn col = csvColumnOf(c.header);
        EXPECT_EQ(col.role, c.role) << c.header;
        // Checked for every role and not only for numbers, so a name column that picks up a
        // telephone type is noticed too.
        EXPECT_EQ(col.type, c.type) << c.header;
    }
}

TEST(CsvRecords, FieldsAndBytesPastTheLimitsAreReadAndDropped) {
    // The limits are 3 fields to a record and 4 bytes to a field. Both records go past the second
    // limit and the first record past the other as well.
    CsvRecords scan("a,bbbbbb,c,d,e\n\"x\"\"yyyyy\",2\n", ',', 3, 4);
    std::vector<std::string> fields;
    ASSERT_TRUE(scan.next(fields));
    // "bbbbbb" is cut to four bytes, and d and e are read but not kept.
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "bbbb", "c"}));
    // The next record starts at its proper place, which shows that the dropped parts of the first
    // were still read through to the line end.
    ASSERT_TRUE(scan.next(fields));
    // The doubled quote counts as the one byte it stands for: x, the quote and two of the five y
    // make four. The closing quote is still found after the cut, so the 2 stays a field of its
    // own.
    EXPECT_EQ(fields, (std::vector<std::string>{"x\"yy", "2"}));
    // The line end after the last record does not open another, empty one.
    EXPECT_FALSE(scan.next(fields));
}

// A line folded past what any value needs is cut, and the card goes on.
TEST(VcardLines, AnEndlessFoldIsCutAndTheCardReadOn) {
    std::string card = "BEGIN:VCARD\r\nNOTE:start";
    // Each continuation adds "folded" without its leading space, 120000 characters in all, so the
    // limit has to apply to the joined line; every single line in the file is short.
    for (int i = 0; i < 20000; ++i) card += "\r\n folded";
    card += "\r\nFN:Ann\r\nTEL:1\r\nEND:VCARD\r\n";
    std::vector<Contact> contacts = readVcards(card);
    // An assertion that stops the test, because the lines below read the first contact.
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].name, "Ann");
    // Only the beginning is checked, so the exact length at which the reader cuts can change
    // without breaking the test. The message shows 40 characters, since the whole value would
    // flood the output.
    EXPECT_TRUE(contacts[0].description.starts_with("startfolded")) << contacts[0].description.substr(0, 40);
    // FN and TEL follow the cut line, so finding them shows that the reader went past all
    // remaining folds and did not give up on the card.
    EXPECT_EQ(contacts[0].numbers.size(), 1u);
}

}  // namespace
}  // namespace vp
