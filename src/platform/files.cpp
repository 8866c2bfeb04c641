#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/failure.h"
#include "platform/file_handles.h"

namespace vp {

using namespace fileio;

namespace {

bool validName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

LocalTime localTime(time_t t) {
    struct tm tm {};
    localtime_r(&t, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

}  // namespace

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
    std::optional<std::string> found = inOtherCase(name);
    if (!found || entryThere(*found)) return found;
    // Another program removed it since the directory was read: look again.
    forgetNames();
    return inOtherCase(name);
}

std::optional<std::string> Files::inOtherCase(std::string_view name) const {
    if (names_) return names_->find(name);
    if (auto known = cases_.known(name)) return *known;
    if (casesCheaperThanReading(dir_, name)) {
        std::optional<std::string> found = findByCases(dir_, name);
        cases_.remember(name, found);
        return found;
    }
    names_ = NameIndex::scan(dir_);
    return names_ ? names_->find(name) : std::nullopt;
}

bool Files::entryThere(std::string_view name) const {
    struct stat st {};
    return ::lstat((dir_ + "/").append(name).c_str(), &st) == 0;
}

void Files::noteCreated(const std::string& name) const {
    if (names_) names_->add(name);
    cases_.created(name);
}

void Files::noteRemoved(const std::string& name) const {
    if (names_) names_->erase(name);
    cases_.removed(name);
}

std::string Files::target(std::string_view name) const {
    if (!validName(name)) throw Failure("bad file name", EINVAL);
    auto found = find(name);
    return found ? *found : std::string(name);
}

std::string Files::path(std::string_view name) const { return dir_ + "/" + target(name); }

std::unique_ptr<LineReader> Files::openLines(std::string_view name, Links links) const {
    auto found = find(name);
    if (!found) throw Failure("file not found", ENOENT);
    Fd fd(naming(*found, true, [&] { return openPlainFile(dir_ + "/" + *found, *found, links); }));
    return std::make_unique<LineReader>(fd.release());
}

std::string Files::readBytes(std::string_view name, size_t maxBytes, Links links) const {
    auto found = find(name);
    if (!found) throw Failure("file not found", ENOENT);
    Fd fd(naming(*found, true, [&] { return openPlainFile(dir_ + "/" + *found, *found, links); }));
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

// Where a replace renames its file to. A list kept elsewhere through a symbolic link stays
// there: the rename goes to the file the link points at, with the temporary beside it, and
// the link itself is left alone; but only when it leads to a plain file of the user's. A
// scratch name's link is replaced itself, never followed.
std::string replaceTarget(const std::string& path, const std::string& onDisk, Links links) {
    struct stat st {};
    if (links == Links::never || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link is replaced like a missing file
    std::string out = real;
    ::free(real);
    if (links == Links::ownFiles) {
        Fd fd(::open(out.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (fd.fd < 0 && errno != EACCES) failWrongKind("a symbolic link", errno, onDisk);
        // One the user may not even read is refused by its mode, below.
        if (fd.fd >= 0) checkOwnPlainFile(fd.fd, true, onDisk);
    }
    return out;
}

// An existing file is written only where its owner's write bit is set, as a read-only file
// is refused on the PC even to its owner, and where the system lets this user write it: a
// file of root's in the user's own directory is not the user's to take over by a rename.
void checkMayReplace(const std::string& path, const struct stat& st, const std::string& onDisk) {
    if (!(st.st_mode & S_IWUSR)) throw Failure("file is read-only", EACCES, onDisk);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        throw Failure("file may not be written", errno, onDisk);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileStamp Files::replace(std::string_view name, std::string_view bytes, unsigned mode, bool forceMode, Links links) {
    if (beforeWriting_) beforeWriting_(true);
    const std::string onDisk = target(name);
    std::string finalPath = replaceTarget(dir_ + "/" + onDisk, onDisk, links);
    std::string tempDir = directoryOf(finalPath);
    // Creating the temporary and renaming it are the directory's to allow.
    const std::string refusedDir = tempDir == directoryOf(dir_ + "/" + onDisk) ? "." : tempDir;
    struct stat st {};
    // A link that is still there is replaced itself: nothing of what it points at is taken.
    bool existed = ::lstat(finalPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
    if (existed && S_ISDIR(st.st_mode)) failWrongKind("is a directory", EISDIR, onDisk);
    mode_t newMode = existed && !forceMode ? (st.st_mode & 07777) : static_cast<mode_t>(mode);
    if (!existed && !forceMode) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        newMode &= ~mask;
    }

    std::string temp;
    Fd fd(lockedTemporary(tempDir, refusedDir, temp));
    Fd lock(::dup(fd.fd));  // holds the lock past the checked close, until the rename is done
    struct stat written {};
    try {
        // After the temporary: a directory that refuses it is named before the file.
        if (existed) checkMayReplace(finalPath, st, onDisk);
        if (lock.fd < 0) failOn("dup", onDisk);
        naming(onDisk, false, [&] { writeAll(fd.fd, bytes, "write"); });
        // The new file takes the old one's owner where we may give it (as root); a user
        // can only keep their own, which the temporary already has.
        if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) [[maybe_unused]]
            int kept = ::fchown(fd.fd, st.st_uid, st.st_gid);
        if (::fchmod(fd.fd, newMode) != 0) failOn("chmod", onDisk);
        if (::fsync(fd.fd) != 0) failOn("fsync", onDisk);
        if (::fstat(fd.fd, &written) != 0) failOn("fstat", onDisk);  // a rename keeps all a stamp holds
        if (::close(fd.release()) != 0) failOn("close", onDisk);
        if (::rename(temp.c_str(), finalPath.c_str()) != 0) failOn("rename", refusedDir);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    noteCreated(onDisk);
    Fd dirFd(::open(tempDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.fd >= 0) ::fsync(dirFd.fd);
    return stampOf(written);
}

namespace {

// The log opened for appending by the rule for its links; anything but a plain file of the
// user's is refused, so a call's record never goes into a FIFO, a device or someone else's
// file, nor creates a file where a dangling link points.
int openForAppend(const std::string& path, const std::string& onDisk, Links links, bool& throughLink) {
    // Without O_NONBLOCK a FIFO put in the log's place would wait for a reader for ever.
    int fd = openByRule(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, links, throughLink, 0666);
    if (fd < 0) {
        if (errno == ELOOP) failWrongKind("a symbolic link", ELOOP, onDisk);
        if (throughLink && errno == ENOENT) failWrongKind("a symbolic link that leads nowhere", ENOENT, onDisk);
        if (errno == EISDIR) failWrongKind("is a directory", EISDIR, onDisk);
        if (errno == ENXIO) failWrongKind("a FIFO nobody reads", ENXIO, onDisk);
        failOn("open for append", ::access(path.c_str(), F_OK) == 0 ? onDisk : ".");
    }
    Fd owned(fd);
    checkOwnPlainFile(fd, throughLink, onDisk);
    clearNonBlocking(fd);
    return owned.release();
}

// The same file open for reading, to look at its end; -1 where it may not be read.
int openSameForReading(const std::string& path, int writing, bool throughLink) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (throughLink ? 0 : O_NOFOLLOW)));
    struct stat a {
    }, b{};
    if (fd.fd < 0 || ::fstat(fd.fd, &a) != 0 || ::fstat(writing, &b) != 0 || !sameFile(a, b)) return -1;
    return fd.release();
}

}  // namespace

void Files::append(std::string_view name, std::string_view bytes, Links links) {
    if (beforeWriting_) beforeWriting_(false);
    const std::string onDisk = target(name);
    std::string p = dir_ + "/" + onDisk;
    bool throughLink = false;
    Fd fd(openForAppend(p, onDisk, links, throughLink));
    noteCreated(onDisk);
    // All or nothing: a write cut short (a full disk) takes its part back off the end, so
    // the file never ends in half a record.
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) failOn("fstat", onDisk);
    // A file a DOS editor closed with Ctrl-Z goes on where its text ends: the mark would
    // otherwise stand between the old lines and the new as a line of its own.
    off_t textEnd = st.st_size;
    std::string mark;
    Fd reader(openSameForReading(p, fd.fd, throughLink));  // a write-only log keeps its mark
    try {
        if (reader.fd >= 0)
            textEnd = static_cast<off_t>(endOfTextIn(reader.fd, static_cast<std::uint64_t>(st.st_size)));
    } catch (const Failure&) {
        // An end that cannot be read (cut short meanwhile) is written after as it stands.
    }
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
        [[maybe_unused]] int undone = ::ftruncate(fd.fd, textEnd);
        [[maybe_unused]] ssize_t markBack = ::write(fd.fd, mark.data(), mark.size());
        throw;
    }
    if (::close(fd.release()) != 0) failOn("close", onDisk);
}

void Files::copy(std::string_view from, std::string_view to, Links toLinks) {
    auto found = find(from);
    if (!found) throw Failure("file not found", ENOENT);
    std::string bytes = readBytes(*found, SIZE_MAX, Links::ownFiles);
    replace(to, bytes, 0666, false, toLinks);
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
