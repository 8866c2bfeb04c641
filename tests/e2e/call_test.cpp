// A whole call at a real terminal through build/fakemodem: dial, talk, a note, the log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "fake_modem.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;

class CallE2e : public ::testing::Test {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        // Note taking on (line 27), the other switches off.
        std::string cnf = test::configText(" 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
        dir.write("vp.cnf", cnf);
        dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101", 3));
        ASSERT_TRUE(modem.ready()) << "fakemodem did not start";
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
        ASSERT_TRUE(waitFor("Ann Archer")) << term.dump();
        term.waitQuiet(200ms, kPatience);
    }

    test::TempDir dir;
    FakeModem modem{dir.path(), {"--delay", "1"}};
    PtyTerminal term;
    ScreenWait waitFor{term, kPatience};
};

TEST_F(CallE2e, DialTalkNoteAndLog) {
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    EXPECT_TRUE(term.waitUntil([&] { return modem.log().find("ATDT5550101\r") != std::string::npos; }, kPatience))
        << modem.log();

    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Press F5 to take notes.")) << term.dump();
    term.sendKey(Key::f5);
    ASSERT_TRUE(waitFor("Type your comments and notes below.")) << term.dump();
    term.sendText("Asked for the March invoice");
    ASSERT_TRUE(waitFor("Asked for the March invoice")) << term.dump();
    term.sendKey(Key::f1);
    ASSERT_TRUE(waitFor("Press F5 to take notes.")) << term.dump();

    term.sendKey(Key::escape);
    ASSERT_TRUE(waitFor("Press F1 to save/end call.")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    std::size_t beforeSaving = term.received().size();
    term.sendKey(Key::f1);
    ASSERT_TRUE(term.waitUntil([&] { return dir.exists("vp.log") && screenHas(term, "Total entries: 1"); }, kPatience))
        << term.dump();
    term.waitQuiet(200ms, kPatience);
    // Shown while the list is written, before the main screen covers it.
    EXPECT_NE(term.receivedSince(beforeSaving).find("Saving log..."), std::string::npos);

    std::string log = dir.read("vp.log");
    EXPECT_NE(log.find("\r\nAnn Archer"), std::string::npos) << log;
    EXPECT_NE(log.find("  Telephone number: 555-0101\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  Asked for the March invoice\r\n"), std::string::npos) << log;
    EXPECT_EQ(dir.read("vp.lst"), test::listEntry("Ann Archer", "Accountant", "555-0101", 4));
    std::string sent = modem.log();
    EXPECT_EQ(sent.substr(0, 5), "ATH0\r") << sent;
    EXPECT_NE(sent.find("AT S7=45 M1 X4 V1 Q0 L3\r"), std::string::npos) << sent;
    EXPECT_NE(sent.find("ATDT5550101\rATH0\r"), std::string::npos) << "hung up once the handset took the call\n"
                                                                   << sent;
}

// Notes pasted or typed faster than the screen draws: a pasted line break starts the next
// note line and a line typed past its end goes on in the next, nothing lost; back on the
// talk screen the call timer runs on by itself.
TEST_F(CallE2e, PastedAndFastTypedNotesAreWholeAndTheTimerRunsOn) {
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Press F5 to take notes.")) << term.dump();
    term.sendKey(Key::f5);
    ASSERT_TRUE(waitFor("Type your comments and notes below.")) << term.dump();
    EXPECT_TRUE(term.sendPaste("Asked for the invoice\r\nCalls back on Monday\n"));
    std::string typed;
    for (int i = 0; i < 100; ++i) typed += static_cast<char>('a' + i % 26);
    term.sendText(typed);  // one write: far quicker than the screen is drawn
    ASSERT_TRUE(term.waitUntil([&] { return term.text(7, 3, 24) == typed.substr(76); }, kPatience)) << term.dump();
    term.sendKey(Key::f1);
    ASSERT_TRUE(waitFor("Press F5 to take notes.")) << term.dump();
    term.waitQuiet(100ms, kPatience);
    const std::string timer = term.text(25, 14, 8);
    EXPECT_TRUE(term.waitUntil([&] { return term.text(25, 14, 8) != timer; }, 2500ms))
        << "the timer stands still after the notes\n"
        << term.dump();

    term.sendKey(Key::escape);
    ASSERT_TRUE(waitFor("Press F1 to save/end call.")) << term.dump();
    term.sendKey(Key::f1);
    ASSERT_TRUE(term.waitUntil([&] { return dir.exists("vp.log") && screenHas(term, "Total entries: 1"); }, kPatience))
        << term.dump();
    std::string log = dir.read("vp.log");
    EXPECT_NE(log.find("\r\n  Asked for the invoice\r\n  Calls back on Monday\r\n  " + typed.substr(0, 76) + "\r\n  " +
                       typed.substr(76) + "\r\n"),
              std::string::npos)
        << log;
}

// While the modem dials, Ctrl-Z (or a stop from outside) is ignored: the modem must not be
// left dialing with nobody to see it. Once the handset has the call it suspends as anywhere.
TEST_F(CallE2e, NoSuspendWhileADialIsLive) {
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    std::size_t before = term.received().size();
    term.sendText("\x1a");
    term.signal(SIGTSTP);
    term.waitQuiet(500ms, kPatience);
    EXPECT_EQ(term.receivedSince(before).find("\033[?1049l"), std::string::npos) << "the terminal was given back";
    EXPECT_TRUE(term.altScreen());
    EXPECT_TRUE(screenHas(term, "Lift phone and press ENTER to talk.")) << term.dump();

    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Press F5 to take notes.")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    before = term.received().size();
    term.sendText("\x1a");
    // Here nobody could continue it (no shell: the kernel does not stop an orphaned
    // group), so the terminal is given back and at once taken again.
    EXPECT_TRUE(
        term.waitUntil([&] { return term.receivedSince(before).find("\033[?1049l") != std::string::npos; }, kPatience));
    EXPECT_TRUE(waitFor("Press F5 to take notes.")) << term.dump();
}

// Ended by a signal in the middle of a call, the program gives the line back: no lock
// file is left and the next program gets the device at once.
TEST_F(CallE2e, SigtermDuringACallFreesTheLine) {
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    std::error_code failed;
    const std::string name = std::filesystem::canonical(dir.path() + "/COM1", failed);
    ASSERT_FALSE(failed) << failed.message();
    const std::string lock = "/var/lock/LCK.." + name.substr(name.rfind('/') + 1);
    bool locking = access("/var/lock", W_OK) == 0;
    if (locking) {
        EXPECT_EQ(access(lock.c_str(), F_OK), 0) << "no lock while the call is on";
    }

    term.signal(SIGTERM);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM) << term.dump();
    EXPECT_FALSE(term.altScreen()) << term.dump();
    EXPECT_NE(modem.log().find("ATDT5550101\r\rATH0\r"), std::string::npos) << "the dial aborted, then hung up\n"
                                                                            << modem.log();
    if (locking) {
        EXPECT_NE(access(lock.c_str(), F_OK), 0) << "lock file left behind";
    }
    int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the device is still held";
    ::close(fd);
}

