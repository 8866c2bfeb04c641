#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

// Code page 437 is the text of the program and of its files; Unicode only at the terminal.
char32_t cp437ToUnicode(std::uint8_t byte);    // 0 gives a blank
int unicodeToCp437(char32_t code);             // -1 when the character has no CP437 form

// Screen texts are written as UTF-8 in the source and turned into CP437 bytes here, so a
// box character appears as itself and never as a loose number. A character without a
// CP437 form is a programming error and throws std::invalid_argument.
std::string cp437(std::string_view utf8);

// The reverse, for the terminal and for readable test output.
std::string utf8FromCp437(std::string_view bytes);

// The character as UTF-8 on the end of `out`.
void appendUtf8(std::string& out, char32_t c);

// The nearest plain letters for a character CP437 lacks ("Ł" L, "ő" o, "Ж" Zh, "€" EUR);
// "?" when there are none.
std::string nearestLetters(char32_t c);

// A file name as the system stores it (UTF-8, or bytes of an 8-bit set read as ISO 8859-1)
// for showing in code page 437: a character CP437 lacks becomes its nearest letters.
std::string cp437ForDisplay(std::string_view name);

}  // namespace vp
