// The modem's result words and codes, in the order the dialer tests them.
#include <gtest/gtest.h>

#include <limits>

#include "dialer/result_codes.h"

namespace vp {
namespace {

TEST(ResultCodes, NumberATextBeginsWith) {
    struct Case {
        const char* chunk;
        long value;
    };
    for (Case c : {Case{"7\r", 7}, Case{" \t\n12\r", 12}, Case{"\r\nBUSY\r\n", 0}, Case{"\r7\r", 0},
                   Case{"OK", 0}, Case{"", 0}, Case{"10 CONNECT", 10},
                   Case{"123456789012345678901234567890\r", std::numeric_limits<long>::max()}})  // line noise
        EXPECT_EQ(leadingNumber(c.chunk), c.value) << c.chunk;
}

TEST(ResultCodes, FirstMatchingOutcomeDecides) {
    using O = CallOutcome;
    struct Case {
        const char* replies;
        const char* chunk;
        O outcome;
    };
    for (Case c : {Case{"ATDT555\r\r\nBUSY\r\n", "", O::busy}, Case{"", "7\r", O::busy},
                   Case{"\r\nNO CARRIER\r\n", "", O::noAnswer}, Case{"", "3\r", O::noAnswer},
                   Case{"NO DIALTONE", "", O::noDialTone}, Case{"", "6\r", O::noDialTone},
                   Case{"\r\nCONNECT 2400\r\n", "", O::dataConnection}, Case{"", "1\r", O::dataConnection},
                   Case{"", "5\r", O::dataConnection}, Case{"", "12\r", O::dataConnection},
                   Case{"NO CARRIER BUSY", "", O::busy},  // busy is tested first
                   Case{"CONNECT", "3\r", O::noAnswer},   // the code decides before a later word
                   Case{"\r\nOK\r\n", "0\r", O::none}, Case{"ERROR RING", "4\r", O::none},
                   Case{"busy", "", O::none},  // words are compared in upper case only
                   Case{"", "2\r", O::none}})
        EXPECT_EQ(decideOutcome(c.replies, c.chunk), c.outcome) << c.replies << "|" << c.chunk;
}

TEST(ResultCodes, KeypadTonesCommand) {
    EXPECT_EQ(keypadTonesCommand("51#*"), "ATDT51#*;\r");
}

}  // namespace
}  // namespace vp
