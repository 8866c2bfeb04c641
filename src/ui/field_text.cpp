// Field type codes, prepared texts, number formatting and date checks.
#include <string>
#include <string_view>

#include "platform/text.h"
#include "ui/input_kit.h"

namespace vp::ui {

// Unpacks an additive field code into a type and flags, tells which widths a type takes, and holds
// the rules for field contents: case folding, number layout and date checks. The parts of a code
// come off in a fixed order (choice, leave, auto-advance, protect), each test relying on the
// earlier ones, and the remainder is the type. That type number then steers the rest: the
// predicates sort it, and prepare uses them to choose between folding and number layout. Nothing
// is remembered between calls; the format settings come in as arguments.
DecodedCode decodeFieldCode(int code) {
    DecodedCode d;
    if (code >= fieldcode::choice) {
        code -= fieldcode::choice;
        d.flags |= fieldflag::choice;
    }
    if (code >= fieldcode::leaveEndsBoth && code < fieldcode::choice) {
        code -= fieldcode::leaveEndsBoth;
        d.flags |= fieldflag::leaveEnds2 | fieldflag::leaveEnds1;
    } else if (code >= fieldcode::leaveEnds && code < fieldcode::leaveEndsBoth) {
        code -= fieldcode::leaveEnds;
        d.flags |= fieldflag::leaveEnds1;
    }
    if (code >= fieldcode::autoAdvance && code <= fieldcode::autoAdvance + 140) {
        code -= fieldcode::autoAdvance;
        d.flags |= fieldflag::autoAdvance;
    }
    if (code >= fieldcode::protect) {
        code -= fieldcode::protect;
        d.isProtected = true;
        d.flags &= fieldflag::choice;  // a protected field keeps only the choice flag
    }
    // The gaps, such as 9 or 18, make the code invalid, yet type still carries the remainder, so a
    // caller has to look at valid first.
    bool known = (code >= 0 && code <= 8) || (code >= 10 && code <= 17) || code == 27 || code == 30 || code == 40;
    d.valid = known;
    d.type = code;
    return d;
}

bool widthFits(int type, int width) {
    if (fieldtext::isText(type)) return width >= 1 && width <= 79;
    // The least width holds the point and the decimals: type 2 needs 3, enough for ".50", because
    // normaliseNumber drops the zero before the point.
    if (type >= 0 && type <= 6) return width >= type + 1 && width <= 15;
    if (type >= 10 && type <= 16) return width >= type - 9 && width <= 15;
    if (type == 30 || type == 40) return width >= 1 && width <= 15;
    // 8 leaves two digits for the year, 10 leaves four.
    if (type == 8) return width == 8 || width == 10;
    return false;
}

namespace fieldtext {

bool isText(int type) {
    return type == fieldcode::text || type == fieldcode::upperText || type == fieldcode::lowerText;
}
bool isNumber(int type) { return (type >= 0 && type <= 6) || (type >= 10 && type <= 16) || type == 30 || type == 40; }
bool isDate(int type) { return type == 8; }
// -1 means no fixed count. Types 30 and 40 get it too, so they are numbers whose fraction stays as
// typed.
int decimals(int type) {
    if (type >= 0 && type <= 6) return type;
    if (type >= 10 && type <= 16) return type - 10;
    return -1;
}

namespace {
// The accented letters the kit folds along with A-Z.
constexpr unsigned char smallAccents[] = {129, 148, 132, 164};
// Paired by index with smallAccents; both need the same order and the four entries the loops below
// count on.
constexpr unsigned char capitalAccents[] = {154, 153, 142, 165};
}  // namespace

unsigned char upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    for (int i = 0; i < 4; ++i)
        if (c == smallAccents[i]) return capitalAccents[i];
    return c;
}

unsigned char lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
    for (int i = 0; i < 4; ++i)
        if (c == capitalAccents[i]) return smallAccents[i];
    return c;
}

std::string upperText(std::string_view text) {
    std::string t(text);
    for (char& c : t) c = static_cast<char>(upper(static_cast<unsigned char>(c)));
    return t;
}

// Exchanges bits 0-2 with bits 4-6 and drops bits 3 and 7: 0x1F becomes 0x71, and 0x08 becomes 0.
int swapColours(int colour) { return ((colour & 7) << 4) | ((colour >> 4) & 7); }

std::string trim(std::string_view text) {
    std::string t = trimmed(text);
    // A text of nothing but zero bytes counts as empty.
    if (t.find_first_not_of('\0') == std::string::npos) return {};
    return t;
}

