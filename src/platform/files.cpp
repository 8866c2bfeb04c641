#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/failure.h"

namespace vp {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool validName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

[[noreturn]] void fail(const std::string& what) { throw Failure(what, errno); }

// Closes the descriptor on every path out.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// Opened without waiting, a file is then read and written the ordinary way.
void clearNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail("fcntl");
}

// Only plain files are read: a FIFO would block the open and a device could feed an endless
// line, and a hand-placed "vp.lst" of either kind must not hang the program.
int openPlainFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd < 0) fail("open");
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) fail("fstat");
    if (S_ISDIR(st.st_mode)) throw Failure("is a directory", EISDIR);
    if (!S_ISREG(st.st_mode)) throw Failure("not a plain file", EINVAL);
    clearNonBlocking(fd.fd);
    return fd.release();
}

LocalTime localTime(time_t t) {
    struct tm tm {};
    localtime_r(&t, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

}  // namespace

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("read");
        if (n == 0) {
            eof_ = true;
            return false;
        }
        buf_.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

bool LineReader::next(std::string& line) {
    size_t from = pos_;
    for (;;) {
        size_t lf = buf_.find('\n', from);
        if (lf != std::string::npos) {
            size_t end = lf > pos_ && buf_[lf - 1] == '\r' ? lf - 1 : lf;
            line.assign(buf_, pos_, end - pos_);
            pos_ = lf + 1;
            return true;
        }
        size_t scanned = buf_.size() - pos_;
        if (!fill()) break;
        from = scanned;  // fill() moved the unread part to the front
    }
    if (pos_ >= buf_.size()) return false;
    line.assign(buf_, pos_, std::string::npos);  // a last line without its ending
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos_ = buf_.size();
    return true;
}

Files::Files(std::string directory) : dir_(std::move(directory)) {}

void Files::writeAll(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        size_t chunk = bytes.size();
        if (writeBudget_) {
            if (*writeBudget_ == 0) throw Failure(what, ENOSPC);
            chunk = static_cast<size_t>(std::min<std::uint64_t>(chunk, *writeBudget_));
        }
        ssize_t n = ::write(fd, bytes.data(), chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(what);
        }
        if (n == 0) throw Failure(what, ENOSPC);
        if (writeBudget_) *writeBudget_ -= static_cast<std::uint64_t>(n);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

std::optional<std::string> Files::find(std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    DIR* d = ::opendir(dir_.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == name) {
            best = std::string(n);
            break;
        }
        if (sameIgnoringCase(n, name) && (!best || n < *best)) best = std::string(n);
    }
    ::closedir(d);
    return best;
}

std::string Files::target(std::string_view name) const {
    if (!validName(name)) throw Failure("bad file name", EINVAL);
    auto found = find(name);
    return found ? *found : std::string(name);
}

std::string Files::path(std::string_view name) const { return dir_ + "/" + target(name); }

std::unique_ptr<LineReader> Files::openLines(std::string_view name) const {
    auto found = find(name);
    if (!found) throw Failure("file not found", ENOENT);
    Fd fd(openPlainFile(dir_ + "/" + *found));
    return std::make_unique<LineReader>(fd.release());
}

std::string Files::readBytes(std::string_view name, size_t maxBytes) const {
    auto found = find(name);
    if (!found) throw Failure("file not found", ENOENT);
    Fd fd(openPlainFile(dir_ + "/" + *found));
    std::string out;
    char chunk[4096];
    while (out.size() < maxBytes) {
        ssize_t n = ::read(fd.fd, chunk, std::min(sizeof chunk, maxBytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("read");
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    return out;
}

namespace {

// A list kept elsewhere through a symbolic link stays there: the rename goes to the file the
// link points at, with the temporary beside it, and the link itself is left alone.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link is replaced like a missing file
    std::string out = real;
    ::free(real);
    return out;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void Files::replace(std::string_view name, std::string_view bytes, unsigned mode, bool forceMode) {
    if (beforeWriting_) beforeWriting_(true);
    std::string finalPath = resolvedTarget(dir_ + "/" + target(name));
    std::string tempDir = directoryOf(finalPath);
    struct stat st {};
    bool existed = ::stat(finalPath.c_str(), &st) == 0;
    if (existed && !(st.st_mode & S_IWUSR)) throw Failure("file is read-only", EACCES);
    if (existed && S_ISDIR(st.st_mode)) throw Failure("is a directory", EISDIR);
    mode_t newMode = existed && !forceMode ? (st.st_mode & 07777) : static_cast<mode_t>(mode);
    if (!existed && !forceMode) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        newMode &= ~mask;
    }

    std::string temp = tempDir + "/.vp-XXXXXX";
    Fd fd(::mkstemp(temp.data()));  // created 0600: a secret is never readable by others
    if (fd.fd < 0) fail("create temporary");
    try {
        writeAll(fd.fd, bytes, "write");
        // The new file takes the old one's owner where we may give it (as root); a user
        // can only keep their own, which the temporary already has.
        if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            [[maybe_unused]] int kept = ::fchown(fd.fd, st.st_uid, st.st_gid);
        if (::fchmod(fd.fd, newMode) != 0) fail("chmod");
        if (::fsync(fd.fd) != 0) fail("fsync");
        if (::close(fd.release()) != 0) fail("close");
        if (::rename(temp.c_str(), finalPath.c_str()) != 0) fail("rename");
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    Fd dirFd(::open(tempDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.fd >= 0) ::fsync(dirFd.fd);
}

void Files::append(std::string_view name, std::string_view bytes) {
    if (beforeWriting_) beforeWriting_(false);
    std::string p = dir_ + "/" + target(name);
    // Without O_NONBLOCK a FIFO put in the log's place would wait for a reader for ever.
    Fd fd(::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (fd.fd < 0) fail("open for append");
    clearNonBlocking(fd.fd);
    // All or nothing: a write cut short (a full disk) takes its part back off the end, so
    // the file never ends in half a record.
    struct stat st {};
    bool sized = ::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode);
    try {
        writeAll(fd.fd, bytes, "append");
    } catch (const Failure&) {
        // Best effort: the write's own error is the one to report.
        if (sized) [[maybe_unused]] int undone = ::ftruncate(fd.fd, st.st_size);
        throw;
    }
    if (::close(fd.release()) != 0) fail("close");
}

void Files::copy(std::string_view from, std::string_view to) {
    auto found = find(from);
    if (!found) throw Failure("file not found", ENOENT);
    std::string bytes = readBytes(*found, SIZE_MAX);
    replace(to, bytes);
}

void Files::remove(std::string_view name) {
    auto found = find(name);
    if (!found) throw Failure("file not found", ENOENT);
    if (::unlink((dir_ + "/" + *found).c_str()) != 0) fail("unlink");
}

std::vector<DirEntry> Files::list() const {
    DIR* d = ::opendir(dir_.c_str());
    if (!d) fail("opendir");
    std::vector<DirEntry> out;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st {};
        if (::stat((dir_ + "/" + n).c_str(), &st) != 0) continue;  // a dangling link
        out.push_back(DirEntry{n, S_ISDIR(st.st_mode), (st.st_mode & S_IWUSR) != 0,
                               static_cast<std::uint64_t>(st.st_size), localTime(st.st_mtime)});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::uint64_t Files::freeBytes() const {
    struct statvfs vfs {};
    if (::statvfs(dir_.c_str(), &vfs) != 0) fail("statvfs");
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace vp
