#pragma once
#include <string>
#include <string_view>

namespace vp {

// UTF-8 text as the list holds it, in code page 437: a character CP437 has stays itself, a
// letter it lacks becomes its nearest plain letters (Ł to L, ř to r, Ж to Zh), Greek is
// written in Latin letters whole, marks written apart join their letter, blanks and line
// breaks of any kind become one blank, and no control byte is ever made (the PC's
// pictures on them become letters too: ← is "<-"). Malformed UTF-8 is read as
// Windows-1252, as older address books write it.
std::string listText(std::string_view utf8);

// The same, telling how it went.
struct ListTextRead {
    bool ownExport = false;       // text a list of ours exported: its Greek glyphs are kept
    bool foreignLetters = false;  // set when a letter had no Latin form (Chinese, Arabic...)
};
std::string listText(std::string_view utf8, ListTextRead& read);

// The text cut to `width` characters; `cut` is set when something was lost.
std::string cutTo(std::string text, size_t width, bool& cut);

// UTF-8 whose bytes are valid throughout.
bool validUtf8(std::string_view text);

// Text of ASCII bytes alone: the same in UTF-8 and in every set an address book is written in.
bool asciiOnly(std::string_view text);

// Latin-1 or Windows-1252 bytes as UTF-8.
std::string utf8FromWindows1252(std::string_view bytes);

// A text that begins with a UTF-16 byte order mark (as Outlook and Windows write
// "Unicode" files) turned into UTF-8; any other text as it is.
std::string utf8FromUtf16(std::string_view bytes);
bool beginsUtf16(std::string_view bytes);

// Every character as its nearest plain ASCII letters, accents dropped (é e, ß s, Ж Zh), even
// where code page 437 has it: for matching words written with or without their accents.
std::string asciiLetters(std::string_view utf8);

}  // namespace vp
