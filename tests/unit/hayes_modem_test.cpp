/*
 * Scripts conversations with a HayesModem on a clock the tests supply, and compares the text it
 * answers with the text expected. Command and dialling cases sit in two tables. One runner gives
 * each case a new modem, feeds it the exchanges in order and may check the hook at the end. The
 * later tests reach the modem by other ways: through the test serial port, where idling the
 * platform moves the time, and through ring() and step() for incoming calls. Caller ID reports are
 * also read back with the dialer's own parser.
 */
#include "hayes/hayes_modem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialer/caller_id.h"
#include "hayes_adapter.h"
#include "test_platform.h"

namespace hayes {
namespace {

// One exchange: at time `at` the program sends `send` (possibly nothing) and the modem
// answers with `reply`, counting the delayed replies that came due by then.
struct Exchange {
    // Times within a case start at 0 and never go back. Two exchanges may share a time, as when a
    // line arrives in pieces.
    double at;
    std::string send;
    std::string reply;
};

// The setup function changes a fresh Options before the modem is built from it, so a case can
// choose the starting echo, reply form and dial outcomes.
struct Case {
    const char* title;
    void (*setup)(Options&);
    std::vector<Exchange> exchanges;
    // Left empty, the hook is not checked at all, which is different from expecting false.
    std::optional<bool> offHookAfter = std::nullopt;
};

void plain(Options&) {}
// Replies become a code and a CR with no line feeds, so OK arrives as "0\r".
void numeric(Options& o) { o.verbose = false; }
void noEcho(Options& o) { o.echo = false; }
// The keys carry a hyphen while most cases dial bare digits, so 5550101 has to match 555-0101.
// 5550199 is not listed, and dialling it brings no outcome however long the case waits.
void numbers(Options& o) {
    o.outcomes["555-0101"] = Outcome::busy;
    o.outcomes["555-0102"] = Outcome::noCarrier;
    o.outcomes["555-0103"] = Outcome::noDialtone;
    o.outcomes["555-0104"] = Outcome::connect;
    // Used by the card call, which dials 9,05550123 and then 4111 in a second command. The outcome
    // is picked from the digits of both together, and its delay runs from the second command:
    // dialled at 4, due at 6.
    o.outcomes["555-0123"] = Outcome::noDialtone;
    o.replyDelay = 2.0;
    // The quiet needed on both sides of +++. With data at 3 and +++ at 4.5, nothing comes at 5.4
    // and OK comes at 5.5. Data at 3.5 before +++ at 4 is too close, and the modem stays online.
    o.guardTime = 1.0;
}
void numbersNumeric(Options& o) {
    numbers(o);
    o.verbose = false;
}

// Must stay above the case tables: they build their expected replies from it during start-up, and
// objects in one source file are initialised in the order they are defined.
const std::string OK = "\r\nOK\r\n";

// clang-format off
const Case kCommandCases[] = {
    {"echo and word reply", plain, {{0, "AT\r", "AT\r" + OK}}},
    {"no echo", noEcho, {{0, "AT\r", OK}}},
    {"numeric reply", numeric, {{0, "AT\r", "AT\r0\r"}}},
    {"lower case", plain, {{0, "at\r", "at\r" + OK}}},
    {"E0 takes effect after its own line", plain, {{0, "ATE0\r", "ATE0\r" + OK}, {1, "AT\r", OK}}},
    {"V0 answers its own line in digits", plain, {{0, "ATV0\r", "ATV0\r0\r"}, {1, "ATV1\r", "ATV1\r" + OK}}},
    {"Z restores the starting echo and replies", plain,
     {{0, "ATE0V0\r", "ATE0V0\r0\r"}, {1, "ATZ\r", OK}, {2, "AT\r", "AT\r" + OK}}},
    {"Q1 silences the replies", plain, {{0, "ATQ1\r", "ATQ1\r"}, {1, "ATQ0\r", "ATQ0\r" + OK}}},
    {"the initialisation strings", plain,
     {{0, "AT S7=45 M1 X4 V1 Q0 L3\r", "AT S7=45 M1 X4 V1 Q0 L3\r" + OK},
      {1, "AT S8=2 S11=70\r", "AT S8=2 S11=70\r" + OK},
      {2, "AT&F&C1\r", "AT&F&C1\r" + OK}}},
    {"registers read back", noEcho, {{0, "ATS8=2\r", OK}, {1, "ATS8?\r", "\r\n002\r\n" + OK}}},
    {"a line without AT gets no answer", plain, {{0, "HELLO\r", "HELLO\r"}, {1, "+++\r", "+++\r"}, {2, "\r", "\r"}}},
    {"noise before AT is skipped", noEcho, {{0, "xyAT\r", OK}}},
    {"bad commands", noEcho,
     {{0, "AT$\r", "\r\nERROR\r\n"}, {1, "ATE2\r", "\r\nERROR\r\n"}, {2, "ATS8\r", "\r\nERROR\r\n"}}},
    {"a line may arrive in pieces, with backspace", plain, {{0, "A", "A"}, {0, "X\bT\r", "X\bT\r" + OK}}},
    {"hang-up", noEcho, {{0, "ATH1\r", OK}, {1, "ATH0\r", OK}}, false},
};
// clang-format on

// clang-format off
const Case kDialCases[] = {
    {"busy after the delay", numbers,
     {{0, "ATDT5550101\r", "ATDT5550101\r"}, {1.99, "", ""}, {2, "", "\r\nBUSY\r\n"}, {3, "AT\r", "AT\r" + OK}}, false},
    {"each outcome in words", numbers,
     {{0, "ATDT5550102\r", "ATDT5550102\r"}, {2, "", "\r\nNO CARRIER\r\n"},
      {3, "ATDT5550103\r", "ATDT5550103\r"}, {5, "", "\r\nNO DIALTONE\r\n"},
      {6, "ATDT5550104\r", "ATDT5550104\r"}, {8, "", "\r\nCONNECT 2400\r\n"}},
     true},
    {"each outcome in digits", numbersNumeric,
     {{0, "ATDT5550101\r", "ATDT5550101\r"}, {2, "", "7\r"},
      {3, "ATDT5550102\r", "ATDT5550102\r"}, {5, "", "3\r"},
      {6, "ATDT5550103\r", "ATDT5550103\r"}, {8, "", "6\r"},
      {9, "ATDP5550104\r", "ATDP5550104\r"}, {11, "", "10\r"}}},
    {"a prefix and layout do not hide the number", numbers,
     {{0, "ATDT9,555-0101\r", "ATDT9,555-0101\r"}, {2, "", "\r\nBUSY\r\n"}}},
    {"an unknown number rings in silence", numbers,
     {{0, "ATDT5550199\r", "ATDT5550199\r"}, {2, "", ""}, {500, "", ""}}, true},
    {"a byte aborts a ringing call, then counts as a command", numbers,
     {{0, "ATDT5550199\r", "ATDT5550199\r"}, {10, "ATH0\r", "\r\nNO CARRIER\r\nATH0\r" + OK}}, false},
    {"a byte aborts a call before its outcome", numbers,
     {{0, "ATDT5550101\r", "ATDT5550101\r"}, {1, "\r", "\r\nNO CARRIER\r\n\r"}, {5, "", ""}}, false},
    {"';' answers OK at once and stays off hook", numbers,
     {{0, "ATDT5550101;\r", "ATDT5550101;\r" + OK}, {5, "", ""}, {6, "ATDT5;\r", "ATDT5;\r" + OK}}, true},
    {"a card call: the outcome follows the whole call's digits", numbers,
     {{0, "ATDT9,05550123;\r", "ATDT9,05550123;\r" + OK}, {4, "atdt4111\r", "atdt4111\r"},
      {6, "", "\r\nNO DIALTONE\r\n"}},
     false},
    {"+++ between guard times returns to commands", numbers,
     {{0, "ATDT5550104\r", "ATDT5550104\r"}, {2, "", "\r\nCONNECT 2400\r\n"}, {3, "data", ""},
      {4.5, "+++", ""}, {5.4, "", ""}, {5.5, "", OK}, {6, "ATH0\r", "ATH0\r" + OK}},
     false},
    {"+++ followed too soon by data is data", numbers,
     {{0, "ATDT5550104\r", "ATDT5550104\r"}, {2, "", "\r\nCONNECT 2400\r\n"}, {4, "+++", ""},
      {4.5, "x", ""}, {9, "", ""}},
     true},
    {"+++ too soon after data is data", numbers,
     {{0, "ATDT5550104\r", "ATDT5550104\r"}, {2, "", "\r\nCONNECT 2400\r\n"}, {3.5, "x", ""},
      {4, "+++", ""}, {9, "", ""}},
     true},
    {"ATO goes back online", numbers,
     {{0, "ATDT5550104\r", "ATDT5550104\r"}, {2, "", "\r\nCONNECT 2400\r\n"}, {4, "+++", ""},
      {5, "", OK}, {6, "ATO\r", "ATO\r\r\nCONNECT 2400\r\n"}, {7, "AT\r", ""}},
     true},
};
// clang-format on

void runCase(const Case& c) {
    SCOPED_TRACE(c.title);
    Options options;
    c.setup(options);
    // A new modem for each case keeps echo, registers and hook state from leaking into the next.
    HayesModem modem(options);
    // An exchange that sends nothing only lets time pass. In the busy case it shows silence at
    // 1.99 and BUSY at 2.
    for (const Exchange& e : c.exchanges) EXPECT_EQ(modem.feed(e.send, e.at), e.reply) << "at " << e.at;
    // This asks whether the case gave an expectation, not whether that expectation is true, so an
    // expected false is checked too.
    if (c.offHookAfter) {
        EXPECT_EQ(modem.offHook(), *c.offHookAfter);
    }
}

TEST(HayesModem, AnswersCommandLines) {
    for (const Case& c : kCommandCases) runCase(c);
}

TEST(HayesModem, DialsAndReportsOutcomes) {
    for (const Case& c : kDialCases) runCase(c);
}

TEST(HayesModem, ParsesOutcomeNames) {
    // Letter case, a hyphen in place of the space and a speed after CONNECT make no difference,
    // but a misspelt name gives no value rather than a default.
    EXPECT_EQ(parseOutcome("busy"), Outcome::busy);
    EXPECT_EQ(parseOutcome("NO-CARRIER"), Outcome::noCarrier);
    EXPECT_EQ(parseOutcome("NO DIALTONE"), Outcome::noDialtone);
    EXPECT_EQ(parseOutcome("CONNECT 2400"), Outcome::connect);
    EXPECT_EQ(parseOutcome("silent"), Outcome::silent);
    EXPECT_EQ(parseOutcome("BUSSY"), std::nullopt);
}

// The in-process modem behind the test serial port, on virtual time.
TEST(HayesModem, AnswersThroughTheTestSerialPort) {
    vp::test::TestPlatform platform;
    Options options;
    numbers(options);
    HayesModem modem(options);
    vp::test::attachHayesModem(platform, modem);
    vp::test::TestSerialPort& port = platform.port();
    port.open("COM1:2400");

    port.write("ATZ\r");
    EXPECT_EQ(port.readAll(), "ATZ\r" + OK);
    port.write("ATDT5550101\r");
    EXPECT_EQ(port.readAll(), "ATDT5550101\r");
    while (platform.now() < 1.9) platform.idle();
    // The reply is due 2 after dialling, so looking at 1.9 and again at 2.1 brackets it. Both
    // loops use absolute times and rely on the dialling having happened close to 0.
    EXPECT_EQ(port.waiting(), 0);
    while (platform.now() < 2.1) platform.idle();
    EXPECT_EQ(port.readAll(), "\r\nBUSY\r\n");

    port.write("ATDT5550101\r");
    // Takes the echo away, so the empty read after reopening speaks only of the lost outcome.
    // Dialled just after 2.1, the call is due shortly after 4.1, before the wait ends at 5.
    port.readAll();
    port.close();  // a reply due while the port is closed is lost
    while (platform.now() < 5) platform.idle();
    port.open("COM1:2400");
    EXPECT_EQ(port.readAll(), "");
    EXPECT_FALSE(modem.offHook());
}

// What the line gives between `from` and `to`, stepped as the fake modem's loop does.
std::string stepThrough(HayesModem& modem, double from, double to) {
    std::string out;
    // Both ends are stepped, so a following range has to start 0.5 later. The small slack keeps
    // rounding from dropping the last step. The joined text does not show when each part came,
    // which is why callers split the time into ranges.
    for (double t = from; t <= to + 1e-9; t += 0.5) out += modem.step(t);
    return out;
}

const std::string RING = "\r\nRING\r\n";
// The date, time, number and name must agree with the IncomingCall made in the test below.
const std::string REPORT = "\r\nDATE = 1225\r\nTIME = 1312\r\nNMBR = 5550143\r\nNAME = TAMREL WORKS\r\n";

TEST(HayesModem, RingsWithCallerIdOnceItIsTurnedOn) {
    struct Case {
        const char* title;
        // The one command this modem accepts for caller ID. The other gets ERROR, and with none
        // both do.
        CallerIdCommand command;
        bool callerIdFirst;
        std::vector<Exchange> turnOn;  // at 0..1, echo off
        std::string firstRing;         // what the first ring brings
    };
    // clang-format off
    const Case cases[] = {
        {"no caller ID asked for", CallerIdCommand::vcid, false, {}, RING},
        {"+VCID", CallerIdCommand::vcid, false, {{0, "AT+VCID=1\r", OK}}, RING + REPORT},
        {"+VCID before the first ring", CallerIdCommand::vcid, true, {{0, "AT+VCID=1\r", OK}}, REPORT + RING},
        {"#CID on an older chip", CallerIdCommand::cid, false,
         {{0, "AT+VCID=1\r", "\r\nERROR\r\n"}, {0.5, "AT#CID=1\r", OK}}, RING + REPORT},
        {"neither", CallerIdCommand::none, false,
         {{0, "AT+VCID=1\r", "\r\nERROR\r\n"}, {0.5, "AT#CID=1\r", "\r\nERROR\r\n"}}, RING},
        {"ATZ turns it off again", CallerIdCommand::vcid, false, {{0, "AT+VCID=1\r", OK}, {0.5, "ATZ\r", OK}}, RING},
        {"read back", CallerIdCommand::vcid, false, {{0, "AT+VCID=2\r", OK}, {0.5, "AT+VCID?\r", "\r\n1\r\n" + OK}},
         RING + REPORT},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Options options;
        options.echo = false;
        options.callerIdCommand = c.command;
        HayesModem modem(options);
        for (const Exchange& e : c.turnOn) EXPECT_EQ(modem.feed(e.send, e.at), e.reply);
        // Three rings, 6 apart, starting at 2, fall at 2, 8 and 14. The ranges stepped below are
        // cut around those times.
        modem.ring(IncomingCall{"5550143", "TAMREL WORKS", "1225", "1312", 3, 6.0, c.callerIdFirst}, 2);
        EXPECT_EQ(modem.nextDue(), 2);
        EXPECT_EQ(stepThrough(modem, 1, 2), c.firstRing);
        EXPECT_EQ(stepThrough(modem, 2.5, 7.5), "");
        EXPECT_EQ(stepThrough(modem, 8, 14), RING + RING) << "caller ID comes once";
        // The call is over with the third ring, without waiting for another interval to pass.
        EXPECT_FALSE(modem.callComingIn());
        EXPECT_EQ(stepThrough(modem, 14.5, 40), "");
    }
}

// Each layout reads back as the same caller through the dialer's own reader.
TEST(HayesModem, CallerIdLayouts) {
    for (CallerIdLayout layout : {CallerIdLayout::spaced, CallerIdLayout::tight, CallerIdLayout::mesg}) {
        for (const char* number : {"5550143", "P", "O"}) {
            Options options;
            options.echo = false;
            options.verbose = false;
            options.callerIdLayout = layout;
            HayesModem modem(options);
            modem.feed("AT+VCID=1\r", 0);
            // The date and time are left to their defaults, which the check for 12251312 below
            // depends on.
            modem.ring(IncomingCall{number, "TAMREL WORKS"}, 1);
            std::string out = modem.step(1);
            // Digit replies have no line feed, so the ring is just these two characters ahead of
            // the report.
            ASSERT_EQ(out.substr(0, 2), "2\r") << "RING in digits under V0";
            vp::CallerId id;
            std::size_t lines = 0;
            // Cuts the output at each CR LF and offers every piece to the reader, which gathers
            // the fields in the one id. Pieces it does not take add nothing to the count.
            for (std::size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2)
                lines += vp::readCallerIdLine(out.substr(at, end - at), id) ? 1 : 0;
            // The mesg layout packs the whole report into one line, while the others use a line
            // each for date, time, number and name.
            EXPECT_EQ(lines, layout == CallerIdLayout::mesg ? 1u : 4u);
            EXPECT_EQ(id.date + id.time, "12251312");
            // The number is wrapped in a std::string because comparing a char pointer with a
            // literal would compare addresses, not text.
            EXPECT_EQ(id.shownNumber(), std::string(number) == "P"   ? "Withheld"
                                        : std::string(number) == "O" ? "Unavailable"
                                                                     : number);
            EXPECT_EQ(id.name, "TAMREL WORKS");
        }
    }
}

// Going off hook while it rings takes the call: the rings stop.
TEST(HayesModem, TakingTheLineStopsTheRings) {
    // Answering, dialling and plain off-hook all take the line. Each gets its own modem, since the
    // one before it is left off hook.
    for (const char* command : {"ATA\r", "ATDT5550101\r", "ATH1\r"}) {
        HayesModem modem;
        modem.ring(IncomingCall{}, 0);
        EXPECT_EQ(modem.step(0), RING);
        modem.feed(command, 1);
        EXPECT_FALSE(modem.callComingIn()) << command;
        // Looks for RING instead of expecting silence, because the command may bring delayed
        // replies of its own in this time.
        EXPECT_EQ(stepThrough(modem, 6, 30).find("RING"), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace hayes
