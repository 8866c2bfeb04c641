#pragma once
#include <string>
#include <string_view>

namespace vp {

// UTF-8 text as the list holds it, in code page 437: a character CP437 has stays itself, a
// letter it lacks becomes its nearest plain letter (Ł to L, ř to r), marks written apart
// join their letter, blanks and line breaks of any kind become one blank. Malformed UTF-8
// is read as Windows-1252, as older address books write it.
std::string listText(std::string_view utf8);

// The text cut to `width` characters; `cut` is set when something was lost.
std::string cutTo(std::string text, size_t width, bool& cut);

// UTF-8 whose bytes are valid throughout.
bool validUtf8(std::string_view text);

// Latin-1 or Windows-1252 bytes as UTF-8.
std::string utf8FromWindows1252(std::string_view bytes);

// A text that begins with a UTF-16 byte order mark (as Outlook and Windows write
// "Unicode" files) turned into UTF-8; any other text as it is.
std::string utf8FromUtf16(std::string_view bytes);

// The text without blanks at either end.
std::string trimmed(std::string_view text);

}  // namespace vp
