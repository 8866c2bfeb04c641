// build/vp against a real AT command interpreter, Debian's iaxmodem: the hang-up and
// initialisation exchange with word and numeric codes, echo on and off, and ERROR for a
// command it refuses. Without an IAX2 server behind it the modem stays silent after ATDT;
// with the test's own IAX2 peer it rings the far end, and rings in the peer's calls with
// their caller ID.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "iax_modem.h"
#include "iax_peer.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = 20s;

// vp.cnf with the given initialisation string and switches (keypad tones, notes off).
std::string configWith(const std::string& init, bool keypadTones) {
    std::string text = test::configText(std::string(keypadTones ? " 1 " : " 0 ") + "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    const std::string standard = "AT S7=45 M1 X4 V1 Q0 L3";
    text.replace(text.find(standard), standard.size(), init);
    return text;
}

// A working directory and the program in a terminal, with one of the modems below as COM1.
class IaxSession : public ::testing::Test {
protected:
    void startWith(IaxModem& modem, const std::string& preset, const std::string& init, bool keypadTones = false,
                   const std::vector<std::string>& args = {}) {
        if (modem.cannotRunHere()) GTEST_SKIP() << modem.unavailable();
        ASSERT_EQ(modem.unavailable(), "");
        if (!preset.empty()) {
            ASSERT_NE(modem.command(preset), "") << "the modem took no preset";
        }
        ASSERT_TRUE(modem.linkAsCom1());
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.cnf", configWith(init, keypadTones));
        dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
        ASSERT_TRUE(term.start({VP_BINARY, args, dir.path(), {}})) << term.error();
        ASSERT_TRUE(waitFor("Ann Archer")) << term.dump();
        term.waitQuiet(200ms, kPatience);
    }
    // ENTER on the list; the seconds until the dial command reached the modem.
    double dialWith(IaxModem& modem) {
        auto from = Clock::now();
        term.sendKey(Key::enter);
        bool dialed = term.waitUntil([&] { return modem.sent().find("ATDT5550101") != std::string::npos; }, kPatience);
        EXPECT_TRUE(dialed) << modem.exchange() << term.dump();
        return std::chrono::duration<double>(Clock::now() - from).count();
    }

    test::TempDir dir;
    PtyTerminal term;
    ScreenWait waitFor{term, kPatience};
};

// iaxmodem with no network behind it.
class IaxModemE2e : public IaxSession {
protected:
    void start(const std::string& preset, const std::string& init, bool keypadTones = false) {
        startWith(modem, preset, init, keypadTones);
    }
    double dial() { return dialWith(modem); }

    IaxModem modem{dir.path()};
};

struct ExchangeCase {
    const char* name;
    std::string preset;    // the modem's state when the program starts
    std::string init;      // the initialisation string
    std::string hangupOk;  // what the modem answers to the first ATH0
};
void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

class Exchange : public IaxModemE2e, public ::testing::WithParamInterface<ExchangeCase> {};

// Every OK (word or code, behind an echo or not) is read at once: the dial goes out after
// the hang-up's second and the initialisation's two, never after 7-second time-outs; ESC
// then hangs the modem up, and it answers.
TEST_P(Exchange, PreparesDialsAndHangsUp) {
    const ExchangeCase& c = GetParam();
    start(c.preset, c.init);
    if (IsSkipped() || HasFatalFailure()) return;
    double seconds = dial();
    EXPECT_LT(seconds, 5.5) << modem.exchange();
    EXPECT_GT(seconds, 2.9) << modem.exchange();
    EXPECT_EQ(modem.sent(), "ATH0\rAT S8=2 S11=70\r" + c.init + "\rATDT5550101\r");
    EXPECT_EQ(modem.received().substr(0, c.hangupOk.size()), c.hangupOk) << modem.exchange();
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();

    term.sendKey(Key::escape);
    ASSERT_TRUE(waitFor("Returning to the menu...")) << term.dump();
    ASSERT_TRUE(waitFor("ENTER=dial")) << term.dump();
    std::string exchange = modem.exchange();
    size_t hangup = exchange.rfind(">ATH0\r");
    ASSERT_NE(hangup, std::string::npos) << exchange;
    EXPECT_TRUE(term.waitUntil(
        [&] {
            std::string after = modem.exchange().substr(hangup);
            return after.find("OK") != std::string::npos || after.find("<0\r") != std::string::npos ||
                   after.find("\r0\r") != std::string::npos;
        },
        kPatience))
        << "the modem left the dial and answered the hang-up\n"
        << modem.exchange();
}

INSTANTIATE_TEST_SUITE_P(
    IaxModem, Exchange,
    ::testing::Values(ExchangeCase{"wordsEchoOn", "ATE1V1\r", "AT S7=45 M1 X4 V1 Q0 L3", "ATH0\r\r\nOK\r\n"},
                      ExchangeCase{"wordsEchoOff", "ATE0V1\r", "ATE0 V1 S7=45 M1 X4 Q0 L3", "\r\nOK\r\n"},
                      ExchangeCase{"numericEchoOn", "ATE1V0\r", "ATE1 V0 S7=45 M1 X4 Q0 L3", "ATH0\r0\r"},
                      ExchangeCase{"numericEchoOff", "ATE0V0\r", "ATE0 V0 S7=45 M1 X4 Q0 L3", "0\r"},
                      // A command it refuses answers ERROR, an answer too: no time-out.
                      ExchangeCase{"refusedInit", "ATE1V1\r", "ATQ7", "ATH0\r\r\nOK\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With keypad tones the dial ends in ";" and the modem, still dialing, refuses the tones
// command with ERROR: the screen says so, and the call, timed from the tones, is logged.
TEST_F(IaxModemE2e, ErrorForTheTonesIsShownAndTheCallLogged) {
    start("ATE1V1\r", "AT S7=45 M1 X4 V1 Q0 L3", true);
    if (IsSkipped() || HasFatalFailure()) return;
    dial();
    ASSERT_TRUE(waitFor("You may send touch-tone sounds")) << term.dump();
    term.sendText("5");
    ASSERT_TRUE(waitFor("Press keypad keys. Then hit ENTER.")) << term.dump();
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Modem said ERROR: command refused.")) << modem.exchange() << term.dump();
    EXPECT_NE(modem.exchange().find(">ATDT5;\r"), std::string::npos) << modem.exchange();
    EXPECT_NE(modem.exchange().find("ERROR"), std::string::npos) << modem.exchange();
    ASSERT_TRUE(term.waitUntil([&] { return dir.exists("vp.log") && screenHas(term, "ENTER=dial"); }, kPatience))
        << term.dump();
    EXPECT_NE(dir.read("vp.log").find("  Telephone number: 555-0101\r\n"), std::string::npos) << dir.read("vp.log");
}

// The modem's calls reach a peer on the loopback network, which rings and records when
// the call is hung up: what the far end of a real line sees.
class IaxNetworkE2e : public IaxSession {
protected:
    void SetUp() override {
        if (!peer.ready()) GTEST_SKIP() << "no UDP socket on loopback";
    }
    // The far end rings for the call the program dialed.
    bool farEndRings() {
        return peer.waitFor(
            [](const std::vector<IaxPeer::Call>& calls) {
                return calls.size() == 1 && calls[0].calledNumber == "5550101";
            },
            kPatience);
    }
    // Seconds from `from` until the far end saw the call hung up, or nothing.
    std::optional<double> hungUpAfter(Clock::time_point from) {
        bool ended = peer.waitFor(
            [](const std::vector<IaxPeer::Call>& calls) { return !calls.empty() && calls[0].ended.has_value(); }, 10s);
        if (!ended) return std::nullopt;
        return std::chrono::duration<double>(*peer.calls()[0].ended - from).count();
    }

    IaxPeer peer;
    IaxModem modem{dir.path(), peer.port()};
};

struct FarEndCase {
    const char* name;
    bool keypadTones;  // the dial ends in ";"
    bool signal;       // SIGHUP on the progress screen, else ESC in the dial wait
};
void PrintTo(const FarEndCase& c, std::ostream* os) { *os << c.name; }

class FarEnd : public IaxNetworkE2e, public ::testing::WithParamInterface<FarEndCase> {};

// Leaving a dialed call ends the far end's ringing within 2 seconds: the network sees the
// call hung up (CR, ATH0), not a line left off hook.
TEST_P(FarEnd, StopsRingingWithinTwoSecondsOfTheWayOut) {
    const FarEndCase& c = GetParam();
    if (IsSkipped()) return;
    startWith(modem, "ATE1V1\r", "AT S7=45 M1 X4 V1 Q0 L3", c.keypadTones);
    if (IsSkipped() || HasFatalFailure()) return;
    dialWith(modem);
    ASSERT_TRUE(farEndRings()) << modem.exchange();
    if (c.signal) {
        ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    }
    Clock::time_point out = Clock::now();
    if (c.signal) {
        term.signal(SIGHUP);
    } else {
        term.sendKey(Key::escape);
    }
    std::optional<double> seconds = hungUpAfter(out);
    ASSERT_TRUE(seconds) << "the far end still rings\n" << modem.exchange();
    EXPECT_LT(*seconds, 2.0) << modem.exchange();
    if (c.signal) {
        std::optional<int> status = term.waitForExit(kPatience);
        ASSERT_TRUE(status) << term.dump();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGHUP) << *status;
    } else {
        EXPECT_TRUE(waitFor("ENTER=dial")) << term.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(IaxModem, FarEnd,
                         ::testing::Values(FarEndCase{"escInTheDialWait", false, false},
                                           FarEndCase{"escInTheDialWaitOfAKeypadDial", true, false},
                                           FarEndCase{"sighupOnTheProgressScreen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A call coming in through iaxmodem, placed by the peer with a calling number and name:
// iaxmodem reports the caller before the first RING (DATE=, NMBR=, NAME=, and tags of its
// own left <NONE>), vp --listen names the list entry, and ENTER times the call with it.
TEST_F(IaxNetworkE2e, ACallRingingInShowsItsCallerAndIsTimedWithIt) {
    if (IsSkipped()) return;
    startWith(modem, "ATE1V1\r", "AT S7=45 M1 X4 V1 Q0 L3", false, {"--listen"});
    if (IsSkipped() || HasFatalFailure()) return;
    // Listening once the modem has taken AT+VCID=1.
    auto askedForCallerId = [&] {
        std::string e = modem.exchange();
        std::size_t asked = e.find(">AT+VCID=1\r");
        return asked != std::string::npos && e.find("OK", asked) != std::string::npos;
    };
    ASSERT_TRUE(term.waitUntil(askedForCallerId, kPatience)) << modem.exchange();
    peer.placeCall(modem.port(), "5550101", "A ARCHER");
    ASSERT_TRUE(waitFor("Incoming call")) << modem.exchange() << term.dump();
    EXPECT_TRUE(waitFor("555-O1O1")) << "the entry's number: the caller was found\n" << term.dump();
    EXPECT_TRUE(waitFor("Rang 1 time since")) << term.dump();
    EXPECT_NE(modem.received().find("NMBR=5550101"), std::string::npos) << modem.exchange();

    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Press + or ESC when your call is done.")) << term.dump();
    EXPECT_TRUE(waitFor("Accountant")) << term.dump();
    peer.hangUpPlacedCalls();
    term.sendKey(Key::escape);
    ASSERT_TRUE(term.waitUntil(
        [&] { return dir.read("vp.log").find("Telephone number: 555-0101") != std::string::npos; }, kPatience))
        << dir.read("vp.log") << term.dump();
    EXPECT_NE(dir.read("vp.log").find("\r\nAnn Archer "), std::string::npos) << dir.read("vp.log");
}

}  // namespace
}  // namespace vp::e2e
