// Stamps, the lock that saves of one file take turns by, and the program's scratch files.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "platform/file_handles.h"
#include "platform/files.h"

namespace vp {

using namespace fileio;

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileStamp Files::stamp(std::string_view name) const {
    auto found = find(name);
    if (!found) return {};
    struct stat st {};
    if (::stat((dir_ + "/" + *found).c_str(), &st) == 0) return stampOf(st);
    if (errno == ENOENT) return {};  // a dangling link: no file
    failOn("stat", *found, true);
}

namespace {

constexpr int kLockWaitMs = 10000;  // a save takes a moment; a program that holds longer is stuck
constexpr int kLockPollMs = 10;

// flock, waited for in short sleeps up to the limit; false with errno when it cannot be had
// (EWOULDBLOCK: held by another all that time; anything else: this file system has none).
bool lockWaiting(int fd) {
    for (int waited = 0;; waited += kLockPollMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || waited >= kLockWaitMs) return false;
        struct timespec pause {
            0, kLockPollMs * 1000000L
        };
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

// A save renames a new file over the old one, so the lock is the file's own only while the
// name still leads to it: after a wait the name is looked at again. A missing file is held
// through the directory until it exists.
FileLock Files::lockForSaving(std::string_view name) const {
    if (beforeWriting_) beforeWriting_(true);  // the wait may be long: the screen is up to date first
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto found = find(name);
        const std::string path = found ? dir_ + "/" + *found : std::string();
        Fd fd(found ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1);
        const bool onFile = fd.fd >= 0;
        if (!onFile) fd.fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd.fd < 0) return FileLock();  // nothing to hold: the save itself says why it cannot go on
        if (!lockWaiting(fd.fd)) {
            if (errno != EWOULDBLOCK) return FileLock();
            throw Failure("another program is saving " + std::string(name), EWOULDBLOCK, found.value_or(""));
        }
        bool same = onFile ? stillNamed(fd.fd, path, true) : !find(name);
        if (same) return FileLock(fd.release());
    }
    throw Failure("the file keeps changing: " + std::string(name), EWOULDBLOCK);
}

// The program's own scratch files: made anew, locked while they are written.

std::unique_ptr<Files::Scratch> Files::createScratch(std::string_view name) {
    if (beforeWriting_) beforeWriting_(true);
    const std::string onDisk = target(name);
    const std::string path = dir_ + "/" + onDisk;
    {
        // Another program's scratch file of this name is waited for, as a save is.
        Fd other(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (other.fd >= 0 && !lockWaiting(other.fd) && errno == EWOULDBLOCK)
            throw Failure("another program is using " + onDisk, EWOULDBLOCK, onDisk);
    }
    std::string temp;
    Fd fd(lockedTemporary(dir_, ".", temp));
    // The rename replaces whatever stands there, a link itself included.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        if (error == EISDIR) failWrongKind("is a directory", EISDIR, onDisk);
        errno = error;
        failOn("rename", ".");
    }
    noteCreated(onDisk);
    return std::make_unique<Scratch>(*this, path, onDisk, fd.release());
}

Files::Scratch::~Scratch() { ::close(fd_); }

void Files::Scratch::append(std::string_view bytes) {
    if (files_.beforeWriting_) files_.beforeWriting_(false);
    naming(onDisk_, false, [&] { files_.writeAll(fd_, bytes, "write"); });
}

void Files::Scratch::rewrite(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) failOn("truncate", onDisk_);
    append(bytes);
}

std::string Files::Scratch::contents() const {
    std::string out;
    char chunk[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd_, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failOn("read", onDisk_, true);
        if (n == 0) return out;
        out.append(chunk, static_cast<size_t>(n));
        at += n;
    }
}

void Files::Scratch::remove() {
    if (!stillNamed(fd_, path_)) return;
    if (::unlink(path_.c_str()) != 0) failOn("unlink", ".");
    files_.noteRemoved(onDisk_);
}

void Files::removeStaleScratch(std::string_view name) const {
    auto found = find(name);
    if (!found) return;
    const std::string path = dir_ + "/" + *found;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISLNK(st.st_mode)) {
        ::unlink(path.c_str());  // a link planted in its place goes; what it points at stays
        return;
    }
    removeIfStale(path);
}

}  // namespace vp