// The way out of the screen that asks for a larger terminal hangs up a dialed call too.
TEST_F(CallE2e, LeavingTheTooSmallTerminalHangsUp) {
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    term.resize(20, 70);
    ASSERT_TRUE(term.waitUntil([&] { return term.rowUtf8(1).starts_with("Please make the terminal"); }, kPatience))
        << term.dump();
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_NE(modem.log().find("ATDT5550101\r\rATH0\r"), std::string::npos) << modem.log();
}

// A tel: link handed over as a desktop does: the main screen comes up and the number of
// the link is dialed by hand, its "+" and separators left out; the list is back after it.
TEST(DialE2e, ATelLinkFromTheCommandLineIsDialed) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.cnf", test::configText());  // every call option off
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101", 3));
    FakeModem modem{dir.path(), {"--delay", "1"}};
    ASSERT_TRUE(modem.ready()) << "fakemodem did not start";
    PtyTerminal term;
    ASSERT_TRUE(term.start({VP_BINARY, {"--dial", "tel:+1-555-0143"}, dir.path(), {}})) << term.error();
    ScreenWait waitFor{term, kPatience};
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    EXPECT_TRUE(screenHas(term, "Dialing")) << term.dump();
    EXPECT_TRUE(screenHas(term, "1-555-O143")) << term.dump();
    std::string sent = modem.log();
    EXPECT_EQ(sent, "ATH0\rAT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\rATDT15550143\r") << sent;

    term.sendKey(Key::escape);
    ASSERT_TRUE(waitFor("Ann Archer")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
    EXPECT_EQ(dir.read("vp.lst"), test::listEntry("Ann Archer", "Accountant", "555-0101", 3)) << "no entry was called";
}

}  // namespace
}  // namespace vp::e2e
