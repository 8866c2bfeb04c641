#include "contacts/list_text.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/cp437.h"

namespace vp {
namespace {

// Plain letters for U+00C0-U+017F, used where CP437 lacks the letter itself.
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
constexpr std::string_view kGreekUpper = "ABGDEZITIKLMNXOPR?STYFXPO";  // U+0391-U+03A9, modern Greek
constexpr std::string_view kGreekLower = "abgdezitiklmnxoprsstyfxpo";  // U+03B1-U+03C9
// Greek letters with their accent, U+0386-U+038F and U+03AC-U+03AF, U+03CC-U+03CE.
constexpr std::string_view kGreekAccented = "A?EII?O?YO";
constexpr std::string_view kGreekAccentedSmall = "aeiioyo";
// U+0410-U+042F; the small letters U+0430-U+044F are the same in small letters.
constexpr std::array<std::string_view, 32> kCyrillic = {
    "A", "B", "V", "G", "D", "E", "Zh", "Z", "I", "Y", "K", "L", "M", "N", "O", "P",
    "R", "S", "T", "U", "F", "Kh", "Ts", "Ch", "Sh", "Shch", "'", "Y", "'", "E", "Yu", "Ya"};

// Letters written as a base and a combining mark, joined back where Latin-1 has them.
struct Composition {
    char32_t mark;
    std::string_view bases;
    std::u32string_view composed;
};
constexpr std::array<Composition, 7> kCompositions = {{
    {0x300, "AEIOUaeiou", U"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
    {0x301, "AEIOUYaeiouy", U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
    {0x302, "AEIOUaeiou", U"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
    {0x303, "ANOano", U"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
    {0x308, "AEIOUaeiouy", U"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
    {0x30A, "Aa", U"\u00C5\u00E5"},
    {0x327, "Cc", U"\u00C7\u00E7"},
}};

// Windows-1252 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the UTF-8 sequence at text[i], 0 when it is malformed.
size_t sequenceLength(std::string_view text, size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || (n == 2 && b < 0xC2) || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

std::u32string codePoints(std::string_view text) {
    std::u32string out;
    if (!validUtf8(text)) return codePoints(utf8FromWindows1252(text));
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        auto b = static_cast<unsigned char>(text[i]);
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

bool isMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

bool isBreak(char32_t c) { return c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Joins a letter and the mark after it where a single letter exists; other marks go.
std::u32string composed(const std::u32string& text) {
    std::u32string out;
    for (char32_t c : text) {
        if (!isMark(c)) {
            out += c;
            continue;
        }
        if (out.empty() || out.back() >= 0x80) continue;
        for (const Composition& k : kCompositions) {
            size_t at = k.mark == c ? k.bases.find(static_cast<char>(out.back())) : std::string_view::npos;
            if (at != std::string_view::npos) out.back() = k.composed[at];
        }
    }
    return out;
}

// The nearest plain letters for a character CP437 lacks; "?" when there are none.
std::string nearest(char32_t c) {
    if (c == 0xDE) return "Th";
    if (c == 0xFE) return "th";
    if (c == 0x132) return "IJ";
    if (c == 0x133) return "ij";
    if (c == 0x152) return "OE";
    if (c == 0x153) return "oe";
    if (c >= 0xC0 && c <= 0x17F) return std::string(1, kLatinBase[c - 0xC0]);
    if (c >= 0x1CD && c <= 0x1DC) return std::string(1, "AaIiOoUuUuUuUuUu"[c - 0x1CD]);
    if (c >= 0x218 && c <= 0x21B) return std::string(1, "SsTt"[c - 0x218]);
    if (c == 0x1A0 || c == 0x1A1) return c == 0x1A0 ? "O" : "o";
    if (c == 0x1AF || c == 0x1B0) return c == 0x1AF ? "U" : "u";
    if (c >= 0x1EA0 && c <= 0x1EF9) {  // Vietnamese: pairs of capital and small letter
        char base = c <= 0x1EB7 ? 'A' : c <= 0x1EC7 ? 'E' : c <= 0x1ECB ? 'I' : c <= 0x1EE3 ? 'O' : c <= 0x1EF1 ? 'U' : 'Y';
        return std::string(1, (c - 0x1EA0) % 2 ? static_cast<char>(base + 32) : base);
    }
    if (c >= 0x386 && c <= 0x38F) return std::string(1, kGreekAccented[c - 0x386]);
    if (c >= 0x3AC && c <= 0x3AF) return std::string(1, kGreekAccentedSmall[c - 0x3AC]);
    if (c >= 0x3CC && c <= 0x3CE) return std::string(1, kGreekAccentedSmall[c - 0x3CC + 4]);
    if (c >= 0x391 && c <= 0x3A9) return std::string(1, kGreekUpper[c - 0x391]);
    if (c >= 0x3B1 && c <= 0x3C9) return std::string(1, kGreekLower[c - 0x3B1]);
    if (c == 0x401) return "Yo";
    if (c == 0x451) return "yo";
    if (c >= 0x410 && c <= 0x44F) {
        std::string s(kCyrillic[(c - 0x410) % 32]);
        if (c >= 0x430)
            for (char& ch : s) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        return s;
    }
    if (c >= 0x2018 && c <= 0x201B) return "'";
    if (c >= 0x201C && c <= 0x201F) return "\"";
    if (c >= 0x2010 && c <= 0x2015) return "-";
    if (c == 0x2026) return "...";
    if (c == 0x20AC) return "EUR";
    if (c == 0x2122) return "TM";
    if (c >= 0x2000 && c <= 0x200A) return " ";
    return "?";
}

}  // namespace

bool validUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char32_t c = b >= 0x80 && b < 0xA0 && kWindows1252[b - 0x80] ? kWindows1252[b - 0x80] : b;
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8FromUtf16(std::string_view bytes) {
    bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
    if (!little && !big) return std::string(bytes);
    auto unit = [&](size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little ? a | (b << 8) : (a << 8) | b);
    };
    std::string out;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string trimmed(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

std::string listText(std::string_view utf8) {
    std::u32string text = composed(codePoints(utf8));
    std::string out;
    bool lastBreak = false;
    for (char32_t c : text) {
        if (isBreak(c)) {
            // A CR LF pair is one line break and gives one blank.
            if (!(lastBreak && c == 0x0A)) out += ' ';
            lastBreak = c == 0x0D;
            continue;
        }
        lastBreak = false;
        if (c == 0xFEFF || (c >= 0x200B && c <= 0x200D) || c == 0x2060) continue;  // marks of no width
        int b = unicodeToCp437(c);
        // The PC's pictures on bytes that end a line in the list file cannot be stored.
        if (b == 0x0A || b == 0x0D || b == 0x1A) b = '?';
        out += b > 0 ? std::string(1, static_cast<char>(b)) : nearest(c);
    }
    return trimmed(out);
}

std::string cutTo(std::string text, size_t width, bool& cut) {
    if (text.size() > width) {
        text.resize(width);
        cut = true;
    }
    return text;
}

}  // namespace vp
