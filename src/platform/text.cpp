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

}  // namespace vp
