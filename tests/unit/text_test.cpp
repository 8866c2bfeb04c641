#include "platform/text.h"

#include <gtest/gtest.h>

#include <utility>

namespace vp {
namespace {

// Letters of the code page above 127 (\x81 ü, \x9A Ü) are no ASCII letters: they stay as they are,
// and a byte one letter's distance from a letter ('@' '[' '`' '{') is no letter either.
TEST(TextTest, LetterCaseIsAsciiOnly) {
    EXPECT_EQ(upperAscii("az@[`{\x81 Zz"), "AZ@[`{\x81 ZZ");
    EXPECT_EQ(lowerAscii("AZ@[`{\x9A zZ"), "az@[`{\x9A zz");
    EXPECT_TRUE(equalsIgnoringCase("Tel", "tEL"));
    EXPECT_FALSE(equalsIgnoringCase("\x81", "\x9A"));
    EXPECT_FALSE(equalsIgnoringCase("@", "`"));
    EXPECT_FALSE(equalsIgnoringCase("tel", "tel:"));
    EXPECT_TRUE(startsWithIgnoringCase("TEL:+1", "tel:"));
    EXPECT_FALSE(startsWithIgnoringCase("te", "tel"));
    EXPECT_TRUE(startsWithIgnoringCase("", ""));
}

TEST(TextTest, HexDigitsOfEitherCase) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'F', 15}, {'g', -1},   {'G', -1},
                                          {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {'\xC1', -1}};
    for (auto [c, value] : cases) EXPECT_EQ(hexDigitValue(c), value) << c;
}

TEST(TextTest, BlanksGoFromTheEndsAskedForOnly) {
    struct Case {
        std::string_view text, both, leading, trailing;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"a", "a", "a", "a"},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},  // a tab is no blank unless asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(trimmed(c.text), c.both);
        EXPECT_EQ(trimmedView(c.text), c.both);
        EXPECT_EQ(withoutLeadingBlanks(c.text), c.leading);
        EXPECT_EQ(withoutTrailingBlanks(c.text), c.trailing);
    }
    EXPECT_EQ(trimmedView(" \t a\tb \t", " \t"), "a\tb");
    EXPECT_EQ(trimmedView("\t \t", " \t"), "");
}

}  // namespace
}  // namespace vp
