/*
 * Folds letter case, trims blanks and decodes UTF-8, keeping no state between calls.
 * shownOnTerminal drives the UTF-8 pair: utf8SequenceLength vets the bytes at an index, and
 * utf8CodePointAt then decodes them without checks of its own. trimmedView returns a view into the
 * caller's characters, which must outlive it, while trimmed copies them.
 */
#include "platform/text.h"

namespace vp {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperAscii(c);
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

namespace {

// A loop over the few blanks, not find_first_not_of's search of them for every character.
bool isOneOf(char c, std::string_view set) {
    for (char s : set)
        if (c == s) return true;
    return false;
}

}  // namespace

std::string_view trimmedView(std::string_view text, std::string_view blanks) {
    size_t first = 0, end = text.size();
    while (first < end && isOneOf(text[first], blanks)) ++first;
    while (end > first && isOneOf(text[end - 1], blanks)) --end;
    return text.substr(first, end - first);
}

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

std::string withoutLeadingBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string withoutTrailingBlanks(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // C0 and C1 could only spell characters below 0x80 the long way, so they count as malformed,
    // as does a sequence the end of the text cuts off.
    if (n == 0 || (n == 2 && b < 0xC2) || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

char32_t utf8CodePointAt(std::string_view text, size_t i, size_t n) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte keeps its low 7 - n bits: E2 82 AC, with n = 3, gives 2, then 0x82, then
    // 0x20AC.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

std::string shownOnTerminal(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t n = utf8SequenceLength(text, i);
        char32_t c = n ? utf8CodePointAt(text, i, n) : 0;
        bool control = n == 0 || c < 0x20 || (c >= 0x7F && c < 0xA0);
        out += control ? std::string("?") : std::string(text.substr(i, n));
        // A malformed byte moves the scan on by one, so it yields one "?" and the next byte may
        // still start a sequence.
        i += n ? n : 1;
    }
    return out;
}

}  // namespace vp
