// Who is calling, with the real binary and build/fakemodem ringing a call in: the window
// over the main screen at a real terminal, the missed call logged; and `vp --watch`'s
// lines on standard output and its end on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_modem.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

extern char** environ;

namespace vp::e2e {
namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = 20s;

// The call rings in when the test says so: once the caller ID command has reached the modem,
// however long a loaded machine makes the preparation take.
const std::initializer_list<std::string> kRingsOnce = {"--caller", "5550101,A ARCHER", "--rings", "1"};
constexpr const char* kPrepared = "ATH0\rAT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\rAT+VCID=1\r";

struct ListenE2e : ::testing::Test {
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.cnf", test::configText());
        dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
        ASSERT_TRUE(modem.ready()) << "fakemodem did not start";
    }
    // Rings the call in once the modem is prepared for caller ID; false when it never was.
    bool ringWhenPrepared() {
        for (auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
            if (modem.log() == kPrepared) {
                modem.ringNow();
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    test::TempDir dir;
    FakeModem modem{dir.path(), kRingsOnce};
    PtyTerminal term;
    ScreenWait waitFor{term, kPatience};
};

TEST_F(ListenE2e, TheWindowOfACallRingingInThenTheMissedCall) {
    ASSERT_TRUE(term.start({VP_BINARY, {"--listen"}, dir.path(), {}})) << term.error();
    ASSERT_TRUE(ringWhenPrepared()) << modem.log();
    ASSERT_TRUE(waitFor("Incoming call")) << term.dump() << modem.log();
    EXPECT_TRUE(waitFor("555-O1O1")) << term.dump();
    EXPECT_TRUE(waitFor("Rang 1 time since")) << term.dump();
    EXPECT_TRUE(waitFor("ENTER=answered here")) << term.dump();
    EXPECT_EQ(modem.log(), kPrepared);

    term.sendKey(Key::escape);
    ASSERT_TRUE(term.waitUntil([&] { return !screenHas(term, "Incoming call"); }, kPatience)) << term.dump();
    ASSERT_TRUE(waitFor("Missed call: Ann Archer")) << term.dump();
    std::string log = dir.read("vp.log");
    EXPECT_NE(log.find("Not answered here (rang 1 time)"), std::string::npos) << log;

    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// The real --watch: a line for the call, then SIGTERM ends it with status 0 after the
// hang-up command.
TEST_F(ListenE2e, WatchPrintsALineAndEndsOnSigterm) {
    std::string outPath = dir.path() + "/watch.out";
    std::vector<std::string> args{VP_BINARY, "--watch"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, VP_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_TRUE(ringWhenPrepared()) << modem.log();

    auto printed = [&] { return readFileBytes(outPath).find("Ann Archer  555-0101\n") != std::string::npos; };
    for (auto end = std::chrono::steady_clock::now() + kPatience; !printed() && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(printed()) << readFileBytes(outPath) << modem.log();

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The modem takes in what vp wrote on its own time.
    auto hungUp = [&] {
        std::string sent = modem.log();
        return sent.size() > 5 && sent.substr(sent.size() - 5) == "ATH0\r";
    };
    for (auto end = std::chrono::steady_clock::now() + 5s; !hungUp() && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(hungUp()) << modem.log();
}

}  // namespace
}  // namespace vp::e2e
