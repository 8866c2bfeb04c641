#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

bool validName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

[[noreturn]] void fail(const std::string& what) { throw Failure(what, errno); }

// A failure that names what was refused: a write refused by a read-only file system is the
// directory's matter, whatever file it was for.
[[noreturn]] void failOn(const std::string& what, const std::string& file, bool reading = false) {
    int error = errno;
    throw Failure(what, error, error == EROFS && !reading ? "." : file, reading);
}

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
        erased_ += pos_;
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

namespace {
constexpr char kEndOfFile = 26;  // Ctrl-Z: DOS editors ended a text file with it
bool endsOrMarks(char c) { return c == '\r' || c == '\n' || c == kEndOfFile; }
}  // namespace

// Offsets are counted from pos_, which fill() moves to the front of the buffer.
bool LineReader::byteAt(size_t offset, char& c) {
    while (pos_ + offset >= buf_.size())
        if (!fill()) return false;
    c = buf_[pos_ + offset];
    return true;
}

// A Ctrl-Z ends the file when only Ctrl-Z and line ends follow it; elsewhere it is text.
// Every Ctrl-Z before the text found after one is text too, so no byte is looked at twice.
bool LineReader::endMarkAt(size_t offset) {
    if (erased_ + pos_ + offset < textAfterMark_) return false;
    char c = 0;
    for (size_t at = offset; byteAt(at, c); ++at)
        if (!endsOrMarks(c)) {
            textAfterMark_ = erased_ + pos_ + at;
            return false;
        }
    return true;
}

bool LineReader::next(std::string& line) {
    if (ended_) return false;
    char c = 0;
    size_t at = 0;
    for (; byteAt(at, c); ++at) {
        if (c == kEndOfFile && endMarkAt(at)) {
            ended_ = true;
            if (at == 0) return false;  // the mark is no line of its own
            break;
        }
        if (c == '\n' || c == '\r') break;
    }
    if (at == 0 && pos_ >= buf_.size()) return false;
    line.assign(buf_, pos_, at);
    pos_ += at;
    if (ended_ || pos_ >= buf_.size()) return true;  // a last line without its ending
    // A line ends at CR LF, at CR alone or at LF alone.
    char following = 0;
    bool crLf = c == '\r' && byteAt(1, following) && following == '\n';
    pos_ += crLf ? 2 : 1;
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
    if (entryThere(name)) return std::string(name);
    if (!names_) names_ = NameIndex::scan(dir_);
    std::optional<std::string> found = names_ ? names_->find(name) : std::nullopt;
    if (!found || entryThere(*found)) return found;
    // Another program removed it since the directory was read: read it again.
    names_ = NameIndex::scan(dir_);
    return names_ ? names_->find(name) : std::nullopt;
}

bool Files::entryThere(std::string_view name) const {
    struct stat st {};
    return ::lstat((dir_ + "/").append(name).c_str(), &st) == 0;
}

void Files::noteCreated(const std::string& name) const {
    if (names_) names_->add(name);
}

void Files::noteRemoved(const std::string& name) const {
    if (names_) names_->erase(name);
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
    Fd fd(naming(*found, true, [&] { return openPlainFile(dir_ + "/" + *found); }));
    return std::make_unique<LineReader>(fd.release());
}

