// Numbers from links and from people: what reaches the list's number field, and what not.
#include "lists/tel_uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vp {
namespace {

struct Case {
    const char* text;
    std::optional<std::string> number;
};

TEST(TelUri, LinksAsRfc3966WritesThem) {
    const Case cases[] = {
        {"tel:+1-555-0143", "+1-555-0143"},
        {"TEL:+1-555-0143", "+1-555-0143"},
        {"tel:+1.555.0143", "+15550143"},  // dots only lay the number out
        {"tel:+1-(555)-0143", "+1-(555)-0143"},
        {"tel:555-0143;phone-context=+1-555", "555-0143"},
        {"tel:+1-555-0143;ext=12", "+1-555-0143~12"},
        {"tel:+1-555-0143;EXT=1-2", "+1-555-0143~12"},
        {"tel:+1-555-0143;isub=1411;ext=7", "+1-555-0143~7"},
        {"tel:*67-555-0143", "*67-555-0143"},
        {"tel:%2B1%20555%200143", "+15550143"},  // as a browser may hand it over
        {"tel:555%230", "555#0"},
        {"tel://+1-555-0143", "+1-555-0143"},
        {"  tel:5550143  ", "5550143"},
        // No telephone number: nothing is dialed.
        {"tel:", std::nullopt},
        {"tel:+", std::nullopt},
        {"tel:---", std::nullopt},
        {"tel:555-FLOWERS", std::nullopt},  // letters would be dial macros here
        {"tel:5550143A", std::nullopt},     // a local number's hexadecimal digit, as well
        {"tel:555;0143", "555"},            // ";0143" is a parameter without a name: left aside
        {"tel:+1-555-0143;ext=", std::nullopt},
        {"tel:+1-555-0143;ext=12a", std::nullopt},
        {"tel:5+55", std::nullopt},
        {"tel:555%2", std::nullopt},
        {"tel:555%zz", std::nullopt},
        {"tel:555~1", std::nullopt},  // a pause is no part of a link
        {"tel:555-0143?body=hi", std::nullopt},
        {"sip:ann@example.com", std::nullopt},
        {"5550143", std::nullopt},  // no link at all
    };
    for (const Case& c : cases) EXPECT_EQ(telUriNumber(c.text), c.number) << c.text;
}

TEST(TelUri, NumbersAsPeopleWriteThem) {
    const Case cases[] = {
        {"555-0143", "555-0143"},
        {"+1 (555) 014-3", "+1(555)014-3"},
        {"555.0143", "5550143"},
        {"555/0143", "5550143"},
        {"555-0143~12", "555-0143~12"},
        {"555-0143;ext=12", "555-0143~12"},
        {"*67 555 0143", "*675550143"},
        {"~555", std::nullopt},  // a pause before any digit dials nothing
        {"Jo", std::nullopt},
        {"555 Pizza", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"ATH0", std::nullopt},
        {"555;0143", "555"},
    };
    for (const Case& c : cases) EXPECT_EQ(writtenNumber(c.text), c.number) << c.text;
}

TEST(TelUri, ShapesAndDigits) {
    EXPECT_TRUE(isTelUri("tel:1"));
    EXPECT_TRUE(isTelUri(" Tel:1"));
    EXPECT_FALSE(isTelUri("tel"));
    EXPECT_FALSE(isTelUri("hotel:1"));
    EXPECT_EQ(numberDigits("+1 (555) 014-3~12"), "1555014312");
    EXPECT_EQ(numberDigits("A*#"), "");
}

}  // namespace
}  // namespace vp
