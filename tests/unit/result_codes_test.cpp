// The modem's result words and codes, in the order the dialer tests them.
#include "dialer/result_codes.h"

#include <gtest/gtest.h>

#include <limits>

namespace vp {
namespace {

// Checks how modem output becomes a number, a reply and a call outcome, and how a tone command is
// built. One table reads the number at the start of raw text. The other takes a cleaned line
// through readReply and hands the result on to outcomeOf, so each row covers both steps.
TEST(ResultCodes, NumberATextBeginsWith) {
    struct Case {
        const char* chunk;
        long value;
    };
    // Spaces, tabs and line feeds before the digits are skipped, but a carriage return is not: "
    // \t\n12\r" gives 12 and "\r7\r" gives 0. Too many digits stop at the largest long instead of
    // wrapping.
    for (Case c : {Case{"7\r", 7}, Case{" \t\n12\r", 12}, Case{"\r\nBUSY\r\n", 0}, Case{"\r7\r", 0}, Case{"OK", 0},
                   Case{"", 0}, Case{"10 CONNECT", 10},
                   Case{"123456789012345678901234567890\r", std::numeric_limits<long>::max()}})  // line noise
        EXPECT_EQ(numberAfterBlanks(c.chunk), c.value) << c.chunk;
}

// One line each, echo and line ends already gone.
TEST(ResultCodes, ReplyLines) {
    using R = ModemReply;
    using O = CallOutcome;
    struct Case {
        const char* line;
        R reply;
        O outcome;
    };
    // Words must match whole, so "OKAY" and "RINGING" are other, yet CONNECT may carry a speed.
    // "045" is a connect although "4" alone is an error.
    for (Case c : {Case{"OK", R::ok, O::none},
                   Case{"0", R::ok, O::none},
                   Case{"BUSY", R::busy, O::busy},
                   Case{"7", R::busy, O::busy},
                   Case{"NO CARRIER", R::noCarrier, O::noAnswer},
                   Case{"3", R::noCarrier, O::noAnswer},
                   Case{"NO ANSWER", R::noAnswer, O::noAnswer},
                   Case{"8", R::noAnswer, O::noAnswer},
                   Case{"NO DIALTONE", R::noDialTone, O::noDialTone},
                   Case{"NO DIAL TONE", R::noDialTone, O::noDialTone},
                   Case{"6", R::noDialTone, O::noDialTone},
                   Case{"CONNECT", R::connect, O::dataConnection},
                   Case{"CONNECT 2400/ARQ", R::connect, O::dataConnection},
                   Case{"CONNECT 2400", R::connect, O::dataConnection},
                   Case{"1", R::connect, O::dataConnection},
                   Case{"5", R::connect, O::dataConnection},
                   Case{"12", R::connect, O::dataConnection},
                   Case{"ERROR", R::error, O::refused},
                   Case{"4", R::error, O::refused},
                   Case{"BLACKLISTED", R::blacklisted, O::blacklisted},
                   Case{"DELAYED", R::delayed, O::delayed},
                   Case{"RING", R::ring, O::none},
                   Case{"2", R::ring, O::none},
                   Case{"RINGING", R::other, O::none},
                   Case{" BUSY ", R::busy, O::busy},  // blanks around a word
                   Case{"busy", R::other, O::none},   // words are compared in upper case only
                   Case{"ATDT5550101", R::other, O::none},
                   Case{"045", R::connect, O::dataConnection},
                   Case{"9", R::other, O::none},
                   Case{"1234", R::other, O::none},  // no code has four digits
                   Case{"OKAY", R::other, O::none}}) {
        EXPECT_EQ(readReply(c.line), c.reply) << c.line;
        // Outcomes are coarser than replies: noCarrier and noAnswer both end as noAnswer.
        EXPECT_EQ(outcomeOf(readReply(c.line)), c.outcome) << c.line;
    }
}

// The closing semicolon keeps a Hayes modem in command mode after the tones.
TEST(ResultCodes, KeypadTonesCommand) { EXPECT_EQ(keypadTonesCommand("51#*"), "ATDT51#*;\r"); }

}  // namespace
}  // namespace vp
