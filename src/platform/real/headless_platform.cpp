/*
 * Runs the program without a terminal: the console gives no keys and draws nothing, and starting
 * another program fails, while clock, files and serial port are real. Loops wait in idle(), which
 * sleeps until a signal, a modem event or the deadline asked for. The first ending signal leaves
 * idle() as an exception; later calls only wait, with the port still usable.
 */
#include "platform/real/headless_platform.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/real/posix_serial_port.h"
#include "platform/real/real_clock.h"
#include "platform/real/signals.h"

namespace vp {
namespace {

// Cells nobody sees, and never a key.
class NoConsole : public Console {
public:
    int readKey() override { return 0; }
    void flushKeys() override {}
    bool mouseReset() override { return false; }
    MouseState mouse() const override { return {}; }
    void placeMouse(int, int) override {}
    void beep() override {}
    void tone(int, int) override {}
    void present() override {}
    void suspend() override {}
    void resume() override {}
    void close(bool) override {}
};

class NoProcesses : public Processes {
public:
    int run(const std::string& program, const std::string&) override {
        throw Failure("no terminal to run " + program + " in", ENOTTY);
    }
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(const std::string& modemDevice) : serial_(files_) {
        if (!modemDevice.empty()) serial_.useDevice(modemDevice);
    }
    ~HeadlessPlatform() override { serial_.close(); }

    Console& console() override { return console_; }
    Clock& clock() override { return clock_; }
    SerialPort& serial() override { return serial_; }
    Files& files() override { return files_; }
    Processes& processes() override { return processes_; }

    void idle() override {
        throwIfSignalled();
        pollfd fds[2] = {{signals::wakeFd(), POLLIN, 0}, {-1, POLLIN, 0}};
        int port = serial_.pollFd();
        // Unread bytes would make the poll return at once on every pass, so the port is watched
        // only when it has none. An fd of -1 is ignored by poll.
        if (port >= 0 && portIsEmpty()) fds[1].fd = port;
        timespec span{};
        sigset_t none;
        sigemptyset(&none);
        // The empty mask applies only during the wait and is swapped in atomically, so a signal
        // blocked until then interrupts the sleep instead of slipping in just before it.
        int ready = ppoll(fds, 2, sleepFor(span), &none);
        if (ready > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) serial_.markGone();
        throwIfSignalled();
    }

private:
    // Once: after it the program only waits, to give the modem its last command.
    void throwIfSignalled() {
        int sig = signals::takePending();
        if (sig == 0 || ending_) return;
        ending_ = true;
        throw Terminated{sig};
    }
    bool portIsEmpty() {
        try {
            return serial_.waiting() == 0;
        } catch (const Failure&) {
            serial_.markGone();  // the next serial call reports it
            return false;
        }
    }
    // Taking the deadline also resets it, so this may run only once per idle().
    timespec* sleepFor(timespec& span) { return sleepSpan(takeWakeDeadline(), clock_.monotonicSeconds(), span); }

    NoConsole console_;
    RealClock clock_;
    // Must stay declared before serial_, which is constructed from it: members are built in this
    // order and destroyed in reverse.
    Files files_;
    PosixSerialPort serial_;
    NoProcesses processes_;
    bool ending_ = false;
};

}  // namespace

std::unique_ptr<Platform> makeHeadlessPlatform(const std::string& modemDevice) {
    signals::installTermination();
    return std::make_unique<HeadlessPlatform>(modemDevice);
}

}  // namespace vp
