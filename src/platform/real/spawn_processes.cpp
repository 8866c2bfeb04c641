#include "platform/real/spawn_processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/real/signals.h"

extern char** environ;

namespace vp {
namespace {

// Like system(): while the viewer has the terminal, a Ctrl-C or Ctrl-\ typed at it is
// its own business, not a reason to end the dialer; and a Ctrl-Z there stops the dialer
// with it, so the shell sees the job stopped and `fg` continues both.
class SignalsWhileViewing {
public:
    SignalsWhileViewing() {
        set(SIGINT, SIG_IGN, savedInt_);
        set(SIGQUIT, SIG_IGN, savedQuit_);
        set(SIGTSTP, SIG_DFL, savedStop_);
    }
    ~SignalsWhileViewing() {
        sigaction(SIGINT, &savedInt_, nullptr);
        sigaction(SIGQUIT, &savedQuit_, nullptr);
        sigaction(SIGTSTP, &savedStop_, nullptr);
    }
    SignalsWhileViewing(const SignalsWhileViewing&) = delete;
    SignalsWhileViewing& operator=(const SignalsWhileViewing&) = delete;

private:
    static void set(int sig, void (*action)(int), struct sigaction& saved) {
        struct sigaction sa {};
        sa.sa_handler = action;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, &saved);
    }
    struct sigaction savedInt_ {};
    struct sigaction savedQuit_ {};
    struct sigaction savedStop_ {};
};

// Spawns the program with default signal handling; returns its pid or the error.
int spawn(const std::string& program, const std::string& argument, pid_t& pid) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF})
        sigaddset(&defaults, sig);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    int err = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return err;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int SpawnProcesses::run(const std::string& program, const std::string& argument) {
    console_.suspend();
    int status = -1, err = 0;
    {
        SignalsWhileViewing quiet;
        pid_t pid = 0;
        err = spawn(program, argument, pid);
        if (err == 0) status = waitFor(pid);
    }
    console_.resume();
    signals::takeContinued();  // a stop while viewing: resume() has drawn everything already
    if (err != 0) throw Failure("cannot start " + program, err);
    return status;
}

}  // namespace vp
