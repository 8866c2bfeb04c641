#include "contacts/dialable_number.h"

#include "contacts/list_text.h"
#include "lists/phone_list.h"
#include "platform/text.h"

namespace vp {
namespace {

// The keypad's letters, a to z.
constexpr std::string_view kKeypad = "22233344455566677778889999";
// Words that put an extension after the number ("ext. 22", "x22", "poste 22", "Durchwahl 22").
constexpr std::string_view kExtensionWords[] = {"x", "ext", "extn", "extension", "poste", "durchwahl", "dw"};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A digit of another script (full-width, Arabic-Indic, Devanagari) as its ASCII digit; 0 when none.
char otherDigit(std::string_view text, size_t& i) {
    auto b = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned c = 0, n = 0;
    if (b(i) >= 0xC0 && b(i) < 0xE0)
        c = (b(i) & 0x1F) << 6 | (b(i + 1) & 0x3F), n = 2;
    else if (b(i) >= 0xE0 && b(i) < 0xF0)
        c = (b(i) & 0x0F) << 12 | (b(i + 1) & 0x3F) << 6 | (b(i + 2) & 0x3F), n = 3;
    for (unsigned zero : {0xFF10u, 0x0660u, 0x06F0u, 0x0966u}) {
        if (n && c >= zero && c < zero + 10) {
            i += n - 1;
            return static_cast<char>('0' + (c - zero));
        }
    }
    return 0;
}

// A dash of any kind (U+2010-U+2015, U+2212) at text[i], advancing past it.
bool otherDash(std::string_view text, size_t& i) {
    if (text.substr(i, 2) != "\xE2\x80" && text.substr(i, 2) != "\xE2\x88") return false;
    auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
    bool dash = text[i + 1] == '\x80' ? third >= 0x90 && third <= 0x95 : third == 0x92;
    if (dash) i += 2;
    return dash;
}

enum class Scheme { none, telephone, other };

// The URI scheme the text begins with ("tel:", "sip:"...), and where the rest begins. A word
// and a colon followed by a blank is a label ("Mobile: 555"), not a scheme; "Tel:" always is.
Scheme schemeOf(std::string_view text, size_t& rest) {
    size_t i = 0;
    while (i < text.size() &&
           (isLetter(text[i]) || (i > 0 && (isDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))))
        ++i;
    if (i < 2 || i >= text.size() || text[i] != ':') return Scheme::none;
    std::string name = lowerAscii(text.substr(0, i));
    rest = i + 1;
    if (name == "tel" || name == "fax" || name == "modem") return Scheme::telephone;
    if (rest < text.size() && text[rest] == ' ') return Scheme::none;
    return Scheme::other;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int hi = text[i] == '%' && i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        int lo = hi >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool extensionWord(std::string_view word) {
    for (std::string_view w : kExtensionWords)
        if (word == w) return true;
    return false;
}

bool onlyPausesAndWaits(std::string_view word) { return word.find_first_not_of("pw") == std::string_view::npos; }

// Whether a digit follows at `i`, after blanks, dots, colons and an equals sign.
bool digitFollows(std::string_view text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '.' || text[i] == ':' || text[i] == '=')) ++i;
    return i < text.size() && isDigit(text[i]);
}

// Whether an extension word and its digits follow at `i`, after blanks.
bool extensionFollows(std::string_view text, size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = i;
    while (end < text.size() && isLetter(text[end])) ++end;
    return end > i && extensionWord(lowerAscii(text.substr(i, end - i))) && digitFollows(text, end);
}

// The number as it is taken: what was kept, and what tells a vanity word from a label.
struct Taken {
    std::string out;
    int digits = 0;       // written ones
    int letters = 0;      // turned into keypad digits
    bool spaced = false;  // a blank since the last digit or letter
    bool ended = false;   // a label came: the rest is no number
};

// Vanity letters belong to the number: joined to it (1-800-FLOWERS-2), or after a blank while
// the number is still a prefix (0800 CALL NOW: under 7 digits, at most 7 letters). A word in
// brackets or after a complete number ("(home)", "ask for Bob") is a label; after a digit it
// ends the number, before one it goes.
bool labelWord(const Taken& n, size_t length) {
    return n.spaced && (n.digits >= 7 || n.letters + static_cast<int>(length) > 7);
}

// A run of letters after the first digit: the extension or pause it names, else its keypad
// digits, unless it is a label. Letters before the first digit are a label and go.
void takeLetters(std::string_view text, size_t& i, Taken& n) {
    size_t end = i;
    while (end < text.size() && isLetter(text[end])) ++end;
    std::string word = lowerAscii(text.substr(i, end - i));
    i = end - 1;
    if (n.digits == 0) return;
    bool marks = digitFollows(text, end);
    if (marks && extensionWord(word)) {
        n.out += '~';
    } else if (marks && onlyPausesAndWaits(word)) {
        for (char c : word) n.out += c == 'p' ? '~' : '|';
    } else if (labelWord(n, word.size())) {
        n.ended = true;
    } else {
        // Seven letters stand for a local number, and are laid out as one: FLOWERS 356-9377.
        for (size_t k = 0; k < word.size(); ++k) {
            if (word.size() == 7 && k == 3) n.out += '-';
            n.out += kKeypad[static_cast<size_t>(word[k] - 'a')];
        }
        n.letters += static_cast<int>(word.size());
        n.spaced = false;
    }
}

// A bracket before a word that names no extension opens a label ("(home)", "[work]").
void takeBracket(std::string_view text, size_t& i, Taken& n) {
    size_t word = i + 1;
    while (word < text.size() && text[word] == ' ') ++word;
    if (word >= text.size() || !isLetter(text[word]) || extensionFollows(text, word)) {
        if (text[i] == '(') n.out += '(';
    } else if (n.digits > 0) {
        n.ended = true;
    } else {
        size_t close = text.find(text[i] == '(' ? ')' : ']', word);
        i = close == std::string_view::npos ? text.size() : close;
    }
}

// The characters of a written number the list keeps, as the entry form would take them.
std::string cleaned(std::string_view text) {
    Taken n;
    for (size_t i = 0; i < text.size() && !n.ended; ++i) {
        char c = text[i];
        if (char d = isDigit(c) ? c : static_cast<unsigned char>(c) >= 0x80 ? otherDigit(text, i) : 0) {
            n.out += d;
            ++n.digits;
            n.spaced = false;
        } else if (c == ' ' || c == '\t') {
            n.spaced = true;
        } else if (c == '+') {
            if (n.digits == 0 && n.out.find('+') == std::string::npos) n.out += '+';
        } else if (c == '(' || c == '[') {
            takeBracket(text, i, n);
        } else if (c == '#' || c == '*' || c == ')' || c == '-') {
            n.out += c;
        } else if (otherDash(text, i)) {
            n.out += '-';
        } else if (c == ',' || c == ';') {
            // Before an extension word (";ext=22", ", ext. 22") the word's own pause is the one.
            if (n.digits > 0 && !extensionFollows(text, i + 1)) n.out += c == ',' ? '~' : '|';
        } else if (isLetter(c)) {
            takeLetters(text, i, n);
        }
    }
    std::string& out = n.out;
    // "+49 (0)30": the trunk zero in brackets is not dialled after a country code.
    if (size_t zero = out.find("(0)"); out.starts_with('+') && zero != std::string::npos) out.erase(zero, 3);
    // What stood between the number and its label ("555-1234 - office", "555-1234, Bob").
    if (n.ended) out.erase(out.find_last_not_of("-(~|") + 1);
    while (!out.empty() && (out.back() == '~' || out.back() == '|')) out.pop_back();
    return out;
}

// A tel: URI's number with its extension and the digits to dial after it (RFC 3966, 4715).
std::string telUri(std::string_view uri) {
    size_t semicolon = uri.find(';');
    std::string out = cleaned(percentDecoded(uri.substr(0, semicolon)));
    while (semicolon != std::string_view::npos && !out.empty()) {
        size_t start = semicolon + 1;
        semicolon = uri.find(';', start);
        std::string param =
            percentDecoded(uri.substr(start, semicolon == std::string_view::npos ? semicolon : semicolon - start));
        std::string name = lowerAscii(param.substr(0, param.find('=')));
        std::string value = param.find('=') == std::string::npos ? std::string() : param.substr(param.find('=') + 1);
        if (name == "ext" && !cleaned(value).empty()) out += "~" + cleaned(value);
        if (name != "postd") continue;
        for (char c : value) {
            if (isDigit(c) || c == '#' || c == '*') out += c;
            if (c == 'p' || c == 'P' || c == ',') out += '~';
            if (c == 'w' || c == 'W' || c == ';') out += '|';
        }
    }
    return out;
}

bool hasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// Word and Outlook put no-break spaces between the parts of a number and its label: U+00A0,
// or byte 0xA0 in text that is no UTF-8 (read as Windows-1252, as the import reads it). They
// become blanks before the cleaning looks for any.
std::string withPlainBlanks(std::string_view text) {
    const bool utf8 = validUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (utf8 && text.substr(i, 2) == "\xC2\xA0") {
            out += ' ';
            ++i;
        } else {
            out += !utf8 && text[i] == '\xA0' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> dialableNumber(std::string_view written) {
    std::string text = trimmed(withPlainBlanks(written));
    if (text.find('@') != std::string::npos) return std::nullopt;
    size_t rest = 0;
    Scheme scheme = schemeOf(text, rest);
    if (scheme == Scheme::other) return std::nullopt;
    std::string number =
        scheme == Scheme::telephone ? telUri(trimmed(std::string_view(text).substr(rest))) : cleaned(text);
    if (!hasDigit(number)) return std::nullopt;
    return number;
}

std::optional<std::string> listedNumber(std::string_view written) {
    std::string text = trimmed(written);
    size_t rest = 0;
    if (schemeOf(text, rest) == Scheme::telephone) text = trimmed(std::string_view(text).substr(rest));
    std::string out;
    for (char c : text) {
        if (c == ',')
            out += '~';
        else if (c == 'w')
            out += '|';
        else if (c == ' ' || std::string_view(kNumberCharacters).find(c) != std::string_view::npos)
            out += c;
    }
    out = trimmed(out);
    if (out.empty()) return std::nullopt;
    return out;
}

std::string numberAsWritten(std::string_view written) {
    std::string text = trimmed(written);
    size_t rest = 0;
    if (schemeOf(text, rest) == Scheme::telephone) return percentDecoded(trimmed(std::string_view(text).substr(rest)));
    return text;
}

}  // namespace vp
