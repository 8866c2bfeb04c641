// Every way out of a call that has been dialed gives the line back: what the modem gets
// after the dial command, how the program ends, and whether DTR had to do it.
#include <csignal>
#include <functional>
#include <ostream>
#include <string>

#include "call_fixture.h"
#include "core/problem_screens.h"
#include "dialer/modem_services.h"

namespace vp::test {
namespace {

using hayes::Outcome;

constexpr int kRunsOn = -1;  // the program is still running: it went back to the list

struct WayOutCase {
    const char* name;
    std::function<void(CallTest&)> setUp;  // options and outcomes; keys before the way out
    double at;
    int key;  // the way out: a key, or 0 for the signal
    int signal;
    std::string afterDial;  // what the modem gets after the dial command
    int status;             // how the program ends
    int dtrDrops;           // closes of the port while the dial was live
};
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }

class WayOut : public CallTest, public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(WayOut, GivesTheLineBack) {
    const WayOutCase& c = GetParam();
    if (c.setUp) c.setUp(*this);
    press(1, key::enter);
    if (c.key != 0) press(c.at, c.key);
    if (c.signal != 0) sc.platform.signalAt(c.at, c.signal);
    run("", 5);
    const std::string& sent = received();
    size_t dial = sent.find("ATDT");
    ASSERT_NE(dial, std::string::npos) << timeline();
    size_t end = sent.find('\r', dial);
    ASSERT_NE(end, std::string::npos) << timeline();
    EXPECT_EQ(sent.substr(end + 1), c.afterDial) << timeline() << s().dump();
    EXPECT_EQ(sc.status, c.status) << s().dump();
    if (c.status == kRunsOn) {
        EXPECT_TRUE(onMainScreen()) << s().dump();
    }
    EXPECT_FALSE(port().isOpen());
    EXPECT_EQ(port().dtrDrops, c.dtrDrops);
}

void cardCall(CallTest& t) {
    t.option(cnf::creditCard, true);
    t.set(cnf::creditCardNumber, "12345678");
}
void busy(CallTest& t) { t.outcome("5550101", Outcome::busy); }

INSTANTIATE_TEST_SUITE_P(
    Calls, WayOut,
    ::testing::Values(
        // The dial waits for its result: a CR aborts it, then the hang-up command.
        WayOutCase{"escInTheDialWait", nullptr, 5, key::esc, 0, "\rATH0\r", kRunsOn, 0},
        WayOutCase{"plusInTheDialWait", nullptr, 5, '+', 0, "\rATH0\r", kRunsOn, 0},
        WayOutCase{"escOnTheProgressScreen", nullptr, 8, key::esc, 0, "\rATH0\r", kRunsOn, 0},
        WayOutCase{"sigtermInTheDialWait", nullptr, 5, 0, SIGTERM, "\rATH0\r", 128 + SIGTERM, 0},
        WayOutCase{"sighupOnTheProgressScreen", nullptr, 8, 0, SIGHUP, "\rATH0\r", 128 + SIGHUP, 0},
        // The modem has answered the dial command: the hang-up command alone.
        WayOutCase{"escAtTheCardPause", cardCall, 6, key::esc, 0, "ATH0\r", kRunsOn, 0},
        WayOutCase{"plusAtTheCardPause", cardCall, 6, '+', 0, "ATH0\r", kRunsOn, 0},
        WayOutCase{"sigintInTheBusyMessage", busy, 7, 0, SIGINT, "ATH0\r", 128 + SIGINT, 0},
        WayOutCase{"sigtermAfterTheKeypadDial", [](CallTest& t) { t.option(cnf::keypadTones, true); }, 8, 0, SIGTERM,
                   "ATH0\r", 128 + SIGTERM, 0},
        // The handset took the call: nothing more is sent and DTR stays up.
        WayOutCase{"sighupOnTheTalkScreen", [](CallTest& t) { t.press(8, key::enter); }, 10, 0, SIGHUP, "ATH0\r",
                   128 + SIGHUP, 0},
        // The device went away with the signal: DTR is all that is left.
        WayOutCase{"sigtermWithTheDeviceGone", [](CallTest& t) { t.vanishAt = 8; }, 8, 0, SIGTERM, "", 128 + SIGTERM,
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// A modem that answers nothing keeps a signal's end within three seconds; DTR then drops.
TEST_F(CallTest, ASignalEndsWithinThreeSecondsWhenTheModemIsSilent) {
    withModem = false;
    press(1, key::enter);  // every wait for OK runs out: the dial command goes at 25 s
    sc.platform.signalAt(26, SIGTERM);
    run("", 30);
    EXPECT_EQ(sc.status, 128 + SIGTERM);
    EXPECT_LE(sc.platform.now(), 29.05) << timeline();
    EXPECT_TRUE(received().ends_with("ATDT5550101\r\rATH0\r")) << timeline();
    EXPECT_EQ(port().dtrDrops, 1) << "the hang-up was never answered";
}

// A problem screen that ends the program while a dial is live hangs the modem up first.
TEST_F(CallTest, AProblemScreenHangsUpALiveDial) {
    run("", 1);
    ASSERT_TRUE(sc.waiting) << s().dump();
    sc.platform.patience = 100;
    Program& p = sc.program;
    p.platform.serial().open("COM1:2400");
    p.platform.serial().setDialLive(true);
    sendLine(p, "ATDT5550101");
    EXPECT_EQ(directoryProblem(p), Point::end);
    EXPECT_EQ(received(), "ATDT5550101\r\rATH0\r") << timeline();
    EXPECT_FALSE(port().isOpen());
    EXPECT_EQ(port().dtrDrops, 0);
    EXPECT_TRUE(s().showsText("PROBLEM!  You are either in the wrong")) << s().dump();
}

}  // namespace
}  // namespace vp::test
