#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

// Code page 437 is the text of the program and of its files; Unicode only at the terminal.
char32_t cp437ToUnicode(std::uint8_t byte);  // 0 gives a blank
int unicodeToCp437(char32_t code);           // -1 when the character has no CP437 form

// Screen texts are written as UTF-8 in the source and turned into CP437 bytes here, so a
// box character appears as itself and never as a loose number. A character without a
// CP437 form is a programming error and throws std::invalid_argument.
std::string cp437(std::string_view utf8);

// The reverse, for the terminal and for readable test output.
std::string utf8FromCp437(std::string_view bytes);

// The character as UTF-8 on the end of `out`.
void appendUtf8(std::string& out, char32_t c);

// The nearest plain letters for a character CP437 lacks ("Ł" L, "ő" o, "Ж" Zh, "€" EUR),
// or shows only on a control byte ("←" <-, "•" *); "?" when there are none.
std::string nearestLetters(char32_t c);
// The same, knowing the character before it (Greek "ου" is "ou").
std::string nearestLetters(char32_t c, char32_t previous);

// Greek is written in Latin letters whole, never mixed with the few Greek glyphs CP437 has.
bool isGreek(char32_t c);

// A letter of a script with no Latin form here (Chinese, Japanese, Korean, Arabic, Hebrew,
// Thai...): a name made of such letters is no name the list can show.
bool letterWithoutLatinForm(char32_t c);

// A printable character (not a control character) as the list holds it: its CP437 byte,
// else its nearest letters; never a byte below 0x20 or 0x7F, which files would carry as
// control bytes. `previous` is the character before it, 0 when none.
std::string cp437Text(char32_t c, char32_t previous = 0);
void appendCp437Text(std::string& out, char32_t c, char32_t previous);

// A file name as the system stores it (UTF-8, or bytes of an 8-bit set read as ISO 8859-1)
// for showing in code page 437: a character CP437 lacks becomes its nearest letters.
std::string cp437ForDisplay(std::string_view name);

}  // namespace vp
