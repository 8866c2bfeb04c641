#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/failure.h"
#include "platform/real/posix_serial_port.h"
#include "test_platform.h"

namespace vp {
namespace {

// A pseudo-terminal stands in for the modem: the program opens the slave side through
// a COM1 link, the test plays the modem on the master side. Its UUCP locks go to a
// directory of its own, sticky and open to all as the system's is, so another program's
// lock in /var/lock never meets it.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chmod(locks_.path().c_str(), 01777), 0);
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = ptsname(master_);
        ASSERT_EQ(symlink(slave_.c_str(), (dir_.path() + "/com1").c_str()), 0);
    }
    void TearDown() override {
        port_.close();
        closeMaster();
    }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    // What the modem received, waiting briefly for it to arrive.
    std::string modemReads(size_t count) {
        std::string got;
        char buf[256];
        while (got.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    void modemSends(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The program's side, waiting briefly for the bytes to cross the pty.
    std::string portReads(size_t count) {
        std::string got;
        for (int i = 0; i < 200 && got.size() < count; ++i) {
            pollfd p{port_.pollFd(), POLLIN, 0};
            poll(&p, 1, 10);
            got += port_.readAll();
        }
        return got;
    }

    std::string lockFileOf(const std::string& device) const {
        return locks_.path() + "/LCK.." + device.substr(device.rfind('/') + 1);
    }

    test::TempDir dir_;
    test::TempDir locks_;
    Files files_{dir_.path()};
    PosixSerialPort port_{files_, locks_.path()};
    int master_ = -1;
    std::string slave_;
};

TEST_F(SerialPortTest, OpensTheLinkIgnoringCaseAndCarriesBytesUnchanged) {
    port_.open("COM1:2400");
    ASSERT_TRUE(port_.isOpen());
    const std::string command = "ATDT555\r\n\xff\x01";
    port_.write(command);
    EXPECT_EQ(modemReads(command.size()), command);

    EXPECT_EQ(port_.waiting(), 0);
    EXPECT_EQ(port_.readAll(), "");
    modemSends("\r\nOK\r\n");
    pollfd p{port_.pollFd(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    EXPECT_EQ(port_.waiting(), 6);
    EXPECT_EQ(portReads(6), "\r\nOK\r\n");
    EXPECT_EQ(port_.waiting(), 0);
}

TEST_F(SerialPortTest, LineIsRaw8N1AtTheSpeedWithoutHangUpOnClose) {
    port_.open("com1:9600");
    termios t{};
    ASSERT_EQ(tcgetattr(port_.pollFd(), &t), 0);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
}

TEST_F(SerialPortTest, ADeviceInUseFailsUntilItIsClosed) {
    port_.open("COM1:2400");
    PosixSerialPort second{files_, locks_.path()};
    EXPECT_THROW(second.open("COM1:2400"), Failure);
    EXPECT_FALSE(second.isOpen());
    port_.close();
    EXPECT_NO_THROW(second.open("COM1:2400"));
    second.close();
}

// Another program holds the line with its own settings and output still on the way:
// failing to get the line must leave both alone.
TEST_F(SerialPortTest, ADeviceInUseKeepsTheOtherProgramsSettingsAndOutput) {
    int other = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    termios t{};
    ASSERT_EQ(tcgetattr(other, &t), 0);
    cfmakeraw(&t);
    t.c_cflag |= HUPCL;
    ASSERT_EQ(tcsetattr(other, TCSANOW, &t), 0);
    ASSERT_EQ(::write(other, "ATZ\r", 4), 4);

    EXPECT_THROW(port_.open("COM1:2400"), Failure);
    ASSERT_EQ(tcgetattr(other, &t), 0);
    EXPECT_TRUE(t.c_cflag & HUPCL) << "the other program's hang-up on close was cleared";
    EXPECT_EQ(modemReads(4), "ATZ\r") << "the other program's output was thrown away";
    ::close(other);
}

std::string readFile(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[64];
        size_t n = std::fread(buf, 1, sizeof buf, f);
        out.assign(buf, n);
        std::fclose(f);
    }
    return out;
}

void writeLock(const std::string& path, long pid) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%10ld\n", pid);
    std::fclose(f);
}

TEST_F(SerialPortTest, HoldsAUucpLockWhileOpen) {
    const std::string lock = lockFileOf(slave_);
    port_.open("COM1:2400");
    char expected[16];
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(getpid()));
    EXPECT_EQ(readFile(lock), expected);
    port_.close();
    EXPECT_NE(access(lock.c_str(), F_OK), 0) << "lock left behind";
}

TEST_F(SerialPortTest, ALiveLockFailsAndAStaleOneIsTakenOver) {
    const std::string lock = lockFileOf(slave_);
    writeLock(lock, 1);  // init is always alive
    EXPECT_THROW(port_.open("COM1:2400"), Failure);
    EXPECT_EQ(access(lock.c_str(), F_OK), 0) << "another program's lock was removed";

    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    writeLock(lock, gone);
    EXPECT_NO_THROW(port_.open("COM1:2400"));
    port_.close();
    ::unlink(lock.c_str());
}

// No process can hold an id beyond the system's range, and a lock with our own id is
// one this program left: both are stale and taken over. A live one still holds the port.
TEST_F(SerialPortTest, LocksOfNoOtherLiveProcessAreTakenOver) {
    const std::string lock = lockFileOf(slave_);
    struct Case {
        const char* name;
        std::string content;
        bool taken;
    };
    long pidMax = 4194304;
    if (FILE* f = std::fopen("/proc/sys/kernel/pid_max", "r")) {
        if (std::fscanf(f, "%ld", &pidMax) != 1) pidMax = 4194304;
        std::fclose(f);
    }
    const Case cases[] = {
        {"twentyDigits", "99999999999999999999\n", true},
        {"pastTheLargestId", std::to_string(pidMax + 1) + "\n", true},
        {"ourOwn", std::to_string(getpid()) + "\n", true},
        {"init", "         1\n", false},
    };
    for (const Case& c : cases) {
        FILE* f = std::fopen(lock.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.content.c_str(), f);
        std::fclose(f);
        if (c.taken) {
            EXPECT_NO_THROW(port_.open("COM1:2400")) << c.name;
            EXPECT_TRUE(port_.isOpen()) << c.name;
        } else {
            EXPECT_THROW(port_.open("COM1:2400"), Failure) << c.name;
        }
        port_.close();
        ::unlink(lock.c_str());
    }
}

// A stale lock that root left in the sticky lock directory cannot be removed by a user:
// the port is still the user's, held by its flock as where the directory is not writable.
TEST_F(SerialPortTest, AStaleLockOfRootDoesNotKeepAUserOut) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant root's lock and become a user";
    const std::string lock = lockFileOf(slave_);
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    writeLock(lock, gone);  // root's
    ASSERT_EQ(chmod(slave_.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        PosixSerialPort user{files_, locks_.path()};
        try {
            user.open("COM1:2400");
        } catch (const Failure&) {
            std::fprintf(stderr, "%s\n", user.problem().c_str());
            _exit(1);
        }
        _exit(user.isOpen() ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ::unlink(lock.c_str());
}

// The old binary lock form: the PID as four bytes. A live owner holds the port as in text.
TEST_F(SerialPortTest, ABinaryLockOfALiveProcessIsRespected) {
    const std::string lock = lockFileOf(slave_);
    std::int32_t pid = 1;  // init is always alive
    FILE* f = std::fopen(lock.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fwrite(&pid, sizeof pid, 1, f);
    std::fclose(f);
    EXPECT_THROW(port_.open("COM1:2400"), Failure);
    EXPECT_EQ(port_.problem(), dir_.path() + "/com1 -> " + slave_ + ": in use (locked by process 1)");
    EXPECT_EQ(access(lock.c_str(), F_OK), 0) << "another program's lock was removed";
    ::unlink(lock.c_str());
}

// What the modem problem screen shows: the device and why it cannot be used.
TEST_F(SerialPortTest, AFailedOpenSaysWhichDeviceAndWhy) {
    dir_.write("COM2", "not a device");
    ASSERT_EQ(symlink("/nonexistent/ttyX", (dir_.path() + "/COM3").c_str()), 0);
    struct Case {
        const char* portName;
        std::string problem;
    };
    const Case cases[] = {
        {"COM2:2400", dir_.path() + "/COM2: not a serial device"},
        {"COM3:2400", dir_.path() + "/COM3 -> /nonexistent/ttyX: not found"},
        {"COM99:2400", "/dev/ttyS98: not found"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(port_.open(c.portName), Failure) << c.portName;
        EXPECT_EQ(port_.problem(), c.problem) << c.portName;
    }
    PosixSerialPort first{files_, locks_.path()};
    first.open("COM1:2400");
    EXPECT_THROW(port_.open("COM1:2400"), Failure);
    EXPECT_EQ(port_.problem(), dir_.path() + "/com1 -> " + slave_ + ": in use (held by another program)");
    first.close();
    EXPECT_NO_THROW(port_.open("COM1:2400"));
    EXPECT_EQ(port_.problem(), "");
    closeMaster();
    EXPECT_THROW(port_.write("AT\r"), Failure);
    EXPECT_EQ(port_.problem(), dir_.path() + "/com1 -> " + slave_ + ": the device went away");
}

TEST_F(SerialPortTest, OpenFailsForBadNamesAndDevices) {
    dir_.write("COM2", "not a device");
    ASSERT_EQ(symlink("/nonexistent/ttyX", (dir_.path() + "/COM3").c_str()), 0);
    const char* cases[] = {
        "COM2:2400",  // a plain file
        "COM3:2400",  // a link to nothing
        "COM1:1234",  // no such speed
        "COM1",       // no speed
        "LPT1:2400", "COM:2400", "COM1:2400x",
    };
    for (const char* portName : cases) {
        EXPECT_THROW(port_.open(portName), Failure) << portName;
        EXPECT_FALSE(port_.isOpen()) << portName;
    }
    // None of them left the device locked.
    EXPECT_NO_THROW(port_.open("COM1:2400"));
}

TEST_F(SerialPortTest, ThePortNumberWithoutAFileNamesTheSystemPort) {
    EXPECT_EQ(port_.devicePath(1), dir_.path() + "/com1");
    EXPECT_EQ(port_.devicePath(2), "/dev/ttyS1");
    EXPECT_EQ(port_.devicePath(4), "/dev/ttyS3");
}

// Only a guessed device gets the hint that no link was made.
TEST_F(SerialPortTest, ASystemPortByDefaultSaysThatNoLinkWasMade) {
    EXPECT_THROW(port_.open("COM99:2400"), Failure);
    EXPECT_EQ(port_.unansweredNote(), "no COM99 link here; /dev/ttyS98 is not a modem");
    port_.open("COM1:2400");
    EXPECT_EQ(port_.unansweredNote(), "");
}

// The device named on the command line is used whatever the port number says.
TEST_F(SerialPortTest, ANamedDeviceStandsForEveryPort) {
    port_.useDevice(slave_);
    EXPECT_EQ(port_.devicePath(7), slave_);
    port_.open("COM7:2400");
    EXPECT_TRUE(port_.isOpen());
    EXPECT_EQ(port_.deviceName(), slave_);
    EXPECT_EQ(port_.unansweredNote(), "");
    port_.write("AT\r");
    EXPECT_EQ(modemReads(3), "AT\r");
}

// While a dial is live, closing the line drops DTR (HUPCL), also when the program dies;
// after the hang-up, or with the handset holding the call, it keeps DTR up.
TEST_F(SerialPortTest, TheLineHangsUpOnCloseOnlyWhileADialIsLive) {
    int watch = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);  // keeps the line's settings readable
    ASSERT_GE(watch, 0);
    auto hupcl = [&] {
        termios t{};
        EXPECT_EQ(tcgetattr(watch, &t), 0);
        return (t.c_cflag & HUPCL) != 0;
    };
    port_.open("COM1:2400");
    EXPECT_FALSE(port_.dialLive());
    EXPECT_FALSE(hupcl());
    port_.setDialLive(true);
    EXPECT_TRUE(port_.dialLive());
    EXPECT_TRUE(hupcl());
    port_.setDialLive(false);
    EXPECT_FALSE(hupcl());
    port_.setDialLive(true);
    port_.close();
    EXPECT_TRUE(hupcl()) << "closed with the dial live: DTR drops";
    EXPECT_FALSE(port_.dialLive());
    port_.open("COM1:2400");
    EXPECT_FALSE(hupcl());
    port_.close();
    EXPECT_FALSE(hupcl());
    port_.setDialLive(true);
    EXPECT_FALSE(port_.dialLive()) << "a closed port has no dial";
    ::close(watch);
}

TEST_F(SerialPortTest, ADeviceThatWentAwayFails) {
    port_.open("COM1:2400");
    closeMaster();  // the modem was unplugged
    EXPECT_THROW(port_.readAll(), Failure);
    EXPECT_THROW(port_.waiting(), Failure);
    EXPECT_THROW(port_.write("AT\r"), Failure);
    EXPECT_NO_THROW(port_.close());
}

TEST_F(SerialPortTest, AClosedPortRefusesWorkAndClosesAgainQuietly) {
    EXPECT_THROW(port_.write("AT\r"), Failure);
    EXPECT_THROW(port_.waiting(), Failure);
    EXPECT_THROW(port_.readAll(), Failure);
    EXPECT_EQ(port_.pollFd(), -1);
    port_.open("COM1:2400");
    port_.close();
    EXPECT_NO_THROW(port_.close());
    EXPECT_FALSE(port_.isOpen());
}

}  // namespace
}  // namespace vp
