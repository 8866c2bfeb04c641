#include "platform/file_handles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace vp::fileio {

[[noreturn]] void fail(const std::string& what) { throw Failure(what, errno); }

// A failure that names what was refused: a write refused by a read-only file system is the
// directory's matter, whatever file it was for.
[[noreturn]] void failOn(const std::string& what, const std::string& file, bool reading) {
    int error = errno;
    throw Failure(what, error, error == EROFS && !reading ? "." : file, reading);
}

// Opened without waiting, a file is then read and written the ordinary way.
void clearNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail("fcntl");
}

[[noreturn]] void failWrongKind(const std::string& what, int error, const std::string& file) {
    throw Failure::ofWrongKind(what, error, file);
}

// The one kind of file the program reads and writes as its own: a plain file, and where a
// link led there, one the running user owns (a link planted by someone else must not make
// the program read or write their file, nor root write a system file).
void checkOwnPlainFile(int fd, bool throughLink, const std::string& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("fstat");
    if (S_ISDIR(st.st_mode)) failWrongKind("is a directory", EISDIR, file);
    if (!S_ISREG(st.st_mode)) failWrongKind("not a plain file", EINVAL, file);
    if (throughLink && st.st_uid != ::geteuid()) failWrongKind("a symbolic link to a file that is not yours", 0, file);
}

// Opens the name, following a link as the rule allows: links::any follows every link, ownFiles
// follows one (and checkOwnPlainFile then looks at its end), never refuses one.
int openByRule(const std::string& path, int flags, Links links, bool& throughLink, mode_t mode) {
    throughLink = false;
    if (links == Links::any) return ::open(path.c_str(), flags, mode);
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != ELOOP || links == Links::never) return fd;
    throughLink = true;
    return ::open(path.c_str(), flags & ~O_CREAT);  // a dangling link is never created through
}

// Only plain files are read: a FIFO would block the open and a device could feed an endless
// line, and a hand-placed "vp.lst" of either kind must not hang the program.
int openPlainFile(const std::string& path, const std::string& file, Links links) {
    bool throughLink = false;
    Fd fd(openByRule(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, links, throughLink));
    if (fd.fd < 0 && errno == ELOOP) failWrongKind("a symbolic link", ELOOP, file);
    if (fd.fd < 0) fail("open");
    checkOwnPlainFile(fd.fd, throughLink, file);
    clearNonBlocking(fd.fd);
    return fd.release();
}

FileStamp stampOf(const struct stat& st) {
    return FileStamp{true,
                     static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The path still names the open file: nobody removed it between its opening and its lock.
bool stillNamed(int fd, const std::string& path, bool throughLink) {
    struct stat open {
    }, named{};
    int there = throughLink ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named);
    return ::fstat(fd, &open) == 0 && there == 0 && sameFile(open, named);
}

// A temporary that is locked for as long as it is written, so that a starting program
// removes only those that no running one holds. One that a cleaner took between its
// creation and its lock is gone: another name is tried.
int lockedTemporary(const std::string& dir, const std::string& refusedDir, std::string& temp) {
    for (int attempt = 0;; ++attempt) {
        temp = dir + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
        Fd fd(::mkstemp(temp.data()));  // created 0600: a secret is never readable by others
        if (fd.fd < 0) failOn("create temporary", refusedDir);
        // Where the file system has no locks a cleaner cannot take one either: nothing to fear.
        bool locked = ::flock(fd.fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno != EWOULDBLOCK) return fd.release();
        if (locked && stillNamed(fd.fd, temp)) return fd.release();
        if (attempt == 8) failOn("lock temporary", refusedDir);
    }
}

// Removes the temporary when it is a plain file that nobody holds locked.
void removeIfStale(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) return;  // a running program is writing it
    if (stillNamed(fd.fd, path)) ::unlink(path.c_str());
}

}  // namespace vp::fileio
