/*
 * Runs iaxmodem as a child and opens the pty it makes, so that a test can give it AT commands or
 * connect a program to it. The constructor writes a configuration, starts the child and waits for
 * an OK; when a step fails, the reason is left in unavailable_. linkAsCom1() then offers a second
 * pty as COM1, and a relay thread copies bytes both ways and records them under mutex_. That
 * thread reads the same descriptor as command(), so commands belong before the link is made.
 */
#include "iax_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "iax_peer.h"

extern char** environ;

namespace vp::e2e {
namespace {

constexpr const char* kBinary = "/usr/bin/iaxmodem";
constexpr const char* kConfigDir = "/etc/iaxmodem";  // where it looks for the name it is given

// Raw mode stops the line from echoing, waiting for whole lines or translating carriage returns,
// any of which would alter the bytes between program and modem.
bool makeRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// A UDP port of its own for each modem, so tests running side by side do not meet: one
// the system just handed out.
int freeUdpPort() {
    int port = 0;
    int s = loopbackUdpSocket(port);
    // The socket is closed again because iaxmodem has to bind the port itself; only the number is
    // kept.
    if (s >= 0) ::close(s);
    return port;
}

}  // namespace

IaxModem::IaxModem(const std::string& workDir, int serverPort) : dir_(workDir) {
    if (access(kBinary, X_OK) != 0) {
        unavailable_ = "iaxmodem is not installed (apt-get install iaxmodem)";
        // Set for the conditions a machine may simply lack: the program, root or the configuration
        // directory. The later failures, when iaxmodem does run or should, leave it unset.
        cannotRunHere_ = true;
        return;
    }
    if (geteuid() != 0) {
        unavailable_ = "iaxmodem refuses to run without root";
        cannotRunHere_ = true;
        return;
    }
    if (access(kConfigDir, F_OK) != 0) {
        unavailable_ = std::string(kConfigDir) + " is missing: iaxmodem takes its configuration names from there";
        cannotRunHere_ = true;
        return;
    }
    {
        // The block around this stream closes the file, and so writes it out, before the child is
        // started to read it.
        std::ofstream cfg(dir_ + "/iaxmodem.cfg");
        // No registration (refresh 0): the server is the peer at the address given.
        std::string server = "127.0.0.1";
        if (serverPort > 0) server += ":" + std::to_string(serverPort);
        port_ = freeUdpPort();
        cfg << "device\t" << dir_ << "/ttyIAX\nowner\troot:root\nmode\t660\nport\t" << port_ << "\nrefresh\t0\nserver\t"
            << server << "\npeername\tvp\nsecret\tvp\ncidname\tVantaphone\ncidnumber\t5550100\n"
            << "codec\tslinear\n";
    }
    // The name is taken below the configuration directory: climbing out of it reaches ours.
    std::string name = "../.." + dir_ + "/iaxmodem.cfg";
    std::string out = dir_ + "/iaxmodem.out";
    // The name works only with an absolute dir_: "/tmp/t" gives "../../tmp/t/iaxmodem.cfg", which
    // seen from /etc/iaxmodem is /tmp/t/iaxmodem.cfg.
    std::vector<std::string> args{kBinary, name};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must come after the open, as the actions run in order. Both streams then land in one file,
    // which is quoted below when no pty appears.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, kBinary, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ <= 0) {
        unavailable_ = "iaxmodem could not be started";
        return;
    }
    // The child makes its link some time after it starts, so this tries up to 300 times, 10 ms
    // apart, about 3 seconds.
    for (int i = 0; i < 300 && !openModemTty(); ++i) usleep(10000);
    if (modemFd_ < 0) {
        std::ifstream said(out);
        std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
        unavailable_ = "iaxmodem made no pty: " + text;
        return;
    }
    // It takes commands once it is set up; an AT answered says so.
    for (int i = 0; i < 20; ++i)
        if (command("AT\r", 250).find("OK") != std::string::npos) return;
    // Reached after 20 tries of 250 ms, about 5 seconds. The child is still running then and is
    // ended by the destructor.
    unavailable_ = "iaxmodem does not answer AT";
}