// The sign is set aside first and put back last, so that zeros are added or removed behind it.
// "-007.5" with width 8 gives "-7.50" as type 2 and "-0007.50" as type 12.
std::string normaliseNumber(std::string_view text, int type, int width, char decimalPoint) {
    std::string t(text);
    bool negative = !t.empty() && t[0] == '-';
    if (negative) t.erase(0, 1);
    const std::string zeros = std::string(15, '0') + decimalPoint + std::string(14, '0');
    // Any run of zeros with or without a point is found in this pattern, and so is the empty text;
    // all become a single "0".
    if (zeros.find(t) != std::string::npos) t.assign(1, '0');
    int d = decimals(type);
    size_t point = t.find(decimalPoint);
    if (d >= 1) {
        if (point == std::string::npos) {
            t += decimalPoint;
            point = t.size() - 1;
        }
        // Extra decimals are cut, not rounded: "1.239" with two decimals becomes "1.23". Six zeros
        // are enough, as no type has more than six decimals.
        std::string fraction = (t.substr(point + 1) + "000000").substr(0, static_cast<size_t>(d));
        t = t.substr(0, point + 1) + fraction;
    } else if (d == 0 && point != std::string::npos) {
        t.erase(point);
    }
    bool padded = (type >= 10 && type <= 16) || type == 40;
    if (padded) {
        int room = width - (negative ? 1 : 0);
        if (static_cast<int>(t.size()) < room) t.insert(0, static_cast<size_t>(room) - t.size(), '0');
    } else {
        while (t.size() > 1 && t[0] == '0') t.erase(0, 1);
    }
    if (negative) t.insert(0, 1, '-');
    return t;
}

char dateSeparator(int dateFormat) {
    static const char separators[] = "-/-/.";
    return dateFormat >= 1 && dateFormat <= 5 ? separators[dateFormat - 1] : '-';
}

namespace {
bool pairFound(std::string_view pair, size_t within) {
    // Each entry takes three places, so the match for number n ends at 3n + 1. That is how the
    // limits work: 37 admits up to 12, 85 up to 28 and 94 up to 31. A pair that is not two digits
    // is never found.
    static const std::string days =
        "*01*02*03*04*05*06*07*08*09*10*11*12*13*14*15*16*17*18*19*20*21*22*23*24*25*26*27*28*29*30*31*";
    size_t at = days.find('*' + std::string(pair) + '*');
    return at != std::string::npos && at + 4 <= within;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// An empty date is valid, so a field may be left blank.
bool dateValid(std::string_view text, int width, int dateFormat) {
    if (text.empty()) return true;
    // This length check also makes the fixed positions 2, 5 and 6 below safe to read.
    if (static_cast<int>(text.size()) != width || width < 8) return false;
    char sep = dateSeparator(dateFormat);
    if (text[2] != sep || text[5] != sep) return false;
    bool monthFirst = dateFormat == 1 || dateFormat == 2;
    std::string_view month = monthFirst ? text.substr(0, 2) : text.substr(3, 2);
    std::string_view day = monthFirst ? text.substr(3, 2) : text.substr(0, 2);
    std::string_view yearText = text.substr(6);
    if (!allDigits(yearText)) return false;
    int year = std::stoi(std::string(yearText));
    // Two-digit years belong to the 1900s; "00" gives 1900 and falls to the range check below.
    if (width == 8) year += 1900;
    // Within these years every fourth one is a leap year, which is why the February test needs no
    // century rule.
    if (year < 1901 || year > 2099) return false;
    if (!pairFound(month, 37)) return false;
    int m = std::stoi(std::string(month));
    size_t dayLimit = 94;
    if (m == 2)
        dayLimit = year % 4 == 0 ? 88 : 85;
    else if (m == 4 || m == 6 || m == 9 || m == 11)
        dayLimit = 91;
    return pairFound(day, dayLimit);
}

std::string prepare(std::string_view text, int type, int width, char decimalPoint) {
    std::string t = trim(text);
    if (type == fieldcode::upperText) t = upperText(t);
    if (type == fieldcode::lowerText)
        for (char& c : t) c = static_cast<char>(lower(static_cast<unsigned char>(c)));
    // An empty number comes out as zero in the layout of its type: type 12 with width 5 gives
    // "00.00".
    if (isNumber(type)) t = normaliseNumber(t, type, width, decimalPoint);
    return t;
}

}  // namespace fieldtext
}  // namespace vp::ui
