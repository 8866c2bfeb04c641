#include "platform/real/real_platform.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/real/posix_serial_port.h"
#include "platform/real/real_clock.h"
#include "platform/real/signals.h"
#include "platform/real/spawn_processes.h"
#include "platform/real/terminal_console.h"

namespace vp {
namespace {

std::string directoryOf(const std::string& executablePath) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : executablePath;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class RealPlatform : public Platform {
public:
    RealPlatform(const std::string& executablePath, const std::string& modemDevice)
        : exeDir_(directoryOf(executablePath)), serial_(files_), processes_(console_) {
        if (!modemDevice.empty()) serial_.useDevice(modemDevice);
        // Whatever a screen drew is on the terminal before the program waits on a disk or
        // a device: one rule here, so no screen has to remember it.
        files_.beforeWriting([this](bool whole) { presentBeforeWriting(whole); });
        serial_.beforeBlocking([this] { console_.present(); });
        // A resize is let in only while idle() sleeps, so it can never slip in between the
        // last look at the keyboard and the sleep.
        sigset_t winch;
        sigemptyset(&winch);
        sigaddset(&winch, SIGWINCH);
        sigprocmask(SIG_BLOCK, &winch, &sleepMask_);
        sigdelset(&sleepMask_, SIGWINCH);
    }
    ~RealPlatform() override {
        serial_.close();
        console_.close(false);
    }

    Console& console() override { return console_; }
    Clock& clock() override { return clock_; }
    SerialPort& serial() override { return serial_; }
    Files& files() override { return files_; }
    Processes& processes() override { return processes_; }

    std::vector<std::string> dataDirectories() const override { return {exeDir_, exeDir_ + "/" VP_DATA_FROM_BINDIR}; }

    void idle() override;

private:
    void endIfAsked();
    [[noreturn]] void end(int signal);
    void followJobControl();
    void presentBeforeWriting(bool whole);
    timespec* sleepFor(timespec& span);
    // A gone device is reported by the next serial call, not by idle().
    bool portIsEmpty() {
        try {
            return serial_.waiting() == 0;
        } catch (const Failure&) {
            serial_.markGone();
            return false;
        }
    }

    std::string exeDir_;
    TerminalConsole console_;
    RealClock clock_;
    Files files_;
    PosixSerialPort serial_;
    SpawnProcesses processes_;
    sigset_t sleepMask_{};
    double lastAppendPresent_ = -1;
    bool ending_ = false;  // Terminated was thrown: the program is giving the line back
};

// A signal, or the too-small terminal's way out, ends the program once; while it then
// gives the line back, more of them change nothing.
void RealPlatform::endIfAsked() {
    int sig = signals::takePending();
    if (ending_) return;
    if (sig != 0) end(sig);
    if (console_.quitRequested()) end(0);
}

void RealPlatform::end(int signal) {
    ending_ = true;
    throw Terminated{signal};
}

// Appends come in runs (a record a pass, with a figure counting down beside them): the
// terminal is brought up to date for them at most ten times a second, which keeps a slow
// line from spending seconds on figures nobody can read. A file written whole always is.
void RealPlatform::presentBeforeWriting(bool whole) {
    double now = clock_.monotonicSeconds();
    if (!whole && lastAppendPresent_ >= 0 && now - lastAppendPresent_ < 0.1) return;
    if (!whole) lastAppendPresent_ = now;
    console_.present();
}

// Ctrl-Z and a stop from outside give the terminal back to the shell until `fg`; after any
// stop the terminal is taken back whole, since the shell and others may have used it.
void RealPlatform::followJobControl() {
    if (ending_) return;  // the line is being given back and the terminal with it
    if (signals::takeResized()) console_.followTerminalSize();
    bool stop = signals::takeStopRequest();
    stop = console_.takeSuspendKey() || stop;
    if (stop && !serial_.dialLive()) {  // the modem must not be left dialing
        console_.suspend();
        signals::stopProgramGroup();
        signals::takeContinued();  // resume() draws everything anyway
        console_.resume();
    }
    if (signals::takeContinued()) console_.takeTerminalBack();
}

// Until the earliest moment asked for; for ever (nullptr) when nothing was asked.
timespec* RealPlatform::sleepFor(timespec& span) {
    double deadline = takeWakeDeadline();
    if (!ending_ && console_.inputWaiting()) deadline = 0;
    return sleepSpan(deadline, clock_.monotonicSeconds(), span);
}

void RealPlatform::idle() {
    files_.forgetNames();  // while the program waits, other programs may change the directory
    endIfAsked();
    followJobControl();
    console_.present();
    // While ending, the terminal may be gone (SIGHUP): it is neither read nor waited on.
    pollfd fds[3] = {{ending_ ? -1 : STDIN_FILENO, POLLIN, 0}, {signals::wakeFd(), POLLIN, 0}, {-1, POLLIN, 0}};
    // Bytes already waiting are the program's to read: polling for them again would spin.
    int port = serial_.pollFd();
    if (port >= 0 && portIsEmpty()) fds[2].fd = port;
    timespec span{};
    int ready = ppoll(fds, 3, sleepFor(span), &sleepMask_);
    if (ready > 0 && (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL))) serial_.markGone();
    // The terminal itself went away: end as if it had sent SIGHUP.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) end(SIGHUP);
    endIfAsked();
    if (ending_) return;
    console_.pump();
    endIfAsked();
    followJobControl();
    console_.nextMouseEvent();
}

}  // namespace

void prepareProcess() { signals::ignoreFileSizeLimit(); }

void enterDirectory(const std::string& dir) {
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("cannot work in " + dir + ": " + std::strerror(errno));
}

std::unique_ptr<Platform> makeRealPlatform(const std::string& executablePath, const std::string& modemDevice) {
    signals::installTermination();  // before the terminal library looks at the signals
    return std::make_unique<RealPlatform>(executablePath, modemDevice);
}

}  // namespace vp
