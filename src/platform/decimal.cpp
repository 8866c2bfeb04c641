#include "platform/decimal.h"

#include <algorithm>
#include <limits>

namespace vp {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent saturates: far beyond any 16-bit value either way means the same.
long long readExponent(std::string_view text, size_t& pos) {
    size_t p = pos + 1;
    bool minus = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) minus = text[p++] == '-';
    if (p >= text.size() || !isDigit(text[p])) return 0;  // "1E" is just 1
    long long e = 0;
    for (; p < text.size() && isDigit(text[p]); ++p) e = std::min(e * 10 + (text[p] - '0'), 1000000000LL);
    pos = p;
    return minus ? -e : e;
}

}  // namespace

Decimal parseDecimal(std::string_view text) {
    Decimal d;
    size_t p = text.find_first_not_of(' ');
    if (p == std::string_view::npos) return d;
    bool minus = false;
    if (text[p] == '+' || text[p] == '-') minus = text[p++] == '-';

    // All mantissa digits, and where the point stands among them.
    std::string_view digits;
    size_t start = p;
    while (p < text.size() && isDigit(text[p])) ++p;
    long long point = static_cast<long long>(p - start);
    std::string joined(text.substr(start, p - start));
    if (p < text.size() && text[p] == '.') {
        size_t fracStart = ++p;
        while (p < text.size() && isDigit(text[p])) ++p;
        joined.append(text.substr(fracStart, p - fracStart));
    }
    if (joined.empty()) return d;  // no digit: not a number
    if (p < text.size() && (text[p] == 'E' || text[p] == 'e')) point += readExponent(text, p);

    // Value = 0.joined x 10^point; drop the zeros that carry no value.
    size_t first = joined.find_first_not_of('0');
    if (first == std::string::npos) return d;  // zero, whatever its sign
    size_t last = joined.find_last_not_of('0');
    digits = std::string_view(joined).substr(first, last - first + 1);
    point -= static_cast<long long>(first);

    d.negative = minus;
    if (point > 5) {
        d.big = true;
        return d;
    }
    for (long long i = 0; i < point; ++i) {
        size_t k = static_cast<size_t>(i);
        d.whole = d.whole * 10 + (k < digits.size() ? static_cast<std::uint32_t>(digits[k] - '0') : 0);
    }
    // Fraction digits: -point leading zeros, then the digits not used by the whole part.
    size_t zeros = point < 0 ? static_cast<size_t>(std::min<long long>(-point, Decimal::kFractionKept)) : 0;
    size_t used = point > 0 ? static_cast<size_t>(point) : 0;
    std::string_view rest = used < digits.size() ? digits.substr(used) : std::string_view();
    d.fraction.assign(zeros, '0');
    size_t room = Decimal::kFractionKept - zeros;
    d.fraction.append(rest.substr(0, room));
    d.moreFraction = rest.size() > room;  // the last digit is non-zero, so any left over counts
    return d;
}

bool roundToInt16(const Decimal& d, std::int16_t& out) {
    if (d.big) return false;
    long long magnitude = d.whole;
    int firstDigit = d.fraction.empty() ? 0 : d.fraction[0] - '0';
    bool beyondHalf =
        d.moreFraction || (d.fraction.size() > 1 && d.fraction.find_first_not_of('0', 1) != std::string::npos);
    if (firstDigit > 5 || (firstDigit == 5 && (beyondHalf || magnitude % 2 == 1))) ++magnitude;
    long long value = d.negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return false;
    out = static_cast<std::int16_t>(value);
    return true;
}

}  // namespace vp
