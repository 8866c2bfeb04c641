#include "platform/real/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vp::signals {
namespace {

volatile sig_atomic_t gPending = 0;
int gPipe[2] = {-1, -1};

// Read by a crash handler: set up before the handler is armed, never freed.
char gRestore[512];
size_t gRestoreLength = 0;
volatile sig_atomic_t gArmed = 0;
termios gSaved{};
bool gHaveSaved = false;

void onTermination(int sig) {
    int saved = errno;
    gPending = sig;
    char b = 1;
    if (gPipe[1] >= 0 && ::write(gPipe[1], &b, 1) < 0) {
        // The pipe is full, so idle() is woken already.
    }
    errno = saved;
}

void onCrash(int sig) {
    if (gArmed) {
        ssize_t ignored = ::write(STDOUT_FILENO, gRestore, gRestoreLength);
        (void)ignored;
        if (gHaveSaved) tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
    }
    raise(sig);  // SA_RESETHAND put the default action back
}

void handle(int sig, void (*fn)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

}  // namespace

void installTermination() {
    if (gPipe[0] < 0) {
        if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    if (tcgetattr(STDIN_FILENO, &gSaved) == 0) gHaveSaved = true;
    // Every signal whose default would end the program either ends it the normal way (the
    // port closed, a live dial hung up, the terminal restored) or, for a fault, restores the
    // terminal before the program dies of it.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF})
        handle(sig, onTermination, SA_RESTART);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP, SIGXCPU})
        handle(sig, onCrash, SA_RESETHAND | SA_NODEFER);
}

void ignoreFileSizeLimit() {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
}

int wakeFd() { return gPipe[0]; }

int takePending() {
    char buf[64];
    while (gPipe[0] >= 0 && ::read(gPipe[0], buf, sizeof buf) > 0) {
    }
    int sig = gPending;
    return sig;
}

void armCrashRestore(const std::string& restore) {
    gArmed = 0;
    gRestoreLength = std::min(restore.size(), sizeof gRestore);
    std::memcpy(gRestore, restore.data(), gRestoreLength);
    gArmed = 1;
}

void disarmCrashRestore() { gArmed = 0; }

}  // namespace vp::signals
