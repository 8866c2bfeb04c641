// Listening at the main screen (--listen): the modem prepared without holding the keys,
// the window of a call ringing in, ENTER and ESC there, missed calls in the log.
// With the default configuration the preparation sends ATH0 at once, the registers line at
// 1 s, the initialisation string 100 ms after the registers line's OK and AT+VCID=1 two
// seconds after that, at 3.1 s.
#include <limits>
#include <ostream>
#include <string>

#include "call_fixture.h"
#include "calls/call_log.h"

namespace vp::test {
namespace {

constexpr double kListening = 4;  // the preparation is done
const std::string kPrepared = "ATH0\rAT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\rAT+VCID=1\r";

struct Listening : CallTest {
    Listening() {
        sc.platform.vclock().setStart(LocalTime{2026, 12, 25, 13, 12, 0, 0});
        sc.program.core.listening.wanted = true;
        list = listEntry("Ann Archer", "Accountant", "555-0101") + listEntry("Bob Baker", "", "555-0102");
    }
    // A call rings in at `time`, RING every 6 s.
    void ringAt(double time, hayes::IncomingCall call) {
        at(time, [this, call] { modem->ring(call, sc.platform.now()); });
    }
    std::string log() { return sc.dir().read("vp.log"); }
    std::string missed(const std::string& name, const std::string& time, const std::string& number, int rings) {
        return logRecordText(missedCallRecord(name, "12-25-2026", time, number, rings));
    }
    bool windowShows(const std::string& text) {
        for (int row = 10; row <= 17; ++row)
            if (s().text(row).find(text) != std::string::npos) return true;
        return false;
    }
    bool windowOpen() { return windowShows("Incoming call"); }
    std::string info() { return s().text(25); }
};

TEST_F(Listening, PreparedLikeACallThenAskedForCallerIdWhileTheKeysWork) {
    press(0.5, key::down);  // while the hang-up command's second runs
    at(3.05, [this] { EXPECT_EQ(received(), "ATH0\rAT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\r"); });
    at(3.5, [this] {
        EXPECT_EQ(received(), kPrepared);
        EXPECT_TRUE(modem->callerIdOn());
        EXPECT_TRUE(port().isOpen());
        EXPECT_NE(info().find("Bakery"), std::string::npos);
    });
    list = listEntry("Ann Archer", "Accountant", "555-0101") + listEntry("Bob Baker", "Bakery", "555-0102");
    run("", 5);
    EXPECT_NEAR(writtenAt("AT S8"), 1, 0.02);
    EXPECT_NEAR(writtenAt("AT S7"), writtenAt("AT S8") + 0.11, 0.02);
    EXPECT_NEAR(writtenAt("AT+VCID"), writtenAt("AT S7") + 2, 0.02);
    EXPECT_EQ(port().opens, 1);
}

struct AskCase {
    const char* name;
    hayes::CallerIdCommand command;
    bool saysSo;
};
void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class CallerIdAsked : public Listening, public ::testing::WithParamInterface<AskCase> {};

TEST_P(CallerIdAsked, WithCidAfterErrorAndWithoutCallerIdTheInfoLineSaysSoOnce) {
    modemOptions.callerIdCommand = GetParam().command;
    press(6, key::down);  // the notice lasts until a key
    at(5, [this] {
        EXPECT_EQ(info().find(" This modem reports no caller ID; rings are shown.") == 0, GetParam().saysSo) << info();
    });
    at(6.5, [this] { EXPECT_EQ(info().find("no caller ID"), std::string::npos) << info(); });
    run("", 5);
    EXPECT_EQ(received(), "ATH0\rAT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\rAT+VCID=1\rAT#CID=1\r");
}

INSTANTIATE_TEST_SUITE_P(Modems, CallerIdAsked,
                         ::testing::Values(AskCase{"olderChip", hayes::CallerIdCommand::cid, false},
                                           AskCase{"noCallerId", hayes::CallerIdCommand::none, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Listening, TheWindowShowsTheListedCallerAndCountsTheRings) {
    ringAt(kListening, {"5550101", "A ARCHER", "1225", "1312", 3});
    at(kListening + 0.5, [this] {
        EXPECT_TRUE(windowOpen()) << s().dump();
        EXPECT_TRUE(windowShows(" Ann Archer ")) << s().dump();
        EXPECT_TRUE(windowShows(" Accountant ")) << s().dump();
        EXPECT_TRUE(windowShows(" 555-O1O1 ")) << s().dump();
        EXPECT_TRUE(windowShows("Rang 1 time since 1:12:O4 pm")) << s().dump();
        EXPECT_TRUE(windowShows("ENTER=answered here   ESC=close")) << s().dump();
    });
    at(kListening + 6.5, [this] { EXPECT_TRUE(windowShows("Rang 2 times since 1:12:O4 pm")) << s().dump(); });
    run("", 12);
}

struct CallerCase {
    const char* name;
    hayes::IncomingCall call;
    std::string shownName, shownNumber;
};
void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.name; }

class CallerShownAs : public Listening, public ::testing::WithParamInterface<CallerCase> {};

TEST_P(CallerShownAs, TheListsTheNetworkOrNobody) {
    sc.dir().write("WORK.LST", listEntry("Tamrel Works", "Works", "555-0143"));
    ringAt(kListening, GetParam().call);
    at(kListening + 0.5, [this] {
        EXPECT_TRUE(windowShows(" " + GetParam().shownName + " ")) << s().dump();
        if (!GetParam().shownNumber.empty()) {
            EXPECT_TRUE(windowShows(" " + GetParam().shownNumber + " ")) << s().dump();
        }
    });
    run("", 6);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, CallerShownAs,
    ::testing::Values(CallerCase{"anotherList", {"5550143", "TAMREL WORKS"}, "Tamrel Works [WORK]", "555-O143"},
                      CallerCase{"theNetworksName", {"5550199", "CY COLE"}, "CY COLE", "555O199"},
                      CallerCase{"withheld", {"P", ""}, "Unknown caller", "Withheld"},
                      CallerCase{"noCallerId", {"", ""}, "Unknown caller", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ENTER: answered on the telephone. The call is timed at once and logged with its caller.
TEST_F(Listening, EnterTimesTheCallWithItsCaller) {
    ringAt(kListening, {"5550101", ""});
    press(kListening + 1, key::enter);
    at(kListening + 1.5, [this] {
        EXPECT_EQ(windowLine(10), "Ann Archer") << s().dump();
        EXPECT_EQ(windowLine(11), "Accountant");
        EXPECT_EQ(windowLine(12), "555-O1O1");
        EXPECT_EQ(status().substr(0, 22), " Call timer: OO:OO:OO ") << s().dump();
        EXPECT_FALSE(port().isOpen());
    });
    press(kListening + 11, key::esc);
    run("", 5);
    std::string record = log();
    EXPECT_NE(record.find("\r\nAnn Archer" + std::string(31, ' ') +
                          "Dec 25, 2O26    1:12:O5 pm   OO:OO:1O\r\n"
                          "  Telephone number: 555-0101\r\n"),
              std::string::npos)
        << record;
    EXPECT_EQ(record.find("Not answered here"), std::string::npos);
    EXPECT_EQ(sc.dir().read("vp.lst"), list) << "no entry's count changes";
}

TEST_F(Listening, AnUnknownCallerAnsweredIsLoggedAsAnIncomingCall) {
    ringAt(kListening, {});
    press(kListening + 1, key::enter);
    press(kListening + 3, key::esc);
    run("", 5);
    EXPECT_NE(log().find("\r\nIncoming call" + std::string(28, ' ')), std::string::npos) << log();
    EXPECT_NE(log().find("  Telephone number: Unknown\r\n"), std::string::npos) << log();
}

// ESC closes the window; the list goes on and, when the rings stop, the call is missed.
TEST_F(Listening, EscClosesTheWindowAndTheMissedCallIsLogged) {
    ringAt(kListening, {"5550101", "", "1225", "1312", 3});
    press(kListening + 1, key::esc);
    press(kListening + 2, key::down);
    at(kListening + 1.5, [this] {
        EXPECT_FALSE(windowOpen()) << s().dump();
        EXPECT_TRUE(onMainScreen()) << s().dump();
    });
    at(kListening + 6.5, [this] { EXPECT_FALSE(windowOpen()) << "the next ring does not open it again"; });
    // Rings at 4, 10 and 16; 8 s later the call is over.
    at(kListening + 19.8, [this] { EXPECT_EQ(log(), ""); });
    at(kListening + 20.5, [this] {
        EXPECT_EQ(info().substr(0, 25), " Missed call: Ann Archer ") << s().dump();
        EXPECT_EQ(log(), logHeader() + missed("Ann Archer", "13:12:04", "555-0101", 3));
    });
    press(kListening + 22, key::up);
    at(kListening + 22.5, [this] { EXPECT_EQ(info().find("Missed call"), std::string::npos) << info(); });
    run("", 5);
}

TEST_F(Listening, TheWindowClosesByItselfWhenTheRingsStop) {
    ringAt(kListening, {"P", "", "1225", "1312", 1});
    at(kListening + 7.9, [this] { EXPECT_TRUE(windowOpen()); });
    at(kListening + 8.5, [this] {
        EXPECT_FALSE(windowOpen()) << s().dump();
        EXPECT_TRUE(onMainScreen());
        EXPECT_EQ(info().substr(0, 30), " Missed call: Unknown caller  ") << s().dump();
    });
    run("", 14);
    EXPECT_EQ(log(), logHeader() + missed("", "13:12:04", "Withheld", 1));
}

// The window opens over the main screen only: a call that rings while the menu is open
// shows when the list is back.
TEST_F(Listening, NeverOverAnotherWindow) {
    press(kListening - 0.5, key::f1);
    ringAt(kListening, {"5550101", ""});
    at(kListening + 1, [this] {
        EXPECT_FALSE(windowOpen()) << s().dump();
        EXPECT_TRUE(s().showsText("Begin call timer")) << s().dump();
    });
    press(kListening + 2, key::esc);
    at(kListening + 2.5, [this] { EXPECT_TRUE(windowShows(" Ann Archer ")) << s().dump(); });
    run("", 5);
}

// A port that cannot be had is named on the info line and tried again every 30 s.
TEST_F(Listening, PortProblemsOnTheInfoLineAndARetryEvery30Seconds) {
    port().failOpen = true;
    at(1, [this] {
        EXPECT_TRUE(onMainScreen()) << s().dump();
        EXPECT_EQ(info().rfind(" Not listening: /dev/ttyS0: not found; trying again in 30 seconds. ", 0), 0u) << info();
        EXPECT_EQ(port().opens, 0);
    });
    at(10, [this] { EXPECT_NEAR(sc.platform.lastWakeDeadline, 30, 0.1) << "no try before the 30 s are up"; });
    at(29, [this] { port().failOpen = false; });
    at(30.5, [this] {
        EXPECT_EQ(port().opens, 1);
        EXPECT_EQ(received(), "ATH0\r");
    });
    run("", 32);
}

// Dialing takes the port the listener holds, lock and all; when the call is back at the
// list, listening starts again.
TEST_F(Listening, DialingUsesTheOpenPortAndListeningStartsAgainAfterTheCall) {
    outcome("5550101", hayes::Outcome::busy);
    press(kListening + 1, key::enter);
    at(kListening + 2, [this] {
        EXPECT_EQ(port().opens, 1) << "the port was not opened again for the call";
        EXPECT_TRUE(s().showsText("Preparing the modem...")) << s().dump();
    });
    run("", 14);
    std::string sent = received();
    EXPECT_EQ(sent.substr(0, kPrepared.size()), kPrepared);
    EXPECT_NE(sent.find("ATDT5550101\r", kPrepared.size()), std::string::npos) << sent;
    EXPECT_NE(sent.rfind(kPrepared), 0u) << "prepared again for listening: " << sent;
}

// ENTER on the list while a call rings in (its window closed): nothing is dialled into the
// ringing line.
TEST_F(Listening, ADialWhileACallRingsInIsTheLineInUse) {
    ringAt(kListening, {"5550102", ""});
    press(kListening + 1, key::esc);
    press(kListening + 2, key::enter);
    at(kListening + 2.5,
       [this] { EXPECT_TRUE(s().showsText("The line is ringing: an incoming call.")) << s().dump(); });
    run("", 6);
    EXPECT_EQ(received().find("ATD"), std::string::npos) << received();
}

// Listening costs no wakeups: idle() sleeps on the port until a byte comes, and a ringing
// call only asks for the moment its rings would have stopped.
TEST_F(Listening, WakesOnlyForWhatItWaitsFor) {
    ringAt(20, {"5550101", "", "1225", "1312", 1});
    at(15, [this] { EXPECT_EQ(sc.platform.lastWakeDeadline, std::numeric_limits<double>::infinity()); });
    press(21, key::esc);
    at(22, [this] { EXPECT_NEAR(sc.platform.lastWakeDeadline, 28, 0.05); });
    at(40, [this] { EXPECT_EQ(sc.platform.lastWakeDeadline, std::numeric_limits<double>::infinity()); });
    run("", 20);
}

TEST_F(Listening, WithoutListenThePortWaitsForACall) {
    sc.program.core.listening.wanted = false;
    run("", 5);
    EXPECT_EQ(port().opens, 0);
    EXPECT_EQ(received(), "");
}

}  // namespace
}  // namespace vp::test
