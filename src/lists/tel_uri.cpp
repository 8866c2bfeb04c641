#include "lists/tel_uri.h"

#include <vector>

#include "platform/text.h"

namespace vp {
namespace {

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexDigitValue(text[i + 1]), low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The separators that only lay a number out: kept where the list's number field takes them.
bool keptSeparator(char c) { return c == '-' || c == '(' || c == ')'; }
bool droppedSeparator(char c) { return c == '.' || c == ' ' || c == '/'; }

// The digits of a number: an optional "+" first, then digits, "*", "#", separators and
// (for a written number) pause signs; at least one digit.
std::optional<std::string> cleanedDigits(std::string_view text, bool pausesAllowed) {
    std::string out;
    bool digitSeen = false;
    for (char c : text) {
        if (isDigit(c)) {
            digitSeen = true;
            out += c;
        } else if (c == '*' || c == '#' || keptSeparator(c)) {
            out += c;
        } else if (c == '+' && out.find_first_not_of("-()") == std::string::npos &&
                   out.find('+') == std::string::npos) {
            out.insert(0, 1, '+');
        } else if (c == '~' && pausesAllowed && digitSeen) {
            out += c;
        } else if (!droppedSeparator(c)) {
            return std::nullopt;
        }
    }
    if (!digitSeen) return std::nullopt;
    return out;
}

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        size_t end = text.find(at, from);
        parts.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return parts;
        from = end + 1;
    }
}

// The number, then its parameters: ";ext=" becomes a pause and the extension's digits;
// a context or a subaddress changes nothing that a modem dials.
std::optional<std::string> numberWithParameters(std::string_view text, bool pausesAllowed) {
    std::vector<std::string_view> parts = split(text, ';');
    std::optional<std::string> number = cleanedDigits(parts[0], pausesAllowed);
    if (!number) return std::nullopt;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (!startsWithIgnoringCase(parts[i], "ext=")) continue;
        std::string_view extension = parts[i].substr(4);
        std::optional<std::string> digits = cleanedDigits(extension, false);
        if (!digits || digits->find_first_of("+*#") != std::string::npos) return std::nullopt;
        *number += '~' + numberDigits(*digits);
    }
    return number;
}

}  // namespace

bool isTelUri(std::string_view text) { return startsWithIgnoringCase(trimmedView(text), "tel:"); }

std::optional<std::string> telUriNumber(std::string_view uri) {
    uri = trimmedView(uri);
    if (!isTelUri(uri)) return std::nullopt;
    uri.remove_prefix(4);
    if (uri.starts_with("//")) uri.remove_prefix(2);  // "tel://", as some programs write it
    std::optional<std::string> decoded = percentDecoded(uri);
    if (!decoded) return std::nullopt;
    return numberWithParameters(*decoded, false);
}

std::optional<std::string> writtenNumber(std::string_view text) {
    return numberWithParameters(trimmedView(text), true);
}

std::string numberDigits(std::string_view number) {
    std::string digits;
    for (char c : number)
        if (isDigit(c)) digits += c;
    return digits;
}

}  // namespace vp
