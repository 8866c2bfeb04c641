#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/text.h"

namespace vp {
namespace {

// Plain letters for U+00C0-U+017F, used where CP437 lacks the letter itself.
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Modern Greek, U+0391-U+03A9 (U+03A2 is unassigned); the small letters U+03B1-U+03C9
// are the same in small letters, final sigma among them.
constexpr std::array<std::string_view, 25> kGreek = {"A", "V", "G", "D", "E", "Z", "I", "Th", "I", "K",  "L",  "M", "N",
                                                     "X", "O", "P", "R", "S", "S", "T", "Y",  "F", "Ch", "Ps", "O"};
// Greek letters with their accent or diaeresis, U+0386-U+0390 and U+03AA-U+03B0, U+03CA-U+03CE.
constexpr std::string_view kGreekAccented = "A.EII?O?YOi";
constexpr std::string_view kGreekAccentedSmall = "IYaeiiy";
constexpr std::string_view kGreekLastSmall = "iyoyo";

// U+0400-U+040F (Serbian, Macedonian, Ukrainian, Belarusian letters), U+0410-U+042F; the
// small letters U+0430-U+045F are the same in small letters.
constexpr std::array<std::string_view, 16> kCyrillicExtra = {"E", "Yo", "Dj", "Gj", "Ye", "Dz", "I", "Yi",
                                                             "J", "Lj", "Nj", "C",  "Kj", "I",  "U", "Dz"};
constexpr std::array<std::string_view, 32> kCyrillic = {"A",  "B",  "V",  "G",    "D", "E", "Zh", "Z", "I",  "Y", "K",
                                                        "L",  "M",  "N",  "O",    "P", "R", "S",  "T", "U",  "F", "Kh",
                                                        "Ts", "Ch", "Sh", "Shch", "'", "Y", "'",  "E", "Yu", "Ya"};

// The PC's pictures on the bytes 0x01-0x1F, as text that holds no control byte.
struct Picture {
    char32_t glyph;
    std::string_view text;
};
constexpr std::array<Picture, 18> kPictures = {{
    {0x2022, "*"},
    {0x25CB, "o"},
    {0x263C, "*"},
    {0x25BA, ">"},
    {0x25C4, "<"},
    {0x2195, "|"},
    {0x203C, "!!"},
    {0x00B6, "P"},
    {0x00A7, "S"},
    {0x25AC, "-"},
    {0x21A8, "|"},
    {0x2191, "^"},
    {0x2193, "v"},
    {0x2192, "->"},
    {0x2190, "<-"},
    {0x2194, "<->"},
    {0x25B2, "^"},
    {0x25BC, "v"},
}};

std::string greek(char32_t c) {
    if (c >= 0x391 && c <= 0x3A9) return std::string(kGreek[c - 0x391]);
    if (c >= 0x3B1 && c <= 0x3C9) return lowerAscii(kGreek[c - 0x3B1]);
    if (c >= 0x386 && c <= 0x390) return std::string(1, kGreekAccented[c - 0x386]);
    if (c >= 0x3AA && c <= 0x3B0) return std::string(1, kGreekAccentedSmall[c - 0x3AA]);
    if (c >= 0x3CA && c <= 0x3CE) return std::string(1, kGreekLastSmall[c - 0x3CA]);
    if (c == 0x37E) return "?";  // the Greek question mark
    return "?";
}

std::string cyrillic(char32_t c) {
    if (c >= 0x400 && c <= 0x40F) return std::string(kCyrillicExtra[c - 0x400]);
    if (c >= 0x410 && c <= 0x42F) return std::string(kCyrillic[c - 0x410]);
    if (c >= 0x430 && c <= 0x44F) return lowerAscii(kCyrillic[c - 0x430]);
    if (c >= 0x450 && c <= 0x45F) return lowerAscii(kCyrillicExtra[c - 0x450]);
    if (c == 0x490 || c == 0x492) return "G";  // Ukrainian Ґ, Ғ
    if (c == 0x491 || c == 0x493) return "g";
    return "?";
}

}  // namespace

bool isGreek(char32_t c) { return c >= 0x370 && c <= 0x3FF; }

std::string nearestLetters(char32_t c) {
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
        char base = c <= 0x1EB7   ? 'A'
                    : c <= 0x1EC7 ? 'E'
                    : c <= 0x1ECB ? 'I'
                    : c <= 0x1EE3 ? 'O'
                    : c <= 0x1EF1 ? 'U'
                                  : 'Y';
        return std::string(1, (c - 0x1EA0) % 2 ? lowerAscii(base) : base);
    }
    if (isGreek(c)) return greek(c);
    if (c >= 0x400 && c <= 0x493) return cyrillic(c);
    for (const Picture& p : kPictures)
        if (p.glyph == c) return std::string(p.text);
    if (c >= 0x2018 && c <= 0x201B) return "'";
    if (c >= 0x201C && c <= 0x201F) return "\"";
    if ((c >= 0x2010 && c <= 0x2015) || c == 0x2212) return "-";
    if (c == 0x2026) return "...";
    if (c == 0x20AC) return "EUR";
    if (c == 0x2122) return "TM";
    if (c >= 0x2000 && c <= 0x200A) return " ";
    return "?";
}

std::string nearestLetters(char32_t c, char32_t previous) {
    // Greek writes its "u" as omicron and upsilon together (Papadopoulos).
    bool afterOmicron = previous == 0x3BF || previous == 0x3CC || previous == 0x39F || previous == 0x38C;
    if (afterOmicron && (c == 0x3C5 || c == 0x3CD)) return "u";
    if (afterOmicron && (c == 0x3A5 || c == 0x38E)) return previous == 0x39F || previous == 0x38C ? "U" : "u";
    return nearestLetters(c);
}

bool letterWithoutLatinForm(char32_t c) {
    struct Range {
        char32_t from, to;
    };
    // Scripts written with letters of their own that have no letter-by-letter Latin form here.
    static constexpr Range kScripts[] = {
        {0x0530, 0x058F},    // Armenian
        {0x0590, 0x05FF},    // Hebrew
        {0x0600, 0x08FF},    // Arabic, Syriac, Thaana, N'Ko and their supplements
        {0x0900, 0x0DFF},    // the scripts of India and Sri Lanka
        {0x0E00, 0x0FFF},    // Thai, Lao, Tibetan
        {0x1000, 0x10FF},    // Myanmar, Georgian
        {0x1100, 0x11FF},    // Hangul jamo
        {0x1200, 0x139F},    // Ethiopic
        {0x13A0, 0x13FF},    // Cherokee
        {0x1780, 0x18AF},    // Khmer, Mongolian
        {0x2E80, 0x2FDF},    // CJK radicals
        {0x3040, 0x31FF},    // kana, bopomofo, Hangul compatibility jamo
        {0x3400, 0x4DBF},    // CJK extension A
        {0x4E00, 0x9FFF},    // CJK ideographs
        {0xA000, 0xA4CF},    // Yi
        {0xAC00, 0xD7AF},    // Hangul syllables
        {0xF900, 0xFAFF},    // CJK compatibility ideographs
        {0xFB1D, 0xFDFF},    // Hebrew and Arabic presentation forms
        {0xFE70, 0xFEFF},    // Arabic presentation forms B
        {0xFF66, 0xFFDC},    // half-width kana and Hangul
        {0x20000, 0x3134F},  // CJK extensions B to G
    };
    if (c < kScripts[0].from) return false;
    for (const Range& r : kScripts)
        if (c >= r.from && c <= r.to) return true;
    return false;
}

}  // namespace vp
