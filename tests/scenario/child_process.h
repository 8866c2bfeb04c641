#pragma once
// A scenario part run in a child process, where permissions and file-size limits hold.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace vp::test {

// The user a child without root runs as.
constexpr uid_t kChildUser = 65534;

// Runs the body in a child process; true when the body returned true. Without a file-size
// limit the child gives up root, so that file permissions hold even when the tests run as root.
template <class Body>
inline bool inChild(const std::string& dir, unsigned dirMode, Body body, rlim_t fileSizeLimit = RLIM_INFINITY) {
    ::chmod(dir.c_str(), dirMode);
    pid_t child = ::fork();
    if (child == 0) {
        bool dropRoot = fileSizeLimit == RLIM_INFINITY && ::geteuid() == 0;
        if (dropRoot && (::setgid(kChildUser) != 0 || ::setuid(kChildUser) != 0)) ::_exit(2);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = fileSizeLimit;
        if (fileSizeLimit != RLIM_INFINITY) ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body() ? 0 : 1);
    }
    int status = -1;
    bool done = child > 0 && ::waitpid(child, &status, 0) == child;
    ::chmod(dir.c_str(), 0700);
    return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The directory and the files in it become the child user's, as a user's own files are.
// Nothing to do when the tests do not run as root.
inline void giveToChildUser(const std::string& dir, const std::string& except = "") {
    if (::geteuid() != 0) return;
    [[maybe_unused]] int own = ::chown(dir.c_str(), kChildUser, kChildUser);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name == except) continue;
        [[maybe_unused]] int file = ::lchown((dir + "/" + name).c_str(), kChildUser, kChildUser);
    }
    ::closedir(d);
}

}  // namespace vp::test
