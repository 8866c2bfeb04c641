#include <array>
#include <string_view>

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

}  // namespace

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


}  // namespace vp