std::string Files::readBytes(std::string_view name, size_t maxBytes) const {
    auto found = find(name);
    if (!found) throw Failure("file not found", ENOENT);
    Fd fd(naming(*found, true, [&] { return openPlainFile(dir_ + "/" + *found); }));
    std::string out;
    char chunk[4096];
    while (out.size() < maxBytes) {
        ssize_t n = ::read(fd.fd, chunk, std::min(sizeof chunk, maxBytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failOn("read", *found, true);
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

constexpr std::string_view kTemporaryPrefix = ".vp-";  // then mkstemp's six letters and digits

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The path still names the open file: nobody removed it between its opening and its lock.
bool stillNamed(int fd, const std::string& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(open, named);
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

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void Files::replace(std::string_view name, std::string_view bytes, unsigned mode, bool forceMode) {
    if (beforeWriting_) beforeWriting_(true);
    const std::string onDisk = target(name);
    std::string finalPath = resolvedTarget(dir_ + "/" + onDisk);
    std::string tempDir = directoryOf(finalPath);
    // Creating the temporary and renaming it are the directory's to allow.
    const std::string refusedDir = tempDir == directoryOf(dir_ + "/" + onDisk) ? "." : tempDir;
    struct stat st {};
    bool existed = ::stat(finalPath.c_str(), &st) == 0;
    if (existed && !(st.st_mode & S_IWUSR)) throw Failure("file is read-only", EACCES, onDisk);
    if (existed && S_ISDIR(st.st_mode)) throw Failure("is a directory", EISDIR);
    mode_t newMode = existed && !forceMode ? (st.st_mode & 07777) : static_cast<mode_t>(mode);
    if (!existed && !forceMode) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        newMode &= ~mask;
    }

    std::string temp;
    Fd fd(lockedTemporary(tempDir, refusedDir, temp));
    Fd lock(::dup(fd.fd));  // holds the lock past the checked close, until the rename is done
    try {
        if (lock.fd < 0) failOn("dup", onDisk);
        naming(onDisk, false, [&] { writeAll(fd.fd, bytes, "write"); });
        // The new file takes the old one's owner where we may give it (as root); a user
        // can only keep their own, which the temporary already has.
        if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            [[maybe_unused]] int kept = ::fchown(fd.fd, st.st_uid, st.st_gid);
        if (::fchmod(fd.fd, newMode) != 0) failOn("chmod", onDisk);
        if (::fsync(fd.fd) != 0) failOn("fsync", onDisk);
        if (::close(fd.release()) != 0) failOn("close", onDisk);
        if (::rename(temp.c_str(), finalPath.c_str()) != 0) failOn("rename", refusedDir);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    noteCreated(onDisk);
    Fd dirFd(::open(tempDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.fd >= 0) ::fsync(dirFd.fd);
}

namespace {

// Where a DOS end-of-file mark at the end of the file begins (the first Ctrl-Z of the
// Ctrl-Z and line ends that close it), or the size when there is none.
off_t endMarkStart(int fd, off_t size) {
    char tail[4096];
    off_t from = std::max<off_t>(0, size - static_cast<off_t>(sizeof tail));
    ssize_t n = ::pread(fd, tail, static_cast<size_t>(size - from), from);
    if (n != size - from) return size;
    off_t mark = size;
    for (ssize_t i = n - 1; i >= 0 && (tail[i] == '\r' || tail[i] == '\n' || tail[i] == kEndOfFile); --i)
        if (tail[i] == kEndOfFile) mark = from + i;
    return mark;
}

}  // namespace

void Files::append(std::string_view name, std::string_view bytes) {
    if (beforeWriting_) beforeWriting_(false);
    const std::string onDisk = target(name);
    std::string p = dir_ + "/" + onDisk;
    // Without O_NONBLOCK a FIFO put in the log's place would wait for a reader for ever.
    Fd fd(::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (fd.fd < 0) failOn("open for append", ::access(p.c_str(), F_OK) == 0 ? onDisk : ".");
    noteCreated(onDisk);
    clearNonBlocking(fd.fd);
    // All or nothing: a write cut short (a full disk) takes its part back off the end, so
    // the file never ends in half a record.
    struct stat st {};
    bool sized = ::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode);
    // A file a DOS editor closed with Ctrl-Z goes on where its text ends: the mark would
    // otherwise stand between the old lines and the new as a line of its own.
    off_t textEnd = sized ? st.st_size : 0;
    std::string mark;
    Fd reader(sized ? ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1);  // a write-only log keeps its mark
    if (reader.fd >= 0) textEnd = endMarkStart(reader.fd, st.st_size);
    if (textEnd < st.st_size) {
        mark.resize(static_cast<size_t>(st.st_size - textEnd));
        if (::pread(reader.fd, mark.data(), mark.size(), textEnd) != static_cast<ssize_t>(mark.size()) ||
            ::ftruncate(fd.fd, textEnd) != 0)
            failOn("append", onDisk);
    }
    try {
        naming(onDisk, false, [&] { writeAll(fd.fd, bytes, "append"); });
    } catch (const Failure&) {
        // Best effort: the write's own error is the one to report.
        if (sized) {
            [[maybe_unused]] int undone = ::ftruncate(fd.fd, textEnd);
            [[maybe_unused]] ssize_t markBack = ::write(fd.fd, mark.data(), mark.size());
        }
        throw;
    }
    if (::close(fd.release()) != 0) failOn("close", onDisk);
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
    if (::unlink((dir_ + "/" + *found).c_str()) != 0) failOn("unlink", ".");
    noteRemoved(*found);
}

namespace {

bool temporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + 6 || !name.starts_with(kTemporaryPrefix)) return false;
    for (char c : name.substr(kTemporaryPrefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes the temporary when it is a plain file that nobody holds locked.
void removeIfStale(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) return;  // a running program is writing it
    if (stillNamed(fd.fd, path)) ::unlink(path.c_str());
}

}  // namespace

// The names read here serve the lookups of the start-up that follows.
void Files::removeStaleTemporaries() const {
    if (!names_) names_ = NameIndex::scan(dir_);
    if (!names_) return;
    std::vector<std::string> stale = names_->matching(temporaryName);
    for (const std::string& name : stale) removeIfStale(dir_ + "/" + name);
    if (!stale.empty()) forgetNames();
}

std::vector<DirEntry> Files::list() const {
    return listMatching([](std::string_view) { return true; });
}

std::vector<DirEntry> Files::listMatching(const std::function<bool(std::string_view)>& wanted) const {
    DIR* d = ::opendir(dir_.c_str());
    if (!d) fail("opendir");
    std::vector<DirEntry> out;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == ".." || !wanted(n)) continue;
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
