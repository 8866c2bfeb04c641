#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

// A decimal number read from the front of a hand-editable text. Only the digits that can
// matter are kept: a count or a setting is a 16-bit number, so anything from 100000 up is
// just "big", and only the first few fraction digits are shown anywhere.
struct Decimal {
    static constexpr size_t kFractionKept = 7;

    bool negative = false;
    bool big = false;           // magnitude of 100000 or more
    std::uint32_t whole = 0;    // integer part of the magnitude (when not big)
    std::string fraction;       // first fraction digits, at most kFractionKept
    bool moreFraction = false;  // a non-zero digit follows the kept ones

    bool hasFraction() const { return moreFraction || fraction.find_first_not_of('0') != std::string::npos; }
};

// Leading blanks skipped, then the longest prefix of the form [+-] digits [. digits]
// [E [+-] digits] with at least one mantissa digit; a text without one reads as zero.
Decimal parseDecimal(std::string_view text);

// Rounded to the nearest integer, a half to the even neighbour; false when the result
// does not fit in -32768..32767.
bool roundToInt16(const Decimal& d, std::int16_t& out);

}  // namespace vp
