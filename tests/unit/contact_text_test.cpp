// What an address book's text and numbers become in the list: code page 437 without a
// control byte, and numbers of the characters the entry form takes.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "case_names.h"
#include "contacts/dialable_number.h"
#include "contacts/list_text.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace vp {
namespace {

// Checks the conversion of outside contact text into what the phone list stores. Tables pair an
// input with its expected result. Text goes through listText to code page 437 and is turned back
// to UTF-8 for comparison, while numbers are compared as the strings that dialableNumber,
// listedNumber and numberAsWritten return. Further tests cover the flag for unreadable letters,
// the milder treatment of the program's own export, and text meant for a terminal.
struct TextCase {
    const char* what;
    std::string utf8;
    std::string list;  // as UTF-8 of the CP437 result
};
std::string describe(const TextCase& c) { return c.what; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a failing case is printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class ListTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(ListTextCase, KeepsOrNearsEveryLetter) {
    // The expected column is UTF-8, so the CP437 bytes are converted back before comparing. The
    // input is added to the message because the result may have lost its letters.
    EXPECT_EQ(utf8FromCp437(listText(GetParam().utf8)), GetParam().list) << GetParam().utf8;
}

// A letter the code page has stays, others go to the nearest Latin spelling: in "Łódź" the ó is
// kept but Ł and ź become L and z. Greek is spelt out even where a glyph exists, so "αβγδ" gives
// "avgd" and not a mix. A character without a form gives one question mark, however many bytes it
// takes. Some literals are split after a \x escape because a following b or c would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Letters, ListTextCase,
    ::testing::Values(TextCase{"in code page 437", "é Ñ ü Ä ß ç å Æ µ", "é Ñ ü Ä ß ç å Æ µ"},
                      TextCase{"Polish Czech Danish", "Łódź Dvořák Ærøskøbing", "Lódz Dvorák Æroskobing"},
                      TextCase{"letters spelt in two", "Øre Þór Œuvre Ĳssel", "Ore Thór OEuvre IJssel"},
                      TextCase{"Romanian Vietnamese", "Ștefan Țara Nguyễn Đức", "Stefan Tara Nguyen Duc"},
                      TextCase{"Cyrillic", "Ольга Щукина", "Ol'ga Shchukina"},
                      TextCase{"Ukrainian, Serbian", "Ґанна Їжак Євген Іван Љиљана Ђорђе",
                               "Ganna Yizhak Yevgen Ivan Ljiljana Djordje"},
                      TextCase{"Greek whole, never with CP437's Greek glyphs", "Σωκράτης Παπαδόπουλος",
                               "Sokratis Papadopoulos"},
                      TextCase{"Greek letters CP437 has", "Ελένη Ώρα αβγδ ΘΦΩ ψχ", "Eleni Ora avgd ThFO psch"},
                      TextCase{"marks written apart", "e\u0301te\u0301 A\u030A o\u0308 s\u030C", "été Å ö s"},
                      TextCase{"typographic punctuation", "“quoted” – it’s… 5 €", "\"quoted\" - it's... 5 EUR"},
                      TextCase{"line ends and tabs", "two\r\nlines\tand\ttabs", "two lines and tabs"},
                      TextCase{"blanks at the ends", "  padded  ", "padded"},
                      TextCase{"byte order mark",
                               "\xEF\xBB\xBF"
                               "bom",
                               "bom"},
                      TextCase{"Windows 1252 bytes", "Ren\xE9 M\xFCller \x93q\x94", "René Müller \"q\""},
                      TextCase{"no such letter", "日本 😀", "?? ?"}, TextCase{"would end a list line", "◙♪", "??"},
                      TextCase{"the PC's pictures on control bytes", "←]0;x• ►→ ▲▼ ☺⌂ §¶", "<-]0;x* >-> ^v ?? SP"},
                      TextCase{"control characters themselves",
                               "a\x1b[2Jb\x07"
                               "c\u009b",
                               "a [2Jb c?"}),
    test::CaseName());

// Whatever the text, the list never holds a control byte: it would reach the list file, the
// log and the terminal of anyone who shows them.
TEST(ListText, NoControlByteFromAnyCharacter) {
    std::string every;
    // The range takes in arrows, geometric shapes and note signs, whose places in code page 437
    // are below 0x20. It ends before the surrogates, so each value can be encoded. Zero is left
    // out.
    for (char32_t c = 1; c < 0x3000; ++c) appendUtf8(every, c);
    // The bytes must be unsigned: where char is signed, é and the other bytes from 0x80 up would
    // be negative and fail the comparison. The cast prints a number instead of a raw byte.
    for (unsigned char b : listText(every)) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << int(b);
}

TEST(ListText, TellsOfLettersWithoutALatinForm) {
    // One such letter is enough, as "Anna 李" shows. Each text gets a fresh ListTextRead, so a flag
    // set by one cannot satisfy the check of the next.
    for (std::string text : {"李小龍", "محمد", "שרה", "สมชาย", "김민준", "Anna 李"}) {
        ListTextRead read;
        listText(text, read);
        EXPECT_TRUE(read.foreignLetters) << text;
    }
    // Cyrillic and Greek have a Latin spelling and leave the flag unset. The emoji does too,
    // although it becomes a question mark in the list, because it is not a letter.
    for (std::string text : {"Ольга", "Ελένη", "Łódź", "Anna 😀", ""}) {
        ListTextRead read;
        listText(text, read);
        EXPECT_FALSE(read.foreignLetters) << text;
    }
    // With the first member set, Greek letters that have a glyph stay as they are: α and Ω survive
    // here, while the same letters become "a" and "O" in the table above. β is still spelt "v".
    ListTextRead own{true};
    EXPECT_EQ(utf8FromCp437(listText("αβ Ω", own)), "αv Ω") << "our own export keeps the glyphs the list held";
}

TEST(ShownOnTerminal, ControlCharactersAsQuestionMarks) {
    EXPECT_EQ(shownOnTerminal("plain Müller.vcf"), "plain Müller.vcf");
    // Each control character becomes one question mark, whether it is below 0x20, 0x7F or in the
    // range of U+009B. listText differs here: it turns escape and bell into blanks.
    EXPECT_EQ(shownOnTerminal("a\x1b]0;t\x07"
                              "b\u009b"
                              "c\x7f"),
              "a?]0;t?b?c?");
    // A byte that is not valid UTF-8 is replaced and not read as Windows-1252, which listText does
    // for "Ren\xE9".
    EXPECT_EQ(shownOnTerminal("bad\xff"
                              "byte"),
              "bad?byte");
}

// Numbers as address books write them, and what the list makes of them.
struct NumberCase {
    // Not always valid UTF-8: one row holds a lone 0xA0 byte. Literals are split before "ask"
    // since its a would otherwise extend the hex escape.
    const char* written;
    std::optional<std::string> dialled;  // nullopt: no telephone number
};

// Commas, p and extension marks become "~", while w and a plain semicolon become "|"; so ";22"
// gives "|22" but ";ext=22" gives "~22". Words in capitals are dialled by keypad letters: FLOWERS
// is 3569377, written 356-9377, whereas the eight letters of MATTRESS stay in one run. Remarks
// after the number are dropped, blanks too, and "(0)" after a country code. A plus counts only at
// the start, hence "555 0100+1" gives "55501001". Addresses and plain words give nullopt, not an
// empty string.
TEST(DialableNumber, OnlyWhatTheEntryFormTakes) {
    // clang-format off
    const NumberCase cases[] = {
        {"555-1234", "555-1234"},
        {"(555) 010-2368", "(555)010-2368"},
        {"+49 170 1234567", "+491701234567"},
        {"+49 (0)30 1234 567", "+49301234567"},
        {"0049.30/1234", "0049301234"},
        {"tel:+1-201-555-0123", "+1-201-555-0123"},
        {"TEL:+1-201-555-0123;ext=1234;phone-context=example.com", "+1-201-555-0123~1234"},
        {"tel:+1-201-555-0123;postd=pp22w33", "+1-201-555-0123~~22|33"},
        {"tel:%2B1-555%2D0100", "+1-555-0100"},
        {"1-800-FLOWERS", "1-800-356-9377"},
        {"1-800-GO-FEDEX", "1-800-46-33339"},
        {"1-800-FLOWERS-2", "1-800-356-9377-2"},
        {"1 800 FLOWERS", "1800356-9377"},
        {"0800 CALL NOW", "08002255669"},
        {"1-800-MATTRESS", "1-800-62887377"},
        {"555 1234 (home)", "5551234"},
        {"555-1234 ask for Bob", "555-1234"},
        {"555-1234 [work]", "555-1234"},
        {"555-1234 - office", "555-1234"},
        {"555-1234, Anna", "555-1234"},
        {"+49 170 1234567 mobile", "+491701234567"},
        {"1-800-FLOWERS ask for Bob", "1-800-356-9377"},
        {"1-800-FLOWERS (home)", "1-800-356-9377"},
        {"0800 CALL NOW ask for Bob", "08002255669"},
        {"(home) 555-1234", "555-1234"},
        {"555-1234 ext. 22 (Anna)", "555-1234~22"},
        {"555-1234 ext. 22", "555-1234~22"},
        {"555-1234x22", "555-1234~22"},
        {"555-1234 X 22", "555-1234~22"},
        {"555-1234p22", "555-1234~22"},
        {"555-1234,,22", "555-1234~~22"},
        {"555-1234w22", "555-1234|22"},
        {"555-1234;22", "555-1234|22"},
        {"555-1234;ext=22", "555-1234~22"},
        {"555-1234, ext. 22", "555-1234~22"},
        {"555-1234 (Durchwahl 22)", "555-1234(~22)"},
        {"Mobile: 555-0100", "555-0100"},
        {"*31#555-0100", "*31#555-0100"},
        {"555 0100+1", "55501001"},
        {"５５５–０１００", "555-0100"},
        {"555\x1b;ATH0", "555|2840"},
        {"555-0100 ", "555-0100"},
        // A no-break space (Word, Outlook) is a blank, in UTF-8 and in Windows-1252 text.
        {"555-1234\xC2\xA0" "ask", "555-1234"},
        {"555-1234\xA0" "ask", "555-1234"},
        {"555-1234\xC2\xA0" "ext.\xC2\xA0" "22", "555-1234~22"},
        {"555-1234,\xC2\xA0" "ext. 22", "555-1234~22"},
        {"Mobile:\xC2\xA0" "555-0100", "555-0100"},
        {"0800 CALL\xC3\xA0NOW", "08002255669"},  // the last byte of "à" is no blank
        {"sip:anna@example.org", std::nullopt},
        {"sips:+15550100@example.org", std::nullopt},
        {"anna@example.org", std::nullopt},
        {"skype:anna.lee", std::nullopt},
        {"unknown", std::nullopt},
        {"", std::nullopt},
    };
    // clang-format on
    for (const NumberCase& c : cases) EXPECT_EQ(dialableNumber(c.written), c.dialled) << c.written;
}

TEST(DialableNumber, OurOwnExportKeepsTheListsCharacters) {
    // A and B stay letters here, where dialableNumber would turn capitals into keypad digits. The
    // pauses are still translated to the list's own signs.
    EXPECT_EQ(listedNumber("A555-0100,,22wB"), "A555-0100~~22|B");
    // Blanks are kept, unlike in dialableNumber, so that an exported number returns unchanged.
    EXPECT_EQ(listedNumber("+49 170 1234567"), "+49 170 1234567");
    EXPECT_EQ(listedNumber("tel:T9;ATZ"), "T9AT") << "letters beyond the macros go, commands with them";
    // When no usable character is left the result is nullopt, so a caller can tell it from a
    // number.
    EXPECT_EQ(listedNumber(" ; "), std::nullopt);
}

TEST(DialableNumber, AsWritten) {
    // Only the prefix, the outer blanks and the percent escapes are resolved: "%20" is one blank
    // and the following "0100" stays digits. Nothing is regrouped or translated.
    EXPECT_EQ(numberAsWritten(" tel:+1-555%200100 "), "+1-555 0100");
    EXPECT_EQ(numberAsWritten("+49 170 1234567"), "+49 170 1234567");
}

}  // namespace
}  // namespace vp