bool IaxModem::openModemTty() {
    std::string tty = dir_ + "/ttyIAX";
    char real[4096];
    // Fails as long as the link or its target does not exist, which the constructor's loop takes
    // as a reason to try again.
    if (!realpath(tty.c_str(), real)) return false;
    modemFd_ = ::open(real, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (modemFd_ >= 0 && !makeRaw(modemFd_)) {
        ::close(modemFd_);
        // Back to -1, so that the next try and the destructor do not take the closed descriptor
        // for an open one.
        modemFd_ = -1;
    }
    return modemFd_ >= 0;
}

IaxModem::~IaxModem() {
    // The order matters: the relay uses both descriptors, so it has to be stopped and joined
    // before they are closed. It notices the flag within about one poll timeout of 20 ms.
    stop_ = true;
    if (relay_.joinable()) relay_.join();
    if (master_ >= 0) ::close(master_);
    if (modemFd_ >= 0) ::close(modemFd_);
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // iaxmodem can hang in its own SIGTERM handler when the signal meets it mid-call: a
    // test must end all the same.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // waitpid() with WNOHANG returns 0 while the child still runs. After 3 seconds SIGKILL
    // follows, which no handler can hold up, so the blocking wait after it can end.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            return;
        }
        usleep(20000);
    }
}

// Sends `line` as it is, so the caller supplies the "\r". It collects for the full `ms` and does
// not stop at an OK, since a reply may come in pieces. An empty result means no modem, a failed
// write or silence.
std::string IaxModem::command(const std::string& line, int ms) {
    if (modemFd_ < 0) return "";
    if (::write(modemFd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[512];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{modemFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::read(modemFd_, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

bool IaxModem::linkAsCom1() {
    if (modemFd_ < 0) return false;
    // The program under test opens the slave side through the COM1 link, while the relay works on
    // this master side.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    std::string slave = ptsname(master_);
    // Held open here too, so the program closing its side does not hang up the relay.
    int keep = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keep < 0 || !makeRaw(keep)) return false;
    // symlink() does not replace an existing name, so a COM1 already in the directory makes this
    // return false.
    if (symlink(slave.c_str(), (dir_ + "/COM1").c_str()) != 0) return false;
    // `keep` is captured by value because this function returns while the thread runs on; the
    // thread closes it when the relay is done.
    relay_ = std::thread([this, keep] {
        relay();
        ::close(keep);
    });
    return true;
}

void IaxModem::relay() {
    char buf[512];
    while (!stop_) {
        pollfd p[2] = {{master_, POLLIN, 0}, {modemFd_, POLLIN, 0}};
        // The short timeout is what lets the loop look at stop_ again on a silent line.
        if (::poll(p, 2, 20) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & POLLIN)) continue;
            ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n <= 0) continue;
            std::string bytes(buf, static_cast<size_t>(n));
            // Index 0 is the program's side, so its bytes go to the modem, and index 1 is the
            // reverse. Bytes are recorded only after they were passed on in full.
            if (::write(i == 0 ? modemFd_ : master_, buf, static_cast<size_t>(n)) != n) continue;
            // Held for the recording only, not during the poll or the copying. exchange_ gets one
            // mark for each chunk read, not for each line: a command and its answer may look like
            // ">AT\r<OK", but a reply read in two pieces has two "<".
            std::lock_guard<std::mutex> lock(mutex_);
            (i == 0 ? sent_ : received_) += bytes;
            exchange_ += (i == 0 ? ">" : "<") + bytes;
        }
    }
}

// Returns a copy made under the lock, so a test may call it while the relay is still adding bytes.
std::string IaxModem::sent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

std::string IaxModem::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::string IaxModem::exchange() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exchange_;
}

}  // namespace vp::e2e
