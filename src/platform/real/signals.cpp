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
volatile sig_atomic_t gStopRequest = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gResized = 0;
int gPipe[2] = {-1, -1};

// Read by a crash handler: set up before the handler is armed, never freed.
char gRestore[512];
size_t gRestoreLength = 0;
volatile sig_atomic_t gArmed = 0;
termios gSaved{};
bool gHaveSaved = false;

void wake() {
    int saved = errno;
    char b = 1;
    if (gPipe[1] >= 0 && ::write(gPipe[1], &b, 1) < 0) {
        // The pipe is full, so idle() is woken already.
    }
    errno = saved;
}

void onTermination(int sig) {
    gPending = sig;
    wake();
}

void onJobControl(int sig) {
    if (sig == SIGTSTP) gStopRequest = 1;
    if (sig == SIGCONT) gContinued = 1;
    if (sig == SIGWINCH) gResized = 1;
    wake();
}

bool take(volatile sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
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
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) handle(sig, onJobControl, SA_RESTART);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP, SIGXCPU})
        handle(sig, onCrash, SA_RESETHAND | SA_NODEFER);
}

void ignoreFileSizeLimit() { handle(SIGXFSZ, SIG_IGN, 0); }

int wakeFd() { return gPipe[0]; }

int takePending() {
    char buf[64];
    while (gPipe[0] >= 0 && ::read(gPipe[0], buf, sizeof buf) > 0) {}
    int sig = gPending;
    gPending = 0;
    return sig;
}

bool takeStopRequest() { return take(gStopRequest); }
bool takeContinued() { return take(gContinued); }
bool takeResized() { return take(gResized); }

void stopProgramGroup() {
    handle(SIGTSTP, SIG_DFL, 0);
    ::kill(0, SIGTSTP);  // the stop takes us before this returns, and ends with SIGCONT
    handle(SIGTSTP, onJobControl, SA_RESTART);
    gStopRequest = 0;  // our own stop is no request from outside
}

void armCrashRestore(const std::string& restore) {
    gArmed = 0;
    gRestoreLength = std::min(restore.size(), sizeof gRestore);
    std::memcpy(gRestore, restore.data(), gRestoreLength);
    gArmed = 1;
}

void disarmCrashRestore() { gArmed = 0; }

}  // namespace vp::signals
