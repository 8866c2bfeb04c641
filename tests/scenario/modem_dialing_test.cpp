// What the modem receives for one attempt, byte for byte, and where failures lead.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "call_fixture.h"
#include "case_names.h"

namespace vp::test {
namespace {

// Plays single call attempts from the list and checks the command bytes, their timing, the call
// window and the screens a failure leads to. Settings, list entries and key presses are put in
// place first, then run() plays the session, and received() or writtenAt() are read afterwards. In
// the table cases the hang-up line comes first, unless /H drops it, followed by the registers, the
// initialisation and the dial command. The failure tests upset the port or the macros and look at
// the screen at set times.
struct BytesCase {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;  // vp.cnf lines changed
    std::string commandLine;
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BytesCase; a failing case then prints its name.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class ModemBytes : public CallTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(ModemBytes, AttemptSendsExactly) {
    const BytesCase& c = GetParam();
    for (const auto& [line, value] : c.lines) set(line, value);
    press(1, key::enter);
    run(c.commandLine, 12);
    EXPECT_EQ(received(), c.expected) << s().dump();
    EXPECT_EQ(port().openedAs, "COM1:2400");
}

// Each case changes one part of the plain sequence. "^M" splits a command into lines, and blanks
// after it are dropped, but an initialisation string that begins with "^M" goes out whole, caret
// included. A tilde becomes a comma in "AT S7=45~1", whereas in the two-line hang-up only the last
// line is converted: "AT~" stays and "ATH0~" becomes "ATH0,". "+++" is sent without a carriage
// return. Keypad tones raise S11 from 70 to 250 and end the dial line with a semicolon. Ignoring
// "555" leaves 0101 of 5550101.
INSTANTIATE_TEST_SUITE_P(
    Dialing, ModemBytes,
    ::testing::Values(
        BytesCase{"plain", {}, "", "ATH0\r" + preparedAndDialed("5550101")},
        BytesCase{"noHangup", {}, "/H", preparedAndDialed("5550101")},
        BytesCase{"keypadTones",
                  {{cnf::keypadTones, " 1 "}},
                  "",
                  "ATH0\rAT S8=2 S11=250\rAT S7=45 M1 X4 V1 Q0 L3\rATDT5550101;\r"},
        BytesCase{"initSplitAtCaret",
                  {{cnf::modemInit, "ATZ^M  AT S7=45~1"}},
                  "",
                  "ATH0\rAT S8=2 S11=70\rATZ\rAT S7=45,1\rATDT5550101\r"},
        BytesCase{"initBeginningWithCaretSentWhole",
                  {{cnf::modemInit, "^MATZ"}},
                  "",
                  "ATH0\rAT S8=2 S11=70\r^MATZ\rATDT5550101\r"},
        BytesCase{"emptyInitSendsLoneCR", {{cnf::modemInit, ""}}, "", "ATH0\rAT S8=2 S11=70\r\rATDT5550101\r"},
        BytesCase{"hangupInTwoLines", {{cnf::hangup, "+++^MATH0"}}, "", "+++ATH0\r" + preparedAndDialed("5550101")},
        BytesCase{"hangupTildeOnlyInLastLine",
                  {{cnf::hangup, "AT~^MATH0~^M"}},
                  "",
                  "AT~\rATH0,\r" + preparedAndDialed("5550101")},
        BytesCase{"pulseAndPauseRegister",
                  {{cnf::dialMode, "P"}, {cnf::pauseSeconds, "  4"}, {cnf::prefix, " 1 "}, {cnf::dialPrefix, "9~"}},
                  "",
                  "ATH0\rAT S8=4 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\rATDP9,5550101\r"},
        BytesCase{"ignoredDigitsCut", {{cnf::ignoreDigits, "555"}}, "", "ATH0\r" + preparedAndDialed("0101")}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
    const char* speed;
    double pause;
};
std::string describe(const SpeedCase& c) { return std::string("at ") + c.speed; }
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << describe(c); }
class InitialisationPause : public CallTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(InitialisationPause, FollowsTheSpeed) {
    set(cnf::baudRate, GetParam().speed);
    press(1, key::enter);
    run("", 12);
    // Measured from the initialisation line, not from the start, so the waits before it don't
    // count: 2 s at 2400, 1 s at 9600.
    EXPECT_NEAR(writtenAt("ATDT") - writtenAt("AT S7=45"), GetParam().pause, 0.05);
    EXPECT_EQ(port().openedAs, std::string("COM1:") + GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(Dialing, InitialisationPause,
                         ::testing::Values(SpeedCase{"2400", 2.0}, SpeedCase{"9600", 1.0}), CaseName());

TEST_F(CallTest, CreditCardCallWaitsForAKeyBeforeTheCardNumber) {
    option(cnf::creditCard, true);
    set(cnf::creditCardNumber, "12345678");
    set(cnf::creditCardPrefix, "0-");
    press(1, key::enter);
    at(6, [this] {
        EXPECT_EQ(s().text(25, 1, 39), " Press a key when ready.              │") << s().dump();
        // The window masks the card number with one asterisk per digit, eight here, and draws the
        // digit 0 as a letter O.
        EXPECT_EQ(windowLine(12), "O-555-O1O1|********") << s().dump();
    });
    press(8, 'x');  // any key goes on but ESC and "+", which give the call up
    run("", 12);
    // The prefix "0-" and 555-0101 join as 05550101. The semicolon keeps the modem in command
    // mode, so the card number can follow as a second dial command.
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("05550101;\ratdt12345678")) << s().dump();
    EXPECT_NEAR(writtenAt("atdt"), 8, 0.05);
    // The first part was out before the prompt was checked at 6 s; only the card number waited for
    // the key at 8 s.
    EXPECT_LT(writtenAt(";\r"), 6);
}

TEST_F(CallTest, CallWindowAndTryLine) {
    list = listEntry("Ann Archer", "Office 10", "(555) 010-2368");
    press(1, key::enter);
    at(2, [this] {
        EXPECT_EQ(windowLine(10), "Ann Archer") << s().dump();
        EXPECT_EQ(windowLine(11), "Office 1O");
        EXPECT_EQ(windowLine(12), "(555) O1O-2368");
        EXPECT_EQ(s().text(13, 36, 8), " Try #1 ");
        EXPECT_EQ(s().text(25, 1, 24), " Preparing the modem... ");
    });
    at(5, [this] { EXPECT_EQ(s().text(25, 1, 12), " Dialing... ") << s().dump(); });
    run("", 6);
}

TEST_F(CallTest, MissingPortShowsTheModemProblemAndEnterRestarts) {
    port().failOpen = true;
    press(1, key::enter);
    at(2, [this] {
        EXPECT_EQ(status(), " Modem doesn't respond to any commands. Fix and press ENTER to restart program. ")
            << s().dump();
        EXPECT_EQ(s().text(24), " /dev/ttyS0: not found " + shadeRow(57)) << "the device and why";
        EXPECT_EQ(s().attr(24, 2), 0x1F);
        EXPECT_EQ(s().beeps, 1);
        // Mended only once the problem is on screen, so that the restart by ENTER at 4 s meets a
        // working port.
        port().failOpen = false;
    });
    press(3, 'x');  // dropped
    at(3.5, [this] { EXPECT_FALSE(onMainScreen()); });
    press(4, key::enter);
    at(5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 3);
    EXPECT_EQ(received(), "");
}

TEST_F(CallTest, PortVanishingBeforeAnyReplyShowsTheModemProblem) {
    modemOptions.echo = false;  // an echo of the dial command would be the first reply
    vanishAt = 7.5;             // on the progress screen, the modem silent
    press(1, key::enter);
    run("", 10);
    EXPECT_EQ(status().substr(0, 40), " Modem doesn't respond to any commands. ") << s().dump();
}

TEST_F(CallTest, MacroRingBeepsShowsALineAndDialsNothing) {
    set(cnf::macroA, "1B");
    set(cnf::macroA + 1, "A");
    // A expands to "1B" and B, the line after macroA, back to "A", so expanding A-0150 would never
    // end.
    list = listEntry("Ann Archer", "", "A-0150");
    press(1, key::enter);
    at(1.5, [this] {
        EXPECT_EQ(s().text(25, 1, 69), " The macros in this number refer to each other in a ring: not dialed.")
            << s().dump();
        EXPECT_EQ(s().attr(25, 2), 79);
        EXPECT_EQ(s().beeps, 1);
    });
    at(3.2, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 3);
    // The ring is found before the port is opened, so not even the hang-up command goes out.
    EXPECT_EQ(port().opens, 0);
    EXPECT_EQ(received(), "");
}

}  // namespace
}  // namespace vp::test
