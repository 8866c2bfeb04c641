// The built fakemodem on a real pseudo-terminal, as the dialer meets it through COM1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads from fd until `needle` has arrived or five seconds have passed; returns all read.
std::string readUntil(int fd, const std::string& needle) {
    std::string got;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (got.find(needle) == std::string::npos && Clock::now() < deadline) {
        pollfd pfd{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at the deadline even when nothing
        // arrives.
        if (poll(&pfd, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        // End of input or an error ends the wait early; the caller then sees the incomplete text.
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// Runs one fakemodem process per test. start waits for the line in which the process announces its
// link, stop and waitExit collect the exit status, and TearDown ends a process the test left
// running. pid_ is above 0 only while there is a child to signal and reap.
class FakeModem : public ::testing::Test {
protected:
    void start(std::vector<std::string> args) {
        link_ = dir_.path() + "/COM1";
        args.insert(args.begin(), VP_FAKEMODEM_PATH);
        args.push_back(link_);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            dup2(out[1], 1);
            // execv wants a list ended by a null pointer; the pointers reach into args, which
            // lives on until the call.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails; _exit leaves without the clean-up that belongs to the
            // parent's test run.
            _exit(127);
        }
        // With the parent's own copy closed, a child that dies early ends the pipe, and readUntil
        // returns at once rather than after five seconds.
        close(out[1]);
        ready_ = readUntil(out[0], "\n");
        close(out[0]);
        ASSERT_EQ(ready_.rfind("fakemodem: " + link_ + " -> /dev/pts/", 0), 0u) << ready_;
    }

    int stop() {
        kill(pid_, SIGTERM);
        return waitExit();
    }

    int waitExit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Forgets the reaped child, so TearDown does not signal a process number that may belong
        // to another by now.
        pid_ = -1;
        return status;
    }

    bool linkExists() const {
        struct stat st {};
        // lstat looks at the link itself, so a link left behind counts even if the terminal it
        // names has gone.
        return lstat(link_.c_str(), &st) == 0;
    }

    void TearDown() override {
        if (pid_ > 0) stop();
    }

    vp::test::TempDir dir_;
    std::string link_, ready_;
    pid_t pid_ = -1;
};

TEST_F(FakeModem, AnswersOnItsLinkLogsWhatItGotAndCleansUp) {
    std::string log = dir_.path() + "/fakemodem.log";
    start({"--outcome", "555-0101=BUSY", "--delay", "0.1", "--log", log});
    int fd = open(link_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    // Raw mode keeps the terminal layer from echoing or changing CR and LF, so the test sees the
    // modem's own bytes.
    cfmakeraw(&t);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);

    ASSERT_EQ(write(fd, "ATZ\r", 4), 4);
    // The echoed ATZ and its CR come first, then the answer between two CR LF pairs.
    EXPECT_EQ(readUntil(fd, "OK\r\n"), "ATZ\r\r\nOK\r\n");
    ASSERT_EQ(write(fd, "ATDT555-0101\r", 13), 13);
    EXPECT_EQ(readUntil(fd, "BUSY\r\n"), "ATDT555-0101\r\r\nBUSY\r\n");
    close(fd);

    int status = stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(linkExists());
    EXPECT_EQ(dir_.read("fakemodem.log"), "ATZ\rATDT555-0101\r");
}

int openRaw(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    if (fd >= 0 && tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

// A call rings in once the line has been quiet after the commands, and again on SIGUSR1.
TEST_F(FakeModem, RingsInWithCallerId) {
    start({"--no-echo", "--caller", "5550143,TAMREL WORKS", "--ring-after", "0.3", "--rings", "2", "--ring-every",
           "0.2", "--caller-id-layout", "tight"});
    int fd = openRaw(link_);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "AT+VCID=1\r", 10), 10);
    EXPECT_EQ(readUntil(fd, "OK\r\n"), "\r\nOK\r\n");
    // The caller's data arrives between the first and the second ring.
    EXPECT_EQ(readUntil(fd, "NAME=TAMREL WORKS\r\n\r\nRING\r\n"),
              "\r\nRING\r\n\r\nDATE=1225\r\nTIME=1312\r\nNMBR=5550143\r\nNAME=TAMREL WORKS\r\n\r\nRING\r\n");
    kill(pid_, SIGUSR1);
    EXPECT_EQ(readUntil(fd, "NAME=TAMREL WORKS\r\n"),
              "\r\nRING\r\n\r\nDATE=1225\r\nTIME=1312\r\nNMBR=5550143\r\nNAME=TAMREL WORKS\r\n");
    close(fd);
}

TEST_F(FakeModem, EndsWhenTheStopFileAppears) {
    start({"--stop-file", dir_.path() + "/stop"});
    EXPECT_TRUE(linkExists());
    dir_.write("stop", "");
    // No signal is sent here: the wait ends only if the process notices the file itself.
    int status = waitExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(linkExists());
}

TEST_F(FakeModem, RefusesBadOptions) {
    for (const char* bad : {"--outcome=555", "--default=LOUD", "--delay=-1", "--bogus", "--rings=0",
                            "--caller-id-command=hayes", "--ring-every=0"}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execl(VP_FAKEMODEM_PATH, VP_FAKEMODEM_PATH, bad, (dir_.path() + "/COM1").c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Status 2 is the refusal; 127 would mean the program could not be started.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
    }
    link_ = dir_.path() + "/COM1";
    EXPECT_FALSE(linkExists());
}

}  // namespace
