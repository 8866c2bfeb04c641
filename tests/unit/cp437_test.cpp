#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vp {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
    for (int b = 1; b < 256; ++b) {
        char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_GE(glyph, U' ') << "byte " << b << " would draw as a control character";
        EXPECT_EQ(unicodeToCp437(glyph), b) << "byte " << b;
    }
    EXPECT_EQ(cp437ToUnicode(0), U' ');
}

TEST(Cp437, TextsConvertBothWays) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"░", "\xB0"}, {"╡ F5 ╞", "\xB5 F5 \xC6"}, {" │ Calls:", " \xB3 Calls:"}, {"☺⌂", "\x01\x7F"}, {"\r\n", "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437(c.utf8), c.bytes) << c.utf8;
        if (c.bytes[0] >= ' ' || c.bytes[0] == 1) {
            EXPECT_EQ(utf8FromCp437(c.bytes), c.utf8);
        }
    }
    EXPECT_THROW(cp437("€"), std::invalid_argument);
    EXPECT_EQ(unicodeToCp437(U'€'), -1);
}

}  // namespace
// File names from the system: CP437 letters kept, the others as their nearest letters,
// bytes that are no UTF-8 read as ISO 8859-1.
TEST(Cp437, FileNamesForDisplay) {
    const struct {
        std::string name, shown;
        // clang-format off
    } cases[] = {
        {"FRIENDS.LST", "FRIENDS.LST"},
        {"CAF\xc3\x89.LST", cp437("CAFÉ.LST")},        // É is in code page 437
        {"\xc5\x81\xc3\x93" "D\xc5\xb9.LST", "LODZ.LST"},  // Ł Ó Ź are not
        {"\xc5\x91r\xc3\xb6k", cp437("orök")},
        {"caf\xe9", cp437("café")},                       // ISO 8859-1
        {"\xe2\x82\xac" "1", "EUR1"},                       // a sign spelt out
        {"\xd0\x96\xd0\xb5\xd0\xbd\xd0\xb0", "Zhena"},   // Cyrillic written in Latin letters
        {"\xe4\xb8\xad" "1", "?1"},                          // no letter comes near
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(cp437ForDisplay(c.name), c.shown) << c.name;
}

}  // namespace vp
