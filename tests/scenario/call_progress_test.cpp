// Watching the call: outcomes, redials, marked entries, keypad tones, cancelling, talking.
// With the default configuration an attempt started at 1 s sends ATH0 at 1, the registers
// line at 2 and the initialisation string a tenth of a second after its OK, the dial
// command at 4.1, and shows the progress screen at 7.1; the simulated modem gives its
// outcome 2 s after the dial command, which ends the dial wait then (at 6.1).
#include <ostream>
#include <string>
#include <vector>

#include "call_fixture.h"

namespace vp::test {
namespace {

constexpr double kProgress = 7.15;  // the progress screen is up
using hayes::Outcome;

std::string progressLine(TestConsole& s, int row) { return s.text(row, 4, 37); }

TEST_F(CallTest, BusyWithRedialShowsTheMessageForTwoSecondsThenTryTwo) {
    option(cnf::redial, true);
    set(cnf::redialPause, "2");  // no longer than the message
    outcome("5550101", Outcome::busy);
    press(1, key::enter);
    at(6.2, [this] { EXPECT_EQ(status().substr(0, 7), " Busy! ") << s().dump(); });
    at(8.05, [this] { EXPECT_EQ(status().substr(0, 7), " Busy! ") << s().dump(); });
    at(8.3, [this] { EXPECT_EQ(status().substr(0, 24), " Preparing the modem... ") << s().dump(); });
    at(12.5, [this] {
        EXPECT_EQ(s().text(13, 36, 8), " Try #2 ") << s().dump();
        EXPECT_EQ(status().substr(0, 12), " Dialing... ");
    });
    run("", 12);
    EXPECT_EQ(count("ATDT5550101\r"), 2);
    EXPECT_NEAR(writtenAt("AT S8"), 2, 0.05);
}

// Back at the list the line is hung up and the port given back at once, for other programs.
TEST_F(CallTest, BusyWithRedialOffGoesBackToTheList) {
    outcome("5550101", Outcome::busy);
    press(1, key::enter);
    at(8.9, [this] {
        EXPECT_FALSE(onMainScreen());
        EXPECT_TRUE(port().isOpen());
    });
    at(9.2, [this] {
        EXPECT_TRUE(onMainScreen()) << s().dump();
        EXPECT_FALSE(port().isOpen()) << "the port is kept while the list waits";
    });
    run("", 10);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550101") + "ATH0\r");
    EXPECT_EQ(port().dtrDrops, 0) << "the modem answered the hang-up";
}

struct MessageCase {
    const char* name;
    Outcome outcome;
    std::string message;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class OutcomeMessage : public CallTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(OutcomeMessage, ShownAtColumnTwo) {
    outcome("5550101", GetParam().outcome);
    press(1, key::enter);
    at(8, [this] { EXPECT_EQ(status().substr(0, GetParam().message.size()), GetParam().message) << s().dump(); });
    run("", 8);
}

INSTANTIATE_TEST_SUITE_P(Call, OutcomeMessage,
                         ::testing::Values(MessageCase{"busy", Outcome::busy, " Busy! "},
                                           MessageCase{"noAnswer", Outcome::noCarrier, " No answer. "},
                                           MessageCase{"noDialTone", Outcome::noDialtone, " No dial tone. "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallTest, TwoMarkedEntriesBothBusyAlternateCountingEveryTry) {
    option(cnf::redial, true);
    set(cnf::redialPause, "0");
    outcome("5550101", Outcome::busy);
    outcome("5550102", Outcome::busy);
    press(0.5, '+');
    press(0.6, '+');
    press(1, key::enter);
    std::vector<std::string> windows;
    for (double t : {6.0, 14.0, 21.0})
        at(t, [this, &windows] { windows.push_back(windowLine(10) + "|" + s().text(13, 36, 8)); });
    run("", 25);
    std::string order;
    for (size_t at = received().find("ATDT"); at != std::string::npos; at = received().find("ATDT", at + 1))
        order += received().substr(at + 9, 2) + " ";
    EXPECT_EQ(order.substr(0, 9), "01 02 01 ") << received();
    EXPECT_EQ(windows, (std::vector<std::string>{"Ann Archer| Try #1 ", "Bob Baker| Try #2 ", "Ann Archer| Try #3 "}))
        << s().dump();
}

struct BackToListCase {
    const char* name;
    void (*bob)(CallTest&);  // how Bob's call ends at the list
};
void PrintTo(const BackToListCase& c, std::ostream* os) { *os << c.name; }

class CallEndingAtTheList : public CallTest, public ::testing::WithParamInterface<BackToListCase> {};

// Ann busy moves on to Bob as try 2; Bob's call ends back at the list without a restart.
TEST_P(CallEndingAtTheList, LeavesTheNextCallAtTryOne) {
    outcome("5550101", Outcome::busy);
    set(cnf::redialPause, "2");
    GetParam().bob(*this);
    press(0.5, '+');
    press(0.6, '+');
    press(1, key::enter);
    at(17.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump() << timeline(); });
    press(18, key::enter);
    at(18.5, [this] { EXPECT_EQ(s().text(13, 36, 8), " Try #1 ") << s().dump(); });
    run("", 19);
}

INSTANTIATE_TEST_SUITE_P(Call, CallEndingAtTheList,
                         ::testing::Values(BackToListCase{"dataConnection",
                                                          [](CallTest& t) { t.outcome("5550102", Outcome::connect); }},
                                           BackToListCase{"macroRing",
                                                          [](CallTest& t) {
                                                              t.set(cnf::macroA, "B");
                                                              t.set(cnf::macroA + 1, "A");
                                                              t.list = listEntry("Ann Archer", "", "555-0101") +
                                                                       listEntry("Bob Baker", "", "A");
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallTest, NumericSevenCountsAsBusy) {
    set(cnf::modemInit, "AT V0");
    modemOptions.replyDelay = 5;  // after the progress screen is up: the code is a read of its own
    outcome("5550101", Outcome::busy);
    press(1, key::enter);
    at(9.2, [this] { EXPECT_EQ(status().substr(0, 7), " Busy! ") << s().dump(); });
    run("", 10);
}

// CONNECT at 6.1: said below the window; the escape a guard second after it, a guard
// second, the hang-up command and its second; then the redial decision, here the list.
TEST_F(CallTest, ConnectIsSaidAndHungUpThenTheListComesBack) {
    outcome("5550101", Outcome::connect);
    press(1, key::enter);
    at(6.5, [this] {
        EXPECT_EQ(s().text(24, 2, 52), " A modem or fax answered (CONNECT 2400): hung up. ░░") << s().dump();
        EXPECT_EQ(s().attr(24, 3), 79);
    });
    at(9.0, [this] { EXPECT_FALSE(onMainScreen()) << s().dump(); });
    at(9.5, [this] {
        EXPECT_TRUE(onMainScreen()) << s().dump();
        EXPECT_FALSE(port().isOpen());
        // No corner of the progress window is left in the list window's shadow.
        for (int row = 18; row <= 21; ++row) EXPECT_EQ(s().text(row, 42, 2), "░░") << row << "\n" << s().dump();
    });
    run("", 10);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550101") + "+++ATH0\r");
    EXPECT_NEAR(writtenAt("+++"), 7.12, 0.05) << timeline();
    EXPECT_NEAR(writtenAt("ATH0\r"), 1.0, 0.05);
    EXPECT_NEAR(writes.back().first, 8.2, 0.06) << "ATH0 a guard second after the escape\n" << timeline();
}

TEST_F(CallTest, ConnectWithRedialOnTriesTheNumberAgain) {
    option(cnf::redial, true);
    outcome("5550101", Outcome::connect);
    press(1, key::enter);
    at(8.5, [this] { EXPECT_EQ(s().text(24, 3, 24), "A modem or fax answered ") << s().dump(); });
    at(9.5, [this] { EXPECT_EQ(s().text(24, 2, 3), "░░░") << "the message has gone\n" << s().dump(); });
    at(13, [this] { EXPECT_EQ(s().text(13, 36, 8), " Try #2 ") << s().dump(); });
    run("", 15);
    EXPECT_EQ(count("ATDT5550101\r"), 2) << timeline();
}

struct EscCase {
    const char* name;
    double at;
    bool modemAnswers;
    Outcome outcome;
    std::string afterHangup;  // what follows the first ATH0
};
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class EscapeAt : public CallTest, public ::testing::WithParamInterface<EscCase> {};

// Once dialed, ESC hangs up: a CR first while the dial waits for its result (it aborts
// the dial), then the hang-up command.
TEST_P(EscapeAt, EndsWhereTheStageLeads) {
    const EscCase& c = GetParam();
    withModem = c.modemAnswers;
    outcome("5550101", c.outcome);
    press(1, key::enter);
    press(c.at, key::esc);
    at(c.at + 1.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 2);
    EXPECT_EQ(received(), "ATH0\r" + c.afterHangup) << s().dump();
    EXPECT_FALSE(port().isOpen());
    EXPECT_EQ(port().dtrDrops, 0) << "each hang-up was answered";
}

INSTANTIATE_TEST_SUITE_P(
    Call, EscapeAt,
    ::testing::Values(EscCase{"awaitingOkAfterHangup", 3, false, Outcome::silent, ""},
                      EscCase{"sendingInitialisation", 3, true, Outcome::silent,
                              "AT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\r"},
                      EscCase{"dialWait", 5, true, Outcome::silent, preparedAndDialed("5550101") + "\rATH0\r"},
                      EscCase{"progress", 8, true, Outcome::silent, preparedAndDialed("5550101") + "\rATH0\r"},
                      EscCase{"busyMessage", 7.5, true, Outcome::busy, preparedAndDialed("5550101") + "ATH0\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// ESC at any moment of preparing cancels: nothing more is sent, the dial least of all.
TEST_F(CallTest, EscDuringTheHangupPauseCancels) {
    press(1, key::enter);
    press(1.5, key::esc);
    at(2.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 10);
    EXPECT_EQ(received(), "ATH0\r");
    EXPECT_FALSE(port().isOpen());
}

TEST_F(CallTest, PlusCancelsAndSaysSo) {
    press(1, key::enter);
    press(8, '+');
    at(8.5, [this] { EXPECT_EQ(status().substr(0, 26), " Returning to the menu... ") << s().dump(); });
    at(9.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 2);
}

TEST_F(CallTest, KeypadTonesStartTheCallTimer) {
    option(cnf::keypadTones, true);
    option(cnf::redial, true);
    press(1, key::enter);
    at(kProgress, [this] {
        EXPECT_EQ(progressLine(s(), 18), "- Lift phone and press ENTER to talk.") << s().dump();
        EXPECT_EQ(progressLine(s(), 19), "- Press R to redial, ESC to cancel.  ");
        EXPECT_EQ(progressLine(s(), 20), "- You may send touch-tone sounds     ");
        EXPECT_EQ(progressLine(s(), 21), "  by pressing the keypad keys.       ");
        EXPECT_EQ(s().attr(18, 4), 31);
    });
    press(8, '5');
    at(8.3, [this] {
        EXPECT_EQ(s().text(19, 6, 36), " Press keypad keys. Then hit ENTER. ") << s().dump();
        EXPECT_EQ(s().text(20, 7, 2), "5 ");
        EXPECT_EQ(s().attr(20, 7), 112);
    });
    press(8.5, '1');
    press(9, key::enter);
    at(10.5, [this] {
        EXPECT_EQ(progressLine(s(), 19), "- Press + or ESC to cancel.          ") << s().dump();
        EXPECT_EQ(s().attr(18, 4), 30);
        EXPECT_EQ(s().text(25, 14, 8), "OO:OO:O2");
    });
    press(11, key::esc);
    run("", 2);
    EXPECT_EQ(received(), "ATH0\rAT S8=2 S11=250\rAT S7=45 M1 X4 V1 Q0 L3\rATDT5550101;\rATDT51;\rATH0\r");
    EXPECT_EQ(sc.program.call.callStartTime, "10:00:08");
    EXPECT_EQ(sc.program.call.callStartDate, "07-01-2026");
}

// ESC in the pause right after the first tones ends a call whose timer was never shown:
// the log must still get this call's length, not an empty or an earlier one.
TEST_F(CallTest, EscRightAfterTheFirstTonesLogsThisCallsLength) {
    option(cnf::keypadTones, true);
    press(1, key::enter);
    press(8, '5');
    press(8.5, key::enter);
    press(8.7, key::esc);
    run("", 2);
    EXPECT_EQ(sc.program.call.callStartTime, "10:00:08");
    std::string log = sc.dir().read("vp.log");
    EXPECT_NE(log.find("   OO:OO:OO\r\n  Telephone number: 555-0101"), std::string::npos) << log;
}

TEST_F(CallTest, EscInTheKeypadFieldHangsUpAndRestarts) {
    option(cnf::keypadTones, true);
    press(1, key::enter);
    press(8, '#');
    press(8.5, key::esc);
    at(10, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("/H", 2);
    EXPECT_EQ(received(), "AT S8=2 S11=250\rAT S7=45 M1 X4 V1 Q0 L3\rATDT5550101;\rATH0\r") << "ATH0 whatever /H says";
}

struct RedialKeyCase {
    const char* name;
    bool keypad, redial, tonesFirst;
    int dials;
};
void PrintTo(const RedialKeyCase& c, std::ostream* os) { *os << c.name; }

class RedialKey : public CallTest, public ::testing::WithParamInterface<RedialKeyCase> {};

TEST_P(RedialKey, RedialsOnlyWithKeypadAndRedialBeforeAnyTones) {
    const RedialKeyCase& c = GetParam();
    option(cnf::keypadTones, c.keypad);
    option(cnf::redial, c.redial);
    press(1, key::enter);
    if (c.tonesFirst) {
        press(8, '9');
        press(8.5, key::enter);
    }
    press(10, 'r');
    if (c.dials == 2) {
        at(10.3, [this] { EXPECT_EQ(status().substr(0, 29), " Pausing before redialing... ") << s().dump(); });
        at(16.5, [this] { EXPECT_EQ(s().text(13, 36, 8), " Try #2 ") << s().dump(); });
    }
    run("", 10);
    EXPECT_EQ(count("ATDT5550101"), c.dials) << received();
}

INSTANTIATE_TEST_SUITE_P(Call, RedialKey,
                         ::testing::Values(RedialKeyCase{"keypadAndRedial", true, true, false, 2},
                                           RedialKeyCase{"keypadOff", false, true, false, 1},
                                           RedialKeyCase{"redialOff", true, false, false, 1},
                                           RedialKeyCase{"afterTones", true, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallTest, EnterHangsUpClosesThePortAndTimesTheCall) {
    option(cnf::notes, true);
    press(1, key::enter);
    press(8, key::enter);
    at(9.5, [this] {
        EXPECT_FALSE(port().isOpen());
        EXPECT_EQ(s().text(25, 1, 24), " Call timer: OO:OO:OO   ") << s().dump();
        EXPECT_EQ(s().text(19, 12, 23), "Press F5 to take notes.") << s().dump();
        EXPECT_EQ(s().text(20, 5, 38), "Press + or ESC when your call is done.");
    });
    at(12.05, [this] { EXPECT_EQ(s().text(25, 14, 8), "OO:OO:O3") << s().dump(); });
    press(13, 'q');
    run("", 2);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550101") + "ATH0\r");
    EXPECT_EQ(sc.program.call.callStartTime, "10:00:09");
    EXPECT_EQ(sc.program.call.callLength, "OO:OO:O4");
}

struct TalkHangupCase {
    const char* name;
    std::string hangup;
    int key;  // typed in the first pause of the hang-up after ENTER
    std::string sentAfterDial;
    bool talks;
};

class KeyInTheTalkHangup : public CallTest, public ::testing::WithParamInterface<TalkHangupCase> {};

// ESC while the hang-up hands the line to the handset gives the call up: nothing more is
// sent, the talk screen never shows and nothing is logged. ENTER there is only dropped.
TEST_P(KeyInTheTalkHangup, DecidesWhetherTheCallIsTimed) {
    const TalkHangupCase& c = GetParam();
    set(cnf::hangup, c.hangup);
    press(1, key::enter);
    press(10, key::enter);
    press(10.5, c.key);
    at(12.5, [this, &c] {
        EXPECT_EQ(s().text(20, 5, 38) == "Press + or ESC when your call is done.", c.talks) << s().dump();
        EXPECT_EQ(onMainScreen(), !c.talks);
        EXPECT_FALSE(port().isOpen());
    });
    press(13, 'q');
    run("", 3);
    const std::string dial = "ATDT5550101\r";
    ASSERT_NE(received().find(dial), std::string::npos) << received();
    EXPECT_EQ(received().substr(received().find(dial) + dial.size()), c.sentAfterDial);
    EXPECT_EQ(sc.dir().exists("vp.log"), c.talks);
}

INSTANTIATE_TEST_SUITE_P(Call, KeyInTheTalkHangup,
                         ::testing::Values(TalkHangupCase{"escBetweenLines", "ATH1^MATH0", key::esc, "ATH1\r", false},
                                           TalkHangupCase{"escInTheLastPause", "ATH0", key::esc, "ATH0\r", false},
                                           TalkHangupCase{"enterIsDropped", "ATH1^MATH0", key::enter, "ATH1\rATH0\r",
                                                          true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VanishCase {
    const char* name;
    Outcome outcome;
    double at;  // the device goes away
};
void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class DeviceGoneBeforeTheCallIsTimed : public CallTest, public ::testing::WithParamInterface<VanishCase> {};

// Unplugged on the progress screen, or during an outcome's message: the modem problem
// line, the port closed (DTR dropped, the dial being live), and ENTER restarts.
TEST_P(DeviceGoneBeforeTheCallIsTimed, ShowsTheModemProblem) {
    const VanishCase& c = GetParam();
    option(cnf::redial, true);
    set(cnf::redialPause, "2");
    outcome("5550101", c.outcome);
    vanishAt = c.at;
    press(1, key::enter);
    at(c.at + 0.1, [this] {
        EXPECT_EQ(status(), " Modem doesn't respond to any commands. Fix and press ENTER to restart program. ")
            << s().dump();
        EXPECT_EQ(s().text(24, 1, 37), " /dev/ttyS0: the device went away ░░░");
        EXPECT_FALSE(port().isOpen());
        EXPECT_EQ(port().dtrDrops, 1);
    });
    press(c.at + 1, key::enter);
    at(c.at + 1.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 2);
}

INSTANTIATE_TEST_SUITE_P(Call, DeviceGoneBeforeTheCallIsTimed,
                         ::testing::Values(VanishCase{"onTheProgressScreen", Outcome::silent, 8},
                                           VanishCase{"duringTheBusyMessage", Outcome::busy, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handset has the call: a port gone away loses the hang-up command, not the call.
TEST_F(CallTest, PortVanishingAtEnterStillTimesAndLogsTheCall) {
    vanishAt = 10;  // with the key: the talk hang-up is the first to find it gone
    press(1, key::enter);
    press(10, key::enter);
    at(10.5, [this] { EXPECT_EQ(s().text(25, 1, 24), " Call timer: OO:OO:OO   ") << s().dump(); });
    press(13, 'q');
    at(13.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 2);
    EXPECT_EQ(sc.program.call.callStartTime, "10:00:10");
    std::string log = sc.dir().read("vp.log");
    EXPECT_NE(log.find("   OO:OO:O3\r\n  Telephone number: 555-0101"), std::string::npos) << log;
}

// Tones that cannot be sent to a port gone away resume the poll loop: the progress window
// must come back with it, not the keypad field that no longer takes keys, and row 24 says
// why the modem no longer answers.
TEST_F(CallTest, PortVanishingBeforeTonesGivesBackTheProgressScreen) {
    option(cnf::keypadTones, true);
    vanishAt = 9.2;  // in the keypad field
    press(1, key::enter);
    press(9, '5');
    press(9.5, key::enter);
    at(10.5, [this] {
        EXPECT_EQ(progressLine(s(), 18), "- Lift phone and press ENTER to talk.") << s().dump();
        EXPECT_EQ(s().attr(18, 4), 30) << "the call has started";
        EXPECT_EQ(s().text(19, 6, 36).find("Press keypad keys"), std::string::npos) << s().dump();
        EXPECT_EQ(s().text(25, 1, 13), " Call timer: ");
        EXPECT_EQ(s().text(24, 2, 34), " /dev/ttyS0: the device went away ") << s().dump();
        EXPECT_FALSE(port().isOpen());
    });
    press(11, key::esc);
    at(11.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 2);
    EXPECT_NE(sc.dir().read("vp.log").find("  Telephone number: 555-0101"), std::string::npos);
}

// The first tones start the call timer: a port lost before the modem ever replied (here a
// port with no modem behind it) keeps the call, which ESC then ends and logs.
TEST_F(CallTest, PortVanishingAtTheFirstTonesBeforeAnyReplyKeepsTheCall) {
    option(cnf::keypadTones, true);
    withModem = false;
    press(1, key::enter);  // each wait for OK runs out: the progress screen comes at about 28 s
    press(29, '5');
    vanishAt = 29.2;  // in the keypad field
    press(29.5, key::enter);
    at(30.5, [this] { EXPECT_EQ(progressLine(s(), 18), "- Lift phone and press ENTER to talk.") << s().dump(); });
    press(31, key::esc);
    at(31.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 2);
    EXPECT_EQ(sc.program.call.callStartTime, "10:00:29");
    std::string log = sc.dir().read("vp.log");
    EXPECT_NE(log.find("  Telephone number: 555-0101"), std::string::npos) << log;
}

TEST_F(CallTest, ProgressScreenAndStatusLine) {
    press(1, key::enter);
    at(kProgress, [this] {
        EXPECT_EQ(progressLine(s(), 19), "- Lift phone and press ENTER to talk.") << s().dump();
        EXPECT_EQ(progressLine(s(), 20), "- Press + or ESC to cancel.          ");
        EXPECT_EQ(s().attr(19, 4), 31);
        EXPECT_EQ(s().text(25, 1, 24), " Call timer: OO:OO:OO   ");
    });
    at(kProgress + 1, [this] {
        EXPECT_EQ(s().text(25, 39, 41), "│       July 1, 2O26  │ Time: 1O:OO:O8 am") << s().dump();
        EXPECT_EQ(s().attr(25, 50), 0x1F);
    });
    run("", 8);
}

}  // namespace
}  // namespace vp::test

namespace vp::test {
namespace {

struct NoHangupCase {
    const char* name;
    bool tones;
    int endKey;
    bool hangsUp;
};
void PrintTo(const NoHangupCase& c, std::ostream* os) { *os << c.name; }

class NoHangupSwitch : public CallTest, public ::testing::WithParamInterface<NoHangupCase> {};

// "/H" keeps the hang-up command from talking and from cancelling a started call only.
TEST_P(NoHangupSwitch, SendsTheHangupOnlyWhereItMust) {
    const NoHangupCase& c = GetParam();
    option(cnf::keypadTones, true);
    press(1, key::enter);
    if (c.tones) {
        press(8, '3');
        press(8.5, key::enter);
    }
    press(10, c.endKey);
    run("/H", 3);
    std::string dialed =
        "AT S8=2 S11=250\rAT S7=45 M1 X4 V1 Q0 L3\rATDT5550101;\r" + std::string(c.tones ? "ATDT3;\r" : "");
    EXPECT_EQ(received(), dialed + (c.hangsUp ? "ATH0\r" : "")) << s().dump();
}

INSTANTIATE_TEST_SUITE_P(Call, NoHangupSwitch,
                         ::testing::Values(NoHangupCase{"talk", false, key::enter, false},
                                           NoHangupCase{"cancelAfterTones", true, key::esc, false},
                                           NoHangupCase{"cancelBeforeTones", false, key::esc, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vp::test
