/*
 * Runs fakemodem as a child process for as long as the object lives, with its COM1 link and its
 * log in the caller's directory. The constructor waits for the child's first output before it
 * reports ready; after that the log is read afresh from the file at each call and a ring is sent
 * as a signal. The destructor ends the child and reaps it.
 */
#include "fake_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

#include "pty_terminal.h"

extern char** environ;

namespace vp::e2e {

FakeModem::FakeModem(const std::string& workDir, std::initializer_list<std::string> options) : dir_(workDir) {
    std::vector<std::string> args{VP_FAKEMODEM, "--log", dir_ + "/fakemodem.log"};
    args.insert(args.end(), options);
    args.push_back(dir_ + "/COM1");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // fakemodem says on its standard output when the link is there.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, VP_FAKEMODEM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    pollfd p{out[0], POLLIN, 0};
    char line[256];
    // Waits up to ten seconds. If the child dies first, the pipe closes and read() returns 0, so
    // ready_ stays false; this needs the parent's own write end closed beforehand.
    ready_ = pid_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(out[0], line, sizeof line) > 0;
    ::close(out[0]);
}

FakeModem::~FakeModem() {
    // A pid of -1 given to kill() would signal every process the user may signal, so a child that
    // did not start must stop here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

std::string FakeModem::log() const { return readFileBytes(dir_ + "/fakemodem.log"); }

void FakeModem::ringNow() const {
    if (pid_ > 0) ::kill(pid_, SIGUSR1);
}

}  // namespace vp::e2e
