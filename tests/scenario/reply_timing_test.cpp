// When the modem's replies are waited for and acted on: slow modems that drop what comes
// while they are busy, a reply acted on in the pass that reads it, the redial countdown.
#include <ostream>
#include <string>

#include "call_fixture.h"
#include "dialer/call_outcomes.h"

namespace vp::test {
namespace {

using hayes::Outcome;

struct SlowCase {
    const char* name;
    double answerDelay;  // each command line's result comes this late
    double deafAfter;    // and what comes this soon after it is lost
    double dialAt;
};
void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class SlowModem : public CallTest, public ::testing::WithParamInterface<SlowCase> {};

// Every command line waits for its own final reply, and a tenth of a second after it:
// nothing sent reaches the modem while it cannot take it, and the number is dialed.
TEST_P(SlowModem, GetsEveryLineAndDials) {
    const SlowCase& c = GetParam();
    modemOptions.answerDelay = c.answerDelay;
    modemOptions.deafAfter = c.deafAfter;
    press(1, key::enter);
    run("", 15);
    EXPECT_EQ(modem->lost(), "") << timeline();
    EXPECT_EQ(modem->lastDialed(), "5550101") << timeline();
    EXPECT_NEAR(writtenAt("ATDT"), c.dialAt, 0.05) << timeline();
}

INSTANTIATE_TEST_SUITE_P(Replies, SlowModem,
                         // ATH0 at 1, its OK at 3.5; the registers at 3.6, OK at 6.1; the
                         // initialisation at 6.2, its pause to 8.2, OK at 8.7; the dial at 8.8 (each
                         // reply read on the pass after it came).
                         ::testing::Values(SlowCase{"answersLate", 2.5, 0, 8.86},
                                           SlowCase{"deafRightAfterAnswering", 0, 0.08, 4.11}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StageCase {
    const char* name;
    bool keypadTones;
    double replyAt;
    std::string reply;
    std::string message;  // on row 25 from column 1
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class ReplyInTime : public CallTest, public ::testing::WithParamInterface<StageCase> {};

// From the pass that reads a reply to what it causes on the screen: no pass in between.
TEST_P(ReplyInTime, IsActedOnInThePassThatReadsIt) {
    const StageCase& c = GetParam();
    option(cnf::keypadTones, c.keypadTones);
    press(1, key::enter);
    if (c.keypadTones) {
        press(8, '5');
        press(8.5, key::enter);  // ATDT5; at 8.5, then its second's pause
    }
    port().replyAt(c.replyAt, c.reply);
    long delivered = -1, shown = -1;
    everyPass([&] {
        if (delivered < 0 && sc.platform.now() >= c.replyAt) delivered = sc.platform.idles;
        if (shown < 0 && status().substr(0, c.message.size()) == c.message) shown = sc.platform.idles;
    });
    run("", 10);
    ASSERT_GE(delivered, 0);
    EXPECT_EQ(shown, delivered + 1) << s().dump();
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyInTime,
                         ::testing::Values(StageCase{"inTheDialWait", false, 5, "\r\nBUSY\r\n", " Busy! "},
                                           StageCase{"onTheProgressScreen", false, 8, "\r\nNO CARRIER\r\n",
                                                     " No answer. "},
                                           StageCase{"inThePauseAfterTones", true, 8.8, "\r\nERROR\r\n",
                                                     " Modem said ERROR: command refused. "}),
                         [](const auto& info) { return std::string(info.param.name); });

// The figure is the seconds left rounded up, and it changes when a whole second has gone:
// the last second never reads 0, and the pause ends when it is over, not a second later.
TEST(RedialCountdown, NeverShowsZeroNorSleepsPastTheEnd) {
    struct Case {
        double left;
        long shown;
        double nextChange;
    };
    const Case cases[] = {{5.0, 5, 1.0}, {4.3, 5, 0.3}, {1.0, 1, 1.0}, {0.6, 1, 0.6}, {0.0004, 1, 0.0004}};
    for (const Case& c : cases) {
        Countdown countdown = countdownAt(c.left);
        EXPECT_EQ(countdown.shown, c.shown) << c.left;
        EXPECT_NEAR(countdown.nextChange, c.nextChange, 1e-9) << c.left;
    }
}

}  // namespace
}  // namespace vp::test
