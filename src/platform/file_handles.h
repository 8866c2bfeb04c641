#pragma once
// The POSIX pieces the file code shares: descriptors that close themselves, failures that
// name their file, and the opens that follow a link only as the file's role allows.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/failure.h"
#include "platform/files.h"

namespace vp::fileio {

[[noreturn]] void fail(const std::string& what);
// A failure that names what was refused: a write refused by a read-only file system is the
// directory's matter, whatever file it was for.
[[noreturn]] void failOn(const std::string& what, const std::string& file, bool reading = false);
[[noreturn]] void failWrongKind(const std::string& what, int error, const std::string& file);

// Runs `body`; a failure in it that names nothing is named for `file`.
template <typename Body>
auto naming(const std::string& file, bool reading, Body body) {
    try {
        return body();
    } catch (Failure& f) {
        if (f.file.empty()) {
            f.file = f.error == EROFS && !reading ? "." : file;
            f.reading = reading;
        }
        throw;
    }
}

// Closes the descriptor on every path out. One owner only: a copy would close it twice.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release() { return std::exchange(fd, -1); }
};

// Opened without waiting, a file is then read and written the ordinary way.
void clearNonBlocking(int fd);

// The one kind of file the program reads and writes as its own: a plain file, and where a
// link led there, one the running user owns (a link planted by someone else must not make
// the program read or write their file, nor root write a system file).
void checkOwnPlainFile(int fd, bool throughLink, const std::string& file);

// Opens the name, following a link as the rule allows: Links::any follows every link,
// ownFiles follows one (and checkOwnPlainFile then looks at its end), never refuses one.
int openByRule(const std::string& path, int flags, Links links, bool& throughLink, mode_t mode = 0);

// Only plain files are read: a FIFO would block the open and a device could feed an endless
// line, and a hand-placed "vp.lst" of either kind must not hang the program.
int openPlainFile(const std::string& path, const std::string& file, Links links);

FileStamp stampOf(const struct stat& st);

constexpr std::string_view kTemporaryPrefix = ".vp-";  // then mkstemp's six letters and digits

bool sameFile(const struct stat& a, const struct stat& b);
// The path still names the open file: nobody removed it between its opening and its lock.
// Through a link where `throughLink`: the file it leads to.
bool stillNamed(int fd, const std::string& path, bool throughLink = false);

// A temporary that is locked for as long as it is written, so that a starting program
// removes only those that no running one holds.
int lockedTemporary(const std::string& dir, const std::string& refusedDir, std::string& temp);

// Removes the file when it is a plain file that nobody holds locked.
void removeIfStale(const std::string& path);

}  // namespace vp::fileio
