/*
 * Brings address-book text in several encodings to the one-byte characters a phone list stores.
 * utf8FromUtf16 and utf8FromWindows1252 make UTF-8; listText walks its code points, turns breaks
 * into blanks, joins or drops combining marks and hands other non-ASCII characters to the CP437
 * helpers. asciiLetters walks the same way but ends in plain letters for matching. Both check
 * non-ASCII input with validUtf8 and, if it fails, start again on its Windows-1252 reading, so
 * their loops see only well-formed sequences.
 */
#include "contacts/list_text.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/text.h"

namespace vp {
namespace {

// Letters written as a base and a combining mark, joined back where Latin-1 has them.
struct Composition {
    char32_t mark;
    // composed[i] is bases[i] with the mark, so the two must keep the same length and order.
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
constexpr std::array<char16_t, 32> kWindows1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

bool isBreak(char32_t c) { return c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool noWidth(char32_t c) { return c == 0xFEFF || (c >= 0x200B && c <= 0x200D) || c == 0x2060; }

// The letter `base` (ASCII) with `mark` as one CP437 byte, 0 when CP437 has none.
char composedByte(char base, char32_t mark) {
    // 'e' with U+0301 stands at place 7, which gives U+00E9, 0x82 in CP437. 'A' with U+0300 gives
    // U+00C0, which CP437 lacks, so the result is 0 and listText keeps the bare A.
    for (const Composition& k : kCompositions) {
        size_t at = k.mark == mark ? k.bases.find(base) : std::string_view::npos;
        if (at == std::string_view::npos) continue;
        int b = unicodeToCp437(k.composed[at]);
        return b > 0 ? static_cast<char>(b) : 0;
    }
    return 0;
}

}  // namespace

bool validUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t n = utf8SequenceLength(text, i);
        // Length 0 marks a malformed sequence; adding it would leave i in place for ever.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool asciiOnly(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        // Bytes without a table entry keep their value as the code point: 0x93 becomes U+201C,
        // 0xE9 stays U+00E9, and the undefined 0x81 stays U+0081.
        char32_t c = b >= 0x80 && b < 0xA0 && kWindows1252[b - 0x80] ? kWindows1252[b - 0x80] : b;
        appendUtf8(out, c);
    }
    return out;
}

bool beginsUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

std::string utf8FromUtf16(std::string_view bytes) {
    bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
    if (!little && !big) return std::string(bytes);
    auto unit = [&](size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little ? a | (b << 8) : (a << 8) | b);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    // Starts past the two-byte order mark; an odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i then skips
            // the second half. A half without its partner becomes U+FFFD below.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string listText(std::string_view utf8) {
    ListTextRead read;
    return listText(utf8, read);
}

std::string listText(std::string_view text, ListTextRead& read) {
    bool plain = true;  // printable ASCII only, as most names and types are
    for (char c : text) plain = plain && c >= 0x20 && c < 0x7F;
    if (plain) return trimmed(text);
    if (!validUtf8(text)) return listText(utf8FromWindows1252(text), read);
    std::string out;
    out.reserve(text.size());
    char32_t previous = 0;
    bool afterCr = false;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        size_t n = b < 0x80 ? 1 : utf8SequenceLength(text, i);
        char32_t c = utf8CodePointAt(text, i, n);
        i += n;
        // Tested before the ASCII branch, which would otherwise copy control characters into
        // `out`.
        if (isBreak(c)) {
            // A CR LF pair is one line break and gives one blank.
            if (!(afterCr && c == 0x0A)) out += ' ';
            afterCr = c == 0x0D;
            previous = ' ';
            continue;
        }
        afterCr = false;
        if (c < 0x7F) {
            out += static_cast<char>(c);
        } else if (isMark(c)) {
            // Joins the letter before it where CP437 has the pair as one letter; else it goes.
            char joined = previous < 0x80 && !out.empty() ? composedByte(out.back(), c) : 0;
            // `previous` must be ASCII for out.back() to be the letter itself: a mark after Ж,
            // written Zh, must not touch the h. Marks leave `previous` alone, and a second one
            // finds no base in the joined byte, so it goes.
            if (joined) out.back() = joined;
            continue;
        } else if (noWidth(c)) {
            continue;
        } else {
            // Never cleared here, so a caller that reads several texts with one `read` has to
            // reset it between them.
            if (letterWithoutLatinForm(c)) read.foreignLetters = true;
            int own = read.ownExport && isGreek(c) ? unicodeToCp437(c) : -1;
            // The -1 given to everything but Greek of an own export fails this test, and so would
            // a control byte; both take the ordinary way.
            if (own >= 0x20) {
                out += static_cast<char>(own);
            } else {
                appendCp437Text(out, c, previous);
            }
        }
        previous = c;
    }
    out = trimmed(out);
    return out;
}

std::string asciiLetters(std::string_view text) {
    if (!validUtf8(text)) return asciiLetters(utf8FromWindows1252(text));
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        size_t n = b < 0x80 ? 1 : utf8SequenceLength(text, i);
        char32_t c = utf8CodePointAt(text, i, n);
        i += n;
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : nearestLetters(c);
    }
    return out;
}

std::string cutTo(std::string text, size_t width, bool& cut) {
    // One byte counts as one character, which holds for CP437 and ASCII but could split a UTF-8
    // sequence. `cut` is never cleared, so one flag can gather the losses of several cuts.
    if (text.size() > width) {
        text.resize(width);
        cut = true;
    }
    return text;
}

}  // namespace vp
