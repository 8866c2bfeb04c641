#include "platform/real/real_platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "platform/failure.h"
#include "platform/real/posix_serial_port.h"
#include "platform/real/real_clock.h"
#include "platform/real/signals.h"
#include "platform/real/spawn_processes.h"
#include "platform/real/terminal_console.h"

namespace vp {
namespace {

constexpr int kTickMs = 20;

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
    explicit RealPlatform(const std::string& executablePath)
        : exeDir_(directoryOf(executablePath)), serial_(files_), processes_(console_) {}
    ~RealPlatform() override {
        serial_.close();
        console_.close(false);
    }

    Console& console() override { return console_; }
    Clock& clock() override { return clock_; }
    SerialPort& serial() override { return serial_; }
    Files& files() override { return files_; }
    Processes& processes() override { return processes_; }

    std::vector<std::string> dataDirectories() const override {
        return {exeDir_, exeDir_ + "/" VP_DATA_FROM_BINDIR};
    }

    void idle() override;

private:
    void throwIfSignalled();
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
};

void RealPlatform::throwIfSignalled() {
    if (int sig = signals::takePending()) throw Terminated{sig};
}

void RealPlatform::idle() {
    throwIfSignalled();
    console_.present();
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {signals::wakeFd(), POLLIN, 0}, {-1, POLLIN, 0}};
    // Bytes already waiting are the program's to read: polling for them again would spin.
    int port = serial_.pollFd();
    if (port >= 0 && portIsEmpty()) fds[2].fd = port;
    int ready = poll(fds, 3, kTickMs);
    if (ready > 0 && (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL))) serial_.markGone();
    // The terminal itself went away: end as if it had sent SIGHUP.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) throw Terminated{SIGHUP};
    throwIfSignalled();
    console_.pump();
    console_.nextMouseEvent();
}

}  // namespace

void enterDirectory(const std::string& dir) {
    if (chdir(dir.c_str()) != 0)
        throw std::runtime_error("cannot work in " + dir + ": " + std::strerror(errno));
}

std::unique_ptr<Platform> makeRealPlatform(const std::string& executablePath) {
    signals::installTermination();  // before the terminal library looks at the signals
    return std::make_unique<RealPlatform>(executablePath);
}

}  // namespace vp
