/*
 * Checks the rules behind input fields: how a numeric field code splits into type, protection and
 * flags, which widths a type allows, and how texts are normalised as numbers, checked as dates,
 * folded in case and trimmed. The type ties these together: type 2 asks for two decimals, 8 is a
 * date, and 17 and 27 choose the letter case. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "ui/input_kit.h"

namespace vp::ui {
namespace {

TEST(FieldCode, DecodesEveryPart) {
    using namespace fieldflag;
    struct Case {
        int code;
        bool valid;
        int type;
        bool isProtected;
        std::uint16_t flags;
    };
    // Read from the right, two digits give the type, the hundreds mark protection, the thousands
    // autoAdvance and the ten-thousands the leaveEnds or choice flags. So 11030 is type 30 with
    // autoAdvance and leaveEnds1.
    const Case cases[] = {
        {7, true, 7, false, 0},
        {17, true, 17, false, 0},
        {27, true, 27, false, 0},
        {0, true, 0, false, 0},
        {6, true, 6, false, 0},
        {8, true, 8, false, 0},
        {16, true, 16, false, 0},
        {30, true, 30, false, 0},
        {40, true, 40, false, 0},
        {1007, true, 7, false, autoAdvance},
        {1040, true, 40, false, autoAdvance},
        {1140, true, 40, true, 0},
        {107, true, 7, true, 0},
        {1107, true, 7, true, 0},  // protected drops autoAdvance
        {10007, true, 7, false, leaveEnds1},
        {10017, true, 17, false, leaveEnds1},
        {20008, true, 8, false, leaveEnds1 | leaveEnds2},
        {11030, true, 30, false, leaveEnds1 | autoAdvance},
        {30007, true, 7, false, choice},
        {30107, true, 7, true, choice},  // protected keeps the choice flag
        {31007, true, 7, false, choice | autoAdvance},
        {9, false, 9, false, 0},
        {18, false, 18, false, 0},
        {26, false, 26, false, 0},
        {28, false, 28, false, 0},
        {29, false, 29, false, 0},
        {31, false, 31, false, 0},
        {39, false, 39, false, 0},
        {41, false, 41, false, 0},
        {99, false, 99, false, 0},
        {200, false, 100, true, 0},
        {-1, false, -1, false, 0},
    };
    for (const Case& c : cases) {
        DecodedCode d = decodeFieldCode(c.code);
        EXPECT_EQ(d.valid, c.valid) << c.code;
        // For an invalid code only the valid flag counts; the other expected values in its row are
        // not compared.
        if (!c.valid) continue;
        EXPECT_EQ(d.type, c.type) << c.code;
        EXPECT_EQ(d.isProtected, c.isProtected) << c.code;
        EXPECT_EQ(d.flags, c.flags) << c.code;
    }
}

TEST(FieldCode, WidthRanges) {
    struct Case {
        int type, lowest, highest;
    };
    // The lowest width leaves room for the point and the decimals: type 3 needs 4 characters,
    // types 6 and 16 need 7.
    const Case cases[] = {{7, 1, 79},  {17, 1, 79}, {27, 1, 79}, {0, 1, 15},  {3, 4, 15}, {6, 7, 15},
                          {10, 1, 15}, {12, 3, 15}, {16, 7, 15}, {30, 1, 15}, {40, 1, 15}};
    for (const Case& c : cases) {
        EXPECT_FALSE(widthFits(c.type, c.lowest - 1)) << c.type;
        EXPECT_TRUE(widthFits(c.type, c.lowest)) << c.type;
        EXPECT_TRUE(widthFits(c.type, c.highest)) << c.type;
        EXPECT_FALSE(widthFits(c.type, c.highest + 1)) << c.type;
    }
    // A date field has room for either a two-digit or a four-digit year, nothing between.
    for (int w = 0; w <= 12; ++w) EXPECT_EQ(widthFits(8, w), w == 8 || w == 10) << w;
}

TEST(FieldText, NumbersAreNormalised) {
    struct Case {
        const char* text;
        int type, width;
        char point;
        const char* expected;
    };
    // Leading zeros go, even the one before the point, and surplus decimals are cut, not rounded:
    // 12.345 becomes 12.34. Types 10, 12 and 40 fill with zeros to the width, counting the sign,
    // so -42 at width 6 gives -00042. A number too long for the field is not cut: 123456 with two
    // decimals has 9 characters at width 8.
    const Case cases[] = {
        {"0.50", 2, 8, '.', ".50"},
        {"0", 0, 5, '.', "0"},
        {"000", 0, 5, '.', "0"},
        {"0.00", 2, 8, '.', ".00"},
        {"", 0, 5, '.', "0"},
        {"12", 2, 8, '.', "12.00"},
        {"12.3", 2, 8, '.', "12.30"},
        {"12.345", 2, 8, '.', "12.34"},
        {"12.9", 0, 5, '.', "12"},
        {"-5", 1, 6, '.', "-5.0"},
        {"-007", 0, 6, '.', "-7"},
        {"42", 10, 6, '.', "000042"},
        {"-42", 10, 6, '.', "-00042"},
        {"1.5", 12, 7, '.', "0001.50"},
        {"7", 40, 4, '.', "0007"},
        {"007.25", 30, 8, '.', "7.25"},
        {"3,5", 2, 8, ',', "3,50"},
        {"3.5", 2, 8, ',', "3.5,00"},  // the point is not the decimal point here
        {"123456", 2, 8, '.', "123456.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldtext::normaliseNumber(c.text, c.type, c.width, c.point), c.expected)
            << c.text << " code " << c.type;
}

TEST(FieldText, DatesAreChecked) {
    struct Case {
        const char* text;
        int width, format;
        bool valid;
    };
    // Formats 1 and 2 put the month first, 3 to 5 the day, and the separator must be that of the
    // format. Years run from 1901 to 2099, and a two-digit year counts as 19xx. Unless it is
    // empty, the text must be exactly as long as the width.
    const Case cases[] = {
        {"", 10, 1, true},
        {"02-29-1996", 10, 1, true},
        {"02-29-1997", 10, 1, false},
        {"02-28-1997", 10, 1, true},
        {"02-29-2000", 10, 1, true},
        {"12-31-99", 8, 1, true},
        {"01-01-00", 8, 1, false},  // 1900
        {"01-01-1900", 10, 1, false},
        {"01-01-1901", 10, 1, true},
        {"12-31-2099", 10, 1, true},
        {"01-01-2100", 10, 1, false},
        {"13-01-1990", 10, 1, false},
        {"00-01-1990", 10, 1, false},
        {"01-00-1990", 10, 1, false},
        {"04-31-1990", 10, 1, false},
        {"04-30-1990", 10, 1, true},
        {"11-31-1990", 10, 1, false},
        {"12-31-1990", 10, 1, true},
        {"01-32-1990", 10, 1, false},
        {"01/15/1990", 10, 2, true},
        {"01-15-1990", 10, 2, false},
        {"15-01-1990", 10, 3, true},
        {"01-15-1990", 10, 3, false},
        {"31/12/1990", 10, 4, true},
        {"29.02.1996", 10, 5, true},
        {"29.02.1997", 10, 5, false},
        {"1-1-1990", 10, 1, false},
        {"01-01-199", 10, 1, false},
        {"01-01-1990", 8, 1, false},
        {"01-01-9-", 8, 1, false},
        {"1--01-90", 8, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldtext::dateValid(c.text, c.width, c.format), c.valid)
            << c.text << " width " << c.width << " format " << c.format;
}

TEST(FieldText, CaseFoldingTakesTheAccentedLetters) {
    EXPECT_EQ(fieldtext::prepare(cp437("aäüöñz"), 17, 20, '.'), cp437("AÄÜÖÑZ"));
    EXPECT_EQ(fieldtext::prepare(cp437("AÄÜÖÑZ"), 27, 20, '.'), cp437("aäüöñz"));
    EXPECT_EQ(fieldtext::prepare(cp437("aä"), 7, 20, '.'), cp437("aä"));
    // The byte is above 127, so it is made unsigned before it is passed; é stays as it is.
    EXPECT_EQ(fieldtext::upper(static_cast<unsigned char>(cp437("é")[0])), static_cast<unsigned char>(cp437("é")[0]));
}

TEST(FieldText, TrimmingTakesBlanksAtBothEndsAndEmptiesNuls) {
    EXPECT_EQ(fieldtext::trim("  a b  "), "a b");
    EXPECT_EQ(fieldtext::trim("    "), "");
    EXPECT_EQ(fieldtext::trim(std::string(3, '\0')), "");
    // The length is given because a plain literal would end at the NUL. A text made of NULs alone
    // becomes empty, but one after a letter stays.
    EXPECT_EQ(fieldtext::trim(std::string("a\0", 2)), std::string("a\0", 2));
}

}  // namespace
}  // namespace vp::ui
