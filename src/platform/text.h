#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vp {

// Text helpers every layer shares. Letter case here is ASCII case: the accented letters of
// the code page are folded by the kit's fields alone (ui/field_text).
constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
// Inline: the readers of contacts and logs compare every name and parameter with them.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}
constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The value of a hexadecimal digit of either case, -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Blanks trimmed from the text: spaces, or the characters of `blanks`.
std::string_view trimmedView(std::string_view text, std::string_view blanks = " ");
std::string trimmed(std::string_view text);
std::string withoutLeadingBlanks(std::string_view text);
std::string withoutTrailingBlanks(std::string_view text);

// UTF-8: the length of the sequence at text[i], 0 when it is malformed; the character of a
// valid sequence of `n` bytes there.
size_t utf8SequenceLength(std::string_view text, size_t i);
char32_t utf8CodePointAt(std::string_view text, size_t i, size_t n);

// A name from a file or the command line as it may be shown on a terminal: control
// characters, and bytes that are no UTF-8, as "?".
std::string shownOnTerminal(std::string_view text);

}  // namespace vp
