// Replies of real modems: numeric codes, echo, extended words, refusals, floods, silence;
// and the waits around them: the escape's guard time, the redial pause, ESC while preparing.
#include <ostream>
#include <string>
#include <vector>

#include "call_fixture.h"

namespace vp::test {
namespace {

using hayes::Outcome;

constexpr double kProgressUp = 7.2;  // the progress screen of a plain attempt

struct PreparingCase {
    const char* name;
    bool echo, verbose;
};
void PrintTo(const PreparingCase& c, std::ostream* os) { *os << c.name; }

class PreparingWith : public CallTest, public ::testing::WithParamInterface<PreparingCase> {};

// Every OK is understood at once, so the dial goes out at 4.2 s as with word replies (the
// hang-up's second, the initialisation's two, a tenth of a second after each OK before the
// next line), never after a 7-second time-out.
TEST_P(PreparingWith, TakesAsLongAsWithWordReplies) {
    modemOptions.echo = GetParam().echo;
    modemOptions.verbose = GetParam().verbose;
    set(cnf::modemInit, "ATZ^MAT S7=45 M1 X4");
    press(1, key::enter);
    run("", 15);
    EXPECT_NEAR(writtenAt("ATDT"), 4.22, 0.05) << timeline();
    EXPECT_NEAR(writtenAt("ATZ"), 2.11, 0.05) << "a tenth of a second after the registers' OK";
    EXPECT_NEAR(writtenAt("AT S7"), 2.22, 0.05) << "the OK of ATZ came at once";
}

INSTANTIATE_TEST_SUITE_P(Replies, PreparingWith,
                         ::testing::Values(PreparingCase{"wordsEchoOn", true, true},
                                           PreparingCase{"wordsEchoOff", false, true},
                                           PreparingCase{"numericEchoOn", true, false},
                                           PreparingCase{"numericEchoOff", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The echoed dial line and the code behind it arrive in one read.
TEST_F(CallTest, ACodeRightBehindTheEchoedDialLineDecides) {
    modemOptions.verbose = false;
    modemOptions.replyDelay = 0.5;
    outcome("5550101", Outcome::busy);
    press(1, key::enter);
    at(4.7, [this] { EXPECT_EQ(status().substr(0, 7), " Busy! ") << s().dump(); });
    run("", 15);
}

// Noise lines arriving on every pass never end a wait for OK early nor hold it longer.
TEST_F(CallTest, AFloodingLineCannotHoldTheWaitForOk) {
    withModem = false;
    port().ticker = [](double, TestSerialPort& p) {
        if (p.isOpen()) p.queueReply("NOISE\r\n");
    };
    press(1, key::enter);
    at(8.5, [this] { EXPECT_EQ(s().text(25, 1, 24), " Preparing the modem... ") << s().dump(); });
    run("", 25);
    EXPECT_NEAR(writtenAt("AT S8"), 9.0, 0.05) << "the hang-up's second and 7 seconds for its OK";
}

struct ReplyCase {
    const char* name;
    std::string reply;    // sent by the modem at 8 s, on the progress screen
    std::string message;  // row 25 from column 1 at 8.5 s
    int dials;            // dial commands sent in all, redial on
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReplyOnTheProgressScreen : public CallTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyOnTheProgressScreen, EndsTheAttemptAsItSays) {
    const ReplyCase& c = GetParam();
    option(cnf::redial, true);
    set(cnf::redialPause, "2");
    port().replyAt(8, c.reply);
    press(1, key::enter);
    at(8.5, [this, &c] { EXPECT_EQ(status().substr(0, c.message.size()), c.message) << s().dump(); });
    run("", 15);
    EXPECT_EQ(count("ATDT5550101\r"), c.dials) << received();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyOnTheProgressScreen,
    ::testing::Values(ReplyCase{"noAnswerWord", "\r\nNO ANSWER\r\n", " No answer. ", 2},
                      ReplyCase{"noAnswerCode", "8\r", " No answer. ", 2},
                      ReplyCase{"noDialToneSpaced", "\r\nNO DIAL TONE\r\n", " No dial tone. ", 2},
                      ReplyCase{"busyExtended", "\r\nBUSY\r\n", " Busy! ", 2},
                      ReplyCase{"error", "\r\nERROR\r\n", " Modem said ERROR: command refused. ", 1},
                      ReplyCase{"errorCode", "4\r", " Modem said ERROR: command refused. ", 1},
                      ReplyCase{"blacklisted", "\r\nBLACKLISTED\r\n", " Modem said BLACKLISTED: not dialed. ", 1},
                      ReplyCase{"delayed", "\r\nDELAYED\r\n", " Modem said DELAYED: try later. ", 1},
                      ReplyCase{"ring", "\r\nRING\r\n", " Call timer: OO:OO:OO ", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal gives the line back and the list comes back without a redial.
TEST_F(CallTest, ErrorForTheDialHangsUpAndGoesBackToTheList) {
    option(cnf::redial, true);
    port().replyAt(8, "\r\nERROR\r\n");
    press(1, key::enter);
    at(9.9, [this] { EXPECT_EQ(status().substr(0, 35), " Modem said ERROR: command refused.") << s().dump(); });
    at(11.2, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 15);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550101") + "ATH0\r");
    EXPECT_NEAR(writtenAt("ATDT"), 4.11, 0.05);
}

// Tones the modem refuses after the call was timed: the call is still logged.
TEST_F(CallTest, ErrorForTonesOfATimedCallLogsIt) {
    option(cnf::keypadTones, true);
    press(1, key::enter);
    press(8, '5');
    press(8.5, key::enter);
    port().replyAt(9.6, "\r\nERROR\r\n");
    at(10, [this] { EXPECT_EQ(status().substr(0, 35), " Modem said ERROR: command refused.") << s().dump(); });
    run("", 15);
    std::string log = sc.dir().read("vp.log");
    EXPECT_NE(log.find("  Telephone number: 555-0101"), std::string::npos) << log << s().dump();
}

TEST_F(CallTest, ExtendedConnectAlsoHangsUpTheDataLine) {
    port().replyAt(8, "\r\nCONNECT 2400/ARQ\r\n");
    press(1, key::enter);
    at(8.5, [this] {
        EXPECT_EQ(s().text(24, 2, 56), " A modem or fax answered (CONNECT 2400/ARQ): hung up. ░░") << s().dump();
    });
    at(11.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 15);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550101") + "+++ATH0\r");
}

// A hang-up command that begins with the escape keeps a quiet second before "+++": the
// one after the talk screen's ENTER comes right behind nothing, the dial a while ago.
TEST_F(CallTest, AnEscapeInTheHangupKeepsItsGuardTime) {
    set(cnf::hangup, "+++^MATH0");
    press(1, key::enter);
    press(9, key::enter);
    run("", 15);
    EXPECT_EQ(received(), "+++ATH0\r" + preparedAndDialed("5550101") + "+++ATH0\r");
    std::vector<double> escapes;
    for (const auto& [time, text] : writes)
        if (text == "+++") escapes.push_back(time);
    ASSERT_EQ(escapes.size(), 2u);
    EXPECT_NEAR(writtenAt("ATH0"), escapes[0] + 1, 0.05) << "a quiet second after the escape";
    EXPECT_NEAR(escapes[1], 9, 0.05) << "the line was quiet since the dial command";
}

TEST_F(CallTest, ARedialWaitsTheRedialPauseWithACountdown) {
    option(cnf::redial, true);
    set(cnf::redialPause, "5");
    outcome("5550101", Outcome::busy);
    press(1, key::enter);
    at(8.0, [this] { EXPECT_EQ(status().substr(0, 7), " Busy! ") << s().dump(); });
    at(8.3, [this] { EXPECT_EQ(status().substr(0, 36), " Next try in 3 seconds...           ") << s().dump(); });
    at(10.5, [this] { EXPECT_EQ(status().substr(0, 24), " Next try in 1 second...") << s().dump(); });
    at(11.2, [this] { EXPECT_EQ(status().substr(0, 24), " Preparing the modem... ") << s().dump(); });
    run("", 15);
    EXPECT_EQ(count("ATDT5550101\r"), 2);
    double second = -1;
    for (const auto& [time, text] : writes)
        if (time > 7 && text == "ATH0\r") second = time;
    EXPECT_NEAR(second, 11.13, 0.03) << "five seconds from the outcome to the redial's first command";
}

TEST_F(CallTest, EscInTheRedialPauseCancels) {
    option(cnf::redial, true);
    set(cnf::redialPause, "10");
    outcome("5550101", Outcome::busy);
    press(1, key::enter);
    press(11, key::esc);
    at(11.3, [this] { EXPECT_EQ(status().substr(0, 26), " Returning to the menu... ") << s().dump(); });
    at(12.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 15);
    EXPECT_EQ(count("ATDT5550101\r"), 1);
}

struct PreparingEscCase {
    const char* name;
    std::string hangup;
    double at;
    std::string sent;
};
void PrintTo(const PreparingEscCase& c, std::ostream* os) { *os << c.name; }

class EscWhilePreparing : public CallTest, public ::testing::WithParamInterface<PreparingEscCase> {};

TEST_P(EscWhilePreparing, SendsNothingMore) {
    const PreparingEscCase& c = GetParam();
    set(cnf::hangup, c.hangup);
    press(1, key::enter);
    press(c.at, key::esc);
    at(c.at + 1.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 15);
    EXPECT_EQ(received(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Replies, EscWhilePreparing,
                         ::testing::Values(PreparingEscCase{"inTheFirstSecond", "ATH0", 1.1, "ATH0\r"},
                                           PreparingEscCase{"betweenHangupLines", "ATH1^MATH0", 1.5, "ATH1\r"},
                                           PreparingEscCase{"inTheEscapesGuard", "+++^MATH0", 1.5, "+++"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ESC in a second keypad field, once tones have gone out, ends the call as a call.
TEST_F(CallTest, EscInTheKeypadFieldOfATimedCallLogsIt) {
    option(cnf::keypadTones, true);
    press(1, key::enter);
    press(8, '5');
    press(8.5, key::enter);
    press(11, '6');
    press(11.5, key::esc);
    run("", 15);
    EXPECT_EQ(received(), "ATH0\rAT S8=2 S11=250\rAT S7=45 M1 X4 V1 Q0 L3\rATDT5550101;\rATDT5;\rATH0\r");
    std::string log = sc.dir().read("vp.log");
    EXPECT_NE(log.find("   OO:OO:O3\r\n  Telephone number: 555-0101"), std::string::npos) << log;
}

struct SilenceCase {
    const char* name;
    bool modem, quiet;         // a modem at all; Q1 from the start (it echoes, but never answers)
    std::string portNote;      // what the port says of a device that answers nothing
    std::string row23, row24;  // from column 2, the backdrop after them
};
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class SilentModem : public CallTest, public ::testing::WithParamInterface<SilenceCase> {
protected:
    // The text stands on the row from column 2, with the backdrop right behind it.
    bool shows(int row, const std::string& text) {
        int width = static_cast<int>(text.size());
        return s().text(row, 2, width) == text && s().text(row, 2 + width, 1) == "░";
    }
};

// No result code at all (an echo is none): the attempt goes on after each wait for OK runs
// out, and rows 23-24 say what to change until a reply comes.
TEST_P(SilentModem, SaysWhatToChangeUntilAReplyComes) {
    const SilenceCase& c = GetParam();
    withModem = c.modem;
    modemOptions.quiet = c.quiet;
    if (c.quiet) set(cnf::modemInit, "AT S7=45 M1 X4 L3");  // no Q0 to mend it
    port().unanswered = c.portNote;
    press(1, key::enter);
    at(8.5, [this] { EXPECT_EQ(s().text(24, 1, 2), "░░") << s().dump(); });
    at(9.2, [this, &c] {
        EXPECT_TRUE(shows(23, c.row23) && shows(24, c.row24)) << s().dump();
        EXPECT_EQ(s().attr(24, 3), 79);
    });
    at(28.5, [this, &c] {
        EXPECT_EQ(s().text(19, 4, 37), "- Lift phone and press ENTER to talk.") << s().dump();
        EXPECT_TRUE(shows(23, c.row23) && shows(24, c.row24)) << s().dump();
    });
    port().replyAt(29, "\r\nNO CARRIER\r\n");
    at(29.05, [this] {
        EXPECT_EQ(s().text(23), shadeRow()) << "the reply took the note away\n" << s().dump();
        EXPECT_EQ(s().text(24), shadeRow());
    });
    run("", 29);
    EXPECT_NEAR(writtenAt("ATDT"), 25.0, 0.05) << "three waits for OK ran out\n" << timeline();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SilentModem,
    ::testing::Values(SilenceCase{"noModem", false, false, "", " The modem sent no result codes: ",
                                  " put Q0 V1 (and E0 if you like) in the initialisation string. "},
                      SilenceCase{"quietModemEchoing", true, true, "", " The modem sent no result codes: ",
                                  " put Q0 V1 (and E0 if you like) in the initialisation string. "},
                      SilenceCase{"systemPortByDefault", false, false, "no COM1 link here; /dev/ttyS0 is not a modem",
                                  "", " no COM1 link here; /dev/ttyS0 is not a modem "}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused initialisation string is said below the window and the call goes on.
TEST_F(CallTest, ARefusedInitialisationIsSaidAndTheCallGoesOn) {
    set(cnf::modemInit, "AT S7=45 &&");
    press(1, key::enter);
    at(5, [this] {
        EXPECT_EQ(s().text(23, 2, 54), " The modem refused the initialisation string (ERROR): ") << s().dump();
        EXPECT_EQ(s().text(24, 2, 32), " check it in the configuration. ");
    });
    at(kProgressUp, [this] {
        EXPECT_EQ(s().text(19, 4, 37), "- Lift phone and press ENTER to talk.") << s().dump();
        EXPECT_EQ(s().text(24, 2, 32), " check it in the configuration. ");
    });
    run("", 8);
    EXPECT_NE(received().find("ATDT5550101\r"), std::string::npos);
}

TEST_F(CallTest, TheModemProblemFreesThePortAndSaysWhy) {
    port().failOpen = true;
    port().openProblem = "permission refused: add yourself to group dialout, log in again";
    press(1, key::enter);
    at(2, [this] {
        EXPECT_EQ(s().text(24, 1, 78), " /dev/ttyS0: permission refused: add yourself to group dialout, log in again ░")
            << s().dump();
        EXPECT_FALSE(port().isOpen());
    });
    run("", 15);
}

TEST_F(CallTest, TheModemProblemKeepsTheReasonOfALongDevicePath) {
    port().failOpen = true;
    port().device = "/dev/serial/by-id/usb-U.S._Robotics_USB_Modem_0000001-if00";
    port().openProblem = "permission refused: add yourself to group dialout, log in again";
    press(1, key::enter);
    at(2, [this] {
        EXPECT_EQ(s().text(24), " /dev/...-if00: permission refused: add yourself to group dialout, log in again ")
            << s().dump();
    });
    run("", 15);
}

TEST_F(CallTest, TheModemProblemAfterALostPortClosesIt) {
    modemOptions.echo = false;
    vanishAt = 7.5;
    press(1, key::enter);
    at(8.5, [this] {
        EXPECT_EQ(s().text(24, 1, 37), " /dev/ttyS0: the device went away ░░░") << s().dump();
        EXPECT_FALSE(port().isOpen());
    });
    run("", 15);
}

// At midnight the date gets shorter: nothing of the longer one may stay.
TEST_F(CallTest, TheDateLineAtADateChange) {
    sc.platform.vclock().setStart(LocalTime{2026, 12, 31, 23, 59, 50, 0});
    press(1, key::enter);
    at(9, [this] { EXPECT_EQ(s().text(25, 37, 22), " │   December 31, 2O26") << s().dump(); });
    at(11, [this] { EXPECT_EQ(s().text(25, 37, 22), "  │    January 1, 2O27") << s().dump(); });
    run("", 15);
}

}  // namespace
}  // namespace vp::test
