// What the real program keeps on disk: a list longer than it holds; and its own leftovers go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fake_modem.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "terminal_checks.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;

std::string numbered(int from, int to, int firstCalls = 0) {
    std::string out;
    for (int i = from; i <= to; ++i) {
        std::string n = std::to_string(1000 + i).substr(1);
        out += test::listEntry("Entry " + n, "Note " + n, "555-0" + n, i == from ? firstCalls : 0);
    }
    return out;
}

class KeptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.cnf", test::configText());  // no card, no keypad tones: the call goes straight through
    }

    test::TempDir dir;
    PtyTerminal term;
    ScreenWait waitFor{term, kPatience};
};

TEST_F(KeptFiles, ALoggedCallKeepsAllOfA305EntryList) {
    FakeModem modem{dir.path(), {"--delay", "1"}};
    ASSERT_TRUE(modem.ready()) << "fakemodem did not start";
    dir.write("vp.lst", numbered(1, 305));
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ASSERT_TRUE(waitFor("This list file holds 305 entries; the first 300 are shown.")) << term.dump();
    EXPECT_TRUE(screenHas(term, "Total entries: 300")) << term.dump();
    term.waitQuiet(200ms, kPatience);

    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Lift phone and press ENTER to talk.")) << term.dump();
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Press + or ESC when your call is done.")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.sendText("+");
    ASSERT_TRUE(
        term.waitUntil([&] { return dir.exists("vp.log") && screenHas(term, "Total entries: 300"); }, kPatience))
        << term.dump();
    term.waitQuiet(200ms, kPatience);

    EXPECT_NE(dir.read("vp.log").find("\r\nEntry 001"), std::string::npos) << dir.read("vp.log");
    EXPECT_EQ(dir.read("vp.lst"), numbered(1, 305, 1));
}

// A save cut short by a crash left a copy of the settings; another program that is still
// writing holds its own temporary locked. The start removes the first and keeps the second.
TEST_F(KeptFiles, AStartRemovesAStaleTemporaryAndKeepsALockedOne) {
    dir.write(".vp-Stale1", "copy of vp.cnf with the card number\r\n");
    dir.write(".vp-Held01", "being written\r\n");
    dir.write("vp.lst", numbered(1, 3));
    int held = ::open((dir.path() + "/.vp-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ASSERT_TRUE(waitFor("Total entries: 3")) << term.dump();
    EXPECT_FALSE(dir.exists(".vp-Stale1"));
    EXPECT_TRUE(dir.exists(".vp-Held01"));
    EXPECT_TRUE(dir.exists("vp.lst"));
    ::close(held);
}

// A file-size limit (ulimit -f) reached while sorting is a full disk to the program: its
// screen, then a clean end with the terminal restored, the list as it was and no scratch
// file or temporary left. The signal the limit raises must not kill it halfway.
TEST_F(KeptFiles, AFileSizeLimitDuringASortEndsOnTheDiskFullScreen) {
    dir.write("vp.lst", numbered(1, 3));
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ASSERT_TRUE(waitFor("Total entries: 3")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    rlimit limit{200, 200};  // room for one entry of the sorted list
    ASSERT_EQ(prlimit(term.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    term.sendKey(Key::f1);
    term.waitQuiet(150ms, kPatience);
    term.sendText("s");
    term.waitQuiet(150ms, kPatience);
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("Sort telephone list")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.sendKey(Key::enter);
    ASSERT_TRUE(waitFor("PROBLEM!  Your disk is full.")) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.sendText("x");
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << term.dump();
    expectTerminalNormal(term);
    EXPECT_EQ(dir.read("vp.lst"), numbered(1, 3));
    EXPECT_FALSE(dir.exists("vpsort.tmp"));
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().substr(0, 4), ".vp-") << e.path();
}

}  // namespace
}  // namespace vp::e2e
